#pragma once

#include <QString>

namespace cvProj {
class Project;
}

namespace TamselProject {

// The working folders in which the open project's pages, attachments and thumbnail live as
// ordinary files while it is open. They lie in the running copy's own private temporary folder
// (Platform::privateTempFolder, mode 0700), so that copies running side by side never share
// them: "~ct" holds "preview" (the project's files; every folder of a web site has its own
// sub-folder there) with its "media", and "themes". Every delete of project management is
// confined to "~ct" in that folder, whoever set the path: anything else is skipped and logged.

// "~ct" in the copy's private temporary folder; "" when that folder cannot be had.
QString PrivateWorkingFolder();

// Sets Settings.WorkingFolder, PreviewFolder, MediaFolder and ThemePreviewFolder and creates
// the folders that are missing. The pages shown from the preview folder read only its files
// (the sites), and the theme chooser's pages only those of the theme preview folder; neither
// ever reads a program file (IsProgramFile).
void CreateWorkingFolders();

// Whether the file in the working folder is one of the program's own, which no page shows and
// publishing never sends: the open project's thumbnail, its default template and the template's
// picture, its own attachments (the quick-start wizard's notification with the user's
// addresses), and files of those names beside them. Compared with links resolved.
bool IsProgramFile(const QString& path);

// Deletes the files in the media, preview, theme preview and working folders (innermost first)
// and, when remove is true, the folders themselves with everything in them; then the files of
// the private temporary folder whose names begin with "~ct".
void ClearWorkingFolders(bool remove);

// Deletes the unpacked files of the project (its pages' files and attachments, its own
// attachments, its default template, its thumbnail, the folders of its first web site's
// folders), then clears it. Nothing happens for no project. Errors are logged as
// "AppMain.DeleteProjectFiles" and end it; the project is then not cleared.
void DeleteProjectFiles(cvProj::Project* project);

// Deletes the file, or the folder with all it holds, when it lies inside
// PrivateWorkingFolder(); otherwise nothing is deleted and the refusal is logged under
// procedure. True when the path was inside (and so deleted, or already missing).
bool DeleteWorkingFile(const QString& path, const QString& procedure);
bool DeleteWorkingFolder(const QString& path, const QString& procedure);

} // namespace TamselProject
