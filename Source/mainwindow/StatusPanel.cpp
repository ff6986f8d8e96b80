#include "StatusPanel.h"

#include <QPainter>
#include <QStyle>

namespace TamselMainWindow {

StatusPanel::StatusPanel(QWidget* parent) : QLabel(parent) {
    setWordWrap(false);
}

// As narrow as an empty panel: the text never decides how narrow the window may be.
QSize StatusPanel::minimumSizeHint() const {
    if (!showsText())
        return QLabel::minimumSizeHint();
    const QMargins margins = contentsMargins();
    return {margins.left() + margins.right() + 2 * margin(), QLabel::minimumSizeHint().height()};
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
    const QRect area = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    const QString shown = fontMetrics().elidedText(text(), Qt::ElideRight, area.width());
    style()->drawItemText(&painter, area,
                          static_cast<int>(QStyle::visualAlignment(layoutDirection(), alignment())),
                          palette(), isEnabled(), shown, foregroundRole());
}

} // namespace TamselMainWindow
