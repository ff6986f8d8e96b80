#pragma once

#include "Platform/Html/EditCommands.h"
#include "core/ToolIds.h"

#include <QtGlobal>
#include <array>

namespace TamselCore {

// The Table tools and the editing command of the page each stands for: the Table menu runs the
// command of the tool chosen (Insert Table opens its dialog instead), and the command states
// enable each tool of the Table toolbar, and the menu's entry with it, by its command's status.
struct TableCommand {
    ToolId tool;
    qint32 command;
};

inline constexpr std::array<TableCommand, 9> kTableCommands{{
    {Tool::InsertTable, Platform::Html::Cmd::InsertTable},
    {Tool::InsertRow, Platform::Html::Cmd::InsertRow},
    {Tool::DeleteRow, Platform::Html::Cmd::DeleteRows},
    {Tool::InsertColumn, Platform::Html::Cmd::InsertCol},
    {Tool::DeleteColumn, Platform::Html::Cmd::DeleteCols},
    {Tool::InsertCell, Platform::Html::Cmd::InsertCell},
    {Tool::DeleteCells, Platform::Html::Cmd::DeleteCells},
    {Tool::MergeCells, Platform::Html::Cmd::MergeCells},
    {Tool::SplitCell, Platform::Html::Cmd::SplitCell},
}};

// The editing command of a Table tool; 0 for a tool that is none.
constexpr qint32 TableCommandOf(ToolId tool) {
    for (const TableCommand& row : kTableCommands)
        if (row.tool == tool)
            return row.command;
    return 0;
}

} // namespace TamselCore
