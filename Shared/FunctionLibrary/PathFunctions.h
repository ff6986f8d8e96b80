#pragma once

#include <QString>

namespace FunctionLibrary {

// Path parsing. Both "/" and "\" separate the parts of a path, so that relative names read
// back from stored files ("\folder\media\a.gif") work as they are; trailing separators are
// ignored when the last part is taken. The helpers do not touch the file system, except
// GetDriveRoot.

// Folder and name joined with exactly one "/"; every "\" of either becomes "/". Joining with
// "\" or "/" gives the folder with one trailing "/"; an empty folder gives the name. It does
// not confine the name to the folder: names from files or servers go through
// Platform::confinedJoin instead.
QString BuildPath(const QString& folder, const QString& name);

// The last part ("/a/b.htm" gives "b.htm"; "/a/*.*" gives "*.*").
QString GetFileName(const QString& path);

// The last part without its extension.
QString GetBaseName(const QString& path);

// The text after the last "." of the last part, without the dot; empty when there is none.
QString GetExtensionName(const QString& path);

// Everything before the last part, without a trailing separator; "/a" gives "/", "a" gives "".
QString GetParentFolderName(const QString& path);

// The root of the mounted file system that holds the path, with one trailing "/" ("/" for
// most paths, "/media/usb/" for a path on a stick mounted there). The path is made absolute
// first; for a path that does not exist yet its nearest existing folder counts.
QString GetDriveRoot(const QString& path);

} // namespace FunctionLibrary
