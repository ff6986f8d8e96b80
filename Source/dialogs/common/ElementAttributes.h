#pragma once

#include "Platform/Html/HtmlTypes.h"

#include <QString>

namespace TamselDialogs {

// Reading and writing the attributes an element dialog owns on the page's element.

// The attribute's value as the element holds it; empty when it has none or there is no element.
QString AttributeText(const Platform::Html::ElementPtr& element, const QString& name);
inline QString AttributeText(const Platform::Html::ElementPtr& element, const char* name) {
    return AttributeText(element, QString::fromLatin1(name));
}

// Sets the attribute, or removes it for an empty value (an empty box means "none").
void SetOrRemoveAttribute(const Platform::Html::ElementPtr& element, const QString& name,
                          const QString& value);
inline void SetOrRemoveAttribute(const Platform::Html::ElementPtr& element, const char* name,
                                 const QString& value) {
    SetOrRemoveAttribute(element, QString::fromLatin1(name), value);
}

} // namespace TamselDialogs
