/*
 * Draws the view tabs and reports mouse releases on them, without switching views itself. The
 * picture number alone decides which tab table is drawn and which tab stands out. Tab edges are
 * kept in twips and converted to pixels for painting, while mouse positions go the other way, so
 * the receiver can compare them with the same numbers. The owner must call setPicture after a view
 * change, as a click does not alter the strip.
 */
#include "ViewTabStrip.h"

#include "Platform/Twips.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <array>

namespace TamselEditor {

namespace {

using Platform::Twips::fromPixels;
using Platform::Twips::toPixels;

struct Tab {
    const char* caption;
    int left;  // twips
    int right; // twips
};

// The click test targetView in frmDocument.cpp repeats these edges as plain numbers, so a change
// here needs the same change there.
constexpr std::array<Tab, 3> kThreeTabs{{{"Normal", 0, 809}, {"HTML", 944, 1559}, {"Preview", 1560, 2400}}};
// Preview takes the place HTML has in the other table, so a click at 1000 means HTML with three
// tabs and Preview with two.
constexpr std::array<Tab, 2> kTwoTabs{{{"Normal", 0, 809}, {"Preview", 944, 1559}}};

// The pictures' sizes in pixels: 165 by 16 with three tabs, 118 by 16 with two.
constexpr int kHeight = 16;
constexpr int kThreeTabWidth = 165;
constexpr int kTwoTabWidth = 118;

int buttonOf(Qt::MouseButton button) {
    switch (button) {
    case Qt::LeftButton:
        return 1;
    case Qt::RightButton:
        return 2;
    case Qt::MiddleButton:
        return 4;
    default:
        // Other buttons are still reported, with 0 as their number.
        return 0;
    }
}

int shiftOf(Qt::KeyboardModifiers modifiers) {
    // The values are separate bits and add up: Shift with Alt gives 1 + 4 = 5.
    return (modifiers & Qt::ShiftModifier ? 1 : 0) | (modifiers & Qt::ControlModifier ? 2 : 0) |
           (modifiers & Qt::AltModifier ? 4 : 0);
}

// A tab's outline: slanted sides, open at the top where it meets the view above.
QPainterPath tabShape(const QRectF& area) {
    // The path is left unclosed on purpose: filling closes it implicitly, while stroking draws
    // just the two sides and the bottom.
    QPainterPath path;
    path.moveTo(area.left(), area.top());
    path.lineTo(area.left() + 4, area.bottom());
    path.lineTo(area.right() - 4, area.bottom());
    path.lineTo(area.right(), area.top());
    return path;
}

} // namespace

ViewTabStrip::ViewTabStrip(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("picViewTab"));
    setFixedHeight(kHeight + 2);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void ViewTabStrip::setPicture(int index) {
    // Out-of-range numbers are clamped, 0 to 1 and 9 to 5, so the index worked out in paintEvent
    // stays inside its table.
    m_picture = qBound(1, index, 5);
    update();
}

QSize ViewTabStrip::sizeHint() const {
    return {m_picture <= 3 ? kThreeTabWidth : kTwoTabWidth, kHeight + 2};
}

void ViewTabStrip::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), palette().window());
    const bool three = m_picture <= 3;
    // Pictures 1 to 3 give tabs 0 to 2, and 4 and 5 give tabs 0 and 1; picture 5 thus selects
    // Preview in the two-tab table.
    const int selected = three ? m_picture - 1 : m_picture - 4;
    const int count = three ? 3 : 2;
    QFont small = font();
    small.setPixelSize(10);
    for (int i = 0; i < count; ++i) {
        const Tab& tab = three ? kThreeTabs[static_cast<size_t>(i)] : kTwoTabs[static_cast<size_t>(i)];
        const QRectF area(toPixels(tab.left), 0, toPixels(tab.right) - toPixels(tab.left), kHeight);
        const QPainterPath shape = tabShape(area);
        painter.fillPath(shape, i == selected ? palette().base() : palette().button());
        // Set anew for each tab, because the caption below changes the pen.
        painter.setPen(palette().color(QPalette::Mid));
        painter.drawPath(shape);
        QFont face = small;
        face.setBold(i == selected);
        painter.setFont(face);
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawText(area, Qt::AlignCenter, QString::fromLatin1(tab.caption));
    }
    // Drawn last and across the full width, so the edge towards the view lies over the tabs' fill.
    painter.setPen(palette().color(QPalette::Mid));
    painter.drawLine(0, 0, width(), 0);
}

void ViewTabStrip::mouseReleaseEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    emit MouseUp(buttonOf(event->button()), shiftOf(event->modifiers()),
                 static_cast<float>(fromPixels(at.x())), static_cast<float>(fromPixels(at.y())));
}

} // namespace TamselEditor
