#include "AltKeys.h"

#include <QKeyEvent>

namespace Platform::Html {

bool IsAltTextKey(const QKeyEvent& event) {
    const Qt::KeyboardModifiers modifiers = event.modifiers();
    if (!(modifiers & Qt::AltModifier) || (modifiers & (Qt::ControlModifier | Qt::GroupSwitchModifier)))
        return false;
    // Return, Tab and Backspace are the editor's own commands with Alt as without it.
    const QString text = event.text();
    return !text.isEmpty() && text.at(0).isPrint();
}

} // namespace Platform::Html
