#pragma once

#include "core/ToolIds.h"

namespace Platform::Ui {
class CommandBar;
}

namespace TamselMainWindow {

// The commands the program carries out today. Every other command of the vocabulary stays
// disabled, so that nothing on a menu or toolbar looks usable and silently does nothing; a
// command joins the list when its handler is built.
namespace CommandAvailability {

bool IsBuilt(TamselCore::ToolId tool);

// Disables every tool of the bar whose command is not built. Menu titles and tools that open a
// sub-menu are left as they are: the sub-menu shows what it holds.
void DisableUnbuilt(Platform::Ui::CommandBar& bar);

} // namespace CommandAvailability
} // namespace TamselMainWindow
