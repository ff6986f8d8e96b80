/*
 * Reads and writes element attributes, treating a missing value and an empty one alike.
 */
#include "ElementAttributes.h"

#include "Platform/Html/Element.h"

namespace TamselDialogs {

QString AttributeText(const Platform::Html::ElementPtr& element, const QString& name) {
    return element ? element->getAttribute(name).value_or(QString()) : QString();
}

void SetOrRemoveAttribute(const Platform::Html::ElementPtr& element, const QString& name,
                          const QString& value) {
    // The element is used without a null test, so callers must have one.
    if (value.isEmpty())
        element->removeAttribute(name);
    else
        element->setAttribute(name, value);
}

} // namespace TamselDialogs
