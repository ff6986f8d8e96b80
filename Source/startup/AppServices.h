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

namespace TamselStartup {

// The running program as its main window and its project management see it: one object joined
// from one implementation of each of their interfaces (services/), so that start-up installs a
// single host and hands the main window its services in one go, and a test can replace one
// member of one of them. The parts share the main window (setWindow).
class AppServices : public TamselProject::ProjectHost,
                    public AppProgramModels,
                    public AppProjectServices,
                    public AppTaskServices,
                    public AppPageWindowServices,
                    public AppPageEditingServices,
                    public AppEditingDialogs,
                    public AppApplicationServices,
                    public AppMainWindowHost,
                    public AppExplorerHost,
                    public AppStatusBarHost,
                    public AppPageEditorHost,
                    public AppProjectProceduresHost {
public:
    // Installs the Properties command's entry points that these services carry out (link,
    // merge variable, bookmark, page, form and the element dialogs); the destructor removes them.
    AppServices();
    ~AppServices() override;

    // The main window's services, all of them these.
    operator TamselMainWindow::MainWindowServices();

    // A command both the main window and project management ask for is carried out alike by
    // both parts; called on the joined services it is the main window's.
    using AppApplicationServices::LoadAddIn;
    using AppPageWindowServices::CreateThumbnail;
    using AppPageWindowServices::ResetUI;
    using AppPageWindowServices::UpdatePageExplorer;
    using AppProjectServices::RunStartwell;
    using AppProjectServices::UpdateOpenPageProperties;
};

// Gives the publishing wizard the dialogs it opens from its buttons: the domain-name check and
// the provider profile maintenance.
void InstallWizardDialogs();

} // namespace TamselStartup
