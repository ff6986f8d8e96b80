#pragma once

#include "ServicesWindow.h"
#include "mainwindow/PageWindowServices.h"

namespace TamselProject {
class MainWindowHost;
class PageEditorHost;
} // namespace TamselProject

namespace TamselStartup {

// The page editor's windows as the main window uses them: the current page and its view, the
// open windows, the project clipboard's page, and the commands on a whole page.
class AppPageWindowServices : public TamselMainWindow::PageWindowServices, public ServicesWindow {
public:
    QString GetCurrentPageKey() override;
    int OpenDocumentCount() override;
    void FocusDocument(const QString& pageKey) override;
    bool IsDocumentOpen(const QString& pageKey) override;
    void CloseDocumentWindow(const QString& pageKey) override;
    void HideAllDocuments(bool bClear) override;
    QList<TamselMainWindow::PageWindowEntry> OpenWindowEntries() override;
    void BringWindowToFront(const QString& pageKey) override;

    bool HasCurrentDocument() override;
    qint32 CurrentViewState() override;
    QPlainTextEdit* CurrentSourceBox() override;
    QString CurrentDocumentPath() override;
    void RefreshCurrentPage() override;
    bool CurrentViewOption(TamselMainWindow::PageViewOption option) override;
    void SetCurrentViewOption(TamselMainWindow::PageViewOption option, bool on) override;

    QString ClipboardPageFile() override;
    void SetClipboardPageFile(const QString& filename) override;
    void NoteOpenPageChanges() override;
    bool SavePageDocument(const std::shared_ptr<cvProj::Page>& page) override;

    void SavePageAs() override;
    // The project's thumbnail from the current page (also when the project is saved).
    bool CreateThumbnail() override;
    // The current page as the project's default template.
    bool SetDefaultTemplate() override;
    void ResetUI() override;
    void SelectPageNode(const QString& nodeKey) override;
    void UpdatePageExplorer(const QString& pageKey) override;
    void UpdateDownloadTime() override;
    void UpdatePicViewTabs() override;
    void IEPrint() override;
    // The editor asks for its context menu from inside the engine's handling of the click, where
    // the page cannot answer the menu's questions yet: a menu to pop up is filled and shown once
    // that handling has returned.
    void SetContextMenu(bool bShow) override;

    // The parts of project management's host that carry out what both ask for: the reset of
    // the user interface, the thumbnail and the page explorer.
    void forwardTo(TamselProject::MainWindowHost& mainWindow, TamselProject::PageEditorHost& pageEditor) {
        m_mainWindow = &mainWindow;
        m_pageEditor = &pageEditor;
    }

private:
    TamselProject::MainWindowHost* m_mainWindow = nullptr;
    TamselProject::PageEditorHost* m_pageEditor = nullptr;
};

// The estimate of the current page in the window's status bar: its text, and the picture that
// says whether it reaches the user's download-time limit. With no window or page shown, or a
// connection speed that has no rate, the panel keeps what it shows.
void ShowDownloadEstimate(TamselMainWindow::frmMDIMain* window);

} // namespace TamselStartup
