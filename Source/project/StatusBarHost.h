#pragma once

#include <QString>

class QObject;

namespace TamselProject {

// What project management uses of the main window's status bar and progress bar. Every member
// does nothing by default.
class StatusBarHost {
public:
    virtual ~StatusBarHost() = default;

    // The progress bar: an object with the properties "Value" and "Visible".
    virtual QObject* ProgressBar() { return nullptr; }
    // Places the progress bar over the status bar's third panel.
    virtual void PlaceProgressBar() {}
    // Shows or hides the status bar's progress area.
    virtual void ShowProgressPanel(bool /*show*/) {}
    // The status bar's first panel, with an activity icon (0 none, 1 wait, 2 page).
    virtual void SetStatusText(const QString& /*text*/, qint16 /*icon*/) {}
    // The status bar's third panel (the page's size).
    virtual void SetPageSizeText(const QString& /*text*/) {}
    // Recomputes the current page's download estimate in the status bar.
    virtual void UpdateDownloadTimePanel() {}
};

// The status bar of the host in use (see setProjectHost).
StatusBarHost& statusBarHost();

} // namespace TamselProject
