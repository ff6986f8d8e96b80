/*
 * Supplies the services and the page that dialog tests run on. The services are built from
 * recording parts, so help and comment calls can be read back afterwards. A test opens its page
 * first and then selects text in the editor it got back.
 */
#include "ElementDialogFixture.h"

#include "Platform/Html/Document.h"
#include "Platform/Html/Element.h"
#include "Platform/Html/HtmlEditor.h"
#include "Platform/Html/TextRange.h"
#include "editor/frmDocument.h"

namespace ElementDialogTesting {

std::unique_ptr<TamselStartup::AppServices> ElementDialogTest::makeServices() {
    return std::make_unique<TamselStartup::AppServices>(recordingParts());
}

TamselStartup::AppServices::Parts ElementDialogTest::recordingParts() {
    TamselStartup::AppServices::Parts parts;
    parts.application = std::make_unique<HelpRecorder>();
    parts.dialogs = std::make_unique<CommentRecorder>();
    return parts;
}

TamselEditor::frmDocument& ElementDialogTest::openHome(const QByteArray& html) {
    addPage(QStringLiteral("W0001"), QStringLiteral("Home"), QStringLiteral("index.htm"), html);
    showProject();
    return *openByClick(kHome);
}

void ElementDialogTest::selectText(TamselEditor::frmDocument& page, const QString& text) {
    const auto range = page.docDHTMLEditor->DOM()->body()->createTextRange();
    // A failed assertion returns from this function only; the calling test carries on without the
    // selection.
    ASSERT_TRUE(range->findText(text)) << text.toStdString();
    range->select();
}

} // namespace ElementDialogTesting
