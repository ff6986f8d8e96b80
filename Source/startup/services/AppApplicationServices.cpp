/*
 * Carries out the main window's application commands by passing each to the library that owns it,
 * with the shared main window as the parent or context where one is needed. LoadAddIn goes through
 * the procedures object set by forwardTo, which has to be called first because that pointer starts
 * as null.
 */
#include "AppApplicationServices.h"

#include "core/Help.h"
#include "core/WebPages.h"
#include "core/frmAbout.h"
#include "core/frmTip.h"
#include "dialogs/options/frmOptions.h"
#include "mainwindow/frmMDIMain.h"
#include "project/ProgramObjects.h"
#include "project/ProjectItems.h"
#include "project/ProjectProceduresHost.h"
#include "publishing/wizard/ClientVersion.h"
#include "startup/AppMain.h"
#include "startup/AppOptionsHost.h"

namespace TamselStartup {

bool AppApplicationServices::IsDialogOpen() {
    return TamselProject::IsDialogOpen();
}

void AppApplicationServices::ShowHelp(qint16 contextId) {
    TamselCore::ShowHelp(contextId, m_window);
}

void AppApplicationServices::OpenWebPage(const QString& address, bool shortQuery, bool fullQuery) {
    TamselCore::OpenWebPage(m_window, address, 1, shortQuery, fullQuery);
}

void AppApplicationServices::ShowTip() {
    TamselCore::frmTip tip(m_window);
    tip.exec();
}

void AppApplicationServices::ShowAbout() {
    TamselCore::frmAbout::ShowAboutBox(m_window);
}

void AppApplicationServices::ShowOptions() {
    // The options host takes the window by reference, so a null window must be turned away before
    // it is dereferenced. Without a colour picker the command does nothing either.
    if (!m_window || !TheColorPicker())
        return;
    // Declared before the dialog, the host is destroyed after it and so outlives the dialog that
    // was given it.
    AppOptionsHost host(*m_window);
    TamselDialogs::frmOptions dialog(host);
    dialog.exec();
}

void AppApplicationServices::LoadAddIn(const QString& progId, const QString& pageKey) {
    m_procedures->LoadAddIn(progId, pageKey);
}

QString AppApplicationServices::NewestClientVersion() {
    return TamselPublishing::NewestClientVersion();
}

void AppApplicationServices::Shutdown() {
    // The bare name would call this member again instead of the program's own shutdown.
    TamselStartup::Shutdown();
}

} // namespace TamselStartup
