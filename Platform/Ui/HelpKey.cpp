#include "HelpKey.h"

#include <QKeySequence>
#include <QShortcut>
#include <QWidget>

namespace Platform::Ui {

// A shortcut of the key alone: a sequence with a modifier never matches it, and it is taken
// before the widget with the focus sees the key.
void SetHelpKey(QWidget* widget, std::function<void()> show, HelpKeyScope scope) {
    auto* key = new QShortcut(QKeySequence(Qt::Key_F1), widget);
    key->setContext(scope == HelpKeyScope::Window ? Qt::WindowShortcut : Qt::WidgetWithChildrenShortcut);
    key->setAutoRepeat(false);
    QObject::connect(key, &QShortcut::activated, widget, std::move(show));
}

} // namespace Platform::Ui
