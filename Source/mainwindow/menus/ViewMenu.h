#pragma once

#include "core/ToolIds.h"

#include <QString>

namespace TamselMainWindow {

class EditingDialogs;
class frmMDIMain;
class PageEditingServices;
class PageWindowServices;
class ProjectServices;
class TaskServices;

// The View menu: the properties and HTML of what the focus pane shows, the page's borders and
// tags, Refresh, the preview in a browser, the panes and the toolbars. Its Properties and HTML
// entries, and their twins in the context menu, are named after what they act on.
class ViewMenu {
public:
    ViewMenu(frmMDIMain& window, ProjectServices& project, TaskServices& tasks, PageWindowServices& pages,
             PageEditingServices& editing, EditingDialogs& dialogs)
        : m_window(window), m_project(project), m_tasks(tasks), m_pages(pages), m_editing(editing),
          m_dialogs(dialogs) {}

    void MenuView(TamselCore::ToolId tool);
    // The check marks of the panes and toolbars follow what is shown; Refresh and Preview With
    // follow the open pages.
    void SetViewMenu();
    // Properties: the dialog of what the focus pane shows (the page's element, the project item,
    // the task).
    void ShowPropertiesOfFocusPane();
    // The captions of the Properties and HTML entries of the View and context menus for the focus
    // pane; kind is the project item kind letter in the project explorer ("F", "P", "R", "W").
    void SetNodeMenuCaptions(const QString& kind);

private:
    void PreviewWith(TamselCore::ToolId tool);
    void TogglePane(TamselCore::ToolId tool);
    void ToggleToolbar(TamselCore::ToolId tool);

    frmMDIMain& m_window;
    ProjectServices& m_project;
    TaskServices& m_tasks;
    PageWindowServices& m_pages;
    PageEditingServices& m_editing;
    EditingDialogs& m_dialogs;
};

} // namespace TamselMainWindow
