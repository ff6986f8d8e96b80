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
    // Makes the project's thumbnail picture from the current page; true when it was written.
    virtual bool CreateThumbnail() { return false; }
    // Makes the current page the project's default page template; true when it was made.
    virtual bool SetDefaultTemplate() { return false; }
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

    // The editing menus' dialogs. Each is modal over the main window and does its own work; those
    // whose dialogs are not there yet do nothing.
    // The properties dialog of the item selected in the project explorer.
    virtual void ShowProjectObjectDialog() {}
    // The colour picker with its title: the chosen colour's name (from the named palette) and
    // value ("#rrggbb"); both empty when nothing was chosen.
    virtual void PickColor(const QString& /*title*/, QString& name, QString& value) {
        name.clear();
        value.clear();
    }
    // The hyperlink dialog, filled from an existing link's address ("" for a new link): the
    // address and the target frame the user confirmed; false when it was cancelled.
    virtual bool RunLinkDialog(const QString& /*existingAddress*/, QString& /*address*/,
                               QString& /*target*/) {
        return false;
    }
    // The properties dialog of the selected page element.
    virtual void ShowElementDialog() {}
    // The selected element's HTML.
    virtual void ShowElementHTML() {}
    // The dialog of an Insert or Table command that builds its element itself (image, video, line,
    // marquee, AutoForm, ActiveX, applet, plug-in, script, special characters, table of contents,
    // table), by tool ID.
    virtual void ShowInsertDialog(qint32 /*toolId*/) {}
    // The text dialog for a comment ("1"), datestamp ("2"), HTML ("3") or copyright notice ("4").
    virtual void ShowTextDialog(const QString& /*tag*/, qint32 /*helpContextId*/) {}
    // The form-field dialog prepared for the tool (311 to 316).
    virtual void ShowFormItemDialog(qint32 /*toolId*/, qint32 /*helpContextId*/) {}
    virtual void ShowBookmarkDialog(const QString& /*name*/) {}
    // Inserts an HTML comment with the text after the element at the current page's caret; 0, or
    // the error number.
    virtual qint32 InsertComment(const QString& /*text*/) { return 0; }
    virtual void ShowVariables() {}
    // The properties of the form that holds the selected element.
    virtual void ShowElementForm() {}
    // Find (108) or replace (109), modeless.
    virtual void ShowFindReplace(qint32 /*toolId*/) {}
    // The theme chooser for the current page.
    virtual void ChooseTheme() {}
    virtual void ShowVerifyLinks() {}
    virtual void ShowWhoIs() {}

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
