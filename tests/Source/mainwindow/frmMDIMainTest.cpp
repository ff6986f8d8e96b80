#include "FunctionLibrary/RegistryFunctions.h"
#include "MainWindowFixture.h"
#include "Platform/Ui/ModalDialogs.h"
#include "Platform/Ui/TreeWidgetView.h"
#include "Platform/Ui/WaitCursor.h"
#include "core/ToolIds.h"
#include "cvProj/Pages.h"
#include "cvProj/WebSites.h"
#include "mainwindow/PaneState.h"
#include "support/TestEnvironment.h"
#include "support/ToolPrinting.h"
#include "support/WaitUntil.h"

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QSplitter>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>

namespace Tool = TamselCore::Tool;

namespace PaneState = TamselMainWindow::PaneState;
namespace SettingsKey = TamselCore::SettingsKey;
using Platform::Ui::vbCancel;
using Platform::Ui::vbNo;
using Platform::Ui::vbOK;
using Platform::Ui::vbYes;
using TamselCore::Settings;
using namespace MainWindowTesting;

namespace {

using FrameTest = MainWindowTest;

// ---- Closing ----

struct CloseCase {
    const char* name;
    bool dirty;
    // The reply the services give to the save question. 0 stands for no decision and closes just
    // as vbNo does.
    qint32 answer;
    bool saveSucceeds;
    bool closes;
    const char* calls; // what was asked and done, "; "-separated
};

// Runs one close attempt per CloseCase, each with its own window and its own call log.
class CloseTest : public MainWindowTest, public ::testing::WithParamInterface<CloseCase> {};

// The whole log is compared, so order counts as well as content: with YesSaveFailed the question
// and the save are logged, the save reports failure, close() returns false, and neither Shutdown
// nor hiding may follow.
TEST_P(CloseTest, AskesToSaveAChangedProjectAndClosesOnlyWhenSafe) {
    const CloseCase& c = GetParam();
    RecordingWindow& w = open();
    w.show();
    services.project.setName(QStringLiteral("Garden"));
    services.project.setIsDirty(c.dirty);
    services.queryAnswer = c.answer;
    services.saveSucceeds = c.saveSucceeds;
    EXPECT_EQ(w.close(), c.closes);
    EXPECT_EQ(w.isVisible(), !c.closes);
    // The log entry holds the message and, after the bar, the last argument. The project name set
    // above must appear in it, so changing the wording or the name breaks the cases that ask.
    const QString ask =
        QStringLiteral("QuerySaveProject(Any changes made to this project will be lost by exiting.\r\n\r\n"
                       "Do you want to save project 'Garden'?|Exit)");
    QStringList expected;
    // Turns the short form into full log entries: "ask; Shutdown" becomes the long question
    // followed by "Shutdown". Other words are taken over as they stand and must match the log
    // exactly.
    for (const QString& call : QString::fromLatin1(c.calls).split(QStringLiteral("; "), Qt::SkipEmptyParts))
        expected << (call == QLatin1String("ask") ? ask : call);
    EXPECT_EQ(services.calls, expected);
}

// The lambda turns each case's name into the test's suffix, so names must be unique and made of
// letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Answers, CloseTest,
    ::testing::Values(CloseCase{"Unchanged", false, 0, true, true, "Shutdown"},
                      CloseCase{"NotAsked", true, 0, true, true, "ask; Shutdown"},
                      CloseCase{"No", true, vbNo, true, true, "ask; Shutdown"},
                      CloseCase{"Cancel", true, vbCancel, true, false, "ask"},
                      CloseCase{"YesSaved", true, vbYes, true, true, "ask; SaveProject(1,0); Shutdown"},
                      CloseCase{"YesSaveFailed", true, vbYes, false, false, "ask; SaveProject(1,0)"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FrameTest, ANewerClientVersionIsAnnouncedOnClosing) {
    RecordingWindow& w = open();
    w.show();
    services.newestVersion = QStringLiteral("99.0.0");
    responder.expectMessage(vbOK, QStringLiteral("This software has been updated to a newer version."));
    EXPECT_TRUE(w.close());
    // Asserted rather than expected, because the next line indexes the first entry and would read
    // past the end of an empty list.
    ASSERT_EQ(responder.asked().size(), 1);
    EXPECT_TRUE(responder.asked()[0].text.contains(QStringLiteral("/tamsel/client/updates")));

    RecordingWindow& again = open();
    again.show();
    services.newestVersion = QString(); // unknown: nothing to announce
    EXPECT_TRUE(again.close());
}

// ---- Auto-save ----

TEST_F(FrameTest, AutoSaveSavesOnTheTickThatCompletesTheInterval) {
    // Set before open(), since the timer is checked as already running straight afterwards. The
    // timer fires every 60000 ms, so the frequency counts ticks of one minute: with 3, the first
    // two ticks save nothing, the third saves, and the count in the Tag property returns to 0.
    Settings::instance().AutoSave = true;
    Settings::instance().AutoSaveFrequency = 3;
    RecordingWindow& w = open();
    EXPECT_TRUE(child<QTimer>("tmrAutoSave")->isActive());
    EXPECT_EQ(child<QTimer>("tmrAutoSave")->interval(), 60000);
    services.project.setIsDirty(true);
    w.tmrAutoSave_Timer();
    w.tmrAutoSave_Timer();
    EXPECT_TRUE(services.callsOf(QStringLiteral("SaveProject")).isEmpty());
    w.tmrAutoSave_Timer();
    EXPECT_EQ(services.callsOf(QStringLiteral("SaveProject")), QStringList{"SaveProject(1,0)"});
    EXPECT_EQ(child<QTimer>("tmrAutoSave")->property("Tag").toString(), QStringLiteral("0"));
}

// Nor while a command runs (the busy cursor shows): a tick inside a command's wait for the
// browser engine would save from inside that command.
TEST_F(FrameTest, AutoSaveWaitsWhileADialogIsOpenTheWindowIsMinimisedOrTheProgramIsBusy) {
    // With a frequency of 1 each tick would be due, so a tick that does not save was held back by
    // the condition under test and not by the count.
    Settings::instance().AutoSave = true;
    Settings::instance().AutoSaveFrequency = 1;
    RecordingWindow& w = open();
    services.project.setIsDirty(true);
    services.dialogOpen = true;
    w.tmrAutoSave_Timer();
    services.dialogOpen = false;
    w.showMinimized();
    w.tmrAutoSave_Timer();
    w.showNormal();
    {
        // Lives just as long as this block, so the busy state covers one tick and is gone for
        // those below.
        const Platform::Ui::WaitCursor busy;
        w.tmrAutoSave_Timer();
    }
    EXPECT_TRUE(services.callsOf(QStringLiteral("SaveProject")).isEmpty());
    // Ticks that are held back still count. Three of them against a frequency of 1 leave the save
    // overdue, so it comes on the next tick that finds the window free and the project changed,
    // not after a fresh interval.
    EXPECT_EQ(child<QTimer>("tmrAutoSave")->property("Tag").toString(), QStringLiteral("3"));
    services.project.setIsDirty(false);
    w.tmrAutoSave_Timer(); // nothing changed: nothing to save
    EXPECT_TRUE(services.callsOf(QStringLiteral("SaveProject")).isEmpty());
    services.project.setIsDirty(true);
    w.tmrAutoSave_Timer();
    EXPECT_EQ(services.callsOf(QStringLiteral("SaveProject")).size(), 1);
}

// Calls the tick from inside a running save, through the project's own progress signal, to show
// that a second save does not start in the middle of the first.
TEST_F(FrameTest, AutoSaveNeverStartsWhileASaveRuns) {
    TamselTest::TestEnvironment env;
    Settings::instance().AutoSave = true;
    Settings::instance().AutoSaveFrequency = 1;
    RecordingWindow& w = open();
    // A page large enough for the store to report progress while it writes.
    services.project.WebSites()->Add()->Pages()->Add()->setDocumentWeight(100000);
    services.project.setDisplayProgress(true);
    int ticks = 0;
    QObject::connect(&services.project, &cvProj::Project::ProjectProgressChanged, &w, [&] {
        ++ticks;
        // Marked changed on each report; otherwise the tick might stay quiet because there was
        // nothing to save, and the test would pass without showing anything.
        services.project.setIsDirty(true);
        w.tmrAutoSave_Timer();
    });
    EXPECT_EQ(services.project.Save(env.path(QStringLiteral("p/site.ctp"))), 0);
    // Without at least one report the handler never ran and the empty log below would mean
    // nothing.
    ASSERT_GT(ticks, 0);
    EXPECT_TRUE(services.callsOf(QStringLiteral("SaveProject")).isEmpty());
    // The same tick saves once Save has returned, so the block ends with the save.
    services.project.setIsDirty(true);
    w.tmrAutoSave_Timer();
    EXPECT_EQ(services.callsOf(QStringLiteral("SaveProject")).size(), 1);
}

// Leaves the settings as the fixture provides them, so it depends on auto-save being off there.
TEST_F(FrameTest, AutoSaveIsOffUnlessTheSettingAsksForIt) {
    open();
    EXPECT_FALSE(child<QTimer>("tmrAutoSave")->isActive());
}

// ---- Status bar ----

TEST_F(FrameTest, ProgressReportsShowTheBarWithinItsRange) {
    RecordingWindow& w = open();
    EXPECT_TRUE(child<QProgressBar>("pbrMain")->isHidden());
    // The first report brings the hidden bar up. Values outside the range are pulled to its nearer
    // end: 250 shows as the maximum and -3 as the minimum.
    w.ProjectProgressChanged(40);
    EXPECT_FALSE(child<QProgressBar>("pbrMain")->isHidden());
    EXPECT_EQ(child<QProgressBar>("pbrMain")->value(), 40);
    w.ProjectProgressChanged(250);
    EXPECT_EQ(child<QProgressBar>("pbrMain")->value(), child<QProgressBar>("pbrMain")->maximum());
    w.ProjectProgressChanged(-3);
    EXPECT_EQ(child<QProgressBar>("pbrMain")->value(), child<QProgressBar>("pbrMain")->minimum());
}

TEST_F(FrameTest, ALongStatusTextIsCutShortAndNeverWidensTheWindow) {
    RecordingWindow& w = open();
    w.resize(700, 500);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w, TamselTest::PatienceMs));
    const QString text =
        QStringLiteral("Opening project ") + QString(253, QLatin1Char('n')) + QStringLiteral("...");
    w.SetStatusText(text, 1);
    w.Panel(3)->setText(text);
    // Lets pending layout work run first; measured earlier, the width could still be the old one.
    QApplication::processEvents();
    EXPECT_EQ(w.width(), 700);
    EXPECT_LT(w.minimumSizeHint().width(), 700);
    EXPECT_LE(child<QStatusBar>("sbrMain")->width(), 700);
    EXPECT_EQ(w.Panel(1)->text(), text); // the whole text is kept; only what shows is cut
}

TEST_F(FrameTest, DownloadSpeedEntriesCarryOneCheckMark) {
    RecordingWindow& w = open();
    EXPECT_EQ(w.Panel(3)->toolTip(), QStringLiteral("Estimated download time"));
    // 10 comes twice on purpose: choosing the checked entry again must leave it checked, where a
    // plain checkable action would switch itself off. 1 then shows that the mark moves.
    for (const qint32 speed : {10, 10, 1}) {
        const TamselCore::ToolId id = Tool::DownloadSpeedRange.at(speed);
        // Puts another message in place, so that finding the help text afterwards proves the
        // command restored it.
        w.SetStatusText(QStringLiteral("busy"));
        tool("mnuDownload", id).action()->trigger();
        for (int i = 0; i < band("mnuDownload").toolCount(); ++i) {
            const auto& entry = band("mnuDownload").tool(i);
            EXPECT_EQ(entry.checked(), TamselCore::IdOf(entry) == id) << TamselCore::IdOf(entry);
        }
        EXPECT_EQ(Settings::instance().ConnectionSpeed, speed);
        EXPECT_EQ(w.Panel(1)->text(), QStringLiteral("For Help, press F1"));
    }
    EXPECT_EQ(services.callsOf(QStringLiteral("UpdateDownloadTime")).size(), 3);
    // An ID that the menu does not hold: the error goes to the caller and the speed stays.
    EXPECT_THROW(w.MenuDownload(Tool::DownloadSpeedRange.at(50)), Platform::ComError);
    EXPECT_EQ(Settings::instance().ConnectionSpeed, 1);
}

TEST_F(FrameTest, ARightClickOnTheDownloadPanelOpensTheSpeedMenu) {
    RecordingWindow& w = open();
    w.show();
    bool opened = false;
    // The menu may run its own event loop while it is open, which would keep the click from
    // returning. The zero timer is queued before the menu shows and closes it from within that
    // loop.
    QObject::connect(band("mnuDownload").menu(), &QMenu::aboutToShow, [&] {
        opened = true;
        QTimer::singleShot(0, band("mnuDownload").menu(), [&] { band("mnuDownload").menu()->close(); });
    });
    // The right button on another panel and the left button on this one must both leave the menu
    // shut; the flag is checked before the click that opens it.
    QTest::mouseClick(w.Panel(1), Qt::RightButton);
    QTest::mouseClick(w.Panel(3), Qt::LeftButton);
    EXPECT_FALSE(opened);
    QTest::mouseClick(w.Panel(3), Qt::RightButton);
    EXPECT_TRUE(opened);
}

// ---- Toolbars and panes by skill level ----

struct LevelCase {
    qint32 level;
    // Counts at level 2 alone, where a set bit shows a toolbar, in the order of the test's name
    // list: 33 is 1 + 32 and shows Format and Standard, 127 shows all seven. With -1 or 0 none
    // shows.
    qint64 toolbars;  // the stored "Toolbars" value, -1 for none
    // Works the other way round, a set bit hiding a pane: 1 the project explorer, 2 the page
    // explorer, 4 the task list. So 5 leaves just the page explorer, 3 just the task list, and 0
    // or no value shows all three.
    qint64 explorers; // the stored "Explorers" value, -1 for none
    const char* shown;
    bool projectExplorer, pageExplorer, taskList;
};

class SkillLevelTest : public MainWindowTest, public ::testing::WithParamInterface<LevelCase> {};

TEST_P(SkillLevelTest, ShowsTheToolbarsAndPanesOfTheLevel) {
    const LevelCase& c = GetParam();
    Settings::instance().SkillLevel = c.level;
    using namespace FunctionLibrary;
    // The key is created even for cases that store nothing, so that "no value" is tested with the
    // key present.
    ASSERT_EQ(RegCreateKeyPath(HKEY_CURRENT_USER, SettingsKey::SettingsSub), 0);
    if (c.toolbars >= 0)
        RegWriteValue(HKEY_CURRENT_USER, SettingsKey::SettingsSub, QStringLiteral("Toolbars"),
                      static_cast<qint32>(c.toolbars), REG_DWORD);
    if (c.explorers >= 0)
        RegWriteValue(HKEY_CURRENT_USER, SettingsKey::SettingsSub, QStringLiteral("Explorers"),
                      static_cast<qint32>(c.explorers), REG_DWORD);
    RecordingWindow& w = open();
    w.SetupToolbars();
    w.ApplyToolbarMenuChecks();
    QStringList shown;
    for (const char* name : {"Format", "Forms", "Insert", "Insert Advanced", "Layering", "Standard", "Table"})
        if (band(name).visible())
            shown << QString::fromLatin1(name);
    EXPECT_EQ(shown.join(QLatin1Char(',')), QString::fromLatin1(c.shown));
    // The window is not shown here, so isVisible() would be false for every pane; isHidden() tells
    // whether the pane itself was switched off.
    EXPECT_EQ(!child<QTreeWidget>("tvwProjectExplorer")->isHidden(), c.projectExplorer);
    EXPECT_EQ(!child<QTreeWidget>("tvwPageExplorer")->isHidden(), c.pageExplorer);
    EXPECT_EQ(!child<QWidget>("barTask")->isHidden(), c.taskList);
    EXPECT_EQ(tool("mnuView", Tool::ProjectExplorer).checked(), c.projectExplorer);
    EXPECT_EQ(tool("mnuView", Tool::PageExplorer).checked(), c.pageExplorer);
    EXPECT_EQ(tool("mnuView", Tool::TaskExplorer).checked(), c.taskList);
    // The container follows its two explorers and goes when neither shows, as with the stored
    // value 3.
    EXPECT_EQ(!child<QSplitter>("barExplorer")->isHidden(), c.projectExplorer || c.pageExplorer);
    EXPECT_EQ(services.callsOf(QStringLiteral("UpdatePicViewTabs")).size(), 1);
}

// Levels 0 and 1 have fixed sets: 127 still gives three toolbars at level 0, 0 still gives four at
// level 1, and 7 hides nothing there that the level shows. Level 2 follows the stored values.
INSTANTIATE_TEST_SUITE_P(
    Levels, SkillLevelTest,
    ::testing::Values(LevelCase{0, 127, 7, "Format,Insert,Standard", true, false, true},
                      LevelCase{1, 0, 7, "Format,Insert,Standard,Table", true, true, true},
                      LevelCase{2, -1, -1, "", true, true, true}, LevelCase{2, 0, 0, "", true, true, true},
                      LevelCase{2, 33, 0, "Format,Standard", true, true, true},
                      LevelCase{2, 127, 5, "Format,Forms,Insert,Insert Advanced,Layering,Standard,Table",
                                false, true, false},
                      LevelCase{2, 0, 3, "", false, false, true}));

TEST_F(FrameTest, ThePageExplorerShownByANewLevelGetsItsShareOfThePane) {
    using namespace FunctionLibrary;
    ASSERT_EQ(RegCreateKeyPath(HKEY_CURRENT_USER, SettingsKey::SettingsSub), 0);
    // 4 hides the task list at level 2 and leaves both explorers on, which the loop needs for its
    // second round.
    RegWriteValue(HKEY_CURRENT_USER, SettingsKey::SettingsSub, QStringLiteral("Explorers"), 4, REG_DWORD);
    RecordingWindow& w = open();
    w.resize(1000, 700);
    w.SetupToolbars();
    w.ApplyToolbarMenuChecks();
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w, TamselTest::PatienceMs));
    QWidget* pane = child<QWidget>("barExplorer");
    QWidget* pageExplorer = child<QWidget>("tvwPageExplorer");
    ASSERT_TRUE(pageExplorer->isHidden());
    for (qint32 level : {1, 2}) {
        SCOPED_TRACE(level);
        Settings::instance().SkillLevel = level; // as the Options dialog leaves it
        w.SetupToolbars();
        QApplication::processEvents();
        EXPECT_TRUE(pageExplorer->isVisible());
        // A pane that was hidden while the splitter was laid out could come back with hardly any
        // height, so both explorers must get at least a third.
        EXPECT_GE(pageExplorer->height(), pane->height() / 3);
        EXPECT_GE(child<QWidget>("tvwProjectExplorer")->height(), pane->height() / 3);
    }
}

TEST_F(FrameTest, ViewEntriesShowAndHideThePanesAndTheirContainers) {
    RecordingWindow& w = open();
    w.ApplyToolbarMenuChecks();
    tool("mnuView", Tool::ProjectExplorer).action()->trigger(); // hide the project explorer
    EXPECT_TRUE(child<QTreeWidget>("tvwProjectExplorer")->isHidden());
    EXPECT_FALSE(child<QSplitter>("barExplorer")->isHidden()); // the page explorer still shows
    tool("mnuView", Tool::PageExplorer).action()->trigger();
    EXPECT_TRUE(child<QSplitter>("barExplorer")->isHidden());
    tool("mnuView", Tool::PageExplorer).action()->trigger(); // shown again: rebuilt from the current page
    EXPECT_FALSE(child<QSplitter>("barExplorer")->isHidden());
    // One call for two triggers: hiding the pane rebuilds nothing, showing it does.
    EXPECT_EQ(services.callsOf(QStringLiteral("UpdatePageExplorer")).size(), 1);
    tool("mnuView", Tool::TaskExplorer).action()->trigger();
    EXPECT_TRUE(child<QWidget>("barTask")->isHidden());
    EXPECT_FALSE(tool("mnuView", Tool::TaskExplorer).checked());
}

// ---- Explorer panes and task list ----

class PaneTest : public MainWindowTest {
protected:
    // Parents are added before their children, because each Add names its parent by key; an empty
    // parent key makes the root.
    void fillProjectTree() {
        Platform::Ui::TreeWidgetView tree(child<QTreeWidget>("tvwProjectExplorer"));
        tree.Add(QString(), QStringLiteral("R0000"), QStringLiteral("Project"), 5);
        tree.Add(QStringLiteral("R0000"), QStringLiteral("W0001"), QStringLiteral("Site"), 2);
        tree.Add(QStringLiteral("W0001"), QStringLiteral("W0001F0001"), QStringLiteral("Folder"), 7);
        tree.Add(QStringLiteral("W0001"), QStringLiteral("W0001P0001"), QStringLiteral("Home"), 4);
        tree.Add(QStringLiteral("W0001"), QStringLiteral("W0001P0002"), QStringLiteral("About"), 3);
        child<QTreeWidget>("tvwProjectExplorer")->expandAll();
    }

    // Finds an item by the key stored in its first column, or returns null. Tests use the result
    // unchecked, so they must ask for keys that fillProjectTree added.
    QTreeWidgetItem* node(const char* key) {
        QTreeWidgetItemIterator it(child<QTreeWidget>("tvwProjectExplorer"));
        for (; *it; ++it)
            if ((*it)->data(0, Platform::Ui::TreeWidgetView::KeyRole).toString() == QLatin1String(key))
                return *it;
        return nullptr;
    }
};

TEST_F(PaneTest, ProjectExplorerClicksSetTheFocusPaneByWhatTheyOpen) {
    RecordingWindow& w = open();
    w.resize(900, 700);
    w.show();
    fillProjectTree();
    services.currentPageKey = QStringLiteral("W0001P0001");
    const QList<std::pair<const char*, quint8>> cases{
        {"W0001P0002", PaneState::Editor},          // another page: it opens
        {"W0001P0001", PaneState::ProjectExplorer}, // the current page
        {"W0001F0001", PaneState::ProjectExplorer}, {"W0001", PaneState::ProjectExplorer},
        {"R0000", PaneState::ProjectExplorer},
    };
    for (const auto& [key, pane] : cases) {
        // Cleared each round, so the comparison below sees this click's calls alone: they are the
        // same two for every node, and just the focus pane differs.
        services.calls.clear();
        QTreeWidgetItem* item = node(key);
        emit child<QTreeWidget>("tvwProjectExplorer")->itemClicked(item, 0);
        EXPECT_EQ(PaneState::GetFocusPane(), pane) << key;
        EXPECT_EQ(services.calls,
                  (QStringList{"ResetUI", QStringLiteral("OpenPageFromTreeNode(%1)").arg(key)}))
            << key;
    }
}

TEST_F(PaneTest, RightClicksOfferTheContextMenuExceptForWebSitesAndEmptyPanes) {
    RecordingWindow& w = open();
    w.resize(900, 700);
    w.show();
    // Empty panes: no menu, no failure.
    QTest::mouseClick(child<QTreeWidget>("tvwProjectExplorer")->viewport(), Qt::RightButton);
    QTest::mouseClick(child<QTreeWidget>("tvwPageExplorer")->viewport(), Qt::RightButton);
    QTest::mouseClick(child<QTreeWidget>("lvwTasks")->viewport(), Qt::RightButton);
    EXPECT_TRUE(services.callsOf(QStringLiteral("SetContextMenu")).isEmpty());
    // A right click takes the focus pane even where no menu follows; the task list was clicked
    // last.
    EXPECT_EQ(PaneState::GetFocusPane(), PaneState::TaskList);

    fillProjectTree();
    child<QTreeWidget>("tvwProjectExplorer")->setCurrentItem(node("W0001"));
    services.calls.clear();
    // Sends the release without a press, since a press could make the item under the pointer
    // current in place of the one just set.
    QTest::mouseRelease(child<QTreeWidget>("tvwProjectExplorer")->viewport(), Qt::RightButton);
    EXPECT_TRUE(services.callsOf(QStringLiteral("SetContextMenu")).isEmpty());
    EXPECT_EQ(PaneState::GetFocusPane(), PaneState::ProjectExplorer);
    child<QTreeWidget>("tvwProjectExplorer")->setCurrentItem(node("W0001F0001"));
    QTest::mouseRelease(child<QTreeWidget>("tvwProjectExplorer")->viewport(), Qt::RightButton);
    EXPECT_EQ(services.callsOf(QStringLiteral("SetContextMenu")), QStringList{"SetContextMenu(1)"});
}

TEST_F(PaneTest, PageExplorerAndTaskListTakeTheFocusPane) {
    RecordingWindow& w = open();
    w.show();
    PaneState::SetEditCommandPane(PaneState::ProjectExplorer);
    QTest::mousePress(child<QTreeWidget>("tvwPageExplorer")->viewport(), Qt::LeftButton);
    EXPECT_EQ(PaneState::GetFocusPane(), PaneState::PageExplorer);
    // A press resets a pane left over from an earlier command to the editor, but further down the
    // value set for a running context command survives the press on the task list.
    EXPECT_EQ(PaneState::GetEditCommandPane(), PaneState::Editor);
    QTest::mousePress(child<QTreeWidget>("lvwTasks")->viewport(), Qt::LeftButton);
    EXPECT_EQ(PaneState::GetFocusPane(), PaneState::TaskList);
    PaneState::SetEditCommandPane(PaneState::ProjectExplorer); // a context command runs
    QTest::mousePress(child<QTreeWidget>("lvwTasks")->viewport(), Qt::LeftButton);
    EXPECT_EQ(PaneState::GetEditCommandPane(), PaneState::ProjectExplorer);
    EXPECT_EQ(services.callsOf(QStringLiteral("ResetUI")).size(), 3);
    // Put back by hand, as this state is not part of the window and would carry over into later
    // tests.
    PaneState::SetEditCommandPane(0);
    // 256 is one more than the quint8 used for panes can hold; it must be refused, not wrapped to
    // 0, and the old pane must stay.
    EXPECT_THROW(PaneState::SetFocusPane(256), Platform::ComError);
    EXPECT_EQ(PaneState::GetFocusPane(), PaneState::TaskList);
}

TEST_F(PaneTest, ExpandingRecordsTheStateOfWebSitesAndFolders) {
    RecordingWindow& w = open();
    // The project root and an empty key have no expanded state to record, so neither may cause a
    // lookup. Site and folder keys each go to their own lookup.
    w.SetExpandedState(QStringLiteral("R0000"), true);
    w.SetExpandedState(QString(), true);
    EXPECT_TRUE(services.calls.isEmpty());
    w.SetExpandedState(QStringLiteral("W0001"), true);
    EXPECT_TRUE(services.webSite->Expanded());
    w.SetExpandedState(QStringLiteral("W0001F0002"), true);
    EXPECT_TRUE(services.folder->Expanded());
    w.SetExpandedState(QStringLiteral("W0001F0002"), false);
    EXPECT_FALSE(services.folder->Expanded());
    EXPECT_EQ(services.calls,
              (QStringList{"GetWebSite(W0001)", "GetFolder(W0001F0002)", "GetFolder(W0001F0002)"}));
}

TEST_F(PaneTest, TaskColumnsSortAndADoubleClickOpensTheTask) {
    open();
    QTreeWidget* tasks = child<QTreeWidget>("lvwTasks");
    ASSERT_EQ(tasks->columnCount(), 10);
    EXPECT_EQ(tasks->headerItem()->text(7), QStringLiteral("Description"));
    for (const char* name : {"b", "a", "c"})
        new QTreeWidgetItem(tasks, QStringList{QString::fromLatin1(name)});
    // The first click on a column sorts upwards and the next one reverses it: b, a, c begins with
    // a, then with c.
    emit tasks->header()->sectionClicked(0);
    EXPECT_EQ(tasks->topLevelItem(0)->text(0), QStringLiteral("a"));
    emit tasks->header()->sectionClicked(0);
    EXPECT_EQ(tasks->topLevelItem(0)->text(0), QStringLiteral("c"));
    emit tasks->itemDoubleClicked(tasks->topLevelItem(0), 0);
    EXPECT_EQ(services.callsOf(QStringLiteral("ShowTaskDialog")).size(), 1);
}

// ---- The window on screen ----

TEST_F(FrameTest, TheWindowPlacesItsBarsPanesAndStatusBar) {
    Settings::instance().SkillLevel = 1;
    RecordingWindow& w = open();
    w.SetupToolbars();
    w.ApplyToolbarMenuChecks();
    for (const QSize size : {QSize(1024, 768), QSize(640, 480)}) {
        w.resize(size);
        w.show();
        QApplication::processEvents();
        const auto global = [&](QWidget* widget) {
            // Coordinates are relative to the window, not the screen, so rectangles of widgets
            // with different parents can be compared.
            return QRect(widget->mapTo(&w, QPoint(0, 0)), widget->size());
        };
        const QRect menu = global(w.menuBar());
        const QRect standard = global(band("Standard").toolBar());
        const QRect explorer = global(child<QSplitter>("barExplorer"));
        const QRect documents = global(child<QMdiArea>("mdiArea"));
        const QRect tasks = global(child<QWidget>("barTask"));
        const QRect status = global(child<QStatusBar>("sbrMain"));
        EXPECT_TRUE(w.menuBar()->isVisible());
        EXPECT_LE(menu.bottom(), standard.top());
        EXPECT_LT(standard.bottom(), explorer.top());
        EXPECT_LE(explorer.right(), documents.left());
        EXPECT_LE(documents.bottom(), tasks.top());
        EXPECT_LE(explorer.bottom(), tasks.top());
        EXPECT_LT(tasks.left(), explorer.right()); // the task list spans the width
        EXPECT_LE(tasks.bottom(), status.top());
        // QRect's bottom() is top + height - 1, so in a window 768 high a flush bar ends at 767;
        // 766 is still accepted.
        EXPECT_GE(status.bottom(), w.height() - 2);
        EXPECT_GT(documents.height(), 0);
        EXPECT_GT(child<QTreeWidget>("tvwProjectExplorer")->height(), 0);
        EXPECT_GT(child<QTreeWidget>("tvwPageExplorer")->height(), 0);
        // Level 1 includes the Table toolbar and leaves out Forms, so this also shows that the
        // level still holds after resizing.
        EXPECT_TRUE(band("Table").toolBar()->isVisible());
        EXPECT_FALSE(band("Forms").toolBar()->isVisible());
    }
}

} // namespace
