#include "support/TestEnvironment.h"

#include "Platform/PrivateTempFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <sys/stat.h>

using Platform::privateTempFolder;

namespace {

mode_t modeOf(const QString& path) {
    struct stat info {};
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
        return 0;
    return info.st_mode & 07777;
}

TEST(PrivateTempFolder, IsMadeOwnerOnlyUnderTheTemporaryFolder) {
    TamselTest::TestEnvironment env;
    const QString folder = privateTempFolder();
    ASSERT_FALSE(folder.isEmpty());
    EXPECT_EQ(QFileInfo(folder).absolutePath(), QDir(env.tempDir()).absolutePath());
    EXPECT_TRUE(QFileInfo(folder).fileName().startsWith(QStringLiteral("tamsel-")));
    EXPECT_EQ(modeOf(folder), mode_t(0700));

    ::chmod(QFile::encodeName(folder).constData(), 0755);
    EXPECT_EQ(privateTempFolder(), folder);
    EXPECT_EQ(modeOf(folder), mode_t(0700)) << "a folder opened up by someone is closed again";
}

TEST(PrivateTempFolder, RefusesALinkOrAFileInItsPlace) {
    for (const bool link : {true, false}) {
        SCOPED_TRACE(link ? "link" : "file");
        TamselTest::TestEnvironment env;
        const QString expected = privateTempFolder();
        ASSERT_TRUE(QDir(expected).removeRecursively());
        const QString elsewhere = env.path(QStringLiteral("elsewhere/"));
        if (link)
            ASSERT_TRUE(QFile::link(elsewhere, expected));
        else
            TamselTest::writeFile(expected, "not a folder");
        EXPECT_EQ(privateTempFolder(), QString());
    }
}

} // namespace
