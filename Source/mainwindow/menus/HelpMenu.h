#pragma once

#include "core/ToolIds.h"

#include <QString>

class QWidget;

namespace Platform::Ui {
class CommandBar;
}

namespace TamselMainWindow {

class ApplicationServices;
class ProgramModels;

// The Help menu's run-time entries and commands: the installed hosting providers (band
// "mnuHelpWHP", Tool::ProviderSites), the current provider's own entries (band
// "mnuHelpWHPMaintain", Tool::ProviderEntries), and the pages, topics and dialogs the menu opens.
class HelpMenu {
public:
    HelpMenu(Platform::Ui::CommandBar& bar, ProgramModels& models, ApplicationServices& services)
        : m_bar(bar), m_models(models), m_services(services) {}

    // Rebuilds the provider list from the installed profiles, then the provider's entries.
    void SetHelpMenu();
    // Rebuilds the current provider's entries; without entries, one "Our Web Site" entry
    // opens the given address.
    void SetHelpWHPMenuSubItems(const QString& szDefaultURL);
    void MenuHelp(TamselCore::ToolId tool, QWidget* owner);

    // An address a provider profile may have opened: http, https, or no scheme (taken as http).
    static bool IsWebAddress(const QString& address);

private:
    QString BuildProviderList();
    void OpenProviderAddress(const QString& address, bool withQuery);

    Platform::Ui::CommandBar& m_bar;
    ProgramModels& m_models;
    ApplicationServices& m_services;
};

} // namespace TamselMainWindow
