#pragma once

#include "core/ToolIds.h"

class QPlainTextEdit;

namespace TamselMainWindow {

// The Edit commands in the HTML view, where they act on the page's source box instead of the
// page: Undo, Redo, Cut, Copy, Paste, Delete and Select All. The box is the current page's while its window
// shows the HTML view (PageWindowServices::CurrentSourceBox).
namespace SourceEditing {

// Whether the command can act on the box now (a selection to cut, something to paste or undo).
bool CanAct(const QPlainTextEdit& box, TamselCore::ToolId tool);
// Runs the command on the box when it can act; false when it could not.
bool Act(QPlainTextEdit& box, TamselCore::ToolId tool);

} // namespace SourceEditing
} // namespace TamselMainWindow
