/*
 * Checks how a command travels through the main window, from where it starts (a Dispatch call, a
 * menu or button action, a combo box, an opening menu, a toolbar closed by hand) to the handler or
 * service it ends in. Two logs hold what happened: the window's handled list names handlers and
 * menu refreshes, and the services' calls name what the handlers asked of the program. Tests that
 * need only the routing set recordOnly; those that need a handler's effects leave it off. Both
 * logs grow as a test runs, so a step that compares a whole list first clears it or relies on it
 * being empty.
 */
#include "MainWindowFixture.h"
#include "Platform/Ui/ModalDialogs.h"
#include "Platform/Ui/TreeWidgetView.h"
#include "core/ToolIds.h"
#include "cvProj/Pages.h"
#include "cvProj/WebSites.h"
#include "mainwindow/PaneState.h"
#include "support/TestEnvironment.h"
#include "support/ToolPrinting.h"

#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>

namespace Tool = TamselCore::Tool;
using TamselCore::ToolId;
using TamselTest::toolCall;

namespace PaneState = TamselMainWindow::PaneState;
using Platform::Ui::CommandBand;
using TamselCore::Settings;
using namespace MainWindowTesting;

namespace {

// The handler each tool reaches, by range; every other tool reaches none.
QString expectedHandler(ToolId id) {
    // Static, so the table is built once although the walk over all ids asks it 1313 times.
    static const std::pair<Tool::Range, const char*> ranges[] = {
        {Tool::FileRange, "MenuFile"},       {Tool::EditRange, "MenuEdit"},
        {Tool::ViewRange, "MenuView"},       {Tool::InsertRange, "MenuInsert"},
        {Tool::FormatRange, "MenuFormat"},   {Tool::ToolsRange, "MenuTools"},
        {Tool::TableRange, "MenuTable"},     {Tool::ServicesRange, "MenuServices"},
        {Tool::WindowRange, "MenuWindow"},   {Tool::HelpRange, "MenuHelp"},
        {Tool::ContextRange, "MenuContext"}, {Tool::DownloadSpeedRange, "MenuDownload"},
    };
    // The first range that holds the id decides, so ranges that overlapped would be settled by
    // their order in the table.
    for (const auto& [range, handler] : ranges)
        if (range.contains(id))
            return toolCall(handler, id);
    // An empty text stands for "no handler"; the caller has to turn it into an empty list before
    // comparing.
    return QString();
}

using DispatchTest = MainWindowTest;

// The whole list is compared for each id, so a command that reached a second handler as well would
// fail just like one that reached the wrong one.
TEST_F(DispatchTest, EveryToolIdReachesTheHandlerOfItsRange) {
    RecordingWindow& w = open();
    w.recordOnly = true;
    // Every number the bar could carry, the menu titles and the gaps between the ranges too.
    for (qint32 number = -2; number <= 1310; ++number) {
        // Starting at -2 sends negative numbers and zero through the same conversion and dispatch
        // as real ids.
        const ToolId id = Tool::FromNumber(number);
        w.handled.clear();
        w.Dispatch(id);
        const QString expected = expectedHandler(id);
        // Without a handler the list itself must be empty: a list holding one empty text would not
        // be equal to it.
        EXPECT_EQ(w.handled, expected.isEmpty() ? QStringList() : QStringList{expected}) << id;
    }
}

// The ids tried first include the place right after Options and the last of the range, where a
// comparison off by one would show.
TEST_F(DispatchTest, ToolsOptionsOpensTheOptionsDialogAndNothingElseDoes) {
    RecordingWindow& w = open();
    for (const ToolId id :
         {Tool::Spelling, Tool::VerifyLinks, Tool::DomainName, Tool::SnapToGrid,
          Tool::ToolsRange.at(Tool::ToolsRange.placeOf(Tool::Options) + 1), Tool::ToolsRange.last})
        w.Dispatch(id);
    EXPECT_TRUE(services.callsOf(QStringLiteral("ShowOptions")).isEmpty());
    w.Dispatch(Tool::Options);
    // The log is not cleared after the other commands, so a count of one covers the whole test.
    EXPECT_EQ(services.callsOf(QStringLiteral("ShowOptions")).size(), 1);
}

// Each row gives a command, the answer to the save question and the service calls expected in that
// order. A row whose list is shorter shows where the command must stop.
TEST_F(DispatchTest, FileMenuProjectCommands) {
    struct Case {
        ToolId id;
        // For New Project 0 leads on without saving, as vbNo does; the rows of commands that ask
        // nothing mostly leave it at 0.
        qint32 queryAnswer;
        QStringList expected;
        // Matters only when the answer is Yes, so just the rows with a failing save name it.
        bool saveSucceeds = true;
    };
    // The question is compared with its full text and, after the bar, its title; it holds the
    // project's name, which must match the one set below.
    const QString newQuestion = QStringLiteral(
        "QuerySaveProject(Any changes made to this project will be lost by creating a new project.\r\n\r\n"
        "Do you want to save project 'Bakery'?|Project)");
    const QString openQuestion = QStringLiteral(
        "QuerySaveProject(Any changes made to this project will be lost by opening a project.\r\n\r\n"
        "Do you want to save project 'Bakery'?|Open Project)");
    // New page is run with Cancel as the answer on purpose: if it did ask, the question would
    // appear in the log and the list would differ.
    const Case cases[] = {
        {Tool::NewProject, 0, {newQuestion, "ShowProjectOpenDialog(3)"}},
        {Tool::NewProject, Platform::Ui::vbNo, {newQuestion, "ShowProjectOpenDialog(3)"}},
        // Yes saves first and goes on once the project was saved; a failed or cancelled save
        // stops, as Cancel does at once.
        {Tool::OpenProject,
         Platform::Ui::vbYes,
         {openQuestion, "SaveProject(1,0)", "ShowProjectOpenDialog(6)"}},
        {Tool::OpenProject, Platform::Ui::vbYes, {openQuestion, "SaveProject(1,0)"}, false},
        {Tool::NewProject, Platform::Ui::vbYes, {newQuestion, "SaveProject(1,0)"}, false},
        {Tool::OpenProject, Platform::Ui::vbCancel, {openQuestion}},
        {Tool::SaveProject, 0, {"SaveProject(1,0)"}},
        {Tool::ProjectProperties, 0, {"ShowProjectProperties"}},
        {Tool::Print, 0, {"IEPrint"}},
        // New page asks nothing about saving.
        {Tool::NewPage, Platform::Ui::vbCancel, {"ShowProjectOpenDialog(2)"}},
        {Tool::CreateThumbnail, 0, {"CreateThumbnail()"}},
    };
    RecordingWindow& w = open();
    services.project.setName(QStringLiteral("Bakery"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        // The rows share one services object, so the log and both answers are set anew; otherwise
        // a failing save would carry over to the next row.
        services.calls.clear();
        services.queryAnswer = c.queryAnswer;
        services.saveSucceeds = c.saveSucceeds;
        w.Dispatch(c.id);
        EXPECT_EQ(services.commandCalls(), c.expected);
    }
}

// Goes through a project without a file name, a cancelled dialog and a chosen name. The steps
// share the one Settings object, so each sets or relies on the file name left there.
TEST_F(DispatchTest, SaveProjectAsAsksForANameOnlyWhenTheProjectHasOne) {
    RecordingWindow& w = open();
    Settings& settings = Settings::instance();

    settings.ProjectFilename.clear(); // never saved: the save itself asks for the name
    services.calls.clear();
    w.Dispatch(Tool::SaveProjectAs);
    EXPECT_EQ(services.callsOf(QStringLiteral("SaveProject")), QStringList{"SaveProject(1,0)"});

    settings.ProjectFilename = env->path(QStringLiteral("projects/old.CTP"));
    responder.expectFileName(TamselTest::TestResponder::Kind::SaveFile, QString()); // cancelled
    services.calls.clear();
    w.Dispatch(Tool::SaveProjectAs);
    EXPECT_TRUE(services.callsOf(QStringLiteral("SaveProject")).isEmpty());
    // Backing out must leave the old name in place, or the next plain save would write somewhere
    // else.
    EXPECT_EQ(settings.ProjectFilename, env->path(QStringLiteral("projects/old.CTP")));

    const QString chosen = env->path(QStringLiteral("projects/new.ctp"));
    // The reply is set up before Dispatch because the dialog is asked for while Dispatch runs.
    responder.expectFileName(TamselTest::TestResponder::Kind::SaveFile, chosen);
    services.calls.clear();
    w.Dispatch(Tool::SaveProjectAs);
    EXPECT_EQ(services.callsOf(QStringLiteral("SaveProject")), QStringList{"SaveProject(1,0)"});
    // Takes the latest request, since the cancelled round asked for a name too.
    EXPECT_EQ(responder.asked().last().title, QStringLiteral("Save Project As"));
}

// recordOnly stays off here, as a handler must run to pass the command on. PublishAsHtml, for
// example, is expected to log the handler of its range and then MenuFilePublish with the same id.
TEST_F(DispatchTest, FileAndContextEntriesGoOnToTheirSubHandlers) {
    RecordingWindow& w = open();
    for (const ToolId id :
         {Tool::SetDefaultTemplate, Tool::PublishWebSite, Tool::PublishAsHtml, Tool::Print,
          Tool::MarkTaskComplete, Tool::ContextCut, Tool::ContextDelete, Tool::ContextProperties}) {
        w.handled.clear();
        if (id == Tool::PublishAsHtml) // Publish as HTML asks for a folder first
            responder.expectFileName(TamselTest::TestResponder::Kind::Folder, QString());
        w.Dispatch(id);
        QStringList expected{expectedHandler(id)};
        if (id >= Tool::PublishWebSite && id <= Tool::PublishAsHtml)
            expected << toolCall("MenuFilePublish", id);
        // An edit entry of the context menu passes three handlers. The last gets the id of the
        // matching Edit command instead of the context entry's own, so both menus end in the same
        // code.
        if (Tool::ContextEditEntries.contains(id))
            expected << toolCall("MenuContextEdit", id) << toolCall("MenuEdit", Tool::EditCommandOf(id));
        EXPECT_EQ(w.handled, expected) << id;
    }
}

// Triggers the actions themselves, which also proves that they are connected to Dispatch. The list
// is not cleared in between, so each trigger must log exactly one call, in order.
TEST_F(DispatchTest, ClicksOnMenuEntriesAndButtonsAreDispatched) {
    RecordingWindow& w = open();
    w.recordOnly = true;
    tool("mnuFile", Tool::SaveProjectAs).action()->trigger();
    tool("Standard", Tool::SaveProject).action()->trigger();
    tool("mnuHelp", Tool::HelpContents).action()->trigger();
    EXPECT_EQ(w.handled,
              (QStringList{toolCall("MenuFile", Tool::SaveProjectAs), toolCall("MenuFile", Tool::SaveProject),
                           toolCall("MenuHelp", Tool::HelpContents)}));
}

// A command whose handler is not built yet is disabled wherever it shows, also after its menu
// was refreshed, so that no menu entry, button or key looks usable and does nothing.
TEST_F(DispatchTest, CommandsNotBuiltYetAreDisabledEverywhere) {
    RecordingWindow& w = open();
    w.recordOnly = true;
    // A command may be listed under two bands, as SaveProject is, because each band has its own
    // tool with its own enabled state.
    const struct {
        const char* band;
        ToolId id;
        bool enabled;
    } cases[] = {
        {"mnuFile", Tool::SaveProject, true},
        {"Standard", Tool::SaveProject, true},
        {"mnuFile", Tool::ProjectProperties, true},
        {"mnuView", Tool::ProjectExplorer, true},
        {"mnuTools", Tool::Options, true},
        {"mnuHelp", Tool::About, true},
        {"mnuFile", Tool::Print, true},
        {"mnuFile", Tool::OpenProject, true},
        {"Standard", Tool::Cut, true},
        {"mnuInsertFormFields", Tool::InsertAutoForm, true},
        {"mnuInsertAdvanced", Tool::InsertScript, true},
        {"Format", Tool::FontName, true},
        {"mnuTable", Tool::InsertTable, true},
        {"mnuWindow", Tool::CloseAllPages, true},
        {"mnuContext", Tool::FormProperties, true},
        {"mnuTools", Tool::Spelling, false},
        {"mnuTools", Tool::VerifyLinks, true},
        {"Format", Tool::Theme, true},
        {"mnuInsert", Tool::InsertBookmark, true},
    };
    // Round 0 sees the tools as the window opened with them, round 1 after the menus were
    // refreshed.
    for (int round = 0; round < 2; ++round) {
        for (const auto& c : cases)
            EXPECT_EQ(tool(c.band, c.id).enabled(), c.enabled) << c.band << " " << c.id << " round " << round;
        // Opening the menus runs their refresh routines; nothing they enable may stay enabled.
        for (const char* name : {"mnuFile", "mnuEdit", "mnuView", "mnuWindow", "mnuServices"})
            emit band(name).menu()->aboutToShow();
    }
    // Opening the menus logged their refreshes; these must go before the empty list can speak for
    // the trigger alone.
    w.handled.clear();
    // Qt ignores a trigger on a disabled action, so nothing may arrive.
    tool("mnuTools", Tool::Spelling).action()->trigger();
    EXPECT_TRUE(w.handled.isEmpty());
}

// Gets inside a running save through its progress signal: the connected lambda is called from
// within Save and tries an action or a key each time.
TEST_F(DispatchTest, NothingIsDispatchedWhileASaveRuns) {
    TamselTest::TestEnvironment env;
    RecordingWindow& w = open();
    w.recordOnly = true;
    // A page large enough for the store to report progress while it writes.
    services.project.WebSites()->Add()->Pages()->Add()->setDocumentWeight(100000);
    services.project.setDisplayProgress(true);
    int reports = 0;
    QObject::connect(&services.project, &cvProj::Project::ProjectProgressChanged, &w, [&] {
        ++reports;
        tool("mnuFile", Tool::Exit).action()->trigger();         // Exit
        tool("mnuHelp", Tool::HelpContents).action()->trigger(); // Help
        EXPECT_TRUE(w.ForwardShortcutKey(Qt::Key_S, 2));         // the key is taken, the command dropped
    });
    EXPECT_EQ(services.project.Save(env.path(QStringLiteral("p/site.ctp"))), 0);
    // Without a single report the lambda would never have run, and the empty list below would
    // prove nothing.
    EXPECT_GT(reports, 0);
    EXPECT_TRUE(w.handled.isEmpty());

    // The same action works again once Save has returned, so it was the save that held it back and
    // not a missing connection.
    tool("mnuFile", Tool::Exit).action()->trigger();
    EXPECT_EQ(w.handled, QStringList{toolCall("MenuFile", Tool::Exit)});
}

// QComboBox emits activated for a choice made by the user, so emitting it by hand stands for
// picking an entry.
TEST_F(DispatchTest, ComboChangesRunFormatCommandsExceptDuringARefresh) {
    RecordingWindow& w = open();
    w.recordOnly = true;
    services.currentPageKey = QStringLiteral("W0001P0002");
    auto& font = tool("Format", Tool::FontName);
    font.addItem(QStringLiteral("Serif"));
    font.addItem(QStringLiteral("Sans"));
    {
        // The refresh lasts as long as this object. The end of the block destroys it, so the
        // second choice below counts as the user's.
        PaneState::UIUpdate refreshing;
        emit font.comboBox()->activated(1);
    }
    EXPECT_TRUE(w.handled.isEmpty());
    // A refresh must not move the focus to the page either, or the user would lose their place in
    // another pane.
    EXPECT_TRUE(services.callsOf(QStringLiteral("FocusDocument")).isEmpty());

    emit font.comboBox()->activated(0);
    EXPECT_EQ(w.handled, QStringList{toolCall("MenuFormat", Tool::FontName)});
    // After a font choice the focus goes to the page whose key was set above. The two logs are
    // separate, so the order of command and focus is not checked.
    EXPECT_EQ(services.callsOf(QStringLiteral("FocusDocument")), QStringList{"FocusDocument(W0001P0002)"});
}

// Emits aboutToShow by hand, the signal QMenu sends before it appears, so no menu has to open. An
// empty list means that opening this menu logs no refresh.
TEST_F(DispatchTest, MenusRefreshTheirToolsJustBeforeTheyOpen) {
    RecordingWindow& w = open();
    w.recordOnly = true;
    const QList<std::pair<const char*, QStringList>> cases{
        {"mnuFilePublish", {"SetFilePublishMenu"}},
        {"mnuEdit", {"SetEditMenu"}},
        {"mnuView", {"SetViewMenu"}},
        {"mnuFormat", {"SetFormatMenu"}},
        {"mnuInsertAdvanced", {"SetInsertAdvancedMenu"}},
        {"mnuWindow", {"SetWindowMenu"}},
        {"mnuServicesItems", {"SetServicesMenu none 1"}},
        {"mnuHelp", {}},
        {"mnuFile", {}},
        {"mnuContext", {}},
    };
    for (const auto& [name, expected] : cases) {
        w.handled.clear();
        emit band(name).menu()->aboutToShow();
        EXPECT_EQ(w.handled, expected) << name;
    }
}

// Opens the menu first without a project and then with a project and one open page. The categories
// are listed in the order in which their refreshes must be logged.
TEST_F(DispatchTest, AddInCategoriesNeedAnOpenPage) {
    RecordingWindow& w = open();
    w.recordOnly = true;
    emit band("mnuServices").menu()->aboutToShow(); // no project
    EXPECT_TRUE(w.handled.isEmpty());
    const ToolId categories[] = {Tool::BusinessServices, Tool::LifestyleServices, Tool::MoneyMakingServices,
                                 Tool::NewsServices, Tool::WebSiteServices};
    QStringList eachCategory;
    for (const ToolId id : categories) {
        EXPECT_FALSE(tool("mnuServices", id).enabled()) << id;
        // Each refresh is logged with the category's own text and a 0, while the items menu logs
        // "none 1" when it opens.
        eachCategory << QStringLiteral("SetServicesMenu %1 0").arg(TamselTest::toolText(id));
    }
    // This entry is no add-in category and stays usable without a page.
    EXPECT_TRUE(tool("mnuServices", Tool::GetMoreServices).enabled());

    services.project.setIsCreated(true);
    services.openDocuments = 1;
    emit band("mnuServices").menu()->aboutToShow();
    // The list was still empty at the check above, so it holds just the refreshes of this second
    // opening.
    EXPECT_EQ(w.handled, eachCategory);
}

TEST_F(DispatchTest, ThePointerOnAToolShowsItsDescription) {
    RecordingWindow& w = open();
    QLabel* status = w.Panel(1);
    emit band("mnuFile").menu()->hovered(tool("mnuFile", Tool::SaveProject).action());
    EXPECT_EQ(status->text(), QStringLiteral("Saves the project"));
    emit band("mnuFile").menu()->hovered(tool("mnuFile", Tool::PublishWebSite).action()); // no description
    // A tool without a description must empty the panel; otherwise the text of the entry before it
    // would stay and seem to belong to this one.
    EXPECT_EQ(status->text(), QString());
    emit band("mnuFile").menu()->aboutToHide();
    EXPECT_EQ(status->text(), QStringLiteral("For Help, press F1"));

    // Hovering over the File menu above must not have set a category; only the Services menu does
    // so in this test.
    EXPECT_EQ(w.ServicesCategory(), std::nullopt);
    emit band("mnuServices").menu()->hovered(tool("mnuServices", Tool::MoneyMakingServices).action());
    EXPECT_EQ(w.ServicesCategory(), Tool::MoneyMakingServices);
    emit band("mnuServices").menu()->hovered(tool("mnuServices", Tool::GetMoreServices).action());
    // The latest hover replaces the one before, also for the entry that is not an add-in category.
    EXPECT_EQ(w.ServicesCategory(), Tool::GetMoreServices);
}

// recordOnly stays off because the View command has to change the toolbars for real, both when one
// is closed and when it is brought back.
TEST_F(DispatchTest, ClosingAToolbarByHandHidesItAndUnchecksItsViewEntry) {
    RecordingWindow& w = open();
    w.resize(1000, 700);
    // Qt keeps the toggle action's check mark in step with the toolbar's show and hide events, so
    // the window must be shown for a trigger to mean closing.
    w.show();
    // All seven start visible, so each close has something to hide, and Table, which is never
    // closed, serves for comparison.
    for (const char* name : {"Standard", "Format", "Insert", "Insert Advanced", "Table", "Forms", "Layering"})
        band(name).setVisible(true);
    const QList<std::pair<const char*, ToolId>> toolbars{{"Standard", Tool::StandardToolbar},
                                                         {"Forms", Tool::FormsToolbar},
                                                         {"Layering", Tool::LayeringToolbar}};
    for (const auto& [name, viewId] : toolbars) {
        w.handled.clear();
        band(name).toolBar()->toggleViewAction()->trigger(); // the user closes it
        EXPECT_FALSE(band(name).visible()) << name;
        // Closing by hand runs the same View command as the menu entry, and exactly once: hiding
        // the toolbar must not set off a second command.
        EXPECT_EQ(w.handled, QStringList{toolCall("MenuView", viewId)}) << name;
        // Opening the View menu is what brings the check marks of its toolbar sub-menu up to date.
        emit band("mnuView").menu()->aboutToShow();
        EXPECT_FALSE(tool("mnuViewToolbars", viewId).checked()) << name;
        EXPECT_TRUE(tool("mnuViewToolbars", Tool::TableToolbar).checked()) << name;
    }
    // The View command brings it back.
    tool("mnuViewToolbars", Tool::StandardToolbar).action()->trigger();
    EXPECT_TRUE(band("Standard").visible());
}

} // namespace
