#pragma once

#include "core/ToolIds.h"

namespace TamselMainWindow {

class EditingDialogs;
class EditMenu;
class frmMDIMain;
class PageEditingServices;
class PageWindowServices;
class TaskServices;
class ViewMenu;

// The context menu of the focus pane: the Edit commands acting on that pane, the properties and
// HTML of what it shows (the View menu's entries), the form of the selected element, Mark
// Complete for a task, and Hide for a pane.
class ContextMenu {
public:
    ContextMenu(frmMDIMain& window, EditMenu& edit, ViewMenu& view, TaskServices& tasks,
                PageWindowServices& pages, PageEditingServices& editing, EditingDialogs& dialogs)
        : m_window(window), m_edit(edit), m_view(view), m_tasks(tasks), m_pages(pages), m_editing(editing),
          m_dialogs(dialogs) {}

    void MenuContext(TamselCore::ToolId tool);
    // Cut, Copy, Paste and Delete act on the focus pane as the Edit menu's commands.
    void MenuContextEdit(TamselCore::ToolId tool);
    // Sets the entries for the focus pane and, when bShow is true, pops the menu up.
    void SetContextMenu(bool bShow);

private:
    // Mark Complete can be used on a selected task that is not complete yet.
    bool TaskNotCompleted() const;

    frmMDIMain& m_window;
    EditMenu& m_edit;
    ViewMenu& m_view;
    TaskServices& m_tasks;
    PageWindowServices& m_pages;
    PageEditingServices& m_editing;
    EditingDialogs& m_dialogs;
};

} // namespace TamselMainWindow
