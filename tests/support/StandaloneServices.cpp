/*
 * Backs a main window with a single object that owns one project and one provider profile and
 * hands out references to them, which stay valid only while the object lives. Help, web pages, the
 * tip and About go on to the application core or its windows, while the questions about saving get
 * fixed answers.
 */
#include "StandaloneServices.h"

#include "core/Help.h"
#include "core/WebPages.h"
#include "core/frmAbout.h"
#include "core/frmTip.h"
#include "cvProj/Project.h"
#include "cvWHP/WHP.h"

#include <QApplication>

namespace TamselTest {

using TamselCore::frmAbout;
using TamselCore::frmTip;

StandaloneServices::StandaloneServices()
    : m_project(std::make_unique<cvProj::Project>()), m_whp(std::make_unique<cvWHP::WHP>()) {}

// Defaulted here, where both headers are included: unique_ptr can delete only a complete type.
StandaloneServices::~StandaloneServices() = default;

cvProj::Project& StandaloneServices::ProgramProject() {
    return *m_project;
}

cvWHP::WHP& StandaloneServices::ProgramWHP() {
    return *m_whp;
}

// The project is never created here, so there is nothing to ask about or to save.
qint32 StandaloneServices::QuerySaveProject(const QString&, const QString&) {
    return 0;
}

bool StandaloneServices::SaveProject(bool, bool) {
    return false;
}

bool StandaloneServices::IsDialogOpen() {
    return QApplication::activeModalWidget() != nullptr;
}

void StandaloneServices::ShowHelp(qint16 contextId) {
    TamselCore::ShowHelp(contextId);
}

void StandaloneServices::OpenWebPage(const QString& address, bool shortQuery, bool fullQuery) {
    TamselCore::OpenWebPage(nullptr, address, 1, shortQuery, fullQuery);
}

void StandaloneServices::ShowTip() {
    frmTip tip;
    // exec() runs its own event loop and returns once the window is closed.
    tip.exec();
}

void StandaloneServices::ShowAbout() {
    frmAbout about;
    about.exec();
}

void StandaloneServices::Shutdown() {
    QCoreApplication::quit();
}

} // namespace TamselTest
