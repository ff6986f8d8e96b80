/*
 * Carries out Edit tools on a plain text box. CanAct judges a tool by the box's present state, and
 * Act asks it first, so enabling a tool and running it follow one rule.
 */
#include "SourceEditing.h"

#include "core/ToolIds.h"

#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTextDocument>

namespace TamselMainWindow::SourceEditing {

namespace Tool = TamselCore::Tool;

bool CanAct(const QPlainTextEdit& box, TamselCore::ToolId tool) {
    // Copy and Select All leave the text as it is, so a read-only box still allows them.
    if (box.isReadOnly() && tool != Tool::Copy && tool != Tool::SelectAll)
        return false;
    switch (tool) {
    case Tool::Undo:
        return box.document()->isUndoAvailable();
    case Tool::Redo:
        return box.document()->isRedoAvailable();
    case Tool::Cut:
    case Tool::Copy:
    case Tool::Delete:
        return box.textCursor().hasSelection();
    case Tool::Paste:
        return box.canPaste();
    case Tool::SelectAll:
        return !box.document()->isEmpty();
    default:
        return false;
    }
}

bool Act(QPlainTextEdit& box, TamselCore::ToolId tool) {
    if (!CanAct(box, tool))
        return false;
    switch (tool) {
    case Tool::Undo:
        box.undo();
        break;
    case Tool::Redo:
        box.redo();
        break;
    case Tool::Cut:
        box.cut();
        break;
    case Tool::Copy:
        box.copy();
        break;
    case Tool::Paste:
        box.paste();
        break;
    case Tool::Delete: {
        // textCursor() returns a copy. Removing through it changes the document, and setTextCursor
        // then gives the box the resulting position; unlike cut(), this leaves the clipboard
        // alone.
        QTextCursor cursor = box.textCursor();
        cursor.removeSelectedText();
        box.setTextCursor(cursor);
        break;
    }
    case Tool::SelectAll:
        box.selectAll();
        break;
    default:
        return false;
    }
    // Reached only after a command ran; a refused one leaves the focus where it was.
    box.setFocus();
    return true;
}

} // namespace TamselMainWindow::SourceEditing
