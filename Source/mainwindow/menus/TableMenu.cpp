/*
 * Runs a Table menu choice on the current page: Insert Table goes to a dialog, while any other
 * tool is translated to an editor command number and executed only if the editor reports that
 * command as enabled.
 */
#include "TableMenu.h"

#include "Platform/Html/EditCommands.h"
#include "core/TableCommands.h"
#include "core/ToolIds.h"
#include "mainwindow/EditingDialogs.h"
#include "mainwindow/GuardedCall.h"
#include "mainwindow/PageEditingServices.h"
#include "mainwindow/PageWindowServices.h"

namespace TamselMainWindow {

namespace Tool = TamselCore::Tool;

namespace CmdStatus = Platform::Html::CmdStatus;

void TableMenu::MenuTable(TamselCore::ToolId tool) {
    if (m_pages.GetCurrentPageKey().isEmpty())
        return;
    m_editing.SetDialogMode(1);
    if (tool == Tool::InsertTable) {
        m_dialogs.ShowInsertDialog(Tool::InsertTable);
        return;
    }
    const qint32 command = TamselCore::TableCommandOf(tool);
    // Zero means the tool has no table command, so nothing is sent to the editor.
    if (command == 0)
        return;
    RunGuarded("MenuTable", [&] {
        if (m_editing.CurrentStatus(command) == CmdStatus::Enabled)
            m_editing.CurrentExec(command);
    });
}

} // namespace TamselMainWindow
