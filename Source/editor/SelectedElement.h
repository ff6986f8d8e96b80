#pragma once

#include "Platform/Html/HtmlTypes.h"

namespace TamselEditor {

// The page element last chosen in an editor window or in the page explorer; nothing when none
// is chosen. One for the whole program: the element dialogs, the page explorer and the editor
// windows share it.
Platform::Html::ElementPtr& SelectedElement();

} // namespace TamselEditor
