/*
 * Exercises the two levels of temporary folder: one per user directly under the temporary
 * directory, and inside it one per running copy, named after its process number and start time.
 * The tests check that both are owner-only, that a link or plain file in their place yields an
 * empty path, and that the clean-up tells abandoned folders from live ones. Each test makes its
 * TestEnvironment before calling the folder functions, because it supplies the temporary directory
 * they work in.
 */
#include "support/TestEnvironment.h"

#include "Platform/PrivateTempFolder.h"
#include "support/FileMode.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

using Platform::privateTempFolder;
using Platform::userTempFolder;
using TamselTest::modeOf;

namespace {

// Field 22 of /proc/<pid>/stat: when the process started.
QString startTimeOf(qint64 pid) {
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return QString();
    const QByteArray line = stat.readAll();
    // The command name, field 2, stands in parentheses and may itself hold spaces or parentheses,
    // so the split starts after the last one. The first piece is then field 3, which puts field 22
    // at index 22 - 3 = 19.
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 1).simplified().split(' ');
    return fields.size() > 19 ? QString::fromLatin1(fields.at(19)) : QString();
}

TEST(PrivateTempFolder, IsMadeOwnerOnlyUnderTheTemporaryFolderForThisCopy) {
    TamselTest::TestEnvironment env;
    const QString user = userTempFolder();
    ASSERT_FALSE(user.isEmpty());
    EXPECT_EQ(QFileInfo(user).absolutePath(), QDir(env.tempDir()).absolutePath());
    EXPECT_TRUE(QFileInfo(user).fileName().startsWith(QStringLiteral("tamsel-")));
    EXPECT_EQ(modeOf(user), 0700);

    const QString copy = privateTempFolder();
    EXPECT_EQ(QFileInfo(copy).absolutePath(), user);
    EXPECT_EQ(QFileInfo(copy).fileName(),
              QStringLiteral("copy-%1-%2").arg(::getpid()).arg(startTimeOf(::getpid())));
    EXPECT_EQ(modeOf(copy), 0700);

    // Both folders exist already, so the second call must also correct the mode of what it finds,
    // not just set it on creation.
    for (const QString& folder : {user, copy})
        ::chmod(QFile::encodeName(folder).constData(), 0755);
    EXPECT_EQ(privateTempFolder(), copy);
    EXPECT_EQ(modeOf(user), 0700) << "a folder opened up by someone is closed again";
    EXPECT_EQ(modeOf(copy), 0700);
}

TEST(PrivateTempFolder, RefusesALinkOrAFileInItsPlace) {
    for (const bool copyLevel : {false, true}) {
        for (const bool link : {true, false}) {
            SCOPED_TRACE(testing::Message() << (copyLevel ? "the copy's folder: " : "the user's folder: ")
                                            << (link ? "link" : "file"));
            TamselTest::TestEnvironment env;
            const QString expected = copyLevel ? privateTempFolder() : userTempFolder();
            // The call has just made the folder; it goes so that a link or file can take exactly
            // its name. On the copy level the user's folder above it stays.
            ASSERT_TRUE(QDir(expected).removeRecursively());
            const QString elsewhere = env.path(QStringLiteral("elsewhere/"));
            if (link)
                ASSERT_TRUE(QFile::link(elsewhere, expected));
            else
                TamselTest::writeFile(expected, "not a folder");
            EXPECT_EQ(privateTempFolder(), QString());
            EXPECT_TRUE(QDir(elsewhere).isEmpty());
        }
    }
}

// Folders of copies that no longer run go; those of running copies, and everything else, stay.
TEST(PrivateTempFolder, OnlyFoldersOfCopiesThatNoLongerRunAreRemoved) {
    TamselTest::TestEnvironment env;
    const QString user = userTempFolder();
    const QString own = privateTempFolder();
    TamselTest::writeFile(own + QStringLiteral("/~ct/preview/index.htm"), "mine");

    QProcess ended;
    ended.start(QStringLiteral("/bin/true"), {});
    ASSERT_TRUE(ended.waitForFinished());
    const qint64 gone = ended.processId() > 0 ? ended.processId() : 999999;
    // Process 1 exists on a running system, so its number with its real start time stands for a
    // live copy; the same number with another start time stands for a reused one.
    const QString running = QStringLiteral("copy-1-%1").arg(startTimeOf(1));
    const QString outside = env.path(QStringLiteral("outside/"));
    TamselTest::writeFile(outside + QStringLiteral("keep.htm"), "outside");

    struct Entry {
        QString name;
        bool folder;
        bool removed;
    };
    const QList<Entry> entries{
        {running, true, false},                                 // a copy that runs
        {QStringLiteral("copy-%1-4242").arg(gone), true, true}, // a copy that was killed
        {QStringLiteral("copy-1-99999999999"), true, true},     // its number was taken again
        {QStringLiteral("copy-notes"), true, false},            // not a copy's folder
        {QStringLiteral("keep.txt"), false, false},
    };
    for (const Entry& entry : entries) {
        const QString path = user + QLatin1Char('/') + entry.name;
        // The page lies in a subfolder, so removing the copy's folder has to be recursive.
        TamselTest::writeFile(entry.folder ? path + QStringLiteral("/~ct/page.htm") : path, "left");
    }
    // The link bears a dead copy's name: the link itself goes, while its target outside keeps its
    // file.
    ASSERT_TRUE(QFile::link(outside, user + QStringLiteral("/copy-%1-4243").arg(gone)));

    Platform::removeAbandonedTempFolders();
    for (const Entry& entry : entries)
        EXPECT_EQ(QFileInfo::exists(user + QLatin1Char('/') + entry.name), !entry.removed)
            << entry.name.toStdString();
    EXPECT_FALSE(QFileInfo(user + QStringLiteral("/copy-%1-4243").arg(gone)).isSymLink());
    EXPECT_EQ(TamselTest::readFile(outside + QStringLiteral("keep.htm")), "outside")
        << "a link is not followed";
    EXPECT_EQ(TamselTest::readFile(own + QStringLiteral("/~ct/preview/index.htm")), "mine");

    // At its end the copy removes its own folder, and only that.
    Platform::removePrivateTempFolder();
    EXPECT_FALSE(QFileInfo::exists(own));
    EXPECT_TRUE(QFileInfo::exists(user + QLatin1Char('/') + running));
}

} // namespace
