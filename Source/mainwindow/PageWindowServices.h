#pragma once

#include <QList>
#include <QString>
#include <memory>

class QPlainTextEdit;

namespace cvProj {
class Page;
}

namespace TamselMainWindow {

// An open page window as the Window menu lists it.
struct PageWindowEntry {
    QString key;
    QString caption;
};

// The view options of the current page that the View and Tools menus switch.
enum class PageViewOption { ShowBorders, ShowDetails, SnapToGrid };

// The page editor's windows as the main window uses them: which page is current, the open
// windows, the current window's view, and the commands on a whole page. Without a page editor
// no page is open and every command does nothing.
class PageWindowServices {
public:
    virtual ~PageWindowServices() = default;

    // The page key of the active editor window, "" when no page is open.
    virtual QString GetCurrentPageKey() = 0;
    // The number of open editor windows.
    virtual int OpenDocumentCount() = 0;
    // Gives the keyboard focus to the editor window of a page.
    virtual void FocusDocument(const QString& pageKey) = 0;
    // Whether an editor window with that page key is open.
    virtual bool IsDocumentOpen(const QString& /*pageKey*/) { return false; }
    // Closes the editor window of that page key, if one is open.
    virtual void CloseDocumentWindow(const QString& /*pageKey*/) {}
    // Closes every editor window (Close All Pages).
    virtual void HideAllDocuments(bool /*bClear*/) {}
    // The open windows in the order the Window menu lists them.
    virtual QList<PageWindowEntry> OpenWindowEntries() { return {}; }
    // Shows the window of that page in front of the others.
    virtual void BringWindowToFront(const QString& /*pageKey*/) {}

    // The current window: whether there is one, its view (1 Normal, 2 HTML, 3 Preview; 0 none),
    // the HTML view's text box while that view shows, and the file of its page.
    virtual bool HasCurrentDocument() { return false; }
    virtual qint32 CurrentViewState() { return 0; }
    virtual QPlainTextEdit* CurrentSourceBox() { return nullptr; }
    virtual QString CurrentDocumentPath() { return {}; }
    // Loads the current page again from its file.
    virtual void RefreshCurrentPage() {}
    virtual bool CurrentViewOption(PageViewOption /*option*/) { return false; }
    virtual void SetCurrentViewOption(PageViewOption /*option*/, bool /*on*/) {}

    // The page file that Cut or Copy in the project explorer left for Paste; "" when none.
    virtual QString ClipboardPageFile() { return {}; }
    virtual void SetClipboardPageFile(const QString& /*filename*/) {}
    // Every open window marks its page and the project changed when its page holds changes not
    // marked yet (also those it has not reported yet), before the program asks to save them.
    virtual void NoteOpenPageChanges() {}
    // Writes the page's open window back into its file; true when it was written.
    virtual bool SavePageDocument(const std::shared_ptr<cvProj::Page>& /*page*/) { return false; }

    // Saves the current page as an HTML file the user names.
    virtual void SavePageAs() {}
    // Makes the project's thumbnail picture from the current page; true when it was written.
    virtual bool CreateThumbnail() { return false; }
    // Makes the current page the project's default page template; true when it was made.
    virtual bool SetDefaultTemplate() { return false; }
    // Enables and disables the tools for the current state.
    virtual void ResetUI() = 0;
    virtual void SelectPageNode(const QString& nodeKey) = 0;
    virtual void UpdatePageExplorer(const QString& pageKey) = 0;
    // Shows the current page's download estimate in the status bar's third panel.
    virtual void UpdateDownloadTime() = 0;
    // Every open editor window redraws its view tabs (they differ by skill level).
    virtual void UpdatePicViewTabs() = 0;
    // Prints the current page after the print dialog; nothing while no page is current.
    virtual void IEPrint() = 0;
    // The context menu for the focus pane, popped up when bShow is true.
    virtual void SetContextMenu(bool bShow) = 0;
};

} // namespace TamselMainWindow
