/*
 * Pushes a wait cursor onto the application's override stack and pops it on destruction, so nested
 * instances balance.
 */
#include "WaitCursor.h"

#include <QCursor>
#include <QGuiApplication>

namespace Platform::Ui {

WaitCursor::WaitCursor() {
    QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
}

WaitCursor::~WaitCursor() {
    QGuiApplication::restoreOverrideCursor();
}

} // namespace Platform::Ui
