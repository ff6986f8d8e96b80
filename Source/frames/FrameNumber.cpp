#include "FrameNumber.h"

#include "FunctionLibrary/TextFunctions.h"

#include <cmath>
#include <limits>

namespace TamselFrames {

namespace {

bool IsBlank(QChar c) {
    return c == u' ' || c == u'\t' || c == u'\n';
}

// The text without its blanks, so that "1 2" reads as 12; a hexadecimal "&H" is the helper's.
QString WithoutBlanks(QStringView text) {
    QString kept;
    kept.reserve(text.size());
    for (QChar c : text) {
        if (!IsBlank(c))
            kept.append(c);
    }
    return kept;
}

// The nearest whole number; one exactly halfway goes to the even neighbour.
double RoundHalfToEven(double value) {
    const double below = std::floor(value);
    const double fraction = value - below;
    if (fraction > 0.5)
        return below + 1;
    if (fraction < 0.5)
        return below;
    return std::fmod(below, 2.0) == 0 ? below : below + 1;
}

} // namespace

FrameNumber ReadFrameNumber(QStringView text) {
    const double number = FunctionLibrary::NumberValue(WithoutBlanks(text));
    const double whole = RoundHalfToEven(number);
    constexpr double low = std::numeric_limits<qint16>::min();
    constexpr double high = std::numeric_limits<qint16>::max();
    if (std::isnan(whole))
        return {0, true};
    if (whole < low)
        return {qint16(low), true};
    if (whole > high)
        return {qint16(high), true};
    return {qint16(whole), false};
}

} // namespace TamselFrames
