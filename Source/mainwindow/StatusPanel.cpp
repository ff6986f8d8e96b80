/*
 * Draws a one-line label with an optional small picture before its text. The size hints reserve
 * room for that picture, and paintEvent uses the same pictureWidth to place the text, so layout
 * and drawing agree. When the label holds a pixmap or movie of its own, sizing and painting are
 * left to QLabel.
 */
#include "StatusPanel.h"

#include <QPainter>
#include <QStyle>

namespace TamselMainWindow {

namespace {
constexpr int kPictureGap = 4;
}

StatusPanel::StatusPanel(QWidget* parent) : QLabel(parent) {
    setWordWrap(false);
}

void StatusPanel::setPicture(const QPixmap& picture) {
    m_picture = picture;
    // The picture changes both size hints, so the layout must ask again; update() repaints even if
    // the size stays the same.
    updateGeometry();
    update();
}

int StatusPanel::pictureWidth() const {
    // Measured in logical pixels: a 32-pixel picture with device pixel ratio 2 counts as 16, and
    // the gap makes it 20.
    return m_picture.isNull() ? 0 : qRound(m_picture.deviceIndependentSize().width()) + kPictureGap;
}

QSize StatusPanel::sizeHint() const {
    const QSize hint = QLabel::sizeHint();
    if (!showsText() || m_picture.isNull())
        return hint;
    const int height = qRound(m_picture.deviceIndependentSize().height()) + 2 * margin() +
                       contentsMargins().top() + contentsMargins().bottom();
    return {hint.width() + pictureWidth(), std::max(hint.height(), height)};
}

// As narrow as an empty panel with its picture: the text never decides how narrow the window
// may be.
QSize StatusPanel::minimumSizeHint() const {
    if (!showsText())
        return QLabel::minimumSizeHint();
    const QMargins margins = contentsMargins();
    return {margins.left() + margins.right() + 2 * margin() + pictureWidth(),
            QLabel::minimumSizeHint().height()};
}

bool StatusPanel::showsText() const {
    return pixmap().isNull() && !movie();
}

void StatusPanel::paintEvent(QPaintEvent* event) {
    if (!showsText()) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    drawFrame(&painter);
    QRect area = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    if (!m_picture.isNull()) {
        const QSize size = m_picture.deviceIndependentSize().toSize();
        // Centred vertically: a 16-pixel picture in an area 22 high starts 3 pixels down.
        painter.drawPixmap(QRect(QPoint(area.left(), area.top() + (area.height() - size.height()) / 2), size),
                           m_picture);
        area.setLeft(area.left() + pictureWidth());
    }
    // Shortened only after the picture has taken its share of the area, so the text is cut to the
    // width really left.
    const QString shown = fontMetrics().elidedText(text(), Qt::ElideRight, area.width());
    style()->drawItemText(&painter, area,
                          static_cast<int>(QStyle::visualAlignment(layoutDirection(), alignment())),
                          palette(), isEnabled(), shown, foregroundRole());
}

} // namespace TamselMainWindow
