#pragma once

#include "addinhost/AddInServices.h"

namespace TamselStartup {

// What the add-in host uses of the rest of the running program: the upkeep of merge variables
// after an add-in has worked on the project, and the page commands' script insertion.
class AppAddInServices : public TamselAddInHost::AddInServices {
public:
    void UpdateProjectMergeVariables(cvProj::Project& objProject) override;
    void UpdateMergeVariablesInOpenPages() override;
    void UpdateMergeVariablesInClosedPages(cvProj::Project& objProject, bool bFlag) override;
    qint32 InsertScript(const QString& szPageKey, bool bInHead, const QString& szUrl, const QString& szText,
                        const QString& szType, bool bDefer, const QString& szScriptID,
                        cvProj::Project& objProject) override;
    QWidget* StartwellWizard() override;
};

} // namespace TamselStartup
