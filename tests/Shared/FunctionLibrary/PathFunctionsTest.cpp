/*
 * These tests check how paths are joined, split into parts and traced to the root of their volume.
 * The split functions work on text alone and accept both kinds of separator, whereas the drive
 * root depends on the volumes mounted on the machine, so its expected value is worked out at run
 * time.
 */
#include "FunctionLibrary/PathFunctions.h"

#include <QDir>
#include <QStorageInfo>
#include <gtest/gtest.h>

using namespace FunctionLibrary;

TEST(PathFunctionsTest, BuildPathJoinsWithExactlyOneSeparator) {
    struct Case {
        QString folder;
        QString name;
        QString expected;
    };
    // Separators at the joint are dropped from both sides before one is put in, so "/a//" and
    // "\\b" give "/a/b". Backslashes elsewhere in either part also become "/". An empty folder
    // adds no separator, which keeps the name relative, and a name that is only a separator leaves
    // the folder with one at its end.
    const std::vector<Case> cases = {
        {QStringLiteral("/a"), QStringLiteral("b"), QStringLiteral("/a/b")},
        {QStringLiteral("/a/"), QStringLiteral("b"), QStringLiteral("/a/b")},
        {QStringLiteral("/a"), QStringLiteral("/b"), QStringLiteral("/a/b")},
        {QStringLiteral("/a//"), QStringLiteral("\\\\b"), QStringLiteral("/a/b")},
        {QStringLiteral("/a"), QStringLiteral("\\"), QStringLiteral("/a/")},
        {QStringLiteral("/a/"), QStringLiteral("/"), QStringLiteral("/a/")},
        {QStringLiteral("/"), QStringLiteral("b"), QStringLiteral("/b")},
        {QString(), QStringLiteral("b"), QStringLiteral("b")},
        {QStringLiteral("rel"), QStringLiteral("b.htm"), QStringLiteral("rel/b.htm")},
        // Names read back from stored files use "\" between their parts.
        {QStringLiteral("/p/preview"), QStringLiteral("\\Folder\\media\\a.gif"),
         QStringLiteral("/p/preview/Folder/media/a.gif")},
        {QStringLiteral("C:\\web"), QStringLiteral("site.ctp"), QStringLiteral("C:/web/site.ctp")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BuildPath(c.folder, c.name), c.expected)
            << c.folder.toStdString() << " + " << c.name.toStdString();
}

TEST(PathFunctionsTest, PartsOfAPath) {
    struct Case {
        QString path;
        QString fileName;
        QString baseName;
        QString extension;
        QString parent;
    };
    // A separator at the end is ignored, so "/a/b/" has the name "b". The last dot divides the
    // name: "a.tar.gz" gives "a.tar" and "gz", and ".hidden" has an empty base name. Unlike
    // BuildPath, the parent keeps its backslashes. The root has an empty parent, so a walk upwards
    // comes to an end.
    const std::vector<Case> cases = {
        {QStringLiteral("/a/b.htm"), QStringLiteral("b.htm"), QStringLiteral("b"), QStringLiteral("htm"),
         QStringLiteral("/a")},
        {QStringLiteral("c:\\a\\b.htm"), QStringLiteral("b.htm"), QStringLiteral("b"), QStringLiteral("htm"),
         QStringLiteral("c:\\a")},
        {QStringLiteral("/a/*.*"), QStringLiteral("*.*"), QStringLiteral("*"), QStringLiteral("*"),
         QStringLiteral("/a")},
        {QStringLiteral("/a/b/"), QStringLiteral("b"), QStringLiteral("b"), QString(), QStringLiteral("/a")},
        {QStringLiteral("/a"), QStringLiteral("a"), QStringLiteral("a"), QString(), QStringLiteral("/")},
        {QStringLiteral("a.tar.gz"), QStringLiteral("a.tar.gz"), QStringLiteral("a.tar"),
         QStringLiteral("gz"), QString()},
        {QStringLiteral("/a/.hidden"), QStringLiteral(".hidden"), QString(), QStringLiteral("hidden"),
         QStringLiteral("/a")},
        {QStringLiteral("/a/name."), QStringLiteral("name."), QStringLiteral("name"), QString(),
         QStringLiteral("/a")},
        {QStringLiteral("/"), QString(), QString(), QString(), QString()},
        {QString(), QString(), QString(), QString(), QString()},
    };
    for (const auto& c : cases) {
        const std::string path = c.path.toStdString();
        EXPECT_EQ(GetFileName(c.path), c.fileName) << path;
        EXPECT_EQ(GetBaseName(c.path), c.baseName) << path;
        EXPECT_EQ(GetExtensionName(c.path), c.extension) << path;
        EXPECT_EQ(GetParentFolderName(c.path), c.parent) << path;
    }
}

TEST(PathFunctionsTest, DriveRootIsTheMountRootOfThePath) {
    const QString temp = QDir::tempPath();
    // Joining with "/" gives the mount root exactly one separator at its end, whether or not it
    // had one.
    const QString expected = BuildPath(QStorageInfo(temp).rootPath(), QStringLiteral("/"));
    EXPECT_TRUE(expected.endsWith(QLatin1Char('/')));
    // The path need not exist; the answer must match that of the temp folder above it.
    EXPECT_EQ(GetDriveRoot(temp + QStringLiteral("/not/made/yet.htm")), expected);
    EXPECT_EQ(GetDriveRoot(temp), expected);
    EXPECT_EQ(GetDriveRoot(QStringLiteral("/")), QStringLiteral("/"));
    // Both sides are cleaned because the temp folder can itself be a mount root: "/tmp" does not
    // start with "/tmp/", but the cleaned forms are equal.
    EXPECT_TRUE(QDir::cleanPath(temp + QLatin1Char('/')).startsWith(QDir::cleanPath(expected)));
}
