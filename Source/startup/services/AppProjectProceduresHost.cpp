/*
 * Opens dialogs, the wizard and add-ins for project management, keeping no state between calls.
 * The two add-in calls differ only in the project they pass on.
 */
#include "AppProjectProceduresHost.h"

#include "addinhost/LoadAddIn.h"
#include "project/ProgramObjects.h"
#include "project/frmProjectOpen.h"
#include "startwell/frmStartwell.h"

namespace TamselStartup {

void AppProjectProceduresHost::RunProjectOpenDialog(qint32 mode) {
    TamselProject::frmProjectOpen::ShowForMode(mode);
}

void AppProjectProceduresHost::RunStartwell() {
    TamselStartwell::frmStartwell wizard;
    // The wizard is modal: this returns after it closes, and its result is not used.
    wizard.exec();
}

void AppProjectProceduresHost::LoadAddIn(const QString& progId, const QString& pageKey) {
    // Passes the address of the program-wide project; LoadAddInForProject passes the caller's
    // pointer instead.
    TamselAddInHost::LoadAddIn(progId, &TamselProject::TheProject(), pageKey);
}

void AppProjectProceduresHost::LoadAddInForProject(const QString& progId, cvProj::Project* project,
                                                   const QString& pageKey) {
    TamselAddInHost::LoadAddIn(progId, project, pageKey);
}

} // namespace TamselStartup
