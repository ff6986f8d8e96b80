/*
 * Hands out the main window's trees and pictures, and passes task list and clipboard calls on to
 * free functions of the project and editor code. Calls that need the window test m_window first:
 * without one the trees come back null and the tag is dropped. LoadTaskList and
 * ClearPendingClipboardItem do not look at m_window.
 */
#include "AppExplorerHost.h"

#include "editor/ProjectClipboard.h"
#include "mainwindow/frmMDIMain.h"
#include "project/TaskList.h"

#include <QTreeWidget>

namespace TamselStartup {

QTreeWidget* AppExplorerHost::ProjectExplorer() {
    return m_window ? m_window->ProjectExplorerTree() : nullptr;
}

QList<QIcon> AppExplorerHost::ProjectExplorerImages() {
    // The empty icon takes index 0, so picture n sits at index n: 3 pictures give 4 entries.
    // Without a window the list still holds that one icon.
    QList<QIcon> images{QIcon()};
    if (m_window)
        for (int number = 1; number <= m_window->imlVarious16.Count(); ++number)
            images << m_window->imlVarious16.Item(number);
    return images;
}

QTreeWidget* AppExplorerHost::PageExplorer() {
    return m_window ? m_window->PageExplorerTree() : nullptr;
}

QTreeWidget* AppExplorerHost::TaskList() {
    return m_window ? m_window->TaskListTree() : nullptr;
}

void AppExplorerHost::LoadTaskList() {
    TamselProject::LoadTaskList();
}

void AppExplorerHost::SetProjectExplorerTag(const QString& tag) {
    if (m_window)
        m_window->ProjectExplorerTree()->setProperty("Tag", tag);
}

void AppExplorerHost::ClearPendingClipboardItem() {
    TamselEditor::ClearPendingClipboardItem();
}

} // namespace TamselStartup
