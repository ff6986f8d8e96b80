#pragma once

#include "Platform/Html/HtmlTypes.h"

#include <QtGlobal>

namespace TamselEditor {

// The page element last chosen in an editor window or in the page explorer; nothing when none
// is chosen. One for the whole program: the element dialogs, the page explorer and the editor
// windows share it.
Platform::Html::ElementPtr& SelectedElement();

// The element dialog mode, one byte for the whole program: 1 inserts a new element at the
// cursor, anything else (2, or 0 before the first dialog) rewrites the selected element. A value
// outside 0 to 255 raises Platform::ComError 6 (overflow) and stores nothing.
void SetDialogMode(qint32 mode);
quint8 GetDialogMode();

// The element a properties dialog acts on: a table row gives its table; P, FONT, STRONG, B, EM,
// I and U give the enclosing table cell (or, outside any cell, the HTML element); any other
// element is itself. Nothing for nothing, and nothing when the walk fails (logged as
// "AppMain.GetValidElement").
Platform::Html::ElementPtr GetValidElement(const Platform::Html::ElementPtr& element);

} // namespace TamselEditor
