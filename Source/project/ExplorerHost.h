#pragma once

#include <QIcon>
#include <QList>
#include <QString>

class QTreeWidget;

namespace TamselProject {

// What project management uses of the main window's panes: the project explorer, the page
// explorer and the task list. Every member does nothing by default.
class ExplorerHost {
public:
    virtual ~ExplorerHost() = default;

    // The project explorer tree (its items carry their key in TreeWidgetView::KeyRole) and the
    // pictures of its nodes; the page explorer tree.
    virtual QTreeWidget* ProjectExplorer() { return nullptr; }
    virtual QList<QIcon> ProjectExplorerImages() { return {}; }
    virtual QTreeWidget* PageExplorer() { return nullptr; }
    // The task list (lvwTasks): one row a task, its key in TreeWidgetView::KeyRole; its small
    // pictures are those of ProjectExplorerImages.
    virtual QTreeWidget* TaskList() { return nullptr; }
    // Fills the task list from the project's tasks.
    virtual void LoadTaskList() {}
    // The tree's own tag: the key of a newly added page or folder.
    virtual void SetProjectExplorerTag(const QString& /*tag*/) {}
    // Forgets the page or folder that was cut or copied in the project explorer.
    virtual void ClearPendingClipboardItem() {}
};

// The panes of the host in use (see setProjectHost).
ExplorerHost& explorerHost();

} // namespace TamselProject
