/*
 * Presses F1 in one window after another and compares the help pages asked for with the topic that
 * belongs to each window. The main test walks a table of factories through pressIn(), which shows
 * the window, sends the keys to its focused control and returns what a HelpRecorder noted. Windows
 * reach the help by different routes, so SetUp() installs a global help viewer and a global editor
 * host, and TearDown() takes both out again. A second test follows the help window itself: that it
 * becomes active, and what F1 does inside it.
 */
#include "ServicesWindowTest.h"

#include "Platform/Ui/HelpViewer.h"
#include "core/HelpTopics.h"
#include "core/ToolIds.h"
#include "core/frmAbout.h"
#include "core/frmCustInfo.h"
#include "core/frmTip.h"
#include "cvColor/frmColorPicker.h"
#include "dialogs/element/frmNameValue.h"
#include "dialogs/find/frmFindReplace.h"
#include "mainwindow/frmWindows.h"
#include "project/frmFolder.h"
#include "project/frmProject.h"
#include "project/frmTask.h"
#include "publishing/transfer/frmProgress.h"
#include "publishing/web/frmCustomer.h"
#include "publishing/web/frmWaiting.h"
#include "publishing/wizard/frmPublishDetails.h"
#include "publishing/wizard/frmThankYou.h"
#include "publishing/wizard/frmWhoIs.h"
#include "startup/AppEditorHost.h"
#include "startwell/frmStartwell.h"
#include "support/ActiveWindow.h"
#include "support/HelpRecorder.h"
#include "support/WaitUntil.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QTest>
#include <functional>

namespace {

using namespace TamselCore::HelpTopic;

// A window as its opener makes it, and the help topic its F1 opens.
struct WindowCase {
    const char* name;
    // Called with the main window as owner. Some factories ignore it because their window is made
    // without one or by its own static Show().
    std::function<QWidget*(QWidget* owner)> make;
    // The page's file name is this number followed by ".htm"; the task topic, for instance, is
    // 10770.htm.
    qint16 topic;
};

class WindowHelpKeyTest : public StartupTesting::ServicesWindowTest {
protected:
    void SetUp() override {
        ServicesWindowTest::SetUp();
        TamselCore::Settings::instance().HelpFile = TamselTest::dataDir() + QStringLiteral("/help/index.htm");
        // As the program does at start-up: the libraries' windows show their help in the help window.
        Platform::Ui::setHelpViewer([](qint16 id, QWidget* parent) { TamselCore::ShowHelp(id, parent); });
        // The page dialogs ask the program's editor host for help.
        editorHost =
            std::make_unique<TamselStartup::AppEditorHost>(*window, services.pages(), services.application());
        // The editor gets a plain pointer and the fixture keeps ownership, so the pointer has to
        // be cleared before the host is destroyed.
        TamselEditor::setEditorHost(editorHost.get());
        window->show();
    }
    void TearDown() override {
        // Undone in reverse: both global hooks are cleared first, then the host goes, and last the
        // window and services it was built on.
        Platform::Ui::setHelpViewer({});
        TamselEditor::setEditorHost(nullptr);
        editorHost.reset();
        ServicesWindowTest::TearDown();
    }

    std::unique_ptr<TamselStartup::AppEditorHost> editorHost;

    // Shows the window, puts the focus into it (on its first control that takes it, or on none),
    // presses the keys there for real and gives the help pages asked for.
    QStringList pressIn(QWidget* shown, std::initializer_list<QKeyCombination> keys) {
        // A new recorder for each call, so the result holds the pages of this window alone.
        TamselTest::HelpRecorder help;
        shown->show();
        EXPECT_TRUE(TamselTest::makeActiveWindow(shown));
        for (const QKeyCombination key : keys) {
            EXPECT_TRUE(TamselTest::makeActiveWindow(shown)); // back from the help window
            // The focus can be nowhere or in another window. The key then goes to the window
            // itself, which covers windows without a control that takes the focus.
            QWidget* focus = QApplication::focusWidget() && QApplication::focusWidget()->window() == shown
                                 ? QApplication::focusWidget()
                                 : shown;
            QTest::keyClick(focus, key.key(), key.keyboardModifiers());
        }
        return help.fileNames();
    }
};

// Every window opens its own topic on F1, whichever control has the focus, and the topic is a page
// of the help; F1 with Ctrl or Shift does nothing anywhere.
TEST_F(WindowHelpKeyTest, F1InEveryWindowOpensItsTopicAndModifiedF1DoesNothing) {
    cvProj::Project& project = *TamselProject::ProgramObjects::instance().project;
    project.setIsCreated(true);
    const WindowCase cases[] = {
        {"Tip of the Day", [](QWidget* owner) { return new TamselCore::frmTip(owner); }, TipOfTheDay},
        {"About", [](QWidget* owner) { return new TamselCore::frmAbout(owner); }, About},
        {"User Information", [](QWidget* owner) { return new TamselCore::frmCustInfo(nullptr, owner); },
         UserInformation},
        {"Startwell", [](QWidget*) { return new TamselStartwell::frmStartwell(); }, QuickStart},
        {"Find",
         [](QWidget*) {
             // Show() opens the window and Instance() fetches it. Find and Replace share one class
             // and one topic, so both table rows expect FindReplace.
             TamselDialogs::frmFindReplace::Show(TamselCore::Tool::Find);
             return static_cast<QWidget*>(TamselDialogs::frmFindReplace::Instance());
         },
         FindReplace},
        {"Replace",
         [](QWidget*) {
             TamselDialogs::frmFindReplace::Show(TamselCore::Tool::Replace);
             return static_cast<QWidget*>(TamselDialogs::frmFindReplace::Instance());
         },
         FindReplace},
        {"Domain Name", [](QWidget* owner) { return new TamselPublishing::frmWhoIs(owner); }, DomainName},
        {"Bookmark",
         [](QWidget* owner) {
             // One dialog class serves several purposes, and its topic depends on how the opener
             // sets it up. Prepared as here it must open Bookmark; with tag "0", as in the next
             // row, it must open NameValue.
             auto* dialog = new TamselDialogs::frmNameValue(owner);
             dialog->setWindowTitle(QStringLiteral("Bookmark Properties"));
             dialog->SetTag(QStringLiteral("8"));
             dialog->HideValueUI();
             return dialog;
         },
         Bookmark},
        {"Add Variable",
         [](QWidget* owner) {
             auto* dialog = new TamselDialogs::frmNameValue(owner);
             dialog->SetTag(QStringLiteral("0"));
             return dialog;
         },
         NameValue},
        {"Windows",
         [this](QWidget* owner) { return new TamselMainWindow::frmWindows(services.pages(), owner); },
         WindowList},
        {"Folder Properties", [](QWidget* owner) { return new TamselProject::frmFolder(owner); },
         FolderProperties},
        {"Task Properties", [](QWidget* owner) { return new TamselProject::frmTask(owner); }, Task},
        {"Project Properties", [](QWidget* owner) { return new TamselProject::frmProject(owner); },
         ProjectGeneral},
        {"Activate Customer Information",
         [](QWidget* owner) { return new TamselPublishing::Web::frmCustomer(owner); }, CustomerAccount},
        {"Terms", [](QWidget* owner) { return new TamselPublishing::frmPublishDetails(owner); }, Terms},
        {"Copying Files", [](QWidget* owner) { return new TamselPublishing::Transfer::frmProgress(owner); },
         PublishProgress},
        {"Trial publishing", [](QWidget* owner) { return new TamselPublishing::Web::frmWaiting(owner); },
         TrialWaiting},
        {"Thank You", [](QWidget* owner) { return new TamselPublishing::frmThankYou(owner); }, ThankYou},
        {"Color Picker", [](QWidget* owner) { return new cvColor::frmColorPicker(owner); }, ColorPicker},
    };
    const QString folder = TamselTest::dataDir() + QStringLiteral("/help/");
    // The color picker keeps a help file of its own, apart from the settings. It is static and
    // would outlast this test, so it is emptied again after the loop.
    cvColor::frmColorPicker::setHelpFile(TamselCore::Settings::instance().HelpFile);
    for (const WindowCase& c : cases) {
        // Becomes null by itself if the window is deleted while keys are pressed, and deleting
        // null at the end of the loop does nothing.
        QPointer<QWidget> shown = c.make(window.get());
        ASSERT_TRUE(shown) << c.name;
        const QString page = QString::number(c.topic) + QStringLiteral(".htm");
        EXPECT_TRUE(QFileInfo(folder + page).isFile()) << c.name;
        // The plain F1 comes last. A single page in the result shows that it worked and that
        // Ctrl+F1 and Shift+F1 asked for nothing; had one of them opened the help, the page would
        // be listed twice.
        const QStringList asked =
            pressIn(shown, {QKeyCombination(Qt::ControlModifier, Qt::Key_F1),
                            QKeyCombination(Qt::ShiftModifier, Qt::Key_F1), QKeyCombination(Qt::Key_F1)});
        EXPECT_EQ(asked, QStringList{page}) << c.name;
        delete shown.data();
    }
    cvColor::frmColorPicker::setHelpFile(QString());
}

// Help asked for from a window shows the help window in front of it; the window stays open.
TEST_F(WindowHelpKeyTest, TheHelpWindowComesUpInFrontAndTheDialogStays) {
    TamselCore::frmTip tip(window.get());
    TamselTest::HelpRecorder help;
    tip.show();
    ASSERT_TRUE(TamselTest::makeActiveWindow(&tip));
    QTest::keyClick(&tip, Qt::Key_F1);
    EXPECT_TRUE(help.shown());
    // Window activation arrives through the event loop, so the test waits for it instead of
    // checking once.
    EXPECT_TRUE(
        QTest::qWaitFor([] { return QApplication::activeWindow() == TamselCore::ProgramHelpWindow(); },
                        TamselTest::PatienceMs));
    EXPECT_TRUE(tip.isVisible());
    // F1 in the help window shows how to use it.
    QTest::keyClick(TamselCore::ProgramHelpWindow(), Qt::Key_F1);
    // One recorder covers both key presses, so the pages appear in order: the tip's topic, then
    // the help window's own.
    EXPECT_EQ(help.fileNames(),
              (QStringList{QString::number(TipOfTheDay) + QStringLiteral(".htm"),
                           QString::number(TamselCore::HelpTopic::HelpWindow) + QStringLiteral(".htm")}));
}

} // namespace
