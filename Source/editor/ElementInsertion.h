#pragma once

#include "Platform/Html/HtmlTypes.h"

#include <QString>

namespace cvProj {
class Project;
}

namespace TamselEditor {

// Pastes the HTML over the selection of the page's open editor window, once its editor is no
// longer busy. Nothing happens for a key without an open window or a selection that gives no
// text range (an element selected as a whole). 0, or the error number when it failed (logged as
// "AppMain.InsertHTMLAtCursor"): an editor still busy when the wait's limit ran out changes
// nothing. The page is not marked changed here; the editor's display change does that.
qint32 InsertHTMLAtCursor(const QString& szPageKey, const QString& szHTML);

// Appends the HTML at the end of the page's BODY. For an ordinary project the page must be open:
// the HTML goes into its editor's document and is saved with the page; a closed page is an error.
// For a project that the quick-start wizard builds (IsCreatedByStartwell) the page's file is
// loaded, changed and written back with SaveDocumentHTML. Nothing happens for no project, an
// empty key, or a wizard page without a file. 0, or the error number (logged as
// "AppMain.InsertHTMLAtBottom").
qint32 InsertHTMLAtBottom(const QString& szPageKey, const QString& szHTML, cvProj::Project* objProject);

// Writes the document as its page file: what stands before the root element (the document type
// line) and the root element's HTML, in the page's character set, replacing the file whole or
// not at all. Nothing is written for no document or an empty path. 0 when written or nothing was
// to be written; raises when the file cannot be written or the page holds characters its
// character set cannot hold.
qint32 SaveDocumentHTML(const Platform::Html::DocumentPtr& document, const QString& file);

} // namespace TamselEditor
