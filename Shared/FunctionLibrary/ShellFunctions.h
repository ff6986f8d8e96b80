#pragma once

#include <QString>

class QWidget;

// Opening documents in other programs and picking a folder.
namespace FunctionLibrary {

// Show commands of OpenDocument (the desktop decides how the program's window shows).
inline constexpr qint32 SW_HIDE = 0;
inline constexpr qint32 SW_SHOWNORMAL = 1;

// Opens a file or an address (http, https, ftp, mailto, file) with the program the desktop
// associates with it. Greater than 32 on success; 2 when a file does not exist; 31 when no
// program could open it.
qint32 OpenDocument(QWidget* owner, const QString& fileOrUrl, qint32 showCommand);

// The folder picker, starting at the start folder: the chosen folder's full path, or an empty
// text when the user cancels or the choice is no existing folder.
QString BrowseForFolder(QWidget* owner, const QString& title, const QString& startFolder);

} // namespace FunctionLibrary
