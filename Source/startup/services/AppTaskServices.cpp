/*
 * Passes task requests to project management's task list and keeps no state; only FindTask names
 * the project it works on.
 */
#include "AppTaskServices.h"

#include "cvProj/Project.h"
#include "cvProj/Task.h"
#include "cvProj/Tasks.h"
#include "project/ProgramObjects.h"
#include "project/TaskList.h"

namespace TamselStartup {

void AppTaskServices::ShowTaskDialog() {
    TamselProject::ShowTaskDialog();
}

void AppTaskServices::RunTaskDialog(const QString& tag) {
    TamselProject::RunTaskDialog(tag);
}

void AppTaskServices::MarkTaskCompleted() {
    TamselProject::MarkTaskCompleted();
}

std::shared_ptr<cvProj::Task> AppTaskServices::FindTask(const QString& key) {
    // The collection is passed by dereferencing Tasks(), so the project must have one.
    return TamselProject::FindTask(*TamselProject::TheProject().Tasks(), key);
}

} // namespace TamselStartup
