#pragma once

#include "core/ToolIds.h"

namespace TamselMainWindow {

class frmMDIMain;
class PageWindowServices;

// The Window menu: arranging the page windows in the work area, closing them all, and one entry
// for each of the first open pages (then "More Windows...", which lists them all).
class WindowMenu {
public:
    WindowMenu(frmMDIMain& window, PageWindowServices& pages) : m_window(window), m_pages(pages) {}

    void MenuWindow(TamselCore::ToolId tool);
    // The entries of the open pages, the current one checked.
    void SetWindowMenu();

private:
    // Horizontally: the windows one above the other across the whole width; otherwise side by
    // side.
    void TileWindows(bool horizontally);

    frmMDIMain& m_window;
    PageWindowServices& m_pages;
};

} // namespace TamselMainWindow
