/*
 * Shows a colour as the label's palette background, and turns a left press followed by a release
 * inside the cell into one clicked signal.
 */
#include "Swatch.h"

#include <QApplication>
#include <QMouseEvent>

namespace cvColor {

Swatch::Swatch(int index, QWidget* parent) : QLabel(parent), m_index(index) {
    setAutoFillBackground(true);
    setFrameShape(QFrame::NoFrame);
}

void Swatch::setBackColor(qint32 colorNumber) {
    QPalette colours = palette();
    // Red is the lowest byte: 0x0080FF gives red 255, green 128, blue 0.
    colours.setColor(QPalette::Window,
                     QColor(colorNumber & 0xFF, (colorNumber >> 8) & 0xFF, (colorNumber >> 16) & 0xFF));
    setPalette(colours);
}

void Swatch::clearBackColor() {
    QPalette colours = palette();
    colours.setColor(QPalette::Window, QApplication::palette().color(QPalette::Window));
    setPalette(colours);
}

QColor Swatch::BackColor() const {
    return palette().color(QPalette::Window);
}

void Swatch::mousePressEvent(QMouseEvent* event) {
    m_pressed = event->button() == Qt::LeftButton;
    event->accept();
}

void Swatch::mouseReleaseEvent(QMouseEvent* event) {
    // Releasing outside the cell cancels the click, because the pressed state is dropped either
    // way.
    const bool click =
        m_pressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    m_pressed = false;
    event->accept();
    if (click)
        emit clicked(m_index);
}

} // namespace cvColor
