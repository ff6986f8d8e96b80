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
// dialogs, and the application core. The window takes them together and hands each of its
// menus only those it calls. The executable's start-up implements each in a class of its own;
// a test may implement several in one object and hand it over with Of().
struct MainWindowServices {
    ProgramModels& models;
    ProjectServices& project;
    TaskServices& tasks;
    PageWindowServices& pages;
    PageEditingServices& editing;
    EditingDialogs& dialogs;
    ApplicationServices& application;

    // The services of one object that implements all of them.
    template <typename All> static MainWindowServices Of(All& all) {
        return {all, all, all, all, all, all, all};
    }
};

} // namespace TamselMainWindow
