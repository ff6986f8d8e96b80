#pragma once

namespace TamselMainWindow {
class frmMDIMain;
}

namespace TamselStartup {

// The main window's size and position, its toolbars and its explorer panes from one run to the
// next, as REG_DWORD values under the settings' "Settings" key: "App Width", "App Height",
// "App Left" and "App Top" in twips, "Toolbars" (a set bit shows the toolbar: bit 0 "Format",
// 1 "Forms", 2 "Insert", 3 "Insert Advanced", 4 "Layering", 5 "Standard", 6 "Table"; kept at
// the advanced skill level only) and "Explorers" (a set bit hides the pane: bit 0 project
// explorer, 1 page explorer, 2 task list).

// Restores the layout before the window is shown; with bRestoreSize false the size and
// position stay as they are. A stored geometry that does not fit the screen maximises the
// window, and so does any error.
void LoadWindowLayout(TamselMainWindow::frmMDIMain& window, bool bRestoreSize);

// Stores the layout (the layout half of SaveSettings).
void SaveWindowLayout(TamselMainWindow::frmMDIMain& window);

} // namespace TamselStartup
