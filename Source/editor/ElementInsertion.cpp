#include "ElementInsertion.h"

#include "PageDocuments.h"
#include "Platform/Html/Document.h"
#include "Platform/Html/HtmlEditor.h"
#include "Platform/Html/Selection.h"
#include "Platform/Html/TextRange.h"
#include "frmDocument.h"
#include "project/ErrorTrap.h"

namespace TamselEditor {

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

} // namespace TamselEditor
