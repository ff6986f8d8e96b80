/*
 * Passes each editing request straight to the editor function of the same purpose, with the
 * arguments in the same order. The class keeps no state of its own, so what counts as the current
 * page or the selected element is decided in the editor code at the moment of the call. Results
 * come back unchanged, except that HasSelectedElement turns a pointer into yes or no.
 */
#include "AppPageEditingServices.h"

#include "editor/CommandState.h"
#include "editor/CurrentPageEditing.h"
#include "editor/ElementInsertion.h"
#include "editor/MenuAvailability.h"
#include "editor/SelectedElement.h"

namespace TamselStartup {

qint32 AppPageEditingServices::CurrentStatus(qint32 command) {
    // The namespace in front is needed here and in the methods below that share a name with their
    // target: a plain CurrentStatus(command) would find this method first and call itself without
    // end.
    return TamselEditor::CurrentStatus(command);
}

void AppPageEditingServices::CurrentExec(qint32 command, qint32 option, const QVariant& value) {
    TamselEditor::CurrentExec(command, option, value);
}

bool AppPageEditingServices::IsEditPossible(TamselCore::ToolId tool, qint32 lPane) {
    return TamselEditor::IsEditPossible(tool, lPane);
}

void AppPageEditingServices::SetDialogMode(qint32 mode) {
    TamselEditor::SetDialogMode(mode);
}

qint32 AppPageEditingServices::InsertHTMLAtCursor(const QString& pageKey, const QString& html) {
    // The number is handed back as it is, so its meaning is set by the editor function and not
    // here.
    return TamselEditor::InsertHTMLAtCursor(pageKey, html);
}

qint32 AppPageEditingServices::InsertFormAtCursor(const QString& pageKey, const QString& html) {
    return TamselEditor::InsertFormAtCursor(pageKey, html);
}

void AppPageEditingServices::MoveCaretPastSelection() {
    TamselEditor::MoveCaretPastSelection();
}

QString AppPageEditingServices::SelectedLinkAddress() {
    return TamselEditor::SelectedLinkAddress();
}

void AppPageEditingServices::SetTargetOfNewLink(const QString& address, const QString& target) {
    TamselEditor::SetTargetOfNewLink(address, target);
}

qint32 AppPageEditingServices::PointSizeToFontSize(const QString& pointSize) {
    return TamselEditor::PointSizeToFontSize(pointSize);
}

void AppPageEditingServices::UpdateDocumentUI(const QString& pageKey) {
    TamselEditor::UpdateDocumentUI(pageKey);
}

// ---- The selected element ----

bool AppPageEditingServices::HasSelectedElement() {
    // Only the presence of an element is told; the pointer itself does not leave this class.
    return TamselEditor::SelectedElement() != nullptr;
}

QString AppPageEditingServices::SelectedTagName() {
    return TamselEditor::SelectedTagName();
}

QString AppPageEditingServices::SelectedElementTypeName() {
    return TamselEditor::SelectedElementTypeName();
}

bool AppPageEditingServices::ValidateSelectedElement() {
    return TamselEditor::ValidateSelectedElement();
}

bool AppPageEditingServices::SelectedElementInsideForm() {
    return TamselEditor::SelectedElementInsideForm();
}

void AppPageEditingServices::SetSelectedAttribute(const QString& name, const QString& value) {
    TamselEditor::SetSelectedAttribute(name, value);
}

void AppPageEditingServices::SelectElementAtCaretWhenNone() {
    // Nothing is returned, so a caller that must know whether an element is selected afterwards
    // asks HasSelectedElement.
    TamselEditor::SelectElementAtCaretWhenNone();
}

} // namespace TamselStartup
