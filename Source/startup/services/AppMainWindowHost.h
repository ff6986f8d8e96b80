#pragma once

#include "ServicesWindow.h"
#include "project/MainWindowHost.h"

namespace TamselStartup {

// The main window's frame as project management uses it: the window, its pictures, caption,
// Help menu, toolbars and tools, and the auto-save count.
class AppMainWindowHost : public TamselProject::MainWindowHost, public ServicesWindow {
public:
    QWidget* MainWindow() override;
    QIcon MainWindowImage(int index) override;
    void SetMainCaption(const QString& caption) override;
    void SetHelpMenu() override;
    void ResetAutoSaveCounter() override;
    void ResetUI() override;
    void ApplyToolbarMenuChecks() override;
    void SetupToolbars() override;
    QString ToolCaption(const QString& band, TamselCore::ToolId tool) override;
    void SetToolText(const QString& band, TamselCore::ToolId tool, const QString& text) override;
    void MenuFormat(TamselCore::ToolId tool) override;
    void MenuFile(TamselCore::ToolId tool) override;
};

} // namespace TamselStartup
