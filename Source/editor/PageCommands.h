#pragma once

#include "Platform/Html/HtmlTypes.h"

#include <QString>

class QWidget;

namespace cvProj {
class Project;
}

namespace TamselEditor {

// The page-level commands of the current page (the page of the current page key, shown in the
// active editor window). Errors of the trapped ones are logged as "AppMain." and the procedure's
// name; every wait for an editing control ends after the browser layer's time limit.

// Saves the current page under a name the user picks ("Save Page As"), after every open page was
// written back; a frames page is saved in its live form. It asks before it replaces a file, and
// once before it replaces differing files of the same names in the target's "media" folder (No
// keeps them); then the page's attachment files go there. A failed save is told to the user and
// copies nothing. Cancelled: nothing is written at all.
void SavePageAs(QWidget* owner);

// The innermost element holding the caret, or the selected control, of the page's editor;
// nothing without a caret or without an editor window for the key. Trapped.
Platform::Html::ElementPtr GetElementAtCaret(const QString& szPageKey);

// Inserts an HTML comment with the text right after the element at the current page's caret
// (every "--" of the text becomes "- -", so that it stays one comment); the page explorer is
// rebuilt when it shows comments. 0 (also when there is no caret), or the error number.
qint32 InsertComment(const QString& szText);

// Inserts a SCRIPT element (its source address, text, type and defer flag; its id set to the
// script ID) into a page. In a project the quick-start wizard builds, into the page's file: right
// before the BODY when bInHead, else last in the body; the file is written back. Otherwise into
// the page's open editor: before the BODY when bInHead, else right after the element at the
// caret. 0 (also when nothing was inserted), or the error number; a page of an ordinary project
// without an open editor window is an error.
qint32 InsertScript(const QString& szPageKey, bool bInHead, const QString& szUrl, const QString& szText,
                    const QString& szType, bool bDefer, const QString& szScriptID,
                    cvProj::Project& objProject);

// The comment text as it is stored: each "--" becomes "- -".
QString CommentSafeText(const QString& text);

} // namespace TamselEditor
