/*
 * Builds the program's version text from build-time macros, which fall back to 0, and compares
 * dotted version texts. Each part is reduced to its bare digits and compared as text, so no part
 * can overflow an integer. The first unequal part decides: "2.0.12" is newer than "2.0.9".
 */
#include "VersionFunctions.h"

#include <QStringList>

#ifndef TAMSEL_VERSION_MAJOR
#define TAMSEL_VERSION_MAJOR 0
#endif
#ifndef TAMSEL_VERSION_MINOR
#define TAMSEL_VERSION_MINOR 0
#endif
#ifndef TAMSEL_VERSION_REVISION
#define TAMSEL_VERSION_REVISION 0
#endif

namespace FunctionLibrary {

namespace {

// The part's leading decimal digits after leading blanks, without leading zeros ("" for 0).
QString partDigits(const QString& part) {
    qsizetype i = 0;
    while (i < part.size() && (part.at(i) == QLatin1Char(' ') || part.at(i) == QLatin1Char('\t')))
        ++i;
    // Dropping the zeros makes "007" and "7" equal and lets compareDigits rely on the length.
    while (i < part.size() && part.at(i) == QLatin1Char('0'))
        ++i;
    qsizetype end = i;
    while (end < part.size() && part.at(end) >= QLatin1Char('0') && part.at(end) <= QLatin1Char('9'))
        ++end;
    return part.mid(i, end - i);
}

// Compares two whole numbers written as digits without leading zeros.
int compareDigits(const QString& a, const QString& b) {
    // Without leading zeros the longer number is the larger: "12" beats "9", which a plain text
    // comparison would order the other way.
    if (a.size() != b.size())
        return a.size() < b.size() ? -1 : 1;
    const int order = a.compare(b);
    return order < 0 ? -1 : (order > 0 ? 1 : 0);
}

} // namespace

QString GetAppVersionText() {
    return QStringLiteral("%1.%2.%3")
        .arg(TAMSEL_VERSION_MAJOR)
        .arg(TAMSEL_VERSION_MINOR)
        .arg(TAMSEL_VERSION_REVISION);
}

qint32 CompareVersions(const QString& versionA, const QString& versionB) {
    const QStringList a = versionA.split(QLatin1Char('.'));
    const QStringList b = versionB.split(QLatin1Char('.'));
    if (a.size() != b.size())
        return -2;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (const int order = compareDigits(partDigits(a.at(i)), partDigits(b.at(i))))
            return order;
    }
    return 0;
}

} // namespace FunctionLibrary
