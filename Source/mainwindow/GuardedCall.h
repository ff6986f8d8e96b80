#pragma once

#include <QString>
#include <functional>

namespace TamselMainWindow {

// Runs a command of the main window: an error it raises is logged under "MDIMain." and the
// procedure's name, and goes no further.
void RunGuarded(const char* procedure, const std::function<void()>& command);
// The same, logged under the given place ("AppMain.SetContextMenu").
void RunGuardedAs(const QString& where, const std::function<void()>& command);

} // namespace TamselMainWindow
