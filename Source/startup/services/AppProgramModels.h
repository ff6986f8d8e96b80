#pragma once

#include "mainwindow/ProgramModels.h"

namespace TamselStartup {

// The program-wide project and provider profile.
class AppProgramModels : public TamselMainWindow::ProgramModels {
public:
    cvProj::Project& ProgramProject() override;
    cvWHP::WHP& ProgramWHP() override;
};

} // namespace TamselStartup
