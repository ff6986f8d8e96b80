#include "PageStatistics.h"

#include "DownloadEstimate.h"
#include "FunctionLibrary/SystemFunctions.h"
#include "PageHtml.h"
#include "Platform/Html/BodyText.h"
#include "Platform/Html/Document.h"
#include "Platform/Html/HtmlEditor.h"
#include "Platform/OleDate.h"
#include "cvProj/Page.h"
#include "project/DocumentWindow.h"
#include "project/ProgramObjects.h"

#include <QDateTime>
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
    // The page as the writer writes it gives its size and the text the statistics count: a page
    // about to be written is written once, and walked for nothing else. The page's pictures and
    // the elements counted come in one answer.
    const Platform::Html::HtmlView::WrittenMeasures written =
        document ? editor->DocumentMeasures() : Platform::Html::HtmlView::WrittenMeasures();
    const PageImages read = images || !document ? PageImages() : ReadPageImages(*editor);
    const PageImages& media = images ? *images : read;
    // The size is that of the page's own window.
    TamselProject::DocumentWindow* window =
        TamselProject::ProgramObjects::instance().Documents().Item(page->ID());
    const bool own = document && window && window->DHTMLEditor() == editor;
    page->setDocumentWeight(clampedLong(own ? PageSizeOf(*editor, written.length, media.media)
                                            : GetPageSize(page->ID(), document ? &media.media : nullptr)));
    const Platform::Html::BodyText::Counts text = written.body;
    page->setCharacterCount(clampedLong(text.characters));
    page->setWordCount(clampedLong(text.words));
    if (!document)
        return;
    page->setActiveXCount(media.media.embeds);
    page->setFormCount(media.media.forms);
    page->setImageCount(media.media.images);
    page->setJavaCount(media.media.applets);
    page->setPlugInCount(media.media.embeds);
    page->setScriptCount(media.media.scripts);
    page->setVideoCount(0);
}

} // namespace TamselEditor
