/*
 * Answers the page editor's calls by passing them to the main window, its services and the
 * PaneState functions. The state kept here is a stack of UIUpdate objects, which BeginUIUpdate and
 * EndUIUpdate grow and shrink. Window and services are held by reference, so RunTamsel takes this
 * host out of the editor before destroying them.
 */
#include "AppEditorHost.h"

#include "AppMain.h"
#include "Platform/Ui/TreeWidgetView.h"
#include "core/ToolIds.h"
#include "mainwindow/ApplicationServices.h"
#include "mainwindow/CommandAvailability.h"
#include "mainwindow/PageWindowServices.h"
#include "mainwindow/PaneState.h"
#include "mainwindow/ToolPictures.h"
#include "mainwindow/frmMDIMain.h"

#include <QTreeWidget>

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
    m_pages.SetContextMenu(bShow);
}

void AppEditorHost::ShowHelp(qint16 contextId) {
    m_application.ShowHelp(contextId);
}

void AppEditorHost::UpdateDownloadTime() {
    m_pages.UpdateDownloadTime();
}

bool AppEditorHost::IsFormLoaded(const QString& szFormName) {
    // The namespace is spelled out because the bare name would find this method and call it again
    // without end.
    return TamselStartup::IsFormLoaded(szFormName);
}

Platform::Ui::CommandBar* AppEditorHost::CommandBar() {
    return m_window.barMain;
}

quint8 AppEditorHost::GetEditCommandPane() {
    return PaneState::GetEditCommandPane();
}

void AppEditorHost::BeginUIUpdate() {
    // Each call adds its own UIUpdate, so calls may nest: after two begins, one end still leaves
    // one object alive.
    m_uiUpdates.push_back(std::make_unique<PaneState::UIUpdate>());
}

void AppEditorHost::EndUIUpdate() {
    // An end without a begin does nothing; pop_back on an empty vector would be undefined.
    if (!m_uiUpdates.empty())
        m_uiUpdates.pop_back();
}

QString AppEditorHost::SelectedTaskKey() {
    // No tree or no current row both give an empty key.
    const QTreeWidgetItem* row = m_window.TaskListTree() ? m_window.TaskListTree()->currentItem() : nullptr;
    return row ? row->data(0, Platform::Ui::TreeWidgetView::KeyRole).toString() : QString();
}

QIcon AppEditorHost::NewButtonPicture(bool bNewProject) {
    return TamselMainWindow::ToolPictures::Picture(bNewProject ? TamselCore::Tool::NewProject
                                                               : TamselCore::Tool::NewPage);
}

void AppEditorHost::ToolStatesChanged() {
    if (m_window.barMain)
        TamselMainWindow::CommandAvailability::DisableUnbuilt(*m_window.barMain);
}

} // namespace TamselStartup
