/*
 * Turns a failed page write into text the user can act on and shows it. The error's number decides
 * where the reason comes from: the document itself, the target folder, or the error's own words.
 * That reason fits into a one-line entry naming the page, and such entries become the detail of a
 * single message box; a page whose window is being closed gets its own message. Nothing here
 * retries the write or changes the page.
 */
#include "PageWriteFailure.h"

#include "FunctionLibrary/PathFunctions.h"
#include "FunctionLibrary/TextFunctions.h"
#include "Platform/ComError.h"
#include "Platform/EncodingCheck.h"
#include "Platform/FileFailure.h"
#include "Platform/Html/Document.h"
#include "Platform/Html/HtmlErrors.h"
#include "Platform/Html/HtmlView.h"
#include "Platform/Html/PageWriter.h"
#include "Platform/Ui/ModalDialogs.h"
#include "core/CBrand.h"
#include "cvProj/Page.h"

namespace TamselEditor {

namespace {

using FunctionLibrary::GetFileName;
using FunctionLibrary::GetParentFolderName;
using FunctionLibrary::QuoteText;

// Ends one paragraph and leaves a blank line before the next in the message texts.
const QString kLineBreaks = QStringLiteral("\r\n\r\n");
constexpr int kExclamationOk = Platform::Ui::vbExclamation | Platform::Ui::vbOKOnly;

// The characters the page's character set cannot hold where no reference can stand for them.
QString unencodableReason(Platform::Html::HtmlView& writer) {
    // An empty result means no reason was found here, either because the view has no document or
    // because no character is listed, and PageWriteReason then falls back to the error's own text.
    const Platform::Html::DocumentPtr document = writer.DOM();
    if (!document)
        return QString();
    // The page is built again from the live document, because the error's number alone does not
    // tell which characters failed. This can raise a ComError itself, which the caller catches.
    const Platform::Html::PageImage image = Platform::Html::PageWriter::page(*document);
    if (image.unencodable.isEmpty())
        return QString();
    // Both values go into one arg call, so a percent sign in the first is not taken for a place
    // marker.
    return QStringLiteral("The page's scripts, style sheets, comments or markup hold characters that its "
                          "character set %1 cannot hold: %2.")
        .arg(image.encoding, Platform::characterListText(Platform::codePoints(image.unencodable)));
}

QString caption() {
    return TamselCore::CBrand::instance().FormCaption();
}

} // namespace

QString PageWriteReason(const Platform::ComError& error, Platform::Html::HtmlView& writer,
                        const QString& file) {
    QString reason;
    if (error.number() == Platform::Html::Errors::UnencodableText) {
        try {
            reason = unencodableReason(writer);
        } catch (const Platform::ComError&) {
            // The characters could not be named: the message goes without them.
        }
    } else if (error.number() == Platform::ErrorNumbers::PathFileAccessError) {
        // Only the folder is examined, not the file; an empty answer leads to the fallback below.
        reason = Platform::FileFailure::pathReason(GetParentFolderName(file));
    }
    // Runs after both special cases too, so a cause that could not be named still yields the
    // error's reason, or its description when the reason is empty.
    if (reason.isEmpty())
        reason = error.reason().isEmpty() ? error.description() : error.reason();
    return reason;
}

QString UnwrittenPageLine(const cvProj::Page& page, const QString& reason) {
    return QuoteText(page.Name()) + QStringLiteral(" (") + GetFileName(page.Filename()) +
           QStringLiteral("): ") + reason;
}

void ReportUnwrittenPages(const QStringList& lines, QWidget* parent) {
    if (lines.isEmpty())
        return;
    // The wording follows the number of lines, so callers must pass one entry per page: one line
    // gives the singular text, two or more the plural.
    const QString prompt = lines.size() == 1
                               ? QStringLiteral("A page could not be saved to its file.")
                               : QStringLiteral("Some pages could not be saved to their files.");
    Platform::Ui::msgBoxWithDetail(prompt + kLineBreaks +
                                       QStringLiteral("Your changes are still in the open page windows."),
                                   lines.join(QStringLiteral("\r\n")), kExclamationOk, caption(), parent);
}

void ReportUnclosablePage(const cvProj::Page& page, const QString& reason, QWidget* parent) {
    Platform::Ui::msgBoxWithDetail(
        QStringLiteral("Page ") + QuoteText(page.Name()) + QStringLiteral(" can not be saved to ") +
            QuoteText(GetFileName(page.Filename())) + QStringLiteral(".") + kLineBreaks +
            QStringLiteral("The page stays open so that your changes are not lost."),
        reason, kExclamationOk, caption(), parent);
}

} // namespace TamselEditor
