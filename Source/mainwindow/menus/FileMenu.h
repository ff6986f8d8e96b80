#pragma once

#include "core/ToolIds.h"

#include <QString>
#include <QStringList>

namespace TamselMainWindow {

class frmMDIMain;
class PageWindowServices;
class ProgramModels;
class ProjectServices;
class TaskServices;

// The File menu and its Publish Web Site sub-menu: new and opened projects (asking to save the
// one they replace), saving, the project's properties, the commands on the current page, and
// publishing.
class FileMenu {
public:
    FileMenu(frmMDIMain& window, ProgramModels& models, ProjectServices& project, TaskServices& tasks,
             PageWindowServices& pages)
        : m_window(window), m_models(models), m_project(project), m_tasks(tasks), m_pages(pages) {}

    void MenuFile(TamselCore::ToolId tool);
    void MenuFilePublish(TamselCore::ToolId tool);
    // The trial entry can be used once a project exists and the trial profile is installed.
    void SetFilePublishMenu();

    // The save question before a new or another project replaces this one; false when the user
    // cancelled or the save failed.
    bool QuerySaveBeforeReplacing(TamselCore::ToolId tool);
    void SaveProjectAs();
    // The status line after a save, naming the project and its file.
    void ReportProjectSaved();
    // The current page's name in quotes, for the status line of a command on it.
    QString CurrentPageName() const;
    // Publishes the project's site into a folder named after the project inside a folder the user
    // picks. Pages that could not be written first are not published as they were.
    void PublishAsHTML(const QStringList& unwritten);

private:
    frmMDIMain& m_window;
    ProgramModels& m_models;
    ProjectServices& m_project;
    TaskServices& m_tasks;
    PageWindowServices& m_pages;
};

} // namespace TamselMainWindow
