#pragma once

#include <QIcon>
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>
#include <variant>

class QTreeWidget;
class QWidget;

namespace cvProj {
class Page;
class Project;
class Section;
class WebSite;
} // namespace cvProj
namespace Platform::Html {
class Document;
class HtmlEditor;
} // namespace Platform::Html

namespace TamselProject {

// Where a new page goes: a web site, a folder, or nothing (the project's first web site).
using PageParent =
    std::variant<std::monostate, std::shared_ptr<cvProj::WebSite>, std::shared_ptr<cvProj::Section>>;

// What project management uses of the rest of the program: the parts of the main window it
// touches, and the procedures of the editor, the status bar and the project dialogs that other
// parts of the program provide. Every member does nothing by default, so project management
// runs (and is tested) without a main window; start-up installs the real one.
class ProjectHost {
public:
    virtual ~ProjectHost();

    // The main window, owner of the dialogs; nullptr while there is none.
    virtual QWidget* MainWindow() { return nullptr; }
    // The project explorer tree (its items carry their key in TreeWidgetView::KeyRole) and the
    // pictures of its nodes; the page explorer tree.
    virtual QTreeWidget* ProjectExplorer() { return nullptr; }
    virtual QList<QIcon> ProjectExplorerImages() { return {}; }
    virtual QTreeWidget* PageExplorer() { return nullptr; }
    // The task list (lvwTasks): one row a task, its key in TreeWidgetView::KeyRole; its small
    // pictures are those of ProjectExplorerImages.
    virtual QTreeWidget* TaskList() { return nullptr; }
    // The tree's own tag: the key of a newly added page or folder.
    virtual void SetProjectExplorerTag(const QString& /*tag*/) {}
    // The progress bar: an object with the properties "Value" and "Visible".
    virtual QObject* ProgressBar() { return nullptr; }
    // Places the progress bar over the status bar's third panel.
    virtual void PlaceProgressBar() {}
    // The status bar's first panel, with an activity icon (0 none, 1 wait, 2 page).
    virtual void SetStatusText(const QString& /*text*/, qint16 /*icon*/) {}
    // The status bar's third panel (the page's size).
    virtual void SetPageSizeText(const QString& /*text*/) {}
    // Restarts the auto-save timer's minute count.
    virtual void ResetAutoSaveCounter() {}
    // Forgets the page or folder that was cut or copied in the project explorer.
    virtual void ClearPendingClipboardItem() {}
    virtual void SetMainCaption(const QString& /*caption*/) {}
    // Rebuilds the Help menu's entry of the default hosting provider.
    virtual void SetHelpMenu() {}
    // A picture of the main window's image list of large pictures (1-based), or none.
    virtual QIcon MainWindowImage(int /*index*/) { return {}; }

    // Brings menus, toolbars and explorers into the state of the current project.
    virtual void ResetUI() {}
    // Shows or hides the status bar's progress area.
    virtual void ShowProgressPanel(bool /*show*/) {}
    // Shows the page in its editor window (opening one when needed); it becomes the current page.
    virtual void ShowPage(const QString& /*key*/, const QString& /*name*/, const QString& /*filename*/,
                          qint32 /*style*/) {}
    // Every open editor window writes its page back into the project. Gives one line for each
    // page that could not be written (its name, file and why); empty when all were written.
    virtual QStringList UpdateOpenPageProperties() { return {}; }
    // Makes the project's thumbnail picture; true when it was written.
    virtual bool CreateThumbnail() { return false; }
    // Rebuilds the page explorer from the page's document.
    virtual void UpdatePageExplorer(const QString& /*pageKey*/) {}
    // Adds a page made from a file to the web site or folder (the first web site without one);
    // 0 or the error number. The program's own InsertPage unless a host puts another in its place.
    virtual qint32 InsertPage(const QString& szFilename, bool bBlankPage, bool bShowPage,
                              PageParent& objParent, QString& szCopyName, QString& szPageTitle);
    // The same with a folder (nothing: the first web site).
    qint32 InsertPage(const QString& szFilename, bool bBlankPage, bool bShowPage,
                      std::shared_ptr<cvProj::Section>& objFolder, QString& szCopyName, QString& szPageTitle);
    // Puts the project's merge variable values into a page's document.
    virtual void UpdateMergeVariablesOnThisPage(const std::shared_ptr<Platform::Html::Document>& /*document*/,
                                                cvProj::Project& /*project*/) {}
    // The text of a tool of a band of the menu and toolbar control (the font boxes 402 and 403 of
    // "Format").
    virtual void SetToolText(const QString& /*band*/, qint32 /*toolId*/, const QString& /*text*/) {}
    // The main window's Format command of that tool.
    virtual void MenuFormat(qint32 /*toolId*/) {}
    // The main window's File command of that tool (10: project properties).
    virtual void MenuFile(qint32 /*toolId*/) {}
    // Recomputes the current page's download estimate in the status bar.
    virtual void UpdateDownloadTimePanel() {}
    // The page properties dialog for the current page, modal over the main window.
    virtual void ShowPageProperties() {}
    // The same dialog with only its Attachments tab enabled (after an applet is inserted).
    virtual void ShowPageAttachments() {}
    // Rewrites the links to a moved page file (old and new full path) in every page of the
    // project, with progress in the status bar.
    virtual void UpdateLinksInProject(const QString& /*oldPath*/, const QString& /*newPath*/) {}
    // Counts the words, characters and elements of the editor's document into the page.
    virtual void UpdatePageStatistics(Platform::Html::HtmlEditor* /*editor*/,
                                      const std::shared_ptr<cvProj::Page>& /*page*/) {}
    // The New/Open project dialog: mode 3 New only, 6 Open only, 0 both; shown modal.
    virtual void RunProjectOpenDialog(qint32 /*mode*/) {}
    // Starts an add-in (a project wizard) on the project; reports its own failures.
    virtual void LoadAddIn(const QString& /*progId*/, const QString& /*pageKey*/) {}
    // Starts an add-in on a project that is not the open one (the quick-start wizard's own).
    virtual void LoadAddInForProject(const QString& /*progId*/, cvProj::Project* /*project*/,
                                     const QString& /*pageKey*/) {}
    // Fills the task list from the project's tasks.
    virtual void LoadTaskList() {}
    // Writes the blank page template file and names it in Settings.HTMLTemplateFilename. The
    // program's own CreateBlankPageTemplate unless a host puts another in its place.
    virtual void CreateBlankPageTemplate();
    // The main window's panes, splitters and View entries follow its toolbar bands.
    virtual void ApplyToolbarMenuChecks() {}
    // The quick-start wizard, shown modal without an owner.
    virtual void RunStartwell() {}
    // Shows the main window's toolbars that the skill level calls for.
    virtual void SetupToolbars() {}
    // The caption of a tool of a band of the menu and toolbar control; "" when there is none.
    virtual QString ToolCaption(const QString& /*band*/, qint32 /*toolId*/) { return {}; }
};

// The host in use; one that does nothing until setProjectHost installs another.
ProjectHost& projectHost();
// Installs the host (nullptr restores the one that does nothing); the caller keeps ownership.
void setProjectHost(ProjectHost* host);

} // namespace TamselProject
