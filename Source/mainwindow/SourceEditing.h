#pragma once

#include <QtGlobal>

class QPlainTextEdit;

namespace TamselMainWindow {

// The Edit commands in the HTML view, where they act on the page's source box instead of the
// page: Undo (101), Redo (102), Cut (103), Copy (104), Paste (105), Delete (106) and Select All
// (107). The box is the current page's while its window shows the HTML view
// (PageWindowServices::CurrentSourceBox).
namespace SourceEditing {

// Whether the command can act on the box now (a selection to cut, something to paste or undo).
bool CanAct(const QPlainTextEdit& box, qint32 lToolID);
// Runs the command on the box when it can act; false when it could not.
bool Act(QPlainTextEdit& box, qint32 lToolID);

} // namespace SourceEditing
} // namespace TamselMainWindow
