/*
 * Checks how a provider profile is loaded by its guid and what happens to the logo file that
 * loading writes. The fixture saves one profile with a logo into a folder of its own, and
 * LoadWHPProfile then fills the program-wide TheWHP() from it. DeleteProviderLogo works from the
 * path the last load wrote, not from the path the profile currently holds.
 */
#include "ProjectFixture.h"

#include "Platform/PrivateTempFolder.h"
#include "core/Settings.h"
#include "cvWHP/WHP.h"
#include "project/ProgramObjects.h"
#include "project/ProviderProfile.h"

#include <QFileInfo>
#include <gtest/gtest.h>

using TamselCore::Settings;
using TamselProject::DeleteProviderLogo;
using TamselProject::LoadWHPProfile;
using TamselProject::TheWHP;
using TamselTest::readFile;
using TamselTest::writeFile;
using namespace ProjectFixture;

namespace {

const QString kGuid = QStringLiteral("0A1B2C3D4E5F60718293A4B5C6D7E8F9");

class ProviderProfileTest : public ProjectTest {
protected:
    void SetUp() override {
        ProjectTest::SetUp();
        // The trailing slash matters: the guid and ".cwh" are appended directly to this folder to
        // form the file name.
        Settings::instance().WHPFolder = env->path(QStringLiteral("whp/"));
        cvWHP::WHP profile;
        profile.setGuid(kGuid);
        profile.setName(QStringLiteral("Harbour Hosting"));
        const QString logo = env->path(QStringLiteral("source/harbour.gif"));
        // The logo file has to exist before Save, which is given its path through the profile.
        writeFile(logo, "GIF89a logo");
        profile.setLogoFilename(logo);
        ASSERT_EQ(profile.Save(Settings::instance().WHPFolder + kGuid + QStringLiteral(".cwh")), 0);
    }
};

TEST_F(ProviderProfileTest, LoadsByGuidAndDeletesOnlyItsOwnLogo) {
    // The third guid would lead back to the existing profile if it were joined to the folder as a
    // path, so its -1 shows that such a guid is refused and not merely missing. The empty guid
    // fails the same way.
    for (const QString& guid : {QString(), QStringLiteral("MISSING"), QStringLiteral("../whp/") + kGuid})
        EXPECT_EQ(LoadWHPProfile(guid), -1) << guid.toStdString();

    ASSERT_EQ(LoadWHPProfile(kGuid), 0);
    const QString logo = TheWHP().LogoFilename();
    EXPECT_EQ(TheWHP().Name(), QStringLiteral("Harbour Hosting"));
    // The slash is part of the prefix, so a sibling folder whose name merely begins like the
    // private one does not match.
    EXPECT_TRUE(logo.startsWith(Platform::privateTempFolder() + QLatin1Char('/'))) << logo.toStdString();
    EXPECT_EQ(readFile(logo), "GIF89a logo");

    // Someone points the profile's logo elsewhere: only the file this run wrote goes.
    const QString other = env->path(QStringLiteral("keep/other.gif"));
    writeFile(other, "keep");
    TheWHP().setLogoFilename(other);
    DeleteProviderLogo();
    EXPECT_FALSE(QFileInfo::exists(logo));
    EXPECT_EQ(readFile(other), "keep");

    // A second load replaces the first one's logo; a cleared profile deletes nothing more.
    ASSERT_EQ(LoadWHPProfile(kGuid), 0);
    const QString second = TheWHP().LogoFilename();
    EXPECT_TRUE(QFileInfo::exists(second));
    TheWHP().Clear();
    DeleteProviderLogo();
    EXPECT_FALSE(QFileInfo::exists(second));
    // Nothing is left to delete at this point. The call has no check of its own and just has to
    // return normally.
    DeleteProviderLogo();
}

} // namespace
