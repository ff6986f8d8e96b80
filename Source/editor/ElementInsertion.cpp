/*
 * Puts HTML into a page, either over the selection in its open editor window or at the end of its
 * BODY. The insertion at the end works on the live document of an open editor or on a page file
 * loaded from disk, depending on the project. The file route also yields a path, and that path
 * decides whether SaveDocumentHTML writes anything. Both insertions run inside trapErrors, which
 * turns a raised error into the number they return.
 */
#include "ElementInsertion.h"

#include "PageDocuments.h"
#include "Platform/ComError.h"
#include "Platform/ErrorNumbers.h"
#include "Platform/Html/Document.h"
#include "Platform/Html/Element.h"
#include "Platform/Html/HtmlEditor.h"
#include "Platform/Html/PageLoader.h"
#include "Platform/Html/PageWriter.h"
#include "Platform/Html/Selection.h"
#include "Platform/Html/TextRange.h"
#include "cvProj/Page.h"
#include "cvProj/Project.h"
#include "frmDocument.h"
#include "project/ErrorTrap.h"
#include "project/ProjectItems.h"

#include <QFileInfo>
#include <QUrl>

namespace TamselEditor {

namespace {

// The document of the page's open editor window; raises when the page is not open.
Platform::Html::DocumentPtr openPageDocument(const QString& szPageKey) {
    frmDocument* window = FindDocument(szPageKey);
    if (!window)
        throw Platform::ComError(
            Platform::ErrorNumbers::ObjectVariableNotSet, QStringLiteral("InsertHTMLAtBottom"),
            QStringLiteral("The page %1 is not open in an editor window.").arg(szPageKey));
    Platform::Html::HtmlEditor& editor = *window->docDHTMLEditor;
    editor.waitWhileBusy();
    return editor.DOM();
}

// The page file of a page of the wizard's project, loaded outside any editor; nothing for a page
// that is not there or has no file.
Platform::Html::DocumentPtr pageFileDocument(const QString& szPageKey, cvProj::Project& project,
                                             QString& file) {
    const std::shared_ptr<cvProj::Page> page = TamselProject::GetPage(szPageKey, project);
    if (!page)
        return nullptr;
    const QFileInfo info(page->Filename());
    if (page->Filename().isEmpty() || !info.isFile())
        return nullptr;
    // Set once the file is known to exist, so a page without one leaves the caller's path empty.
    file = info.absoluteFilePath();
    return Platform::Html::PageLoader::load(QUrl::fromLocalFile(file));
}

} // namespace

qint32 InsertHTMLAtCursor(const QString& szPageKey, const QString& szHTML) {
    return TamselProject::trapErrors(QStringLiteral("AppMain.InsertHTMLAtCursor"), [&] {
        frmDocument* window = FindDocument(szPageKey);
        if (!window)
            return;
        Platform::Html::HtmlEditor& editor = *window->docDHTMLEditor;
        editor.waitWhileBusy();
        const Platform::Html::DocumentPtr document = editor.DOM();
        if (!document)
            return;
        const Platform::Html::SelectionPtr selection = document->selection();
        if (!selection)
            return;
        const auto range = std::dynamic_pointer_cast<Platform::Html::TextRange>(selection->createRange());
        if (range)
            range->pasteHTML(szHTML);
    });
}

qint32 InsertHTMLAtBottom(const QString& szPageKey, const QString& szHTML, cvProj::Project* objProject) {
    // Filled from inside the lambda, which returns nothing itself; an early return there leaves it
    // 0.
    qint32 result = 0;
    const qint32 error = TamselProject::trapErrors(QStringLiteral("AppMain.InsertHTMLAtBottom"), [&] {
        if (!objProject || szPageKey.isEmpty())
            return;
        QString file;
        // The open-editor route leaves file empty, so the save below writes nothing and the change
        // stays in the editor's document.
        const Platform::Html::DocumentPtr document = objProject->IsCreatedByStartwell()
                                                         ? pageFileDocument(szPageKey, *objProject, file)
                                                         : openPageDocument(szPageKey);
        // A wizard page without a file ends here quietly, whereas a closed page of an ordinary
        // project has already raised.
        if (!document)
            return;
        const Platform::Html::ElementPtr body = document->body();
        if (!body)
            throw Platform::ComError(Platform::ErrorNumbers::ObjectVariableNotSet,
                                     QStringLiteral("InsertHTMLAtBottom"),
                                     QStringLiteral("The page %1 has no BODY.").arg(szPageKey));
        // "beforeEnd" adds inside BODY after its last child: with A in the BODY, inserting B gives
        // A, then B.
        body->insertAdjacentHTML(QStringLiteral("beforeEnd"), szHTML);
        result = SaveDocumentHTML(document, file);
    });
    // A trapped error wins, because result is still 0 when something raised before it was
    // assigned.
    return error != 0 ? error : result;
}

qint32 SaveDocumentHTML(const Platform::Html::DocumentPtr& document, const QString& file) {
    if (!document || file.isEmpty())
        return 0;
    const Platform::Html::ElementPtr root = document->documentElement();
    // Without a root element the function returns before the writer runs, so an existing page file
    // keeps its content.
    if (!root)
        return 0;
    Platform::Html::PageWriter::save(*document, file);
    return 0;
}

} // namespace TamselEditor
