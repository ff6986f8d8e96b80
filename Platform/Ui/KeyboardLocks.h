#pragma once

#include <optional>

namespace Platform::Ui {

// The states of the keyboard's Caps Lock and Num Lock keys.
struct KeyboardLocks {
    bool capsLock = false;
    bool numLock = false;
};

// The lock states as the window system reports them: read from the X server's keyboard
// indicators where the program runs on X11; nothing where the window system does not tell them
// (Wayland, the offscreen platform).
std::optional<KeyboardLocks> ReadKeyboardLocks();

} // namespace Platform::Ui
