#pragma once

#include "ServicesWindow.h"
#include "mainwindow/ProjectServices.h"

namespace TamselStartup {

// The program's project as the main window uses it: project management's life cycle, items,
// explorer and dialogs, and the publishing wizard and trial publishing.
class AppProjectServices : public TamselMainWindow::ProjectServices, public virtual ServicesWindow {
public:
    qint32 QuerySaveProject(const QString& message, const QString& title) override;
    bool SaveProject(bool bSave, bool bSilent) override;
    bool AutoSaveProject() override;
    void ShowProjectOpenDialog(qint32 mode) override;
    // The project properties dialog; the merge variables and the pages follow what it changed.
    void ShowProjectProperties() override;
    void RunStartwell() override;
    void OpenPageFromTreeNode(const QString& nodeKey) override;
    void RefreshProjectExplorer() override;
    void InsertFolder() override;
    QStringList UpdateOpenPageProperties() override;

    std::shared_ptr<cvProj::WebSite> GetWebSite(const QString& key) override;
    std::shared_ptr<cvProj::Section> GetFolder(const QString& key) override;
    std::shared_ptr<cvProj::Page> GetPage(const QString& key) override;
    void RemoveProjectItem(const QString& key) override;
    void RemoveChildItems(const QString& key) override;
    qint32 InsertPageCopy(const QString& filename, const std::shared_ptr<cvProj::WebSite>& site,
                          const std::shared_ptr<cvProj::Section>& folder, QString& copyName,
                          QString& pageTitle) override;
    void SetCurrentPageKey(const QString& key) override;

    // The publishing wizard, modal over the main window.
    void RunPublishWizard(const QString& isFtpPublish) override;
    // Trial publishing; its result is not looked at.
    void TrialPublish() override;
};

} // namespace TamselStartup
