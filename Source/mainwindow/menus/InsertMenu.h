#pragma once

#include "core/ToolIds.h"

#include <QString>

namespace Platform::Ui {
class CommandBar;
}

namespace TamselMainWindow {

class EditingDialogs;
class PageEditingServices;
class PageWindowServices;

// The Insert menu and its sub-menus: the element dialogs, the text dialogs (copyright notice,
// datestamp, HTML, comment), forms and their fields, merge variables, bookmarks, links and line
// breaks, each put into the current page.
class InsertMenu {
public:
    InsertMenu(Platform::Ui::CommandBar& bar, PageWindowServices& pages, PageEditingServices& editing,
               EditingDialogs& dialogs)
        : m_bar(bar), m_pages(pages), m_editing(editing), m_dialogs(dialogs) {}

    void MenuInsert(TamselCore::ToolId tool);
    // Insert > Link: makes the selection a link to the address the hyperlink dialog gives.
    void InsertLink();
    // HTML is offered from the intermediate skill level on.
    void SetInsertAdvancedMenu();

private:
    void PasteLineBreak(const QString& html);

    Platform::Ui::CommandBar& m_bar;
    PageWindowServices& m_pages;
    PageEditingServices& m_editing;
    EditingDialogs& m_dialogs;
};

} // namespace TamselMainWindow
