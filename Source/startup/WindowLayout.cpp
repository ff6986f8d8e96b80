#include "WindowLayout.h"

#include "FunctionLibrary/RegistryFunctions.h"
#include "Platform/ComError.h"
#include "Platform/Twips.h"
#include "Platform/Ui/CommandBar.h"
#include "core/BarTools.h"
#include "core/Settings.h"
#include "core/ToolIds.h"
#include "mainwindow/MenuLayout.h"
#include "mainwindow/frmMDIMain.h"

#include <QGuiApplication>
#include <QScreen>
#include <cmath>

namespace TamselStartup {

namespace Tool = TamselCore::Tool;

namespace MenuLayout = TamselMainWindow::MenuLayout;
namespace SettingsKey = TamselCore::SettingsKey;
using TamselCore::Settings;
using TamselMainWindow::frmMDIMain;

namespace {

using namespace FunctionLibrary;
using Platform::Twips::fromPixels;
using Platform::Twips::toPixels;

qint64 readValue(const QString& name) {
    return RegReadValue(HKEY_CURRENT_USER, SettingsKey::SettingsSub, name).toLongLong();
}

void writeValue(const QString& name, qint64 value) {
    RegWriteValue(HKEY_CURRENT_USER, SettingsKey::SettingsSub, name, value, REG_DWORD);
}

// The stored geometry, when it fits the screen (sizes in twips). A size stored while something
// had made the window larger than the screen does not fit: the window is then maximised.
bool restoreGeometry(frmMDIMain& window, qint64 screenWidth, qint64 screenHeight) {
    const qint64 width = readValue(QStringLiteral("App Width"));
    const qint64 height = readValue(QStringLiteral("App Height"));
    const qint64 left = std::max<qint64>(readValue(QStringLiteral("App Left")), 0);
    const qint64 top = std::max<qint64>(readValue(QStringLiteral("App Top")), 0);
    const bool fits = left > 0 && left < screenWidth - 1000 && width > 2400 && width < screenWidth &&
                      height > 360 && height < screenHeight && top > 0 && top < screenHeight - 1000;
    if (!fits)
        return false;
    window.resize(toPixels(static_cast<int>(width)), toPixels(static_cast<int>(height)));
    window.move(toPixels(static_cast<int>(left)), toPixels(static_cast<int>(top)));
    return true;
}

// The pane whose View entry is the tool (one of the three explorers).
TamselMainWindow::PaneState::Pane paneOfTool(TamselCore::ToolId tool) {
    using namespace TamselMainWindow::PaneState;
    switch (tool) {
    case Tool::ProjectExplorer:
        return ProjectExplorer;
    case Tool::PageExplorer:
        return PageExplorer;
    default:
        return TaskList;
    }
}

// The toolbars and the View marks of the skill level. Beginners and intermediate users get
// fixed sets: the project explorer and no task list; the page explorer from level 1 on.
void applySkillLevel(frmMDIMain& window, qint32 level) {
    Platform::Ui::CommandBand& view = window.barMain->band(QStringLiteral("mnuView"));
    if (level == 0 || level == 1) {
        window.ShowToolbars(MenuLayout::ToolbarsOfLevel(level));
        TamselCore::ToolOf(view, Tool::ProjectExplorer).setChecked(true);
        TamselCore::ToolOf(view, Tool::PageExplorer).setChecked(level == 1);
        TamselCore::ToolOf(view, Tool::TaskExplorer).setChecked(false);
    } else if (level == 2) {
        window.ShowToolbars(MenuLayout::StoredToolbars());
        // Bit n of the stored value marks the explorer at place n of the View menu as hidden.
        const qint64 explorers = readValue(QStringLiteral("Explorers"));
        for (qint32 place = 0; place < Tool::ExplorerEntries.size(); ++place)
            TamselCore::ToolOf(view, Tool::ExplorerEntries.at(place)).setChecked(!((explorers >> place) & 1));
    }
}

} // namespace

void LoadWindowLayout(frmMDIMain& window, bool bRestoreSize) {
    try {
        const QScreen* screen = QGuiApplication::primaryScreen();
        const QRect area = screen ? screen->geometry() : QRect(0, 0, 1024, 768);
        if (bRestoreSize && !restoreGeometry(window, fromPixels(area.width()), fromPixels(area.height())))
            window.setWindowState(window.windowState() | Qt::WindowMaximized);
        applySkillLevel(window, Settings::instance().SkillLevel);
        Platform::Ui::CommandBand& view = window.barMain->band(QStringLiteral("mnuView"));
        for (const TamselCore::ToolId tool : {Tool::TaskExplorer, Tool::ProjectExplorer, Tool::PageExplorer})
            window.ShowPane(paneOfTool(tool), TamselCore::ToolOf(view, tool).checked());
        window.ApplyToolbarMenuChecks();
        window.barMain->recalcLayout();
    } catch (const Platform::ComError&) {
        window.setWindowState(window.windowState() | Qt::WindowMaximized);
    }
}

void SaveWindowLayout(frmMDIMain& window) {
    RegCreateKeyPath(HKEY_CURRENT_USER, SettingsKey::SettingsSub);
    if (window.width() > 0 && window.height() > 0) {
        writeValue(QStringLiteral("App Width"), fromPixels(window.width()));
        writeValue(QStringLiteral("App Height"), fromPixels(window.height()));
        writeValue(QStringLiteral("App Left"), fromPixels(window.x()));
        writeValue(QStringLiteral("App Top"), fromPixels(window.y()));
    }
    Platform::Ui::CommandBand& view = window.barMain->band(QStringLiteral("mnuView"));
    // The View marks follow the panes; nothing changes the panes while they are read, so one
    // refresh serves all three (each refresh also asks the page's editor for its state).
    window.SetViewMenu();
    qint64 explorers = 0;
    for (qint32 place = 0; place < Tool::ExplorerEntries.size(); ++place)
        if (!TamselCore::ToolOf(view, Tool::ExplorerEntries.at(place)).checked())
            explorers += qint64(1) << place;
    writeValue(QStringLiteral("Explorers"), explorers);
    if (Settings::instance().SkillLevel == 2) {
        const QStringList& names = MenuLayout::ToolbarNames();
        const int count = window.barMain->band(QStringLiteral("mnuViewToolbars")).toolCount();
        qint64 toolbars = 0;
        for (int i = 1; i <= count && i <= names.size(); ++i)
            if (window.barMain->band(names[i - 1]).visible())
                toolbars += qint64(1) << (i - 1);
        writeValue(QStringLiteral("Toolbars"), toolbars);
    }
}

} // namespace TamselStartup
