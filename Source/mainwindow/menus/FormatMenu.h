#pragma once

#include "core/ToolIds.h"

namespace Platform::Ui {
class CommandBar;
}

namespace TamselMainWindow {

class EditingDialogs;
class PageEditingServices;
class PageWindowServices;

// The Format menu, the Format toolbar's boxes and the Layering sub-menu: character, colour and
// paragraph formats, the theme and the layering of positioned elements, applied to the current
// page.
class FormatMenu {
public:
    FormatMenu(Platform::Ui::CommandBar& bar, PageWindowServices& pages, PageEditingServices& editing,
               EditingDialogs& dialogs)
        : m_bar(bar), m_pages(pages), m_editing(editing), m_dialogs(dialogs) {}

    void MenuFormat(TamselCore::ToolId tool);
    // The entries follow the Format and Layering toolbars' buttons, which the editor keeps up to
    // date while a page is edited in the Normal view: entry and button are one command. Nothing
    // can be formatted without a page or in the HTML view.
    void SetFormatMenu();

private:
    void FormatColor(TamselCore::ToolId tool, qint32 command);
    void FormatParagraph(TamselCore::ToolId tool, qint32 command);

    Platform::Ui::CommandBar& m_bar;
    PageWindowServices& m_pages;
    PageEditingServices& m_editing;
    EditingDialogs& m_dialogs;
};

} // namespace TamselMainWindow
