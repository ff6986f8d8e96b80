#pragma once

#include <QString>
#include <functional>

namespace TamselCore {

// Appends one entry for the error to "error.log" in the projects folder: the error, the
// program and user details and a system report. Shows nothing and never fails; when the
// projects folder does not exist the entry is dropped.
//   number     the error number of the trapped error
//   procedure  the object name, "." and the procedure name ("MDIMain.InsertLink")
//   customText what was being done, or ""
void LogError(qint32 number, const QString& procedure, const QString& customText);

// Where the entries take the project's author name from (the program's project); without a
// source, or while no project is loaded, the name is empty.
void SetLogErrorAuthorSource(std::function<QString()> authorName);

// The name of the log file in the projects folder.
inline const QString ErrorLogName = QStringLiteral("error.log");

} // namespace TamselCore
