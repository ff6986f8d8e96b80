/*
 * Translates between ToolId and the bar's plain numbers, then leaves the work to the bar's own
 * call. The conversion runs through Tool::NumberOf and Tool::FromNumber alone, so both directions
 * must stay each other's inverse.
 */
#include "BarTools.h"

#include "Platform/Ui/CommandBand.h"

namespace TamselCore {

ToolId IdOf(const Platform::Ui::CommandTool& tool) {
    return Tool::FromNumber(tool.id());
}

void SetIdOf(Platform::Ui::CommandTool& tool, ToolId id) {
    tool.setId(Tool::NumberOf(id));
}

Platform::Ui::CommandTool& ToolOf(const Platform::Ui::CommandBand& band, ToolId id) {
    return band.toolById(Tool::NumberOf(id));
}

Platform::Ui::CommandTool* FindTool(const Platform::Ui::CommandBand& band, ToolId id) {
    return band.findTool(Tool::NumberOf(id));
}

Platform::Ui::CommandTool& AddTool(Platform::Ui::CommandBand& band, ToolId id,
                                   Platform::Ui::CommandTool::Kind kind) {
    return band.addTool(Tool::NumberOf(id), kind);
}

} // namespace TamselCore
