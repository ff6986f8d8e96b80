#pragma once

#include "ServicesWindow.h"
#include "project/ExplorerHost.h"

namespace TamselStartup {

// The main window's panes as project management fills them: the project explorer, the page
// explorer and the task list.
class AppExplorerHost : public TamselProject::ExplorerHost, public ServicesWindow {
public:
    QTreeWidget* ProjectExplorer() override;
    // The project model numbers its node pictures from 1, as the image list does.
    QList<QIcon> ProjectExplorerImages() override;
    QTreeWidget* PageExplorer() override;
    QTreeWidget* TaskList() override;
    void LoadTaskList() override;
    void SetProjectExplorerTag(const QString& tag) override;
    void ClearPendingClipboardItem() override;
};

} // namespace TamselStartup
