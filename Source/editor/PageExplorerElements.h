#pragma once

#include "Platform/Html/HtmlTypes.h"

namespace Platform::Html {
class HtmlEditor;
}

namespace TamselEditor {

// Which elements the page explorer lists. The page explorer fills them; until then no element is
// one of its own and the editor selects no node.

// Whether the page explorer lists the element.
bool IsExplorerElement(const Platform::Html::ElementPtr& element);
// The nearest element at or before the element in document order that the page explorer lists,
// or nothing.
Platform::Html::ElementPtr GetParentElement(Platform::Html::HtmlEditor& editor,
                                            const Platform::Html::ElementPtr& element);

} // namespace TamselEditor
