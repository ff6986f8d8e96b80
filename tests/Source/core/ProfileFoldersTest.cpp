/*
 * Checks how profile files are looked up, listed and given a place to be written when a shipped
 * folder and a user's folder both exist. The fixture points the two folder settings at paths
 * inside the test environment, and the lookups take them from the shared Settings object. A test
 * therefore controls the outcome by the files it writes and the settings it changes before the
 * call.
 */
#include "core/ProfileFolders.h"
#include "core/Settings.h"
#include "support/TestEnvironment.h"

#include <QFileInfo>
#include <gtest/gtest.h>

using TamselCore::Settings;
using TamselTest::readFile;
using TamselTest::writeFile;
namespace ProfileFolders = TamselCore::ProfileFolders;

namespace {

class ProfileFoldersTest : public TamselTest::EnvironmentTest {
protected:
    void SetUp() override {
        Settings::instance().reset();
        Settings::instance().WHPFolder = shipped;
        Settings::instance().UserWHPFolder = user;
    }
    void TearDown() override { Settings::instance().reset(); }

    // Initialised while the fixture is constructed, so env must be usable before SetUp runs.
    const QString shipped = env->path(QStringLiteral("data/whp"));
    const QString user = env->path(QStringLiteral("home/WHP"));
};

TEST_F(ProfileFoldersTest, TheUsersCopyWinsForReadingAndListing) {
    writeFile(shipped + QStringLiteral("/A.cwh"), "shipped A");
    writeFile(shipped + QStringLiteral("/B.CWH"), "shipped B");
    writeFile(shipped + QStringLiteral("/notes.txt"), "not a profile");
    writeFile(user + QStringLiteral("/a.cwh"), "user a");
    writeFile(user + QStringLiteral("/C.cwh"), "user C");

    // "../whp/A.cwh" would lead from the shipped folder back to an existing file, so an empty
    // result shows that a name with a path in it is refused, not just missing.
    const struct {
        QString name;
        QByteArray content; // empty: nothing found
    } cases[] = {
        {QStringLiteral("C.cwh"), "user C"},
        {QStringLiteral("B.CWH"), "shipped B"},
        {QStringLiteral("a.cwh"), "user a"},
        {QStringLiteral("Missing.cwh"), {}},
        {QStringLiteral("../whp/A.cwh"), {}},
        {QStringLiteral(".."), {}},
        {QString(), {}},
    };
    for (const auto& c : cases) {
        const auto found = ProfileFolders::FindProfileFile(c.name);
        EXPECT_EQ(found ? readFile(*found) : QByteArray(), c.content) << c.name.toStdString();
    }

    // One entry per name regardless of case, the user's where both have it.
    QStringList contents;
    for (const QString& file : ProfileFolders::ListProfileFiles())
        contents << QString::fromLatin1(readFile(file));
    // The order ignores case across both folders: a, B, C, where a plain byte order would put "a"
    // last. notes.txt is left out.
    EXPECT_EQ(contents,
              (QStringList{QStringLiteral("user a"), QStringLiteral("shipped B"), QStringLiteral("user C")}));
}

TEST_F(ProfileFoldersTest, WritesGoOnlyIntoTheUsersFolderMadeOnFirstUse) {
    // Must hold before the call, or the isDir check below would not show that the call made the
    // folder.
    EXPECT_FALSE(QFileInfo::exists(user));
    const auto target = ProfileFolders::UserProfileFile(QStringLiteral("G.cwh"));
    ASSERT_TRUE(target);
    EXPECT_EQ(*target, user + QStringLiteral("/G.cwh"));
    EXPECT_TRUE(QFileInfo(user).isDir());
    EXPECT_FALSE(ProfileFolders::UserProfileFile(QStringLiteral("../G.cwh")));

    // A plain file where the folder must be: nothing to write to.
    Settings::instance().UserWHPFolder = env->path(QStringLiteral("blocked"));
    writeFile(Settings::instance().UserWHPFolder, "a file");
    EXPECT_FALSE(ProfileFolders::UserProfileFile(QStringLiteral("G.cwh")));
}

TEST_F(ProfileFoldersTest, LoadingSettingsPutsTheUsersFolderInTheDataFolder) {
    TamselCore::LoadSettings();
    EXPECT_TRUE(Settings::instance().UserWHPFolder.endsWith(QStringLiteral("/WHP")));
    EXPECT_NE(Settings::instance().UserWHPFolder, Settings::instance().WHPFolder);
    EXPECT_EQ(Settings::instance().HttpTimeout, 60);
}

} // namespace
