#pragma once

#include <QString>
#include <filesystem>

// File operations shared by the file and folder helpers.
namespace FunctionLibrary::detail {

// The path in the file system's own encoding.
std::filesystem::path fsPath(const QString& path);

// Copies the source file's bytes to the target path, replacing a file there only once the
// whole copy has been written (a failure leaves the old target as it was). 0, or the run-time
// error number: 53 missing source, 76 missing target folder, 70 a target that is read-only,
// a folder or the source itself, 61 disk full.
qint32 copyFileReplacing(const QString& source, const QString& target);

// Moves the file to the target path (which must not exist), across file systems too.
qint32 moveFileTo(const QString& source, const QString& target);

// Why a file at the path cannot be opened for writing, as a run-time error number.
qint32 writeFailure(const QString& path, int savedErrno);

// Whether the name is usable as one part of a path (not empty, no separator, not "." or "..").
bool isPlainName(const QString& name);

} // namespace FunctionLibrary::detail
