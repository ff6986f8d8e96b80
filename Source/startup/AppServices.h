#pragma once

#include "mainwindow/MainWindowServices.h"
#include "project/ProjectHost.h"

#include <QPointer>

namespace TamselMainWindow {
class frmMDIMain;
}

namespace TamselStartup {

// The running program as its main window and its project management see it: every interface of
// MainWindowServices (the program-wide objects, the project, its tasks, the page windows and
// editing commands, the editing dialogs, the application core) and of ProjectHost (the main
// window's frame, panes and status bar, the page editor, the project's dialogs and wizards).
class AppServices : public TamselMainWindow::ProgramModels,
                    public TamselMainWindow::ProjectServices,
                    public TamselMainWindow::TaskServices,
                    public TamselMainWindow::PageWindowServices,
                    public TamselMainWindow::PageEditingServices,
                    public TamselMainWindow::EditingDialogs,
                    public TamselMainWindow::ApplicationServices,
                    public TamselProject::ProjectHost {
public:
    // Installs the Properties command's entry points that these services carry out (link,
    // merge variable, bookmark, page, form); the destructor removes them.
    AppServices();
    ~AppServices() override;

    void setWindow(TamselMainWindow::frmMDIMain* window);
    TamselMainWindow::frmMDIMain* window() const;

    // The main window's services, all of them these.
    operator TamselMainWindow::MainWindowServices();

    // ---- MainWindowServices ----
    cvProj::Project& ProgramProject() override;
    cvWHP::WHP& ProgramWHP() override;
    qint32 QuerySaveProject(const QString& message, const QString& title) override;
    bool SaveProject(bool bSave, bool bSilent) override;
    bool IsDialogOpen() override;
    QString GetCurrentPageKey() override;
    int OpenDocumentCount() override;
    void FocusDocument(const QString& pageKey) override;
    void OpenPageFromTreeNode(const QString& nodeKey) override;
    void RefreshProjectExplorer() override;
    void ShowTaskDialog() override;
    std::shared_ptr<cvProj::WebSite> GetWebSite(const QString& key) override;
    std::shared_ptr<cvProj::Section> GetFolder(const QString& key) override;
    void ResetUI() override;
    void SelectPageNode(const QString& nodeKey) override;
    void UpdatePageExplorer(const QString& pageKey) override;
    void UpdateDownloadTime() override;
    void UpdatePicViewTabs() override;
    void IEPrint() override;
    void SetContextMenu(bool bShow) override;
    void ShowProjectObjectDialog() override;
    void ShowElementDialog() override;
    bool RunLinkDialog(const QString& existingAddress, QString& address, QString& target) override;
    void PickColor(const QString& title, QString& name, QString& value) override;
    void ShowElementHTML() override;
    void ShowInsertDialog(qint32 toolId) override;
    void ShowTextDialog(const QString& tag, qint32 helpContextId) override;
    // The form field dialog of the Insert > Forms tool (311 to 316).
    void ShowFormItemDialog(qint32 toolId, qint32 helpContextId) override;
    // Form Properties of the form at or before the selected element.
    void ShowElementForm() override;
    void ShowBookmarkDialog(const QString& name) override;
    // Format > Theme for the current page.
    void ChooseTheme() override;
    qint32 InsertComment(const QString& text) override;
    // The domain-name check, modal over the main window.
    void ShowWhoIs() override;
    // Find (108) or Replace (109): the program's modeless dialog.
    void ShowFindReplace(qint32 toolId) override;
    void ShowHelp(qint16 contextId) override;
    void OpenWebPage(const QString& address, bool shortQuery, bool fullQuery) override;
    void ShowTip() override;
    void ShowAbout() override;
    void ShowOptions() override;
    void ShowVerifyLinks() override;
    void ShowVariables() override;
    void ShowProjectOpenDialog(qint32 mode) override;
    void ShowProjectProperties() override;
    // Starts the add-in on the program's project.
    void LoadAddIn(const QString& progId, const QString& pageKey) override;
    void LoadAddInForProject(const QString& progId, cvProj::Project* project,
                             const QString& pageKey) override;
    void InsertFolder() override;
    // Entry points that the task dialog, the publishing wizard, trial publishing and the page
    // commands fill.
    void RunTaskDialog(const QString& tag) override;
    void MarkTaskCompleted() override;
    // The publishing wizard, modal over the main window.
    void RunPublishWizard(const QString& isFtpPublish) override;
    // Trial publishing; its result is not looked at.
    void TrialPublish() override;
    void SavePageAs() override;
    // Tool 12: the current page as the project's default template.
    bool SetDefaultTemplate() override;
    // Tool 11 and the project's save: the project's thumbnail from the current page.
    bool CreateThumbnail() override;
    QString NewestClientVersion() override;
    void Shutdown() override;

    // ---- MainWindowServices: the project's items and tasks (AppServicesPages.cpp) ----
    std::shared_ptr<cvProj::Page> GetPage(const QString& key) override;
    void RemoveProjectItem(const QString& key) override;
    void RemoveChildItems(const QString& key) override;
    qint32 InsertPageCopy(const QString& filename, const std::shared_ptr<cvProj::WebSite>& site,
                          const std::shared_ptr<cvProj::Section>& folder, QString& copyName,
                          QString& pageTitle) override;
    void SetCurrentPageKey(const QString& key) override;
    std::shared_ptr<cvProj::Task> FindTask(const QString& key) override;

    // ---- MainWindowServices: the page windows (AppServicesPages.cpp) ----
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
    bool SavePageDocument(const std::shared_ptr<cvProj::Page>& page) override;

    // ---- MainWindowServices: editing the current page (AppServicesPages.cpp) ----
    qint32 CurrentStatus(qint32 command) override;
    void CurrentExec(qint32 command, qint32 option, const QVariant& value) override;
    bool IsEditPossible(qint16 nToolID, qint32 lPane) override;
    void SetDialogMode(qint32 mode) override;
    qint32 InsertHTMLAtCursor(const QString& pageKey, const QString& html) override;
    qint32 InsertFormAtCursor(const QString& pageKey, const QString& html) override;
    void MoveCaretPastSelection() override;
    QString SelectedLinkAddress() override;
    void SetTargetOfNewLink(const QString& address, const QString& target) override;
    qint32 PointSizeToFontSize(const QString& pointSize) override;
    void UpdateDocumentUI(const QString& pageKey) override;
    bool HasSelectedElement() override;
    QString SelectedTagName() override;
    QString SelectedElementTypeName() override;
    bool ValidateSelectedElement() override;
    void SelectElementAtCaretWhenNone() override;
    bool SelectedElementInsideForm() override;
    void SetSelectedAttribute(const QString& name, const QString& value) override;

    // ---- ProjectHost: the main window's frame, panes, status bar and procedures ----
    QWidget* MainWindow() override;
    QTreeWidget* ProjectExplorer() override;
    QList<QIcon> ProjectExplorerImages() override;
    QTreeWidget* PageExplorer() override;
    void SetProjectExplorerTag(const QString& tag) override;
    QObject* ProgressBar() override;
    void PlaceProgressBar() override;
    void SetStatusText(const QString& text, qint16 icon) override;
    void SetPageSizeText(const QString& text) override;
    void ResetAutoSaveCounter() override;
    void SetMainCaption(const QString& caption) override;
    void SetHelpMenu() override;
    QIcon MainWindowImage(int index) override;
    void ShowProgressPanel(bool show) override;
    void ApplyToolbarMenuChecks() override;
    QTreeWidget* TaskList() override;
    void LoadTaskList() override;
    // The New/Open project dialog; the quick-start wizard shows it for new projects until the
    // wizard itself is there.
    void RunProjectOpenDialog(qint32 mode) override;
    void RunStartwell() override;
    void SetupToolbars() override;
    QString ToolCaption(const QString& band, qint32 toolId) override;
    void ClearPendingClipboardItem() override;

    // ---- ProjectHost: the page editor ----
    void ShowPage(const QString& key, const QString& name, const QString& filename, qint32 style) override;
    // The page properties dialog of the current page; the same with only its Attachments tab.
    void ShowPageProperties() override;
    void ShowPageAttachments() override;
    QStringList UpdateOpenPageProperties() override;
    // The links of every page follow a page file that got a new name.
    void UpdateLinksInProject(const QString& oldPath, const QString& newPath) override;
    void UpdateMergeVariablesOnThisPage(const std::shared_ptr<Platform::Html::Document>& document,
                                        cvProj::Project& project) override;
    void SetToolText(const QString& band, qint32 toolId, const QString& text) override;
    void MenuFormat(qint32 toolId) override;
    void MenuFile(qint32 toolId) override;
    void UpdateDownloadTimePanel() override;
    void UpdatePageStatistics(Platform::Html::HtmlEditor* editor,
                              const std::shared_ptr<cvProj::Page>& page) override;

private:
    QPointer<TamselMainWindow::frmMDIMain> m_window;
};

// The estimate of the current page in the window's status bar: its text, and the picture that
// says whether it reaches the user's download-time limit. With no window or page shown, or a
// connection speed that has no rate, the panel keeps what it shows.
void ShowDownloadEstimate(TamselMainWindow::frmMDIMain* window);

// Gives the publishing wizard the dialogs it opens from its buttons: the domain-name check and
// the provider profile maintenance.
void InstallWizardDialogs();

} // namespace TamselStartup
