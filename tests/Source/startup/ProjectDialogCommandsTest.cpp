// The New/Open project dialog as the running program opens it: File > New > Page, New Project
// and Open Project through the real main window and services, the start-up's stand-in for the
// quick-start wizard, and the save question that must not lose unsaved work.
#include "Platform/Ui/ModalDialogs.h"
#include "ServicesWindowTest.h"
#include "Source/project/ProjectFixture.h"
#include "core/Settings.h"
#include "core/ToolIds.h"
#include "cvProj/Project.h"
#include "cvWHP/WHP.h"
#include "mainwindow/frmMDIMain.h"
#include "project/ProgramObjects.h"
#include "project/ProjectHost.h"
#include "project/ProjectLifeCycle.h"
#include "project/WorkingFolders.h"
#include "project/frmProjectOpen.h"
#include "startup/AppServices.h"
#include "startwell/frmStartwell.h"
#include "support/TestEnvironment.h"
#include "support/TestResponder.h"
#include "support/ToolPrinting.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTabBar>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace Tool = TamselCore::Tool;

using TamselCore::Settings;
using TamselMainWindow::frmMDIMain;
using TamselProject::frmProjectOpen;
using TamselProject::ProgramObjects;
using TamselProject::TheProject;
using TamselStartup::AppServices;
using TamselTest::readFile;
using TamselTest::writeFile;

namespace {

// A 10 ms timer plays the user here. The commands under test block in modal dialogs, so the answer
// has to come from inside the dialog's own event loop, where the timer still fires. What was shown
// is collected as text in dialogs, which the tests compare once the command has returned.
class ProjectDialogCommandsTest : public StartupTesting::ServicesWindowTest {
protected:
    // The base class goes first because it resets the settings, which would wipe a templates
    // folder set earlier.
    void SetUp() override {
        ServicesWindowTest::SetUp();
        Settings::instance().TemplatesFolder = TamselTest::dataDir() + QStringLiteral("/templates");
        // isVisible() is true only when the parents are shown too, so the checks of Panel(3) need
        // the window itself shown.
        window->show();
        watch.setInterval(10);
        QObject::connect(&watch, &QTimer::timeout, &watch, [this] { answerDialog(); });
        watch.start();
    }
    void TearDown() override {
        // Stopped before the base class destroys the window, which answerDialog() reads through
        // Panel(3).
        watch.stop();
        ServicesWindowTest::TearDown();
    }

    // Each project dialog that shows is described, handed to onDialog, then cancelled; the
    // quick-start wizard is noted and left with "OnYourOwn".
    void answerDialog() {
        // With no modal widget open the pointer is null, both casts give null and the tick does
        // nothing.
        if (auto* wizard = qobject_cast<TamselStartwell::frmStartwell*>(QApplication::activeModalWidget())) {
            dialogs << wizard->windowTitle();
            // Queued: the watch does not run again while its own handler waits in a dialog.
            QMetaObject::invokeMethod(wizard->cmdOnYourOwn, &QPushButton::click, Qt::QueuedConnection);
            return;
        }
        auto* dialog = qobject_cast<frmProjectOpen*>(QApplication::activeModalWidget());
        // A property that was never set reads as false, so a dialog passes here once; later ticks
        // that find the same dialog still open leave it alone.
        if (!dialog || dialog->property("seen").toBool())
            return;
        dialog->setProperty("seen", true);
        QStringList tabs;
        for (int i = 0; i < dialog->tabMain->count(); ++i)
            tabs << dialog->tabMain->tabText(i);
        // Gives title, tab texts, help number and 1 or 0 for the visible estimate panel, as in
        // "Projects [New,Existing] 10030 estimate 0".
        dialogs << QStringLiteral("%1 [%2] %3 estimate %4")
                       .arg(dialog->windowTitle(), tabs.join(QLatin1Char(',')))
                       .arg(dialog->HelpContextID())
                       .arg(window->Panel(3)->isVisible());
        // Calling an empty std::function throws, and most tests set no handler.
        if (onDialog)
            onDialog(*dialog);
        // click() does nothing on a disabled button, and the dialog is already marked as seen, so
        // it would then stay open for good. The tests load a project with pages before they open
        // it.
        dialog->cmdOK[1]->click();
    }

    // A named, created project with a page in the folder "news", saved, opened again and changed.
    void makeSavedProject() {
        // The project object is shared by the whole program, so each call starts by emptying it;
        // tests that loop can call this once per round.
        cvProj::Project& p = TheProject();
        TamselProject::InitNewProject(&p);
        p.setName(QStringLiteral("Bakery"));
        p.setIsCreated(true);
        const QString preview = Settings::instance().PreviewFolder;
        ProjectFixture::addPage(p, QStringLiteral("W0001"), QStringLiteral("home"), preview);
        ProjectFixture::addFolder(p, QStringLiteral("W0001"), QStringLiteral("news"),
                                  QStringLiteral("\\news"));
        // The parent key names the folder added just above, the first one of W0001, so the folder
        // has to exist before this page.
        ProjectFixture::addPage(p, QStringLiteral("W0001F0001"), QStringLiteral("story"),
                                preview + QStringLiteral("/news"));
        const QString file = env->projectsDir() + QStringLiteral("/bakery.ctp");
        Settings::instance().ProjectFilename = file;
        // A failed ASSERT leaves only this helper, not the calling test, which then goes on with a
        // half-made project.
        ASSERT_TRUE(TamselProject::SaveProject(true, true));
        // Emptied before opening, so the two pages counted below can only come from the saved
        // file.
        TamselProject::InitNewProject(&p);
        TamselProject::OpenProject(file, true);
        ASSERT_EQ(p.PageCount(), 2)
            << readFile(env->projectsDir() + QStringLiteral("/error.log")).toStdString();
        // Set after the load, so this text exists in memory only and the file on disk lacks it.
        // That difference shows whether unsaved work survived or was written.
        p.setDescription(QStringLiteral("unsaved work"));
        p.setIsDirty(true);
    }

    QTimer watch;
    QStringList dialogs;
    // Runs while the dialog is still open, just before it is cancelled; left empty when a test
    // only needs the description.
    std::function<void(frmProjectOpen&)> onDialog;
};

TEST_F(ProjectDialogCommandsTest, EachOpenerShowsItsModeHelpAndTabs) {
    makeSavedProject();
    // Without unsaved changes no save question comes up, and this test prepares no answer for one.
    TheProject().setIsDirty(false);
    const struct {
        const char* name;
        std::function<void()> open;
        const char* shown;
    } cases[] = {
        {"New > Page", [this] { window->Dispatch(Tool::NewPage); }, "Add Page [New] 10150 estimate 0"},
        {"New > Project", [this] { window->Dispatch(Tool::NewProject); },
         "New Project [New] 10010 estimate 0"},
        {"Open Project", [this] { window->Dispatch(Tool::OpenProject); },
         "Open Project [Existing] 10030 estimate 0"},
        {"start-up, the wizard left on one's own", [this] { services.project().RunStartwell(); },
         "Startwell|Projects [New,Existing] 10030 estimate 0"},
        {"after the wizard", [this] { services.procedures().RunProjectOpenDialog(0); },
         "Projects [New,Existing] 10030 estimate 0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        dialogs.clear();
        // Returns only after the watch has closed every dialog the command opened, so the list is
        // complete when it is compared.
        c.open();
        // Two dialogs in a row are joined in the order shown: the wizard adds "Startwell", then
        // the dialog behind it adds its own line after the bar.
        EXPECT_EQ(dialogs.join(QLatin1Char('|')), QString::fromLatin1(c.shown));
        // The common end shows the estimate again.
        EXPECT_TRUE(window->Panel(3)->isVisible());
    }
}

// File > New > Project asks about the unsaved project first, then shows the wizard while it is
// switched on and the New Project dialog otherwise.
TEST_F(ProjectDialogCommandsTest, NewProjectShowsTheWizardWhileItIsOn) {
    const struct {
        bool showStartwell;
        const char* shown;
    } cases[] = {
        {true, "Startwell|Projects [New,Existing] 10030 estimate 0"},
        {false, "New Project [New] 10010 estimate 0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        // Made anew in each round because the save question needs unsaved changes, and the command
        // of the round before has already acted on the project.
        makeSavedProject();
        Settings::instance().ShowStartwell = c.showStartwell;
        dialogs.clear();
        // The answer must be ready before Dispatch, as the question is asked inside that call. No
        // goes on without saving, so the dialogs follow.
        responder.expectMessage(Platform::Ui::vbNo, QStringLiteral("Do you want to save project 'Bakery'?"));
        window->Dispatch(Tool::NewProject);
        EXPECT_EQ(dialogs.join(QLatin1Char('|')), QString::fromLatin1(c.shown));
        responder.verifyAndReset();
    }
}

TEST_F(ProjectDialogCommandsTest, NewPageDoesNothingWhileTheDialogIsOpen) {
    makeSavedProject();
    TheProject().setIsDirty(false);
    // This handler runs inside the timer's slot while Open Project is still modal. A second dialog
    // opened from here would find no one to answer it, because the watch is waiting for this very
    // call.
    onDialog = [this](frmProjectOpen& dialog) {
        EXPECT_TRUE(dialog.cmdOK[1]->isEnabled()) << "the project has pages";
        window->Dispatch(Tool::NewPage);
    };
    window->Dispatch(Tool::OpenProject);
    // The single entry is Open Project itself, noted before the handler ran; New > Page must add
    // none.
    EXPECT_EQ(dialogs.size(), 1) << dialogs.join(QLatin1Char('\n')).toStdString();
}

// Yes in the save question saves first; when that save fails or its file dialog is cancelled,
// the command stops and the unsaved work stays as it was.
TEST_F(ProjectDialogCommandsTest, NewOrOpenStopsWhenTheSaveFails) {
    const struct {
        const char* name;
        TamselCore::ToolId id;
        // True clears the file name so that the save has to ask for one; false keeps the name and
        // makes the writing fail instead.
        bool neverSaved;
    } cases[] = {
        {"open, a plain file where the page folder was", Tool::OpenProject, false},
        {"new, a plain file where the page folder was", Tool::NewProject, false},
        {"open, the Save As dialog cancelled", Tool::OpenProject, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        makeSavedProject();
        // Read after the helper has saved but holding none of the later change, so equal bytes at
        // the end prove that the failed save left the old file alone.
        const QByteArray saved = readFile(env->projectsDir() + QStringLiteral("/bakery.ctp"));
        const QString news = Settings::instance().PreviewFolder + QStringLiteral("/news");
        dialogs.clear();
        responder.expectMessage(Platform::Ui::vbYes, QStringLiteral("Do you want to save project 'Bakery'?"));
        if (c.neverSaved) {
            Settings::instance().ProjectFilename.clear();
            // An empty file name stands for a cancelled dialog.
            responder.expectFileName(Platform::Ui::Request::Kind::SaveFile, QString());
        } else {
            // The folder must go first, since a plain file cannot be written where a directory
            // stands. The page "story" then has no folder to live in and the save reports an
            // error.
            QDir(news).removeRecursively();
            writeFile(news, "not a folder");
            responder.expectMessage(Platform::Ui::vbOK, QStringLiteral("can not be saved"));
        }
        window->Dispatch(c.id);

        // The command stopped at the save, so neither the wizard nor a project dialog may have
        // appeared.
        EXPECT_TRUE(dialogs.isEmpty()) << dialogs.join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(TheProject().Name(), QStringLiteral("Bakery"));
        EXPECT_EQ(TheProject().Description(), QStringLiteral("unsaved work"));
        EXPECT_TRUE(TheProject().IsDirty());
        EXPECT_EQ(TheProject().PageCount(), 2);
        EXPECT_EQ(readFile(env->projectsDir() + QStringLiteral("/bakery.ctp")), saved);
        responder.verifyAndReset();
        // Clears the plain file away so that the next round can make its "news" folder again. In
        // the cancelled case the path is still a directory, which QFile::remove leaves in place.
        QFile::remove(news);
    }
}

} // namespace
