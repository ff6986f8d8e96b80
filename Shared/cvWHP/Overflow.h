#pragma once

#include <QtGlobal>

namespace cvWHP {

// Raises the overflow error (6) that a value too large for its stored size causes.
[[noreturn]] void raiseOverflow();

// The value as a 16-bit or 8-bit number; out of range raises the overflow error.
qint16 toInt16(qint64 value);
quint8 toByte(qint64 value);

} // namespace cvWHP
