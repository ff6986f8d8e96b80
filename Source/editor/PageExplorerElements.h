#pragma once

#include "Platform/Html/HtmlTypes.h"

#include <QString>
#include <QStringList>

namespace Platform::Html {
class HtmlEditor;
}

namespace TamselEditor {

// Which elements the page explorer lists, and the way from its node keys back to the elements.

// Whether the page explorer lists elements of the tag name (exactly one of APPLET, BODY, "!",
// COMMENT, DIV, FORM, FRAME, FRAMESET, HR, IMG, INPUT, A, MARQUEE, OBJECT, TR, SCRIPT, SELECT,
// SPAN, TABLE, TEXTAREA; compared with case).
bool IsExplorerTag(const QString& tagName);
// Those tag names.
const QStringList& ExplorerTags();
// Whether the page explorer lists the element; false for nothing.
bool IsExplorerElement(const Platform::Html::ElementPtr& element);
// With a tag name: the nearest element at or before the element in document order with exactly
// that tag name. Without one: the nearest element before it that the page explorer lists.
// Nothing for nothing, when there is none, or when the editor stays busy past the wait's limit
// or the walk fails (both logged as "AppMain.GetParentElement").
Platform::Html::ElementPtr GetParentElement(Platform::Html::HtmlEditor& editor,
                                            const Platform::Html::ElementPtr& element,
                                            const QString& szTagName = QString());
// The source index a page explorer node key carries: "E17" gives 17, an empty key -1, a key
// whose remainder is no number 0.
qint32 GetSourceIndexFromKey(const QString& szKey);

} // namespace TamselEditor
