#pragma once

#include <QString>
#include <memory>

class QTreeWidget;

namespace cvProj {
class Task;
class Tasks;
} // namespace cvProj

namespace TamselProject {

// The project's tasks in the main window's task list (and in the publishing wizard's list of
// the same layout). A row's key (TreeWidgetView::KeyRole of column 0) is its task's ID.

// "Unknown", "Not started", "In progress", "Completed", "Waiting on someone else", "Deferred"
// for 0 to 5; "" for any other value.
QString GetTaskStatusName(qint16 status);
// "Low", "Normal", "High" for 0 to 2 (the priority is stored as that position); "" otherwise.
QString GetTaskPriorityName(qint16 priority);

// Fills a row of the list from the task: a new row appended, or the list's selected row. The
// row becomes the selected row. Nothing happens without a task or without a row to fill.
void AddTaskListItem(const std::shared_ptr<cvProj::Task>& task, bool newRow, QTreeWidget* list);

// The task with that key or, for tasks read from a project file (which come back without
// keys), that ID; nullptr when there is none or the key is empty.
std::shared_ptr<cvProj::Task> FindTask(cvProj::Tasks& tasks, const QString& key);

// Empties the main window's task list and lists the project's tasks in collection order.
void LoadTaskList();

// The task of the task list's selected row becomes completed; its row shows it. The project is
// marked changed.
void MarkTaskCompleted();

// The task dialog for the task of the task list's selected row, modal over the main window.
// Errors are logged as "AppMain.ShowTaskDialog".
void ShowTaskDialog();

// The task dialog with its Tag ("1": a new task), modal over the main window.
void RunTaskDialog(const QString& tag);

} // namespace TamselProject
