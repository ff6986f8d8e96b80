// The editor window's handlers for what happens in its editing control, in the documents it
// shows and in its source box.
#include "CommandState.h"
#include "EditorHost.h"
#include "FrameBlock.h"
#include "FunctionLibrary/PathFunctions.h"
#include "FunctionLibrary/ShellFunctions.h"
#include "FunctionLibrary/TextFunctions.h"
#include "LostPageNotice.h"
#include "PageDocuments.h"
#include "PageExplorerElements.h"
#include "PageHtml.h"
#include "PageWriteFailure.h"
#include "Platform/ComError.h"
#include "Platform/Html/Bridge.h"
#include "Platform/Html/Browser.h"
#include "Platform/Html/Document.h"
#include "Platform/Html/DomEvent.h"
#include "Platform/Html/Element.h"
#include "Platform/Html/ElementCollection.h"
#include "Platform/Html/Engine.h"
#include "Platform/Html/HtmlEditor.h"
#include "Platform/Html/HtmlErrors.h"
#include "Platform/Html/HtmlView.h"
#include "Platform/Html/RichTextBox.h"
#include "Platform/Ui/ModalDialogs.h"
#include "Platform/Ui/TreeWidgetView.h"
#include "SelectedElement.h"
#include "ViewTabStrip.h"
#include "core/CBrand.h"
#include "core/LogError.h"
#include "core/WebPages.h"
#include "cvProj/Page.h"
#include "cvProj/Project.h"
#include "frmDocument.h"
#include "project/ErrorTrap.h"
#include "project/MainWindowHost.h"
#include "project/ProgramObjects.h"
#include "project/ProjectHost.h"
#include "project/ProjectItems.h"

#include <QFileInfo>
#include <QLocale>
#include <QTimer>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QUrl>
#include <tuple>
#include <utility>

namespace TamselEditor {

using Platform::Html::DomEvent;
using Platform::Html::ElementPtr;
using TamselProject::explorerHost;
using TamselProject::GetCurrentPageKey;
using TamselProject::pageEditorHost;
using TamselProject::ProgramObjects;
using TamselProject::statusBarHost;
using TamselProject::TheProject;
using TamselProject::trapErrors;

namespace {

const QString kRestingText = QStringLiteral("For Help, press F1");

// The element's place in its document, -1 when it has none or has left its document.
qint32 sourceIndexOf(const ElementPtr& element) {
    if (!element)
        return -1;
    try {
        return element->sourceIndex();
    } catch (const Platform::ComError&) {
        return -1;
    }
}

// Tells the user that a link followed in the preview leads to a file that is not shown, and why.
void reportUnshownLinkTarget(const QString& file, const QString& why, QWidget* parent) {
    Platform::Ui::msgBox(QStringLiteral("The linked page ") +
                             FunctionLibrary::QuoteText(FunctionLibrary::GetFileName(file)) +
                             QStringLiteral(" can not be shown.\r\n\r\n") + why,
                         Platform::Ui::vbExclamation | Platform::Ui::vbOKOnly,
                         TamselCore::CBrand::instance().FormCaption(), parent);
}

bool sameDocument(const ElementPtr& a, const ElementPtr& b) {
    return a->bridge() == b->bridge() && a->token() == b->token();
}

bool endedProcess(qint32 number) {
    return number == Platform::Html::Errors::PageProcessEnded;
}

// How long after the last key the refreshes of the whole page wait.
constexpr int kTypingPauseMs = 400;

// The trap of the window's handlers of its views' events. A call that finds the page's process
// ended is no error of the handler's: the window tells the user of the lost page itself. The
// display change's refreshes also end quietly on a document replaced while they ran (a command
// run from a menu or dialog open above a call to the page): the new document's load brings its
// own display change.
template <typename Body>
void trapPageEvent(const QString& procedure, Body&& body, bool (*quiet)(qint32) = endedProcess) {
    trapErrors(procedure, [&] {
        try {
            body();
        } catch (const Platform::ComError& error) {
            if (!quiet(error.number()))
                throw;
        }
    });
}

template <typename Body> void trapDisplayRefresh(const QString& procedure, Body&& body) {
    trapPageEvent(procedure, std::forward<Body>(body), Platform::Html::Errors::pageMovedOn);
}

// What the message that tells of a lost page says of what is kept: "nothing was lost" only when
// the page reported every change and every key it was sent; otherwise the time up to which the
// kept page holds its changes.
QString keptPageText(const Platform::Html::HtmlView::KeptDocument& kept) {
    if (kept.complete && kept.everyKeyReported)
        return QStringLiteral("Nothing was lost: the page can be loaded again as it was.");
    if (kept.complete)
        // The page had not told of every key it was sent when its process ended.
        return QStringLiteral("The page can be loaded again with every change it had reported; the keys "
                              "typed last may be lost.");
    const QString time = QLocale().toString(kept.taken.time(), QLocale::LongFormat);
    if (!kept.changesKnown)
        // The page's changes could not be followed since it was loaded: none is said to be safe.
        return QStringLiteral("The page can be loaded again as it was at ") + time +
               QStringLiteral("; any changes made to it after that are lost.");
    if (kept.written)
        return QStringLiteral(
            "The page can be loaded again as it was last saved; the changes made since are lost.");
    return QStringLiteral("The page can be loaded again as it was at ") + time +
           QStringLiteral("; the changes made after that are lost.");
}

} // namespace

void frmDocument::connectControls() {
    using Platform::Html::Browser;
    using Platform::Html::HtmlEditor;
    using Platform::Html::HtmlView;
    using Platform::Html::RichTextBox;
    const auto trapped = [](const char* name, auto body) {
        return [name, body](auto&&... arguments) {
            trapPageEvent(QStringLiteral("Document.") + QLatin1String(name), [&] { body(arguments...); });
        };
    };
    connect(docDHTMLEditor, &HtmlView::DocumentComplete, this,
            trapped("docDHTMLEditor_DocumentComplete", [this] { docDHTMLEditor_DocumentComplete(); }));
    connect(docDHTMLEditor, &HtmlEditor::DisplayChanged, this, [this] { docDHTMLEditor_DisplayChanged(); });
    connect(
        docDHTMLEditor, &HtmlEditor::ShowContextMenu, this,
        trapped("docDHTMLEditor_ShowContextMenu", [this](int, int) { docDHTMLEditor_ShowContextMenu(); }));
    connect(docDHTMLEditor, &HtmlView::onmousedown, this,
            trapped("m_docEvents_onmousedown", [this](const DomEvent& event) {
                MakeEditorFocusPane();
                m_docEvents_onmousedown(event);
            }));
    m_typingPause = new QTimer(this);
    m_typingPause->setObjectName(QStringLiteral("typingPause"));
    m_typingPause->setSingleShot(true);
    m_typingPause->setInterval(kTypingPauseMs);
    connect(m_typingPause, &QTimer::timeout, this, [this] { typingPaused(); });
    connect(docDHTMLEditor, &HtmlView::onkeydown, this, [this](const DomEvent&) { m_typingPause->start(); });
    connect(docDHTMLEditor, &HtmlView::onkeyup, this,
            trapped("docDHTMLEditor_onkeyup", [this](const DomEvent& event) {
                m_docEvents_onkeyup(event);
                docDHTMLEditor_onkeyup(event);
            }));
    connect(docDHTMLEditor, &HtmlView::onmouseup, this,
            trapped("m_docEvents_onmouseup", [this](const DomEvent&) { m_docEvents_onmouseup(); }));
    connect(docDHTMLEditor, &HtmlView::onmouseover, this,
            trapped("m_docEvents_onmouseover", [this](const DomEvent&) { m_docEvents_onmouseover(); }));
    connect(docDHTMLEditor, &HtmlView::GotFocus, this,
            trapped("docDHTMLEditor_GotFocus", [this] { docDHTMLEditor_GotFocus(); }));
    connect(docDHTMLEditor, &HtmlView::pageProcessEnded, this,
            trapped("docDHTMLEditor_PageProcessEnded",
                    [this](const QString& why) { docDHTMLEditor_PageProcessEnded(why); }));

    connect(docBrowser, &HtmlView::DocumentComplete, this,
            trapped("docBrowser_DocumentComplete", [this] { docBrowser_DocumentComplete(); }));
    connect(docBrowser, &HtmlView::onmousedown, this,
            trapped("docBrowser_onmousedown", [this](const DomEvent&) { MakeEditorFocusPane(); }));
    connect(docBrowser, &Browser::linkClicked, this,
            trapped("m_docBrowserEvents_onclick", [this](const QUrl& url) { docBrowser_linkClicked(url); }));

    connect(txtHTML, &RichTextBox::Change, this, trapped("txtHTML_Change", [this] { txtHTML_Change(); }));
    connect(txtHTML, &RichTextBox::MouseUp, this,
            trapped("txtHTML_MouseUp", [this](int, int, int, int) { MakeEditorFocusPane(); }));
    connect(picViewTab, &ViewTabStrip::MouseUp, this,
            [this](int button, int shift, float X, float Y) { picViewTab_MouseUp(button, shift, X, Y); });
    connect(lostNotice, &LostPageNotice::loadAgain, this,
            trapped("lostNotice_LoadAgain", [this] { reloadLostPage(); }));
}

// The editor, its preview and its source box make the editor the pane the user works in.
void frmDocument::MakeEditorFocusPane() {
    EditorHost& host = editorHost();
    if (host.GetFocusPane() == 0)
        return;
    host.SetEditCommandPane(0);
    host.SetFocusPane(0);
    host.SetContextMenu(false);
}

// The page and the project are marked changed when the editor says its page changed; while both
// are marked already, the editor is not asked.
void frmDocument::noteEditorChanges() {
    const std::shared_ptr<cvProj::Page> shown = page();
    if (TheProject().IsDirty() && (!shown || shown->IsDirty()))
        return;
    if (docDHTMLEditor->IsDirty())
        markPageDirty();
}

void frmDocument::NotePageChanges() {
    if (m_unloading || m_unloaded || (m_content != Content::Page && m_content != Content::EmptyPage))
        return;
    // Keys still on their way to the page change it after it was asked: it tells of them first. A
    // page that could not tell (it did not answer in time) may hold changes: it counts as changed.
    trapPageEvent(QStringLiteral("Document.NotePageChanges"), [&] {
        try {
            docDHTMLEditor->waitForSentKeys();
            noteEditorChanges();
        } catch (const Platform::ComError& error) {
            if (!endedProcess(error.number()))
                markPageDirty();
            throw;
        }
    });
}

void frmDocument::markPageDirty() {
    TheProject().setIsDirty(true);
    if (const std::shared_ptr<cvProj::Page> shown = page())
        shown->setIsDirty(true);
}

// ---- The editing control ----

void frmDocument::docDHTMLEditor_DocumentComplete() {
    docDHTMLEditor->waitWhileBusy();
    if (m_content == Content::Loading)
        m_content = Content::Page;
    if (!DHTMLFormatsLoaded())
        InitDHTMLFormats(*this);
    // The window was activated while its page was still loading, which left the page explorer
    // to this moment.
    if (m_tag == GetCurrentPageKey() && m_currentViewState == 1 && isVisible() &&
        !editorHost().IsFormLoaded(QStringLiteral("frmProjectOpen"))) {
        pageEditorHost().UpdatePageExplorer(m_tag);
        editorHost().UpdateDownloadTime();
    }
}

// The editor's display or selection changed: the page and the project are marked changed when the
// editor says so, and after an element was added or removed, or a new one chosen, the command
// states, the page explorer and the download estimate follow. Each step runs after a failure of
// the one before (logged). While the user types, the page explorer and the download estimate,
// which look at the whole page, wait until typing pauses.
void frmDocument::docDHTMLEditor_DisplayChanged() {
    if (m_unloading || m_unloaded || m_tag != GetCurrentPageKey() || docDHTMLEditor->isHidden())
        return;
    const QString procedure = QStringLiteral("Document.docDHTMLEditor_DisplayChanged");
    const auto step = [&procedure](const auto& body) { trapDisplayRefresh(procedure, body); };
    step([&] {
        docDHTMLEditor->waitWhileBusy();
        noteEditorChanges();
    });
    // The number of elements, and the selected element's place, asked together.
    qint32 count = 0;
    qint32 selectedIndex = -1;
    const ElementPtr selected = SelectedElement();
    step([&] {
        if (selected && selected->bridge() == docDHTMLEditor->bridge()) {
            try {
                std::tie(selectedIndex, count) = selected->sourceIndexAndAllLength();
                return;
            } catch (const Platform::ComError&) {
                selectedIndex = -1; // an element of another document, or one that is gone
            }
        }
        if (const Platform::Html::DocumentPtr document = docDHTMLEditor->DOM())
            count = document->allLength();
    });
    if (!m_bMouseDown && m_lElementCount == count && selected && selectedIndex >= 0)
        return;
    m_lElementCount = count;
    bool explorer = false;
    if (!m_tag.isEmpty() && m_currentViewState == 1) {
        step([&] {
            if (ProgramObjects::instance().Documents().Count() > 0 && !TamselProject::IsDialogOpen())
                UpdateDocumentUI(m_tag);
        });
        const QTreeWidget* tree = explorerHost().PageExplorer();
        explorer = tree && tree->isVisible() && m_bSelectionChanged;
    }
    if (m_typingPause->isActive()) {
        m_refreshWaiting = true;
        m_explorerWaiting = m_explorerWaiting || explorer;
        return;
    }
    displayChangedRefresh(explorer);
}

// The display change's refreshes of the whole page: with explorer, the page explorer follows the
// page and its selection; the download estimate always.
void frmDocument::displayChangedRefresh(bool explorer) {
    const QString procedure = QStringLiteral("Document.docDHTMLEditor_DisplayChanged");
    if (explorer)
        trapDisplayRefresh(procedure, [&] { displayChangedSelection(); });
    trapDisplayRefresh(procedure, [&] { editorHost().UpdateDownloadTime(); });
}

// Typing paused: the refreshes the display changes asked for meanwhile run now, when the window
// still shows its page in the Normal view as the current page.
void frmDocument::typingPaused() {
    // Like the page's events, the refreshes never run inside a call to a page; a key pressed
    // meanwhile starts the pause again.
    if (Platform::Html::Bridge::depth() > 0) {
        Platform::Html::Bridge::whenNoCallRuns(this, [this] {
            if (!m_typingPause->isActive())
                typingPaused();
        });
        return;
    }
    if (m_commandsWaiting) {
        m_commandsWaiting = false;
        if (!m_unloading && m_currentViewState == 1 && m_tag == GetCurrentPageKey())
            trapPageEvent(QStringLiteral("Document.docDHTMLEditor_onkeyup"),
                          [&] { UpdateDocumentUI(m_tag); });
    }
    if (!m_refreshWaiting)
        return;
    const bool explorer = m_explorerWaiting;
    m_refreshWaiting = false;
    m_explorerWaiting = false;
    if (m_unloading || m_tag.isEmpty() || m_tag != GetCurrentPageKey() || docDHTMLEditor->isHidden() ||
        m_currentViewState != 1)
        return;
    const QTreeWidget* tree = explorerHost().PageExplorer();
    displayChangedRefresh(explorer && tree && tree->isVisible());
}

// A new selection in the editor: the page explorer is rebuilt when the page's elements, their
// attributes or its comments changed since the display change last rebuilt it, and the node of
// the chosen element is selected.
void frmDocument::displayChangedSelection() {
    const Platform::Html::DocumentPtr document = docDHTMLEditor->DOM();
    const QString stamp = document ? document->outlineStamp() : QString();
    if (stamp != m_explorerStamp && !editorHost().IsFormLoaded(QStringLiteral("frmProjectOpen"))) {
        m_explorerStamp = stamp;
        pageEditorHost().UpdatePageExplorer(m_tag);
    }
    const ElementPtr selected = SelectedElement();
    if (!selected)
        return;
    const ElementPtr element =
        IsExplorerElement(selected) ? selected : GetParentElement(*docDHTMLEditor, selected);
    const qint32 index = sourceIndexOf(element);
    QTreeWidget* explorer = explorerHost().PageExplorer();
    if (index < 0 || !explorer)
        return;
    const QString key = QStringLiteral("E") + QString::number(index);
    for (QTreeWidgetItemIterator it(explorer); *it; ++it) {
        if ((*it)->data(0, Platform::Ui::TreeWidgetView::KeyRole).toString() == key) {
            explorer->setCurrentItem(*it);
            explorer->scrollToItem(*it);
            return;
        }
    }
}

void frmDocument::docDHTMLEditor_ShowContextMenu() {
    EditorHost& host = editorHost();
    host.SetEditCommandPane(0);
    host.SetFocusPane(0);
    host.SetContextMenu(true);
}

// Shortcut keys (with Ctrl or Alt) and F1 went to the main window's commands on the key press;
// keys the editor used itself (Ctrl+B, Ctrl+Z) did their work there. The key-up passes neither on
// again, which would run the command a second time or undo what the editor did.
//
// A key that moves or extends the selection, or a shortcut (Ctrl+Z, Ctrl+Y), leaves the command
// states to follow at once: the selection or the undo history changed without a display change
// that would say so. Typed text lets them follow when typing pauses.
void frmDocument::docDHTMLEditor_onkeyup(const DomEvent& event) {
    m_typingPause->start();
    m_bSelectionChanged = true;
    docDHTMLEditor->waitWhileBusy();
    if (event.keyCode == 13 || event.keyCode == 16)
        m_bSelectionChanged = false;
    // The engine may report a key's display change before the key itself: once typing pauses,
    // the page explorer and the download estimate follow as after a display change of this key.
    if (m_bSelectionChanged) {
        m_refreshWaiting = true;
        m_explorerWaiting = true;
    }
    if (m_currentViewState != 1 || m_tag != GetCurrentPageKey())
        return;
    const qint32 key = event.keyCode;
    const bool modifier = key >= 16 && key <= 18;
    const bool moves = (key >= 33 && key <= 40) || key == 8 || key == 46;
    if (event.ctrlKey || event.altKey || event.shiftKey || modifier || moves) {
        m_commandsWaiting = false;
        UpdateDocumentUI(m_tag);
    } else {
        m_commandsWaiting = true;
    }
}

// The engine's process that showed the page ended, taking the page's document with it. Nothing is
// written from the editor from now on; the user is told at once what is kept of the page and may
// load that again. In the HTML view the source box holds the page: its text goes into the editor
// (and the page's file) as edits of the source do.
void frmDocument::docDHTMLEditor_PageProcessEnded(const QString& why) {
    if (m_unloading || m_unloaded || !docDHTMLEditor->pageProcessGone() || m_content == Content::Nothing ||
        m_content == Content::Cleared || m_content == Content::Lost)
        return;
    m_contentBeforeLoss = m_content;
    m_content = Content::Lost;
    m_typingPause->stop();
    m_refreshWaiting = m_explorerWaiting = m_commandsWaiting = false;
    m_lElementCount = 0;
    m_explorerStamp.clear();
    ElementPtr& selected = SelectedElement();
    if (selected && selected->bridge() == docDHTMLEditor->bridge())
        selected.reset();
    if (m_tag == GetCurrentPageKey()) {
        pageEditorHost().UpdatePageExplorer(m_tag);
        TamselProject::mainWindowHost().ResetUI();
    }
    using namespace Platform::Ui;
    const QString caption = TamselCore::CBrand::instance().FormCaption();
    if (m_currentViewState == 2) {
        txtHTML->setProperty("Tag", QStringLiteral("1"));
        msgBox(lostPageText(why) +
                   QStringLiteral("The HTML view still holds the page with all its changes: the Normal view "
                                  "and the page's file take it from there."),
               vbExclamation | vbOKOnly, caption, this);
        return;
    }
    const Platform::Html::HtmlView::KeptDocument kept = docDHTMLEditor->keptDocument();
    if (!kept.exists) {
        showLostNotice();
        msgBox(lostPageText(why) +
                   QStringLiteral("Nothing of it can be loaded again; the window writes nothing. "
                                  "Close it and open the page to load it from its file."),
               vbExclamation | vbOKOnly, caption, this);
        return;
    }
    QString text = lostPageText(why) + keptPageText(kept);
    text += QStringLiteral("\r\n\r\nDo you want to load the page again now? If you do not, the window "
                           "writes nothing until you load it again: close it and open the page again to load "
                           "the page from its file.");
    showLostNotice();
    if (msgBox(text, vbExclamation | vbYesNo, caption, this) == vbYes)
        reloadLostPage();
}

// The first lines of the message that tells of a page whose process ended.
QString frmDocument::lostPageText(const QString& why) {
    const std::shared_ptr<cvProj::Page> shown = page();
    return QStringLiteral("The page ") + FunctionLibrary::QuoteText(shown ? shown->Name() : Caption()) +
           QStringLiteral(
               " can not be edited any more: the browser engine's process that showed it has ended (") +
           why + QStringLiteral("). Nothing was written from it.\r\n\r\n");
}

void frmDocument::showLostNotice() {
    const std::shared_ptr<cvProj::Page> shown = page();
    lostNotice->setText(
        QStringLiteral("The page ") + FunctionLibrary::QuoteText(shown ? shown->Name() : Caption()) +
        QStringLiteral(" can not be shown: the browser engine's process that showed it has ended, and "
                       "nothing is written from this window until the page is loaded again.\n\nClose the "
                       "window to keep the page's file as it is, or load the page again to go on editing "
                       "it."));
    docDHTMLEditor->hide();
    docBrowser->hide();
    txtHTML->hide();
    lostNotice->show();
}

// Loads the kept page again; what was not in the page's file makes the page changed. The view
// the window shows then shows the page.
void frmDocument::reloadLostPage() {
    if (m_content != Content::Lost)
        return;
    const bool written = docDHTMLEditor->keptDocument().written;
    // The page's file may have been renamed since its process ended.
    if (const std::shared_ptr<cvProj::Page> shown = page(); shown && !shown->Filename().isEmpty())
        docDHTMLEditor->moveKeptFile(QUrl::fromLocalFile(shown->Filename()));
    try {
        docDHTMLEditor->restoreDocument();
    } catch (const Platform::ComError& error) {
        TamselCore::LogError(error.number(), QStringLiteral("Document.reloadLostPage"), error.description());
        Platform::Ui::msgBox(QStringLiteral("The page could not be loaded again: ") + error.description(),
                             Platform::Ui::vbExclamation | Platform::Ui::vbOKOnly,
                             TamselCore::CBrand::instance().FormCaption(), this);
        return;
    }
    m_content = m_contentBeforeLoss == Content::EmptyPage ? Content::EmptyPage : Content::Loading;
    if (!written && m_content != Content::EmptyPage)
        markPageDirty();
    showReloadedView();
}

void frmDocument::showReloadedView() {
    lostNotice->hide();
    if (m_currentViewState == 1) {
        docDHTMLEditor->show();
    } else {
        docDHTMLEditor->waitWhileBusy();
        const bool frames = isFramesPage(page());
        if (m_currentViewState == 2)
            showHtmlView(frames);
        else
            showPreview(frames);
    }
    if (m_tag == GetCurrentPageKey())
        TamselProject::mainWindowHost().ResetUI();
}

void frmDocument::ChangeLostPage(const std::function<QString(const QString&)>& change) {
    if (!PageLost())
        return;
    const bool frames = isFramesPage(page());
    docDHTMLEditor->changeKeptDocument([&](const QString& kept) {
        if (!frames)
            return change(kept);
        const QString live = UncommentFrameset(kept);
        const QString changed = change(live);
        return changed == live ? kept : CommentFrameset(changed);
    });
    if (!HasSourceEdits())
        return;
    const QString source = txtHTML->Text();
    const QString changed = change(source);
    if (changed == source)
        return;
    txtHTML->setText(changed);
    ColorCodeHTML(*txtHTML);
    txtHTML->setProperty("Tag", QStringLiteral("1"));
}

void frmDocument::docDHTMLEditor_GotFocus() {
    QTreeWidget* tree = explorerHost().ProjectExplorer();
    if (!tree || tree->topLevelItemCount() < 1 || tree->property("Tag").toString().isEmpty())
        return;
    explorerHost().SetProjectExplorerTag(m_tag);
    if (QTreeWidgetItem* node = FindProjectNode(m_tag))
        tree->setCurrentItem(node);
}

// ---- The editor's document ----

void frmDocument::m_docEvents_onkeyup(const DomEvent& event) {
    m_docEvents_onmousedown(event);
}

// A press in the document (or a key released there) in the Normal view: the page and the project
// are marked changed when the editor says so, and the element it happened on becomes the selected
// element. m_bMouseDown stays true from a press on a new element to a press on the selected one.
void frmDocument::m_docEvents_onmousedown(const DomEvent& event) {
    if (m_currentViewState != 1)
        return;
    docDHTMLEditor->waitWhileBusy();
    noteEditorChanges();
    m_bMouseDown = true;
    const ElementPtr& source = event.srcElement;
    ElementPtr& selected = SelectedElement();
    if (!selected) {
        selected = source;
        return;
    }
    if (!source)
        return;
    // The same handle is the same element, at the same place: the page need not be asked.
    if (source->tagName().toUpper() == QLatin1String("SELECT") || !sameDocument(source, selected) ||
        (!source->isSameElement(*selected) && sourceIndexOf(source) != sourceIndexOf(selected))) {
        selected = source;
        m_bSelectionChanged = true;
    } else {
        m_bMouseDown = false;
    }
}

void frmDocument::m_docEvents_onmouseup() {
    UpdateDocumentUI(m_tag);
}

void frmDocument::m_docEvents_onmouseover() {
    statusBarHost().SetStatusText(kRestingText, 0);
}

// ---- The preview ----

void frmDocument::docBrowser_DocumentComplete() {
    docBrowser->waitWhileBusy();
}

// A link followed in the preview: every open page is written to its file first, so that the
// linked page shows what its window holds. A link that only runs a script
// ("javascript:void(0)") asks for no address and never arrives here. An address of a server goes
// to the desktop's browser; a link to a file that is not there, or to one that is no file of the
// page's web site, leaves the preview as it is and says so.
void frmDocument::docBrowser_linkClicked(const QUrl& url) {
    if (url.scheme().compare(QLatin1String("javascript"), Qt::CaseInsensitive) == 0)
        return;
    if (!url.isLocalFile()) {
        TamselCore::OpenWebPage(this, url.toString(), FunctionLibrary::SW_SHOWNORMAL, false, false);
        return;
    }
    const QString target = url.toLocalFile();
    if (!QFileInfo(target).isFile()) {
        reportUnshownLinkTarget(target, QStringLiteral("The file does not exist."), this);
        return;
    }
    const QUrl shown(docBrowser->BaseURL());
    if (!shown.isLocalFile() || !Platform::Html::Engine::pageMayRead(shown.toLocalFile(), target)) {
        reportUnshownLinkTarget(target, QStringLiteral("It is not a file of the web site."), this);
        return;
    }
    ReportUnwrittenPages(UpdateOpenPageProperties(), this);
    docBrowser->Navigate(url.toString());
}

// ---- The source box ----

void frmDocument::txtHTML_Change() {
    txtHTML->setProperty("Tag", QStringLiteral("1"));
    markPageDirty();
}

} // namespace TamselEditor
