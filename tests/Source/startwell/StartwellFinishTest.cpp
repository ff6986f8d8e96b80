// Finishing the wizard: the checks of Finish, the project built from the template, saved and
// opened as the program's project, a failed save, and the project name box.
#include "Platform/Ui/ModalDialogs.h"
#include "StartwellFixture.h"
#include "core/Settings.h"
#include "cvProj/Attachment.h"
#include "cvProj/Attachments.h"
#include "cvProj/Project.h"
#include "cvProj/Variable.h"
#include "cvProj/Variables.h"
#include "dialogs/element/frmNameValue.h"
#include "project/MergeVariables.h"
#include "project/ProgramObjects.h"
#include "startwell/frmStartwell.h"
#include "support/TestEnvironment.h"
#include "support/WaitUntil.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolTip>
#include <functional>
#include <gtest/gtest.h>

using TamselCore::Settings;
using TamselStartwell::frmStartwell;
using TamselTest::readFile;

namespace {

// Each test writes one small template, drives the wizard's buttons and boxes in-process, and then
// checks the wizard, the program's project and the files on disk. Questions have to be announced
// to the responder before the click that raises them. The steps in the comments count from 1,
// while m_iStep counts from 0, so step 2 is m_iStep 1.
class StartwellFinishTest : public StartwellTesting::StartwellFixture {
protected:
    // The one page holds two merge elements: Slogan, which the template declares as a variable of
    // category C, and Company Name, which comes from the wizard's own box. The slogan has three
    // different texts, "old" in the page, "Fresh bread" in the variable and the one typed by
    // fillIn, so a test can tell which of them reached the built page.
    void writeShop() {
        const QString html =
            QStringLiteral("<html><body><p>") +
            TamselProject::MergeElementHTML(QStringLiteral("Slogan"), QStringLiteral("old")) +
            QStringLiteral("</p><p>") +
            TamselProject::MergeElementHTML(QStringLiteral("Company Name"), QString()) +
            QStringLiteral("</p></body></html>");
        writeTemplate(subCategory(QStringLiteral("t/c/s/shop.ctp")),
                      {QStringLiteral("Shop"),
                       QStringLiteral("A shop."),
                       {QStringLiteral("home")},
                       {QStringLiteral("C|Slogan|Fresh bread")},
                       false,
                       html});
    }
    // The wizard on step 5 with the name and company typed and the slogan entered.
    void fillIn() {
        openWizard();
        // StepByStep leads to step 1. The name and company boxes are filled from there without
        // being shown, and the two Forwards then reach step 3, where the custom variable is
        // edited.
        wizard->sknMain_Click(QStringLiteral("StepByStep"));
        wizard->txtProjectName->setText(QStringLiteral("My Shop"));
        wizard->txtCompanyName->setText(QStringLiteral("Crumb Co"));
        wizard->sknMain_Click(QStringLiteral("Forward"));
        wizard->sknMain_Click(QStringLiteral("Forward"));
        // The ampersand is deliberate: the text is plain here and must arrive in the page's HTML
        // as "A &amp; B".
        wizard->txtVariableContent->setPlainText(QStringLiteral("A & B"));
        for (int i = 0; i < 3; ++i)
            wizard->sknMain_Click(QStringLiteral("Forward"));
    }
    QString shopFile() const { return env->projectsDir() + QStringLiteral("/My Shop.ctp"); }
};

TEST_F(StartwellFinishTest, BuildsSavesAndOpensTheProject) {
    writeShop();
    fillIn();
    // Taken before Finish, so that the check at the end looks at the folder this wizard worked in.
    const QString scratch = frmStartwell::ScratchFolder();
    wizard->cmdFinish->click();

    cvProj::Project& p = project();
    EXPECT_FALSE(wizard->isVisible());
    EXPECT_EQ(Settings::instance().ProjectFilename, shopFile());
    EXPECT_TRUE(p.IsCreated());
    EXPECT_EQ(p.Name(), QStringLiteral("My Shop"));
    EXPECT_EQ(p.Style(), 1);
    EXPECT_EQ(p.CompanyName(), QStringLiteral("Crumb Co"));
    // The host only counts calls, and the test asks for at least one of each, so opening the
    // project may reload the task list or reset the window more than once.
    EXPECT_GE(wizardHost.taskListLoads, 1);
    EXPECT_GE(wizardHost.uiResets, 1);
    // Variables are numbered from 1, and each comparison adds 0 or 1. The template brought one
    // variable of category C, the slogan; after Finish none may be left, because its value has
    // been written into the page.
    int custom = 0;
    for (int i = 1; i <= p.Variables()->Count(); ++i)
        custom += p.Variables()->Item(i)->Category() == QLatin1String("C");
    EXPECT_EQ(custom, 0);
    EXPECT_EQ(p.Variables()->Count(), 26);
    const QString page =
        QString::fromUtf8(readFile(Settings::instance().PreviewFolder + QStringLiteral("/home.htm")));
    // The paragraph tags must touch the value, so the whole merge element has been replaced and
    // not just its content. The next check confirms it: the variable's name is nowhere in the page
    // any more.
    EXPECT_TRUE(page.contains(QStringLiteral("<p>A &amp; B</p>"))) << page.toStdString();
    EXPECT_FALSE(page.contains(QStringLiteral("Slogan"))) << page.toStdString();
    EXPECT_TRUE(page.contains(QStringLiteral("Crumb Co"))) << page.toStdString();
    EXPECT_FALSE(QDir(scratch).exists());
    EXPECT_EQ(errorLog(), QString());
    // The home page, the first page of the first web site, is shown.
    ASSERT_EQ(wizardHost.shownPages.size(), 1);
    // The text begins with the page's full identifier, site W0001 followed by page P0001, and then
    // the page's name.
    EXPECT_TRUE(wizardHost.shownPages[0].startsWith(QStringLiteral("W0001P0001|home|")))
        << wizardHost.shownPages[0].toStdString();
}

// Each check of Finish: its message and the step it leads to, or the project saved.
TEST_F(StartwellFinishTest, FinishChecks) {
    const QString noTemplate = QStringLiteral("You must select a template in order to create your Web site.");
    const QString custom =
        QStringLiteral("You have not entered information for all of the custom information");
    const QString exists =
        QStringLiteral("A project with the name 'My Shop' already exists.\r\n\r\nDo you want");
    // One row for each outcome. The prepare function spoils a correctly filled wizard in one way,
    // and answers lists the messages Finish must then show, in order, with the button pressed on
    // each. A row that expects one message also fails if the check behind it is passed over.
    const struct {
        const char* name;
        std::function<void(frmStartwell&)> prepare;
        QList<std::pair<int, QString>> answers;
        int step; // the step shown afterwards, 0 when the wizard finished
        bool saved;
    } cases[] = {
        {"template failed to load",
         [this](frmStartwell& w) {
             // Overwriting the file alone changes nothing in the wizard, which has already loaded
             // it. The click handler makes it load the template again, and that load fails,
             // leaving no template to build from.
             TamselTest::writeFile(subCategory(QStringLiteral("t/c/s/shop.ctp")), "damaged");
             w.cboProjectTemplates_Click();
         },
         {{Platform::Ui::vbOK, noTemplate}},
         1,
         false},
        {"empty name",
         [](frmStartwell& w) { w.txtProjectName->clear(); },
         {{Platform::Ui::vbOK,
           QStringLiteral("You must provide a project name in order to create your Web site.")}},
         2,
         false},
        {"custom item missing, Yes",
         [](frmStartwell& w) { w.lvwVariables->topLevelItem(0)->setText(1, QStringLiteral("No")); },
         {{Platform::Ui::vbYes, custom}},
         3,
         false},
        {"custom item missing, No",
         [](frmStartwell& w) { w.lvwVariables->topLevelItem(0)->setText(1, QStringLiteral("No")); },
         {{Platform::Ui::vbNo, custom}},
         0,
         true},
        {"existing file, No",
         [this](frmStartwell&) { TamselTest::writeFile(shopFile(), "older"); },
         {{Platform::Ui::vbNo, exists}},
         2,
         false},
        {"existing file, Yes",
         [this](frmStartwell&) { TamselTest::writeFile(shopFile(), "older"); },
         {{Platform::Ui::vbYes, exists}},
         0,
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The rows share one environment. Without this clearing, the damaged template of the first
        // row or the "older" file of a later one would decide the outcome of the next row. The
        // order matters too: the template must be written before fillIn opens a new wizard.
        QDir(env->path(QStringLiteral("templates"))).removeRecursively();
        QFile::remove(shopFile());
        writeShop();
        fillIn();
        // The custom value goes in when Finish is clicked, so a missing one is marked here.
        wizard->lvwVariables->setCurrentItem(nullptr);
        c.prepare(*wizard);
        for (const auto& [answer, text] : c.answers)
            responder.expectMessage(answer, text);
        wizard->cmdFinish->click();
        responder.verifyAndReset();
        if (c.step > 0) {
            EXPECT_TRUE(wizard->isVisible());
            // The table counts steps from 1 and the wizard from 0: a row with step 3 expects
            // m_iStep 2.
            EXPECT_EQ(wizard->m_iStep, c.step - 1);
        } else {
            EXPECT_FALSE(wizard->isVisible());
        }
        // Not saved means that the file is missing or still holds the "older" text. With "existing
        // file, No" the text is still there, so the left side is true and saved is false; with
        // "existing file, Yes" the file exists with new content, so the left side is false and
        // saved is true.
        EXPECT_EQ(readFile(shopFile()).startsWith("older") || !QFile::exists(shopFile()), !c.saved);
    }
}

// A save that fails says so and keeps the wizard on step 2 with everything entered; the open
// project stays; once the obstacle is gone Finish succeeds.
TEST_F(StartwellFinishTest, AFailedSaveKeepsTheWizardOpen) {
    writeShop();
    // Stands for a project the user already has open, so that the test can see whether a failed
    // Finish replaces it.
    project().setName(QStringLiteral("Open"));
    project().setIsCreated(true);
    Settings::instance().ProjectFilename = env->projectsDir() + QStringLiteral("/open.ctp");
    fillIn();
    // One address with a subject and a message, which Finish turns into one notification
    // attachment, counted at the end.
    wizard->lstEmailAddresses->addItem(QStringLiteral("friend@example.org"));
    wizard->txtEmailSubject->setText(QStringLiteral("Open"));
    wizard->txtEmailMessage->setPlainText(QStringLiteral("Come in"));
    // A folder with the project file's own name is the obstacle. It counts as existing, so Finish
    // first asks about overwriting, and after Yes the save fails because a folder can't be written
    // as a file. Hence two messages, in this order.
    QDir().mkpath(shopFile());
    responder.expectMessage(Platform::Ui::vbYes, QStringLiteral("already exists"));
    responder.expectMessage(Platform::Ui::vbOK,
                            QStringLiteral("Project 'My Shop' can not be saved.\r\n\r\nPlease try again."));
    wizard->cmdFinish->click();
    responder.verifyAndReset();
    EXPECT_TRUE(wizard->isVisible());
    EXPECT_EQ(wizard->m_iStep, 1) << errorLog().toStdString();
    EXPECT_EQ(wizard->txtProjectName->text(), QStringLiteral("My Shop"));
    EXPECT_EQ(wizard->txtCompanyName->text(), QStringLiteral("Crumb Co"));
    EXPECT_TRUE(QDir(frmStartwell::ScratchFolder()).exists());
    // The name and the file name are checked together: a failed save must leave both on the old
    // project, or a later save could write one project to the other's file.
    EXPECT_EQ(project().Name(), QStringLiteral("Open"));
    EXPECT_EQ(Settings::instance().ProjectFilename, env->projectsDir() + QStringLiteral("/open.ctp"));

    // With the folder gone nothing exists under that name, so the second Finish needs no answers
    // and none are announced.
    ASSERT_TRUE(QDir(shopFile()).removeRecursively());
    wizard->cmdFinish->click();
    EXPECT_FALSE(wizard->isVisible());
    EXPECT_EQ(project().Name(), QStringLiteral("My Shop"));
    EXPECT_EQ(Settings::instance().ProjectFilename, shopFile());
    // Finish ran twice, but exactly one attachment of mode 10 may exist. A count of 2 would mean
    // that the failed attempt left its notification behind.
    int notifications = 0;
    for (int i = 1; i <= project().Attachments()->Count(); ++i)
        notifications += project().Attachments()->Item(i)->Mode() == 10;
    EXPECT_EQ(notifications, 1);
}

// Add goes through the name and value dialog for an e-mail address; Remove asks first and is
// enabled only while there are addresses.
TEST_F(StartwellFinishTest, AddressesAreAddedAndRemoved) {
    openWizard();
    QPushButton* remove = wizard->cmdEmail[1];
    EXPECT_FALSE(remove->isEnabled());
    QString caption;
    bool valueHidden = false;
    // Clicking Add does not return until the modal dialog closes, so the dialog has to be answered
    // from inside its own event loop. The timer is started before the click and keeps looking for
    // the dialog every 10 ms.
    QTimer answer;
    answer.setInterval(10);
    QObject::connect(&answer, &QTimer::timeout, &answer, [&] {
        auto* dialog = qobject_cast<TamselDialogs::frmNameValue*>(QApplication::activeModalWidget());
        if (!dialog || dialog->property("answered").toBool())
            return;
        // The mark sits on the dialog itself, so further ticks that come before the queued click
        // has closed it do nothing.
        dialog->setProperty("answered", true);
        caption = dialog->windowTitle() + QLatin1Char(' ') + dialog->Tag() +
                  QStringLiteral(" %1").arg(dialog->txtName->maxLength());
        // isHidden asks whether the widget itself was hidden, whatever the state of its parents,
        // which isVisible would mix in.
        valueHidden = dialog->txtValue->isHidden() && dialog->lblValue->isHidden();
        dialog->txtName->setText(QStringLiteral("  friend@example.org "));
        // Queued, so the click that closes the dialog runs after this function has returned and
        // not while it is still using the dialog.
        QMetaObject::invokeMethod(dialog->cmdOK[0], &QPushButton::click, Qt::QueuedConnection);
    });
    answer.start();
    wizard->cmdEmail[0]->click();
    answer.stop();
    EXPECT_EQ(caption, QStringLiteral("E-mail Address 13 256"));
    EXPECT_TRUE(valueHidden);
    ASSERT_EQ(wizard->lstEmailAddresses->count(), 1);
    // The spaces typed around the address are gone: it is trimmed on its way into the list.
    EXPECT_EQ(wizard->lstEmailAddresses->item(0)->text(), QStringLiteral("friend@example.org"));
    EXPECT_TRUE(remove->isEnabled());

    const QString question = QStringLiteral("Are you sure you want to delete the selected e-mail address?");
    // No comes first because it must leave both the address and the button as they were; the same
    // address is then there for the Yes.
    responder.expectMessage(Platform::Ui::vbNo, question);
    remove->click();
    EXPECT_EQ(wizard->lstEmailAddresses->count(), 1);
    EXPECT_TRUE(remove->isEnabled());
    responder.expectMessage(Platform::Ui::vbYes, question);
    remove->click();
    EXPECT_EQ(wizard->lstEmailAddresses->count(), 0);
    EXPECT_FALSE(remove->isEnabled());
    EXPECT_EQ(responder.asked().last().title, QStringLiteral("E-mail Address"));
}

TEST_F(StartwellFinishTest, ProjectNameTakesNoFileNameBreakers) {
    writeShop();
    openWizard();
    wizard->sknMain_Click(QStringLiteral("StepByStep"));
    wizard->sknMain_Click(QStringLiteral("Forward"));
    QLineEdit* box = wizard->txtProjectName;
    ASSERT_TRUE(box->hasFocus());
    box->clear();
    // Typed key by key, the text is a?b\c.d. The question mark and the backslash are refused and
    // the dot is kept, which gives "abc.d".
    QTest::keyClicks(box, QStringLiteral("a?b\\c.d"));
    EXPECT_EQ(box->text(), QStringLiteral("abc.d"));
    EXPECT_TRUE(TamselTest::waitUntil([&] { return QToolTip::isVisible(); }));
    // Only the backslash is named, since each refused key replaces the message of the one before
    // it.
    EXPECT_TRUE(
        QToolTip::text().startsWith(QStringLiteral("The character \"\\\" cannot be used here: the project's "
                                                   "name becomes its file name")))
        << "each refused character is named where it is typed: " << QToolTip::text().toStdString();
    box->clear();
    // A paste is filtered as a whole: both slashes and the tab go, leaving "..ab". The message
    // names the slash once although it occurred twice, and gives the tab by its code because it
    // can't be shown.
    QApplication::clipboard()->setText(QStringLiteral("../a/b\t"));
    QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(box->text(), QStringLiteral("..ab"));
    EXPECT_TRUE(
        QToolTip::text().startsWith(QStringLiteral("The characters \"/\" and U+0009 cannot be used here")))
        << QToolTip::text().toStdString();
}

// A project name in Greek or Cyrillic cannot be kept by the project file: the wizard names the
// characters on step 2 (before going on, and again at Finish) and writes nothing.
TEST_F(StartwellFinishTest, ANameTheProjectFileCannotKeepIsNamedOnItsStep) {
    writeShop();
    openWizard();
    wizard->sknMain_Click(QStringLiteral("StepByStep"));
    wizard->sknMain_Click(QStringLiteral("Forward"));
    QLineEdit* box = wizard->txtProjectName;
    ASSERT_TRUE(box->hasFocus());
    box->clear();
    const QString greek =
        QString::fromUtf8("\xCE\x9A\xCE\xB1\xCE\xBB\xCE\xB7\xCE\xBC\xCE\xAD\xCF\x81\xCE\xB1");
    // Typed as a keyboard of that script types it: one key press giving the whole text.
    QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, greek, Qt::NoModifier);
    // Unlike the characters that break a file name, these letters are accepted while typing; they
    // are refused only when the wizard is asked to go on.
    ASSERT_EQ(box->text(), greek);
    responder.expectMessage(
        Platform::Ui::vbOK,
        QStringLiteral("The field 'Project name' holds characters that cannot be stored"));
    QTest::keyClick(box, Qt::Key_Return);
    responder.verifyAndReset();
    EXPECT_EQ(wizard->m_iStep, 1) << "the wizard stays on step 2";
    EXPECT_EQ(wizard->focusWidget(), box);

    // Going round the check to Finish does not help either.
    for (int i = 0; i < 3; ++i)
        wizard->StepButtons(true);
    responder.expectMessage(
        Platform::Ui::vbOK,
        QStringLiteral("The field 'Project name' holds characters that cannot be stored"));
    wizard->cmdFinish->click();
    responder.verifyAndReset();
    EXPECT_TRUE(wizard->isVisible());
    EXPECT_EQ(wizard->m_iStep, 1);
    EXPECT_TRUE(QDir(env->projectsDir()).entryList({QStringLiteral("*.ctp")}).isEmpty())
        << "nothing was saved";
}

// The address of a notification is checked where it is typed, in the address dialog.
TEST_F(StartwellFinishTest, ANotificationAddressMustBeAnAddress) {
    writeShop();
    fillIn();
    bool checked = false;
    QTimer answer;
    answer.setInterval(10);
    QObject::connect(&answer, &QTimer::timeout, &answer, [&] {
        auto* dialog = qobject_cast<TamselDialogs::frmNameValue*>(QApplication::activeModalWidget());
        if (!dialog || checked)
            return;
        // Set before anything else, because the timer keeps running while the dialog stays open
        // after the refused address, and a later tick must not start the sequence again.
        checked = true;
        EXPECT_EQ(dialog->lblName->text(), QStringLiteral("&E-mail Address:"));
        QTest::sendKeyEvent(QTest::Click, dialog->txtName, Qt::Key_unknown,
                            QString::fromUtf8("not an email \xC3\xBC"), Qt::NoModifier);
        // Announced and verified around the one key press, so the message must appear while the
        // dialog is still open and not after the address has reached the wizard.
        responder.expectMessage(Platform::Ui::vbOK, QStringLiteral("which is not an e-mail address"));
        QTest::keyClick(dialog->txtName, Qt::Key_Return);
        responder.verifyAndReset();
        EXPECT_TRUE(dialog->isVisible());
        dialog->txtName->setText(QStringLiteral("friend@example.org"));
        QTest::keyClick(dialog->txtName, Qt::Key_Return);
    });
    answer.start();
    wizard->cmdEmail[0]->click();
    answer.stop();
    // The checks above run inside the timer's function; this one fails the test if the dialog
    // never appeared and they were never reached.
    EXPECT_TRUE(checked);
    ASSERT_EQ(wizard->lstEmailAddresses->count(), 1);
    EXPECT_EQ(wizard->lstEmailAddresses->item(0)->text(), QStringLiteral("friend@example.org"));
}

} // namespace
