/*
 * Works out which menu and toolbar commands can be used at the moment and sets the tools to match.
 * ResetUI reads the situation once into a State; a Reset then runs a general rule over the bands
 * that act on the edited page and afterwards sets single tools, which partly overrides that rule.
 * IsEditPossible answers for cut, copy, paste and delete by the pane they would act on, and the
 * general rule asks it too. KnownSelectionType objects form a stack through which a caller that
 * already knows an editor's selection type spares the query to its document.
 */
#include "MenuAvailability.h"

#include "EditorHost.h"
#include "PageDocuments.h"
#include "Platform/ComError.h"
#include "Platform/ErrorNumbers.h"
#include "Platform/Html/Document.h"
#include "Platform/Html/EditCommands.h"
#include "Platform/Html/HtmlEditor.h"
#include "Platform/Html/Selection.h"
#include "Platform/Ui/CommandBand.h"
#include "Platform/Ui/CommandBar.h"
#include "Platform/Ui/CommandTool.h"
#include "Platform/Ui/TreeWidgetView.h"
#include "ProjectClipboard.h"
#include "core/Settings.h"
#include "core/ToolIds.h"
#include "cvProj/Project.h"
#include "cvProj/Task.h"
#include "cvProj/Tasks.h"
#include "frmDocument.h"
#include "project/ErrorTrap.h"
#include "project/ExplorerHost.h"
#include "project/OpenDocuments.h"
#include "project/ProgramObjects.h"
#include "project/ProjectItems.h"
#include "project/TaskList.h"

#include <QClipboard>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMimeData>
#include <QTreeWidget>
#include <utility>

namespace TamselEditor {

namespace Tool = TamselCore::Tool;

using Platform::Html::HtmlEditor;
using Platform::Ui::CommandBand;
using Platform::Ui::CommandBar;
using Platform::Ui::CommandTool;
using TamselCore::Settings;
using TamselProject::GetCurrentPageKey;
using TamselProject::ProgramObjects;
using TamselProject::TheProject;

namespace {

// The innermost living KnownSelectionType; each object leads to the one before it through m_outer,
// and null means that none is alive.
KnownSelectionType* g_knownSelectionType = nullptr;

qint32 openDocumentCount() {
    return ProgramObjects::instance().Documents().Count();
}

// A current page without an editor window counts as an error here. The exception leaves for the
// trapErrors of the public function, so IsEditPossible answers false and ResetUI stops where it
// is.
frmDocument& documentForMenu(const QString& key, const char* procedure) {
    frmDocument* window = FindDocument(key);
    if (!window)
        throw Platform::ComError(Platform::ErrorNumbers::SubscriptOutOfRange, QString::fromLatin1(procedure),
                                 QStringLiteral("no editor window is open for the page"));
    return *window;
}

// ---- IsEditPossible ----

// The current page's editor while its window shows the Normal view, else nullptr; nullptr too
// while the engine's process that showed the page has ended (the editor has no document to ask).
HtmlEditor* currentNormalEditor() {
    const QString key = GetCurrentPageKey();
    if (openDocumentCount() <= 0 || key.isEmpty())
        return nullptr;
    frmDocument& window = documentForMenu(key, "IsEditPossible");
    return window.CurrentViewState() == 1 && !window.PageLost() ? window.docDHTMLEditor : nullptr;
}

QString selectionTypeOf(HtmlEditor& editor, bool missingDocumentIsFalse) {
    const Platform::Html::DocumentPtr document = editor.DOM();
    if (!document) {
        // Cut and Copy take a missing document for "nothing selected", while Delete raises an
        // error. IsEditPossible answers false in both cases.
        if (missingDocumentIsFalse)
            return QString();
        throw Platform::ComError(Platform::ErrorNumbers::ObjectVariableNotSet,
                                 QStringLiteral("IsEditPossible"),
                                 QStringLiteral("the editor shows no document"));
    }
    const Platform::Html::SelectionPtr selection = document->selection();
    return selection ? selection->type() : QString();
}

bool clipboardUsable() {
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    return data && (data->hasText() || data->hasFormat(QStringLiteral("text/rtf")) || data->hasImage());
}

bool editorEditPossible(qint16 command, HtmlEditor* editor) {
    if (!editor)
        return false;
    // Paste needs no selection, so it is decided by the clipboard alone, before the editor is
    // asked whether it is busy.
    if (command == Tool::Paste)
        return clipboardUsable();
    if (editor->Busy())
        return false;
    // A type supplied by a KnownSelectionType wins over asking the document, even when it is
    // empty; an empty type means not possible.
    const std::optional<QString> known = KnownSelectionType::of(editor);
    const QString type = known ? *known : selectionTypeOf(*editor, command != Tool::Delete);
    return !type.isEmpty() && type != QLatin1String("None");
}

// The letter of the last segment of a project item key ("P" for W0001F0002P0003).
QChar kindLetterOf(const QString& key) {
    if (key.size() < 5)
        throw Platform::ComError(Platform::ErrorNumbers::InvalidProcedureCall,
                                 QStringLiteral("IsEditPossible"),
                                 QStringLiteral("the key %1 is shorter than one segment").arg(key));
    // Each segment is a letter and four digits, so the last letter stands 5 places from the end:
    // index 10 of the 15 characters in W0001F0002P0003.
    return key.at(key.size() - 5);
}

bool projectExplorerEditPossible(qint16 command) {
    QTreeWidget* tree = TamselProject::explorerHost().ProjectExplorer();
    QTreeWidgetItem* node = tree ? tree->currentItem() : nullptr;
    const QString key = node ? node->data(0, Platform::Ui::TreeWidgetView::KeyRole).toString() : QString();
    if (command == Tool::Paste) {
        // The file is checked on disk each time, because it may have been deleted or moved since
        // it was copied.
        const QString& file = ClipboardPageFile();
        if (file.isEmpty() || !QFileInfo(file).isFile())
            return false;
        // Pasting is possible with no node selected; a selected node only rules it out when its
        // last segment starts with R.
        return key.isEmpty() || kindLetterOf(key) != QLatin1Char('R');
    }
    if (key.isEmpty())
        return false;
    const QChar letter = kindLetterOf(key);
    // Letters for which the command is refused. A key ending in an F segment can be deleted but
    // neither cut nor copied; W and R segments allow none of the three.
    const QString refused = command == Tool::Delete ? QStringLiteral("WR") : QStringLiteral("FWR");
    return !refused.contains(letter);
}

bool taskListEditPossible(qint16 command) {
    if (command != Tool::Delete)
        return false;
    const QString key = editorHost().SelectedTaskKey();
    if (key.isEmpty())
        return false;
    const std::shared_ptr<cvProj::Task> task = TamselProject::FindTask(*TheProject().Tasks(), key);
    return task && task->Status() != 3;
}

// ---- ResetUI ----

struct State {
    bool project = false;
    bool editing = false;
    bool pageOpen = false; // a current page with its editor window
    bool notPreview = false;
    bool undoRedoPossible = false; // K, D > 0 and O = 0
    bool pageLost = false;         // the current page's engine process ended: nothing of it shows
    // The window's CurrentViewState: 1 is the Normal view, 3 the preview, and 0 stays when no
    // current page has a window.
    qint32 view = 0;
    // The pane that edit commands go to, numbered as in IsEditPossible.
    quint8 editPane = 0;
};

State readState() {
    State state;
    state.project = TheProject().IsCreated();
    const qint32 documents = openDocumentCount();
    const QString key = GetCurrentPageKey();
    state.editPane = editorHost().GetEditCommandPane();
    // Stays true when there is no current page to look at; editing then depends on the pane and on
    // the number of open documents.
    bool normalView = true;
    if (!key.isEmpty() && documents > 0) {
        frmDocument& window = documentForMenu(key, "ResetUI");
        state.view = window.CurrentViewState();
        // A page whose engine process ended shows only the HTML view's source, if anything: the
        // commands that need its document are not possible.
        const bool shown = !window.PageLost() || window.HasSourceEdits();
        state.pageOpen = shown;
        normalView = state.view == 1 && shown;
        state.notPreview = state.view != 3 && shown;
        state.undoRedoPossible = state.editPane == 0 && shown;
        // False for a lost page that still has edits in its HTML view, since that source can be
        // shown and worked on.
        state.pageLost = !shown;
    }
    // With the project explorer (1) or the task list (3) as the edit pane, editing is off even
    // though a page is open in the Normal view.
    state.editing = (state.editPane == 0 || state.editPane == 2) && documents > 0 && normalView;
    return state;
}

// Applies one State to the command bar. It keeps references to both, so they must outlive it.
class Reset {
public:
    Reset(CommandBar& bar, const State& state) : m_bar(bar), m_state(state) {}

    void run() {
        // Every band whose commands act on the page being edited; a menu or a drop-down that
        // would only offer disabled entries is disabled itself.
        for (const char* name :
             {"Format", "Layering", "Forms", "mnuInsert", "Insert", "Insert Advanced", "mnuTable", "Standard",
              "Table", "mnuFormat", "mnuFormatLayering", "mnuInsertAutoText", "mnuInsertFormFields",
              "mnuInsertLineBreaks", "mnuInsertAdvanced"}) {
            CommandBand& band = m_bar.band(QString::fromLatin1(name));
            for (int i = 0; i < band.toolCount(); ++i)
                applyRule(band, band.tool(i));
        }
        // Has to come after the bands: it overrides what the general rule set, and it reads the
        // Undo and Redo states that the rule gave the Standard band.
        singleTools();
    }

private:
    // The first branch that fits decides, so their order matters. Cut, Copy and Paste follow the
    // edit pane in every band, but Delete does so only in Standard. In the table bands,
    // InsertTable alone can be enabled. What no branch names follows editing; that first turns off
    // Save Project on the Standard toolbar when no page is edited, and singleTools then sets it by
    // the project.
    void applyRule(const CommandBand& band, CommandTool& tool) {
        const qint32 id = tool.id();
        const QString& name = band.name();
        const bool standard = name == QLatin1String("Standard");
        const bool layering = name == QLatin1String("Layering") || name == QLatin1String("mnuFormatLayering");
        if (id == Tool::Cut || id == Tool::Copy || id == Tool::Paste || (standard && id == Tool::Delete))
            tool.setEnabled(IsEditPossible(static_cast<qint16>(id), m_state.editPane));
        else if (standard && (id == Tool::NewPage || id == Tool::NewProject))
            makeNewButton(tool, !m_state.project);
        else if (standard && (id == Tool::Undo || id == Tool::Redo))
            tool.setEnabled(
                undoRedo(id == Tool::Undo ? Platform::Html::Cmd::Undo : Platform::Html::Cmd::Redo));
        else if (standard && id == Tool::PublishWebSite)
            tool.setEnabled(m_state.project);
        else if (id == Tool::InsertBookmark || id == Tool::InsertLink || layering)
            tool.setEnabled(false);
        else if (name == QLatin1String("mnuTable") || name == QLatin1String("Table"))
            tool.setEnabled(id == Tool::InsertTable && m_state.editing);
        else
            tool.setEnabled(m_state.editing);
        // Latched states (bold, alignment, lists) belong to a page being edited.
        if (!m_state.editing && (name == QLatin1String("Format") || layering))
            tool.setChecked(false);
    }

    // The New button is New Project while no project exists and New Page once one does; its
    // enabled state is left as it is.
    void makeNewButton(CommandTool& tool, bool newProject) {
        const qint32 id = newProject ? Tool::NewProject : Tool::NewPage;
        // The button already has the right role, so its picture and texts are left alone. As its
        // id changes with the role, applyRule has to look for both ids.
        if (tool.id() == id)
            return;
        // The texts come from the matching entry of the New menu, which keeps button and menu
        // worded alike.
        const QString description = toolOf("mnuFileNew", id).description();
        tool.setPicture(editorHost().NewButtonPicture(newProject));
        tool.setId(id);
        tool.setDescription(description);
        tool.setToolTip(description);
    }

    bool undoRedo(qint32 command) {
        // The editor is asked only in the Normal view; in any other view both commands are off
        // without touching its document.
        if (!m_state.undoRedoPossible || m_state.view != 1)
            return false;
        frmDocument& window = documentForMenu(GetCurrentPageKey(), "ResetUI");
        return window.docDHTMLEditor->QueryStatus(command) == Platform::Html::CmdStatus::Enabled;
    }

    CommandTool& toolOf(const char* band, qint32 id) {
        return m_bar.band(QString::fromLatin1(band)).tool(QString::number(id));
    }

    // A command set here is set alike on the Standard toolbar (Open and Save Project stay usable
    // there while no page is edited), as if menu entry and button were one tool.
    void set(const char* band, std::initializer_list<qint32> ids, bool enabled) {
        CommandBand& standard = m_bar.band(QStringLiteral("Standard"));
        for (const qint32 id : ids) {
            toolOf(band, id).setEnabled(enabled);
            // Not every command has a Standard button, so a missing one is passed over. The New
            // button is left out because it changes its id between New Page and New Project, and
            // setting it here would disable it along with a menu entry.
            if (CommandTool* button = standard.findTool(id);
                button && id != Tool::NewPage && id != Tool::NewProject)
                button->setEnabled(enabled);
        }
    }

    // The order counts in places: New Folder copies the state that New Page was given just before
    // it.
    void singleTools() {
        const bool project = m_state.project;
        const bool editing = m_state.editing;
        set("mnuFile", {Tool::SaveProject, Tool::SaveProjectAs}, project);
        set("mnuFile", {Tool::SavePageAs, Tool::ProjectProperties}, editing);
        // Possible in the preview or while editing. View 2 gives notPreview true and editing
        // false, so both are off; view 3 gives notPreview false, so both are on, provided a
        // document is open and the page is not lost. They are set directly and so leave the
        // Standard toolbar untouched.
        for (const qint32 id : {Tool::CreateThumbnail, Tool::SetDefaultTemplate})
            toolOf("mnuFile", id)
                .setEnabled(openDocumentCount() > 0 && !m_state.pageLost && (!m_state.notPreview || editing));
        set("mnuFile", {Tool::FileNewMenu, Tool::OpenProject, Tool::Exit}, true);
        set("mnuFile", {Tool::PublishWebSite}, project);
        set("mnuFile", {Tool::Print}, m_state.pageOpen);
        set("mnuFileNew", {Tool::NewPage}, project);
        set("mnuFileNew", {Tool::NewFolder}, toolOf("mnuFileNew", Tool::NewPage).enabled());
        set("mnuFileNew", {Tool::NewTask}, project);
        set("mnuFilePublish",
            {Tool::PublishTrialHost, Tool::PublishViaProvider, Tool::PublishViaFtp, Tool::PublishAsHtml},
            project);
        set("mnuEdit", {Tool::SelectAll, Tool::Find, Tool::Replace}, m_state.notPreview);
        // Copied from the toolbar, so the editor is not queried a second time and menu and button
        // agree.
        for (const qint32 id : {Tool::Undo, Tool::Redo})
            toolOf("mnuEdit", id).setEnabled(toolOf("Standard", id).enabled());
        set("mnuView", {Tool::ShowBorders, Tool::ShowTags}, editing);
        set("Insert", {Tool::InsertLineBreak}, editing);
        set("mnuInsertLineBreaks",
            {Tool::InsertLineBreak, Tool::InsertLineBreakClearLeft, Tool::InsertLineBreakClearRight,
             Tool::InsertLineBreakClearBoth},
            editing);
        set("mnuFormat", {Tool::RemoveFormatting}, editing);
        set("mnuTools", {Tool::VerifyLinks, Tool::SnapToGrid}, editing);
        for (const qint32 id :
             {Tool::Cascade, Tool::TileHorizontally, Tool::TileVertically, Tool::CloseAllPages})
            toolOf("mnuWindow", id).setEnabled(openDocumentCount() > 0);
        set("mnuHelp", {Tool::HelpContents}, true);
    }

    CommandBar& m_bar;
    const State& m_state;
};

} // namespace

void ResetUI() {
    // Stands outside the trapped part, so it lasts until the function returns, also when an error
    // cuts the update short.
    const UIUpdateHold hold;
    TamselProject::trapErrors(QStringLiteral("AppMain.ResetUI"), [] {
        CommandBar* bar = editorHost().CommandBar();
        if (!bar)
            return;
        // A named variable and not a temporary, because Reset only refers to it.
        const State state = readState();
        Reset(*bar, state).run();
        // Reported once, after every tool has its final state.
        editorHost().ToolStatesChanged();
    });
}

// Puts itself on top of the stack. The function is kept and not its result, so whatever it refers
// to must stay valid as long as this object lives.
KnownSelectionType::KnownSelectionType(const HtmlEditor* editor, std::function<QString()> type)
    : m_editor(editor), m_type(std::move(type)), m_outer(g_knownSelectionType) {
    g_knownSelectionType = this;
}

KnownSelectionType::~KnownSelectionType() {
    // Restores the object that was on top before, which is right only if objects end in the
    // reverse order of their creation, as local variables do.
    g_knownSelectionType = m_outer;
}

std::optional<QString> KnownSelectionType::of(const HtmlEditor* editor) {
    // Searches from the innermost object outwards, so the newest one for an editor decides. The
    // type is worked out anew at each call; nullopt tells the caller to ask the document itself.
    for (const KnownSelectionType* known = g_knownSelectionType; known; known = known->m_outer)
        if (known->m_editor == editor)
            return known->m_type();
    return std::nullopt;
}

// Starts from false, and an error leaves it so: a command whose state cannot be found out counts
// as not possible.
bool IsEditPossible(qint16 nToolID, qint32 lPane) {
    bool possible = false;
    TamselProject::trapErrors(QStringLiteral("AppMain.IsEditPossible"), [&] {
        // Context menu ids lie a fixed offset above the main ones; taking it off lets both share
        // the same rules.
        const qint16 command = Tool::ContextRange.contains(nToolID)
                                   ? static_cast<qint16>(nToolID - Tool::ContextEditOffset)
                                   : nToolID;
        // Relies on Cut, Copy, Paste and Delete having ids in one unbroken range; any other
        // command is answered with false.
        if (command < Tool::Cut || command > Tool::Delete)
            return;
        switch (lPane) {
        case 0:
        case 2:
            possible = editorEditPossible(command, currentNormalEditor());
            break;
        case 1:
            possible = projectExplorerEditPossible(command);
            break;
        case 3:
            possible = taskListEditPossible(command);
            break;
        default:
            break;
        }
    });
    return possible;
}

} // namespace TamselEditor
