#pragma once

#include "Platform/Twips.h"

#include <QWidget>

namespace TamselCore {

// Places a widget by a layout written in twips.
inline void placeInTwips(QWidget* widget, int left, int top, int width, int height) {
    using Platform::Twips::toPixels;
    widget->setGeometry(toPixels(left), toPixels(top), toPixels(width), toPixels(height));
}

} // namespace TamselCore
