#pragma once

#include <QString>
#include <QStringView>

namespace TamselFrames {

// A number read from a box or an attribute of a frames page.
struct FrameNumber {
    qint16 value = 0;
    bool clamped = false; // the text's number lay beyond -32768 to 32767 and was brought within
};

// The decimal number at the start of the text (blanks before and inside it skipped, a sign, a
// decimal point and an exponent allowed; 0 when the text starts with none), rounded to the
// nearest whole number with halves going to the even neighbour, kept within 16 bits.
FrameNumber ReadFrameNumber(QStringView text);

} // namespace TamselFrames
