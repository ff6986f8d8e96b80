#pragma once

#include "mainwindow/TaskServices.h"

namespace TamselStartup {

// The program's project's tasks, through project management's task list.
class AppTaskServices : public TamselMainWindow::TaskServices {
public:
    void ShowTaskDialog() override;
    void RunTaskDialog(const QString& tag) override;
    void MarkTaskCompleted() override;
    std::shared_ptr<cvProj::Task> FindTask(const QString& key) override;
};

} // namespace TamselStartup
