/*
 * Arranges the page windows and maintains the list of open pages at the end of the Window menu.
 * SetWindowMenu rebuilds that list and stores each page key in its entry's tag; MenuWindow later
 * uses the tag to bring the page to the front, so the list must be rebuilt when the open pages
 * change.
 */
#include "WindowMenu.h"

#include "Platform/Ui/CommandBand.h"
#include "Platform/Ui/CommandBar.h"
#include "Platform/Ui/CommandTool.h"
#include "core/BarTools.h"
#include "core/ToolIds.h"
#include "mainwindow/PageWindowServices.h"
#include "mainwindow/frmMDIMain.h"
#include "mainwindow/frmWindows.h"

#include <QMdiArea>
#include <QMdiSubWindow>

namespace TamselMainWindow {

namespace Tool = TamselCore::Tool;
using Platform::Ui::CommandBand;
using Platform::Ui::CommandTool;
using TamselCore::AddTool;
using TamselCore::FindTool;

void WindowMenu::MenuWindow(TamselCore::ToolId tool) {
    switch (tool) {
    case Tool::Cascade:
        m_window.MdiArea()->cascadeSubWindows();
        break;
    case Tool::TileHorizontally:
    case Tool::TileVertically:
        TileWindows(tool == Tool::TileHorizontally);
        break;
    case Tool::CloseAllPages:
        m_pages.HideAllDocuments(false);
        break;
    default:
        if (Tool::WindowEntries.contains(tool)) {
            const CommandTool* entry = FindTool(m_window.barMain->band(QStringLiteral("mnuWindow")), tool);
            if (entry)
                m_pages.BringWindowToFront(entry->tag());
        } else if (tool >= Tool::MoreWindows && tool <= Tool::WindowRange.last) {
            frmWindows dialog(m_pages, &m_window);
            dialog.exec();
        }
        break;
    }
}

void WindowMenu::TileWindows(bool horizontally) {
    QMdiArea* area = m_window.MdiArea();
    QList<QMdiSubWindow*> windows;
    // Minimized and hidden windows are left as they are and take no share of the space.
    for (QMdiSubWindow* window : area->subWindowList())
        if (!window->isMinimized() && window->isVisible())
            windows.append(window);
    if (windows.isEmpty())
        return;
    const QRect space = area->viewport()->rect();
    const int count = static_cast<int>(windows.size());
    for (int i = 0; i < count; ++i) {
        // A maximized window has to return to its normal state first, or it would not take the
        // tile's geometry.
        windows[i]->showNormal();
        if (horizontally) {
            // Whole-number division: three windows in a height of 1000 get 333 each, at 0, 333 and
            // 666, and one pixel stays free at the bottom. The count cannot be zero here.
            const int height = space.height() / count;
            windows[i]->setGeometry(0, i * height, space.width(), height);
        } else {
            const int width = space.width() / count;
            windows[i]->setGeometry(i * width, 0, width, space.height());
        }
    }
}

void WindowMenu::SetWindowMenu() {
    CommandBand& band = m_window.barMain->band(QStringLiteral("mnuWindow"));
    // The first four tools are the menu's fixed commands; everything after them comes from the
    // previous call and is removed from the end.
    while (band.toolCount() >= 5)
        band.removeTool(band.toolCount() - 1);
    const QString current = m_pages.GetCurrentPageKey();
    const QList<PageWindowEntry> windows = m_pages.OpenWindowEntries();
    for (int n = 1; n <= windows.size(); ++n) {
        // At most seven pages get an entry of their own. With seven open there is no More Windows
        // entry; with nine, the eighth pass adds it and ends the loop.
        if (n == 8) {
            AddTool(band, Tool::MoreWindows).setCaption(QStringLiteral("&More Windows..."));
            break;
        }
        const PageWindowEntry& window = windows.at(n - 1);
        CommandTool& entry = AddTool(band, Tool::WindowEntries.at(n - 1));
        // The number becomes the access key: the third page, titled Home, reads "&3 Home".
        entry.setCaption(QStringLiteral("&%1 %2").arg(n).arg(window.caption));
        entry.setTag(window.key);
        entry.setDescription(QStringLiteral("Activate this page"));
        // True only for the first page entry, which is the fifth tool after the four fixed ones,
        // so a single separator precedes the list.
        entry.setBeginGroup(band.toolCount() == 5);
        entry.setChecked(window.key == current);
    }
}

} // namespace TamselMainWindow
