/*
 * Connects project management to the page editor by passing each call on to a free function,
 * without keeping any state. Most calls go to the editor code, the two property calls open a
 * dialog, and the merge variable call leads back into project management itself. Arguments pass
 * through unchanged; CreateThumbnail is the one that converts its result.
 */
#include "AppPageEditorHost.h"

#include "dialogs/page/frmPage.h"
#include "editor/LinkUpdate.h"
#include "editor/PageDocuments.h"
#include "editor/PageExplorer.h"
#include "editor/PageImage.h"
#include "editor/PageStatistics.h"
#include "editor/frmDocument.h"
#include "project/MergeVariables.h"
#include "startup/AppMain.h"

namespace TamselStartup {

void AppPageEditorHost::ShowPage(const QString& key, const QString& name, const QString& filename,
                                 qint32 style) {
    TamselEditor::ShowPage(key, name, filename, style);
}

QStringList AppPageEditorHost::UpdateOpenPageProperties() {
    return TamselEditor::UpdateOpenPageProperties();
}

bool AppPageEditorHost::AnyOpenPageLost() {
    return TamselEditor::AnyOpenPageLost();
}

bool AppPageEditorHost::CreateThumbnail() {
    // The editor function returns a number, and only 0 becomes true: 1 or -1 would both give
    // false.
    return TamselEditor::CreateThumbnail() == 0;
}

void AppPageEditorHost::UpdatePageExplorer(const QString& pageKey) {
    TamselEditor::UpdatePageExplorer(pageKey);
}

void AppPageEditorHost::UpdateMergeVariablesOnThisPage(
    const std::shared_ptr<Platform::Html::Document>& document, cvProj::Project& project) {
    TamselProject::UpdateMergeVariablesOnThisPage(document, project);
}

void AppPageEditorHost::ShowPageProperties() {
    // Both property calls open the same dialog with the program's colour picker; the flag alone
    // tells them apart, false here and true in ShowPageAttachments.
    TamselDialogs::ShowPageDialog(TheColorPicker(), false);
}

void AppPageEditorHost::ShowPageAttachments() {
    TamselDialogs::ShowPageDialog(TheColorPicker(), true);
}

void AppPageEditorHost::UpdateLinksInProject(const QString& oldPath, const QString& newPath) {
    TamselEditor::UpdateLinksInProject(oldPath, newPath);
}

void AppPageEditorHost::UpdatePageStatistics(Platform::Html::HtmlEditor* editor,
                                             const std::shared_ptr<cvProj::Page>& page) {
    TamselEditor::UpdatePageStatistics(editor, page);
}

} // namespace TamselStartup
