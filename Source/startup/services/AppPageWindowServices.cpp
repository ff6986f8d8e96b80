/*
 * Serves the main window's requests about page windows, mostly by passing them to the editor and
 * project code and converting types where the two sides differ. ResetUI, CreateThumbnail and
 * UpdatePageExplorer go through the two hosts given to forwardTo, so forwardTo must have been
 * called before them, and both hosts must outlive this object, which keeps plain pointers. The
 * download estimate is a free function because the status bar host uses it too.
 */
#include "AppPageWindowServices.h"

#include "Platform/Html/RichTextBox.h"
#include "core/Settings.h"
#include "editor/CurrentPageEditing.h"
#include "editor/DefaultTemplate.h"
#include "editor/DownloadEstimate.h"
#include "editor/MenuAvailability.h"
#include "editor/PageCommands.h"
#include "editor/PageDocuments.h"
#include "editor/PageExplorer.h"
#include "editor/PageImage.h"
#include "editor/PagePrinter.h"
#include "editor/ProjectClipboard.h"
#include "editor/frmDocument.h"
#include "mainwindow/MainMenus.h"
#include "mainwindow/frmMDIMain.h"
#include "project/ErrorTrap.h"
#include "project/MainWindowHost.h"
#include "project/PageEditorHost.h"
#include "project/ProgramObjects.h"
#include "project/ProjectItems.h"
#include "project/ProjectLifeCycle.h"

#include <QTimer>

namespace TamselStartup {

using TamselProject::ProgramObjects;

namespace {

// Pictures of the estimate: at or above the download-time limit, below it.
constexpr int kAtLimitImage = 57;
constexpr int kBelowLimitImage = 58;

// Translates the main window's option into the editor's, so that neither side has to know the
// other's enum. Both the getter and the setter of view options go through it, which keeps them on
// the same option.
TamselEditor::EditorOption editorOptionOf(TamselMainWindow::PageViewOption option) {
    switch (option) {
    case TamselMainWindow::PageViewOption::ShowBorders:
        return TamselEditor::EditorOption::ShowBorders;
    case TamselMainWindow::PageViewOption::ShowDetails:
        return TamselEditor::EditorOption::ShowDetails;
    // SnapToGrid leaves the switch and is answered by the return below it, which also gives the
    // function a result for a value outside the named ones.
    case TamselMainWindow::PageViewOption::SnapToGrid:
        break;
    }
    return TamselEditor::EditorOption::SnapToGrid;
}

} // namespace

// The work is a lambda handed to trapErrors, so each return inside it leaves only the lambda. The
// steps run from cheap tests to page size, seconds and finally text and picture, and the window is
// touched only at the end, when everything is known.
void ShowDownloadEstimate(TamselMainWindow::frmMDIMain* window) {
    TamselProject::trapErrors(QStringLiteral("AppMain.UpdateDownloadTimePanel"), [window] {
        const QString key = TamselProject::GetCurrentPageKey();
        // An empty key or no open document means there is no page to measure, so this stops before
        // a size is asked for.
        if (!window || ProgramObjects::instance().Documents().Count() == 0 || key.isEmpty())
            return;
        const TamselCore::Settings& settings = TamselCore::Settings::instance();
        const qint64 size = TamselEditor::GetPageSize(key);
        const std::optional<qint64> seconds =
            TamselEditor::GetDownloadSeconds(size, settings.ConnectionSpeed);
        // GetDownloadSeconds gives no value when there is no estimate; the reads of *seconds below
        // rely on this test.
        if (!seconds)
            return;
        // Reaching the limit exactly counts as reaching it: with a limit of 30, an estimate of 30
        // shows picture 57 and one of 29 shows picture 58.
        window->SetDownloadEstimate(
            TamselEditor::DownloadTimeText(
                *seconds, TamselMainWindow::MainMenus::GetConnectionSpeedName(settings.ConnectionSpeed),
                size),
            *seconds >= settings.DownloadTime ? kAtLimitImage : kBelowLimitImage);
    });
}

// ---- The open windows ----

QString AppPageWindowServices::GetCurrentPageKey() {
    return TamselProject::GetCurrentPageKey();
}

int AppPageWindowServices::OpenDocumentCount() {
    return ProgramObjects::instance().Documents().Count();
}

void AppPageWindowServices::FocusDocument(const QString& pageKey) {
    TamselEditor::FocusDocument(pageKey);
}

bool AppPageWindowServices::IsDocumentOpen(const QString& pageKey) {
    return TamselProject::FindDocumentWindow(pageKey);
}

void AppPageWindowServices::CloseDocumentWindow(const QString& pageKey) {
    TamselProject::CloseDocumentWindow(pageKey);
}

void AppPageWindowServices::HideAllDocuments(bool bClear) {
    TamselProject::HideAllDocuments(bClear);
}

QList<TamselMainWindow::PageWindowEntry> AppPageWindowServices::OpenWindowEntries() {
    QList<TamselMainWindow::PageWindowEntry> entries;
    // Each entry is copied into the main window's own type, key first and caption second, in the
    // order the editor lists them.
    for (const TamselEditor::OpenWindowEntry& window : TamselEditor::OpenWindowEntries())
        entries.append({window.key, window.caption});
    return entries;
}

void AppPageWindowServices::BringWindowToFront(const QString& pageKey) {
    TamselEditor::BringWindowToFront(pageKey);
}

// ---- The current window ----

bool AppPageWindowServices::HasCurrentDocument() {
    return TamselEditor::CurrentDocument() != nullptr;
}

qint32 AppPageWindowServices::CurrentViewState() {
    return TamselEditor::CurrentViewState();
}

QPlainTextEdit* AppPageWindowServices::CurrentSourceBox() {
    TamselEditor::frmDocument* window = TamselEditor::CurrentDocument();
    // The box is given out only in view state 2. In another state the result is null even when a
    // page window is open, so callers must test it.
    if (!window || TamselEditor::CurrentViewState() != 2)
        return nullptr;
    return window->txtHTML;
}

QString AppPageWindowServices::CurrentDocumentPath() {
    return TamselEditor::CurrentDocumentPath();
}

void AppPageWindowServices::RefreshCurrentPage() {
    TamselEditor::RefreshCurrentPage();
}

bool AppPageWindowServices::CurrentViewOption(TamselMainWindow::PageViewOption option) {
    return TamselEditor::CurrentEditorOption(editorOptionOf(option));
}

void AppPageWindowServices::SetCurrentViewOption(TamselMainWindow::PageViewOption option, bool on) {
    TamselEditor::SetCurrentEditorOption(editorOptionOf(option), on);
}

// ---- The project clipboard ----

QString AppPageWindowServices::ClipboardPageFile() {
    return TamselEditor::ClipboardPageFile();
}

void AppPageWindowServices::SetClipboardPageFile(const QString& filename) {
    // The assignment relies on the editor function returning a reference to the stored name; on a
    // copy the new name would be lost. The getter above reads the same value.
    TamselEditor::ClipboardPageFile() = filename;
}

void AppPageWindowServices::NoteOpenPageChanges() {
    TamselEditor::NoteOpenPageChanges();
}

bool AppPageWindowServices::SavePageDocument(const std::shared_ptr<cvProj::Page>& page) {
    return TamselEditor::SavePageDocument(page);
}

// ---- The commands on a whole page ----

void AppPageWindowServices::SavePageAs() {
    TamselEditor::SavePageAs(m_window);
}

bool AppPageWindowServices::CreateThumbnail() {
    // The host already answers with a bool, so there is no comparison with 0 here, unlike in
    // SetDefaultTemplate.
    return m_pageEditor->CreateThumbnail();
}

bool AppPageWindowServices::SetDefaultTemplate() {
    // Only a result of 0 becomes true; other numbers become false.
    return TamselEditor::SetDefaultTemplate() == 0;
}

void AppPageWindowServices::IEPrint() {
    TamselEditor::IEPrint(m_window);
}

// ---- The window's state ----

void AppPageWindowServices::ResetUI() {
    m_mainWindow->ResetUI();
}

void AppPageWindowServices::SelectPageNode(const QString& nodeKey) {
    TamselEditor::SelectPageNode(nodeKey);
}

void AppPageWindowServices::UpdatePageExplorer(const QString& pageKey) {
    m_pageEditor->UpdatePageExplorer(pageKey);
}

void AppPageWindowServices::UpdateDownloadTime() {
    // No window test is needed here, as ShowDownloadEstimate makes it.
    ShowDownloadEstimate(m_window);
}

void AppPageWindowServices::UpdatePicViewTabs() {
    TamselEditor::UpdatePicViewTabs();
}

void AppPageWindowServices::SetContextMenu(bool bShow) {
    if (!m_window)
        return;
    // Turning the menu off is done at once; only showing it has to wait.
    if (!bShow) {
        m_window->SetContextMenu(false);
        return;
    }
    // The QPointer becomes null if the window is destroyed before the timer fires, so the lambda
    // can test it.
    const QPointer<TamselMainWindow::frmMDIMain> window = m_window;
    // A delay of 0 runs the lambda once control is back in the event loop, not inside this call.
    // With the window as context object, Qt drops the call if the window is gone by then.
    QTimer::singleShot(0, window, [window] {
        if (window)
            window->SetContextMenu(true);
    });
}

} // namespace TamselStartup
