/*
 * Hands out references to the program's own objects, so changes made through them are shared.
 */
#include "AppProgramModels.h"

#include "project/ProgramObjects.h"

namespace TamselStartup {

cvProj::Project& AppProgramModels::ProgramProject() {
    return TamselProject::TheProject();
}

cvWHP::WHP& AppProgramModels::ProgramWHP() {
    return TamselProject::TheWHP();
}

} // namespace TamselStartup
