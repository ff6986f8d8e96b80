#pragma once

#include "HtmlTypes.h"

#include <QMetaType>
#include <QString>

namespace Platform::Html {

// A mouse or key event of a shown document, as the document reports it.
struct DomEvent {
    QString type; // "mousedown", "mouseup", "mouseover", "keyup", "click"
    ElementPtr srcElement;
    qint32 keyCode = 0;
    bool altKey = false;
    bool ctrlKey = false;
    bool shiftKey = false;
    qint32 button = 0;
    qint32 clientX = 0;
    qint32 clientY = 0;
};

} // namespace Platform::Html

Q_DECLARE_METATYPE(Platform::Html::DomEvent)
