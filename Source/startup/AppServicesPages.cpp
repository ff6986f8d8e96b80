// The main window's services that hand its commands on to the page editor and to the project's
// items: each forwards to the procedure of the library that owns it.

#include "AppServices.h"

#include "Platform/Html/RichTextBox.h"
#include "cvProj/Project.h"
#include "cvProj/Task.h"
#include "cvProj/Tasks.h"
#include "editor/CommandState.h"
#include "editor/CurrentPageEditing.h"
#include "editor/ElementInsertion.h"
#include "editor/MenuAvailability.h"
#include "editor/PageDocuments.h"
#include "editor/ProjectClipboard.h"
#include "editor/SelectedElement.h"
#include "editor/frmDocument.h"
#include "project/PageInsertion.h"
#include "project/ProgramObjects.h"
#include "project/ProjectFolders.h"
#include "project/ProjectItems.h"
#include "project/ProjectLifeCycle.h"
#include "project/TaskList.h"

namespace TamselStartup {

namespace {

// Turns the main window's option into the editor's. The switch has no default, so a compiler that
// checks enum switches can point out an option added later and not handled. SnapToGrid leaves by
// break and reaches the last return, as would any value outside the three. CurrentViewOption and
// SetCurrentViewOption both translate through here, so an option is read from and written to the
// same editor setting.
TamselEditor::EditorOption editorOptionOf(TamselMainWindow::PageViewOption option) {
    switch (option) {
    case TamselMainWindow::PageViewOption::ShowBorders:
        return TamselEditor::EditorOption::ShowBorders;
    case TamselMainWindow::PageViewOption::ShowDetails:
        return TamselEditor::EditorOption::ShowDetails;
    case TamselMainWindow::PageViewOption::SnapToGrid:
        break;
    }
    return TamselEditor::EditorOption::SnapToGrid;
}

} // namespace

// ---- The project's items and tasks ----

std::shared_ptr<cvProj::Page> AppServices::GetPage(const QString& key) {
    // The project is asked for on each call rather than kept, so the search runs in whatever
    // ProgramProject() gives at that moment.
    return TamselProject::GetPage(key, ProgramProject());
}

// The namespace in front of the call is needed here and in the other forwarders that share a name
// with their target: inside the member, the bare name would find the member itself and call it
// without end.
void AppServices::RemoveProjectItem(const QString& key) {
    TamselProject::RemoveProjectItem(key);
}

void AppServices::RemoveChildItems(const QString& key) {
    TamselProject::RemoveChildItems(key);
}

// The copy's parent is the folder when there is one, else the site. With both given, the site is
// ignored; with neither, InsertPage gets a parent that names nothing. copyName and pageTitle are
// passed on by reference, so whatever InsertPage writes to them reaches the caller.
qint32 AppServices::InsertPageCopy(const QString& filename, const std::shared_ptr<cvProj::WebSite>& site,
                                   const std::shared_ptr<cvProj::Section>& folder, QString& copyName,
                                   QString& pageTitle) {
    TamselProject::PageParent parent;
    // The folder has to be tested first: a caller may pass the site along with it, and the other
    // order would then put the copy under the site.
    if (folder)
        parent = folder;
    else if (site)
        parent = site;
    return TamselProject::InsertPage(filename, false, true, parent, copyName, pageTitle);
}

void AppServices::SetCurrentPageKey(const QString& key) {
    TamselProject::SetCurrentPageKey(key);
}

std::shared_ptr<cvProj::Task> AppServices::FindTask(const QString& key) {
    // FindTask works on the task list and not on the project, and the list is dereferenced here,
    // so the project must have one by the time this is called.
    return TamselProject::FindTask(*ProgramProject().Tasks(), key);
}

// ---- The page windows ----

bool AppServices::IsDocumentOpen(const QString& pageKey) {
    // The lookup's result becomes the answer by conversion to bool: a window found for the key
    // gives true, none gives false.
    return TamselProject::FindDocumentWindow(pageKey);
}

void AppServices::CloseDocumentWindow(const QString& pageKey) {
    TamselProject::CloseDocumentWindow(pageKey);
}

void AppServices::HideAllDocuments(bool bClear) {
    TamselProject::HideAllDocuments(bClear);
}

// Copies key and caption of each open window into the main window's own entry type, in the order
// the editor lists them, so the main window needs no editor type. The list is a snapshot: windows
// opened or closed later do not change it.
QList<TamselMainWindow::PageWindowEntry> AppServices::OpenWindowEntries() {
    QList<TamselMainWindow::PageWindowEntry> entries;
    for (const TamselEditor::OpenWindowEntry& window : TamselEditor::OpenWindowEntries())
        entries.append({window.key, window.caption});
    return entries;
}

void AppServices::BringWindowToFront(const QString& pageKey) {
    TamselEditor::BringWindowToFront(pageKey);
}

bool AppServices::HasCurrentDocument() {
    return TamselEditor::CurrentDocument() != nullptr;
}

qint32 AppServices::CurrentViewState() {
    return TamselEditor::CurrentViewState();
}

// Gives the source text box only while a page window is current and its view state is 2; in view
// state 1, for example, the result is null although the window exists. Callers must test for null.
// The box is a member of the window and not handed over, so the pointer should not be kept beyond
// the window's life.
QPlainTextEdit* AppServices::CurrentSourceBox() {
    TamselEditor::frmDocument* window = TamselEditor::CurrentDocument();
    if (!window || TamselEditor::CurrentViewState() != 2)
        return nullptr;
    return window->txtHTML;
}

QString AppServices::CurrentDocumentPath() {
    return TamselEditor::CurrentDocumentPath();
}

void AppServices::RefreshCurrentPage() {
    TamselEditor::RefreshCurrentPage();
}

bool AppServices::CurrentViewOption(TamselMainWindow::PageViewOption option) {
    return TamselEditor::CurrentEditorOption(editorOptionOf(option));
}

void AppServices::SetCurrentViewOption(TamselMainWindow::PageViewOption option, bool on) {
    TamselEditor::SetCurrentEditorOption(editorOptionOf(option), on);
}

QString AppServices::ClipboardPageFile() {
    // Returned by value, so the caller gets a copy and can change the stored name only through
    // SetClipboardPageFile.
    return TamselEditor::ClipboardPageFile();
}

void AppServices::SetClipboardPageFile(const QString& filename) {
    // The editor's function returns a reference to its stored file name, so assigning to the
    // call's result replaces that name. Storing the result in a local QString first would change
    // only the copy.
    TamselEditor::ClipboardPageFile() = filename;
}

bool AppServices::SavePageDocument(const std::shared_ptr<cvProj::Page>& page) {
    return TamselEditor::SavePageDocument(page);
}

// ---- Editing the current page ----

qint32 AppServices::CurrentStatus(qint32 command) {
    return TamselEditor::CurrentStatus(command);
}

void AppServices::CurrentExec(qint32 command, qint32 option, const QVariant& value) {
    TamselEditor::CurrentExec(command, option, value);
}

bool AppServices::IsEditPossible(qint16 nToolID, qint32 lPane) {
    return TamselEditor::IsEditPossible(nToolID, lPane);
}

void AppServices::SetDialogMode(qint32 mode) {
    TamselEditor::SetDialogMode(mode);
}

qint32 AppServices::InsertHTMLAtCursor(const QString& pageKey, const QString& html) {
    return TamselEditor::InsertHTMLAtCursor(pageKey, html);
}

qint32 AppServices::InsertFormAtCursor(const QString& pageKey, const QString& html) {
    return TamselEditor::InsertFormAtCursor(pageKey, html);
}

void AppServices::MoveCaretPastSelection() {
    TamselEditor::MoveCaretPastSelection();
}

QString AppServices::SelectedLinkAddress() {
    return TamselEditor::SelectedLinkAddress();
}

void AppServices::SetTargetOfNewLink(const QString& address, const QString& target) {
    TamselEditor::SetTargetOfNewLink(address, target);
}

qint32 AppServices::PointSizeToFontSize(const QString& pointSize) {
    return TamselEditor::PointSizeToFontSize(pointSize);
}

void AppServices::UpdateDocumentUI(const QString& pageKey) {
    TamselEditor::UpdateDocumentUI(pageKey);
}

bool AppServices::HasSelectedElement() {
    // Only whether there is an element is passed on. The functions below take no element either:
    // each leaves it to the editor which one is selected at the time of the call, so a changed
    // selection between two calls changes what the second one is about.
    return TamselEditor::SelectedElement() != nullptr;
}

QString AppServices::SelectedTagName() {
    return TamselEditor::SelectedTagName();
}

QString AppServices::SelectedElementTypeName() {
    return TamselEditor::SelectedElementTypeName();
}

void AppServices::SelectElementAtCaretWhenNone() {
    TamselEditor::SelectElementAtCaretWhenNone();
}

bool AppServices::ValidateSelectedElement() {
    return TamselEditor::ValidateSelectedElement();
}

bool AppServices::SelectedElementInsideForm() {
    return TamselEditor::SelectedElementInsideForm();
}

// Since no element is named, the caller has to have the intended one selected before calling.
void AppServices::SetSelectedAttribute(const QString& name, const QString& value) {
    TamselEditor::SetSelectedAttribute(name, value);
}

} // namespace TamselStartup
