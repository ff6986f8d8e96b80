/*
 * Raises the project model's run-time errors as Platform::ComError exceptions and narrows numbers
 * with a range test. The converters take a 64-bit value, so a caller can add in 64 bits and have
 * the true sum tested before it is cut down to the smaller type.
 */
#include "ProjectErrors.h"

#include "Platform/ComError.h"

#include <limits>

namespace cvProj::ProjectErrors {

void raiseOverflow(const QString& source) {
    throw Platform::ComError(Platform::ErrorNumbers::Overflow, source, QStringLiteral("Overflow"));
}

void raiseInvalidArgument(const QString& source) {
    throw Platform::ComError(Platform::ErrorNumbers::InvalidProcedureCall, source,
                             QStringLiteral("Invalid procedure call or argument"));
}

qint16 toInt16(qint64 value, const QString& source) {
    if (value < std::numeric_limits<qint16>::min() || value > std::numeric_limits<qint16>::max())
        raiseOverflow(source);
    return static_cast<qint16>(value);
}

quint8 toByte(qint64 value, const QString& source) {
    // Both ends are valid: 0 and 255 pass, -1 and 256 raise.
    if (value < 0 || value > 255)
        raiseOverflow(source);
    return static_cast<quint8>(value);
}

qint32 toInt32(qint64 value, const QString& source) {
    if (value < std::numeric_limits<qint32>::min() || value > std::numeric_limits<qint32>::max())
        raiseOverflow(source);
    return static_cast<qint32>(value);
}

} // namespace cvProj::ProjectErrors
