/*
 * Hands each call on to a function of the project, editor or wizard code and keeps no state of its
 * own.
 */
#include "AppAddInServices.h"

#include "editor/PageCommands.h"
#include "project/ErrorTrap.h"
#include "project/MergeVariables.h"
#include "startwell/frmStartwell.h"

namespace TamselStartup {

void AppAddInServices::UpdateProjectMergeVariables(cvProj::Project& objProject) {
    // The namespace is needed: the bare name would find this method and call it without end.
    TamselProject::UpdateProjectMergeVariables(objProject);
}

void AppAddInServices::UpdateMergeVariablesInOpenPages() {
    // Only this call runs under trapErrors; the other methods call straight through, so an
    // exception there reaches their caller.
    TamselProject::trapErrors(QStringLiteral("AppMain.UpdateMergeVariablesInOpenPages"),
                              [] { TamselProject::UpdateMergeVariablesInOpenPages(); });
}

void AppAddInServices::UpdateMergeVariablesInClosedPages(cvProj::Project& objProject, bool bFlag) {
    TamselProject::UpdateMergeVariablesInClosedPages(objProject, bFlag);
}

qint32 AppAddInServices::InsertScript(const QString& szPageKey, bool bInHead, const QString& szUrl,
                                      const QString& szText, const QString& szType, bool bDefer,
                                      const QString& szScriptID, cvProj::Project& objProject) {
    // Arguments pass in unchanged order, and the result goes back as it is.
    return TamselEditor::InsertScript(szPageKey, bInHead, szUrl, szText, szType, bDefer, szScriptID,
                                      objProject);
}

QWidget* AppAddInServices::StartwellWizard() {
    return TamselStartwell::frmStartwell::current();
}

} // namespace TamselStartup
