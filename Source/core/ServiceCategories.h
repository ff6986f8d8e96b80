#pragma once

#include "core/ToolIds.h"

#include <QString>

namespace TamselCore {

// The eServices categories of the main menu (Tool::ServiceCategories) and the wizard: each has a
// settings subkey under "AddIns\Services" that names the add-ins registered for it.
// Returns the subkey of a category's tool, "" for any other tool.
QString ServiceCategoryKey(ToolId category);

} // namespace TamselCore
