#pragma once

#include <QString>

namespace TamselCore {

// The eServices categories of the main menu (tools 702 to 706) and the wizard: each has a
// settings subkey under "AddIns\Services" that names the add-ins registered for it.
// Returns the subkey of a category's tool, "" for any other tool.
QString ServiceCategoryKey(qint32 lCategory);

} // namespace TamselCore
