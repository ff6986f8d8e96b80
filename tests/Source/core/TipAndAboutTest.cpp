/*
 * Checks the tip window and the about window, the latter also as a splash screen, with a co-brand
 * and with its running credits. The tip tests write a tips file, point the data folder at it
 * through an environment variable and then build the dialog, which takes its starting place from
 * the registry and stores the next one. The about tests build on the same fixture and add the
 * shared CBrand object. Settings, brand and tips must be in place before a dialog is constructed,
 * as its contents are checked straight afterwards.
 */
#include "FunctionLibrary/VersionFunctions.h"
#include "Platform/Registry.h"
#include "Platform/Twips.h"
#include "Platform/Ui/ModalDialogs.h"
#include "core/CBrand.h"
#include "core/Settings.h"
#include "core/frmAbout.h"
#include "core/frmTip.h"
#include "support/TestResponder.h"
#include "support/WaitUntil.h"

#include <QBuffer>
#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QtEndian>
#include <gtest/gtest.h>

namespace SettingsKey = TamselCore::SettingsKey;
using Platform::Hive;
using Platform::Registry;
using Platform::RegValue;
using TamselCore::CBrand;
using TamselCore::frmAbout;
using TamselCore::frmTip;
using TamselCore::Settings;
using TamselTest::writeFile;

namespace {

std::optional<RegValue> nextTip() {
    return Registry::instance().value(Hive::CurrentUser, SettingsKey::General, QStringLiteral("Next Tip"));
}

// The results are not checked here; a failed write would show up as a wrong tip in the calling
// test.
void setNextTip(quint32 value) {
    Registry::instance().createKey(Hive::CurrentUser, SettingsKey::General);
    Registry::instance().setValue(Hive::CurrentUser, SettingsKey::General, QStringLiteral("Next Tip"),
                                  RegValue::fromDWord(value));
}

// Points the program's data folder somewhere else for one test.
class DataFolder {
public:
    // The old value is saved before the body overwrites it, and the destructor puts it back even
    // when an ASSERT ends the test early. Declare it before the dialogs, so that it is destroyed
    // after them.
    explicit DataFolder(const QString& folder) : m_saved(qgetenv("TAMSEL_DATA_DIR")) {
        qputenv("TAMSEL_DATA_DIR", folder.toLocal8Bit());
    }
    ~DataFolder() { qputenv("TAMSEL_DATA_DIR", m_saved); }

private:
    QByteArray m_saved;
};

// A small picture with the co-brand trailer naming the company.
QByteArray coBrandPicture(const QByteArray& company) {
    QImage image(32, 24, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    // Counts from 1 and points at the first byte after the picture: for a picture of 200 bytes it
    // is 201. It has to be worked out before anything is appended.
    const qint32 position = static_cast<qint32>(bytes.size()) + 1;
    // Two fields of 128 bytes each: the company filled up with zero bytes, then one of spaces.
    // "Web Partner" has 11 bytes and gets 117 zeros. A name longer than 128 bytes would break the
    // fixed layout.
    bytes += company + QByteArray(128 - company.size(), '\0') + QByteArray(128, ' ');
    QByteArray trailer(4, '\0');
    // The position is the last 4 bytes of the file, in little-endian order whatever the machine
    // uses.
    qToLittleEndian(position, trailer.data());
    return bytes + trailer;
}

// Positions are compared in twips, the unit of the expected values 4800 and 5520, not in pixels.
int leftInTwips(const QWidget* widget) {
    return Platform::Twips::fromPixels(widget->x());
}

} // namespace

class TipTest : public TamselTest::GuiTest {
protected:
    void SetUp() override { Settings::instance().reset(); }
    void TearDown() override {
        Settings::instance().reset();
        GuiTest::TearDown();
    }
    QString data = env->path(QStringLiteral("data"));
    // Dialogs see this file only while a DataFolder points at the same folder.
    void writeTips(const QByteArray& bytes) { writeFile(data + QStringLiteral("/support/tips.txt"), bytes); }
};

TEST_F(TipTest, TipsCycleInOrderAndThePlaceIsStored) {
    DataFolder folder(data);
    writeTips("First tip\r\nSecond tip\r\nThird tip\r\n");
    frmTip tip;
    EXPECT_EQ(tip.lblTip->text(), "First tip");
    // The stored number is the zero-based place of the next tip, so showing the first one stores
    // 1.
    EXPECT_EQ(nextTip(), RegValue::fromDWord(1));
    const QStringList expected = {"Second tip", "Third tip", "First tip", "Second tip"};
    for (int i = 0; i < expected.size(); ++i) {
        tip.cmdOK[0]->click();
        EXPECT_EQ(tip.lblTip->text(), expected.at(i));
        // With three tips the stored place runs 2, 3, 1, 2. After the last tip it is 3, one past
        // the end, and turns back to the start only when the next tip is asked for.
        EXPECT_EQ(nextTip(), RegValue::fromDWord(static_cast<quint32>((i + 1) % 3 + 1)));
    }
    EXPECT_TRUE(tip.cmdOK[0]->isEnabled());

    // The first dialog is still open here, so the place must have been stored at each click and
    // not on closing. It is 2 now, which is the third tip.
    frmTip reopened;
    EXPECT_EQ(reopened.lblTip->text(), "Third tip") << "the next opening goes on where the last stopped";
}

TEST_F(TipTest, AStoredPlaceBeyondTheTipsStartsAgain) {
    DataFolder folder(data);
    writeTips("One\r\nTwo\r\nThree\r\n");
    // 7 is simply past the three tips; 0xFFFFFFF0 would be -16 if read as a signed number, so it
    // also covers a place that could turn negative.
    for (quint32 stored : {7u, 0xFFFFFFF0u}) {
        setNextTip(stored);
        frmTip tip;
        EXPECT_EQ(tip.lblTip->text(), "One") << stored;
        EXPECT_EQ(nextTip(), RegValue::fromDWord(1)) << stored;
    }
}

TEST_F(TipTest, WithoutCountedTipsTheyAreUnavailable) {
    DataFolder folder(data);
    // Three ways to have no usable tip: text without a line end, an empty file, and line ends with
    // no text between them.
    for (const QByteArray& content :
         {QByteArray("Only line without end"), QByteArray(), QByteArray("\n\n")}) {
        writeTips(content);
        frmTip tip;
        EXPECT_EQ(tip.lblTip->text(), "Tips are unavailable.") << content.constData();
        EXPECT_FALSE(tip.cmdOK[0]->isEnabled());
    }
    // A missing file must end in the same message as an unusable one.
    QFile::remove(data + QStringLiteral("/support/tips.txt"));
    frmTip missing;
    EXPECT_EQ(missing.lblTip->text(), "Tips are unavailable.");
}

TEST_F(TipTest, ALastLineWithoutLineEndIsShownButNotCounted) {
    DataFolder folder(data);
    writeTips("One\r\nTwo");
    frmTip tip;
    EXPECT_EQ(tip.lblTip->text(), "One");
    // Only "One" has a line end, so the count is 1. The stored place 1 is already past the end,
    // and the click comes back to "One".
    tip.cmdOK[0]->click();
    EXPECT_EQ(tip.lblTip->text(), "One");
}

TEST_F(TipTest, TheCheckBoxIsStoredOnlyByOK) {
    Settings::instance().ShowTips = true;
    frmTip tip;
    EXPECT_TRUE(tip.chkShowTips->isChecked());
    EXPECT_EQ(tip.chkShowTips->text(), "Show tips on startup");
    EXPECT_EQ(tip.windowTitle(), CBrand::instance().FormCaption());
    tip.chkShowTips->setChecked(false);
    // The first button only moves to the next tip; the change of the check box must not reach the
    // settings until the second button accepts the dialog.
    tip.cmdOK[0]->click();
    EXPECT_TRUE(Settings::instance().ShowTips);
    tip.cmdOK[1]->click();
    EXPECT_FALSE(Settings::instance().ShowTips);
    EXPECT_EQ(tip.result(), QDialog::Accepted);
}

TEST_F(TipTest, TheShippedTipsFileHasTips) {
    // No DataFolder here, so the tips come from the data folder of the test environment.
    frmTip tip;
    EXPECT_NE(tip.lblTip->text(), "Tips are unavailable.");
    EXPECT_FALSE(tip.lblTip->text().isEmpty());
}

TEST_F(TipTest, TheTipStandsInTheMiddleOfItsOwnerAlsoWhenTheOwnerIsMaximisedLate) {
    QWidget owner;
    owner.setGeometry(60, 60, 420, 320);
    owner.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&owner, TamselTest::PatienceMs));
    frmTip tip(&owner);
    // Adds the horizontal and vertical distance between the two centres. Up to 4 pixels are
    // allowed, which leaves room for rounding when sizes are odd.
    const auto offCentre = [&] {
        return (tip.frameGeometry().center() - owner.frameGeometry().center()).manhattanLength();
    };
    tip.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&tip, TamselTest::PatienceMs));
    EXPECT_LE(offCentre(), 4);
    // The window manager gives the owner its final size while the tip already shows.
    owner.setGeometry(owner.screen()->availableGeometry().adjusted(10, 10, -10, -10));
    // Waits instead of checking at once, because the tip can follow its owner only when events are
    // processed.
    EXPECT_TRUE(QTest::qWaitFor([&] { return offCentre() <= 4; }, TamselTest::PatienceMs)) << offCentre();
}

// Built on the tip fixture because some tests here open a tip window too, and to share its reset
// of the settings.
class AboutTest : public TipTest {
protected:
    void TearDown() override {
        // The brand object is shared by all tests, so a brand file left set would change the
        // captions in later ones.
        CBrand::instance().setBrandFile(QString());
        TipTest::TearDown();
    }
};

TEST_F(AboutTest, DialogShowsTheProgramAndTheUser) {
    Settings& s = Settings::instance();
    s.Firstname = "Ann";
    s.Lastname = "Lee";
    s.UserCompany = "Lee & Sons";
    frmAbout about;
    EXPECT_EQ(about.windowTitle(), "Corvana Tamsel");
    EXPECT_EQ(about.lblAppName->text(), "Corvana Tamsel");
    EXPECT_EQ(about.lblVersion->text(), "Version: " + FunctionLibrary::GetAppVersionText());
    EXPECT_EQ(about.lblLicensedUser->text(), "Ann Lee");
    EXPECT_EQ(about.lblLicensedCompany->text(), "Lee & Sons");
    EXPECT_FALSE(about.lblCopyright->text().isEmpty());
    EXPECT_EQ(about.cmdOK[0]->text(), "OK");
    EXPECT_EQ(about.cmdOK[1]->text(), "&System Info...");
    EXPECT_EQ(leftInTwips(about.picCoBrand), 4800) << "no co-brand: the default place";

    // A widget counts as visible only once its window is shown, so both visibility checks mean
    // nothing before this.
    about.show();
    EXPECT_TRUE(about.cmdOK[0]->isVisible());
    EXPECT_FALSE(about.lblLoading->isVisible());
    about.cmdOK[0]->click();
    EXPECT_EQ(about.result(), QDialog::Accepted);
}

TEST_F(AboutTest, SplashModeHidesButtonsAndLegalText) {
    frmAbout splash;
    splash.ShowAsSplash();
    EXPECT_EQ(splash.DisplayMode(), frmAbout::SplashMode);
    EXPECT_EQ(splash.windowTitle(), QString());
    EXPECT_FALSE(splash.cmdOK[0]->isVisible());
    EXPECT_FALSE(splash.cmdOK[1]->isVisible());
    EXPECT_FALSE(splash.lblLegalese->isVisible());
    EXPECT_TRUE(splash.lblLoading->isVisible());
    // The loading text takes over the height of the legal text that is hidden in this mode.
    EXPECT_EQ(splash.lblLoading->y(), splash.lblLegalese->y());
    EXPECT_TRUE(splash.tmrMain->isActive());
    EXPECT_EQ(splash.tmrMain->interval(), 1);
    QSignalSpy ticks(splash.tmrMain, &QTimer::timeout);
    // Three ticks are awaited, so that the check after it covers the timer's work and not only the
    // state right after opening.
    ASSERT_TRUE(QTest::qWaitFor([&] { return ticks.count() >= 3; }, TamselTest::PatienceMs));
    EXPECT_FALSE(splash.cmdOK[0]->isVisible()) << "ticks never bring the buttons back";
}

TEST_F(AboutTest, TheSplashIsASplashWindowInTheMiddleOfTheScreen) {
    frmAbout splash;
    splash.ShowAsSplash();
    const Qt::WindowFlags flags = splash.windowFlags();
    // The window type is compared as a whole after masking, because Qt's window types share bits
    // and a plain bit test would also match other types.
    EXPECT_EQ(flags & Qt::WindowType_Mask, Qt::SplashScreen);
    EXPECT_TRUE(flags & Qt::FramelessWindowHint);
    EXPECT_FALSE(flags & (Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint | Qt::WindowTitleHint));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&splash, TamselTest::PatienceMs));
    const QPoint offCentre = splash.frameGeometry().center() - splash.screen()->availableGeometry().center();
    EXPECT_LE(offCentre.manhattanLength(), 4);
}

TEST_F(AboutTest, CoBrandGivesCaptionAndPicture) {
    const QString file = env->path(QStringLiteral("cobrand.ccb"));
    writeFile(file, coBrandPicture("Web Partner"));
    // Must come before the dialogs are built, as caption and picture are expected to be there
    // without a further call.
    CBrand::instance().setBrandFile(file);
    frmAbout about;
    EXPECT_EQ(about.windowTitle(), "Corvana Tamsel provided by Web Partner");
    EXPECT_EQ(about.lblAppName->text(), "Corvana Tamsel provided by Web Partner");
    ASSERT_FALSE(about.picCoBrand->pixmap().isNull());
    // With a co-brand picture the place differs from the default 4800.
    EXPECT_EQ(leftInTwips(about.picCoBrand), 5520);
    frmTip tip;
    EXPECT_EQ(tip.windowTitle(), "Corvana Tamsel provided by Web Partner");
    EXPECT_FALSE(tip.picCoBrand->pixmap().isNull());
}

TEST_F(AboutTest, SystemInfoShowsTheReportWhenNoProgramIsRegistered) {
    // The answer has to be set up before the click, because the message is asked for and answered
    // during it.
    responder.expectMessage(Platform::Ui::vbOK, QStringLiteral("Disk Free Space="));
    frmAbout about;
    about.cmdOK[1]->click();
    // ASSERT and not EXPECT, since front() on an empty list is undefined.
    ASSERT_EQ(responder.asked().size(), 1);
    EXPECT_EQ(responder.asked().front().title, "Corvana Tamsel");
    EXPECT_TRUE(responder.asked().front().text.startsWith("Platform="));
}

TEST_F(AboutTest, TheHotSpotStartsAndStopsTheCredits) {
    frmAbout about;
    about.show();
    EXPECT_FALSE(about.CreditsRunning());
    QTest::mouseDClick(about.imgEasterHotSpot, Qt::LeftButton);
    EXPECT_TRUE(about.CreditsRunning());
    // The credits use the same timer as the splash, there with an interval of 1.
    EXPECT_EQ(about.tmrMain->interval(), 11);
    EXPECT_TRUE(QTest::qWaitFor([&] { return about.ScrollPosition() > 3; }, TamselTest::PatienceMs))
        << "the credits stayed at " << about.ScrollPosition();

    // While the credits run, a double click on them stops the timer and also puts the scroll
    // position back to 0, so the next start begins at the top.
    QTest::mouseDClick(about.picEasterEgg, Qt::LeftButton);
    EXPECT_FALSE(about.CreditsRunning());
    EXPECT_FALSE(about.tmrMain->isActive());
    EXPECT_EQ(about.ScrollPosition(), 0);

    QTest::mouseDClick(about.imgEasterHotSpot, Qt::LeftButton);
    EXPECT_TRUE(about.CreditsRunning());
    // The hot spot is a switch of its own: a second double click stops the credits without going
    // through the credits picture.
    QTest::mouseDClick(about.imgEasterHotSpot, Qt::LeftButton);
    EXPECT_FALSE(about.CreditsRunning());
}
