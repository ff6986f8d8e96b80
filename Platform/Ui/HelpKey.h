#pragma once

#include <functional>

class QWidget;

namespace Platform::Ui {

// Where the help key of a widget works.
enum class HelpKeyScope {
    Window, // anywhere in the widget's window, whichever of its widgets has the focus
    Widget, // while the focus is in the widget or in a widget inside it (a page's editor in the main window)
};

// The help key of every window: F1 alone; with Ctrl, Alt, Shift or Meta it is an ordinary key in
// every window alike. Makes the help key run show where the scope says; the key goes no further:
// no widget sees it. What this makes belongs to the widget.
void SetHelpKey(QWidget* widget, std::function<void()> show, HelpKeyScope scope = HelpKeyScope::Window);

} // namespace Platform::Ui
