#pragma once

class QKeyEvent;

namespace Platform::Html {

// Whether the key was pressed with Alt and would type its character. A key with Alt is a command
// (a menu's or a shortcut's, which take it before any view sees it) or nothing, never text: the
// views that take text let such a key pass them by. AltGr, the third level of many European
// layouts ("@", "€"), is no Alt here and types as ever: the toolkit reports it as a group switch
// (X11), or as Ctrl with Alt (where the system gives it so).
bool IsAltTextKey(const QKeyEvent& event);

} // namespace Platform::Html
