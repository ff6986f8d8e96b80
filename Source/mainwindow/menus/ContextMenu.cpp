/*
 * Prepares the context menu for the pane that has the focus and carries out the entry picked from
 * it. SetContextMenu sets captions, enabled states and visibility to suit that pane, pops the menu
 * up on request and then makes the editing entries visible again. MenuContext acts on its own
 * entries directly and hands the editing ones to the window. Both read the focus pane anew from
 * PaneState, so it must not change between showing the menu and carrying out an entry.
 */
#include "ContextMenu.h"

#include "EditMenu.h"
#include "Platform/Ui/CommandBand.h"
#include "Platform/Ui/CommandBar.h"
#include "Platform/Ui/CommandTool.h"
#include "ViewMenu.h"
#include "core/BarTools.h"
#include "core/Settings.h"
#include "core/ToolIds.h"
#include "cvProj/Task.h"
#include "mainwindow/CommandAvailability.h"
#include "mainwindow/EditingDialogs.h"
#include "mainwindow/GuardedCall.h"
#include "mainwindow/NodeKeys.h"
#include "mainwindow/PageEditingServices.h"
#include "mainwindow/PageWindowServices.h"
#include "mainwindow/PaneState.h"
#include "mainwindow/TaskServices.h"
#include "mainwindow/frmMDIMain.h"

#include <QTreeWidget>

namespace TamselMainWindow {

namespace Tool = TamselCore::Tool;
using Platform::Ui::CommandBand;
using Platform::Ui::CommandTool;
using TamselCore::Settings;
using TamselCore::ToolOf;

void ContextMenu::MenuContext(TamselCore::ToolId tool) {
    switch (tool) {
    case Tool::FormProperties:
        m_dialogs.ShowElementForm();
        break;
    case Tool::MarkTaskComplete:
        m_tasks.MarkTaskCompleted();
        break;
    case Tool::ContextProperties:
        m_view.ShowPropertiesOfFocusPane();
        break;
    // Hiding runs the View menu's command for the pane. The editor has no such command here, and
    // SetContextMenu hides the entry for it.
    case Tool::HidePane:
        switch (PaneState::GetFocusPane()) {
        case PaneState::ProjectExplorer:
            m_window.MenuView(Tool::ProjectExplorer);
            break;
        case PaneState::PageExplorer:
            m_window.MenuView(Tool::PageExplorer);
            break;
        case PaneState::TaskList:
            m_window.MenuView(Tool::TaskExplorer);
            break;
        default:
            break;
        }
        break;
    default:
        if (Tool::ContextEditEntries.contains(tool))
            m_window.MenuContextEdit(tool);
        break;
    }
}

void ContextMenu::MenuContextEdit(TamselCore::ToolId tool) {
    // EditMenu::MenuEdit picks its target by the edit command pane, so that is pointed at the
    // focus pane for this one call: Cut with the focus in the Project Explorer then cuts the
    // selected page, not text in the editor.
    PaneState::SetEditCommandPane(PaneState::GetFocusPane());
    m_window.MenuEdit(Tool::EditCommandOf(tool));
    // The pane goes back to the editor, not to its earlier value, so that the next Edit command
    // acts on the page.
    PaneState::SetEditCommandPane(PaneState::Editor);
}

void ContextMenu::SetContextMenu(bool bShow) {
    RunGuardedAs(QStringLiteral("AppMain.SetContextMenu"), [&] {
        CommandBand& context = m_window.barMain->band(QStringLiteral("mnuContext"));
        CommandBand& view = m_window.barMain->band(QStringLiteral("mnuView"));
        const quint8 pane = PaneState::GetFocusPane();
        bool popUp = true;
        bool insideForm = false;
        if (pane == PaneState::ProjectExplorer) {
            m_view.SetNodeMenuCaptions(KindOfKey(CurrentKeyOf(m_window.ProjectExplorerTree())));
            for (const TamselCore::ToolId id :
                 {Tool::ContextCut, Tool::ContextCopy, Tool::ContextPaste, Tool::ContextDelete})
                ToolOf(context, id).setEnabled(m_editing.IsEditPossible(id, pane));
        } else if (pane == PaneState::Editor || pane == PaneState::PageExplorer) {
            if (!m_pages.GetCurrentPageKey().isEmpty()) {
                m_edit.SetEditMenuItems();
                if (m_pages.CurrentViewState() == 1) {
                    if (m_editing.ValidateSelectedElement()) {
                        insideForm = m_editing.SelectedElementInsideForm();
                        m_view.SetNodeMenuCaptions(QString());
                    } else {
                        m_view.SetNodeMenuCaptions(QStringLiteral("P"));
                    }
                } else {
                    // A current page in a view state other than 1 gets no menu. The early return
                    // below comes before any entry is hidden here, so nothing has to be restored.
                    popUp = false;
                }
            }
        } else if (pane == PaneState::TaskList) {
            m_view.SetNodeMenuCaptions(QString());
            for (const TamselCore::ToolId id : {Tool::ContextCut, Tool::ContextCopy, Tool::ContextPaste})
                ToolOf(context, id).setVisible(false);
            CommandTool& remove = ToolOf(context, Tool::ContextDelete);
            remove.setVisible(true);
            remove.setEnabled(m_editing.IsEditPossible(Tool::ContextDelete, pane));
            ToolOf(view, Tool::ElementHtml).setVisible(false);
        }
        if (!popUp)
            return;
        m_edit.SetEditMenuItems();
        const bool editorPane = pane == PaneState::Editor || pane == PaneState::PageExplorer;
        ToolOf(context, Tool::ElementHtml).setVisible(editorPane && Settings::instance().SkillLevel != 0);
        ToolOf(context, Tool::HidePane).setVisible(pane != PaneState::Editor);
        CommandTool& markComplete = ToolOf(context, Tool::MarkTaskComplete);
        markComplete.setVisible(pane == PaneState::TaskList);
        markComplete.setEnabled(pane == PaneState::TaskList && TaskNotCompleted());
        const bool selected = m_editing.HasSelectedElement();
        // insideForm is set only for a valid selected element in view state 1. The FORM element
        // itself does not get this entry, only what lies within it.
        ToolOf(context, Tool::FormProperties)
            .setVisible(selected && pane == PaneState::Editor && insideForm &&
                        m_editing.SelectedTagName() != QLatin1String("FORM"));
        CommandAvailability::DisableUnbuilt(*m_window.barMain);
        if (bShow)
            context.popupMenu();
        // Cut, Copy and Paste were hidden for a task, and the branches for the other panes do not
        // show them; without this they would be missing from the next menu. It runs when bShow is
        // false too.
        for (const TamselCore::ToolId id :
             {Tool::ContextCut, Tool::ContextCopy, Tool::ContextPaste, Tool::ContextDelete})
            ToolOf(context, id).setVisible(true);
        ToolOf(view, Tool::ElementHtml).setVisible(true);
        ToolOf(view, Tool::Properties).setVisible(true);
    });
}

bool ContextMenu::TaskNotCompleted() const {
    const QTreeWidgetItem* row = m_window.TaskListTree()->currentItem();
    if (!row)
        return false;
    const auto task = m_tasks.FindTask(KeyOf(row));
    // Status 3 counts as complete: a task at 2 can be marked, one at 3 or one that is not found
    // cannot.
    return task && task->Status() != 3;
}

} // namespace TamselMainWindow
