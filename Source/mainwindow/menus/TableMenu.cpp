#include "TableMenu.h"

#include "Platform/Html/EditCommands.h"
#include "core/ToolIds.h"
#include "mainwindow/EditingDialogs.h"
#include "mainwindow/GuardedCall.h"
#include "mainwindow/PageEditingServices.h"
#include "mainwindow/PageWindowServices.h"

#include <array>
#include <utility>

namespace TamselMainWindow {

namespace Tool = TamselCore::Tool;

namespace Cmd = Platform::Html::Cmd;
namespace CmdStatus = Platform::Html::CmdStatus;

namespace {

// The editing command of each Table tool from Insert Row on.
qint32 tableCommandOf(TamselCore::ToolId tool) {
    static const std::array<std::pair<TamselCore::ToolId, qint32>, 8> commands{
        {{Tool::InsertRow, Cmd::InsertRow},
         {Tool::DeleteRow, Cmd::DeleteRows},
         {Tool::InsertColumn, Cmd::InsertCol},
         {Tool::DeleteColumn, Cmd::DeleteCols},
         {Tool::InsertCell, Cmd::InsertCell},
         {Tool::DeleteCells, Cmd::DeleteCells},
         {Tool::MergeCells, Cmd::MergeCells},
         {Tool::SplitCell, Cmd::SplitCell}}};
    for (const auto& [id, command] : commands)
        if (id == tool)
            return command;
    return 0;
}

} // namespace

void TableMenu::MenuTable(TamselCore::ToolId tool) {
    if (m_pages.GetCurrentPageKey().isEmpty())
        return;
    m_editing.SetDialogMode(1);
    if (tool == Tool::InsertTable) {
        m_dialogs.ShowInsertDialog(Tool::InsertTable);
        return;
    }
    const qint32 command = tableCommandOf(tool);
    if (command == 0)
        return;
    RunGuarded("MenuTable", [&] {
        if (m_editing.CurrentStatus(command) == CmdStatus::Enabled)
            m_editing.CurrentExec(command);
    });
}

} // namespace TamselMainWindow
