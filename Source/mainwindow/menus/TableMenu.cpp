#include "TableMenu.h"

#include "Platform/Html/EditCommands.h"
#include "core/ToolIds.h"
#include "mainwindow/EditingDialogs.h"
#include "mainwindow/GuardedCall.h"
#include "mainwindow/PageEditingServices.h"
#include "mainwindow/PageWindowServices.h"

#include <array>
#include <cstddef>

namespace TamselMainWindow {

namespace Tool = TamselCore::Tool;

namespace Cmd = Platform::Html::Cmd;
namespace CmdStatus = Platform::Html::CmdStatus;

namespace {

// The editing command of each Table tool from Insert Row on.
qint32 tableCommandOf(qint32 lToolID) {
    static const std::array<qint32, 8> commands{Cmd::InsertRow,  Cmd::DeleteRows, Cmd::InsertCol,
                                                Cmd::DeleteCols, Cmd::InsertCell, Cmd::DeleteCells,
                                                Cmd::MergeCells, Cmd::SplitCell};
    return lToolID >= Tool::InsertRow && lToolID <= Tool::SplitCell
               ? commands.at(static_cast<std::size_t>(lToolID - Tool::InsertRow))
               : 0;
}

} // namespace

void TableMenu::MenuTable(qint32 lToolID) {
    if (m_pages.GetCurrentPageKey().isEmpty())
        return;
    m_editing.SetDialogMode(1);
    if (lToolID == Tool::InsertTable) {
        m_dialogs.ShowInsertDialog(Tool::InsertTable);
        return;
    }
    const qint32 command = tableCommandOf(lToolID);
    if (command == 0)
        return;
    RunGuarded("MenuTable", [&] {
        if (m_editing.CurrentStatus(command) == CmdStatus::Enabled)
            m_editing.CurrentExec(command);
    });
}

} // namespace TamselMainWindow
