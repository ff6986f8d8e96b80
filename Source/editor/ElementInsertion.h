#pragma once

#include <QString>

namespace TamselEditor {

// Pastes the HTML over the selection of the page's open editor window, once its editor is no
// longer busy. Nothing happens for a key without an open window or a selection that gives no
// text range (an element selected as a whole). 0, or the error number when it failed (logged as
// "AppMain.InsertHTMLAtCursor"): an editor still busy when the wait's limit ran out changes
// nothing. The page is not marked changed here; the editor's display change does that.
qint32 InsertHTMLAtCursor(const QString& szPageKey, const QString& szHTML);

} // namespace TamselEditor
