#pragma once

#include <QString>
#include <functional>

namespace cvProj {
class Project;
}

namespace TamselProject {

// The life of the program's one project: reset to a new project, open, save with a backup
// copy, the question whether to save, closing the editor windows, redrawing the project
// explorer and the New/Open project dialog. The current file name is Settings.ProjectFilename;
// empty for a project never saved.

// Resets the project object to an empty new project with one web site "Web Site": closes the
// editor windows, clears the explorers, deletes the old working files, forgets the project
// explorer's pending cut or copy. The project stays not created until the caller sets it up.
// Errors are logged as "AppMain.InitNewProject".
void InitNewProject(cvProj::Project* project);

// The values of a new project (GUID, author, company, version 1.0.0 with automatic revision,
// dates) and an empty current file name.
void InitProjectProperties(cvProj::Project& project);

// Loads the file into the program's project; the callers reset it with InitNewProject first.
// A missing or unreadable file is reported in a message titled "Open Project" unless silent,
// and leaves the current file name as it was; the message's detail and the error log say why.
// On success the file becomes the current file, the caption names the project, the project
// explorer is redrawn and the home page of the first web site is shown again when it was open
// at the last save. Errors are logged as "AppMain.OpenProject".
void OpenProject(const QString& szFilename, bool bSilent);

// Writes the open pages back and saves the project to the current file, asking for a name
// first when there is none (unless silent). The previous file is kept as a backup while the
// save runs and restored when it fails; a failed save leaves the project dirty, is logged with
// its reason as "AppMain.SaveProject" and, unless silent, says so with the reason as the
// message's detail. True when the project was written.
bool SaveProject(bool bSave, bool bSilent);
// The auto-save timer's save: SaveProject(true, false), except that a refusal is not shown again
// while each save fails for the same reasons as the last automatic one that was shown (an open
// page that cannot be written says so once, not at every tick); a save that succeeds ends that.
bool AutoSaveProject();

// Asks the question (Yes, No and Cancel) when the project is created and dirty and returns the
// answer (6, 7 or 2); 0 without a question.
int QuerySaveProject(const QString& szPrompt, const QString& szTitle);

// Closes every editor window, from the last to the first; with bClear each first gets an empty
// document.
void HideAllDocuments(bool bClear);

// Redraws the project explorer from the project when the project is created.
void RefreshProjectExplorer();

// The main window's caption for a project: the co-brand caption when the co-brand file was
// read, otherwise the product name, then " - " and the trimmed project name.
QString ProjectCaption(const QString& projectName);

// Shows the project's name where the main window names it: the caption and the project
// explorer's root node.
void ShowProjectName();

// The New/Open project dialog: mode 3 new only, 6 open only, 0 both.
void ShowProjectOpenDialog(qint32 mode);

// Runs once the project is idle: at once, or when the save or open that runs now (further down
// the stack, while it lets the message loop run) has ended.
void WhenProjectIdle(std::function<void()> action);

} // namespace TamselProject
