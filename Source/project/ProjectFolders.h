#pragma once

#include <QString>
#include <memory>

namespace cvProj {
class Section;
}

namespace TamselProject {

// Adding, renaming and removing folders and pages of the program's project, and the properties
// command of the project explorer. Procedures that trap their errors log them as "AppMain." and
// the procedure's name.

// Asks for a new folder's name and description (frmFolder) and adds it below the web site or
// folder selected in the project explorer (without a selection: the current page's, else the
// first web site), with its directory and "media" directory in the preview folder. A directory
// that cannot be made is reported and adds nothing. Trapped.
void InsertFolder();

// Whether a folder of that name may be added below the web site or folder of the key: one plain
// name (no separator, not "." or "..", no control character) that no folder directly below it has,
// compared without regard to case. When a folder has it, szExisting receives that folder's ID.
// Trapped.
bool IsOKToAddFolder(const QString& szName, const QString& szParentKey, QString& szExisting);

// Gives a folder a new name and description: its directory is moved first, then the folder,
// the folders and pages below it and the open editors follow. A directory that cannot be moved
// changes nothing and is reported (true only when renamed). An unchanged name stores the
// description alone.
bool RenameProjectFolder(const std::shared_ptr<cvProj::Section>& folder, const QString& szName,
                         const QString& szDescription);

// The properties of the item selected in the project explorer: a folder's in frmFolder (a new
// name asked about first), a page's in the page properties dialog, the project's for the root;
// the project explorer is redrawn afterwards. Trapped.
void ShowProjectObjectDialog();

// Takes the web site, folder (without visiting what it holds) or page of the key out of the
// project; a page's editor window is closed first (it writes the page back). Files stay in the
// working folders. Trapped.
void RemoveProjectItem(const QString& szKey);

// Takes a folder out of the project with every page (each editor closed first) and folder in it;
// for a page key, the page. Raises.
void RemoveChildItems(const QString& szKey);

} // namespace TamselProject
