#include "AppEditorHost.h"

#include "AppMain.h"
#include "mainwindow/MainWindowServices.h"
#include "mainwindow/PaneState.h"
#include "mainwindow/frmMDIMain.h"

namespace TamselStartup {

namespace PaneState = TamselMainWindow::PaneState;

QMdiArea* AppEditorHost::DocumentArea() {
    return m_window.MdiArea();
}

QIcon AppEditorHost::SmallImage(int number) {
    return m_window.imlVarious16.Item(number);
}

quint8 AppEditorHost::GetFocusPane() {
    return PaneState::GetFocusPane();
}

void AppEditorHost::SetFocusPane(quint8 pane) {
    PaneState::SetFocusPane(pane);
}

void AppEditorHost::SetEditCommandPane(quint8 pane) {
    PaneState::SetEditCommandPane(pane);
}

void AppEditorHost::SetContextMenu(bool bShow) {
    m_window.services().SetContextMenu(bShow);
}

void AppEditorHost::ShowHelp(qint16 contextId) {
    m_window.services().ShowHelp(contextId);
}

void AppEditorHost::UpdateDownloadTime() {
    m_window.services().UpdateDownloadTime();
}

bool AppEditorHost::IsFormLoaded(const QString& szFormName) {
    return TamselStartup::IsFormLoaded(szFormName);
}

} // namespace TamselStartup
