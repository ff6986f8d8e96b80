#pragma once

#include "editor/EditorHost.h"
#include "mainwindow/PaneState.h"

#include <memory>
#include <vector>

namespace TamselMainWindow {
class ApplicationServices;
class frmMDIMain;
class PageWindowServices;
} // namespace TamselMainWindow

namespace TamselStartup {

// What the page editor uses of the running program's main window: its work area, its small
// pictures, the pane state, and of the window's services the context menu, the help and the
// download estimate.
class AppEditorHost : public TamselEditor::EditorHost {
public:
    AppEditorHost(TamselMainWindow::frmMDIMain& window, TamselMainWindow::PageWindowServices& pages,
                  TamselMainWindow::ApplicationServices& application)
        : m_window(window), m_pages(pages), m_application(application) {}

    QMdiArea* DocumentArea() override;
    QIcon SmallImage(int number) override;
    quint8 GetFocusPane() override;
    void SetFocusPane(quint8 pane) override;
    void SetEditCommandPane(quint8 pane) override;
    void SetContextMenu(bool bShow) override;
    void ShowHelp(qint16 contextId) override;
    void UpdateDownloadTime() override;
    bool IsFormLoaded(const QString& szFormName) override;
    Platform::Ui::CommandBar* CommandBar() override;
    quint8 GetEditCommandPane() override;
    void BeginUIUpdate() override;
    void EndUIUpdate() override;
    QString SelectedTaskKey() override;
    QIcon NewButtonPicture(bool bNewProject) override;
    void ToolStatesChanged() override;

private:
    TamselMainWindow::frmMDIMain& m_window;
    TamselMainWindow::PageWindowServices& m_pages;
    TamselMainWindow::ApplicationServices& m_application;
    std::vector<std::unique_ptr<TamselMainWindow::PaneState::UIUpdate>> m_uiUpdates;
};

} // namespace TamselStartup
