#pragma once

#include "ServicesWindow.h"
#include "project/StatusBarHost.h"

namespace TamselStartup {

// The main window's status bar as project management writes to it: the message, the progress
// bar and the download estimate.
class AppStatusBarHost : public TamselProject::StatusBarHost, public ServicesWindow {
public:
    QObject* ProgressBar() override;
    void PlaceProgressBar() override;
    void ShowProgressPanel(bool show) override;
    void SetStatusText(const QString& text, qint16 icon) override;
    void SetPageSizeText(const QString& text) override;
    void UpdateDownloadTimePanel() override;
};

} // namespace TamselStartup
