/*
 * Centres a window by its outer frame, title bar included, on its own screen or else the primary
 * one; a null form is ignored.
 */
#include "CenterForm.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <cmath>

namespace cvTheme {

void CenterForm(QWidget* form) {
    if (!form || form->isMaximized())
        return;
    const QScreen* screen = form->screen() ? form->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->geometry();
    const QRect frame = form->frameGeometry();
    const float left = (float(area.width()) - float(frame.width())) / 2.0f;
    const float top = (float(area.height()) - float(frame.height())) / 2.0f;
    // A 1920 wide area and an 800 wide frame give 560, to which the screen's own origin is added.
    form->move(area.left() + int(std::lround(left)), area.top() + int(std::lround(top)));
}

} // namespace cvTheme
