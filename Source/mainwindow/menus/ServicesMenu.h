#pragma once

#include "core/ToolIds.h"

#include <QString>
#include <optional>

namespace Platform::Ui {
class CommandBar;
}

namespace TamselMainWindow {

class ApplicationServices;

// The eServices menu: its categories offer the add-ins registered for them under
// "AddIns\Services\<category>" of the settings key; a category's sub-menu "mnuServicesItems"
// is filled afresh each time it opens, with the tools of Tool::ServiceItems.
class ServicesMenu {
public:
    ServicesMenu(Platform::Ui::CommandBar& bar, ApplicationServices& services)
        : m_bar(bar), m_services(services) {}

    // Enables the category's entry when add-ins are registered for it and, when asked, fills
    // the sub-menu with them; with no category (none entered yet) the sub-menu is only emptied.
    void SetServicesMenu(std::optional<TamselCore::ToolId> category, bool bFillItems);
    void MenuServices(TamselCore::ToolId tool);

private:
    Platform::Ui::CommandBar& m_bar;
    ApplicationServices& m_services;
};

} // namespace TamselMainWindow
