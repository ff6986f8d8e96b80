#pragma once

#include <QString>

namespace Platform::Ui {
class CommandBar;
}

namespace TamselEditor {

class EditingStatus;
class frmDocument;

// The refinement of the editing commands' states from an editor window's editing control, and
// the lists of the Format toolbar's boxes.

// Brings the editing tools of the main window's menus and toolbars in line with the editing
// control of the page's editor window, while the current page is edited in the Normal view and
// no context-menu Edit command runs: Undo and Redo, Cut, Copy, Paste and Delete, the Format
// toolbar's boxes and buttons, the insert commands, Link and Bookmark, the Layering and Table
// toolbars and the check marks of Snap to Grid, Show Borders and Show Tags. It only reads the
// editor. The UI-updating flag is held throughout. A key naming no open window, a lookup that
// fails or an editor that does not answer ends the refresh (logged as "AppMain.UpdateDocumentUI");
// a page whose process ended, or whose document was replaced, while it asked ends it unlogged.
void UpdateDocumentUI(const QString& szPageKey);

// The refresh's steps after its checks: the tools of the bar set from what the editing control
// reports. Raises what the control or a tool lookup raises.
void RefreshCommandStates(EditingStatus& editor, Platform::Ui::CommandBar& bar);

// Fills the Format toolbar's block format (the editor's names), font name (the screen fonts) and
// font size ("8" to "36") lists, once per program run; a failure (logged as
// "AppMain.InitDHTMLFormats") leaves them to the next try.
void InitDHTMLFormats(frmDocument& window);
// Whether InitDHTMLFormats has filled them.
bool DHTMLFormatsLoaded();

// The HTML font size 1 to 7 of the point sizes "8", "10", "12", "14", "18", "24", "36"; 0 for any
// other text.
qint32 PointSizeToFontSize(const QString& szPointSize);

} // namespace TamselEditor
