/*
 * Narrows integers with a range check that throws instead of wrapping round.
 */
#include "Overflow.h"

#include "Platform/ComError.h"
#include "Platform/ErrorNumbers.h"

#include <limits>

namespace cvWHP {

void raiseOverflow() {
    throw Platform::ComError(Platform::ErrorNumbers::Overflow, QStringLiteral("cvWHP"),
                             QStringLiteral("Overflow"));
}

// The 64-bit parameter lets the comparison see the full value: -32768 passes, 32768 raises.
qint16 toInt16(qint64 value) {
    if (value < std::numeric_limits<qint16>::min() || value > std::numeric_limits<qint16>::max())
        raiseOverflow();
    return static_cast<qint16>(value);
}

// 0 and 255 pass; -1 and 256 raise.
quint8 toByte(qint64 value) {
    if (value < 0 || value > 255)
        raiseOverflow();
    return static_cast<quint8>(value);
}

} // namespace cvWHP
