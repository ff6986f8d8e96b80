#pragma once

#include "FramesPageSource.h"
#include "project/DocumentWindow.h"

#include <QString>
#include <QWidget>
#include <functional>
#include <memory>

class QCloseEvent;
class QMdiSubWindow;
class QTimer;
class QUrl;

namespace cvProj {
class Page;
}

namespace cvTheme {
class CTheme;
}

namespace Platform::Html {
class Browser;
class HtmlEditor;
class RichTextBox;
struct DomEvent;
} // namespace Platform::Html

namespace TamselEditor {

class LostPageNotice;
class ViewTabStrip;

// The editor window of one open page, a child window of the main window's work area. It shows
// the page in one of three views: Normal (editing in docDHTMLEditor), HTML (the page's source,
// coloured, in txtHTML) and Preview (the page shown by docBrowser, its links followed); the strip
// of view tabs at the bottom (picViewTab) switches them, and a beginner has no HTML view. The
// page's HTML goes from the editor into the source box and the preview whenever their view is
// entered, and from the source box back into the editor when it was edited there.
//
// While the window is open the page's content lives in it and in the page's file: closing the
// window writes the file and keeps the HTML in the project. A window that never received its page
// (its file was missing, or did not load in time) writes nothing unless the user edited it, and a
// window the user closes stays open, saying so, when its page cannot be written.
//
// When the browser engine's process that shows the page ends, the window tells the user at once
// what is kept of the page and offers to load that again. Until it is loaded again the window
// writes nothing: closing it keeps the page's file as it is, and saving the project fails, naming
// the page; each view says that the page can not be shown and offers to load it again. Source
// edits in the HTML view are kept and taken as always.
//
// Its Tag is the page key; ShowPage creates it, gives it caption and Tag and puts it into the
// open-documents collection; it leaves the collection when it closes.
class frmDocument : public QWidget, public TamselProject::DocumentWindow {
    Q_OBJECT
public:
    explicit frmDocument(QWidget* parent = nullptr);
    ~frmDocument() override;

    // ---- The window's controls ----
    Platform::Html::HtmlEditor* docDHTMLEditor = nullptr;
    Platform::Html::Browser* docBrowser = nullptr;
    Platform::Html::RichTextBox* txtHTML = nullptr;
    ViewTabStrip* picViewTab = nullptr;
    // Shown in place of every view while the page's process has ended.
    LostPageNotice* lostNotice = nullptr;

    // ---- DocumentWindow ----
    QString Tag() const override { return m_tag; }
    void setTag(const QString& tag) { m_tag = tag; }
    void Hide() override;
    // Clears the editor: the window holds nothing of its page any more and writes nothing.
    void NewDocument() override;
    bool Busy() const override;
    // Writes the page back (failures are logged) and closes the window.
    void Unload() override;
    Platform::Html::HtmlEditor* DHTMLEditor() override;

    // ---- Members other parts of the program use ----
    // 1 Normal, 2 HTML, 3 Preview.
    qint32 CurrentViewState() const override { return m_currentViewState; }
    // The theme object of the window's page, made on first use; its folders are set anew on
    // every call.
    std::shared_ptr<cvTheme::CTheme> GetCurrentTheme();
    void SetCurrentTheme(std::shared_ptr<cvTheme::CTheme> theme);
    // Shows the tab picture of the current view and skill level; at the Beginner level, which has
    // no HTML view, a window in the HTML view goes back to the Normal view first.
    void UpdatePicViewTab();
    // As a click on the Normal tab.
    void SetToNormalEditMode() override;
    // The element at the editor's caret becomes the selected element (the BODY when the caret
    // stands in none); none while the page is not loaded.
    void SelectElementAtCaret();
    // The view switch: a mouse button released over the tab strip, X in twips from its left edge.
    void picViewTab_MouseUp(int button, int shift, float X, float Y);

    // The caption: the page's name and, in brackets, its file's name.
    QString Caption() const;
    void setCaption(const QString& caption) override;
    // Brings the window to the front of the work area.
    void ZOrder();
    // The work area's frame around the window; nullptr while it has none.
    QMdiSubWindow* subWindow() const;

    // ---- Loading, for ShowPage ----
    // The page's file is being loaded into the editor (or, for a frames page, the preview): the
    // window holds its page once the editor's document completes.
    void BeginPageLoad();
    // The page's file could not be loaded: the editor gets an empty page, which is written only
    // when the user edits it.
    void ShowEmptyPage();
    // Whether the window holds its page: its file loaded, or the user wrote something in place of
    // a page that did not load. Only then is the page written back.
    bool HoldsPage();
    // Whether the engine's process that showed the page ended and the page was not loaded again:
    // the window has nothing to write but the HTML view's edits.
    bool PageLost() const { return m_content == Content::Lost; }
    // For a page whose process ended: what the window keeps to load again, and the HTML view's
    // edits, changed as change changes a page's live text (a frames page's FRAMESET active).
    void ChangeLostPage(const std::function<QString(const QString&)>& change);

    // ---- The HTML view's edits ----
    // Whether the HTML view shows source edited since the editor last took it.
    bool HasSourceEdits() const;
    // Carries the HTML view's edits into the editor, as leaving the view does, at any skill level;
    // the view stays. "" when done or when there was nothing to carry, else why they could not be
    // taken.
    QString TakeSourceEdits();
    // Before the page is written: its HTML view's edits go into it, and where they cannot, the user
    // says whether to write the page without them. False when it is not to be written now (why in
    // failure).
    bool SourceEditsTaken(QString& failure);

    // What the editor of a frames page was given and wrote of it: the page's live form from the
    // editor's text.
    FramesPageSource& FramesSource() { return m_framesSource; }

    // The page and the project are marked changed when the page holds changes not yet marked
    // (also those it has not reported yet); a page that does not answer is asked as every wait
    // asks (the user may stop it).
    void NotePageChanges();

    // Runs when the window becomes the active one of the work area.
    void Form_Activate();
    // The page explorer was filled from the page's outline at this stamp: a new selection fills it
    // again only once the outline has changed.
    void setExplorerStamp(const QString& stamp) { m_explorerStamp = stamp; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    enum class Content { Nothing, Loading, Page, EmptyPage, Cleared, Lost };

    void Form_Load();
    void connectControls();
    // The steps of closing; false when the page's file could not be written (the reason in
    // failure). Discarding: the project is being put away, and a page whose folder is gone is
    // not written.
    bool writeBack(QString& failure, bool discarding);
    void finishUnload();
    // A close that came while the program waited for a page goes on once the wait has ended.
    void closeOnceNoWaitRuns();

    // The view switch's steps.
    void switchView(float X);
    // Raises when the editor could not take the source.
    void carrySourceEdits(const std::shared_ptr<cvProj::Page>& page);
    void retitle(const QString& title, const std::shared_ptr<cvProj::Page>& page);
    void showNormalView();
    void showHtmlView(bool frames);
    void showPreview(bool frames);
    bool isFramesPage(const std::shared_ptr<cvProj::Page>& page) const;
    std::shared_ptr<cvProj::Page> page() const;

    // ---- Event handlers (frmDocumentEvents.cpp) ----
    void docDHTMLEditor_DocumentComplete();
    void docDHTMLEditor_DisplayChanged();
    void docDHTMLEditor_ShowContextMenu();
    void docDHTMLEditor_onkeyup(const Platform::Html::DomEvent& event);
    void docDHTMLEditor_GotFocus();
    void docDHTMLEditor_PageProcessEnded(const QString& why);
    QString lostPageText(const QString& why);
    void reloadLostPage();
    // Shows the notice in place of the views.
    void showLostNotice();
    // After the page was loaded again: the current view shows it.
    void showReloadedView();
    void docBrowser_DocumentComplete();
    void docBrowser_linkClicked(const QUrl& url);
    void m_docEvents_onkeyup(const Platform::Html::DomEvent& event);
    void m_docEvents_onmousedown(const Platform::Html::DomEvent& event);
    void m_docEvents_onmouseover();
    void m_docEvents_onmouseup();
    void txtHTML_Change();
    void MakeEditorFocusPane();
    void displayChangedRefresh(bool explorer);
    void displayChangedSelection();
    void typingPaused();
    void noteEditorChanges();
    void markPageDirty();

    QString m_tag;
    Content m_content = Content::Nothing;
    // What the window held when the page's process ended.
    Content m_contentBeforeLoss = Content::Nothing;
    bool m_unloading = false;
    bool m_unloaded = false;
    bool m_closeWaiting = false;
    // The fields of the editor's event handling.
    qint32 m_lElementCount = 0;
    qint32 m_currentViewState = 1;
    bool m_bMouseDown = false;
    bool m_bSelectionChanged = false;
    // While keys come one after another, the refreshes of the whole page that display changes
    // ask for (page explorer, download estimate) wait until typing pauses.
    QTimer* m_typingPause = nullptr;
    bool m_refreshWaiting = false;
    bool m_explorerWaiting = false;
    // Typed text waits for the typing pause before the command states follow it.
    bool m_commandsWaiting = false;
    // The editor's outline when the page explorer was last rebuilt for a display change.
    QString m_explorerStamp;
    std::shared_ptr<cvTheme::CTheme> m_objTheme;
    FramesPageSource m_framesSource;
};

// Every open page window marks its page and the project changed when its page holds changes not
// marked yet: before the program asks whether to save them.
void NoteOpenPageChanges();
// Whether an open window's page was lost with its engine process and holds nothing to write:
// saving the project cannot succeed until it is loaded again.
bool AnyOpenPageLost();

} // namespace TamselEditor
