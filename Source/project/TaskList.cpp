/*
 * Shows the project's tasks in the explorer's task list and lets the user complete or edit the
 * selected one. Each row carries its task's ID under KeyRole; selectedKey reads it back and
 * FindTask turns it into the task, so rows hold no pointers to tasks. The status and priority
 * names are looked up by number.
 */
#include "TaskList.h"

#include "ErrorTrap.h"
#include "ExplorerHost.h"
#include "MainWindowHost.h"
#include "ProgramObjects.h"
#include "frmTask.h"

#include "FunctionLibrary/FormatFunctions.h"
#include "Platform/ComError.h"
#include "Platform/ErrorNumbers.h"
#include "Platform/Ui/TreeWidgetView.h"
#include "cvProj/Project.h"
#include "cvProj/Task.h"
#include "cvProj/Tasks.h"

#include <QTreeWidget>
#include <array>

namespace TamselProject {

using FunctionLibrary::FormatDateByName;
using Platform::Ui::TreeWidgetView;

namespace {

// Must agree with the position of "Completed" in the names of GetTaskStatusName.
constexpr qint32 kCompleted = 3;
// Pictures of the main window's small image list.
constexpr int kOpenTaskImage = 61;
constexpr int kCompletedTaskImage = 62;
constexpr int kStatusColumn = 4;
constexpr int kShortDate = 3;

// ProjectExplorerImages numbers its pictures from 1.
QIcon taskImage(qint32 status) {
    const QList<QIcon> images = explorerHost().ProjectExplorerImages();
    const int number = status == kCompleted ? kCompletedTaskImage : kOpenTaskImage;
    // A number beyond the list gives an empty icon instead of failing.
    return images.value(number);
}

QString shortDate(double date) {
    return FormatDateByName(date, kShortDate);
}

// An empty key stands for no list or no selected row, and FindTask answers it with null.
QString selectedKey(QTreeWidget* list) {
    const QTreeWidgetItem* row = list ? list->currentItem() : nullptr;
    return row ? row->data(0, TreeWidgetView::KeyRole).toString() : QString();
}

} // namespace

QString GetTaskStatusName(qint16 status) {
    static const std::array<const char*, 6> names{
        "Unknown", "Not started", "In progress", "Completed", "Waiting on someone else", "Deferred"};
    // Valid numbers run from 0 to 5: 2 gives "In progress", while -1 and 6 give an empty text.
    if (status < 0 || status >= static_cast<qint16>(names.size()))
        return QString();
    return QString::fromLatin1(names[static_cast<size_t>(status)]);
}

QString GetTaskPriorityName(qint16 priority) {
    static const std::array<const char*, 3> names{"Low", "Normal", "High"};
    if (priority < 0 || priority >= static_cast<qint16>(names.size()))
        return QString();
    return QString::fromLatin1(names[static_cast<size_t>(priority)]);
}

void AddTaskListItem(const std::shared_ptr<cvProj::Task>& task, bool newRow, QTreeWidget* list) {
    if (!task || !list)
        return;
    // A new row is appended to the list, which owns it; otherwise the selected row is rewritten,
    // and without one nothing happens.
    QTreeWidgetItem* row = newRow ? new QTreeWidgetItem(list) : list->currentItem();
    if (!row)
        return;
    const cvProj::Task& t = *task;
    row->setText(0, t.Name());
    row->setText(1, t.PublishingDependent() ? QStringLiteral("Yes") : QStringLiteral("No"));
    row->setText(2, t.AssociatedWith());
    row->setText(3, GetTaskPriorityName(static_cast<qint16>(t.Priority())));
    row->setText(kStatusColumn, GetTaskStatusName(static_cast<qint16>(t.Status())));
    row->setText(5, shortDate(t.CompleteBy()));
    row->setText(6, t.AssignedTo());
    row->setText(7, t.Description());
    row->setText(8, t.CreatedBy() + QLatin1Char(' ') + shortDate(t.Created()));
    row->setText(9, t.ModifiedBy() + QLatin1Char(' ') + shortDate(t.Modified()));
    row->setIcon(0, taskImage(t.Status()));
    // This key is what later leads from the row back to its task.
    row->setData(0, TreeWidgetView::KeyRole, t.ID());
    // Since each added row becomes the current one, the last task is selected after LoadTaskList.
    list->setCurrentItem(row);
}

std::shared_ptr<cvProj::Task> FindTask(cvProj::Tasks& tasks, const QString& key) {
    if (key.isEmpty())
        return nullptr;
    if (auto task = tasks.Item(key))
        return task;
    // Falls back to comparing IDs, for a task that the collection does not find under that key.
    for (const auto& task : tasks)
        if (task->ID() == key)
            return task;
    return nullptr;
}

void LoadTaskList() {
    QTreeWidget* list = explorerHost().TaskList();
    if (!list)
        return;
    list->clear();
    // Without a project the list stays empty.
    if (!ProgramObjects::instance().project)
        return;
    for (const auto& task : *TheProject().Tasks())
        AddTaskListItem(task, true, list);
}

void MarkTaskCompleted() {
    QTreeWidget* list = explorerHost().TaskList();
    cvProj::Project& project = TheProject();
    const auto task = FindTask(*project.Tasks(), selectedKey(list));
    // A task found here also proves that the list exists and has a current row, because the key
    // came from that row; the lines below rely on this.
    if (!task)
        return;
    task->setStatus(kCompleted);
    project.setIsDirty(true);
    QTreeWidgetItem* row = list->currentItem();
    // Only the status text and the picture are redrawn; the other columns keep their text.
    row->setText(kStatusColumn, GetTaskStatusName(kCompleted));
    row->setIcon(0, taskImage(kCompleted));
}

void ShowTaskDialog() {
    trapErrors(QStringLiteral("AppMain.ShowTaskDialog"), [] {
        const QString key = selectedKey(explorerHost().TaskList());
        const auto task = FindTask(*TheProject().Tasks(), key);
        // Thrown inside trapErrors, with a text that tells an empty selection from a row whose
        // task has gone.
        if (!task)
            throw Platform::ComError(Platform::ErrorNumbers::ObjectVariableNotSet, QStringLiteral("Tamsel"),
                                     key.isEmpty()
                                         ? QStringLiteral("No task is selected.")
                                         : QStringLiteral("The selected task is not in the project."));
        frmTask dialog(mainWindowHost().MainWindow());
        // The shared pointer above keeps the task alive while the modal dialog works on it.
        dialog.SetTask(*task);
        dialog.exec();
    });
}

void RunTaskDialog(const QString& tag) {
    frmTask dialog(mainWindowHost().MainWindow());
    // The dialog gets a tag instead of a task, set before it opens.
    dialog.setProperty("Tag", tag);
    dialog.exec();
}

} // namespace TamselProject
