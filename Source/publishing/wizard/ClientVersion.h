#pragma once

#include <QString>

namespace TamselPublishing {

// The newest client version a hosting-customer record named during this run of the program;
// "" when none is known. The main window compares it with its own version when it closes.
QString NewestClientVersion();
void SetNewestClientVersion(const QString& version);

} // namespace TamselPublishing
