#pragma once

#include "core/ToolIds.h"

namespace TamselMainWindow {

class EditingDialogs;
class frmMDIMain;
class PageEditingServices;
class PageWindowServices;
class ProgramModels;
class ProjectServices;
class TaskServices;

// The Edit menu, which acts on the edit command pane: in the project explorer Cut, Copy, Paste
// and Delete move pages through the project clipboard and remove items; in the task list Delete
// removes the task; on a page the commands edit it (in the HTML view its text box), and Find
// and Replace open their dialog. The context menu's Cut to Delete are these commands acting on
// the focus pane.
class EditMenu {
public:
    EditMenu(frmMDIMain& window, ProgramModels& models, ProjectServices& project, TaskServices& tasks,
             PageWindowServices& pages, PageEditingServices& editing, EditingDialogs& dialogs)
        : m_window(window), m_models(models), m_project(project), m_tasks(tasks), m_pages(pages),
          m_editing(editing), m_dialogs(dialogs) {}

    void MenuEdit(TamselCore::ToolId tool);
    // The enabled states of Cut, Copy, Paste and Delete in the Edit menu (for the edit command
    // pane) and in the context menu (for the focus pane).
    void SetEditMenuItems();

private:
    void EditProjectExplorer(TamselCore::ToolId tool);
    void PasteProjectPage();
    void MoveCurrentPageToFirst();
    void EditTaskList();
    void EditPage(TamselCore::ToolId tool);

    frmMDIMain& m_window;
    ProgramModels& m_models;
    ProjectServices& m_project;
    TaskServices& m_tasks;
    PageWindowServices& m_pages;
    PageEditingServices& m_editing;
    EditingDialogs& m_dialogs;
};

} // namespace TamselMainWindow
