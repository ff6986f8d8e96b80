#pragma once

#include "core/ToolIds.h"

#include <QString>
#include <QVariant>

namespace TamselMainWindow {

// The editing commands on the current page and its selected element, as the Edit, Insert,
// Format and Table menus use them. Without a page editor every command is disabled and does
// nothing.
class PageEditingServices {
public:
    virtual ~PageEditingServices() = default;

    // The status of an editing command on the current page (0 not supported, 1 disabled, 3 enabled,
    // 7 latched, 11 mixed).
    virtual qint32 CurrentStatus(qint32 /*command*/) { return 0; }
    // Runs an editing command in the current page.
    virtual void CurrentExec(qint32 /*command*/, qint32 /*option*/ = 0, const QVariant& /*value*/ = {}) {}
    // Whether an Edit tool (or its context-menu twin) can act on the pane.
    virtual bool IsEditPossible(TamselCore::ToolId /*tool*/, qint32 /*lPane*/) { return false; }
    // The element dialogs' mode: 1 inserts a new element, 2 edits the selected one.
    virtual void SetDialogMode(qint32 /*mode*/) {}
    // Pastes HTML (the HTML of a new form, its caret in the form's first paragraph) at the current
    // page's cursor; 0 or the error number.
    virtual qint32 InsertHTMLAtCursor(const QString& /*pageKey*/, const QString& /*html*/) { return 0; }
    virtual qint32 InsertFormAtCursor(const QString& /*pageKey*/, const QString& /*html*/) { return 0; }
    // Collapses the selection to its end, after what was just pasted over it.
    virtual void MoveCaretPastSelection() {}
    // The address of the link at the selection; "" when there is none.
    virtual QString SelectedLinkAddress() { return {}; }
    // Gives the link just made with that address its target frame.
    virtual void SetTargetOfNewLink(const QString& /*address*/, const QString& /*target*/) {}
    // The HTML font size 1 to 7 of the point sizes "8", "10", "12", "14", "18", "24", "36"; 0 for
    // any other text.
    virtual qint32 PointSizeToFontSize(const QString& /*pointSize*/) { return 0; }
    // Brings the toolbars and the page explorer up to date with the page.
    virtual void UpdateDocumentUI(const QString& /*pageKey*/) {}

    // The selected element: whether there is one, its tag name, the display name of its kind
    // ("Image", "Text Box"), whether one is selected once the element its properties dialog acts
    // on replaced it, and whether a FORM element stands at or before it. The tag name and the
    // attribute raise error 91 when no element is selected.
    virtual bool HasSelectedElement() { return false; }
    virtual QString SelectedTagName() { return {}; }
    virtual QString SelectedElementTypeName() { return {}; }
    virtual bool ValidateSelectedElement() { return false; }
    virtual bool SelectedElementInsideForm() { return false; }
    virtual void SetSelectedAttribute(const QString& /*name*/, const QString& /*value*/) {}
    // Makes the element at the caret the selected one when none is selected yet.
    virtual void SelectElementAtCaretWhenNone() {}
};

} // namespace TamselMainWindow
