#include "AppAddInServices.h"

#include "project/ErrorTrap.h"
#include "project/MergeVariables.h"
#include "startwell/frmStartwell.h"

namespace TamselStartup {

void AppAddInServices::UpdateProjectMergeVariables(cvProj::Project& objProject) {
    TamselProject::UpdateProjectMergeVariables(objProject);
}

void AppAddInServices::UpdateMergeVariablesInOpenPages() {
    TamselProject::trapErrors(QStringLiteral("AppMain.UpdateMergeVariablesInOpenPages"),
                              [] { TamselProject::UpdateMergeVariablesInOpenPages(); });
}

void AppAddInServices::UpdateMergeVariablesInClosedPages(cvProj::Project& objProject, bool bFlag) {
    TamselProject::UpdateMergeVariablesInClosedPages(objProject, bFlag);
}

QWidget* AppAddInServices::StartwellWizard() {
    return TamselStartwell::frmStartwell::current();
}

} // namespace TamselStartup
