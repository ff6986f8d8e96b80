#pragma once

#include "core/ToolIds.h"

namespace TamselMainWindow {

class EditingDialogs;
class PageEditingServices;
class PageWindowServices;

// The Table menu: Insert Table opens its dialog; the other commands act on the table at the
// current page's caret.
class TableMenu {
public:
    TableMenu(PageWindowServices& pages, PageEditingServices& editing, EditingDialogs& dialogs)
        : m_pages(pages), m_editing(editing), m_dialogs(dialogs) {}

    void MenuTable(TamselCore::ToolId tool);

private:
    PageWindowServices& m_pages;
    PageEditingServices& m_editing;
    EditingDialogs& m_dialogs;
};

} // namespace TamselMainWindow
