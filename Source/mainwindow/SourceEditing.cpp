#include "SourceEditing.h"

#include "Platform/Html/RichTextBox.h"
#include "editor/CurrentPageEditing.h"
#include "editor/frmDocument.h"

#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

namespace TamselMainWindow::SourceEditing {

QTextEdit* CurrentSourceBox() {
    TamselEditor::frmDocument* window = TamselEditor::CurrentDocument();
    if (!window || TamselEditor::CurrentViewState() != 2)
        return nullptr;
    return window->txtHTML;
}

bool CanAct(const QTextEdit& box, qint32 lToolID) {
    if (box.isReadOnly() && lToolID != 104 && lToolID != 107)
        return false;
    switch (lToolID) {
    case 101:
        return box.document()->isUndoAvailable();
    case 102:
        return box.document()->isRedoAvailable();
    case 103:
    case 104:
    case 106:
        return box.textCursor().hasSelection();
    case 105:
        return box.canPaste();
    case 107:
        return !box.document()->isEmpty();
    default:
        return false;
    }
}

bool Act(QTextEdit& box, qint32 lToolID) {
    if (!CanAct(box, lToolID))
        return false;
    switch (lToolID) {
    case 101:
        box.undo();
        break;
    case 102:
        box.redo();
        break;
    case 103:
        box.cut();
        break;
    case 104:
        box.copy();
        break;
    case 105:
        box.paste();
        break;
    case 106: {
        QTextCursor cursor = box.textCursor();
        cursor.removeSelectedText();
        box.setTextCursor(cursor);
        break;
    }
    case 107:
        box.selectAll();
        break;
    default:
        return false;
    }
    box.setFocus();
    return true;
}

} // namespace TamselMainWindow::SourceEditing
