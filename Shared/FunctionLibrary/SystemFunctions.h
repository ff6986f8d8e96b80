#pragma once

#include <QString>

namespace FunctionLibrary {

// The computer's host name, blanks trimmed.
QString GetComputerNameText();

// The logged-on user's login name from the user database, blanks trimmed.
QString GetUserNameText();

// The time zone's standard bias in minutes (UTC = local time + bias), without the daylight
// part; 0 when the time zone is unknown.
qint32 GetTimeZoneBias();

// The operating system: kernel name and release, then the distribution's name
// ("Linux 6.1.0-18-amd64, Debian GNU/Linux 12 (bookworm)"); empty when it cannot be read.
QString GetWindowsVersionText();

// The system report of the error log, lines ending in CR LF: "Platform=", "Page size=",
// "Lowest memory address=&H", "Highest memory address=&H", "Number of processors=",
// "Processor=", "Disk Free Space=" (free bytes on the file system of the path, as a 32-bit
// float's text). Raises when the free space cannot be found.
QString GetSystemInfoText(const QString& path);

} // namespace FunctionLibrary
