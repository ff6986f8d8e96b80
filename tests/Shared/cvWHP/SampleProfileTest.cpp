/*
 * Loads each *.cwh profile in the data/whp folder of the source tree and checks that its name,
 * plans, menu items, keywords and PNG logo arrive.
 */
#include "support/TestEnvironment.h"

#include "Platform/Err.h"
#include "cvWHP/WHP.h"
#include "support/RecordingTreeView.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace cvWHP;

namespace {

// The profiles that ship with the program load completely, logo included.
TEST(SampleProfile, ShippedProfilesLoadWithPlansKeywordsAndLogo) {
    TamselTest::TestEnvironment env;
    const QDir folder(qEnvironmentVariable("TAMSEL_SOURCE_DIR") + QStringLiteral("/data/whp"));
    const QFileInfoList files = folder.entryInfoList({QStringLiteral("*.cwh")}, QDir::Files);
    // With no files the loop below would check nothing and still pass, for example when
    // TAMSEL_SOURCE_DIR is unset and the path becomes "/data/whp".
    ASSERT_FALSE(files.isEmpty()) << folder.path().toStdString();
    for (const QFileInfo& file : files) {
        SCOPED_TRACE(file.fileName().toStdString());
        WHP profile;
        // Has to be set before Load, as LogoFilename is read below as a file on disk.
        profile.setSaveLogo(true);
        ASSERT_EQ(profile.Load(file.filePath()), 0) << Platform::Err::Description().toStdString();
        EXPECT_FALSE(profile.Name().isEmpty());
        EXPECT_GT(profile.Plans()->Count(), 0);
        EXPECT_GT(profile.MenuItems()->Count(), 0);
        EXPECT_TRUE(TamselTest::readFile(profile.LogoFilename()).startsWith("\x89PNG"));
        TamselTest::RecordingTreeView tree;
        profile.DisplayKeywords(tree);
        EXPECT_FALSE(tree.nodes().isEmpty());
    }
}

} // namespace
