#pragma once

#include <QString>
#include <functional>

namespace TamselDialogs {

// The file name rules of a page: what a typed name may hold, the name it becomes, and the one
// way the page properties dialog renames files (a seam tests replace to make a rename fail).

// Whether the character may be typed into a page's file name or title: none of "*/:<>?\|.
bool IsFileNameChar(QChar c);

// Why the name cannot be a page's file name ("" when it can): it must be one plain name, without
// "*/:<>?\|, "#", "%" or control characters, and not "." or "..".
QString PageFileNameProblem(const QString& name);

// The name with ".htm" appended unless its extension already is "htm" in any letter case.
QString PageFileNameWithExtension(const QString& name);

// The file of the folder whose name equals the name without regard to case, other than the
// file ignored (a full path); "" when there is none.
QString FindFileInFolder(const QString& folder, const QString& name, const QString& ignoredPath);

// Gives the file a new name in its folder; 0 or the error of FunctionLibrary::RenameFile, which
// never replaces an existing file.
using PageFileRename = std::function<qint32(const QString& path, const QString& newName)>;
qint32 RenamePageFile(const QString& path, const QString& newName);
// Puts another rename in place of the real one (an empty function restores it).
void SetPageFileRename(PageFileRename rename);

} // namespace TamselDialogs
