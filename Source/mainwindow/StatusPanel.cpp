#include "StatusPanel.h"

#include <QPainter>
#include <QStyle>

namespace TamselMainWindow {

StatusPanel::StatusPanel(QWidget* parent) : QLabel(parent) {
    setWordWrap(false);
}

// As narrow as an empty panel: the text never decides how narrow the window may be.
QSize StatusPanel::minimumSizeHint() const {
    const QMargins margins = contentsMargins();
    return {margins.left() + margins.right() + 2 * margin(), QLabel::minimumSizeHint().height()};
}

void StatusPanel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    drawFrame(&painter);
    const QRect area = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    const QString shown = fontMetrics().elidedText(text(), Qt::ElideRight, area.width());
    style()->drawItemText(&painter, area,
                          static_cast<int>(QStyle::visualAlignment(layoutDirection(), alignment())),
                          palette(), isEnabled(), shown, foregroundRole());
}

} // namespace TamselMainWindow
