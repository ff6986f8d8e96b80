/*
 * Keeps one shared path that callers read and set through a reference.
 */
#include "ProjectClipboard.h"

namespace TamselEditor {

QString& ClipboardPageFile() {
    static QString file;
    return file;
}

void ClearPendingClipboardItem() {
    ClipboardPageFile().clear();
}

} // namespace TamselEditor
