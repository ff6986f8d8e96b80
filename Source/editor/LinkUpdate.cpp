/*
 * Brings the links of the project's pages up to date after a page file has moved.
 * UpdateLinksInProject walks sites, pages and nested sections, and every page ends in
 * UpdateLinksInPage, which builds a LinkRewrite for that page and picks one of three ways: the
 * document of an open window, the file and kept source of a window whose page was lost, or the
 * file of a closed page. The walk shares a page counter with the progress display, so the counter
 * is set to zero before the first page. ResolvePath stands apart and only joins path texts.
 */
#include "LinkUpdate.h"

#include "FunctionLibrary/PathFunctions.h"
#include "FunctionLibrary/TextFunctions.h"
#include "LinkRewrite.h"
#include "PageDocuments.h"
#include "PageHtml.h"
#include "PageLinkText.h"
#include "Platform/Html/Document.h"
#include "Platform/Html/Element.h"
#include "Platform/Html/ElementCollection.h"
#include "Platform/Html/HtmlEditor.h"
#include "Platform/MetaInvoke.h"
#include "cvProj/Page.h"
#include "cvProj/Pages.h"
#include "cvProj/Project.h"
#include "cvProj/ProjectConstants.h"
#include "cvProj/Section.h"
#include "cvProj/Sections.h"
#include "cvProj/WebSite.h"
#include "cvProj/WebSites.h"
#include "frmDocument.h"
#include "project/ErrorTrap.h"
#include "project/ProgramObjects.h"
#include "project/StatusBarHost.h"

#include <QStringList>

namespace TamselEditor {

using cvProj::PageStyleConstants::cvFrame;
using FunctionLibrary::GetParentFolderName;
using TamselProject::statusBarHost;
using TamselProject::trapErrors;

namespace {

// Pages shown so far in the walk. Only UpdateLinksInProject sets it back to zero; a section or
// page updated on its own counts on from the last value.
qint32 g_pageCounter = 0;

const QString kRestingStatusText = QStringLiteral("For Help, press F1");

void setProgress(const char* property, const QVariant& value) {
    if (QObject* bar = statusBarHost().ProgressBar())
        Platform::setProperty(bar, QString::fromLatin1(property), value);
}

// Shows the progress bar for the walk; hides it and restores the resting text however the walk
// ends.
class WalkProgress {
public:
    WalkProgress() {
        statusBarHost().PlaceProgressBar();
        setProgress("Value", 0);
        setProgress("Visible", true);
    }
    ~WalkProgress() {
        setProgress("Visible", false);
        statusBarHost().SetStatusText(kRestingStatusText, 0);
    }
    // A copy would hide the bar and restore the text when it is destroyed, while the walk still
    // runs.
    WalkProgress(const WalkProgress&) = delete;
    WalkProgress& operator=(const WalkProgress&) = delete;
};

void showPageProgress(const cvProj::Page& page) {
    ++g_pageCounter;
    statusBarHost().SetStatusText(
        QStringLiteral("Updating links on page ") + FunctionLibrary::QuoteText(page.Name()), 1);
    const qint16 pages = TamselProject::TheProject().PageCount();
    // The third of 8 pages gives 37.5, shown as 37. A project that reports no pages counts as
    // finished, and a counter beyond the page count is held at 100.
    const float share =
        pages > 0 ? static_cast<float>(g_pageCounter) / static_cast<float>(pages) * 100.0F : 100.0F;
    setProgress("Value", static_cast<int>(std::min(share, 100.0F)));
}

// The comment of an open frames page that holds its FRAMESET: its frame sources are rewritten in
// the comment's text.
bool rewriteFramesetComment(Platform::Html::Document& document, const LinkRewrite& rewrite) {
    bool changed = false;
    // Only the "text" property of comment elements, whose tag name is "!", is asked for, so
    // value(0) below is the comment's whole text with its delimiters.
    const Platform::Html::DocumentOutline outline =
        document.outline({QStringLiteral("text")}, {QStringLiteral("!")});
    for (int i = 0; i < outline.all.length(); ++i) {
        const QString text = outline.properties.at(i).value(0);
        if (outline.all.tagNameAt(i) != QLatin1String("!") ||
            !text.contains(QLatin1String("<frameset"), Qt::CaseInsensitive))
            continue;
        // Cuts off "<!--" (4 characters) and "-->" (3). A comment of 30 characters leaves 23; the
        // blanks next to the delimiters stay in inner, so putting the delimiters back restores the
        // form "<!-- <frameset" that UncommentFrameset looks for.
        const QString inner = text.mid(4, text.size() - 7);
        bool innerChanged = false;
        const QString rewritten = RewriteLinksInText(inner, rewrite, LinkKinds::FrameSources, innerChanged);
        if (!innerChanged)
            continue;
        outline.all.item(i)->setProperty(QStringLiteral("text"),
                                         QStringLiteral("<!--") + rewritten + QStringLiteral("-->"));
        changed = true;
    }
    return changed;
}

void updateOpenPage(frmDocument& window, const cvProj::Page& page, const LinkRewrite& rewrite) {
    // The changes go into the editor's document, so the window has to be in the Normal view before
    // that document is fetched, and the editor must have finished its work.
    if (window.CurrentViewState() != 1)
        window.SetToNormalEditMode();
    Platform::Html::HtmlEditor& editor = *window.docDHTMLEditor;
    editor.waitWhileBusy();
    const Platform::Html::DocumentPtr document = editor.DOM();
    if (!document)
        return;
    if (page.Style() == cvFrame)
        rewriteFramesetComment(*document, rewrite);
    // The hrefs of all links in one round trip, the changed ones set in another.
    const Platform::Html::ElementCollection links = document->links();
    const QVariantList hrefs = links.propertyOfEach(QStringLiteral("href"));
    QList<int> changed;
    QStringList values;
    for (int i = 0; i < links.length() && i < hrefs.size(); ++i) {
        // The links collection of a document holds AREA elements as well as A elements. Skipped
        // ones still count in i, because the indexes in changed refer to the whole collection.
        if (links.tagNameAt(i) != QLatin1String("A"))
            continue;
        if (const std::optional<QString> value = rewrite.rewritten(hrefs.at(i).toString())) {
            changed << i;
            values << *value;
        }
    }
    // Without a match nothing is set in the document.
    if (!changed.isEmpty())
        links.setAttributeOfEach(changed, QStringLiteral("href"), values);
}

// A window whose engine process ended has no document to change: the page's file changes as a
// closed page's does, and so does what the window would load again (and its HTML view's edits),
// so that loading the page again brings no old link back.
void updateLostPage(frmDocument& window, cvProj::Page& page, const QString& oldPath, const QString& newPath,
                    const LinkRewrite& rewrite) {
    UpdateLinksInClosedPage(page, oldPath, newPath, rewrite);
    window.ChangeLostPage([&rewrite](const QString& html) {
        bool changed = false;
        const QString text = RewriteLinksInText(html, rewrite, LinkKinds::Both, changed);
        // Without a match the text goes back exactly as it came in, not as the rewriting returned
        // it.
        return changed ? text : html;
    });
}

} // namespace

QString ResolvePath(const QString& szFolder, const QString& szPath) {
    const auto prepared = [](QString text) {
        if (text.isEmpty())
            return text;
        qsizetype at = text.indexOf(QLatin1String("http:"), 0, Qt::CaseInsensitive);
        // Both prefixes are 5 characters long. The slashes after them stay and turn into empty
        // segments, which the loop below drops.
        if (at >= 0)
            text = text.mid(at + 5);
        else if ((at = text.indexOf(QLatin1String("file:"), 0, Qt::CaseInsensitive)) >= 0)
            text = text.mid(at + 5);
        return text.replace(QLatin1Char('\\'), QLatin1Char('/'));
    };
    const QStringList segments =
        (prepared(szFolder) + QLatin1Char('/') + prepared(szPath)).split(QLatin1Char('/'));
    QStringList kept;
    int skip = 0;
    // Going from the last segment to the first, each ".." is counted before the segment it cancels
    // is reached. "C:\Site\a\b" with "..\..\x.htm" keeps x.htm, counts 2, skips b and a, and gives
    // "C:/Site/x.htm". A ".." with nothing left to cancel has no effect.
    for (qsizetype i = segments.size() - 1; i >= 0; --i) {
        QString segment = segments.at(i);
        while (segment.startsWith(QLatin1Char(' ')))
            segment.remove(0, 1);
        while (segment.endsWith(QLatin1Char(' ')))
            segment.chop(1);
        if (segment.isEmpty())
            continue;
        if (segment == QLatin1String("..")) {
            ++skip;
            continue;
        }
        if (skip > 0) {
            --skip;
            continue;
        }
        kept.prepend(segment);
    }
    return kept.join(QLatin1Char('/'));
}

void UpdateLinksInProject(const QString& szOldPath, const QString& szNewPath) {
    g_pageCounter = 0;
    // Lives until the function returns, so the bar covers the whole walk and not each page.
    WalkProgress progress;
    const auto sites = TamselProject::TheProject().WebSites();
    for (qint32 i = 1; sites && i <= sites->Count(); ++i) {
        const auto site = sites->Item(i);
        const auto pages = site->Pages();
        for (qint32 p = 1; pages && p <= pages->Count(); ++p)
            UpdateLinksInPage(szOldPath, szNewPath, pages->Item(p));
        const auto sections = site->Sections();
        for (qint32 s = 1; sections && s <= sections->Count(); ++s)
            UpdateLinksInSection(szOldPath, szNewPath, sections->Item(s));
    }
}

void UpdateLinksInSection(const QString& szOldPath, const QString& szNewPath,
                          const std::shared_ptr<cvProj::Section>& section) {
    if (!section)
        return;
    const auto pages = section->Pages();
    for (qint32 p = 1; pages && p <= pages->Count(); ++p)
        UpdateLinksInPage(szOldPath, szNewPath, pages->Item(p));
    const auto sections = section->Sections();
    for (qint32 s = 1; sections && s <= sections->Count(); ++s)
        UpdateLinksInSection(szOldPath, szNewPath, sections->Item(s));
}

void UpdateLinksInPage(const QString& szOldPath, const QString& szNewPath,
                       const std::shared_ptr<cvProj::Page>& page) {
    if (!page)
        return;
    trapErrors(QStringLiteral("AppMain.UpdateLinksInPage"), [&] {
        // Counted before any link is touched, so a page that fails still moves the bar on.
        showPageProgress(*page);
        // Built anew for each page, because both the folder its links start from and the address
        // it uses for the moved file depend on the page.
        const LinkRewrite rewrite(szOldPath, GetParentFolderName(page->Filename()),
                                  GetVirtualPath(szNewPath, page->ID()));
        if (frmDocument* window = FindDocument(page->ID())) {
            if (window->PageLost())
                updateLostPage(*window, *page, szOldPath, szNewPath, rewrite);
            else
                updateOpenPage(*window, *page, rewrite);
            return;
        }
        UpdateLinksInClosedPage(*page, szOldPath, szNewPath, rewrite);
    });
}

} // namespace TamselEditor
