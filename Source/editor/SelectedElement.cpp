#include "SelectedElement.h"

namespace TamselEditor {

Platform::Html::ElementPtr& SelectedElement() {
    static Platform::Html::ElementPtr element;
    return element;
}

} // namespace TamselEditor
