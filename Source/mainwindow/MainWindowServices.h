#pragma once

#include <QString>
#include <QStringList>
#include <memory>

class QWidget;

namespace cvProj {
class Project;
class Section;
class WebSite;
} // namespace cvProj

namespace cvWHP {
class WHP;
}

namespace TamselMainWindow {

// What the main window calls on the rest of the program: the program-wide objects, the project
// life cycle, the page editor, the context menu and the application core. The executable's
// start-up hands the window one implementation; tests hand it a recording one.
class MainWindowServices {
public:
    virtual ~MainWindowServices() = default;

    // The program-wide project and current provider profile.
    virtual cvProj::Project& ProgramProject() = 0;
    virtual cvWHP::WHP& ProgramWHP() = 0;

    // Project life cycle.
    // Asks message/title with Yes, No and Cancel when the project is created, named, holds a
    // page and is dirty; returns 6, 7 or 2, or 0 without asking.
    virtual qint32 QuerySaveProject(const QString& message, const QString& title) = 0;
    // Writes the open pages back and saves the project file (asking for a file when it has
    // none and bSilent is false); true when the project was saved.
    virtual bool SaveProject(bool bSave, bool bSilent) = 0;
    // The project dialog for a new page (2, nothing while the dialog is open already), a new
    // project (3) or an existing one (6).
    virtual void ShowProjectOpenDialog(qint32 mode) = 0;
    // The project properties dialog, modal over the main window.
    virtual void ShowProjectProperties() = 0;
    // A form other than the main window and the page editor windows is loaded.
    virtual bool IsDialogOpen() = 0;
    // The page key of the active editor window, "" when no page is open.
    virtual QString GetCurrentPageKey() = 0;
    // The number of open editor windows.
    virtual int OpenDocumentCount() = 0;
    // Gives the keyboard focus to the editor window of a page.
    virtual void FocusDocument(const QString& pageKey) = 0;
    virtual void OpenPageFromTreeNode(const QString& nodeKey) = 0;
    virtual void RefreshProjectExplorer() = 0;
    virtual void ShowTaskDialog() = 0;
    virtual std::shared_ptr<cvProj::WebSite> GetWebSite(const QString& key) = 0;
    virtual std::shared_ptr<cvProj::Section> GetFolder(const QString& key) = 0;

    // Adds a folder below the selected web site or folder, asking for its name.
    virtual void InsertFolder() {}
    // The task dialog, its Tag set first ("1": a new task), modal over the main window.
    virtual void RunTaskDialog(const QString& /*tag*/) {}
    // The task of the task list's selected row becomes completed.
    virtual void MarkTaskCompleted() {}
    // Every open editor window writes its page back into the project; one line for each page
    // that could not be written.
    virtual QStringList UpdateOpenPageProperties() { return {}; }
    // The publishing wizard with its IsFTPPublish ("False": via a hosting provider, "True": via an
    // FTP server), modal over the main window.
    virtual void RunPublishWizard(const QString& /*isFtpPublish*/) {}
    // Publishes the project to the trial hosting profile.
    virtual void TrialPublish() {}

    // Page editor.
    // Saves the current page as an HTML file the user names.
    virtual void SavePageAs() {}
    // Makes the project's thumbnail picture from the current page.
    virtual void CreateThumbnail() {}
    // Makes the current page the project's default page template.
    virtual void SetDefaultTemplate() {}
    // Enables and disables the tools for the current state.
    virtual void ResetUI() = 0;
    virtual void SelectPageNode(const QString& nodeKey) = 0;
    virtual void UpdatePageExplorer(const QString& pageKey) = 0;
    // Shows the current page's download estimate in the status bar's third panel.
    virtual void UpdateDownloadTime() = 0;
    // Every open editor window redraws its view tabs (they differ by skill level).
    virtual void UpdatePicViewTabs() = 0;
    // Prints the current page after the print dialog; nothing while no page is current.
    virtual void IEPrint() = 0;

    // The context menu for the focus pane, popped up when bShow is true.
    virtual void SetContextMenu(bool bShow) = 0;

    // Application core.
    virtual void ShowHelp(qint16 contextId) = 0;
    // Opens an address in the desktop's browser, with the program's short or full query.
    virtual void OpenWebPage(const QString& address, bool shortQuery, bool fullQuery) = 0;
    virtual void ShowTip() = 0;
    virtual void ShowAbout() = 0;
    // The options dialog, modal without owner.
    virtual void ShowOptions() = 0;
    // Starts an add-in on the project; reports its own failures.
    virtual void LoadAddIn(const QString& progId, const QString& pageKey) = 0;
    // The newest client version a hosting-customer record named, "" when none is known.
    virtual QString NewestClientVersion() = 0;
    // Saves the settings, clears the working folders and ends the program.
    virtual void Shutdown() = 0;
};

} // namespace TamselMainWindow
