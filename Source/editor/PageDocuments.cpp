#include "PageDocuments.h"

#include "EditorHost.h"
#include "FrameBlock.h"
#include "FunctionLibrary/FileFunctions.h"
#include "FunctionLibrary/FolderFunctions.h"
#include "FunctionLibrary/PathFunctions.h"
#include "PageAttachments.h"
#include "PageExplorer.h"
#include "PageHtml.h"
#include "PageStatistics.h"
#include "PageWriteFailure.h"
#include "Platform/ComError.h"
#include "Platform/ErrorNumbers.h"
#include "Platform/Html/Browser.h"
#include "Platform/Html/HtmlEditor.h"
#include "Platform/Html/HtmlErrors.h"
#include "Platform/Html/RichTextBox.h"
#include "Platform/Ui/TreeWidgetView.h"
#include "Platform/Ui/WaitCursor.h"
#include "ViewTabStrip.h"
#include "core/LogError.h"
#include "core/Settings.h"
#include "cvProj/Page.h"
#include "cvProj/Project.h"
#include "cvProj/ProjectConstants.h"
#include "frmDocument.h"
#include "project/ErrorTrap.h"
#include "project/ExplorerHost.h"
#include "project/MainWindowHost.h"
#include "project/MergeVariables.h"
#include "project/ProgramObjects.h"
#include "project/ProjectItems.h"
#include "project/StatusBarHost.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStyle>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QWebEngineView>
#include <algorithm>
#include <optional>

namespace TamselEditor {

using cvProj::PageStyleConstants::cvFrame;
using Platform::ComError;
using TamselCore::LogError;
using TamselCore::Settings;
using TamselProject::explorerHost;
using TamselProject::GetCurrentPageKey;
using TamselProject::GetPage;
using TamselProject::mainWindowHost;
using TamselProject::ProgramObjects;
using TamselProject::SetCurrentPageKey;
using TamselProject::statusBarHost;
using TamselProject::TheProject;
using TamselProject::trapErrors;
using TamselProject::UpdateMergeVariablesOnThisPage;

namespace {

const QString kShowPage = QStringLiteral("AppMain.ShowPage");
const QString kLostPage =
    QStringLiteral("The browser engine's process that showed the page ended, so the page was not written. "
                   "Load the page again in its window, or close its window (the page's file stays as it is) "
                   "and open the page again.");

// Waits while the view loads; when the time is up, logs it under the procedure and gives false,
// so that the caller drops the step that needed the document.
bool waitFor(Platform::Html::HtmlView& view, const QString& procedure) {
    try {
        view.waitWhileBusy();
        return true;
    } catch (const ComError& error) {
        if (error.number() != Platform::Html::Errors::Timeout)
            throw;
        LogError(error.number(), procedure, error.description());
        return false;
    }
}

// A preview that loads a page for the program, not to show it: the page's own scripts do not
// run, so that nothing they write gets into the page's HTML.
class ScriptsOff {
public:
    explicit ScriptsOff(Platform::Html::Browser& browser)
        : m_browser(browser), m_were(browser.ScriptsEnabled()) {
        m_browser.setScriptsEnabled(false);
    }
    ~ScriptsOff() { m_browser.setScriptsEnabled(m_were); }
    ScriptsOff(const ScriptsOff&) = delete;
    ScriptsOff& operator=(const ScriptsOff&) = delete;

private:
    Platform::Html::Browser& m_browser;
    bool m_were;
};

// Where a new window of that size goes: one title bar lower and to the right of the window before,
// back at the top left corner when it would leave the work area, so that every new window is
// wholly in view.
QPoint cascadePosition(const QMdiArea& area, const QSize& size) {
    const QSize room = area.viewport()->size();
    const int step = std::max(1, area.style()->pixelMetric(QStyle::PM_TitleBarHeight));
    const int fitting =
        std::min((room.width() - size.width()) / step, (room.height() - size.height()) / step) + 1;
    const int index = static_cast<int>(area.subWindowList().size()) - 1;
    const int place = fitting > 0 ? std::max(0, index) % fitting : 0;
    return {place * step, place * step};
}

// The window joins the work area (or stands alone without one) and shows; each time its frame
// becomes the active one it runs its activation.
void showWindow(frmDocument& window) {
    QMdiArea* area = editorHost().DocumentArea();
    if (!area) {
        window.setAttribute(Qt::WA_DeleteOnClose);
        window.show();
        return;
    }
    QMdiSubWindow* frame = area->addSubWindow(&window);
    frame->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(area, &QMdiArea::subWindowActivated, &window, [target = &window](QMdiSubWindow* active) {
        if (active && active->widget() == target)
            target->Form_Activate();
    });
    const QSize room = area->viewport()->size();
    if (room.width() > 400 && room.height() > 300)
        frame->resize(room.width() * 3 / 4, room.height() * 3 / 4);
    frame->move(cascadePosition(*area, frame->size()));
    frame->show();
}

// Loads the page's file into the new window: an ordinary page into the editor; a frames page into
// the preview, and its file's text, as the preview read it and with its FRAMESET commented out,
// into the editor under the page's address and in the page's character set.
void loadPage(frmDocument& window, const QString& file, qint32 style) {
    if (!FunctionLibrary::FileExists(file)) {
        window.ShowEmptyPage();
        waitFor(*window.docDHTMLEditor, kShowPage);
        return;
    }
    Platform::Html::HtmlEditor& editor = *window.docDHTMLEditor;
    window.BeginPageLoad();
    QString editingForm;
    if (style == cvFrame) {
        Platform::Html::Browser& preview = *window.docBrowser;
        ScriptsOff quiet(preview);
        preview.LoadDocument(file);
        if (!waitFor(preview, kShowPage))
            return;
        QString source = preview.DocumentSourceText();
        if (source.isEmpty())
            source = preview.DocumentHTML();
        editingForm = CommentFrameset(source);
        editor.setDocumentHTML(editingForm, preview.SourceOrigin());
        editor.setBaseURL(preview.BaseURL());
    } else {
        editor.LoadDocument(file);
    }
    if (!waitFor(editor, kShowPage))
        return;
    if (style == cvFrame)
        window.FramesSource().remember(editingForm, editor.DocumentHTML());
    UpdateMergeVariablesOnThisPage(editor.DOM(), TheProject());
}

frmDocument* openNewWindow(const QString& key, const QString& caption, const QString& file, qint32 style) {
    const std::shared_ptr<cvProj::Page> page = GetPage(key);
    if (page)
        page->setHTML(QString());
    auto* window = new frmDocument;
    window->setCaption(caption + QStringLiteral(" [") + FunctionLibrary::GetFileName(file) +
                       QStringLiteral("]"));
    window->setTag(key);
    ProgramObjects::instance().Documents().Add(window, key);
    showWindow(*window);
    SetCurrentPageKey(key);
    ProgramObjects::instance().currentPage = page;
    loadPage(*window, file, style);
    return window;
}

// The pages of the other open windows that the editor changed are written, so that the frames
// page's frames show them; its preview then loads the frames page again.
void refreshFrames(frmDocument& window) {
    QStringList unwritten;
    bool written = false;
    for (frmDocument* other : OpenDocumentWindows()) {
        const std::shared_ptr<cvProj::Page> page = GetPage(other->Tag());
        if (!page || page->Style() == cvFrame)
            continue;
        QString failure;
        if (!other->SourceEditsTaken(failure)) {
            unwritten << UnwrittenPageLine(*page, failure);
            continue;
        }
        if (!other->docDHTMLEditor->IsDirty())
            continue;
        failure = WritePageDocument(page);
        if (failure.isEmpty())
            written = true;
        else
            unwritten << UnwrittenPageLine(*page, failure);
    }
    ReportUnwrittenPages(unwritten, &window);
    if (!written)
        return;
    QString path = window.docBrowser->CurrentDocumentPath();
    if (path.isEmpty())
        path = window.docDHTMLEditor->CurrentDocumentPath();
    if (path.isEmpty())
        return;
    window.docBrowser->LoadDocument(path);
    waitFor(*window.docBrowser, kShowPage);
}

// Writes an open page back: the HTML view's edits, its statistics, its site-relative image sources,
// its file and its attachments. A step before the write that fails is logged and the page is
// written all the same; "" when it was written (or the window holds nothing to write), else why not.
QString writeOpenPage(frmDocument& window, const std::shared_ptr<cvProj::Page>& page,
                      const QString& procedure) {
    QString failure;
    try {
        // The page went with its engine process: what the window would write is not the page.
        if (window.PageLost() && !window.HasSourceEdits())
            return kLostPage;
        if (!window.HoldsPage() || !window.SourceEditsTaken(failure))
            return failure;
        // The images are read once for the page's size, its site-relative sources and its
        // attachments. A page whose process ends meanwhile is lost, not a failure of the step.
        const auto step = [&](const auto& body) {
            trapErrors(procedure, [&] {
                try {
                    body();
                } catch (const ComError& error) {
                    if (error.number() != Platform::Html::Errors::PageProcessEnded)
                        throw;
                }
            });
            if (window.docDHTMLEditor->pageProcessGone())
                throw ComError(Platform::Html::Errors::PageProcessEnded, Platform::Html::Errors::source(),
                               QString());
        };
        std::optional<PageImages> images;
        step([&] { images = ReadPageImages(*window.docDHTMLEditor); });
        PageImages* read = images ? &*images : nullptr;
        step([&] { UpdatePageStatistics(window.docDHTMLEditor, page, read); });
        UpdateImageSources(*window.docDHTMLEditor, read);
        failure = WritePageDocument(page);
        SaveAttachments(window.docDHTMLEditor, page, read);
    } catch (const ComError& error) {
        // The page's process ended while it was written: the page is lost as above.
        if (error.number() == Platform::Html::Errors::PageProcessEnded)
            return kLostPage;
        LogError(error.number(), procedure, error.reason());
        failure = error.reason().isEmpty() ? error.description() : error.reason();
    }
    return failure;
}

void showOpenWindow(frmDocument& window, const QString& key, qint32 style) {
    window.ZOrder();
    waitFor(*window.docDHTMLEditor, kShowPage);
    SetCurrentPageKey(key);
    ProgramObjects::instance().currentPage = GetPage(key);
    if (style == cvFrame)
        refreshFrames(window);
}

} // namespace

frmDocument* FindDocument(const QString& szPageKey) {
    return dynamic_cast<frmDocument*>(ProgramObjects::instance().Documents().Item(szPageKey));
}

QList<frmDocument*> OpenDocumentWindows() {
    QList<frmDocument*> windows;
    const TamselProject::OpenDocuments& documents = ProgramObjects::instance().Documents();
    for (int i = 1; i <= documents.Count(); ++i)
        if (auto* window = dynamic_cast<frmDocument*>(documents.Item(i)))
            windows << window;
    return windows;
}

QTreeWidgetItem* FindProjectNode(const QString& szKey) {
    QTreeWidget* tree = explorerHost().ProjectExplorer();
    if (!tree || szKey.isEmpty())
        return nullptr;
    for (QTreeWidgetItemIterator it(tree); *it; ++it)
        if ((*it)->data(0, Platform::Ui::TreeWidgetView::KeyRole).toString() == szKey)
            return *it;
    return nullptr;
}

void OpenPageFromTreeNode(const QString& szNodeKey) {
    QTreeWidgetItem* node = FindProjectNode(szNodeKey);
    if (!node)
        return;
    if (QTreeWidgetItem* parent = node->parent())
        parent->setData(0, Platform::Ui::TreeWidgetView::TagRole, szNodeKey);
    if (szNodeKey.size() < 5 || szNodeKey.at(szNodeKey.size() - 5).toUpper() != QLatin1Char('P'))
        return;
    const std::shared_ptr<cvProj::Page> page = GetPage(szNodeKey);
    if (szNodeKey != GetCurrentPageKey() && page)
        ShowPage(szNodeKey, node->text(0), page->Filename(), page->Style());
}

void ShowPage(const QString& szKey, const QString& szCaption, const QString& szFile, qint32 lStyle) {
    trapErrors(kShowPage, [&] {
        frmDocument* window = FindDocument(szKey);
        const bool created = !window;
        if (created)
            window = openNewWindow(szKey, szCaption, szFile, lStyle);
        else
            showOpenWindow(*window, szKey, lStyle);
        mainWindowHost().ResetUI();
        // The caret goes into the new page, ready for typing.
        if (created)
            window->docDHTMLEditor->view()->setFocus();
    });
}

bool SavePageDocument(const std::shared_ptr<cvProj::Page>& page) {
    if (!page)
        return false;
    if (page->Filename().isEmpty())
        page->setFilename(FunctionLibrary::BuildPath(
            Settings::instance().PreviewFolder,
            FunctionLibrary::GetTempFileNameWithExt(QString(), QStringLiteral("htm"))));
    frmDocument* window = FindDocument(page->ID());
    if (!window)
        throw ComError(Platform::ErrorNumbers::ObjectVariableNotSet, QStringLiteral("Tamsel"),
                       QStringLiteral("No editor window is open for the page ") + page->ID() +
                           QStringLiteral("."));
    if (!window->HoldsPage())
        return true;
    // A frames page is written in its live form.
    if (page->Style() == cvFrame)
        window->docDHTMLEditor->SaveDocument(page->Filename(), [window](const QString& written) {
            return window->FramesSource().live(written);
        });
    else
        window->docDHTMLEditor->SaveDocument(page->Filename());
    return true;
}

QString WritePageDocument(const std::shared_ptr<cvProj::Page>& page) {
    try {
        return SavePageDocument(page) ? QString() : QStringLiteral("There is no page to write.");
    } catch (const ComError& error) {
        frmDocument* window = page ? FindDocument(page->ID()) : nullptr;
        if (!window)
            return error.description();
        return PageWriteReason(error, *window->docDHTMLEditor, page->Filename());
    }
}

QStringList UpdateOpenPageProperties() {
    QStringList unwritten;
    Platform::Ui::WaitCursor wait;
    const QString procedure = QStringLiteral("AppMain.UpdateOpenPageProperties");
    for (frmDocument* window : OpenDocumentWindows()) {
        std::shared_ptr<cvProj::Page> page;
        trapErrors(procedure, [&] { page = GetPage(window->Tag()); });
        if (!page)
            continue;
        const QString failure = writeOpenPage(*window, page, procedure);
        if (!failure.isEmpty()) {
            unwritten << UnwrittenPageLine(*page, failure);
            // A lost page is the save's failure, which the save logs once, not a failure of each
            // write.
            if (failure != kLostPage)
                LogError(Platform::ErrorNumbers::PathFileAccessError, procedure, unwritten.last());
        }
        page->setVisible(true);
    }
    return unwritten;
}

void InitViewTabs(frmDocument& window) {
    window.picViewTab->setPicture(Settings::instance().SkillLevel != 0 ? 1 : 4);
}

void RemoveOpenDocument(const QString& szPageKey) {
    TamselProject::OpenDocuments& documents = ProgramObjects::instance().Documents();
    documents.Remove(szPageKey);
    if (documents.Count() > 0)
        return;
    SetCurrentPageKey(QString());
    ProgramObjects::instance().currentPage.reset();
    if (QTreeWidget* explorer = explorerHost().PageExplorer())
        EmptyPageExplorer(*explorer);
    // No page is shown: no page's size either.
    statusBarHost().SetPageSizeText(QString());
    mainWindowHost().ResetUI();
}

void UpdatePicViewTabs() {
    for (frmDocument* window : OpenDocumentWindows())
        window->UpdatePicViewTab();
}

void ColorCodeSourceViews() {
    for (frmDocument* window : OpenDocumentWindows()) {
        if (window->CurrentViewState() != 2)
            continue;
        // Colouring again changes no text: source the user edited stays to be carried back.
        const QVariant edited = window->txtHTML->property("Tag");
        ColorCodeHTML(*window->txtHTML);
        window->txtHTML->setProperty("Tag", edited);
    }
}

void SetSnapToGrid(qint32 x, qint32 y) {
    if (frmDocument* window = FindDocument(GetCurrentPageKey())) {
        window->docDHTMLEditor->setSnapToGridX(x);
        window->docDHTMLEditor->setSnapToGridY(y);
    }
}

void FocusDocument(const QString& szPageKey) {
    frmDocument* window = FindDocument(szPageKey);
    if (!window)
        return;
    switch (window->CurrentViewState()) {
    case 2:
        window->txtHTML->setFocus();
        break;
    case 3:
        window->docBrowser->view()->setFocus();
        break;
    default:
        window->docDHTMLEditor->view()->setFocus();
        break;
    }
}

} // namespace TamselEditor
