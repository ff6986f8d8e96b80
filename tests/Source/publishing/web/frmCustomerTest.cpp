/*
 * Drives the customer sign-up dialogs with simulated keys and clicks and checks the query text
 * that GetCustomerSignupInfo returns. The dialog builds its rows from the field names in the
 * current profile, a list separated by upright bars, so a test that wants other fields changes the
 * profile before the dialog opens. The call blocks while the dialog is open, so runDialog does its
 * work from a timer. Other tests open frmSignUp for its help keys and load the shipped profiles to
 * compare their field names with the labels the dialog knows.
 */
#include "publishing/web/frmCustomer.h"
#include "Platform/Twips.h"
#include "core/Settings.h"
#include "cvWHP/WHP.h"
#include "project/ProgramObjects.h"
#include "publishing/web/CustomerSignup.h"
#include "publishing/web/frmSignUp.h"
#include "support/ActiveWindow.h"
#include "support/HelpRecorder.h"
#include "support/TestEnvironment.h"
#include "support/TestResponder.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

using TamselProject::ProgramObjects;
using TamselPublishing::Web::frmCustomer;
using TamselPublishing::Web::frmSignUp;
using TamselPublishing::Web::GetCustomerSignupInfo;

namespace {

const QString kSignUpProfile = QStringLiteral("7D3F9A10B2C44E1F8A6B5C4D3E2F1A0B");

class frmCustomerTest : public TamselTest::GuiTest {
protected:
    void SetUp() override {
        auto whp = std::make_unique<cvWHP::WHP>();
        whp->setGuid(kSignUpProfile);
        // Two names the dialog has labels for and one it does not, so that both kinds of label
        // appear.
        whp->setCustomerIDFields(QStringLiteral("first_name|phone|customer_reference_code"));
        ProgramObjects::instance().whp = std::move(whp);
    }
    void TearDown() override {
        ProgramObjects::instance().whp.reset();
        GuiTest::TearDown();
    }

    // Runs GetCustomerSignupInfo; act gets the dialog once it is shown.
    QString runDialog(const std::function<void(frmCustomer&)>& act, const QString& caption = QString(),
                      const QString& heading = QString()) {
        // The timer keeps firing while the dialog is open. The flag keeps the action from running
        // twice and shows afterwards whether the dialog ever appeared.
        bool acted = false;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto* form = qobject_cast<frmCustomer*>(QApplication::activeModalWidget());
            // Until the dialog is the active modal window and visible, the tick does nothing and
            // the next one tries again.
            if (!form || acted || !form->isVisible())
                return;
            // Set before the action runs, because simulated input can process events and let the
            // timer fire again in the middle of it.
            acted = true;
            form->activateWindow();
            ASSERT_TRUE(TamselTest::makeActiveWindow(form));
            act(*form);
        });
        // The timer has to be running before the call below, which does not return until the
        // dialog closes. Each action must therefore end by closing the dialog.
        poll.start(10);
        const QString result = GetCustomerSignupInfo(caption, heading, nullptr);
        EXPECT_TRUE(acted);
        return result;
    }

    // Keys go to whichever widget has the focus, so the focus is checked first. Typing adds to the
    // text already in the box and does not replace it.
    static void typeInto(QLineEdit* box, const QString& text) {
        box->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), box);
        QTest::keyClicks(QApplication::focusWidget(), text);
    }
};

TEST_F(frmCustomerTest, OkGivesTheTypedFieldsOnlyWhenAllAreFilled) {
    const QString result = runDialog([](frmCustomer& form) {
        // Three names in the profile give three rows. With no caption or heading passed in, the
        // dialog shows its own texts, and the unknown name serves as its own label.
        ASSERT_EQ(form.txtField.size(), 3);
        EXPECT_EQ(form.windowTitle(), QStringLiteral("Activate Customer Information"));
        EXPECT_EQ(form.lblHeading->text(),
                  QStringLiteral("Please complete all of the following fields and click "
                                 "'OK' to activate your customer information."));
        EXPECT_EQ(form.lblField[0]->text(), QStringLiteral("First Name:"));
        EXPECT_EQ(form.lblField[1]->text(), QStringLiteral("Phone Number:"));
        EXPECT_EQ(form.lblField[2]->text(), QStringLiteral("customer_reference_code:"));
        // Rows 390 twips apart, buttons 480 below the last box, the window just below them.
        const int lastTop = Platform::Twips::toPixels(960 + 2 * 390);
        // The third box starts at 960 + 2 * 390 = 1740 twips and the buttons at 2220, which is 116
        // and 148 pixels at 96 dots per inch.
        EXPECT_EQ(form.txtField[2]->y(), lastTop);
        EXPECT_EQ(form.cmdOK[0]->y(), Platform::Twips::toPixels(960 + 2 * 390 + 480));
        for (QWidget* child : form.findChildren<QWidget*>())
            EXPECT_TRUE(form.rect().contains(child->geometry())) << child->objectName().toStdString();
        // No label may be cut off or run into the column of boxes, which share one left edge.
        for (const QLabel* label : form.lblField) {
            EXPECT_LE(label->sizeHint().width(), label->width()) << label->text().toStdString();
            EXPECT_LT(label->geometry().right(), form.txtField[0]->x());
        }

        // While a field is missing OK is disabled and the second button, Cancel, is the default.
        // Once all are filled the default moves to OK, so Enter accepts the form.
        EXPECT_FALSE(form.cmdOK[0]->isEnabled());
        EXPECT_TRUE(form.cmdOK[1]->isDefault());
        typeInto(form.txtField[0], QStringLiteral("Ann"));
        typeInto(form.txtField[1], QStringLiteral("555 12"));
        typeInto(form.txtField[2], QStringLiteral("   "));
        EXPECT_FALSE(form.cmdOK[0]->isEnabled()) << "blanks are not a value";
        typeInto(form.txtField[2], QStringLiteral("a&b"));
        EXPECT_TRUE(form.cmdOK[0]->isEnabled());
        EXPECT_TRUE(form.cmdOK[0]->isDefault());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    });
    // The third value was typed in two goes, three blanks and then a&b. The blanks are not trimmed
    // and come out as %20%20%20 before a%26b.
    EXPECT_EQ(result,
              QStringLiteral("first_name=Ann&phone=555%2012&customer_reference_code=%20%20%20a%26b&whp=") +
                  kSignUpProfile + QStringLiteral(".cwh"));
}

TEST_F(frmCustomerTest, CancelEscapeAndTheTitleBarGiveNothing) {
    // Each way runs in a new dialog, and whatever had been typed must not come back in the result.
    const std::function<void(frmCustomer&)> ways[] = {
        [](frmCustomer& form) { QTest::mouseClick(form.cmdOK[1], Qt::LeftButton); },
        [](frmCustomer& form) {
            typeInto(form.txtField[0], QStringLiteral("Ann"));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        },
        [](frmCustomer& form) {
            // Enter on an incomplete form presses Cancel.
            typeInto(form.txtField[0], QStringLiteral("Ann"));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        },
        [](frmCustomer& form) {
            // All fields are filled, so OK could be pressed; closing the window must still count
            // as giving up.
            for (QLineEdit* box : form.txtField)
                box->setText(QStringLiteral("x"));
            form.close();
        },
    };
    for (const auto& way : ways)
        EXPECT_EQ(runDialog(way), QString());
    // A caption and a heading of the caller's replace the dialog's own.
    runDialog(
        [](frmCustomer& form) {
            EXPECT_EQ(form.windowTitle(), QStringLiteral("Trial Account"));
            EXPECT_EQ(form.lblHeading->text(), QStringLiteral("Tell us who you are."));
            form.close();
        },
        QStringLiteral("Trial Account"), QStringLiteral("Tell us who you are."));
}

// In the sign-up dialog Esc is the Help button's key, as F1 is: both open its topic and the
// dialog stays; Cancel leaves it with nothing activated.
TEST_F(frmCustomerTest, SignUpEscapeAndF1OpenItsHelp) {
    // The help file is set before any key is pressed, since the topics are opened from it.
    TamselCore::Settings::instance().HelpFile = TamselTest::dataDir() + QStringLiteral("/help/index.htm");
    TamselTest::HelpRecorder recorder;
    frmSignUp dialog;
    // Shown without blocking, so the keys can be sent straight from the test and no timer is
    // needed.
    dialog.show();
    for (const Qt::Key key : {Qt::Key_Escape, Qt::Key_F1}) {
        ASSERT_TRUE(TamselTest::makeActiveWindow(&dialog)); // the help window came up in front
        QTest::keyClick(QApplication::focusWidget(), key);
    }
    // The same topic appears twice, once for each key.
    EXPECT_EQ(recorder.fileNames(), (QStringList{QStringLiteral("10710.htm"), QStringLiteral("10710.htm")}));
    EXPECT_TRUE(dialog.isVisible());
    dialog.cmdProcess->click();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.Tag, QStringLiteral("-1"));
}

// A field named like a password hides what is typed, whatever the letter case of its name;
// known names are labelled in any case.
TEST_F(frmCustomerTest, SecretFieldsAreMaskedAndKnownNamesLabelledInAnyCase) {
    // ftp_password shows that the word counts inside a longer name, while pinecone shows that a
    // name merely beginning with pin does not.
    const std::pair<const char*, bool> secrets[] = {
        {"password", true}, {"Password", true},    {"PASSWORD", true},    {"ftp_password", true},
        {"Passwd", true},   {"PIN", true},         {"account_no", false}, {"pinecone", false},
        {"email", false},   {"Customer ID", false}};
    for (const auto& [name, secret] : secrets)
        EXPECT_EQ(frmCustomer::IsSecretField(QString::fromLatin1(name)), secret) << name;

    // The third name holds markup, which must appear letter for letter in its label and not as
    // bold text.
    ProgramObjects::instance().whp->setCustomerIDFields(QStringLiteral("Email|PassWord|<b>Code</b>"));
    runDialog([](frmCustomer& form) {
        ASSERT_EQ(form.txtField.size(), 3);
        EXPECT_EQ(form.lblField[0]->text(), QStringLiteral("E-mail Address:"));
        EXPECT_EQ(form.lblField[1]->text(), QStringLiteral("Password:"));
        EXPECT_EQ(form.txtField[0]->echoMode(), QLineEdit::Normal);
        EXPECT_EQ(form.txtField[1]->echoMode(), QLineEdit::Password);
        EXPECT_EQ(form.lblField[2]->text(), QStringLiteral("<b>Code</b>:"));
        // Covers the heading as well as the field labels; labels without text are skipped.
        for (const QLabel* label : form.findChildren<QLabel*>()) {
            if (!label->text().isEmpty()) {
                EXPECT_EQ(label->textFormat(), Qt::PlainText) << label->text().toStdString();
            }
        }
        form.close();
    });
}

// The profiles the program ships ask only for fields the dialog knows.
TEST_F(frmCustomerTest, ShippedProfilesAskForFieldsTheDialogKnows) {
    const QDir folder(TamselTest::dataDir() + QStringLiteral("/whp"));
    const QFileInfoList files = folder.entryInfoList({QStringLiteral("*.cwh")}, QDir::Files);
    // An empty or missing folder would let the loop below pass without checking a single profile.
    ASSERT_FALSE(files.isEmpty()) << folder.path().toStdString();
    for (const QFileInfo& file : files) {
        cvWHP::WHP profile;
        ASSERT_EQ(profile.Load(file.filePath()), 0) << file.fileName().toStdString();
        const QStringList fields = profile.CustomerIDFields().split(QLatin1Char('|'));
        EXPECT_FALSE(fields.isEmpty());
        // A label equal to the field's own name is taken as the sign that the dialog does not know
        // the field.
        for (const QString& field : fields)
            EXPECT_NE(frmCustomer::FieldLabel(field), field)
                << file.fileName().toStdString() << ": " << field.toStdString();
    }
}

// Calls the function directly, since runDialog expects a dialog to appear. If one did open here,
// the call would wait with nobody to close it.
TEST_F(frmCustomerTest, AProfileWithoutFieldsAsksNothing) {
    ProgramObjects::instance().whp->setCustomerIDFields(QString());
    EXPECT_EQ(GetCustomerSignupInfo(QString(), QString(), nullptr), QString());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

} // namespace
