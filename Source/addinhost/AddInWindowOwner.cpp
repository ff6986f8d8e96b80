#include "AddInWindowOwner.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>
#include <QWindow>

namespace TamselAddInHost {

AddInWindowOwner::AddInWindowOwner(QWidget* owner) : m_owner(owner) {
    if (m_owner)
        qApp->installEventFilter(this);
}

AddInWindowOwner::~AddInWindowOwner() {
    if (qApp)
        qApp->removeEventFilter(this);
}

// A widget's show event comes after its native window was made and before it is mapped, so the
// window manager learns of the owner with the window itself.
bool AddInWindowOwner::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::Show || !m_owner || !watched->isWidgetType())
        return false;
    auto* widget = static_cast<QWidget*>(watched);
    if (!widget->isWindow() || widget->parentWidget() || widget == m_owner.data())
        return false;
    QWindow* window = widget->windowHandle();
    QWindow* ownerWindow = m_owner->window()->windowHandle();
    if (window && ownerWindow && window != ownerWindow && !window->transientParent())
        window->setTransientParent(ownerWindow);
    return false;
}

} // namespace TamselAddInHost
