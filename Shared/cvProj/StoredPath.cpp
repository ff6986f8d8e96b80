/*
 * Judges stored names and folder paths purely as text, without looking at the disk; below() runs
 * neither check and leaves confinement to Platform::confinedJoin.
 */
#include "StoredPath.h"

#include "Platform/PathConfinement.h"

#include <QRegularExpression>

namespace cvProj::StoredPath {

bool isPlainName(const QString& name) {
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return false;
    for (const QChar c : name)
        if (c == QLatin1Char('\\') || c == QLatin1Char('/') || c.unicode() < 0x20 || c.unicode() == 0x7F)
            return false;
    return true;
}

bool isRelativeFolder(const QString& stored) {
    // One leading backslash is fine: "\news" splits into an empty part and "news". Two would start
    // a network path.
    if (stored.startsWith(QLatin1Char('/')) || stored.startsWith(QLatin1String("\\\\")))
        return false;
    if (stored.size() >= 2 && stored.at(1) == QLatin1Char(':') && stored.at(0).isLetter())
        return false;
    for (const QChar c : stored)
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            return false;
    static const QRegularExpression separators(QStringLiteral("[\\\\/]"));
    // Whole parts are compared, so "a..b" passes while "a\..\b" does not.
    for (const QString& part : stored.split(separators))
        if (part == QLatin1String(".."))
            return false;
    return true;
}

std::optional<QString> below(const QString& base, const QString& storedName) {
    return Platform::confinedJoin(base, storedName);
}

} // namespace cvProj::StoredPath
