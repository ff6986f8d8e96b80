#pragma once

#include <QString>
#include <QStringList>
#include <memory>

namespace cvProj {
class Page;
class Section;
class WebSite;
} // namespace cvProj

namespace TamselMainWindow {

// The project as the main window uses it: its life cycle, its items by key, the project
// explorer and publishing.
class ProjectServices {
public:
    virtual ~ProjectServices() = default;

    // Asks message/title with Yes, No and Cancel when the project is created, named, holds a
    // page and is dirty; returns 6, 7 or 2, or 0 without asking.
    virtual qint32 QuerySaveProject(const QString& message, const QString& title) = 0;
    // Writes the open pages back and saves the project file (asking for a file when it has
    // none and bSilent is false); true when the project was saved.
    virtual bool SaveProject(bool bSave, bool bSilent) = 0;
    // The auto-save timer's save: as SaveProject(true, false), but a refusal for the same
    // reasons as the last automatic one that was shown is not shown again.
    virtual bool AutoSaveProject() { return SaveProject(true, false); }
    // The project dialog for a new page (2, nothing while the dialog is open already), a new
    // project (3) or an existing one (6).
    virtual void ShowProjectOpenDialog(qint32 mode) = 0;
    // The project properties dialog, modal over the main window.
    virtual void ShowProjectProperties() = 0;
    // The quick-start wizard, shown modal without an owner.
    virtual void RunStartwell() {}
    virtual void OpenPageFromTreeNode(const QString& nodeKey) = 0;
    virtual void RefreshProjectExplorer() = 0;
    // Adds a folder below the selected web site or folder, asking for its name.
    virtual void InsertFolder() {}
    // Every open editor window writes its page back into the project; one line for each page
    // that could not be written.
    virtual QStringList UpdateOpenPageProperties() { return {}; }

    // The project's items by key.
    virtual std::shared_ptr<cvProj::WebSite> GetWebSite(const QString& key) = 0;
    virtual std::shared_ptr<cvProj::Section> GetFolder(const QString& key) = 0;
    // The page the key names in the program's project; nothing for another kind of item.
    virtual std::shared_ptr<cvProj::Page> GetPage(const QString& /*key*/) { return nullptr; }
    // Removes the item (and a page's window) from the project.
    virtual void RemoveProjectItem(const QString& /*key*/) {}
    // Removes what the folder holds, then the folder.
    virtual void RemoveChildItems(const QString& /*key*/) {}
    // Adds a copy of a page file to the folder, or to the web site when there is no folder;
    // 0 or the error number.
    virtual qint32 InsertPageCopy(const QString& /*filename*/,
                                  const std::shared_ptr<cvProj::WebSite>& /*site*/,
                                  const std::shared_ptr<cvProj::Section>& /*folder*/, QString& /*copyName*/,
                                  QString& /*pageTitle*/) {
        return 0;
    }
    // The page that commands act on when no window is active.
    virtual void SetCurrentPageKey(const QString& /*key*/) {}

    // The publishing wizard with its IsFTPPublish ("False": via a hosting provider, "True": via an
    // FTP server), modal over the main window.
    virtual void RunPublishWizard(const QString& /*isFtpPublish*/) {}
    // Publishes the project to the trial hosting profile.
    virtual void TrialPublish() {}
};

} // namespace TamselMainWindow
