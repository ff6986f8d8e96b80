/*
 * Saves profiles with a logo, loads them back and checks which logo file turns up in the private
 * temporary folder, under which name, and when none may appear. Most tests get their .cwh file
 * from saveWithLogo and then load it with a second WHP, so that nothing can carry over in memory.
 * A logo is extracted when SaveLogo is on and the whole profile is read. The private folder is
 * shared by all loads of a test, so loops empty it before each case.
 */
#include "ProfileFixture.h"
#include "support/TestEnvironment.h"

#include "Platform/Err.h"
#include "Platform/PathConfinement.h"
#include "Platform/PrivateTempFolder.h"
#include "Platform/SaveFile.h"
#include "cvWHP/WHP.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace cvWHP;
using namespace WHPTest;
using TamselTest::readFile;
using TamselTest::writeFile;

namespace {

class ProfileLogo : public TamselTest::EnvironmentTest {
protected:
    // A profile with the given logo bytes saved as "<Guid>.cwh"; returns its path.
    QString saveWithLogo(const QByteArray& logo, const QString& logoName = QStringLiteral("brand.png")) {
        WHP profile;
        fillProfile(profile);
        const QString logoPath = env->path(QStringLiteral("art/") + logoName);
        writeFile(logoPath, logo);
        profile.setLogoFilename(logoPath);
        const QString path = env->path(profile.Guid() + QStringLiteral(".cwh"));
        // A failed save is reported with EXPECT because ASSERT returns without a value, which a
        // function returning a QString can't do.
        EXPECT_EQ(profile.Save(path), 0);
        // With the source picture gone, a logo found after a load must have come out of the
        // profile.
        QFile::remove(logoPath);
        return path;
    }

    // Files below the test's root that hold these bytes, the private folder left out.
    QStringList filesHolding(const QByteArray& bytes) const {
        QStringList found;
        const QString privateFolder = Platform::privateTempFolder();
        // Hidden files are included, so a copy under a dot name is found too.
        QDirIterator it(env->root(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString file = it.next();
            // Whole files are compared, so the profile, which holds the logo among its other
            // fields, doesn't count as a copy.
            if (!Platform::isInside(privateFolder, file) && readFile(file) == bytes)
                found << file;
        }
        return found;
    }
};

TEST_F(ProfileLogo, EveryByteValueRoundTrips) {
    QByteArray logo;
    // Three rounds of 256 give 768 bytes, so zero bytes, line ends and values above 127 all occur,
    // also in the middle of the data. Text handling anywhere on the way would change the length or
    // the content.
    for (int round = 0; round < 3; ++round)
        for (int b = 0; b < 256; ++b)
            logo.append(char(b));
    const QString path = saveWithLogo(logo);

    WHP loaded;
    loaded.setSaveLogo(true);
    ASSERT_EQ(loaded.Load(path), 0);
    ASSERT_FALSE(loaded.LogoFilename().isEmpty());
    EXPECT_EQ(QFileInfo(loaded.LogoFilename()).absolutePath(), Platform::privateTempFolder());
    EXPECT_EQ(readFile(loaded.LogoFilename()), logo);
    // The mask covers Qt's group bits (0x0070) and other bits (0x0007). A folder open to its owner
    // alone gives 0 here.
    EXPECT_EQ(QFileInfo(Platform::privateTempFolder()).permissions() & 0x0077, 0)
        << "only the owner reaches the folder";
}

TEST_F(ProfileLogo, CraftedNamesStayInsideThePrivateFolder) {
    const QByteArray logo = "crafted logo bytes";
    const QString good = saveWithLogo(logo);
    const QString outside = env->path(QStringLiteral("outside/x.gif"));
    struct Case {
        QString stored;
        QString written; // file name in the private folder, or empty for none
    };
    // Forward and backward slashes both count as separators, and what follows the last one is the
    // file name. "sub/../" has nothing after it and ".." names a folder, so neither gives a file.
    // Control characters are dropped from a name, which turns x, 0x01, tab, y.gif into xy.gif.
    const Case cases[] = {
        {QStringLiteral("../../x.gif"), QStringLiteral("x.gif")},
        {QStringLiteral("..\\..\\x.gif"), QStringLiteral("x.gif")},
        {outside, QStringLiteral("x.gif")},
        {QStringLiteral("C:\\Windows\\x.gif"), QStringLiteral("x.gif")},
        {QStringLiteral("sub/../"), QString()},
        {QStringLiteral(".."), QString()},
        {QStringLiteral("x\x01\ty.gif"), QStringLiteral("xy.gif")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored.toStdString());
        // Several cases end in x.gif. Without this, the file of an earlier case could stand in for
        // one the current load failed to write.
        QDir(Platform::privateTempFolder()).removeRecursively();
        // The profile is rewritten in place, so from one case to the next the stored name is what
        // changes and the logo bytes stay the same.
        writeFile(good, withLogoName(readFile(good), c.stored));
        WHP loaded;
        loaded.setSaveLogo(true);
        ASSERT_EQ(loaded.Load(good), 0) << Platform::Err::Description().toStdString();
        if (c.written.isEmpty()) {
            EXPECT_TRUE(loaded.LogoFilename().isEmpty());
        } else {
            EXPECT_EQ(loaded.LogoFilename(), Platform::privateTempFolder() + QLatin1Char('/') + c.written);
            EXPECT_EQ(readFile(loaded.LogoFilename()), logo);
        }
        // The content is searched for and not a name, so a logo written to an unexpected place
        // below the root is found whatever it is called.
        EXPECT_EQ(filesHolding(logo), QStringList());
        EXPECT_FALSE(QFile::exists(outside));
    }
}

TEST_F(ProfileLogo, OnlyAnExtractingLoadNamesALogo) {
    const QString path = saveWithLogo("picture");
    struct Case {
        const char* what;
        bool saveLogo;
        WHPReadConstants read;
    };
    // Each case takes away one of the two conditions for extracting and keeps the other.
    const Case cases[] = {
        {"SaveLogo off", false, WHPReadConstants::cvAll},
        {"information only", true, WHPReadConstants::cvWHPInfo},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QDir(Platform::privateTempFolder()).removeRecursively();
        WHP loaded;
        loaded.setSaveLogo(c.saveLogo);
        loaded.setReadHeader(c.read);
        ASSERT_EQ(loaded.Load(path), 0);
        EXPECT_TRUE(loaded.LogoFilename().isEmpty());
        EXPECT_FALSE(QFile::exists(Platform::privateTempFolder() + QStringLiteral("/brand.png")));
    }

    // A logo file that was missing at the save leaves its name and no content in the profile.
    WHP noPicture;
    fillProfile(noPicture);
    noPicture.setLogoFilename(env->path(QStringLiteral("art/gone.png")));
    ASSERT_EQ(noPicture.Save(path), 0);
    // The walker reads forward: after skipToLogo the first text() is the stored name and the
    // second the content. The two identical calls must stay in this order.
    FieldWalker walker(readFile(path));
    walker.skipToLogo();
    EXPECT_EQ(walker.text(), QStringLiteral("gone.png"));
    EXPECT_EQ(walker.text(), QString());
    WHP loaded;
    loaded.setSaveLogo(true);
    ASSERT_EQ(loaded.Load(path), 0);
    EXPECT_TRUE(loaded.LogoFilename().isEmpty());
    EXPECT_FALSE(QFile::exists(Platform::privateTempFolder() + QStringLiteral("/gone.png")));
}

TEST_F(ProfileLogo, SavingAndExtractingRemoveWhatInterruptedSavesLeft) {
    // Builds a file named as an unfinished save of the given target would be: the temporary prefix
    // for that name, then six arbitrary characters.
    const auto leftover = [](const QString& folder, const QString& name) {
        const QString path =
            folder + QLatin1Char('/') + Platform::SaveFile::temporaryPrefix(name) + QStringLiteral("q7W8e9");
        writeFile(path, "left by a killed save");
        return path;
    };
    WHP profile;
    fillProfile(profile);
    const QString path = env->path(profile.Guid() + QStringLiteral(".cwh"));
    // The leftover must lie in the folder the profile is saved to and exist before Save, which is
    // expected to clear it away.
    const QString profileLeftover = leftover(env->root(), QFileInfo(path).fileName());
    writeFile(env->path(QStringLiteral("art/brand.png")), "picture");
    profile.setLogoFilename(env->path(QStringLiteral("art/brand.png")));
    ASSERT_EQ(profile.Save(path), 0);
    EXPECT_FALSE(QFileInfo::exists(profileLeftover));

    const QString logoLeftover = leftover(Platform::privateTempFolder(), QStringLiteral("brand.png"));
    // It has the same ending as the leftover but lacks the temporary prefix. Clearing by a looser
    // match, such as any name containing brand.png, would delete it.
    const QString notOurs = Platform::privateTempFolder() + QStringLiteral("/brand.png.q7W8e9");
    writeFile(notOurs, "not ours");
    WHP loaded;
    loaded.setSaveLogo(true);
    ASSERT_EQ(loaded.Load(path), 0);
    EXPECT_EQ(readFile(loaded.LogoFilename()), "picture");
    EXPECT_FALSE(QFileInfo::exists(logoLeftover));
    EXPECT_EQ(readFile(notOurs), "not ours");
}

} // namespace
