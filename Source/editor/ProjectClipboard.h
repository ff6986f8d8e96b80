#pragma once

#include <QString>

namespace TamselEditor {

// The page cut or copied in the project explorer and waiting to be pasted: the full path of its
// file, "" when none waits. It lives for the program's run and has nothing to do with the
// system clipboard.
QString& ClipboardPageFile();
// Forgets the waiting page (a new project was set up); the system clipboard is left alone.
void ClearPendingClipboardItem();

} // namespace TamselEditor
