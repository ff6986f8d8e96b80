#pragma once

#include "mainwindow/frmMDIMain.h"

#include <QPointer>

namespace TamselStartup {

// The main window the program's services act on (the owner of their dialogs, the window whose
// panes and status bar they fill), once there is one. Each part of the services is this as a
// virtual base, so the parts joined in AppServices share one window.
class ServicesWindow {
public:
    virtual ~ServicesWindow() = default;

    void setWindow(TamselMainWindow::frmMDIMain* window) { m_window = window; }
    TamselMainWindow::frmMDIMain* window() const { return m_window; }

protected:
    QPointer<TamselMainWindow::frmMDIMain> m_window;
};

} // namespace TamselStartup
