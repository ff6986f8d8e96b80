#pragma once

#include <QString>

namespace TamselStartup {

// The browser engine edits and shows every page. It runs its pages in a helper program of its
// own; without that program no page can be shown, so start-up looks for it.

// The helper program the engine will start: the one named by QTWEBENGINEPROCESS_PATH when that
// is set, else the first found in Qt's folder of helper programs and the usual system folders;
// "" when none is found.
QString BrowserEngineHelperPath();

// Whether the engine's helper program is there and can be run.
bool IsBrowserEngineInstalled();

} // namespace TamselStartup
