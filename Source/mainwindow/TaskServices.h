#pragma once

#include <QString>
#include <memory>

namespace cvProj {
class Task;
}

namespace TamselMainWindow {

// The project's tasks as the main window uses them.
class TaskServices {
public:
    virtual ~TaskServices() = default;

    virtual void ShowTaskDialog() = 0;
    // The task dialog, its Tag set first ("1": a new task), modal over the main window.
    virtual void RunTaskDialog(const QString& /*tag*/) {}
    // The task of the task list's selected row becomes completed.
    virtual void MarkTaskCompleted() {}
    // The task of the program's project with that key; nothing when there is none.
    virtual std::shared_ptr<cvProj::Task> FindTask(const QString& /*key*/) { return nullptr; }
};

} // namespace TamselMainWindow
