// The main window's editing menus: Edit, View, Insert, Format, Table, Tools, Window and the
// context menu, and the states they are given just before they open.
#include "frmMDIMain.h"

#include "CommandAvailability.h"
#include "FunctionLibrary/PathFunctions.h"
#include "FunctionLibrary/TextFunctions.h"
#include "MainWindowServices.h"
#include "MenuLayout.h"
#include "Platform/Html/EditCommands.h"
#include "Platform/Ui/CommandBand.h"
#include "Platform/Ui/CommandBar.h"
#include "Platform/Ui/CommandTool.h"
#include "Platform/Ui/ModalDialogs.h"
#include "Platform/Ui/TreeWidgetView.h"
#include "Platform/Ui/WaitCursor.h"
#include "SourceEditing.h"
#include "core/CBrand.h"
#include "core/HelpTopics.h"
#include "core/Settings.h"
#include "core/ToolIds.h"
#include "core/WebPages.h"
#include "cvProj/Page.h"
#include "cvProj/Pages.h"
#include "cvProj/Project.h"
#include "cvProj/Section.h"
#include "cvProj/Sections.h"
#include "cvProj/Task.h"
#include "cvProj/Tasks.h"
#include "cvProj/WebSite.h"
#include "cvProj/WebSites.h"
#include "frmWindows.h"

#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QTreeWidget>
#include <array>
#include <string_view>
#include <utility>

namespace TamselMainWindow {

namespace Tool = TamselCore::Tool;

using Platform::Ui::CommandBand;
using Platform::Ui::CommandBar;
using Platform::Ui::CommandTool;
using TamselCore::CBrand;
using TamselCore::Settings;
namespace Cmd = Platform::Html::Cmd;
namespace CmdStatus = Platform::Html::CmdStatus;

namespace {

// Returns a reference into the bar itself, not a copy, so a state set on the result changes the
// live menu.
CommandTool& toolOf(CommandBar& bar, const QString& band, qint32 id) {
    return bar.band(band).toolById(id);
}

// The kind letter of a project item key: the first letter of its last five characters.
QString kindOf(const QString& key) {
    // A key ends in a part of five characters that starts with the kind letter: for a key ending
    // in "P0012" the character five from the end is "P". A key shorter than five characters, such
    // as that of no selection, gives an empty string, which matches none of the kinds compared in
    // this class.
    return key.size() >= 5 ? QString(key.at(key.size() - 5)) : QString();
}

// The editing command of each Edit tool that acts on the page editor.
qint32 editCommandOf(qint32 lToolID) {
    static const std::array<std::pair<qint32, qint32>, 7> commands{{{Tool::Undo, Cmd::Undo},
                                                                    {Tool::Redo, Cmd::Redo},
                                                                    {Tool::Cut, Cmd::Cut},
                                                                    {Tool::Copy, Cmd::Copy},
                                                                    {Tool::Paste, Cmd::Paste},
                                                                    {Tool::Delete, Cmd::Delete},
                                                                    {Tool::SelectAll, Cmd::SelectAll}}};
    for (const auto& [id, command] : commands)
        if (id == lToolID)
            return command;
    // A tool without an entry in the table gets 0. Find and Replace have none, because EditPage
    // hands them to the search dialog before it asks for a command.
    return 0;
}

// The editing command of each Format tool; 0 for the tools that run none.
qint32 formatCommandOf(qint32 lToolID) {
    // The table only translates ids. How a command is run (with a text, with a colour, with a
    // table check) is chosen in MenuFormat from the range the tool id lies in, so a new tool needs
    // a place in both. Theme has no entry: it gets 0, and its branch there does not use the
    // command.
    static const std::array<std::pair<qint32, qint32>, 25> commands{{
        {Tool::BlockFormat, Cmd::SetBlockFmt},
        {Tool::FontName, Cmd::SetFontName},
        {Tool::FontSize, Cmd::SetFontSize},
        {Tool::Bold, Cmd::Bold},
        {Tool::Italic, Cmd::Italic},
        {Tool::Underline, Cmd::Underline},
        {Tool::ForegroundColor, Cmd::SetForeColor},
        {Tool::BackgroundColor, Cmd::SetBackColor},
        {Tool::AlignLeft, Cmd::JustifyLeft},
        {Tool::Center, Cmd::JustifyCenter},
        {Tool::AlignRight, Cmd::JustifyRight},
        {Tool::BulletedList, Cmd::UnorderList},
        {Tool::NumberedList, Cmd::OrderList},
        {Tool::Outdent, Cmd::Outdent},
        {Tool::Indent, Cmd::Indent},
        {Tool::AbsolutePositioning, Cmd::MakeAbsolute},
        {Tool::LockPosition, Cmd::LockElement},
        {Tool::BringToFront, Cmd::BringToFront},
        {Tool::SendToBack, Cmd::SendToBack},
        {Tool::BringForward, Cmd::BringForward},
        {Tool::SendBackward, Cmd::SendBackward},
        {Tool::BehindText, Cmd::SendBelowText},
        {Tool::FrontOfText, Cmd::BringAboveText},
        {Tool::RemoveFormatting, Cmd::RemoveFormat},
        {Tool::RemoveLink, Cmd::Unlink},
    }};
    for (const auto& [id, command] : commands)
        if (id == lToolID)
            return command;
    return 0;
}

// The editing command of each Table tool from Insert Row on.
qint32 tableCommandOf(qint32 lToolID) {
    // The position in this array is the tool id minus InsertRow, so the order must be that of the
    // tool ids: InsertRow + 2 picks the third command, InsertCol. A tool id put between InsertRow
    // and SplitCell needs its command at the same place here, and at() throws if the id range
    // grows beyond the array.
    static const std::array<qint32, 8> commands{Cmd::InsertRow,  Cmd::DeleteRows, Cmd::InsertCol,
                                                Cmd::DeleteCols, Cmd::InsertCell, Cmd::DeleteCells,
                                                Cmd::MergeCells, Cmd::SplitCell};
    return lToolID >= Tool::InsertRow && lToolID <= Tool::SplitCell
               ? commands.at(static_cast<std::size_t>(lToolID - Tool::InsertRow))
               : 0;
}

// The text dialog's kind and help context of the Insert commands that open it.
struct TextDialogCommand {
    qint32 id;
    const char* tag;
    qint32 helpContextId;
};
// MenuInsert searches this table before its own switch, so an entry here is enough to send an
// Insert tool to the text dialog, and a case for the same id in the switch would not be reached.
constexpr std::array<TextDialogCommand, 4> kTextDialogs{{
    {Tool::InsertCopyright, "4", TamselCore::HelpTopic::Copyright},
    {Tool::InsertDatestamp, "2", TamselCore::HelpTopic::Datestamp},
    {Tool::InsertHtml, "3", TamselCore::HelpTopic::HtmlText},
    {Tool::InsertComment, "1", TamselCore::HelpTopic::Comment},
}};

} // namespace

// ---- Edit ----

void frmMDIMain::MenuEdit(qint32 lToolID) {
    // The pane that receives the command is the edit command pane, not the focus pane. The two can
    // differ: MenuContextEdit sets the first from the second for the length of one call and then
    // puts it back to the editor, which is also the default branch here.
    runGuarded("MenuEdit", [&] {
        switch (PaneState::GetEditCommandPane()) {
        case PaneState::ProjectExplorer:
            EditProjectExplorer(lToolID);
            break;
        case PaneState::TaskList:
            EditTaskList();
            break;
        default:
            EditPage(lToolID);
            break;
        }
    });
    // Stands after the guarded block, so the download time is also brought up to date when a
    // handler returned early or the command went to the project tree or the task list.
    m_services.UpdateDownloadTime();
}

// The key is stored in the item's first column under KeyRole. With no current item the result is
// empty, and kindOf then gives no kind either.
QString frmMDIMain::SelectedProjectKey() const {
    const QTreeWidgetItem* node = tvwProjectExplorer->currentItem();
    return node ? node->data(0, Platform::Ui::TreeWidgetView::KeyRole).toString() : QString();
}

// Cut, Copy and Paste move pages by file name: Cut and Copy put the name of the page's file on the
// project clipboard, and PasteProjectPage later makes a new page from that file. After a removal
// the tree is refreshed and the current page is moved, because the page it named may be the one
// that went.
void frmMDIMain::EditProjectExplorer(qint32 lToolID) {
    const QString key = SelectedProjectKey();
    const QString kind = kindOf(key);
    switch (lToolID) {
    case Tool::Cut:
        // The window is closed while the key still names an item of the project, before that item
        // is removed below.
        if (m_services.OpenDocumentCount() > 0)
            m_services.CloseDocumentWindow(key);
        // Cut takes only pages out of the project; an item of another kind stays. The file name
        // has to be read before RemoveProjectItem, since the page is looked up by a key that is
        // gone afterwards.
        if (kind == QLatin1String("P")) {
            if (const auto page = m_services.GetPage(key))
                m_services.SetClipboardPageFile(page->Filename());
            m_services.RemoveProjectItem(key);
        }
        m_services.RefreshProjectExplorer();
        MoveCurrentPageToFirst();
        break;
    case Tool::Copy:
        if (kind == QLatin1String("P")) {
            const auto page = m_services.GetPage(key);
            if (!page)
                return;
            // Paste copies from the file, not from the editor. An open page is therefore saved
            // first, or the copy would lack what was typed since the last save.
            if (m_services.IsDocumentOpen(key))
                m_services.SavePageDocument(page);
            m_services.SetClipboardPageFile(page->Filename());
        }
        break;
    case Tool::Paste:
        PasteProjectPage();
        break;
    case Tool::Delete:
        if (kind == QLatin1String("F")) {
            const int answer = Platform::Ui::msgBox(
                QStringLiteral("Deleting this folder will also delete any pages or sub-folders contained in "
                               "it.\r\n\r\nDo you want to continue?"),
                Platform::Ui::vbYesNo | Platform::Ui::vbExclamation, CBrand::instance().FormCaption(), this);
            if (answer == Platform::Ui::vbYes)
                m_services.RemoveChildItems(key);
        } else if (kind == QLatin1String("P")) {
            // A page goes with its window and cannot be brought back: the user confirms it.
            const auto page = m_services.GetPage(key);
            // If the key finds no page the question is still asked, with "this page" in place of
            // the quoted name.
            const QString name =
                page ? FunctionLibrary::QuoteText(page->Name()) : QStringLiteral("this page");
            const int answer = Platform::Ui::msgBox(
                QStringLiteral("Deleting the page %1 will remove it from the project and close its "
                               "window.\r\n\r\nDo you want to continue?")
                    .arg(name),
                Platform::Ui::vbYesNo | Platform::Ui::vbExclamation, CBrand::instance().FormCaption(), this);
            // Any answer but Yes leaves the method here, so the tree and the current page stay as
            // they were too.
            if (answer != Platform::Ui::vbYes)
                return;
            m_services.RemoveProjectItem(key);
        } else {
            m_services.RemoveProjectItem(key);
        }
        m_services.RefreshProjectExplorer();
        MoveCurrentPageToFirst();
        break;
    default:
        break;
    }
}

// A page waiting on the project clipboard becomes a new page, a copy, in the selected web site or
// folder (a selected page's own). The waiting page is used up only when the copy was added.
void frmMDIMain::PasteProjectPage() {
    const QString file = m_services.ClipboardPageFile();
    if (file.isEmpty())
        return;
    // A page's key starts with the key of its owner, so taking off the last five characters leads
    // to the web site or folder that holds it. For example, "W0001F0002P0003" becomes
    // "W0001F0002", whose kind is "F", and the copy goes into that folder.
    QString key = SelectedProjectKey();
    if (kindOf(key) == QLatin1String("P"))
        key.chop(5);
    // At most one of site and folder is set, and InsertPageCopy receives both, so the empty one
    // tells it which kind of owner the copy gets. A key of another kind, or one that finds
    // nothing, leaves pages empty and ends the paste.
    std::shared_ptr<cvProj::WebSite> site;
    std::shared_ptr<cvProj::Section> folder;
    std::shared_ptr<cvProj::Pages> pages;
    if (kindOf(key) == QLatin1String("W")) {
        site = m_services.GetWebSite(key);
        if (site)
            pages = site->Pages();
    } else if (kindOf(key) == QLatin1String("F")) {
        folder = m_services.GetFolder(key);
        if (folder)
            pages = folder->Pages();
    }
    if (!pages)
        return;
    // The count is taken before the copy so that success can be checked twice: InsertPageCopy must
    // return 0 and the list must have grown. If it held 3 pages and still holds 3, nothing was
    // added and the clipboard keeps its page for another try.
    const qint32 before = pages->Count();
    QString copyName = FunctionLibrary::GetFileName(file);
    QString title;
    if (m_services.InsertPageCopy(file, site, folder, copyName, title) != 0 || pages->Count() <= before)
        return;
    // Pages are counted from 1, so Item(Count()) is the last one. This relies on the new page
    // being added at the end of the list.
    m_services.SetCurrentPageKey(pages->Item(pages->Count())->ID());
    // Emptying the clipboard makes a second Paste do nothing until another page is cut or copied.
    m_services.SetClipboardPageFile(QString());
    m_services.RefreshProjectExplorer();
}

// After a Cut or Delete the current page is the first page of the first web site, or of its first
// folder; the page is not opened.
void frmMDIMain::MoveCurrentPageToFirst() {
    // Item counts from 1 and gives null here when the project has no web site; the current page
    // key is then left as it is.
    const auto site = m_services.ProgramProject().WebSites()->Item(1);
    if (!site)
        return;
    if (site->Pages()->Count() > 0) {
        m_services.SetCurrentPageKey(site->Pages()->Item(1)->ID());
        return;
    }
    // Reached only when the first web site has no pages of its own. Just its first folder is
    // looked at: if that is empty as well, the current page key does not change, even when a later
    // folder holds pages.
    if (site->Sections()->Count() > 0) {
        const auto folder = site->Sections()->Item(1);
        if (folder->Pages()->Count() > 0)
            m_services.SetCurrentPageKey(folder->Pages()->Item(1)->ID());
    }
}

// Removing the selected task is the one edit action of this pane, which is why no tool id is
// passed in. The row goes from the list first, then the task from the project.
void frmMDIMain::EditTaskList() {
    QTreeWidgetItem* row = lvwTasks->currentItem();
    if (!row)
        return;
    // The key must be read before the row is deleted, because it is stored in the row. Deleting a
    // QTreeWidgetItem also takes it out of its tree, so no separate removal is needed.
    const QString key = row->data(0, Platform::Ui::TreeWidgetView::KeyRole).toString();
    delete row;
    cvProj::Project& project = m_services.ProgramProject();
    const auto task = m_services.FindTask(key);
    if (!task)
        return;
    // Tasks are removed by position, counted from 1, so the loop walks the list until it meets the
    // task found by key: the third task ends with position 3.
    int position = 1;
    for (const auto& each : *project.Tasks()) {
        if (each == task)
            break;
        ++position;
    }
    project.Tasks()->Remove(position);
    // Without this mark the project would not count as changed by the removal.
    project.setIsDirty(true);
}

// Sends a command to the view that is showing: the source box takes it through SourceEditing, the
// Normal view takes it as an editing command of the HTML editor. Find and Replace come first
// because their dialog is opened without asking for an open page.
void frmMDIMain::EditPage(qint32 lToolID) {
    if (lToolID == Tool::Find || lToolID == Tool::Replace) {
        m_services.ShowFindReplace(lToolID);
        return;
    }
    // The test relies on the ids from Undo to SelectAll following one another; an id outside that
    // range is ignored.
    if (lToolID < Tool::Undo || lToolID > Tool::SelectAll)
        return;
    if (m_services.OpenDocumentCount() == 0 || m_services.GetCurrentPageKey().isEmpty())
        return;
    // View state 1 is the Normal view. In another state the command belongs to the source text,
    // and the method ends there even if that view has no source box, so it does not reach the HTML
    // editor behind it.
    if (m_services.CurrentViewState() != 1) {
        if (QPlainTextEdit* source = m_services.CurrentSourceBox())
            SourceEditing::Act(*source, lToolID);
        return;
    }
    const qint32 command = editCommandOf(lToolID);
    // The status is asked again at this moment rather than taken from the menu, whose states were
    // set earlier and may no longer fit the selection.
    if (m_services.CurrentStatus(command) == CmdStatus::Enabled)
        m_services.CurrentExec(command);
}

void frmMDIMain::SetEditMenu() {
    SetEditMenuItems();
}

// Fills two menus from two panes: the Edit menu follows the edit command pane, the context menu
// follows the focus pane. Only enabled states are changed here, not visibility, so SetContextMenu
// can call this more than once.
void frmMDIMain::SetEditMenuItems() {
    CommandBand& edit = barMain->band(QStringLiteral("mnuEdit"));
    const quint8 editPane = PaneState::GetEditCommandPane();
    // Stays null when the command pane is not the editor, and also when the editor has no source
    // box. Both cases end in the last branch, which asks IsEditPossible for four entries and
    // leaves Undo, Redo and Select All as they are.
    QPlainTextEdit* source = editPane == PaneState::Editor ? m_services.CurrentSourceBox() : nullptr;
    if (editPane == PaneState::TaskList) {
        edit.toolById(Tool::Delete).setEnabled(lvwTasks->currentItem() != nullptr);
    } else if (source) {
        // The source box can answer for all seven commands itself, through the counterpart of the
        // SourceEditing::Act call that EditPage later makes with the same ids.
        for (const qint32 id :
             {Tool::Undo, Tool::Redo, Tool::Cut, Tool::Copy, Tool::Paste, Tool::Delete, Tool::SelectAll})
            edit.toolById(id).setEnabled(SourceEditing::CanAct(*source, id));
    } else {
        for (const qint16 id : {Tool::Cut, Tool::Copy, Tool::Paste, Tool::Delete})
            edit.toolById(id).setEnabled(m_services.IsEditPossible(id, editPane));
    }
    CommandBand& context = barMain->band(QStringLiteral("mnuContext"));
    const quint8 focusPane = PaneState::GetFocusPane();
    // IsEditPossible is asked with the context menu's own ids here and with the Edit menu's ids
    // above, so it has to know both sets.
    for (const qint16 id : {Tool::ContextCut, Tool::ContextCopy, Tool::ContextPaste, Tool::ContextDelete})
        context.toolById(id).setEnabled(m_services.IsEditPossible(id, focusPane));
}

// ---- View and Tools ----

// Properties: the dialog of what the focused pane shows (the page's element, the project item, the
// task).
void frmMDIMain::showPropertiesOfFocusPane() {
    switch (PaneState::GetFocusPane()) {
    case PaneState::Editor:
    case PaneState::PageExplorer:
        // The element dialog works on the selected element, so the one at the caret is chosen
        // first if there is none. The other panes have their own selection and need no such step.
        runGuarded("MenuView", [this] { m_services.SelectElementAtCaretWhenNone(); });
        m_services.ShowElementDialog();
        break;
    case PaneState::ProjectExplorer:
        m_services.ShowProjectObjectDialog();
        break;
    case PaneState::TaskList:
        m_services.ShowTaskDialog();
        break;
    default:
        break;
    }
}

void frmMDIMain::MenuView(qint32 lToolID) {
    Platform::Ui::WaitCursor wait;
    const bool pageOpen = !m_services.GetCurrentPageKey().isEmpty();
    CommandBand& view = barMain->band(QStringLiteral("mnuView"));
    switch (lToolID) {
    case Tool::Properties:
        showPropertiesOfFocusPane();
        break;
    case Tool::ElementHtml:
        m_services.ShowElementHTML();
        break;
    case Tool::ShowBorders:
    case Tool::ShowTags:
        if (!pageOpen)
            return;
        runGuarded("MenuView", [&] {
            // Both options are handled alike: the new value is the opposite of the entry's check
            // mark, and afterwards both marks are read back from the view. If Show Borders is
            // unchecked, true is requested; should the view still report false, the mark stays
            // clear instead of showing what was only asked for.
            const PageViewOption option =
                lToolID == Tool::ShowBorders ? PageViewOption::ShowBorders : PageViewOption::ShowDetails;
            m_services.SetCurrentViewOption(option, !view.toolById(lToolID).checked());
            view.toolById(Tool::ShowBorders)
                .setChecked(m_services.CurrentViewOption(PageViewOption::ShowBorders));
            view.toolById(Tool::ShowTags)
                .setChecked(m_services.CurrentViewOption(PageViewOption::ShowDetails));
        });
        break;
    case Tool::Refresh:
        if (m_services.OpenDocumentCount() > 0 && pageOpen)
            runGuarded("MenuView", [this] { m_services.RefreshCurrentPage(); });
        break;
    case Tool::PreviewWithFirstBrowser:
    case Tool::PreviewWithSecondBrowser:
        PreviewWith(lToolID);
        break;
    case Tool::ProjectExplorer:
    case Tool::PageExplorer:
    case Tool::TaskExplorer:
        TogglePane(lToolID);
        break;
    default:
        // Relies on the toolbar entries having consecutive ids from FormatToolbar to TableToolbar,
        // the same order SetViewMenu uses for their check marks.
        if (lToolID >= Tool::FormatToolbar && lToolID <= Tool::TableToolbar)
            ToggleToolbar(lToolID);
        break;
    }
}

// Starts the browser on the current page's file, handed over as one argument so that a path with
// spaces stays whole, and waits for its verdict.
void frmMDIMain::PreviewWith(qint32 lToolID) {
    const QString browser = lToolID == Tool::PreviewWithFirstBrowser ? Settings::instance().IEFilename
                                                                     : Settings::instance().NNFilename;
    // Nothing is started without a current page, without a browser in the settings, or when the
    // browser's path does not lead to an existing file, for instance after it was uninstalled.
    if (m_services.GetCurrentPageKey().isEmpty() || browser.isEmpty() || !QFileInfo(browser).isFile())
        return;
    m_services.UpdateOpenPageProperties();
    runGuarded("MenuView", [&] {
        // A browser that cannot show the page (the desktop's opener finding no web browser) says so.
        TamselCore::ShowPageInBrowser(this, browser, m_services.CurrentDocumentPath());
    });
}

// The check marks of the panes and toolbars follow what is shown; Refresh and Preview With
// follow the open pages.
void frmMDIMain::SetViewMenu() {
    CommandBand& view = barMain->band(QStringLiteral("mnuView"));
    // isHidden tells whether the pane itself was hidden. isVisible would also be false while the
    // window around it is not shown, and the check marks would then be wrong.
    view.toolById(Tool::ProjectExplorer).setChecked(!tvwProjectExplorer->isHidden());
    view.toolById(Tool::PageExplorer).setChecked(!tvwPageExplorer->isHidden());
    view.toolById(Tool::TaskExplorer).setChecked(!barTask->isHidden());
    const bool windows = m_services.OpenDocumentCount() > 0;
    const bool pageOpen = !m_services.GetCurrentPageKey().isEmpty();
    view.toolById(Tool::Refresh)
        .setEnabled(windows && pageOpen && m_services.CurrentViewState() != 2 &&
                    m_services.HasCurrentDocument());
    // Borders and tags show in the Normal view of a page.
    const bool normalView =
        windows && pageOpen && m_services.HasCurrentDocument() && m_services.CurrentViewState() == 1;
    for (const qint32 id : {Tool::ShowBorders, Tool::ShowTags})
        view.toolById(id).setEnabled(normalView);
    CommandBand& preview = barMain->band(QStringLiteral("mnuViewPreview"));
    const Settings& settings = Settings::instance();
    // The two entries of the sub-menu must be set before the entry that opens it, which is enabled
    // below when at least one of them is. One existing browser file is therefore enough to open
    // the sub-menu.
    preview.toolById(Tool::PreviewWithFirstBrowser)
        .setEnabled(windows && QFileInfo(settings.IEFilename).isFile());
    preview.toolById(Tool::PreviewWithSecondBrowser)
        .setEnabled(windows && QFileInfo(settings.NNFilename).isFile());
    view.toolById(Tool::PreviewWithMenu)
        .setEnabled(preview.toolById(Tool::PreviewWithFirstBrowser).enabled() ||
                    preview.toolById(Tool::PreviewWithSecondBrowser).enabled());
    CommandBand& toolbars = barMain->band(QStringLiteral("mnuViewToolbars"));
    const QStringList& names = MenuLayout::ToolbarNames();
    // The position in ToolbarNames is added to FormatToolbar to get the entry: the name at index 2
    // sets the mark of FormatToolbar + 2. Reordering either the names or the ids alone would put
    // the marks on the wrong toolbars.
    for (int i = 0; i < names.size(); ++i)
        toolbars.toolById(Tool::FormatToolbar + i).setChecked(barMain->band(names[i]).visible());
    runGuarded("SetViewMenu", [&] {
        // Properties names what it acts on: in the page, the element at the caret when none was
        // chosen yet.
        const bool projectExplorer = PaneState::GetFocusPane() == PaneState::ProjectExplorer;
        if (!projectExplorer)
            m_services.SelectElementAtCaretWhenNone();
        // The kind counts only while the project tree has the focus. For the other panes
        // SetNodeMenuCaptions looks at the focus pane and the selected element instead, so an
        // empty kind will do.
        SetNodeMenuCaptions(projectExplorer ? kindOf(SelectedProjectKey()) : QString());
    });
}

void frmMDIMain::MenuTools(qint32 lToolID) {
    Platform::Ui::WaitCursor wait;
    switch (lToolID) {
    case Tool::VerifyLinks:
        m_services.ShowVerifyLinks();
        break;
    case Tool::DomainName:
        m_services.ShowWhoIs();
        break;
    case Tool::SnapToGrid:
        if (m_services.GetCurrentPageKey().isEmpty())
            return;
        runGuarded("MenuTools", [&] {
            CommandTool& snap = toolOf(*barMain, QStringLiteral("mnuTools"), Tool::SnapToGrid);
            // Works as Show Borders does in MenuView: the opposite of the check mark is requested,
            // then the mark is set from what the view reports.
            m_services.SetCurrentViewOption(PageViewOption::SnapToGrid, !snap.checked());
            snap.setChecked(m_services.CurrentViewOption(PageViewOption::SnapToGrid));
        });
        break;
    case Tool::Options:
        m_services.ShowOptions();
        break;
    default: // Spelling does nothing
        break;
    }
}

// ---- Window ----

void frmMDIMain::MenuWindow(qint32 lToolID) {
    switch (lToolID) {
    case Tool::Cascade:
        mdiArea->cascadeSubWindows();
        break;
    case Tool::TileHorizontally:
    case Tool::TileVertically:
        TileWindows(lToolID == Tool::TileHorizontally);
        break;
    case Tool::CloseAllPages:
        m_services.HideAllDocuments(false);
        break;
    default:
        if (Tool::WindowEntries.contains(lToolID)) {
            // The entry's tag holds the page key that SetWindowMenu stored there, so the window is
            // found by key and not by its place in the menu. An id without an entry gives null and
            // does nothing.
            const CommandTool* entry = barMain->band(QStringLiteral("mnuWindow")).findTool(lToolID);
            if (entry)
                m_services.BringWindowToFront(entry->tag());
        } else if (lToolID >= Tool::MoreWindows && lToolID <= Tool::WindowRange.last) {
            frmWindows dialog(m_services, this);
            dialog.exec();
        }
        break;
    }
}

// Horizontally: the windows one above the other across the whole width; otherwise side by side.
void frmMDIMain::TileWindows(bool horizontally) {
    QList<QMdiSubWindow*> windows;
    // Minimized and hidden windows take no part, so they leave no gap between the others. The
    // empty check that follows also keeps the divisions below from dividing by zero.
    for (QMdiSubWindow* window : mdiArea->subWindowList())
        if (!window->isMinimized() && window->isVisible())
            windows.append(window);
    if (windows.isEmpty())
        return;
    const QRect area = mdiArea->viewport()->rect();
    const int count = static_cast<int>(windows.size());
    for (int i = 0; i < count; ++i) {
        // A maximized window is brought back to its normal state first, so that the geometry
        // applies to it.
        windows[i]->showNormal();
        if (horizontally) {
            // Whole-number division: a height of 700 shared by 3 windows gives 233 each, at 0, 233
            // and 466, and leaves one pixel free at the bottom. The width is shared out in the
            // same way below.
            const int height = area.height() / count;
            windows[i]->setGeometry(0, i * height, area.width(), height);
        } else {
            const int width = area.width() / count;
            windows[i]->setGeometry(i * width, 0, width, area.height());
        }
    }
}

void frmMDIMain::SetWindowMenu() {
    CommandBand& band = barMain->band(QStringLiteral("mnuWindow"));
    // The first four entries are fixed; whatever an earlier opening added behind them is taken off
    // from the end. Without this the window entries would pile up each time the menu opens.
    while (band.toolCount() >= 5)
        band.removeTool(band.toolCount() - 1);
    const QString current = m_services.GetCurrentPageKey();
    const QList<PageWindowEntry> windows = m_services.OpenWindowEntries();
    for (int n = 1; n <= windows.size(); ++n) {
        // Seven windows get an entry of their own. With ten open, numbers 1 to 7 are listed and
        // the eighth place becomes More Windows; with exactly seven that entry does not appear.
        if (n == 8) {
            band.addTool(Tool::MoreWindows).setCaption(QStringLiteral("&More Windows..."));
            break;
        }
        const PageWindowEntry& window = windows.at(n - 1);
        // The id follows from the number: window 3 gets WindowEntries.first + 2. MenuWindow
        // recognises it by that range and then reads the key from the tag.
        CommandTool& entry = band.addTool(Tool::WindowEntries.first + n - 1);
        // The ampersand before the number makes the digit the entry's access key. The caption is
        // filled in last, so a "%1" within a page title is not taken for a place to fill.
        entry.setCaption(QStringLiteral("&%1 %2").arg(n).arg(window.caption));
        entry.setTag(window.key);
        entry.setDescription(QStringLiteral("Activate this page"));
        // With four fixed entries the first window is the fifth tool, so the count is 5 just after
        // it was added, and the separating line is drawn above that one alone.
        entry.setBeginGroup(band.toolCount() == 5);
        entry.setChecked(window.key == current);
    }
}

// ---- Insert ----

void frmMDIMain::MenuInsert(qint32 lToolID) {
    // Set before any dialog opens, since it applies to whichever one follows. InsertLink sets the
    // mode again by itself, to 2 when the hyperlink command is available.
    m_services.SetDialogMode(1);
    const QString page = m_services.GetCurrentPageKey();
    for (const TextDialogCommand& text : kTextDialogs)
        if (text.id == lToolID) {
            m_services.ShowTextDialog(QString::fromLatin1(text.tag), text.helpContextId);
            return;
        }
    switch (lToolID) {
    case Tool::InsertImage:
    case Tool::InsertVideo:
    case Tool::InsertLine:
    case Tool::InsertMarquee:
    case Tool::InsertAutoForm:
    case Tool::InsertActiveX:
    case Tool::InsertJavaApplet:
    case Tool::InsertPlugIn:
    case Tool::InsertScript:
    case Tool::InsertSpecialCharacters:
    case Tool::InsertTableOfContents:
        // These tools share one call; the tool id passed on decides which dialog appears.
        m_services.ShowInsertDialog(lToolID);
        break;
    case Tool::InsertForm:
        if (page.isEmpty() || !m_services.HasCurrentDocument())
            break;
        runGuarded("MenuInsert", [&] {
            // An empty paragraph collapses in HTML. The non-breaking space gives the new form a
            // line with some height, where the caret can be placed.
            m_services.InsertFormAtCursor(
                page, QStringLiteral("<form action=\"\"method=post><p>&nbsp;</p></form>"));
        });
        break;
    case Tool::InsertTextBox:
    case Tool::InsertScrollingTextBox:
    case Tool::InsertCheckBox:
    case Tool::InsertOptionButton:
    case Tool::InsertListBox:
    case Tool::InsertCommandButton:
        // A form field is offered only while an element is selected; otherwise the command does
        // nothing. The help topic is derived from the same tool id as the dialog.
        if (m_services.HasSelectedElement())
            m_services.ShowFormItemDialog(lToolID, TamselCore::HelpTopic::FormFieldOf(lToolID));
        break;
    case Tool::InsertMergeVariables:
        m_services.ShowVariables();
        break;
    case Tool::InsertBookmark:
        m_services.ShowBookmarkDialog(QString());
        break;
    case Tool::InsertLink:
        InsertLink();
        break;
    // The entry that carries the line break sub-menu acts as the plain break when it is chosen
    // itself.
    case Tool::LineBreakMenu:
    case Tool::InsertLineBreak:
        PasteLineBreak(QStringLiteral("<BR>"));
        break;
    case Tool::InsertLineBreakClearLeft:
        PasteLineBreak(QStringLiteral("<BR clear=left>"));
        break;
    case Tool::InsertLineBreakClearRight:
        PasteLineBreak(QStringLiteral("<BR clear=right>"));
        break;
    case Tool::InsertLineBreakClearBoth:
        PasteLineBreak(QStringLiteral("<BR clear=all>"));
        break;
    default: // the entries that open a sub-menu
        break;
    }
}

// The break goes in over the selection and the caret goes after it.
void frmMDIMain::PasteLineBreak(const QString& html) {
    const QString page = m_services.GetCurrentPageKey();
    if (page.isEmpty() || !m_services.HasCurrentDocument())
        return;
    // A result other than 0 means that nothing went in, so the caret must stay where it is.
    if (m_services.InsertHTMLAtCursor(page, html) != 0)
        return;
    runGuarded("MenuInsert", [this] { m_services.MoveCaretPastSelection(); });
}

// Skill level 0 hides the entry for raw HTML. The same rule hides the element's HTML entry in
// SetNodeMenuCaptions and SetContextMenu, so a change to it has to be made in all three.
void frmMDIMain::SetInsertAdvancedMenu() {
    barMain->band(QStringLiteral("mnuInsertAdvanced"))
        .toolById(Tool::InsertHtml)
        .setVisible(Settings::instance().SkillLevel != 0);
}

// The address and the target come from the dialog as two values, so an address holding "|"
// stays whole.
void frmMDIMain::InsertLink() {
    runGuarded("InsertLink", [&] {
        if (m_services.GetCurrentPageKey().isEmpty())
            return;
        QString existing;
        // The comparison with "at least Enabled" also accepts the statuses above it, so the order
        // of the CmdStatus values matters. The dialog then starts in mode 2 with the address of
        // the selected link. Below Enabled it starts in mode 1 with no address, unless the status
        // is Disabled, which ends the command before the dialog opens.
        if (m_services.CurrentStatus(Cmd::Hyperlink) >= CmdStatus::Enabled) {
            m_services.SetDialogMode(2);
            existing = m_services.SelectedLinkAddress();
        } else {
            m_services.SetDialogMode(1);
            if (m_services.CurrentStatus(Cmd::Hyperlink) == CmdStatus::Disabled)
                return;
        }
        QString address;
        QString target;
        // A cancelled dialog and an empty address end alike: the page is not touched.
        if (!m_services.RunLinkDialog(existing, address, target) || address.isEmpty())
            return;
        // The address is already known, so the editor is told not to show a prompt of its own. The
        // command takes only the address; the target is added in a second step, which finds the
        // new link by that address and so needs it to exist first.
        m_services.CurrentExec(Cmd::Hyperlink, Platform::Html::ExecOption::DontPromptUser, address);
        if (!target.isEmpty())
            m_services.SetTargetOfNewLink(address, target);
    });
}

// ---- Format ----

void frmMDIMain::MenuFormat(qint32 lToolID) {
    // Each group of tools is recognised by its range of ids and run in its own way, so the ids
    // within a group must stay consecutive. The command is looked up once for all of them.
    runGuarded("MenuFormat", [&] {
        if (m_services.GetCurrentPageKey().isEmpty())
            return;
        const qint32 command = formatCommandOf(lToolID);
        if (lToolID >= Tool::BlockFormat && lToolID <= Tool::FontSize) {
            if ((m_services.CurrentStatus(command) & 3) == 0)
                return;
            // The chosen value is read from the list on the Format toolbar, whichever way the
            // command was started.
            QString text = toolOf(*barMain, QStringLiteral("Format"), lToolID).text();
            // The list shows points, whereas the size of an HTML font is a step from 1 to 7, so
            // the text is converted before it is handed to the editor.
            if (lToolID == Tool::FontSize)
                text = QString::number(m_services.PointSizeToFontSize(text));
            m_services.CurrentExec(command, Platform::Html::ExecOption::DontPromptUser, text);
        } else if (lToolID >= Tool::Bold && lToolID <= Tool::Underline) {
            // Tests for "not Disabled" rather than "Enabled": a command already in effect has
            // another status, and it must still run so that bold text can be made plain again.
            if (m_services.CurrentStatus(command) != CmdStatus::Disabled)
                m_services.CurrentExec(command, Platform::Html::ExecOption::DontPromptUser);
        } else if (lToolID == Tool::ForegroundColor || lToolID == Tool::BackgroundColor) {
            FormatColor(lToolID, command);
        } else if ((lToolID >= Tool::AlignLeft && lToolID <= Tool::Indent) ||
                   lToolID == Tool::RemoveFormatting || lToolID == Tool::RemoveLink) {
            FormatParagraph(lToolID, command);
        } else if (lToolID == Tool::Theme) {
            m_services.ChooseTheme();
        } else if (lToolID >= Tool::AbsolutePositioning && lToolID <= Tool::FrontOfText) {
            if (m_services.CurrentStatus(command) != CmdStatus::Disabled)
                m_services.CurrentExec(command);
            // Runs even when the command was disabled, so that the state of the buttons is brought
            // in line with the page in either case.
            m_services.UpdateDocumentUI(m_services.GetCurrentPageKey());
        }
    });
}

// A named colour is applied by its name, any other by its value.
void frmMDIMain::FormatColor(qint32 lToolID, qint32 command) {
    // Checked before the colour dialog, so that the user is not asked for a colour that could not
    // be applied.
    if (m_services.CurrentStatus(command) == CmdStatus::Disabled)
        return;
    QString name;
    QString value;
    m_services.PickColor(lToolID == Tool::ForegroundColor ? QStringLiteral("Text Foreground Color")
                                                          : QStringLiteral("Text Background Color"),
                         name, value);
    const QString colour = name.isEmpty() ? value : name;
    // With neither a name nor a value no colour was chosen, and the text keeps the one it has.
    if (!colour.isEmpty())
        m_services.CurrentExec(command, Platform::Html::ExecOption::DoDefault, colour);
}

// A selected table is aligned through its own align attribute; the other paragraph commands
// leave a table alone.
void frmMDIMain::FormatParagraph(qint32 lToolID, qint32 command) {
    // The tag name is compared in capitals and with case, so SelectedTagName must deliver it that
    // way. The attribute moves the table itself, whereas the justify commands work on paragraphs.
    if (m_services.SelectedTagName() == QLatin1String("TABLE")) {
        if (lToolID == Tool::AlignLeft)
            m_services.SetSelectedAttribute(QStringLiteral("align"), QStringLiteral("left"));
        else if (lToolID == Tool::Center)
            m_services.SetSelectedAttribute(QStringLiteral("align"), QStringLiteral("center"));
        else if (lToolID == Tool::AlignRight)
            m_services.SetSelectedAttribute(QStringLiteral("align"), QStringLiteral("right"));
        return;
    }
    if (m_services.CurrentStatus(command) != CmdStatus::Disabled)
        m_services.CurrentExec(command);
}

// The entries follow the Format and Layering toolbars' buttons, which the editor keeps up to date
// while a page is edited in the Normal view: entry and button are one command. Nothing can be
// formatted without a page or in the HTML view.
void frmMDIMain::SetFormatMenu() {
    const bool editing = !m_services.GetCurrentPageKey().isEmpty() && m_services.HasCurrentDocument() &&
                         m_services.CurrentViewState() == 1;
    bool layering = false;
    // Two passes with the same rule, one for each pair of menu and toolbar. The layering pass also
    // notes whether any of its entries can be used, which decides after the loop whether its
    // sub-menu opens.
    for (const auto& [menu, toolbar] :
         {std::pair{"mnuFormatLayering", "Layering"}, {"mnuFormat", "Format"}}) {
        CommandBand& entries = barMain->band(QString::fromLatin1(menu));
        const CommandBand& buttons = barMain->band(QString::fromLatin1(toolbar));
        for (int i = 0; i < entries.toolCount(); ++i) {
            CommandTool& entry = entries.tool(i);
            // Entry and button are matched by tool id. Both states are combined with editing,
            // because outside the Normal view the buttons may still show those of the page edited
            // last.
            if (const CommandTool* button = buttons.findTool(entry.id())) {
                entry.setEnabled(editing && button->enabled());
                entry.setChecked(editing && button->checked());
                // The menu name is a plain character pointer here; the string_view makes this a
                // comparison of the text and not of two addresses.
                layering = layering || (menu == std::string_view("mnuFormatLayering") && entry.enabled());
            } else if (entry.id() != Tool::RemoveLink) {
                // An entry without a button has no state to follow and depends on editing alone.
                // Remove Link is left out because its state comes from the editor at the end of
                // this method.
                entry.setEnabled(editing);
            }
        }
    }
    CommandTool& layeringMenu = toolOf(*barMain, QStringLiteral("mnuFormat"), Tool::LayeringMenu);
    // Has to come after the loop, whose pass over the Format menu may set this same entry by the
    // general rule.
    layeringMenu.setEnabled(editing && layering);
    CommandTool& removeLink = toolOf(*barMain, QStringLiteral("mnuFormat"), Tool::RemoveLink);
    // The editor is asked only when editing is true, so there is a document for it to answer
    // about.
    removeLink.setEnabled(editing && m_services.CurrentStatus(Cmd::Unlink) == CmdStatus::Enabled);
}

// ---- Table ----

void frmMDIMain::MenuTable(qint32 lToolID) {
    if (m_services.GetCurrentPageKey().isEmpty())
        return;
    m_services.SetDialogMode(1);
    // Insert Table is the one table tool that opens a dialog, and it needs no table at the caret.
    // The others become editing commands, and an id outside their range gives 0 and stops below.
    if (lToolID == Tool::InsertTable) {
        m_services.ShowInsertDialog(Tool::InsertTable);
        return;
    }
    const qint32 command = tableCommandOf(lToolID);
    if (command == 0)
        return;
    runGuarded("MenuTable", [&] {
        // Row, column and cell commands depend on where the caret is, so they run only if the
        // editor reports them as enabled at this moment.
        if (m_services.CurrentStatus(command) == CmdStatus::Enabled)
            m_services.CurrentExec(command);
    });
}

// ---- Context menu ----

void frmMDIMain::MenuContext(qint32 lToolID) {
    switch (lToolID) {
    case Tool::FormProperties:
        m_services.ShowElementForm();
        break;
    case Tool::MarkTaskComplete:
        m_services.MarkTaskCompleted();
        break;
    case Tool::ContextProperties:
        showPropertiesOfFocusPane();
        break;
    case Tool::HidePane:
        // Hiding goes through the View menu's own toggle: the focused pane is showing, so toggling
        // it hides it. The editor has no case because SetContextMenu does not show this entry
        // there.
        switch (PaneState::GetFocusPane()) {
        case PaneState::ProjectExplorer:
            MenuView(Tool::ProjectExplorer);
            break;
        case PaneState::PageExplorer:
            MenuView(Tool::PageExplorer);
            break;
        case PaneState::TaskList:
            MenuView(Tool::TaskExplorer);
            break;
        default:
            break;
        }
        break;
    default:
        if (lToolID >= Tool::ContextCut && lToolID <= Tool::ContextDelete)
            MenuContextEdit(lToolID);
        break;
    }
}

void frmMDIMain::MenuContextEdit(qint32 lToolID) {
    // MenuEdit takes its target from this shared setting, so it is pointed at the focused pane for
    // one call and then set back to the editor, whatever it was before.
    PaneState::SetEditCommandPane(PaneState::GetFocusPane());
    // Turns a context id into the matching Edit id. This works only while the four context ids
    // stand at the same distance, ContextEditOffset, from Cut, Copy, Paste and Delete.
    MenuEdit(lToolID - Tool::ContextEditOffset);
    PaneState::SetEditCommandPane(PaneState::Editor);
}

// Gives Properties and HTML their captions and states in both the View menu and the context menu,
// from one decision about the focused pane. An empty properties caption means that the selection
// has none; a web site in the project tree ends up that way because no branch names its kind.
void frmMDIMain::SetNodeMenuCaptions(const QString& kind) {
    const quint8 pane = PaneState::GetFocusPane();
    QString properties;
    QString html;
    bool htmlShown = false;
    if (pane == PaneState::TaskList) {
        properties = QStringLiteral("Task P&roperties...");
    } else if (pane == PaneState::ProjectExplorer) {
        if (kind == QLatin1String("F"))
            properties = QStringLiteral("Folder P&roperties...");
        else if (kind == QLatin1String("R"))
            properties = QStringLiteral("Project P&roperties...");
        else if (kind == QLatin1String("P")) {
            properties = QStringLiteral("Page P&roperties...");
            html = QStringLiteral("Page &HTML...");
            htmlShown = true;
        }
    } else {
        // Names the selected element by its type: "Table" gives "Table P&roperties...". With no
        // element, or a type name of nothing but spaces, the entries speak of the page instead.
        const QString type =
            m_services.HasSelectedElement() ? m_services.SelectedElementTypeName().trimmed() : QString();
        if (!type.isEmpty()) {
            properties = type + QStringLiteral(" P&roperties...");
            html = type + QStringLiteral(" &HTML...");
        } else {
            properties = QStringLiteral("Page P&roperties...");
            html = QStringLiteral("Page &HTML...");
        }
        htmlShown = true;
    }
    // The task list needs just a selected row. The other panes need an open page in the Normal
    // view and a caption to show.
    const bool enabled = pane == PaneState::TaskList
                             ? lvwTasks->currentItem() != nullptr
                             : m_services.OpenDocumentCount() > 0 &&
                                   !m_services.GetCurrentPageKey().isEmpty() && !properties.isEmpty() &&
                                   m_services.CurrentViewState() == 1;
    CommandBand& view = barMain->band(QStringLiteral("mnuView"));
    CommandBand& context = barMain->band(QStringLiteral("mnuContext"));
    CommandTool& viewProperties = view.toolById(Tool::Properties);
    // A web site or no node at all has no properties: the entry keeps a caption and is disabled.
    viewProperties.setCaption(properties.isEmpty() ? QStringLiteral("P&roperties...") : properties);
    // In the project tree a caption is enough, because the dialog there shows the project item and
    // does not depend on an open page.
    viewProperties.setEnabled(!properties.isEmpty() && (pane == PaneState::ProjectExplorer || enabled));
    viewProperties.setVisible(true);
    CommandTool& contextProperties = context.toolById(Tool::ContextProperties);
    contextProperties.setCaption(properties);
    contextProperties.setEnabled(enabled);
    CommandTool& viewHtml = view.toolById(Tool::ElementHtml);
    viewHtml.setCaption(html);
    viewHtml.setEnabled(enabled);
    viewHtml.setVisible(htmlShown && Settings::instance().SkillLevel != 0);
    CommandTool& contextHtml = context.toolById(Tool::ElementHtml);
    // Copied from the View entry so that the two stay alike. Visibility is not copied:
    // SetContextMenu decides that for the context menu.
    contextHtml.setCaption(viewHtml.caption());
    contextHtml.setEnabled(viewHtml.enabled());
}

// Prepares the context menu for the focused pane and, with bShow, opens it; with false it only
// sets the states. The entries are shared by all panes, so what one pane hides has to be shown
// again at the end.
void frmMDIMain::SetContextMenu(bool bShow) {
    runGuardedAs(QStringLiteral("AppMain.SetContextMenu"), [&] {
        CommandBand& context = barMain->band(QStringLiteral("mnuContext"));
        CommandBand& view = barMain->band(QStringLiteral("mnuView"));
        const quint8 pane = PaneState::GetFocusPane();
        bool popUp = true;
        bool insideForm = false;
        if (pane == PaneState::ProjectExplorer) {
            SetNodeMenuCaptions(kindOf(SelectedProjectKey()));
            for (const qint16 id :
                 {Tool::ContextCut, Tool::ContextCopy, Tool::ContextPaste, Tool::ContextDelete})
                context.toolById(id).setEnabled(m_services.IsEditPossible(id, pane));
        } else if (pane == PaneState::Editor || pane == PaneState::PageExplorer) {
            if (!m_services.GetCurrentPageKey().isEmpty()) {
                SetEditMenuItems();
                if (m_services.CurrentViewState() == 1) {
                    if (m_services.ValidateSelectedElement()) {
                        insideForm = m_services.SelectedElementInsideForm();
                        SetNodeMenuCaptions(QString());
                    } else {
                        SetNodeMenuCaptions(QStringLiteral("P"));
                    }
                } else {
                    // A page outside the Normal view gets no such menu. Only enabled states were
                    // changed up to this point, so the early return below has no visibility to put
                    // back.
                    popUp = false;
                }
            }
        } else if (pane == PaneState::TaskList) {
            SetNodeMenuCaptions(QString());
            // Tasks can be deleted but not cut, copied or pasted, so those entries disappear here
            // instead of turning grey.
            for (const qint16 id : {Tool::ContextCut, Tool::ContextCopy, Tool::ContextPaste})
                context.toolById(id).setVisible(false);
            CommandTool& remove = context.toolById(Tool::ContextDelete);
            remove.setVisible(true);
            remove.setEnabled(m_services.IsEditPossible(Tool::ContextDelete, pane));
            view.toolById(Tool::ElementHtml).setVisible(false);
        }
        if (!popUp)
            return;
        SetEditMenuItems();
        const bool editorPane = pane == PaneState::Editor || pane == PaneState::PageExplorer;
        // Set on every call that gets this far, as are the three entries below, so they need no
        // resetting at the end.
        context.toolById(Tool::ElementHtml).setVisible(editorPane && Settings::instance().SkillLevel != 0);
        context.toolById(Tool::HidePane).setVisible(pane != PaneState::Editor);
        CommandTool& markComplete = context.toolById(Tool::MarkTaskComplete);
        markComplete.setVisible(pane == PaneState::TaskList);
        markComplete.setEnabled(pane == PaneState::TaskList && TaskNotCompleted());
        const bool selected = m_services.HasSelectedElement();
        // Shown for an element inside a form but not for the form itself, for which the Properties
        // entry already leads to the same element. insideForm stays false unless the selected
        // element was found valid above.
        context.toolById(Tool::FormProperties)
            .setVisible(selected && pane == PaneState::Editor && insideForm &&
                        m_services.SelectedTagName() != QLatin1String("FORM"));
        // Must follow the steps that enable entries, or one of them could switch an entry back on;
        // it must also come before the menu opens.
        CommandAvailability::DisableUnbuilt(*barMain);
        if (bShow)
            context.popupMenu();
        // Puts back what the task list hides, including the two View menu entries, so that the
        // next pane finds them.
        for (const qint16 id : {Tool::ContextCut, Tool::ContextCopy, Tool::ContextPaste, Tool::ContextDelete})
            context.toolById(id).setVisible(true);
        view.toolById(Tool::ElementHtml).setVisible(true);
        view.toolById(Tool::Properties).setVisible(true);
    });
}

// Mark Complete can be used on a selected task that is not complete yet.
bool frmMDIMain::TaskNotCompleted() const {
    const QTreeWidgetItem* row = lvwTasks->currentItem();
    if (!row)
        return false;
    const auto task = m_services.FindTask(row->data(0, Platform::Ui::TreeWidgetView::KeyRole).toString());
    // Status 3 is the completed one: such a task leaves Mark Complete disabled. A row whose key
    // finds no task counts as not markable too.
    return task && task->Status() != 3;
}

} // namespace TamselMainWindow
