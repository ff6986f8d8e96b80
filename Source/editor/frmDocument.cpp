#include "frmDocument.h"

#include "EditorHost.h"
#include "FrameBlock.h"
#include "FunctionLibrary/PathFunctions.h"
#include "FunctionLibrary/TextFunctions.h"
#include "LostPageNotice.h"
#include "PageAttachments.h"
#include "PageDocuments.h"
#include "PageHtml.h"
#include "PageStatistics.h"
#include "PageWriteFailure.h"
#include "Platform/ComError.h"
#include "Platform/ErrorNumbers.h"
#include "Platform/Html/Bridge.h"
#include "Platform/Html/Browser.h"
#include "Platform/Html/Document.h"
#include "Platform/Html/Element.h"
#include "Platform/Html/HtmlEditor.h"
#include "Platform/Html/HtmlErrors.h"
#include "Platform/Html/RichTextBox.h"
#include "Platform/Html/Selection.h"
#include "Platform/Html/TextRange.h"
#include "Platform/Ui/HelpKey.h"
#include "Platform/Ui/ModalDialogs.h"
#include "Platform/Ui/TreeWidgetView.h"
#include "Platform/Ui/WaitCursor.h"
#include "SelectedElement.h"
#include "ViewTabStrip.h"
#include "core/CBrand.h"
#include "core/HelpTopics.h"
#include "core/LogError.h"
#include "core/Settings.h"
#include "cvProj/Page.h"
#include "cvProj/Project.h"
#include "cvProj/ProjectConstants.h"
#include "cvTheme/CTheme.h"
#include "project/ErrorTrap.h"
#include "project/ExplorerHost.h"
#include "project/MainWindowHost.h"
#include "project/PageEditorHost.h"
#include "project/ProgramObjects.h"
#include "project/ProjectItems.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>
#include <algorithm>
#include <optional>

namespace TamselEditor {

using TamselCore::LogError;
using TamselCore::Settings;
using TamselProject::explorerHost;
using TamselProject::GetPage;
using TamselProject::mainWindowHost;
using TamselProject::pageEditorHost;
using TamselProject::ProgramObjects;
using TamselProject::TheProject;
using TamselProject::trapErrors;

namespace {

// The Tag of a control: the state the window keeps in it.
QString tagOf(const QObject* control) {
    return control->property("Tag").toString();
}

void setTagOf(QObject* control, const QString& tag) {
    control->setProperty("Tag", tag);
}

// The view a click at X (twips) on the tab strip switches to, 0 for none.
qint32 targetView(float X, bool advanced, qint32 current) {
    if (X <= 809 && current != 1)
        return 1;
    const bool second = X >= 944 && X <= 1559;
    if (second && current != 2 && advanced)
        return 2;
    const bool third = X >= 1560 && X <= 2400;
    if (current != 3 && ((third && advanced) || (second && !advanced)))
        return 3;
    return 0;
}

bool projectIsCreated() {
    const auto& project = ProgramObjects::instance().project;
    return project && project->IsCreated();
}

} // namespace

// ---- Loading ----

frmDocument::frmDocument(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmDocument"));
    Platform::Ui::SetHelpKey(
        this, [] { editorHost().ShowHelp(TamselCore::HelpTopic::PageEditor); },
        Platform::Ui::HelpKeyScope::Widget);
    docDHTMLEditor = new Platform::Html::HtmlEditor(this);
    docDHTMLEditor->setObjectName(QStringLiteral("docDHTMLEditor"));
    docBrowser = new Platform::Html::Browser(this);
    docBrowser->setObjectName(QStringLiteral("docBrowser"));
    docBrowser->setInterceptLinks(true);
    txtHTML = new Platform::Html::RichTextBox(this);
    txtHTML->setObjectName(QStringLiteral("txtHTML"));
    QFont courier(QStringLiteral("Courier New"), 9);
    courier.setStyleHint(QFont::Monospace);
    txtHTML->setFont(courier);
    picViewTab = new ViewTabStrip(this);
    lostNotice = new LostPageNotice(this);
    lostNotice->hide();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(docDHTMLEditor, 1);
    layout->addWidget(docBrowser, 1);
    layout->addWidget(txtHTML, 1);
    layout->addWidget(lostNotice, 1);
    layout->addWidget(picViewTab);
    resize(640, 480);
    connectControls();
    Form_Load();
}

frmDocument::~frmDocument() = default;

void frmDocument::Form_Load() {
    docDHTMLEditor->show();
    txtHTML->hide();
    setTagOf(txtHTML, QStringLiteral("0"));
    docBrowser->hide();
    setTagOf(docBrowser, QStringLiteral("0"));
    m_currentViewState = 1;
    InitViewTabs(*this);
}

void frmDocument::BeginPageLoad() {
    m_content = Content::Loading;
}

void frmDocument::ShowEmptyPage() {
    m_content = Content::EmptyPage;
    docDHTMLEditor->NewDocument();
}

bool frmDocument::HoldsPage() {
    switch (m_content) {
    case Content::Page:
        return true;
    case Content::EmptyPage:
        return !docDHTMLEditor->Busy() && docDHTMLEditor->IsDirty();
    case Content::Lost:
        // Only the HTML view's edits, which go into the editor before the page is written.
        return HasSourceEdits();
    default:
        return false;
    }
}

// ---- The HTML view's edits ----

bool frmDocument::HasSourceEdits() const {
    return m_currentViewState == 2 && tagOf(txtHTML) == QLatin1String("1");
}

QString frmDocument::TakeSourceEdits() {
    if (!HasSourceEdits())
        return QString();
    try {
        carrySourceEdits(page());
    } catch (const Platform::ComError& error) {
        LogError(error.number(), QStringLiteral("Document.TakeSourceEdits"), error.description());
        return error.reason().isEmpty() ? error.description() : error.reason();
    }
    setTagOf(txtHTML, QStringLiteral("0"));
    return QString();
}

bool frmDocument::SourceEditsTaken(QString& failure) {
    const QString reason = TakeSourceEdits();
    if (reason.isEmpty())
        return true;
    const std::shared_ptr<cvProj::Page> shown = page();
    const QString name = FunctionLibrary::QuoteText(shown ? shown->Name() : Caption());
    using namespace Platform::Ui;
    const int answer = msgBox(
        QStringLiteral("The changes made in the HTML view of page ") + name +
            QStringLiteral(" could not be taken into the page.\r\n\r\n") + reason +
            QStringLiteral("\r\n\r\nDo you want to save the page without these changes?"),
        vbExclamation | vbYesNo | vbDefaultButton2, TamselCore::CBrand::instance().FormCaption(), this);
    if (answer == vbYes) {
        setTagOf(txtHTML, QStringLiteral("0"));
        return true;
    }
    failure = QStringLiteral("The changes made in its HTML view could not be taken into the page: ") + reason;
    return false;
}

// ---- DocumentWindow ----

void frmDocument::Hide() {
    if (QMdiSubWindow* frame = subWindow())
        frame->hide();
    else
        hide();
}

void frmDocument::NewDocument() {
    m_content = Content::Cleared;
    docDHTMLEditor->NewDocument();
}

bool frmDocument::Busy() const {
    return docDHTMLEditor->Busy();
}

Platform::Html::HtmlEditor* frmDocument::DHTMLEditor() {
    return docDHTMLEditor;
}

void frmDocument::Unload() {
    if (m_unloaded)
        return;
    QString failure;
    if (!writeBack(failure, true))
        LogError(Platform::ErrorNumbers::PathFileAccessError, QStringLiteral("Document.Form_Unload"),
                 failure);
    finishUnload();
    m_unloading = true;
    if (QMdiSubWindow* frame = subWindow())
        frame->close();
    else
        close();
}

// ---- Members ----

std::shared_ptr<cvTheme::CTheme> frmDocument::GetCurrentTheme() {
    if (!m_objTheme)
        m_objTheme = std::make_shared<cvTheme::CTheme>();
    m_objTheme->setWorkingFolder(Settings::instance().ThemePreviewFolder);
    m_objTheme->setThemesFolder(Settings::instance().ThemesFolder);
    return m_objTheme;
}

void frmDocument::SetCurrentTheme(std::shared_ptr<cvTheme::CTheme> theme) {
    m_objTheme = std::move(theme);
}

void frmDocument::UpdatePicViewTab() {
    if (Settings::instance().SkillLevel != 0) {
        picViewTab->setPicture(m_currentViewState);
        return;
    }
    // A beginner has no HTML view: a window that shows the source goes back to the Normal view
    // (with the source's edits), which then shows its own tabs.
    if (m_currentViewState == 2) {
        SetToNormalEditMode();
        return;
    }
    picViewTab->setPicture(m_currentViewState == 1 ? 4 : 5);
}

void frmDocument::SetToNormalEditMode() {
    picViewTab_MouseUp(0, 0, 10, 0);
}

QString frmDocument::Caption() const {
    return windowTitle();
}

void frmDocument::setCaption(const QString& caption) {
    setWindowTitle(caption);
}

QMdiSubWindow* frmDocument::subWindow() const {
    return qobject_cast<QMdiSubWindow*>(parentWidget());
}

void frmDocument::ZOrder() {
    QMdiSubWindow* frame = subWindow();
    if (!frame) {
        raise();
        return;
    }
    frame->raise();
    if (QMdiArea* area = frame->mdiArea(); area && area->activeSubWindow() != frame)
        area->setActiveSubWindow(frame);
}

std::shared_ptr<cvProj::Page> frmDocument::page() const {
    if (m_tag.isEmpty() || !ProgramObjects::instance().project)
        return nullptr;
    return GetPage(m_tag);
}

bool frmDocument::isFramesPage(const std::shared_ptr<cvProj::Page>& page) const {
    return page && page->Style() == cvProj::PageStyleConstants::cvFrame;
}

// ---- Activation ----

void frmDocument::Form_Activate() {
    // Each step goes on after an error of the one before; nothing is logged.
    const auto step = [](const auto& body) {
        try {
            body();
        } catch (...) {
            // Activation goes on with the next step: a pane or menu left as it was is harmless.
        }
    };
    EditorHost& host = editorHost();
    step([&] { TamselProject::SetCurrentPageKey(m_tag); });
    step([&] {
        if (host.GetFocusPane() != 0) {
            host.SetEditCommandPane(0);
            host.SetFocusPane(0);
            host.SetContextMenu(false);
        }
    });
    const std::shared_ptr<cvProj::Page> shown = page();
    step([&] { ProgramObjects::instance().currentPage = shown; });
    step([&] { setWindowIcon(host.SmallImage(shown && shown->Default() ? 4 : 3)); });
    step([&] { SelectedElement().reset(); });
    step([&] {
        const auto& project = ProgramObjects::instance().project;
        if (docDHTMLEditor->Busy() || (project && project->Busy()) ||
            host.IsFormLoaded(QStringLiteral("frmProjectOpen")) || m_tag.isEmpty() || !isVisible())
            return;
        pageEditorHost().UpdatePageExplorer(m_tag);
        host.UpdateDownloadTime();
        if (QTreeWidget* explorer = explorerHost().PageExplorer())
            explorer->setEnabled(m_currentViewState == 1);
        docDHTMLEditor->setSnapToGridX(Settings::instance().GridHorizontal);
        docDHTMLEditor->setSnapToGridY(Settings::instance().GridVertical);
        if (frmDocument* window = FindDocument(m_tag))
            window->ZOrder();
        if (QTreeWidgetItem* node = FindProjectNode(m_tag))
            node->treeWidget()->setCurrentItem(node);
    });
}

void frmDocument::SelectElementAtCaret() {
    Platform::Html::ElementPtr& selected = SelectedElement();
    selected.reset();
    if (m_content != Content::Page || docDHTMLEditor->Busy())
        return;
    const Platform::Html::DocumentPtr document = docDHTMLEditor->DOM();
    if (!document)
        return;
    if (const Platform::Html::SelectionPtr selection = document->selection())
        if (const auto range = std::dynamic_pointer_cast<Platform::Html::TextRange>(selection->createRange()))
            selected = range->parentElement();
    if (!selected)
        selected = document->body();
}

// ---- The view switch ----

void frmDocument::picViewTab_MouseUp(int, int, float X, float) {
    Platform::Ui::WaitCursor wait;
    trapErrors(QStringLiteral("Document.picViewTab_MouseUp"), [&] { switchView(X); });
}

void frmDocument::switchView(float X) {
    const bool advanced = Settings::instance().SkillLevel != 0;
    std::shared_ptr<cvProj::Page> shown;
    if (!m_tag.isEmpty() && projectIsCreated())
        shown = page();
    docDHTMLEditor->waitWhileBusy();
    // At every skill level: a beginner may have edited the source before the level changed.
    if (HasSourceEdits())
        carrySourceEdits(shown);

    const bool frames = isFramesPage(shown);
    switch (targetView(X, advanced, m_currentViewState)) {
    case 1:
        showNormalView();
        break;
    case 2:
        showHtmlView(frames);
        break;
    case 3:
        showPreview(frames);
        break;
    default:
        break;
    }
    if (X >= 809)
        if (QTreeWidget* explorer = explorerHost().PageExplorer())
            explorer->setCurrentItem(nullptr);
    mainWindowHost().ResetUI();
}

// The source edited in the HTML view replaces the editor's document (a frames page's with its
// FRAMESET commented out), under the editor's address and in the page's character set; its title
// names the page. The text goes into the editor also when the page cannot be found.
void frmDocument::carrySourceEdits(const std::shared_ptr<cvProj::Page>& shown) {
    QString text = txtHTML->Text();
    const bool frames = isFramesPage(shown);
    if (frames)
        text = CommentFrameset(text);
    const QString base = docDHTMLEditor->BaseURL();
    docDHTMLEditor->setDocumentHTML(text, docDHTMLEditor->SourceOrigin());
    docDHTMLEditor->setBaseURL(base);
    docDHTMLEditor->waitWhileBusy();
    m_content = Content::Page;
    if (!docDHTMLEditor->DOM())
        throw Platform::ComError(Platform::Html::Errors::NoDocument, Platform::Html::Errors::source(),
                                 QStringLiteral("The editor could not load the page's HTML."));
    if (frames)
        m_framesSource.remember(text, docDHTMLEditor->DocumentHTML());
    // The elements of the document before are gone.
    SelectElementAtCaret();
    retitle(docDHTMLEditor->DocumentTitle(), shown);
}

// The window's own project explorer node, its page and its caption take the title; the caption
// names the page's file after it.
void frmDocument::retitle(const QString& title, const std::shared_ptr<cvProj::Page>& shown) {
    QString file;
    if (QTreeWidgetItem* node = FindProjectNode(m_tag)) {
        node->setText(0, title);
        file = node->data(0, Platform::Ui::TreeWidgetView::TagRole).toString();
    }
    if (shown) {
        shown->setName(title);
        if (file.isEmpty())
            file = shown->Filename();
    }
    setCaption(file.isEmpty()
                   ? title
                   : title + QStringLiteral(" [") + FunctionLibrary::GetFileName(file) + QStringLiteral("]"));
}

void frmDocument::showNormalView() {
    m_currentViewState = 1;
    if (PageLost()) {
        UpdatePicViewTab();
        showLostNotice();
        return;
    }
    lostNotice->hide();
    const QString base = tagOf(docDHTMLEditor);
    if (!base.isEmpty())
        docDHTMLEditor->setBaseURL(base);
    UpdatePicViewTab();
    docDHTMLEditor->show();
    docBrowser->hide();
    txtHTML->hide();
    if (tagOf(txtHTML) == QLatin1String("1"))
        pageEditorHost().UpdatePageExplorer(m_tag);
    setTagOf(txtHTML, QStringLiteral("0"));
}

void frmDocument::showHtmlView(bool frames) {
    setTagOf(docDHTMLEditor, docDHTMLEditor->BaseURL());
    m_currentViewState = 2;
    if (PageLost()) {
        UpdatePicViewTab();
        showLostNotice();
        return;
    }
    lostNotice->hide();
    QString text = UpdateHTML(*docDHTMLEditor);
    if (frames)
        text = m_framesSource.live(text);
    UpdatePicViewTab();
    docDHTMLEditor->hide();
    docBrowser->hide();
    txtHTML->setText(text);
    ColorCodeHTML(*txtHTML);
    // Nothing to carry back until the user edits the source (also when there is none to show).
    setTagOf(txtHTML, QStringLiteral("0"));
}

void frmDocument::showPreview(bool frames) {
    const QString base = docDHTMLEditor->BaseURL();
    setTagOf(docDHTMLEditor, base);
    m_currentViewState = 3;
    if (PageLost()) {
        UpdatePicViewTab();
        showLostNotice();
        return;
    }
    lostNotice->hide();
    QString text = UpdateHTML(*docDHTMLEditor);
    if (frames)
        text = m_framesSource.live(text);
    UpdatePicViewTab();
    txtHTML->hide();
    docDHTMLEditor->hide();
    // The first preview has its page's place before its scripts run; later ones load the page
    // again under the place of the page the preview shows, which is of the same site.
    if (docBrowser->BaseURL().isEmpty())
        docBrowser->setBaseURL(base);
    docBrowser->setDocumentHTML(text);
    docBrowser->setBaseURL(base);
    docBrowser->show();
    setTagOf(txtHTML, QStringLiteral("0"));
}

// ---- Closing ----

void frmDocument::closeEvent(QCloseEvent* event) {
    if (m_unloading || m_unloaded) {
        event->accept();
        return;
    }
    // The code that waits for a page further down the stack may still use this window: it
    // closes once that wait has ended.
    if (Platform::Html::Bridge::depth() > 0) {
        event->ignore();
        closeOnceNoWaitRuns();
        return;
    }
    // What the page changed and has not reported yet counts as a change of the project.
    NotePageChanges();
    QString failure;
    if (!writeBack(failure, false)) {
        event->ignore();
        if (const std::shared_ptr<cvProj::Page> shown = page())
            ReportUnclosablePage(*shown, failure, this);
        return;
    }
    finishUnload();
    m_unloading = true;
    event->accept();
}

// The page goes back into its file and the project: the HTML view's edits, statistics,
// attachments, site-relative image sources, the file, and its HTML. A window that does not hold its
// page (it never loaded, or it was cleared) writes nothing; its page keeps the HTML it had. A step
// before the write that fails is logged and the page is written all the same; an error that keeps
// the page from being written says so (failure).
bool frmDocument::writeBack(QString& failure, bool discarding) {
    Platform::Ui::WaitCursor wait;
    const QString procedure = QStringLiteral("Document.Form_Unload");
    std::shared_ptr<cvProj::Page> shown;
    try {
        if (m_tag.isEmpty() || !ProgramObjects::instance().project)
            return true;
        cvProj::Project& project = TheProject();
        if (project.Name().isEmpty() && !project.IsCreated())
            return true;
        shown = GetPage(m_tag, project);
        if (!shown)
            return true;
        const bool wasVisible = shown->Visible();
        if (!HoldsPage()) {
            shown->setVisible(false);
            return true;
        }
        // The project is being put away: a page whose folder went with it has nowhere to go.
        if (discarding && !QFileInfo(FunctionLibrary::GetParentFolderName(shown->Filename())).isDir()) {
            shown->setVisible(false);
            return true;
        }
        if (discarding) {
            TakeSourceEdits();
        } else if (!SourceEditsTaken(failure)) {
            failure = UnwrittenPageLine(*shown, failure);
            return false;
        }
        // The images are read once for the page's size, its attachments and its site-relative
        // sources.
        std::optional<PageImages> images;
        trapErrors(procedure, [&] { images = ReadPageImages(*docDHTMLEditor); });
        PageImages* read = images ? &*images : nullptr;
        trapErrors(procedure, [&] { UpdatePageStatistics(docDHTMLEditor, shown, read); });
        shown->setVisible(false);
        SaveAttachments(docDHTMLEditor, shown, read);
        UpdateImageSources(*docDHTMLEditor, read);
        failure = WritePageDocument(shown);
        if (!failure.isEmpty()) {
            shown->setVisible(wasVisible);
            failure = UnwrittenPageLine(*shown, failure);
            return false;
        }
        shown->setHTML(docDHTMLEditor->DocumentHTML());
        return true;
    } catch (const Platform::ComError& error) {
        LogError(error.number(), procedure, error.reason());
        const QString reason = error.reason().isEmpty() ? error.description() : error.reason();
        failure = shown ? UnwrittenPageLine(*shown, reason) : reason;
    } catch (const std::exception&) {
        LogError(Platform::ErrorNumbers::InvalidProcedureCall, procedure, QString());
        failure = QStringLiteral("An unexpected error kept the page from being written.");
    }
    return false;
}

void frmDocument::closeOnceNoWaitRuns() {
    if (m_closeWaiting)
        return;
    m_closeWaiting = true;
    Platform::Html::Bridge::whenNoCallRuns(this, [this] {
        m_closeWaiting = false;
        if (m_unloading || m_unloaded)
            return;
        if (QMdiSubWindow* frame = subWindow())
            frame->close();
        else
            close();
    });
}

void frmDocument::finishUnload() {
    m_unloaded = true;
    trapErrors(QStringLiteral("Document.Form_Unload"), [&] {
        if (m_tag.isEmpty())
            return;
        RemoveOpenDocument(m_tag);
        QTreeWidget* tree = explorerHost().ProjectExplorer();
        if (ProgramObjects::instance().Documents().Count() > 0 || !tree)
            return;
        QTreeWidgetItemIterator second(tree);
        if (*second)
            ++second;
        if (*second)
            tree->setCurrentItem(*second);
    });
    m_objTheme.reset();
}

void NoteOpenPageChanges() {
    for (frmDocument* window : OpenDocumentWindows())
        window->NotePageChanges();
}

bool AnyOpenPageLost() {
    const QList<frmDocument*> windows = OpenDocumentWindows();
    return std::any_of(windows.cbegin(), windows.cend(), [](const frmDocument* window) {
        return (window->PageLost() || window->docDHTMLEditor->pageProcessGone()) && !window->HasSourceEdits();
    });
}

} // namespace TamselEditor
