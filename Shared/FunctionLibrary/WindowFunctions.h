#pragma once

#include <QtGlobal>

class QWidget;

// Window helpers of the widget part of the general helper library. A window handle is the
// window's QWidget.
namespace FunctionLibrary {

// Keeps the window above the others (or stops doing so) without moving or resizing it; a
// shown window stays shown. Non-zero when done, 0 for no window.
qint32 SetWindowTopmost(QWidget* window, bool topmost);

// The application's active window, or nullptr when none of its windows is active.
QWidget* GetForegroundWindowHandle();

// System metric indices the program asks for.
inline constexpr qint32 SM_CXSCREEN = 0;
inline constexpr qint32 SM_CYSCREEN = 1;
inline constexpr qint32 SM_CXVSCROLL = 2;
inline constexpr qint32 SM_CYHSCROLL = 3;
inline constexpr qint32 SM_CYCAPTION = 4;
inline constexpr qint32 SM_CXBORDER = 5;
inline constexpr qint32 SM_CYBORDER = 6;
inline constexpr qint32 SM_CXICON = 11;
inline constexpr qint32 SM_CYICON = 12;
inline constexpr qint32 SM_CXSMICON = 49;
inline constexpr qint32 SM_CYSMICON = 50;

// The metric in pixels (screen size, scroll bar width and height, caption height, border,
// icon sizes) from the primary screen and the application style; 0 for an index it does not
// know.
qint32 GetSystemMetric(qint32 index);

// Makes the container the parent of the window and moves the window to x, y (twips) inside
// it; the window is shown there. Raises error 91 when either is missing.
void EmbedWindow(QWidget* window, QWidget* container, qint16 x, qint16 y);

// Hands a number back unchanged (an address kept in a record).
inline qintptr PassAddress(qintptr address) {
    return address;
}

} // namespace FunctionLibrary
