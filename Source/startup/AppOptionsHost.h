#pragma once

#include "dialogs/options/OptionsHost.h"

namespace TamselMainWindow {
class frmMDIMain;
}

namespace TamselStartup {

// What the Options dialog uses of the running program: the main window, the open editor
// windows and the program-wide colour picker.
class AppOptionsHost : public TamselDialogs::OptionsHost {
public:
    explicit AppOptionsHost(TamselMainWindow::frmMDIMain& window) : m_window(window) {}

    QIcon FramePicture(int number) override;
    QString GetConnectionSpeedName(qint32 speed) override;
    QString PreviewToolCaption(TamselCore::ToolId tool) override;
    bool PageExplorerVisible() override;
    bool MainWindowVisible() override;
    void MenuDownload(TamselCore::ToolId tool) override;
    void SetupToolbars() override;

    QString GetCurrentPageKey() override;
    int OpenDocumentCount() override;
    void ColorCodeSourceViews() override;
    void UpdatePageExplorer(const QString& pageKey) override;
    void UpdateDownloadTimePanel() override;
    void SetSnapToGrid(qint32 x, qint32 y) override;

    cvColor::ColorPicker& Picker() override;

private:
    TamselMainWindow::frmMDIMain& m_window;
};

} // namespace TamselStartup
