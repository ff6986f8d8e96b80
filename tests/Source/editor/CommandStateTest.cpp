// The command states of the main window's menus and toolbars: the coarse pass over the program's
// state, the Edit commands by pane, and the refinement from the editing control, on a recording
// editor and on real pages in the real main window.
#include "editor/CommandState.h"
#include "Platform/Html/Bridge.h"
#include "Platform/Html/Document.h"
#include "Platform/Html/EditCommands.h"
#include "Platform/Html/Element.h"
#include "Platform/Html/HtmlEditor.h"
#include "Platform/Html/Selection.h"
#include "Platform/Html/TextRange.h"
#include "Platform/Ui/CommandBand.h"
#include "Platform/Ui/CommandBar.h"
#include "Platform/Ui/CommandTool.h"
#include "Platform/Ui/FontFamilies.h"
#include "Platform/Ui/TreeWidgetView.h"
#include "core/BarTools.h"
#include "core/Settings.h"
#include "core/ToolIds.h"
#include "cvProj/Project.h"
#include "cvProj/Task.h"
#include "cvProj/Tasks.h"
#include "editor/EditingStatus.h"
#include "editor/MenuAvailability.h"
#include "editor/ProjectClipboard.h"
#include "editor/frmDocument.h"
#include "mainwindow/PaneState.h"
#include "mainwindow/frmMDIMain.h"
#include "project/ProjectItems.h"
#include "startup/AppEditorHost.h"
#include "startup/AppServices.h"
#include "support/EditorFixture.h"
#include "support/ToolPrinting.h"

#include <QClipboard>
#include <QFile>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QImage>
#include <QMap>
#include <QMimeData>
#include <QSignalSpy>
#include <QTreeWidget>
#include <gtest/gtest.h>

using Platform::Ui::CommandBand;
using Platform::Ui::CommandTool;
namespace Tool = TamselCore::Tool;
using TamselEditor::frmDocument;
using TamselEditor::IsEditPossible;
using TamselEditor::ResetUI;
using TamselEditor::UpdateDocumentUI;
namespace Cmd = Platform::Html::Cmd;
namespace PaneState = TamselMainWindow::PaneState;

namespace {

// The program's own host, except that it holds back no command that is not built yet: these
// tests look at the states the refresh itself gives.
class AllCommandsHost : public TamselStartup::AppEditorHost {
public:
    using AppEditorHost::AppEditorHost;
    void ToolStatesChanged() override {}
};

// An editing control that answers from tables and records the commands asked.
class RecordingEditor : public TamselEditor::EditingStatus {
public:
    // A command that is not in the table answers 3, which enables a tool without checking it, so a
    // test lists just the commands that should answer otherwise.
    QMap<qint32, qint32> statuses; // missing: 3
    // A command without an entry reads as an invalid QVariant, the same as an editor with no value
    // to give.
    QMap<qint32, QVariant> reads;
    QString selectionType = QStringLiteral("None");
    QString selectionHtml;
    bool snap = false, borders = false, details = false;
    QList<qint32> asked;

    qint32 QueryStatus(qint32 command) override {
        asked << command;
        return statuses.value(command, 3);
    }
    QVariant ReadCommand(qint32 command) override { return reads.value(command); }
    QString SelectionType() override { return selectionType; }
    QString SelectionHtml() override { return selectionHtml; }
    bool SnapToGrid() override { return snap; }
    bool ShowBorders() override { return borders; }
    bool ShowDetails() override { return details; }
};

// Runs the command states against the real main window, with a host that leaves the refreshed
// states alone. Tests either open a page and call ResetUI or UpdateDocumentUI, or hand a
// RecordingEditor straight to RefreshCommandStates.
class CommandStateTest : public EditorTesting::EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        // The new host is built from the window and services that the base SetUp made, so it has
        // to come after that call. The editor gets a plain pointer; editorHost keeps the ownership
        // and must outlive its use.
        editorHost = std::make_unique<AllCommandsHost>(*window, services->pages(), services->application());
        TamselEditor::setEditorHost(editorHost.get());
        // The panes and the waiting clipboard page belong to the program and not to a window, so
        // they are put into a known state here and would otherwise carry over from one test to the
        // next.
        PaneState::SetEditCommandPane(0);
        PaneState::SetFocusPane(0);
        TamselEditor::ClipboardPageFile().clear();
    }
    // Puts the shared state back before the base fixture takes the window down, so that tests of
    // other fixtures do not inherit a pane or a waiting page.
    void TearDown() override {
        PaneState::SetEditCommandPane(0);
        TamselEditor::ClipboardPageFile().clear();
        EditorTest::TearDown();
    }

    // The band is needed along with the ID because a command can stand in several bands, each with
    // a tool and state of its own: Save Project is in both mnuFile and Standard, and tests check
    // them separately.
    CommandTool& tool(const char* band, TamselCore::ToolId id) {
        return TamselCore::ToolOf(window->barMain->band(QString::fromLatin1(band)), id);
    }
    // The Standard toolbar's New button, whichever ID it has now.
    CommandTool& newButton() { return window->barMain->band(QStringLiteral("Standard")).tool(0); }

    // Adds a page, opens it by a click in the project tree and waits until it has loaded. It looks
    // for W0001P0001, the first page of the first web site, so call it once in a test and add
    // further pages with addPage.
    frmDocument& openPage(const QByteArray& html) {
        addPage(QStringLiteral("W0001"), QStringLiteral("Home"), QStringLiteral("index.htm"), html);
        showProject();
        clickNode(QStringLiteral("W0001P0001"));
        frmDocument* page = document(QStringLiteral("W0001P0001"));
        EXPECT_NE(page, nullptr);
        page->docDHTMLEditor->waitWhileBusy();
        return *page;
    }

    static void setClipboardText(const QString& text) { QGuiApplication::clipboard()->setText(text); }
};

const QByteArray kPlainPage =
    "<html><head><title>Home</title></head><body><p id=p>Hello there</p></body></html>";

// ---- ResetUI ----

TEST_F(CommandStateTest, ResetUIFollowsProjectWindowsAndView) {
    // Paste is expected to be enabled in the Normal view, which takes something on the clipboard.
    setClipboardText(QStringLiteral("clip"));
    // The values 0 to 4 index the enabled array of each row, and the loop walks them in this
    // order, each state building on the one before. A new column has to be added to the enum, the
    // array size, all rows and the loop.
    enum Column { NoProject, NoWindow, Normal, Html, Preview };
    struct Row {
        const char* band;
        TamselCore::ToolId id;
        bool enabled[5];
    };
    // Reading the rows: Paste is on just in column 2, the Normal view; Find also in column 3, the
    // HTML view; Create Thumbnail in Normal and Preview but not in HTML; Save Project as soon as
    // there is a project, with or without a window.
    const Row rows[] = {
        {"Standard", Tool::Cut, {false, false, false, false, false}},  // Cut: the caret selects nothing
        {"Standard", Tool::Paste, {false, false, true, false, false}}, // Paste: text on the clipboard
        {"Standard", Tool::Undo, {false, false, false, false, false}}, // Undo: nothing done yet
        {"mnuInsert", Tool::InsertLink, {false, false, false, false, false}},
        {"Insert", Tool::InsertBookmark, {false, false, false, false, false}},
        {"Layering", Tool::AbsolutePositioning, {false, false, false, false, false}},
        {"mnuTable", Tool::InsertTable, {false, false, true, false, false}},
        {"mnuTable", Tool::InsertRow, {false, false, false, false, false}},
        {"Insert", Tool::InsertLine, {false, false, true, false, false}}, // a plain command
        {"mnuInsert",
         Tool::InsertAdvancedMenu,
         {false, false, true, false, false}}, // a submenu of editing commands
        {"mnuFile", Tool::SaveProject, {false, true, true, true, true}},
        {"Standard", Tool::SaveProject, {false, true, true, true, true}}, // as the menu's Save Project
        {"Standard", Tool::OpenProject, {true, true, true, true, true}},
        {"Standard", Tool::Print, {false, false, true, true, true}}, // Print needs an open page
        {"mnuFileNew", Tool::NewFolder, {false, true, true, true, true}},
        {"mnuFilePublish", Tool::PublishViaProvider, {false, true, true, true, true}},
        {"mnuFile", Tool::SavePageAs, {false, false, true, false, false}},
        {"mnuInsertLineBreaks", Tool::InsertLineBreakClearRight, {false, false, true, false, false}},
        {"mnuTools", Tool::SnapToGrid, {false, false, true, false, false}},
        {"mnuFile", Tool::CreateThumbnail, {false, false, true, false, true}},
        {"mnuFile", Tool::Exit, {true, true, true, true, true}},
        {"mnuHelp", Tool::HelpContents, {true, true, true, true, true}},
        {"mnuEdit", Tool::Find, {false, false, true, true, false}},
        {"mnuWindow", Tool::CloseAllPages, {false, false, true, true, true}},
    };
    // Read before the loop, as the texts that the New button has to take over along with the ID.
    const QString newProject = tool("mnuFileNew", Tool::NewProject).description();
    const QString newPage = tool("mnuFileNew", Tool::NewPage).description();
    // Set in the Normal column and used again by the two after it, which switch tabs on the same
    // page.
    frmDocument* page = nullptr;
    for (const Column column : {NoProject, NoWindow, Normal, Html, Preview}) {
        SCOPED_TRACE(testing::Message() << "column " << column);
        project().setIsCreated(column != NoProject);
        if (column == Normal)
            page = &openPage(kPlainPage);
        // Tab 1200 is the HTML view, 2000 the Preview and 0 the Normal view, in this and the later
        // tests.
        if (column == Html)
            clickTab(*page, 1200);
        if (column == Preview)
            clickTab(*page, 2000);
        // Every tool starts from the opposite of what the pass should give it.
        for (const Row& row : rows)
            tool(row.band, row.id).setEnabled(!row.enabled[column]);
        // One call has to put right what the loop above turned round in all rows. The updating
        // flag is up during the pass, so it must be down again afterwards.
        ResetUI();
        EXPECT_FALSE(PaneState::IsUIUpdating());
        for (const Row& row : rows)
            EXPECT_EQ(tool(row.band, row.id).enabled(), row.enabled[column]) << row.band << " " << row.id;
        // The button changes ID, description and tool tip together. With a project it offers a new
        // page, even while no window is open, and without one a new project.
        EXPECT_EQ(TamselCore::IdOf(newButton()), column == NoProject ? Tool::NewProject : Tool::NewPage);
        EXPECT_EQ(newButton().description(), column == NoProject ? newProject : newPage);
        EXPECT_EQ(newButton().toolTip(), newButton().description());
    }
    // The loop took the button from New Project to New Page; this takes it back and shows that the
    // change works in both directions.
    project().setIsCreated(false);
    ResetUI();
    EXPECT_EQ(TamselCore::IdOf(newButton()), Tool::NewProject);
}

TEST_F(CommandStateTest, ResetUIWithWindowsButNoCurrentPage) {
    openPage(kPlainPage);
    // The window stays open while no page is current. ResetUI then has no view to ask for:
    // commands that need editing or just "not HTML" stay on, and those that need the page itself
    // go off.
    TamselProject::SetCurrentPageKey(QString());
    ResetUI();
    EXPECT_TRUE(tool("Insert", Tool::InsertLine).enabled());       // editing holds
    EXPECT_TRUE(tool("mnuFile", Tool::CreateThumbnail).enabled()); // not "not Preview"
    EXPECT_FALSE(tool("mnuEdit", Tool::SelectAll).enabled());      // Select All, Find, Replace need a page
    EXPECT_FALSE(tool("Standard", Tool::Undo).enabled());
}

// Publish Web Site (a command of its own for installation type 1, the publishing submenu
// otherwise) is offered only while there is a project to publish.
TEST_F(CommandStateTest, PublishWebSiteFollowsTheProjectForEveryInstallationType) {
    // Both types have to give the same answer, so the loops cover the four combinations of type
    // and project.
    for (const int clientType : {1, 0}) {
        for (const bool created : {true, false}) {
            SCOPED_TRACE(testing::Message() << "type " << clientType << (created ? " project" : " none"));
            TamselCore::Settings::instance().ClientType = clientType;
            project().setIsCreated(created);
            // Starts from the opposite of the expected state, so a pass that leaves the tool alone
            // fails in every combination.
            tool("mnuFile", Tool::PublishWebSite).setEnabled(!created);
            ResetUI();
            EXPECT_EQ(tool("mnuFile", Tool::PublishWebSite).enabled(), created);
        }
    }
}

TEST_F(CommandStateTest, ResetUIByTheEditCommandPane) {
    openPage(kPlainPage);
    // Pane 1 is the project tree, 2 the page explorer and 3 the task list. Pane 2 still acts on
    // the page, so editing commands stay on there as with pane 0. Undo is off throughout because
    // nothing has been done yet.
    for (const auto& [pane, editing] : {std::pair{1, false}, {2, true}, {3, false}}) {
        SCOPED_TRACE(pane);
        PaneState::SetEditCommandPane(pane);
        ResetUI();
        EXPECT_EQ(tool("Insert", Tool::InsertLine).enabled(), editing);
        EXPECT_EQ(tool("mnuTable", Tool::InsertTable).enabled(), editing);
        EXPECT_FALSE(tool("Standard", Tool::Undo).enabled());
    }
}

TEST_F(CommandStateTest, ARefreshThatFailsIsLoggedAndLowersTheFlag) {
    openPage(kPlainPage);
    // The project has no page with this key, so both calls fail when they use it. Each has to
    // catch its own error: the log must name both functions, and the flag must be down although
    // neither pass got to its end.
    TamselProject::SetCurrentPageKey(QStringLiteral("W0001P0042"));
    tool("mnuFile", Tool::SavePageAs).setEnabled(true);
    ResetUI();
    UpdateDocumentUI(QStringLiteral("W0001P0042"));
    EXPECT_FALSE(PaneState::IsUIUpdating());
    EXPECT_TRUE(tool("mnuFile", Tool::SavePageAs).enabled()); // not reached
    EXPECT_TRUE(errorLog().contains(QStringLiteral("AppMain.ResetUI")));
    EXPECT_TRUE(errorLog().contains(QStringLiteral("AppMain.UpdateDocumentUI")));
}

// ---- IsEditPossible ----

TEST_F(CommandStateTest, EditCommandsByPane) {
    frmDocument& page = openPage(kPlainPage);
    project().setIsCreated(true);
    addFolder(QStringLiteral("W0001"), QStringLiteral("news"));
    showProject();
    // Status 3 is a completed task and 1 an open one. The difference decides below whether Delete
    // is offered.
    const auto completed = project().Tasks()->Add(QStringLiteral("T1"));
    completed->setStatus(3);
    const auto open = project().Tasks()->Add(QStringLiteral("T2"));
    open->setStatus(1);
    QTreeWidget* tasks = window->TaskListTree();
    // Rows 0, 1 and 2 of the task list. The key ties a row to its task; T9 has none in the
    // project, which gives the case of a row without a task. Each item is added to the tree by its
    // constructor, and the tree owns it.
    for (const char* key : {"T1", "T2", "T9"}) {
        auto* row = new QTreeWidgetItem(tasks);
        row->setData(0, Platform::Ui::TreeWidgetView::KeyRole, QString::fromLatin1(key));
    }
    // Opening for writing creates the file, and the temporary object closes it at the end of the
    // statement. An empty file is enough, since the cases below ask whether it is there.
    const QString waiting = preview() + QStringLiteral("/waiting.htm");
    QFile(waiting).open(QIODevice::WriteOnly);

    QClipboard* clipboard = QGuiApplication::clipboard();
    // A kind it does not know, such as "none", sets no data at all, and that is how a case gets an
    // empty clipboard. The clipboard takes ownership of the data object.
    const auto setClipboard = [clipboard](const char* kind) {
        auto* data = new QMimeData;
        if (QLatin1String(kind) == QLatin1String("text"))
            data->setText(QStringLiteral("clip"));
        else if (QLatin1String(kind) == QLatin1String("rtf"))
            data->setData(QStringLiteral("text/rtf"), "{\\rtf1 clip}");
        else if (QLatin1String(kind) == QLatin1String("image"))
            data->setImageData(QImage(4, 4, QImage::Format_RGB32));
        clipboard->setMimeData(data);
    };
    // A null key clears the current node, for the cases with nothing selected in the project tree.
    const auto selectNode = [this](const char* key) {
        window->ProjectExplorerTree()->setCurrentItem(key ? node(QString::fromLatin1(key)) : nullptr);
    };
    // The row is counted from 0 in the order the rows were added above; a negative one clears the
    // current row.
    const auto selectTask = [tasks](int row) {
        tasks->setCurrentItem(row < 0 ? nullptr : tasks->topLevelItem(row));
    };

    // setup runs right before the question and puts the program into the state that what
    // describes; pane is the pane the command is asked for.
    struct Case {
        const char* what;
        TamselCore::ToolId id;
        qint32 pane;
        std::function<void()> setup;
        bool possible;
    };
    const auto caret = [&] {
        HtmlTest::placeCaret(*page.docDHTMLEditor, HtmlTest::byId(*page.docDHTMLEditor, QStringLiteral("p")));
    };
    // The same paragraph as caret, but with its text selected, so the two differ in nothing except
    // the selection.
    const auto selected = [&] {
        HtmlTest::placeCaret(*page.docDHTMLEditor, HtmlTest::byId(*page.docDHTMLEditor, QStringLiteral("p")),
                             true);
    };
    // The cases depend on their order, because each starts from what the earlier ones left. "paste
    // of a waiting page" selects no node and uses the folder selected by the case before it; the
    // next two rely on the file it leaves waiting; the case after them deletes that file. Add new
    // cases with this in mind.
    const Case cases[] = {
        {"cut at a caret", Tool::Cut, 0, caret, false},
        {"copy of a selection", Tool::Copy, 0, selected, true},
        {"delete of a selection", Tool::ContextDelete, 0, selected, true},
        {"cut from the page explorer", Tool::ContextCut, 2, selected, true},
        {"paste of text", Tool::Paste, 0, [&] { setClipboard("text"); }, true},
        {"paste of rich text", Tool::ContextPaste, 0, [&] { setClipboard("rtf"); }, true},
        {"paste of an image", Tool::Paste, 2, [&] { setClipboard("image"); }, true},
        {"paste of nothing", Tool::Paste, 0, [&] { setClipboard("none"); }, false},
        {"copy while the editor loads", Tool::Copy, 0,
         [&] {
             // Text is selected first, and then the page is set again without waiting, so the
             // question is asked while the editor is still loading. Copy has to be refused then.
             selected();
             page.docDHTMLEditor->setDocumentHTML(QString::fromLatin1(kPlainPage));
         },
         false},
        {"paste while the editor loads", Tool::Paste, 0,
         [&] {
             // Paste depends on the clipboard and not on a selection in the page, so it stays
             // possible while the page loads.
             setClipboard("text");
             page.docDHTMLEditor->setDocumentHTML(QString::fromLatin1(kPlainPage));
         },
         true},
        {"copy in the HTML view", Tool::Copy, 0, [&] { clickTab(page, 1200); }, false},
        {"back in the Normal view", Tool::Copy, 0,
         [&] {
             // Coming back from the HTML view, the editor has to finish loading and the text has
             // to be selected again before Copy can be possible.
             clickTab(page, 0);
             page.docDHTMLEditor->waitWhileBusy();
             selected();
         },
         true},
        {"other IDs", Tool::SelectAll, 0, selected, false},
        {"other panes", Tool::Copy, 4, selected, false},
        {"cut of a page node", Tool::Cut, 1, [&] { selectNode("W0001P0001"); }, true},
        {"cut of a folder node", Tool::ContextCut, 1, [&] { selectNode("W0001F0001"); }, false},
        {"delete of a folder node", Tool::Delete, 1, [&] { selectNode("W0001F0001"); }, true},
        {"copy of a web site", Tool::ContextCopy, 1, [&] { selectNode("W0001"); }, false},
        {"delete of a web site", Tool::Delete, 1, [&] { selectNode("W0001"); }, false},
        {"delete of the root", Tool::ContextDelete, 1, [&] { selectNode("R0000"); }, false},
        {"cut with no node", Tool::Cut, 1, [&] { selectNode(nullptr); }, false},
        {"paste with nothing waiting", Tool::Paste, 1, [&] { selectNode("W0001F0001"); }, false},
        {"paste of a waiting page", Tool::Paste, 1, [&] { TamselEditor::ClipboardPageFile() = waiting; },
         true},
        {"paste onto the root", Tool::ContextPaste, 1, [&] { selectNode("R0000"); }, false},
        {"paste with no node", Tool::Paste, 1, [&] { selectNode(nullptr); }, true},
        {"paste of a page whose file is gone", Tool::Paste, 1,
         [&] {
             // The web site would accept a paste and the path is still remembered, so the missing
             // file on disk is the one thing that turns the answer to no.
             selectNode("W0001");
             QFile::remove(waiting);
         },
         false},
        {"delete of a completed task", Tool::Delete, 3, [&] { selectTask(0); }, false},
        {"delete of an open task", Tool::ContextDelete, 3, [&] { selectTask(1); }, true},
        {"cut of an open task", Tool::Cut, 3, [&] { selectTask(1); }, false},
        {"delete of a row without task", Tool::Delete, 3, [&] { selectTask(2); }, false},
        {"delete with no row", Tool::Delete, 3, [&] { selectTask(-1); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.setup();
        EXPECT_EQ(IsEditPossible(c.id, c.pane), c.possible);
    }
}

// ---- UpdateDocumentUI on a recording editor ----

TEST_F(CommandStateTest, StatusesGiveEnabledAndChecked) {
    // 0 and 1 leave a tool disabled, 3 enables it, 7 and 11 enable and check it. Undo and Redo are
    // stricter and go on at exactly 3, so at 7 and 11 they are off while the others are on.
    const struct {
        qint32 status;
        bool enabled, checked, undo;
    } cases[] = {
        {0, false, false, false}, {1, false, false, false}, {3, true, false, true},
        {7, true, true, false},   {11, true, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status);
        // A new editor for each status, so that no answer is left over from the case before.
        RecordingEditor editor;
        for (const qint32 command : {Cmd::Bold, Cmd::Italic, Cmd::MakeAbsolute, Cmd::SendBelowText,
                                     Cmd::InsertRow, Cmd::SplitCell, Cmd::Undo, Cmd::Redo})
            editor.statuses.insert(command, c.status);
        // Checked beforehand, because the statuses 0, 1 and 3 uncheck the other tools; a refresh
        // that treated the Table toolbar in the same way would be seen to clear it.
        tool("Table", Tool::InsertRow).setChecked(true);
        // Takes any EditingStatus and the bar, so the rules can be tested here with made-up
        // answers and without opening a page.
        TamselEditor::RefreshCommandStates(editor, *window->barMain);
        // The two Layering tools have other names than the commands behind them: Absolute
        // Positioning follows MakeAbsolute, and Behind Text follows SendBelowText.
        for (const auto& [band, id] : {std::pair{"Format", Tool::Bold},
                                       {"Format", Tool::Italic},
                                       {"Layering", Tool::AbsolutePositioning},
                                       {"Layering", Tool::BehindText}}) {
            EXPECT_EQ(tool(band, id).enabled(), c.enabled) << id;
            EXPECT_EQ(tool(band, id).checked(), c.checked) << id;
        }
        EXPECT_EQ(tool("Table", Tool::InsertRow).enabled(), c.enabled);
        EXPECT_EQ(tool("Table", Tool::SplitCell).enabled(), c.enabled);
        EXPECT_TRUE(
            tool("Table", Tool::InsertRow).checked()); // check marks of the Table toolbar are left alone
        // The Table menu's entries follow its toolbar's buttons.
        EXPECT_EQ(tool("mnuTable", Tool::InsertRow).enabled(), c.enabled);
        EXPECT_EQ(tool("mnuTable", Tool::SplitCell).enabled(), c.enabled);
        EXPECT_EQ(tool("mnuEdit", Tool::Undo).enabled(), c.undo);
        EXPECT_EQ(tool("mnuEdit", Tool::Redo).enabled(), c.undo);
        // Bold decides for the boxes, the colours and every insert command, submenus included.
        for (const auto& [band, id] : {std::pair{"Format", Tool::BlockFormat},
                                       {"Format", Tool::FontSize},
                                       {"Format", Tool::BackgroundColor},
                                       {"mnuInsert", Tool::InsertAdvancedMenu},
                                       {"Forms", Tool::InsertTextBox}})
            EXPECT_EQ(tool(band, id).enabled(), c.enabled) << band << " " << id;
    }
}

// A link or bookmark needs a status that enables and something to attach to. Status 3 with a Text
// selection holding "<b>x</b>" passes, and with an empty one it does not. A Control selection
// passes without any HTML, but not at status 1. Status 11 counts as enabled too.
TEST_F(CommandStateTest, LinkAndBookmarkFollowTheSelection) {
    const struct {
        qint32 status;
        const char* type;
        const char* html;
        bool enabled;
    } cases[] = {
        {3, "Text", "<b>x</b>", true}, {3, "text", "", false},    {3, "Control", "", true},
        {3, "None", "", false},        {1, "Control", "", false}, {11, "Text", "x", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.status << " " << c.type);
        RecordingEditor editor;
        // Hyperlink is the one status set. InsertBookmark goes off with it in the status 1 case,
        // although its own command would answer 3, so both tools follow this status.
        editor.statuses.insert(Cmd::Hyperlink, c.status);
        editor.selectionType = QString::fromLatin1(c.type);
        editor.selectionHtml = QString::fromLatin1(c.html);
        TamselEditor::RefreshCommandStates(editor, *window->barMain);
        EXPECT_EQ(tool("mnuInsert", Tool::InsertLink).enabled(), c.enabled);
        EXPECT_EQ(tool("mnuInsert", Tool::InsertBookmark).enabled(), c.enabled);
    }
}

TEST_F(CommandStateTest, TheBoxesShowWhatTheEditorReads) {
    CommandTool& blocks = tool("Format", Tool::BlockFormat);
    CommandTool& sizes = tool("Format", Tool::FontSize);
    // The lists are replaced by short known ones, so the result does not depend on what the
    // program filled in.
    blocks.clearItems();
    sizes.clearItems();
    for (const char* name : {"Normal", "Heading 1"})
        blocks.addItem(QString::fromLatin1(name));
    // The editor reports a font size as a number from 1 to 7, which is the place in this list
    // counted from 1: 1 shows 8, 3 shows 12 and 7 shows 36.
    for (const char* size : {"8", "10", "12", "14", "18", "24", "36"})
        sizes.addItem(QString::fromLatin1(size));
    // comboChange is what a choice in a box sends, so a box that is merely brought up to date must
    // not send it.
    QSignalSpy boxChanges(window->barMain, &Platform::Ui::CommandBar::comboChange);
    // A block format is taken over when its status is 3 and its name is in the list with the same
    // case; a size when it is one of the places in the list. 0 and an invalid value leave the size
    // at 12. The first case reads 3 and also shows 12, so it is the 7 and the 1 that prove the box
    // is written.
    const struct {
        QVariant block;
        qint32 blockStatus;
        QVariant size;
        const char* shownBlock;
        const char* shownSize;
    } cases[] = {
        {QStringLiteral("Heading 1"), 3, 3, "Heading 1", "12"},
        {QStringLiteral("heading 1"), 3, 0, "Normal", "12"},          // case differs: unchanged
        {QStringLiteral("Address"), 3, 7, "Normal", "36"},            // not in the list: unchanged
        {QStringLiteral("Heading 1"), 7, QVariant(), "Normal", "12"}, // read only at status 3
        {QString(), 3, 1, "Normal", "8"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shownBlock);
        // Both boxes go back to fixed values before each case, so that "unchanged" means Normal
        // and 12 and not the result of the last case.
        blocks.setText(QStringLiteral("Normal"));
        sizes.setText(QStringLiteral("12"));
        RecordingEditor editor;
        editor.statuses.insert(Cmd::GetBlockFmt, c.blockStatus);
        editor.reads.insert(Cmd::GetBlockFmt, c.block);
        editor.reads.insert(Cmd::GetFontSize, c.size);
        TamselEditor::RefreshCommandStates(editor, *window->barMain);
        EXPECT_EQ(blocks.text(), QString::fromLatin1(c.shownBlock));
        EXPECT_EQ(sizes.text(), QString::fromLatin1(c.shownSize));
    }
    EXPECT_EQ(boxChanges.count(), 0);
}

TEST_F(CommandStateTest, CheckMarksAndFileNewFollowTheEditorAndProject) {
    RecordingEditor editor;
    // borders stays false, so the three marks checked below are not all alike and a mix-up between
    // them would show. The answer of ShowDetails goes to the tool named ShowTags.
    editor.snap = true;
    editor.details = true;
    // Without a project, New Page and New Folder are hidden and not just disabled, while New
    // Project stays available. The refresh from the editor has to see to this as well, not just
    // ResetUI.
    project().setIsCreated(false);
    TamselEditor::RefreshCommandStates(editor, *window->barMain);
    EXPECT_TRUE(tool("mnuTools", Tool::SnapToGrid).checked());
    EXPECT_FALSE(tool("mnuView", Tool::ShowBorders).checked());
    EXPECT_TRUE(tool("mnuView", Tool::ShowTags).checked());
    EXPECT_FALSE(tool("mnuFileNew", Tool::NewPage).enabled());
    EXPECT_FALSE(tool("mnuFileNew", Tool::NewPage).visible());
    EXPECT_FALSE(tool("mnuFileNew", Tool::NewFolder).visible());
    EXPECT_TRUE(tool("mnuFileNew", Tool::NewProject).enabled());
}

// ---- UpdateDocumentUI on real pages ----

TEST_F(CommandStateTest, ARealPageDrivesTheTools) {
    QString family; // a family the engine knows by its plain name
    // Takes the first family that fits. Qt puts the foundry in brackets after a family that
    // several foundries offer, and a name like that would not match the one read from the page.
    for (const QString& name : QFontDatabase::families())
        if (family.isEmpty() && name.startsWith(QLatin1String("DejaVu Sans")) &&
            !name.contains(QLatin1Char('[')))
            family = name;
    ASSERT_FALSE(family.isEmpty());
    // Each part of the page serves one step below: bold text with a known size and font, a table
    // cell and a picture. The size 3 in the font element is the third entry of the size list, 12.
    frmDocument& page = openPage("<html><head><title>Home</title></head><body>"
                                 "<p id=plain>Plain text</p>"
                                 "<p><font size=3 face=\"" +
                                 family.toUtf8() +
                                 "\"><b id=bold>Bold text</b></font></p>"
                                 "<table border=1><tr><td id=cell>cell</td></tr></table>"
                                 "<p><img id=picture src=\"media/x.gif\" width=40 height=40></p>"
                                 "</body></html>");
    Platform::Html::HtmlEditor& editor = *page.docDHTMLEditor;
    ASSERT_TRUE(TamselEditor::DHTMLFormatsLoaded());
    const QString key = QStringLiteral("W0001P0001");
    QSignalSpy boxChanges(window->barMain, &Platform::Ui::CommandBar::comboChange);

    HtmlTest::placeCaret(editor, HtmlTest::byId(editor, QStringLiteral("bold")), true);
    // Set to a wrong size first, so that the 12 expected below must have been written by the
    // refresh.
    tool("Format", Tool::FontSize).setText(QStringLiteral("36"));
    UpdateDocumentUI(key);
    EXPECT_TRUE(tool("Format", Tool::Bold).checked());
    EXPECT_FALSE(tool("Format", Tool::Italic).checked());
    EXPECT_EQ(tool("Format", Tool::FontSize).text(), QStringLiteral("12"));
    EXPECT_EQ(tool("Format", Tool::BlockFormat).text(), QStringLiteral("Normal"));
    EXPECT_EQ(tool("Format", Tool::FontName).text(), family);
    // The selection is outside the table, so the row commands are off in the toolbar and in the
    // menu. Placing the caret in the cell below turns both on.
    EXPECT_FALSE(tool("Table", Tool::InsertRow).enabled());
    EXPECT_FALSE(tool("mnuTable", Tool::InsertRow).enabled());
    EXPECT_TRUE(tool("mnuInsert", Tool::InsertLink).enabled());

    HtmlTest::placeCaret(editor, HtmlTest::byId(editor, QStringLiteral("cell")));
    UpdateDocumentUI(key);
    EXPECT_TRUE(tool("Table", Tool::InsertRow).enabled());
    EXPECT_TRUE(tool("Table", Tool::DeleteColumn).enabled());
    EXPECT_TRUE(tool("mnuTable", Tool::InsertRow).enabled()); // the caret in a cell: Table > Insert Row works
    EXPECT_TRUE(tool("mnuTable", Tool::DeleteColumn).enabled());
    EXPECT_FALSE(tool("mnuInsert", Tool::InsertLink).enabled()); // a caret selects nothing to link

    // A click on a picture selects it as a control and not as text. The selection comes some time
    // after the click, so it has to be waited for; a refresh made too early would still see the
    // caret in the cell.
    HtmlTest::click(editor, HtmlTest::byId(editor, QStringLiteral("picture")));
    ASSERT_TRUE(
        HtmlTest::waitUntil([&] { return editor.DOM()->selection()->type() == QLatin1String("Control"); }));
    UpdateDocumentUI(key);
    EXPECT_TRUE(tool("mnuInsert", Tool::InsertLink).enabled());
    EXPECT_TRUE(tool("mnuInsert", Tool::InsertBookmark).enabled());
    // The Standard toolbar's Edit buttons follow the Edit menu's entries.
    EXPECT_TRUE(tool("mnuEdit", Tool::Copy).enabled());
    // Compares the two bands with each other instead of with fixed values, so it holds whatever
    // the state of Undo or the clipboard is.
    for (const TamselCore::ToolId id :
         {Tool::Undo, Tool::Redo, Tool::Cut, Tool::Copy, Tool::Paste, Tool::Delete})
        EXPECT_EQ(tool("Standard", id).enabled(), tool("mnuEdit", id).enabled()) << id;
    // The three refreshes changed the texts of the boxes and must not have looked like choices
    // made by the user.
    EXPECT_EQ(boxChanges.count(), 0);
    EXPECT_FALSE(PaneState::IsUIUpdating());
}

// A refresh asks the page one question, whatever the selection: the statuses, the boxes' values
// and the selection come in one answer, and the Edit entries use that selection too.
TEST_F(CommandStateTest, ARefreshAsksThePageOnce) {
    frmDocument& page = openPage("<html><head><title>Home</title></head><body>"
                                 "<p><b id=bold>Bold text</b></p><p id=plain>Plain text</p></body></html>");
    Platform::Html::HtmlEditor& editor = *page.docDHTMLEditor;
    const QString key = QStringLiteral("W0001P0001");
    // Returns how many calls one refresh makes to the page, added up over all kinds of call.
    const auto refresh = [&] {
        // Loading the page and setting the selection call it too, so the counts are cleared right
        // before the refresh to leave those out.
        Platform::Html::Bridge::clearCallCounts();
        UpdateDocumentUI(key);
        int total = 0;
        for (const int count : Platform::Html::Bridge::callCounts())
            total += count;
        return total;
    };

    // Text selected in the bold text: a link can be made, and it can be cut, copied and deleted.
    const Platform::Html::TextRangePtr range = editor.DOM()->body()->createTextRange();
    // The range is moved to the bold text and then selected, which makes a Text selection. These
    // calls are made before refresh() clears the counts and do not add to the 1 expected.
    range->moveToElementText(HtmlTest::byId(editor, QStringLiteral("bold")));
    range->select();
    // One call has to serve the Format tools, the boxes, the link commands and the Edit entries
    // checked next. A new state that asks the page by itself would raise the count and fail here.
    EXPECT_EQ(refresh(), 1);
    EXPECT_TRUE(tool("Format", Tool::Bold).checked());
    EXPECT_EQ(tool("Format", Tool::BlockFormat).text(), QStringLiteral("Normal"));
    EXPECT_TRUE(tool("mnuInsert", Tool::InsertLink).enabled());
    EXPECT_TRUE(tool("mnuInsert", Tool::InsertBookmark).enabled());
    for (const TamselCore::ToolId id : {Tool::Cut, Tool::Copy, Tool::Delete})
        EXPECT_TRUE(tool("mnuEdit", id).enabled()) << id;

    // A caret in the plain text: nothing to link, cut, copy or delete.
    HtmlTest::placeCaret(editor, HtmlTest::byId(editor, QStringLiteral("plain")));
    // The same count for a caret, so the number of calls does not depend on what is selected.
    EXPECT_EQ(refresh(), 1);
    EXPECT_FALSE(tool("Format", Tool::Bold).checked());
    EXPECT_FALSE(tool("mnuInsert", Tool::InsertLink).enabled());
    EXPECT_FALSE(tool("mnuInsert", Tool::InsertBookmark).enabled());
    for (const TamselCore::ToolId id : {Tool::Cut, Tool::Copy, Tool::Delete})
        EXPECT_FALSE(tool("mnuEdit", id).enabled()) << id;
    EXPECT_FALSE(PaneState::IsUIUpdating());
}

TEST_F(CommandStateTest, TheBoxListsAreFilledOnce) {
    openPage(kPlainPage);
    // Kept to compare with after a second page is opened. The other two lists can be compared with
    // known contents, the block formats just by number and first entry.
    const int blocks = static_cast<int>(tool("Format", Tool::BlockFormat).items().size());
    EXPECT_EQ(tool("Format", Tool::BlockFormat).items().first(), QStringLiteral("Normal"));
    EXPECT_EQ(tool("Format", Tool::FontName).items(), Platform::Ui::ScreenFontFamilies());
    EXPECT_EQ(tool("Format", Tool::FontSize).items(), (QStringList{"8", "10", "12", "14", "18", "24", "36"}));
    // Opening a second page is what would fill the lists again. If it added its entries to those
    // already there, the size list would hold 14 instead of 7.
    addPage(QStringLiteral("W0001"), QStringLiteral("Second"), QStringLiteral("page_2.htm"), kPlainPage);
    showProject();
    clickNode(QStringLiteral("W0001P0002"));
    // Fatal, because the next line dereferences the document.
    ASSERT_NE(document(QStringLiteral("W0001P0002")), nullptr);
    document(QStringLiteral("W0001P0002"))->docDHTMLEditor->waitWhileBusy();
    EXPECT_EQ(tool("Format", Tool::BlockFormat).items().size(), blocks);
    EXPECT_EQ(tool("Format", Tool::FontSize).items().size(), 7);
}

TEST_F(CommandStateTest, NothingChangesOutsideTheNormalViewOrDuringAContextEdit) {
    frmDocument& page = openPage(kPlainPage);
    const QString key = QStringLiteral("W0001P0001");
    // The order matters here too. The third case returns to the Normal view, so the pane is the
    // one reason left for doing nothing; the fourth sets the pane back to 0, which leaves the
    // empty key as the reason.
    const struct {
        const char* what;
        std::function<void()> setup;
        QString argument;
    } cases[] = {
        {"HTML view", [&] { clickTab(page, 1200); }, key},
        {"Preview", [&] { clickTab(page, 2000); }, key},
        {"context Edit command",
         [&] {
             clickTab(page, 0);
             page.docDHTMLEditor->waitWhileBusy();
             // Pane 1 stands for an Edit command given from the project tree. While it is set, the
             // states belong to that command, and a refresh for the page must not overwrite them.
             PaneState::SetEditCommandPane(1);
         },
         key},
        {"empty key", [&] { PaneState::SetEditCommandPane(0); }, QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.setup();
        // Two states set by hand that do not come from the editor, so that a refresh which ran
        // after all would be likely to replace them and show up in the comparison.
        tool("Format", Tool::Bold).setEnabled(false);
        tool("mnuView", Tool::ShowBorders).setChecked(true);
        // A picture of the tools' states in text form, taken after the setup so that changes made
        // by switching tabs or panes do not count.
        const QStringList before = toolStates();
        UpdateDocumentUI(c.argument);
        EXPECT_EQ(toolStates(), before);
    }
    // Leaving the tools alone has to be a decision and not the result of an error: a refresh that
    // failed halfway would also change little, but it would be in the log.
    EXPECT_FALSE(errorLog().contains(QStringLiteral("UpdateDocumentUI")));
}

// Clicking into text shows its font in the font box: a font the page names that this system lacks
// by the page's name, not the font the system draws in its place or the one shown before.
TEST_F(CommandStateTest, TheFontBoxShowsThePagesFontAlsoOneThisSystemLacks) {
    QString family; // a family the engine knows by its plain name
    // As in the test on a real page, the first family without a foundry in brackets, so that the
    // page's name and the box's text can be equal.
    for (const QString& name : QFontDatabase::families())
        if (family.isEmpty() && name.startsWith(QLatin1String("DejaVu Sans")) &&
            !name.contains(QLatin1Char('[')))
            family = name;
    ASSERT_FALSE(family.isEmpty());
    // The test needs a font that is missing. Where Tahoma is installed, the second case would pass
    // without showing anything, so the test stops here.
    ASSERT_FALSE(QFontDatabase::families().contains(QStringLiteral("Tahoma")));
    frmDocument& page =
        openPage("<html><head><title>Home</title></head><body>"
                 "<p><font face=\"" +
                 family.toUtf8() +
                 "\"><span id=installed>Installed font</span></font></p>"
                 "<p><font face=\"Tahoma\"><span id=missing>Missing font</span></font></p>"
                 "<p><font face=\"Tahoma, Verdana\"><span id=first>First of two</span></font></p>"
                 "</body></html>");
    Platform::Html::HtmlEditor& editor = *page.docDHTMLEditor;
    ASSERT_TRUE(TamselEditor::DHTMLFormatsLoaded());
    CommandTool& fonts = tool("Format", Tool::FontName);
    QSignalSpy boxChanges(window->barMain, &Platform::Ui::CommandBar::comboChange);
    // Neighbouring cases expect different names, and "installed" comes a second time, so a box
    // that kept its former text would fail at each step. The last one names two missing fonts,
    // "Tahoma, Verdana", and the box shows the first.
    const struct {
        const char* id;
        QString shown;
    } cases[] = {
        {"installed", family},
        {"missing", QStringLiteral("Tahoma")},
        {"installed", family},
        {"first", QStringLiteral("Tahoma")},
    };
    for (const auto& c : cases) {
        // No refresh is called here: the click alone has to lead to one, as it does for a user. It
        // comes later than the click, so the box is polled until it shows the name.
        HtmlTest::click(editor, HtmlTest::byId(editor, QString::fromLatin1(c.id)));
        EXPECT_TRUE(HtmlTest::waitUntil([&] { return fonts.text() == c.shown; }))
            << c.id << ": " << fonts.text().toStdString();
    }
    EXPECT_EQ(boxChanges.count(), 0) << "showing a font applies none";
}

} // namespace
