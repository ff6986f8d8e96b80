#pragma once

#include "Platform/Ui/CommandTool.h"
#include "core/BarTools.h"
#include "core/ToolIds.h"

namespace Platform::Ui {
class CommandBand;
}

namespace TamselCore {

// The command bar of Platform::Ui knows its tools by number, the program by ToolId: these are the
// one place where the two meet. Each raises the bar's error where the bar's own call does.

// The tool's ID.
ToolId IdOf(const Platform::Ui::CommandTool& tool);
// Makes the tool another command (the Standard toolbar's New button is New Page or New Project).
void SetIdOf(Platform::Ui::CommandTool& tool, ToolId id);
// The band's first tool of that ID; raises when the band holds none.
Platform::Ui::CommandTool& ToolOf(const Platform::Ui::CommandBand& band, ToolId id);
// The band's first tool of that ID, or nullptr.
Platform::Ui::CommandTool* FindTool(const Platform::Ui::CommandBand& band, ToolId id);
// A new tool at the end of the band.
Platform::Ui::CommandTool&
AddTool(Platform::Ui::CommandBand& band, ToolId id,
        Platform::Ui::CommandTool::Kind kind = Platform::Ui::CommandTool::Kind::Button);

} // namespace TamselCore
