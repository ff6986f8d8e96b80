/*
 * Reparents a dialog to the owner's top-level window, sizes and centres it, then blocks in exec()
 * until it closes.
 */
#include "WizardDisplay.h"

#include <QDialog>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace cvTSShared {

void ShowModally(QDialog& form, QObject* owner) {
    auto* window = qobject_cast<QWidget*>(owner);
    if (window)
        window = window->window();
    const Qt::WindowFlags flags = form.windowFlags();
    // The flags are passed along because setParent without them would clear the window type and
    // embed the dialog in its owner.
    form.setParent(window, flags);
    form.adjustSize();
    const QRect area =
        window ? window->frameGeometry()
               : (QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->availableGeometry()
                                                   : QRect());
    if (area.isValid())
        form.move(area.center() - QPoint(form.width() / 2, form.height() / 2));
    form.setWindowModality(Qt::ApplicationModal);
    form.exec();
}

} // namespace cvTSShared
