#pragma once

#include <QList>
#include <QString>
#include <QVariant>

namespace TamselEditor {

class frmDocument;

// What the main window's editing menus do to the current page: its editor window's editing
// control, selected element and views. The procedures that act on the editor raise
// Platform::ComError when no editor window is open for the current page; the menus trap it.

// The editor window of the current page, or nullptr (no current page or no window for it).
frmDocument* CurrentDocument();
// The current page's view: 1 Normal, 2 HTML, 3 Preview; 0 without a window.
qint32 CurrentViewState();

// The status of an editing command on the current page (0 not supported, 1 disabled, 3 enabled,
// 7 latched, 11 mixed).
qint32 CurrentStatus(qint32 command);
// Runs an editing command on the current page.
void CurrentExec(qint32 command, qint32 option = 0, const QVariant& value = {});

// The tag name of the selected element; raises error 91 when no element is selected.
QString SelectedTagName();
// Sets an attribute of the selected element; raises error 91 when no element is selected.
void SetSelectedAttribute(const QString& name, const QString& value);

// The editor's display options of the current page.
enum class EditorOption { ShowBorders, ShowDetails, SnapToGrid };
bool CurrentEditorOption(EditorOption option);
void SetCurrentEditorOption(EditorOption option, bool on);

// Reloads the current page's editor.
void RefreshCurrentPage();
// The file the current page's editor shows.
QString CurrentDocumentPath();
// Collapses the current page's selection to its end, so that the caret stands after what was
// just pasted over it.
void MoveCaretPastSelection();
// Pastes the HTML of a new form at the current page's cursor and puts the caret at the start of
// the new form's first paragraph, so that the next field goes into it. 0, or the error number
// of the paste.
qint32 InsertFormAtCursor(const QString& szPageKey, const QString& szHTML);
// In the HTML view: selects the whole source text when there is any.
void SelectAllSource();

// The address of the link at or before the selected element; "" when there is none.
QString SelectedLinkAddress();
// Writes the target frame into the link the selection has just become: on a selected element
// (an image), its parent when that links to the address (letter case aside); on selected text,
// the element just inside the selection's start when it links to the address exactly.
void SetTargetOfNewLink(const QString& address, const QString& target);

// While no element is selected, the element at the caret of the current page's Normal view
// becomes the selected element (the BODY when the caret stands in none), as a click there would
// have made it: a page just opened has a caret but no selected element yet.
void SelectElementAtCaretWhenNone();
// Replaces the selected element by the element its properties dialog acts on; whether an element
// is selected then.
bool ValidateSelectedElement();
// Whether a FORM element stands at or before the selected element.
bool SelectedElementInsideForm();
// The display name of the selected element's kind ("Image", "Text Box"); "" for none.
QString SelectedElementTypeName();

// The open editor windows in the order they were opened: their page keys and captions.
struct OpenWindowEntry {
    QString key;
    QString caption;
};
QList<OpenWindowEntry> OpenWindowEntries();
// Brings the page's editor window to the front; nothing when none is open for the key.
void BringWindowToFront(const QString& key);

} // namespace TamselEditor
