#include "PageStatistics.h"

#include "DownloadEstimate.h"
#include "FunctionLibrary/SystemFunctions.h"
#include "PageHtml.h"
#include "Platform/Html/Document.h"
#include "Platform/Html/HtmlEditor.h"
#include "Platform/OleDate.h"
#include "cvProj/Page.h"

#include <QDateTime>
#include <QSet>
#include <limits>

namespace TamselEditor {

namespace {

qint32 clampedLong(qint64 value) {
    return static_cast<qint32>(std::min<qint64>(value, std::numeric_limits<qint32>::max()));
}

} // namespace

void UpdatePageStatistics(Platform::Html::HtmlEditor* editor, const std::shared_ptr<cvProj::Page>& page,
                          const PageImages* images) {
    if (!editor || !page)
        return;
    editor->waitWhileBusy();
    const Platform::Html::DocumentPtr document = editor->DOM();
    page->setModified(Platform::OleDate::fromDateTime(QDateTime::currentDateTime()));
    page->setModifiedBy(FunctionLibrary::GetComputerNameText() + QLatin1Char('\\') +
                        FunctionLibrary::GetUserNameText());
    // A large page names the same picture in every row; each file counts once, so each source is
    // handed over once.
    QStringList sources;
    if (images) {
        QSet<QString> seen;
        for (const QString& source : images->sources)
            if (!seen.contains(source)) {
                seen.insert(source);
                sources.append(source);
            }
    }
    page->setDocumentWeight(clampedLong(GetPageSize(page->ID(), images ? &sources : nullptr)));
    // The counts come in one answer: a large page's text and elements are not handed out. The
    // page counts the text's words as CountWords does.
    const Platform::Html::PageCounts counts =
        document ? document->pageCounts() : Platform::Html::PageCounts();
    page->setCharacterCount(clampedLong(counts.characters));
    page->setWordCount(clampedLong(counts.words));
    if (!document)
        return;
    page->setActiveXCount(counts.embeds);
    page->setFormCount(counts.forms);
    page->setImageCount(counts.images);
    page->setJavaCount(counts.applets);
    page->setPlugInCount(counts.embeds);
    page->setScriptCount(counts.scripts);
    page->setVideoCount(0);
}

} // namespace TamselEditor
