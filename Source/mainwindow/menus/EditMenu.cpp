/*
 * Carries out the Edit commands on one of three targets, chosen by the edit command pane: the
 * project tree, the task list, or the page through its editor or source box. Cut and Copy in the
 * tree put just the page's file name on the project clipboard, which m_pages keeps; Paste later
 * copies from that file and clears the name. SetEditMenuItems is the other half: it decides which
 * entries are enabled, for the Edit menu and the context menu separately.
 */
#include "EditMenu.h"

#include "FunctionLibrary/PathFunctions.h"
#include "FunctionLibrary/TextFunctions.h"
#include "Platform/Html/EditCommands.h"
#include "Platform/Ui/CommandBand.h"
#include "Platform/Ui/CommandBar.h"
#include "Platform/Ui/CommandTool.h"
#include "Platform/Ui/ModalDialogs.h"
#include "core/BarTools.h"
#include "core/CBrand.h"
#include "core/ToolIds.h"
#include "cvProj/Page.h"
#include "cvProj/Pages.h"
#include "cvProj/Project.h"
#include "cvProj/Section.h"
#include "cvProj/Sections.h"
#include "cvProj/Task.h"
#include "cvProj/Tasks.h"
#include "cvProj/WebSite.h"
#include "cvProj/WebSites.h"
#include "mainwindow/EditingDialogs.h"
#include "mainwindow/GuardedCall.h"
#include "mainwindow/NodeKeys.h"
#include "mainwindow/PageEditingServices.h"
#include "mainwindow/PageWindowServices.h"
#include "mainwindow/PaneState.h"
#include "mainwindow/ProgramModels.h"
#include "mainwindow/ProjectServices.h"
#include "mainwindow/SourceEditing.h"
#include "mainwindow/TaskServices.h"
#include "mainwindow/frmMDIMain.h"

#include <QPlainTextEdit>
#include <QTreeWidget>
#include <array>
#include <utility>

namespace TamselMainWindow {

namespace Tool = TamselCore::Tool;
using Platform::Ui::CommandBand;
using TamselCore::CBrand;
using TamselCore::ToolOf;
namespace Cmd = Platform::Html::Cmd;
namespace CmdStatus = Platform::Html::CmdStatus;

namespace {

// The editing command of each Edit tool that acts on the page editor.
qint32 editCommandOf(TamselCore::ToolId tool) {
    static const std::array<std::pair<TamselCore::ToolId, qint32>, 7> commands{
        {{Tool::Undo, Cmd::Undo},
         {Tool::Redo, Cmd::Redo},
         {Tool::Cut, Cmd::Cut},
         {Tool::Copy, Cmd::Copy},
         {Tool::Paste, Cmd::Paste},
         {Tool::Delete, Cmd::Delete},
         {Tool::SelectAll, Cmd::SelectAll}}};
    for (const auto& [id, command] : commands)
        if (id == tool)
            return command;
    // Zero means no editing command. A tool added between Undo and SelectAll needs a row above,
    // since EditPage passes on whatever lies in that range.
    return 0;
}

} // namespace

void EditMenu::MenuEdit(TamselCore::ToolId tool) {
    RunGuarded("MenuEdit", [&] {
        switch (PaneState::GetEditCommandPane()) {
        case PaneState::ProjectExplorer:
            EditProjectExplorer(tool);
            break;
        case PaneState::TaskList:
            EditTaskList();
            break;
        default:
            EditPage(tool);
            break;
        }
    });
    m_pages.UpdateDownloadTime();
}

void EditMenu::EditProjectExplorer(TamselCore::ToolId tool) {
    const QString key = CurrentKeyOf(m_window.ProjectExplorerTree());
    const QString kind = KindOfKey(key);
    switch (tool) {
    case Tool::Cut:
        if (m_pages.OpenDocumentCount() > 0)
            m_pages.CloseDocumentWindow(key);
        // Only a page can be cut; a web site or folder is not removed, and the clipboard keeps
        // what it had.
        if (kind == QLatin1String("P")) {
            // The file name has to be read before RemoveProjectItem, while the key still finds the
            // page.
            if (const auto page = m_project.GetPage(key))
                m_pages.SetClipboardPageFile(page->Filename());
            m_project.RemoveProjectItem(key);
        }
        m_project.RefreshProjectExplorer();
        MoveCurrentPageToFirst();
        break;
    case Tool::Copy:
        if (kind == QLatin1String("P")) {
            const auto page = m_project.GetPage(key);
            if (!page)
                return;
            // The clipboard holds a file name, not the content, so an open page is saved first to
            // let a later Paste copy its latest edits too.
            if (m_pages.IsDocumentOpen(key))
                m_pages.SavePageDocument(page);
            m_pages.SetClipboardPageFile(page->Filename());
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
                Platform::Ui::vbYesNo | Platform::Ui::vbExclamation, CBrand::instance().FormCaption(),
                &m_window);
            if (answer == Platform::Ui::vbYes)
                m_project.RemoveChildItems(key);
        } else if (kind == QLatin1String("P")) {
            // A page goes with its window and cannot be brought back: the user confirms it.
            const auto page = m_project.GetPage(key);
            const QString name =
                page ? FunctionLibrary::QuoteText(page->Name()) : QStringLiteral("this page");
            const int answer = Platform::Ui::msgBox(
                QStringLiteral("Deleting the page %1 will remove it from the project and close its "
                               "window.\r\n\r\nDo you want to continue?")
                    .arg(name),
                Platform::Ui::vbYesNo | Platform::Ui::vbExclamation, CBrand::instance().FormCaption(),
                &m_window);
            // Leaves before the refresh and the move to the first page, so No also keeps the
            // current page.
            if (answer != Platform::Ui::vbYes)
                return;
            m_project.RemoveProjectItem(key);
        } else {
            m_project.RemoveProjectItem(key);
        }
        m_project.RefreshProjectExplorer();
        MoveCurrentPageToFirst();
        break;
    default:
        break;
    }
}

// A page waiting on the project clipboard becomes a new page, a copy, in the selected web site or
// folder (a selected page's own). The waiting page is used up only when the copy was added.
void EditMenu::PasteProjectPage() {
    const QString file = m_pages.ClipboardPageFile();
    if (file.isEmpty())
        return;
    QString key = CurrentKeyOf(m_window.ProjectExplorerTree());
    // A page's key is its container's key followed by five characters of its own: a key of 15
    // characters is cut to the first 10, and KindOfKey then tells whether what remains belongs to
    // a web site or a folder.
    if (KindOfKey(key) == QLatin1String("P"))
        key.chop(5);
    std::shared_ptr<cvProj::WebSite> site;
    std::shared_ptr<cvProj::Section> folder;
    std::shared_ptr<cvProj::Pages> pages;
    if (KindOfKey(key) == QLatin1String("W")) {
        site = m_project.GetWebSite(key);
        if (site)
            pages = site->Pages();
    } else if (KindOfKey(key) == QLatin1String("F")) {
        folder = m_project.GetFolder(key);
        if (folder)
            pages = folder->Pages();
    }
    // Still null when nothing suitable is selected or the lookup failed; the file name then stays
    // on the clipboard for another try.
    if (!pages)
        return;
    const qint32 before = pages->Count();
    QString copyName = FunctionLibrary::GetFileName(file);
    QString title;
    // Two signs of success are needed, a result of 0 and a larger count: with 4 pages before,
    // there must be at least 5 now.
    if (m_project.InsertPageCopy(file, site, folder, copyName, title) != 0 || pages->Count() <= before)
        return;
    // Positions start at 1 and the copy is taken to be the last page, so with 5 pages it is
    // Item(5).
    m_project.SetCurrentPageKey(pages->Item(pages->Count())->ID());
    m_pages.SetClipboardPageFile(QString());
    m_project.RefreshProjectExplorer();
}

// After a Cut or Delete the current page is the first page of the first web site, or of its first
// folder; the page is not opened.
void EditMenu::MoveCurrentPageToFirst() {
    const auto site = m_models.ProgramProject().WebSites()->Item(1);
    if (!site)
        return;
    if (site->Pages()->Count() > 0) {
        m_project.SetCurrentPageKey(site->Pages()->Item(1)->ID());
        return;
    }
    // Only the first folder is looked into. If it has no pages either, the current page key stays
    // as it was.
    if (site->Sections()->Count() > 0) {
        const auto folder = site->Sections()->Item(1);
        if (folder->Pages()->Count() > 0)
            m_project.SetCurrentPageKey(folder->Pages()->Item(1)->ID());
    }
}

void EditMenu::EditTaskList() {
    QTreeWidgetItem* row = m_window.TaskListTree()->currentItem();
    if (!row)
        return;
    // Read before the row is deleted, because the key comes from the row. Deleting a
    // QTreeWidgetItem also takes it out of its tree.
    const QString key = KeyOf(row);
    delete row;
    cvProj::Project& project = m_models.ProgramProject();
    const auto task = m_tasks.FindTask(key);
    if (!task)
        return;
    // Remove takes a position counted from 1, so the third task is removed with 3.
    int position = 1;
    for (const auto& each : *project.Tasks()) {
        if (each == task)
            break;
        ++position;
    }
    project.Tasks()->Remove(position);
    // Without this mark the auto-save timer and the question on closing would take the project as
    // unchanged.
    project.setIsDirty(true);
}

void EditMenu::EditPage(TamselCore::ToolId tool) {
    if (tool == Tool::Find || tool == Tool::Replace) {
        m_dialogs.ShowFindReplace(tool);
        return;
    }
    if (tool < Tool::Undo || tool > Tool::SelectAll)
        return;
    if (m_pages.OpenDocumentCount() == 0 || m_pages.GetCurrentPageKey().isEmpty())
        return;
    // View state 1 is the page editor; in any other state the command goes to the source box, or
    // nowhere if there is none.
    if (m_pages.CurrentViewState() != 1) {
        if (QPlainTextEdit* source = m_pages.CurrentSourceBox())
            SourceEditing::Act(*source, tool);
        return;
    }
    const qint32 command = editCommandOf(tool);
    // The state is asked at this moment, so a command the editor does not report as enabled is
    // dropped.
    if (m_editing.CurrentStatus(command) == CmdStatus::Enabled)
        m_editing.CurrentExec(command);
}

void EditMenu::SetEditMenuItems() {
    CommandBand& edit = m_window.barMain->band(QStringLiteral("mnuEdit"));
    const quint8 editPane = PaneState::GetEditCommandPane();
    QPlainTextEdit* source = editPane == PaneState::Editor ? m_pages.CurrentSourceBox() : nullptr;
    if (editPane == PaneState::TaskList) {
        ToolOf(edit, Tool::Delete).setEnabled(m_window.TaskListTree()->currentItem() != nullptr);
    } else if (source) {
        for (const TamselCore::ToolId id :
             {Tool::Undo, Tool::Redo, Tool::Cut, Tool::Copy, Tool::Paste, Tool::Delete, Tool::SelectAll})
            ToolOf(edit, id).setEnabled(SourceEditing::CanAct(*source, id));
    } else {
        for (const TamselCore::ToolId id : {Tool::Cut, Tool::Copy, Tool::Paste, Tool::Delete})
            ToolOf(edit, id).setEnabled(m_editing.IsEditPossible(id, editPane));
    }
    CommandBand& context = m_window.barMain->band(QStringLiteral("mnuContext"));
    // The context menu goes by the focus pane, not the edit command pane: with the focus in the
    // Project Explorer and the edit command pane at Editor, the two menus can enable different
    // entries.
    const quint8 focusPane = PaneState::GetFocusPane();
    for (const TamselCore::ToolId id :
         {Tool::ContextCut, Tool::ContextCopy, Tool::ContextPaste, Tool::ContextDelete})
        ToolOf(context, id).setEnabled(m_editing.IsEditPossible(id, focusPane));
}

} // namespace TamselMainWindow
