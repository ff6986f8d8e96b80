#include "PageExplorerElements.h"

namespace TamselEditor {

bool IsExplorerElement(const Platform::Html::ElementPtr&) {
    return false;
}

Platform::Html::ElementPtr GetParentElement(Platform::Html::HtmlEditor&, const Platform::Html::ElementPtr&) {
    return nullptr;
}

} // namespace TamselEditor
