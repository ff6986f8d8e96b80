/*
 * Passes status bar requests to the main window and drops them when there is none; ProgressBar
 * then returns null.
 */
#include "AppStatusBarHost.h"

#include "AppPageWindowServices.h"
#include "mainwindow/frmMDIMain.h"

#include <QProgressBar>

namespace TamselStartup {

QObject* AppStatusBarHost::ProgressBar() {
    return m_window ? m_window->ProgressBar() : nullptr;
}

void AppStatusBarHost::PlaceProgressBar() {
    if (m_window)
        m_window->PlaceProgressBar();
}

void AppStatusBarHost::ShowProgressPanel(bool show) {
    if (m_window)
        m_window->ShowProgressPanel(show);
}

void AppStatusBarHost::SetStatusText(const QString& text, qint16 icon) {
    if (m_window)
        m_window->SetStatusText(text, icon);
}

void AppStatusBarHost::SetPageSizeText(const QString& text) {
    // Writes to the same panel as the download estimate, with 0 as the picture, so a later
    // estimate replaces this text.
    if (m_window)
        m_window->SetDownloadEstimate(text, 0);
}

void AppStatusBarHost::UpdateDownloadTimePanel() {
    // ShowDownloadEstimate tests the window itself.
    ShowDownloadEstimate(m_window);
}

} // namespace TamselStartup
