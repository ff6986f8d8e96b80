#pragma once

#include <QtGlobal>

namespace TamselEditor {

// Which commands of the main window's menus and toolbars can be used in the program's state.

// Sets whole groups of tools from whether a project exists, how many editor windows are open,
// the current window's view and the pane Edit commands act on, and makes the Standard toolbar's
// New button New Project or New Page. The UI-updating flag is held throughout; a failure ends the
// pass (logged as "AppMain.ResetUI") and leaves the tools not yet set as they were.
void ResetUI();

// Whether Cut (103, 1103), Copy (104, 1104), Paste (105, 1105) or Delete (106, 1106) can act in
// the pane (0 page editor, 1 project explorer, 2 page explorer, 3 task list). Any other ID or
// pane, and any failure (logged as "AppMain.IsEditPossible"), gives false. In the project
// explorer Paste needs a waiting page whose file still exists.
bool IsEditPossible(qint16 nToolID, qint32 lPane);

} // namespace TamselEditor
