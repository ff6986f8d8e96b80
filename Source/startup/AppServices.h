#pragma once

#include "mainwindow/MainWindowServices.h"
#include "project/ProjectHost.h"
#include "startup/services/AppApplicationServices.h"
#include "startup/services/AppEditingDialogs.h"
#include "startup/services/AppExplorerHost.h"
#include "startup/services/AppMainWindowHost.h"
#include "startup/services/AppPageEditingServices.h"
#include "startup/services/AppPageEditorHost.h"
#include "startup/services/AppPageWindowServices.h"
#include "startup/services/AppProgramModels.h"
#include "startup/services/AppProjectProceduresHost.h"
#include "startup/services/AppProjectServices.h"
#include "startup/services/AppStatusBarHost.h"
#include "startup/services/AppTaskServices.h"

#include <QPointer>
#include <memory>

namespace TamselStartup {

// The running program as its main window and its project management see it: one part for each of
// their interfaces (services/), each a class of its own, handed out by reference. Start-up installs
// the project management's parts and hands the main window its parts in one go. A command both ask
// for has its body in project management's part; the main window's part passes it on, so a part a
// test replaces is the one both reach. The parts that act on the main window share it (setWindow).
class AppServices {
public:
    // The parts, each the program's own where left empty; a test hands its own for some.
    struct Parts {
        std::unique_ptr<AppProgramModels> models;
        std::unique_ptr<AppProjectServices> project;
        std::unique_ptr<AppTaskServices> tasks;
        std::unique_ptr<AppPageWindowServices> pages;
        std::unique_ptr<AppPageEditingServices> editing;
        std::unique_ptr<AppEditingDialogs> dialogs;
        std::unique_ptr<AppApplicationServices> application;
        std::unique_ptr<AppMainWindowHost> mainWindow;
        std::unique_ptr<AppExplorerHost> explorer;
        std::unique_ptr<AppStatusBarHost> statusBar;
        std::unique_ptr<AppPageEditorHost> pageEditor;
        std::unique_ptr<AppProjectProceduresHost> procedures;
    };

    // Installs the Properties command's entry points that these services carry out (link,
    // merge variable, bookmark, page, form and the element dialogs); the destructor removes them.
    explicit AppServices(Parts parts = {});
    ~AppServices();
    AppServices(const AppServices&) = delete;
    AppServices& operator=(const AppServices&) = delete;

    // The main window every part that acts on one acts on, until it goes.
    void setWindow(TamselMainWindow::frmMDIMain* window);
    TamselMainWindow::frmMDIMain* window() const { return m_window; }

    // The main window's services, and project management's host.
    TamselMainWindow::MainWindowServices mainWindowServices();
    operator TamselMainWindow::MainWindowServices() { return mainWindowServices(); }
    TamselProject::ProjectHosts projectHosts();

    AppProgramModels& models() { return *m_parts.models; }
    AppProjectServices& project() { return *m_parts.project; }
    AppTaskServices& tasks() { return *m_parts.tasks; }
    AppPageWindowServices& pages() { return *m_parts.pages; }
    AppPageEditingServices& editing() { return *m_parts.editing; }
    AppEditingDialogs& dialogs() { return *m_parts.dialogs; }
    AppApplicationServices& application() { return *m_parts.application; }
    AppMainWindowHost& mainWindow() { return *m_parts.mainWindow; }
    AppExplorerHost& explorer() { return *m_parts.explorer; }
    AppStatusBarHost& statusBar() { return *m_parts.statusBar; }
    AppPageEditorHost& pageEditor() { return *m_parts.pageEditor; }
    AppProjectProceduresHost& procedures() { return *m_parts.procedures; }

private:
    void installPropertiesHandlers();

    Parts m_parts;
    QPointer<TamselMainWindow::frmMDIMain> m_window;
};

// Gives the publishing wizard the dialogs it opens from its buttons: the domain-name check and
// the provider profile maintenance.
void InstallWizardDialogs();

} // namespace TamselStartup
