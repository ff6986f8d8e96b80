/*
 * Joins the version's decimal digits as text and reads that text as hexadecimal, so that the
 * packed number shows the same digits in hex.
 */
#include "AddInVersion.h"

#include <QString>

namespace cvTSShared {

namespace {

QString lastDigits(qint32 number, int count) {
    return QString::number(qAbs(number)).rightJustified(count, QLatin1Char('0')).right(count);
}

} // namespace

qint32 PackAddInVersion(qint32 major, qint32 minor, qint32 revision) {
    const QString digits = lastDigits(major, 2) + lastDigits(minor, 2) + lastDigits(revision, 4);
    // Eight hex digits always fit 32 bits, but a major part of 80 or more sets the top bit and
    // gives a negative number.
    return static_cast<qint32>(digits.toUInt(nullptr, 16));
}

} // namespace cvTSShared
