#pragma once

// Drives an add-in's wizard window while the add-in shows it modally: the wizard lives in the
// plugin, so it is reached through objects, names and properties, and clicked with the real mouse.
#include "support/ModalWatchdog.h"

#include <QApplication>
#include <QDialog>
#include <QObject>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <functional>

namespace AddInTesting {

// Runs the action once, on the first visible modal window named "frmMain"; the watchdog leaves
// the window alone while the action drives it.
inline void onWizard(std::function<void(QDialog&)> action) {
    auto* timer = new QTimer;
    timer->setInterval(20);
    QObject::connect(timer, &QTimer::timeout, [timer, action] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog || dialog->objectName() != QLatin1String("frmMain") || !dialog->isVisible())
            return;
        timer->stop();
        timer->deleteLater();
        const TamselTest::ModalWatchdog::Driving driving;
        action(*dialog);
    });
    timer->start();
}

inline QWidget* skinOf(QWidget& wizard) {
    return wizard.findChild<QWidget*>(QStringLiteral("sknMain"));
}

inline QObject* skinObject(QWidget& wizard, const QString& name) {
    QWidget* skin = skinOf(wizard);
    return skin ? skin->findChild<QObject*>(name, Qt::FindDirectChildrenOnly) : nullptr;
}

inline QPoint centreOf(QWidget& wizard, const QString& name) {
    QObject* object = skinObject(wizard, name);
    return object ? object->property("rect").toRect().center() : QPoint(-1, -1);
}

// The pointer moves onto the button: sent to the wizard's own window (a move of the cursor alone
// could be taken by the window below it).
inline void hoverSkin(QWidget& wizard, const QString& name) {
    QWidget* skin = skinOf(wizard);
    QTest::mouseMove(wizard.window()->windowHandle(), skin->mapTo(wizard.window(), centreOf(wizard, name)));
}

// Moves onto the button and clicks it, as a user does.
inline void clickSkin(QWidget& wizard, const QString& name) {
    hoverSkin(wizard, name);
    QTest::mouseClick(skinOf(wizard), Qt::LeftButton, {}, centreOf(wizard, name));
}

} // namespace AddInTesting
