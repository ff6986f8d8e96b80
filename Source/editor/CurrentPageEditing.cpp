/*
 * Carries out the menus' editing commands on the current page's window, which is looked up by page
 * key at every call, so no window is remembered in between. Functions that need the editing
 * control go through currentEditor, which raises an error without a window; those that ask only
 * about the window, such as CurrentViewState, fall back to a plain value. The selected element is
 * shared state behind SelectedElement(): several functions read it, ValidateSelectedElement writes
 * it back, and SelectElementAtCaretWhenNone has the window supply one.
 */
#include "CurrentPageEditing.h"

#include "ElementInsertion.h"
#include "PageDocuments.h"
#include "PageExplorer.h"
#include "PageExplorerElements.h"
#include "Platform/ComError.h"
#include "Platform/ErrorNumbers.h"
#include "Platform/Html/ControlRange.h"
#include "Platform/Html/Document.h"
#include "Platform/Html/Element.h"
#include "Platform/Html/ElementCollection.h"
#include "Platform/Html/HtmlEditor.h"
#include "Platform/Html/RichTextBox.h"
#include "Platform/Html/Selection.h"
#include "Platform/Html/TextRange.h"
#include "SelectedElement.h"
#include "frmDocument.h"
#include "project/ProjectItems.h"

#include <algorithm>

namespace TamselEditor {

using Platform::ComError;
using Platform::Html::ElementPtr;
using Platform::Html::HtmlEditor;

namespace {

// An empty page key and a key without a window both reach this as nullptr and raise the same
// error, so callers use the reference without a null test.
frmDocument& currentWindow() {
    frmDocument* window = CurrentDocument();
    if (!window)
        throw ComError(Platform::ErrorNumbers::SubscriptOutOfRange, QStringLiteral("CurrentPage"),
                       QStringLiteral("no editor window is open for the current page"));
    return *window;
}

HtmlEditor& currentEditor() {
    return *currentWindow().docDHTMLEditor;
}

// Throws instead of returning null, so SelectedTagName and SetSelectedAttribute can dereference
// the result at once. The result refers to the shared pointer itself, not to a copy.
const ElementPtr& selectedElement() {
    const ElementPtr& element = SelectedElement();
    if (!element)
        throw ComError(Platform::ErrorNumbers::ObjectVariableNotSet, QStringLiteral("CurrentPage"),
                       QStringLiteral("no element is selected"));
    return element;
}

// Null when the editor has no document, so callers test the result before using it.
Platform::Html::SelectionPtr currentSelection(HtmlEditor& editor) {
    const Platform::Html::DocumentPtr document = editor.DOM();
    return document ? document->selection() : nullptr;
}

// Compares the text of href as getAttribute returns it and resolves nothing: "./a.htm" does not
// match "a.htm". A null element or a missing href counts as no match.
bool linksTo(const ElementPtr& element, const QString& address, Qt::CaseSensitivity cs) {
    if (!element)
        return false;
    const std::optional<QString> href = element->getAttribute(QStringLiteral("href"));
    return href && href->compare(address, cs) == 0;
}

} // namespace

frmDocument* CurrentDocument() {
    const QString key = TamselProject::GetCurrentPageKey();
    return key.isEmpty() ? nullptr : FindDocument(key);
}

qint32 CurrentViewState() {
    const frmDocument* window = CurrentDocument();
    return window ? window->CurrentViewState() : 0;
}

qint32 CurrentStatus(qint32 command) {
    return currentEditor().QueryStatus(command);
}

void CurrentExec(qint32 command, qint32 option, const QVariant& value) {
    currentEditor().ExecCommand(command, option, value);
}

QString SelectedTagName() {
    return selectedElement()->tagName();
}

void SetSelectedAttribute(const QString& name, const QString& value) {
    selectedElement()->setAttribute(name, value);
}

bool CurrentEditorOption(EditorOption option) {
    const HtmlEditor& editor = currentEditor();
    switch (option) {
    case EditorOption::ShowBorders:
        return editor.ShowBorders();
    case EditorOption::ShowDetails:
        return editor.ShowDetails();
    case EditorOption::SnapToGrid:
        return editor.SnapToGrid();
    }
    return false;
}

void SetCurrentEditorOption(EditorOption option, bool on) {
    HtmlEditor& editor = currentEditor();
    switch (option) {
    case EditorOption::ShowBorders:
        editor.setShowBorders(on);
        break;
    case EditorOption::ShowDetails:
        editor.setShowDetails(on);
        break;
    case EditorOption::SnapToGrid:
        editor.setSnapToGrid(on);
        break;
    }
}

void RefreshCurrentPage() {
    currentEditor().Refresh();
}

QString CurrentDocumentPath() {
    return currentEditor().CurrentDocumentPath();
}

void MoveCaretPastSelection() {
    HtmlEditor& editor = currentEditor();
    const Platform::Html::SelectionPtr selection = currentSelection(editor);
    const auto range =
        selection ? std::dynamic_pointer_cast<Platform::Html::TextRange>(selection->createRange()) : nullptr;
    // The cast gives null for a selection of controls, such as a picture, which is then left
    // selected and the focus unmoved.
    if (!range)
        return;
    range->collapse(false);
    // Collapsing changes only the range object; select() is what moves the visible caret there.
    range->select();
    editor.setFocus();
}

qint32 InsertFormAtCursor(const QString& szPageKey, const QString& szHTML) {
    HtmlEditor& editor = currentEditor();
    const auto formsOf = [&editor] {
        const Platform::Html::DocumentPtr document = editor.DOM();
        return document ? document->all().tags(QStringLiteral("FORM")).toList() : QList<ElementPtr>();
    };
    // Must be read before the paste, because the new form is recognised only by its absence from
    // this list: with two forms before and three after, the one that matches neither is new.
    const QList<ElementPtr> before = formsOf();
    const qint32 error = InsertHTMLAtCursor(szPageKey, szHTML);
    if (error != 0)
        return error;
    for (const ElementPtr& form : formsOf()) {
        const bool known = std::any_of(before.begin(), before.end(), [&](const ElementPtr& old) {
            // The paste may have replaced a form that was listed before, so validity is tested
            // first. isSameElement compares the elements rather than the pointers, which come from
            // two separate queries.
            return old->isValid() && old->isSameElement(*form);
        });
        if (known)
            continue;
        const QList<ElementPtr> children = form->children().toList();
        // A form without children takes the caret itself.
        const ElementPtr inside = children.isEmpty() ? form : children.first();
        const Platform::Html::TextRangePtr range = form->createTextRange();
        range->moveToElementText(inside);
        // The range spans the content of the chosen element at this point; true collapses it to
        // the start, where false would put the caret behind the content.
        range->collapse(true);
        range->select();
        editor.setFocus();
        break;
    }
    // Reports the paste alone: the result is 0 even when no new form turned up and the caret was
    // not moved.
    return 0;
}

void SelectAllSource() {
    Platform::Html::RichTextBox& source = *currentWindow().txtHTML;
    const QString text = source.Text();
    if (text.isEmpty())
        return;
    // The start is set first because the length counts from it.
    source.setSelStart(0);
    source.setSelLength(static_cast<int>(text.size()));
}

QString SelectedLinkAddress() {
    const ElementPtr link = GetParentElement(currentEditor(), SelectedElement(), QStringLiteral("A"));
    // A link without an href gives the same empty string as no link at all.
    return link ? link->getAttribute(QStringLiteral("href")).value_or(QString()) : QString();
}

void SetTargetOfNewLink(const QString& address, const QString& target) {
    HtmlEditor& editor = currentEditor();
    const Platform::Html::SelectionPtr selection = currentSelection(editor);
    if (!selection)
        return;
    const QString type = selection->type();
    const Platform::Html::RangePtr range = selection->createRange();
    if (type.compare(QLatin1String("control"), Qt::CaseInsensitive) == 0) {
        const auto controls = std::dynamic_pointer_cast<Platform::Html::ControlRange>(range);
        const ElementPtr item = controls && controls->length() > 0 ? controls->item(0) : nullptr;
        // The selected item is not the link but stands inside it, so its direct parent is tested;
        // ancestors further up are not searched.
        const ElementPtr parent = item ? item->parentElement() : nullptr;
        if (linksTo(parent, address, Qt::CaseInsensitive))
            parent->setAttribute(QStringLiteral("target"), target);
    } else if (type.compare(QLatin1String("text"), Qt::CaseInsensitive) == 0) {
        const auto text = std::dynamic_pointer_cast<Platform::Html::TextRange>(range);
        if (!text || text->htmlText().isEmpty())
            return;
        // One character in, the collapsed range lies inside the new link; at the outer edge its
        // parent could be the surrounding paragraph. For the linked text "Home" it ends between
        // "H" and "o".
        text->moveStart(QStringLiteral("character"), 1);
        text->collapse(true);
        const ElementPtr parent = text->parentElement();
        if (linksTo(parent, address, Qt::CaseSensitive))
            parent->setAttribute(QStringLiteral("target"), target);
    }
}

void SelectElementAtCaretWhenNone() {
    if (SelectedElement())
        return;
    // In the HTML or Preview view, or without a window, the selection stays empty, so callers must
    // still expect a null element afterwards.
    if (frmDocument* window = CurrentDocument(); window && window->CurrentViewState() == 1)
        window->SelectElementAtCaret();
}

bool ValidateSelectedElement() {
    // Taken by reference so that the assignment below changes the shared selection; when
    // GetValidElement returns null, the selection is thereby cleared for every later reader.
    ElementPtr& element = SelectedElement();
    element = GetValidElement(element);
    return element != nullptr;
}

bool SelectedElementInsideForm() {
    return GetParentElement(currentEditor(), SelectedElement(), QStringLiteral("FORM")) != nullptr;
}

QString SelectedElementTypeName() {
    return GetElementTypeName(SelectedElement());
}

QList<OpenWindowEntry> OpenWindowEntries() {
    QList<OpenWindowEntry> entries;
    // Keys and captions are copied into the entries, so the list holds no pointers to windows that
    // may close later.
    for (const frmDocument* window : OpenDocumentWindows())
        entries.append({window->Tag(), window->Caption()});
    return entries;
}

void BringWindowToFront(const QString& key) {
    if (frmDocument* window = FindDocument(key))
        window->ZOrder();
}

} // namespace TamselEditor
