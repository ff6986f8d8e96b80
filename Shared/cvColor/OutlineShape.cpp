/*
 * Paints a one-pixel rectangle just inside its own bounds, with no fill, so the swatch beneath
 * stays visible.
 */
#include "OutlineShape.h"

#include <QPainter>

namespace cvColor {

OutlineShape::OutlineShape(QWidget* parent, const QColor& borderColor, Qt::PenStyle style)
    : QWidget(parent), m_borderColor(borderColor), m_style(style) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
}

void OutlineShape::setBorderColor(const QColor& color) {
    m_borderColor = color;
    update();
}

void OutlineShape::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setPen(QPen(m_borderColor, 1, m_style));
    painter.setBrush(Qt::NoBrush);
    // Qt draws a one-pixel outline one pixel past the given size: a 17-pixel width must be passed
    // as 16.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

} // namespace cvColor
