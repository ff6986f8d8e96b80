#pragma once

#include "mainwindow/frmMDIMain.h"

#include <QPointer>

namespace TamselStartup {

// The main window a part of the program's services acts on (the owner of its dialogs, the window
// whose panes and status bar it fills), once there is one. AppServices hands every part that
// acts on it the same window.
class ServicesWindow {
public:
    virtual ~ServicesWindow() = default;

    void setWindow(TamselMainWindow::frmMDIMain* window) { m_window = window; }
    TamselMainWindow::frmMDIMain* window() const { return m_window; }

protected:
    QPointer<TamselMainWindow::frmMDIMain> m_window;
};

} // namespace TamselStartup
