#pragma once

#include "ApplicationServices.h"
#include "EditingDialogs.h"
#include "PageEditingServices.h"
#include "PageWindowServices.h"
#include "ProgramModels.h"
#include "ProjectServices.h"
#include "TaskServices.h"

namespace TamselMainWindow {

// What the main window calls on the rest of the program, one interface a concern: the
// program-wide objects, the project, its tasks, the page windows, the editing commands and
// dialogs, and the application core. The executable's start-up hands the window one
// implementation of all of them; tests hand it a recording one. A part of the window that needs
// only some of them takes only those.
class MainWindowServices : public ProgramModels,
                           public ProjectServices,
                           public TaskServices,
                           public PageWindowServices,
                           public PageEditingServices,
                           public EditingDialogs,
                           public ApplicationServices {};

} // namespace TamselMainWindow
