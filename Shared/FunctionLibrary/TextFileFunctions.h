#pragma once

#include <QString>

namespace FunctionLibrary {

// The whole content of the file read as ANSI (Windows-1252) text; empty when the file does
// not exist, is empty or cannot be read. Quiet.
QString ReadTextFile(const QString& path);

// Writes the text followed by CR LF as ANSI text: appended to the file (created when missing)
// when append is true, otherwise replacing the file, read-only or not. A file replaced is
// written atomically, so a failure leaves the old one as it was. 0, or the run-time error
// number of the failure.
qint32 WriteTextFile(const QString& text, const QString& path, bool append);

} // namespace FunctionLibrary
