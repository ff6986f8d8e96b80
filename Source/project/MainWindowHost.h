#pragma once

#include "core/ToolIds.h"

#include <QIcon>
#include <QString>

class QWidget;

namespace TamselProject {

// What project management uses of the main window's frame: the window itself, its pictures,
// caption and Help menu, its menus and toolbars, and the auto-save timer. Every member does
// nothing by default, so project management runs without a main window.
class MainWindowHost {
public:
    virtual ~MainWindowHost() = default;

    // The main window, owner of the dialogs; nullptr while there is none.
    virtual QWidget* MainWindow() { return nullptr; }
    // A picture of the main window's image list of large pictures (1-based), or none.
    virtual QIcon MainWindowImage(int /*index*/) { return {}; }
    virtual void SetMainCaption(const QString& /*caption*/) {}
    // Rebuilds the Help menu's entry of the default hosting provider.
    virtual void SetHelpMenu() {}
    // Restarts the auto-save timer's minute count.
    virtual void ResetAutoSaveCounter() {}

    // Brings menus, toolbars and explorers into the state of the current project.
    virtual void ResetUI() {}
    // The main window's panes, splitters and View entries follow its toolbar bands.
    virtual void ApplyToolbarMenuChecks() {}
    // Shows the main window's toolbars that the skill level calls for.
    virtual void SetupToolbars() {}
    // The caption of a tool of a band of the menu and toolbar control; "" when there is none.
    virtual QString ToolCaption(const QString& /*band*/, TamselCore::ToolId /*tool*/) { return {}; }
    // The text of a tool of a band of the menu and toolbar control (the font boxes of "Format").
    virtual void SetToolText(const QString& /*band*/, TamselCore::ToolId /*tool*/, const QString& /*text*/) {}
    // The main window's Format command of that tool.
    virtual void MenuFormat(TamselCore::ToolId /*tool*/) {}
    // The main window's File command of that tool (Project Properties, for one).
    virtual void MenuFile(TamselCore::ToolId /*tool*/) {}
};

// The main window of the host in use (see setProjectHost).
MainWindowHost& mainWindowHost();

} // namespace TamselProject
