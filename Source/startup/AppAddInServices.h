#pragma once

#include "addinhost/AddInServices.h"

namespace TamselStartup {

// What the add-in host uses of the rest of the running program: the upkeep of merge variables
// after an add-in has worked on the project.
class AppAddInServices : public TamselAddInHost::AddInServices {
public:
    void UpdateProjectMergeVariables(cvProj::Project& objProject) override;
    void UpdateMergeVariablesInOpenPages() override;
    void UpdateMergeVariablesInClosedPages(cvProj::Project& objProject, bool bFlag) override;
    QWidget* StartwellWizard() override;
};

} // namespace TamselStartup
