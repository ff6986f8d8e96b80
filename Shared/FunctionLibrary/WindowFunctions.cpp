/*
 * Carries out window-handle and system-metric requests with Qt widgets, the primary screen and the
 * application style. The functions are independent of each other and keep no state. Missing
 * windows are handled differently: SetWindowTopmost returns 0, while EmbedWindow raises an error.
 */
#include "WindowFunctions.h"

#include "LibraryErrors.h"
#include "Platform/ErrorNumbers.h"
#include "Platform/Twips.h"

#include <QApplication>
#include <QScreen>
#include <QStyle>
#include <QWidget>

namespace FunctionLibrary {

qint32 SetWindowTopmost(QWidget* window, bool topmost) {
    if (!window)
        return 0;
    const bool shown = window->isVisible();
    // Has to be read before the flag changes, because that change hides the window and may lose
    // its position.
    const QRect geometry = window->geometry();
    window->setWindowFlag(Qt::WindowStaysOnTopHint, topmost);
    if (shown) {
        // Changing the flag hides the window; it comes back where it was.
        window->setGeometry(geometry);
        window->show();
    }
    return 1;
}

QWidget* GetForegroundWindowHandle() {
    return QApplication::activeWindow();
}

qint32 GetSystemMetric(qint32 index) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QStyle* style = QApplication::style();
    switch (index) {
    case SM_CXSCREEN:
        return screen ? screen->geometry().width() : 0;
    case SM_CYSCREEN:
        return screen ? screen->geometry().height() : 0;
    case SM_CXVSCROLL:
    case SM_CYHSCROLL:
        // One style extent answers both indices, as Qt uses it for the width of vertical and the
        // height of horizontal bars.
        return style ? style->pixelMetric(QStyle::PM_ScrollBarExtent) : 0;
    case SM_CYCAPTION:
        return style ? style->pixelMetric(QStyle::PM_TitleBarHeight) : 0;
    case SM_CXBORDER:
    case SM_CYBORDER:
        return 1;
    case SM_CXICON:
    case SM_CYICON:
        return style ? style->pixelMetric(QStyle::PM_LargeIconSize) : 0;
    case SM_CXSMICON:
    case SM_CYSMICON:
        return style ? style->pixelMetric(QStyle::PM_SmallIconSize) : 0;
    default:
        return 0;
    }
}

void EmbedWindow(QWidget* window, QWidget* container, qint16 x, qint16 y) {
    if (!window || !container)
        detail::raise(Platform::ErrorNumbers::ObjectVariableNotSet, "EmbedWindow");
    // The new parent comes first: move then counts from the container's corner. setParent also
    // hides the widget, so the show at the end is needed even for a window that was visible.
    window->setParent(container);
    window->move(Platform::Twips::toPixels(x, container->logicalDpiX()),
                 Platform::Twips::toPixels(y, container->logicalDpiY()));
    window->show();
}

} // namespace FunctionLibrary
