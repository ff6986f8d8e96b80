#pragma once

#include <QString>

namespace TamselPublishing::Transfer {

// The line break of the texts that publishing shows, logs and sends.
inline const QString kCrLf = QStringLiteral("\r\n");

} // namespace TamselPublishing::Transfer
