/*
 * Hands each Tools menu choice to the service that carries it out, under a wait cursor that lasts
 * until MenuTools returns. Only Snap to Grid needs an open page and keeps a state in the menu, its
 * check mark.
 */
#include "ToolsMenu.h"

#include "Platform/Ui/CommandBand.h"
#include "Platform/Ui/CommandBar.h"
#include "Platform/Ui/CommandTool.h"
#include "Platform/Ui/WaitCursor.h"
#include "core/BarTools.h"
#include "core/ToolIds.h"
#include "mainwindow/ApplicationServices.h"
#include "mainwindow/EditingDialogs.h"
#include "mainwindow/GuardedCall.h"
#include "mainwindow/PageWindowServices.h"

namespace TamselMainWindow {

namespace Tool = TamselCore::Tool;

using TamselCore::ToolOf;

void ToolsMenu::MenuTools(TamselCore::ToolId tool) {
    Platform::Ui::WaitCursor wait;
    switch (tool) {
    case Tool::VerifyLinks:
        m_dialogs.ShowVerifyLinks();
        break;
    case Tool::DomainName:
        m_dialogs.ShowWhoIs();
        break;
    case Tool::SnapToGrid:
        if (m_pages.GetCurrentPageKey().isEmpty())
            return;
        RunGuarded("MenuTools", [&] {
            Platform::Ui::CommandTool& snap =
                ToolOf(m_bar.band(QStringLiteral("mnuTools")), Tool::SnapToGrid);
            // The check mark gives the old state, so its opposite is requested. The mark is then
            // read back from the page instead of being flipped here, so it shows the setting the
            // page really has after the call.
            m_pages.SetCurrentViewOption(PageViewOption::SnapToGrid, !snap.checked());
            snap.setChecked(m_pages.CurrentViewOption(PageViewOption::SnapToGrid));
        });
        break;
    case Tool::Options:
        m_application.ShowOptions();
        break;
    default: // Spelling does nothing
        break;
    }
}

} // namespace TamselMainWindow
