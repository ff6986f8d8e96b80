/*
 * Carries out the main window's project requests, mostly by passing them to project management,
 * the editor or the publishing code. Three methods do more: ShowProjectProperties brings merge
 * variables and pages up to date after its dialog, InsertPageCopy chooses the parent of the new
 * page, and RunPublishWizard prepares its wizard before showing it. The window from ServicesWindow
 * serves only as the parent of dialogs.
 */
#include "AppProjectServices.h"

#include "cvProj/Project.h"
#include "editor/PageDocuments.h"
#include "mainwindow/frmMDIMain.h"
#include "project/ErrorTrap.h"
#include "project/MergeVariables.h"
#include "project/PageInsertion.h"
#include "project/ProgramObjects.h"
#include "project/ProjectFolders.h"
#include "project/ProjectItems.h"
#include "project/ProjectLifeCycle.h"
#include "project/frmProject.h"
#include "publishing/wizard/TrialPublish.h"
#include "publishing/wizard/frmPublish.h"
#include "startwell/frmStartwell.h"

namespace TamselStartup {

qint32 AppProjectServices::QuerySaveProject(const QString& message, const QString& title) {
    return TamselProject::QuerySaveProject(message, title);
}

bool AppProjectServices::SaveProject(bool bSave, bool bSilent) {
    return TamselProject::SaveProject(bSave, bSilent);
}

bool AppProjectServices::AutoSaveProject() {
    return TamselProject::AutoSaveProject();
}

void AppProjectServices::ShowProjectOpenDialog(qint32 mode) {
    TamselProject::ShowProjectOpenDialog(mode);
}

void AppProjectServices::ShowProjectProperties() {
    TamselProject::frmProject dialog(m_window);
    // Leaving the dialog in another way than by accepting it skips all the updates below.
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The built-in merge variables follow the new properties, and so do the pages.
    TamselProject::UpdateProjectMergeVariables(TamselProject::TheProject());
    // The project's variables are updated first, then the open pages, then the closed ones. Only
    // the open pages' update runs inside trapErrors; the calls before and after it are plain ones.
    TamselProject::trapErrors(QStringLiteral("AppMain.UpdateMergeVariablesInOpenPages"),
                              [] { TamselProject::UpdateMergeVariablesInOpenPages(); });
    TamselProject::UpdateMergeVariablesInClosedPages(TamselProject::TheProject(), true);
}

void AppProjectServices::RunStartwell() {
    TamselStartwell::frmStartwell wizard;
    // Blocks until the wizard is closed; the wizard is destroyed when the method returns.
    wizard.exec();
}

void AppProjectServices::OpenPageFromTreeNode(const QString& nodeKey) {
    TamselEditor::OpenPageFromTreeNode(nodeKey);
}

void AppProjectServices::RefreshProjectExplorer() {
    TamselProject::RefreshProjectExplorer();
}

void AppProjectServices::InsertFolder() {
    TamselProject::InsertFolder();
}

QStringList AppProjectServices::UpdateOpenPageProperties() {
    return TamselEditor::UpdateOpenPageProperties();
}

// ---- The project's items ----

std::shared_ptr<cvProj::WebSite> AppProjectServices::GetWebSite(const QString& key) {
    return TamselProject::GetWebSite(key);
}

std::shared_ptr<cvProj::Section> AppProjectServices::GetFolder(const QString& key) {
    return TamselProject::GetFolder(key);
}

std::shared_ptr<cvProj::Page> AppProjectServices::GetPage(const QString& key) {
    // Pages are looked up in a project named by the caller, so the program's project is passed
    // here; sites and folders are looked up by key alone.
    return TamselProject::GetPage(key, TamselProject::TheProject());
}

void AppProjectServices::RemoveProjectItem(const QString& key) {
    TamselProject::RemoveProjectItem(key);
}

void AppProjectServices::RemoveChildItems(const QString& key) {
    TamselProject::RemoveChildItems(key);
}

qint32 AppProjectServices::InsertPageCopy(const QString& filename,
                                          const std::shared_ptr<cvProj::WebSite>& site,
                                          const std::shared_ptr<cvProj::Section>& folder, QString& copyName,
                                          QString& pageTitle) {
    // The parent can hold either a folder or a site. A folder wins when both are given, a site
    // counts only without a folder, and with neither the parent keeps its default value.
    TamselProject::PageParent parent;
    if (folder)
        parent = folder;
    else if (site)
        parent = site;
    // copyName and pageTitle are the caller's own strings, passed on by reference and not copied
    // here.
    return TamselProject::InsertPage(filename, false, true, parent, copyName, pageTitle);
}

void AppProjectServices::SetCurrentPageKey(const QString& key) {
    TamselProject::SetCurrentPageKey(key);
}

// ---- Publishing ----

void AppProjectServices::RunPublishWizard(const QString& isFtpPublish) {
    TamselPublishing::frmPublish wizard(m_window);
    // The kind of publishing is set before Load, and Load runs before exec, so both are done when
    // the wizard appears. The flag is a string and is passed on as it came.
    wizard.setIsFTPPublish(isFtpPublish);
    wizard.Load();
    wizard.exec();
}

void AppProjectServices::TrialPublish() {
    TamselPublishing::TrialPublish();
}

} // namespace TamselStartup
