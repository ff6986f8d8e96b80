// Runs of the test add-in's eServices through the host: chosen from the eServices menu of the
// real main window, the failures the user is told of, the outcomes that decide the component
// record, the windows that own the add-in's dialogs, and the platform layers the add-in shares
// with the program.
#include "AddInHostFixture.h"
#include "Platform/ErrorNumbers.h"
#include "Platform/Ui/CommandBand.h"
#include "Platform/Ui/CommandBar.h"
#include "Platform/Ui/CommandTool.h"
#include "Platform/Ui/ModalDialogs.h"
#include "addinhost/AddIn.h"
#include "addinhost/LoadAddIn.h"
#include "core/BarTools.h"
#include "core/Settings.h"
#include "core/ToolIds.h"
#include "cvProj/Component.h"
#include "cvProj/Components.h"
#include "cvProj/Page.h"
#include "cvProj/Pages.h"
#include "cvProj/Project.h"
#include "cvProj/Section.h"
#include "cvProj/Sections.h"
#include "cvProj/WebSite.h"
#include "cvProj/WebSites.h"
#include "editor/frmDocument.h"
#include "mainwindow/frmMDIMain.h"
#include "project/ProjectItems.h"
#include "support/ToolPrinting.h"

#include <QDialog>
#include <QDir>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace Tool = TamselCore::Tool;
using AddInTesting::AddInHostTest;
using Platform::Registry;
using TamselAddInHost::AddIn;
using TamselCore::FindTool;
using TamselCore::ToolOf;

namespace {

// The user sees this one text whatever went wrong; the log entry tells the failures apart.
const QString kFailed = QStringLiteral("The selected eService could not be loaded.");

class AddInRunTest : public AddInHostTest {
protected:
    // The home page, shown in its editor.
    void openHomePage() {
        addPage(QStringLiteral("W0001"), QStringLiteral("Home"), QStringLiteral("index.htm"),
                "<html><head><title>Home</title></head><body><p id=p>Bread</p></body></html>");
        showProject();
        clickNode(QStringLiteral("W0001P0001"));
        // ASSERT leaves just this helper, not the test that called it, so the test would run on
        // after a failure here.
        ASSERT_NE(document(QStringLiteral("W0001P0001")), nullptr);
        // The editor loads the page in the background. The wait makes sure the document is there
        // before a script inserts at the cursor.
        document(QStringLiteral("W0001P0001"))->docDHTMLEditor->waitWhileBusy();
    }

    Platform::Ui::CommandBand& band(const char* name) {
        return window->barMain->band(QString::fromLatin1(name));
    }

    // Counts the records of the program's own project; a wizard's project has to be asked
    // separately.
    int components() { return project().Components()->Count(); }
};

// Follows one run from end to end: a registry entry becomes a menu item, the item starts the
// add-in, the add-in's script changes and saves the project, and the saved file is loaded again.
// The run is judged from both sides, by the result lines the script left and by the state of the
// window, project and disk.
TEST_F(AddInRunTest, ChosenFromTheServicesMenuItBuildsThePageAndTheProjectSavesIt) {
    // The path below AddIns ends in the category and the add-in's own key. Business is the
    // category whose sub-menu is opened below, and the entry is in place before any menu is shown.
    const QString entry = TamselCore::SettingsKey::AddIns + QStringLiteral("\\Services\\Business\\Test");
    Registry& registry = Registry::instance();
    registry.createKey(Platform::Hive::CurrentUser, entry);
    registry.setValue(Platform::Hive::CurrentUser, entry, QStringLiteral("Object"),
                      Platform::RegValue::fromString(QStringLiteral("TamselTestAddIn.Current")));
    registry.setValue(Platform::Hive::CurrentUser, entry, QStringLiteral("Caption"),
                      Platform::RegValue::fromString(QStringLiteral("Test eService")));
    openHomePage();
    const QString saved = env->path(QStringLiteral("saved/Bakery.ctp"));
    QDir().mkpath(env->path(QStringLiteral("saved")));
    // The lines run in this order and each leaves one result line. Saving comes after the folder
    // and both fragments, so the file holds them all, and IsProjectSaved is asked last, with no
    // change in between. The 1 after the first fragment puts it on the open page, the 2 after the
    // second makes a new page.
    script({QStringLiteral("windows"), QStringLiteral("dialog"),
            QStringLiteral("call|CreateProjectFolder|Images|"),
            QStringLiteral("call|SetHTML|<p id=cursor>At the cursor</p>|1|0"),
            QStringLiteral("call|SetHTML|<p id=bottom>On a new page</p>|2|0"),
            QStringLiteral("call|SaveCurrentProject|") + saved, QStringLiteral("call|IsProjectSaved")});

    // The menu as the user opens it: the category, then its sub-menu with the add-in's item.
    emit band("mnuServices").menu()->aboutToShow();
    ASSERT_TRUE(
        ToolOf(window->barMain->band(QStringLiteral("mnuServices")), Tool::BusinessServices).enabled());
    // Signals stand in for the pointer: hovering over the category comes first, then its sub-menu
    // opens.
    emit band("mnuServices").menu()->hovered(ToolOf(band("mnuServices"), Tool::BusinessServices).action());
    emit band("mnuServicesItems").menu()->aboutToShow();
    Platform::Ui::CommandTool* item = FindTool(band("mnuServicesItems"), Tool::ServiceItems.first);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->caption(), QStringLiteral("Test eService"));
    EXPECT_FALSE(item->picture().isNull());
    ASSERT_TRUE(item->enabled());
    // The run must be over when trigger returns, as the results are read straight after it.
    item->action()->trigger();

    const QStringList lines = results();
    // The lines are indexed up to the seventh below, so a short list has to stop the test here.
    ASSERT_EQ(lines.size(), 7) << lines.join(QLatin1Char('\n')).toStdString();
    // While the add-in runs the main window is disabled, and it owns the dialogs the add-in shows.
    // Once the run has ended it must be enabled again.
    EXPECT_TRUE(lines[0].contains(QStringLiteral("TamselMainWindow::frmMDIMain enabled=0")))
        << lines[0].toStdString();
    EXPECT_EQ(lines[1], QStringLiteral("dialog transient for TamselMainWindow::frmMDIMain"));
    EXPECT_TRUE(lines[2].startsWith(QStringLiteral("CreateProjectFolder=W0001F"))) << lines[2].toStdString();
    EXPECT_TRUE(lines[2].endsWith(QStringLiteral(",object"))) << lines[2].toStdString();
    EXPECT_EQ(lines.mid(3),
              (QStringList{"SetHTML=0", "SetHTML=0", "SaveCurrentProject=0", "IsProjectSaved=1"}));
    // "CreateProjectFolder=" is 20 characters long. What follows is the key, a comma and "object",
    // so W0001F0001,object would give W0001F0001.
    const QString folderKey = lines[2].mid(20).section(QLatin1Char(','), 0, 0);

    EXPECT_TRUE(window->isEnabled());
    EXPECT_TRUE(errorLog().isEmpty()) << errorLog().toStdString();
    EXPECT_NE(node(folderKey), nullptr);
    EXPECT_TRUE(QFileInfo(preview() + QStringLiteral("/Images/media")).isDir());
    ASSERT_EQ(components(), 1);
    const auto record = project().Components()->Item(1);
    EXPECT_EQ(record->Guid(), QStringLiteral("0F1E2D3C4B5A69788796A5B4C3D2E1F0"));
    // The blank at the end belongs to the expected name: the record keeps it untrimmed.
    EXPECT_EQ(record->Name(), QStringLiteral("Test eService "));
    EXPECT_EQ(record->Author(), QStringLiteral("Test Author"));
    // The version is stored as decimal text: 0x02003018 becomes "33566744".
    EXPECT_EQ(record->Version(), QString::number(0x02003018));
    EXPECT_EQ(record->Email(), QStringLiteral("author@example.com"));
    // The whole list is compared, so it fixes the order of the three refresh calls and also shows
    // that no script was inserted.
    EXPECT_EQ(later.calls, (QStringList{"UpdateProjectMergeVariables", "UpdateMergeVariablesInOpenPages",
                                        "UpdateMergeVariablesInClosedPages 1"}));

    // The saved file holds the folder, the new page and both fragments.
    cvProj::Project reloaded;
    // A working folder of its own makes sure the page texts read below were unpacked from the
    // saved file and aren't the open project's files.
    reloaded.setWorkingFolder(env->path(QStringLiteral("reloaded")));
    QDir().mkpath(reloaded.WorkingFolder());
    ASSERT_EQ(reloaded.Load(saved), 0);
    const auto site = reloaded.WebSites()->Item(1);
    ASSERT_EQ(site->Sections()->Count(), 1);
    EXPECT_EQ(site->Sections()->Item(1)->Name(), QStringLiteral("Images"));
    // The home page and the one made by the second SetHTML.
    ASSERT_EQ(site->Pages()->Count(), 2);
    const QString home = EditorTesting::textOf(site->Pages()->Item(1)->Filename());
    const QString added = EditorTesting::textOf(site->Pages()->Item(2)->Filename());
    EXPECT_TRUE(home.contains(QStringLiteral("At the cursor"))) << home.toStdString();
    EXPECT_TRUE(added.contains(QStringLiteral("On a new page"))) << added.toStdString();
}

// Each ProgID fails in its own way: one was never registered, one is registered to a file that
// doesn't exist, one raises an error and one yields no object. For the user and the window all
// must end alike.
TEST_F(AddInRunTest, AFailedRunIsShownLoggedAndLeavesTheWindowEnabled) {
    const char* const failing[] = {"TamselTestAddIn.Unregistered", "Gone.Current", "TamselTestAddIn.Raises",
                                   "TamselTestAddIn.Nothing"};
    script({QStringLiteral("windows")});
    for (const char* progId : failing) {
        SCOPED_TRACE(progId);
        // The counter runs on through the loop, so each case is measured from its own start.
        const int resets = recording().resets;
        // The answer has to be queued before the call, because the message is shown while
        // LoadAddIn runs.
        TamselTest::TestResponder::instance().expectMessage(Platform::Ui::vbOK, kFailed);
        // LoadAddIn returns 0 here even though the run fails. A caller can't tell from the result;
        // the message and the log carry the failure.
        EXPECT_EQ(TamselAddInHost::LoadAddIn(QString::fromLatin1(progId), &project(), QString()), 0);
        const auto asked = TamselTest::TestResponder::instance().asked();
        ASSERT_FALSE(asked.isEmpty());
        EXPECT_EQ(asked.last().title, QStringLiteral("eServices"));
        // The log isn't emptied between cases, so the ProgID in the text ties the entry to the
        // current one.
        EXPECT_TRUE(
            errorLog().contains(QStringLiteral("AddIn.Init (Object: %1)").arg(QString::fromLatin1(progId))))
            << errorLog().toStdString();
        EXPECT_TRUE(window->isEnabled());
        EXPECT_EQ(recording().resets, resets + 1);
        EXPECT_EQ(components(), 0);
    }
    // The explorers are refreshed only after a run that went through.
    EXPECT_TRUE(later.calls.isEmpty()) << later.calls.join(QLatin1Char(',')).toStdString();
    // An empty ProgID does nothing at all.
    EXPECT_EQ(TamselAddInHost::LoadAddIn(QString(), &project(), QString()), 0);
    // One reset for each of the four failures; the empty ProgID added none.
    EXPECT_EQ(recording().resets, 4);
    // Init itself gives the failure's number: the creation's own, or none for no object.
    EXPECT_EQ(AddIn().Init(QStringLiteral("TamselTestAddIn.Unregistered"), &project()),
              Platform::ErrorNumbers::CannotCreateObject);
    EXPECT_EQ(AddIn().Init(QStringLiteral("TamselTestAddIn.Nothing"), &project()), AddIn::NoAddInObject);
}

TEST_F(AddInRunTest, OnlyACurrentAddInThatWasNotCancelledIsRecordedOnce) {
    // The records column is a running total, since all cases share one project: the rows that
    // expect 0 have to come before the first successful Current. A cancel is reported and kept out
    // of the record for Current; NoFormat and Format3 give 0 whether cancelled or not and are
    // never recorded. NoGuid isn't recorded even when it goes through.
    const struct {
        const char* progId;
        bool cancel;
        qint32 result;
        int records;
    } cases[] = {
        {"TamselTestAddIn.Current", true, AddIn::Cancelled, 0},
        {"TamselTestAddIn.NoFormat", true, 0, 0},
        {"TamselTestAddIn.Format3", true, 0, 0},
        {"TamselTestAddIn.NoFormat", false, 0, 0},
        {"TamselTestAddIn.Format3", false, 0, 0},
        {"TamselTestAddIn.NoGuid", false, 0, 0},
        {"TamselTestAddIn.Current", false, 0, 1},
        {"TamselTestAddIn.Current", false, 0, 1}, // the same add-in again
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.progId << (c.cancel ? " cancelled" : ""));
        script(c.cancel ? QStringList{QStringLiteral("cancel")} : QStringList{QStringLiteral("windows")});
        // Without this the calls would add up, and the count of 3 below would hold for the first
        // case alone.
        later.calls.clear();
        AddIn addIn;
        EXPECT_EQ(addIn.Init(QString::fromLatin1(c.progId), &project()), c.result);
        // Each script has a single line, and script() deletes the earlier output, so one result
        // shows that the add-in ran in this case too.
        EXPECT_EQ(results().size(), 1);
        EXPECT_EQ(components(), c.records);
        // The explorers follow also a cancelled run.
        EXPECT_EQ(later.calls.size(), 3);
        EXPECT_TRUE(window->isEnabled());
    }
    // A cancel is not a failure: nothing was shown, nothing logged.
    EXPECT_TRUE(TamselTest::TestResponder::instance().asked().isEmpty());
    EXPECT_TRUE(errorLog().isEmpty()) << errorLog().toStdString();
}

TEST_F(AddInRunTest, AfterARunWithNoPageOpenTheThirdNodeOpens) {
    addPage(QStringLiteral("W0001"), QStringLiteral("Home"), QStringLiteral("index.htm"),
            "<html><body><p>Home</p></body></html>");
    addPage(QStringLiteral("W0001"), QStringLiteral("Prices"), QStringLiteral("prices.htm"),
            "<html><body><p>Prices</p></body></html>");
    showProject();
    // Showing the project opens no page by itself. The page found open after the run was therefore
    // opened by it.
    ASSERT_EQ(document(QStringLiteral("W0001P0001")), nullptr);
    script({QStringLiteral("windows")});
    AddIn addIn;
    EXPECT_EQ(addIn.Init(QStringLiteral("TamselTestAddIn.Current"), &project()), 0);
    // Root, web site, then the first page.
    EXPECT_NE(document(QStringLiteral("W0001P0001")), nullptr);
    // With two pages in the site this shows that the first is chosen and that no more than one is
    // opened.
    EXPECT_EQ(document(QStringLiteral("W0001P0002")), nullptr);
}

TEST_F(AddInRunTest, AWizardProjectsAddInIsOwnedByTheWizardAndLeavesTheExplorersAlone) {
    // The host gets a plain pointer to this dialog through StartwellWizard, so the dialog has to
    // live until Init has returned.
    QDialog wizard;
    wizard.setWindowTitle(QStringLiteral("Quick start"));
    wizard.show();
    later.wizard = &wizard;
    cvProj::Project wizardProject;
    // This flag sends the run down the wizard's path: the wizard owns the dialogs and the
    // program's explorers aren't refreshed.
    wizardProject.setIsCreatedByStartwell(true);
    wizardProject.setWorkingFolder(env->path(QStringLiteral("wizard")));
    QDir().mkpath(wizardProject.WorkingFolder());
    wizardProject.WebSites()->Add();
    // The program's project has a folder of that name: the wizard's project is the one that counts.
    addFolder(QStringLiteral("W0001"), QStringLiteral("Images"));
    // The second call differs from the first in case alone. It finds the existing folder, gives
    // back the same key with no object, and adds no second section.
    script({QStringLiteral("owner"), QStringLiteral("dialog"),
            QStringLiteral("call|CreateProjectFolder|Images|"),
            QStringLiteral("call|CreateProjectFolder|images|")});
    AddIn addIn;
    EXPECT_EQ(addIn.Init(QStringLiteral("TamselTestAddIn.Current"), &wizardProject), 0);
    EXPECT_EQ(results(),
              (QStringList{"owner QDialog", "dialog transient for QDialog",
                           "CreateProjectFolder=W0001F0001,object", "CreateProjectFolder=W0001F0001,null"}));
    EXPECT_TRUE(QFileInfo(wizardProject.WorkingFolder() + QStringLiteral("/Images/media")).isDir());
    // Both projects number their site W0001, so the key in the results can't tell which one got
    // the folder. The section counts can: one made by the script here, one added by the test in
    // the program's project.
    EXPECT_EQ(wizardProject.WebSites()->Item(1)->Sections()->Count(), 1);
    EXPECT_EQ(project().WebSites()->Item(1)->Sections()->Count(), 1);
    EXPECT_TRUE(later.calls.isEmpty()) << later.calls.join(QLatin1Char(',')).toStdString();
    EXPECT_EQ(recording().resets, 0);
    // The component record goes to the project passed to Init, so the program's own project stays
    // without one.
    EXPECT_EQ(wizardProject.Components()->Count(), 1);
    EXPECT_EQ(components(), 0);
    EXPECT_TRUE(window->isEnabled());
}

// The add-in comes from a plugin of its own, which could end up with its own copies of the
// program's singletons. A message box answered from the test's queue and a registry value read
// back here show that both sides use the same objects.
TEST_F(AddInRunTest, TheAddInSharesTheProgramsResponderAndRegistry) {
    const QString key = QStringLiteral("Software\\Tamsel Tests\\Shared");
    // If the add-in had a responder of its own, this queued answer would never reach its message
    // box.
    TamselTest::TestResponder::instance().expectMessage(Platform::Ui::vbYes, QStringLiteral("Go on?"));
    script({QStringLiteral("msgbox|Go on?|Test eService"),
            QStringLiteral("regwrite|") + key + QStringLiteral("|Colour|Blue")});
    AddIn addIn;
    EXPECT_EQ(addIn.Init(QStringLiteral("TamselTestAddIn.Current"), &project()), 0);
    EXPECT_EQ(results(), (QStringList{QStringLiteral("msgbox=%1").arg(Platform::Ui::vbYes), "regwrite"}));
    const auto value = Registry::instance().value(Platform::Hive::CurrentUser, key, QStringLiteral("Colour"));
    // The value is looked at through the pointer below, so a missing one must end the test here.
    ASSERT_TRUE(value.has_value());
    EXPECT_EQ(value->text, QStringLiteral("Blue"));
}

} // namespace
