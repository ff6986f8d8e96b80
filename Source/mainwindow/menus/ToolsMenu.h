#pragma once

#include "core/ToolIds.h"

namespace Platform::Ui {
class CommandBar;
}

namespace TamselMainWindow {

class ApplicationServices;
class EditingDialogs;
class PageWindowServices;

// The Tools menu: link verification, the domain-name check, the page's snap-to-grid and the
// Options dialog. Spelling is not built.
class ToolsMenu {
public:
    ToolsMenu(Platform::Ui::CommandBar& bar, PageWindowServices& pages, EditingDialogs& dialogs,
              ApplicationServices& application)
        : m_bar(bar), m_pages(pages), m_dialogs(dialogs), m_application(application) {}

    void MenuTools(TamselCore::ToolId tool);

private:
    Platform::Ui::CommandBar& m_bar;
    PageWindowServices& m_pages;
    EditingDialogs& m_dialogs;
    ApplicationServices& m_application;
};

} // namespace TamselMainWindow
