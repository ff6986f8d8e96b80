/*
 * Checks the dialog that asks for first name, last name and e-mail address before the program is
 * used. The tests fill its boxes by keystrokes or setText, end it with Done, Exit, Return or
 * Escape, and then compare three places: the dialog's result, the shared Settings object and the
 * registry. A refused entry must leave the dialog open, with result 0 and the focus in the box at
 * fault, and must write nothing. Message boxes are answered by the responder, whose expected
 * message has to be registered before the key that brings it up.
 */
#include "Platform/Registry.h"
#include "Platform/Ui/ModalDialogs.h"
#include "core/Settings.h"
#include "core/frmAbout.h"
#include "core/frmCustInfo.h"
#include "support/TestResponder.h"
#include "support/WaitUntil.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolTip>
#include <gtest/gtest.h>

namespace SettingsKey = TamselCore::SettingsKey;
using Platform::Hive;
using Platform::RegValue;
using TamselCore::frmAbout;
using TamselCore::frmCustInfo;
using TamselCore::Settings;

namespace {

// Reads the registry itself rather than Settings, so a test can tell a value that was written from
// one only held in memory. A name without a value gives nullopt.
std::optional<RegValue> stored(const QString& name) {
    return Platform::Registry::instance().value(Hive::CurrentUser, SettingsKey::General, name);
}

} // namespace

class FirstRunDialogTest : public TamselTest::GuiTest {
protected:
    // Settings is one object for the whole process: names left by an earlier test would prefill
    // the boxes and move the first focus.
    void SetUp() override { Settings::instance().reset(); }
    void TearDown() override {
        Settings::instance().reset();
        GuiTest::TearDown();
    }
};

TEST_F(FirstRunDialogTest, IsNeededUntilNameAndAddressAreKnown) {
    Settings& s = Settings::instance();
    EXPECT_TRUE(frmCustInfo::IsNeeded());
    s.Firstname = "Ann";
    // A full name alone is not enough; the address is still empty.
    s.Lastname = "Lee";
    EXPECT_TRUE(frmCustInfo::IsNeeded());
    s.UserEmail = "ann@example.org";
    EXPECT_FALSE(frmCustInfo::IsNeeded());
    s.Firstname = "  ";
    s.Lastname = " ";
    EXPECT_TRUE(frmCustInfo::IsNeeded()) << "names of blanks only leave the user name empty";
}

TEST_F(FirstRunDialogTest, DoneIsEnabledOnlyWhenAllThreeBoxesAreFilled) {
    struct Case {
        const char* first;
        const char* last;
        const char* mail;
        bool enabled;
    };
    // Only empty boxes count here, so single blanks enable Done, although IsNeeded treats names of
    // blanks as missing.
    const Case cases[] = {
        {"", "", "", false},       {"Ann", "", "", false},    {"Ann", "Lee", "", false},
        {"", "Lee", "a@b", false}, {"Ann", "", "a@b", false}, {"Ann", "Lee", "a@b", true},
        {" ", " ", " ", true},
    };
    // One dialog serves all cases, so the button has to follow each change of text, not just the
    // state at opening.
    frmCustInfo dialog;
    dialog.show();
    for (const Case& c : cases) {
        dialog.txtFName->setText(QString::fromLatin1(c.first));
        dialog.txtLName->setText(QString::fromLatin1(c.last));
        dialog.txtEmail->setText(QString::fromLatin1(c.mail));
        EXPECT_EQ(dialog.cmdDone->isEnabled(), c.enabled) << c.first << '|' << c.last << '|' << c.mail;
        // Done is the default button just while it is enabled; otherwise Return has no button to
        // press.
        EXPECT_EQ(dialog.cmdDone->isDefault(), c.enabled);
        EXPECT_FALSE(dialog.cmdExit->isDefault()) << "Return never ends the program";
    }
}

TEST_F(FirstRunDialogTest, OpensWithTheStoredNamesAndTheFocusInTheAddress) {
    Settings& s = Settings::instance();
    s.Firstname = "Ann";
    s.Lastname = "Lee";
    frmCustInfo dialog;
    dialog.show();
    // The focus is settled by events that follow show, so they are run before it is checked.
    QApplication::processEvents();
    EXPECT_EQ(dialog.txtFName->text(), "Ann");
    EXPECT_EQ(dialog.txtLName->text(), "Lee");
    EXPECT_EQ(dialog.focusWidget(), dialog.txtEmail);
    EXPECT_FALSE(dialog.cmdDone->isEnabled());
    // The names are already there, so one character in the address box is enough to fill the last
    // gap.
    QTest::keyClicks(dialog.txtEmail, "a");
    EXPECT_TRUE(dialog.cmdDone->isEnabled());
    EXPECT_EQ(dialog.lblUserInfoTitle->text(), "User Information");
    EXPECT_EQ(dialog.cmdDone->text(), "&Done");
    EXPECT_EQ(dialog.cmdExit->text(), "E&xit");
}

TEST_F(FirstRunDialogTest, FocusGoesToTheFirstEmptyBox) {
    // Only the last name is known: both other boxes are empty, and the first name comes before the
    // address.
    Settings::instance().Lastname = "Lee";
    frmCustInfo dialog;
    dialog.show();
    QApplication::processEvents();
    EXPECT_EQ(dialog.focusWidget(), dialog.txtFName);
}

TEST_F(FirstRunDialogTest, DoneStoresTheDetailsAsTypedAndRefreshesTheSplash) {
    frmAbout splash;
    splash.ShowAsSplash();
    // The dialog is given the splash so that Done can update the user name shown there.
    frmCustInfo dialog(&splash);
    dialog.show();
    QTest::keyClicks(dialog.txtFName, " Ann");
    QTest::keyClicks(dialog.txtLName, "Lee");
    QTest::keyClicks(dialog.txtEmail, "ann@example.org");
    QTest::keyClick(dialog.txtEmail, Qt::Key_Return); // Enter presses Done

    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_FALSE(dialog.isVisible());
    const Settings& s = Settings::instance();
    // The leading blank is kept in Settings and in the registry; only the name put together for
    // the splash loses it, giving "Ann Lee".
    EXPECT_EQ(s.Firstname, " Ann");
    EXPECT_EQ(s.Lastname, "Lee");
    EXPECT_EQ(s.UserEmail, "ann@example.org");
    EXPECT_EQ(stored("First Name"), RegValue::fromString(" Ann"));
    EXPECT_EQ(stored("Last Name"), RegValue::fromString("Lee"));
    EXPECT_EQ(stored("User E-mail"), RegValue::fromString("ann@example.org"));
    EXPECT_EQ(splash.lblLicensedUser->text(), "Ann Lee");
}

// The details become the author of new projects, whose file keeps Windows-1252 text.
TEST_F(FirstRunDialogTest, ANameTheProjectFileCannotKeepIsNamedAndNothingIsStored) {
    frmCustInfo dialog;
    dialog.show();
    // The accented letter exists in Windows-1252 and passes; the two characters of the last name
    // do not exist there and are refused.
    dialog.txtFName->setText(QString::fromUtf8("Ren\xC3\xA9"));
    dialog.txtLName->setText(QString::fromUtf8("\xE5\xB1\xB1\xE7\x94\xB0"));
    QTest::keyClicks(dialog.txtEmail, "ren@example.org");
    responder.expectMessage(Platform::Ui::vbOK,
                            "The field 'Last Name' holds characters that cannot be stored");
    QTest::keyClick(dialog.txtEmail, Qt::Key_Return);

    EXPECT_TRUE(dialog.isVisible());
    // Result 0 here means that the dialog has not been ended, neither by Done nor by Exit.
    EXPECT_EQ(dialog.result(), 0);
    EXPECT_EQ(dialog.focusWidget(), dialog.txtLName);
    EXPECT_EQ(Settings::instance().Lastname, QString());
    EXPECT_EQ(stored("Last Name"), std::nullopt);
    // The first name was fine, yet it is not stored either: the boxes are checked before the first
    // value is written, so a refusal leaves no half-stored set.
    EXPECT_EQ(stored("First Name"), std::nullopt);

    // The same dialog accepts the corrected name, so a refusal does not block a second attempt.
    dialog.txtLName->setText("Yamada");
    QTest::keyClick(dialog.txtEmail, Qt::Key_Return);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(stored("First Name"), RegValue::fromString(QString::fromUtf8("Ren\xC3\xA9")));
}

TEST_F(FirstRunDialogTest, ExitStoresNothing) {
    frmCustInfo dialog;
    dialog.show();
    QTest::keyClicks(dialog.txtFName, "Ann");
    dialog.cmdExit->click();
    // Exit has a result of its own, which lets the caller tell it from an accepted dialog.
    EXPECT_EQ(dialog.result(), frmCustInfo::ExitProgram);
    EXPECT_EQ(Settings::instance().Firstname, QString());
    EXPECT_EQ(stored("First Name"), std::nullopt);
}

// Return before the details are there names the first one missing, in the dialog; Escape asks
// before it ends the program.
TEST_F(FirstRunDialogTest, KeysNeverEndTheProgramWithoutAQuestion) {
    frmCustInfo dialog;
    dialog.show();
    QTest::keyClicks(dialog.txtFName, "Ann");
    // Done is disabled with two boxes empty, so Return must move on to the first missing one
    // instead of closing the dialog.
    QTest::keyClick(dialog.txtFName, Qt::Key_Return);
    EXPECT_TRUE(dialog.isVisible()) << "Return did not end the dialog";
    EXPECT_EQ(dialog.result(), 0);
    EXPECT_EQ(dialog.focusWidget(), dialog.txtLName);
    // The hint may appear a little after the key, hence the wait before its text is read.
    EXPECT_TRUE(TamselTest::waitUntil([&] { return QToolTip::isVisible(); }));
    EXPECT_EQ(QToolTip::text(), "Please enter your last name.");

    responder.expectMessage(Platform::Ui::vbNo, "Do you want to exit Tamsel?");
    QTest::keyClick(dialog.txtLName, Qt::Key_Escape);
    // Settles the first question before the second is registered, so the No and the Yes are each
    // tied to their own Escape.
    responder.verifyAndReset();
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), 0);

    responder.expectMessage(Platform::Ui::vbYes, "Do you want to exit Tamsel?");
    QTest::keyClick(dialog.txtLName, Qt::Key_Escape);
    EXPECT_EQ(dialog.result(), frmCustInfo::ExitProgram);
    EXPECT_EQ(stored("First Name"), std::nullopt);
}

TEST_F(FirstRunDialogTest, AnAddressThatIsNoAddressIsNamedAndNothingIsStored) {
    frmCustInfo dialog;
    dialog.show();
    QTest::keyClicks(dialog.txtFName, "Ann");
    QTest::keyClicks(dialog.txtLName, "Lee");
    dialog.txtEmail->setText(QString::fromUtf8("not an email \xC3\xBC"));
    // The message repeats the entry as typed, including the letter outside ASCII.
    responder.expectMessage(
        Platform::Ui::vbOK,
        QString::fromUtf8("holds 'not an email \xC3\xBC', which is not an e-mail address"));
    QTest::keyClick(dialog.txtEmail, Qt::Key_Return);
    responder.verifyAndReset();
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.focusWidget(), dialog.txtEmail);
    // Checked before the correction below, which does write the address.
    EXPECT_EQ(stored("User E-mail"), std::nullopt);

    dialog.txtEmail->setText("ann.lee@example.org");
    QTest::keyClick(dialog.txtEmail, Qt::Key_Return);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(stored("User E-mail"), RegValue::fromString("ann.lee@example.org"));
}
