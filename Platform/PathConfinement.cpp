/*
 * Turns a relative name into a path under a base folder, or into nothing when a check fails.
 * confinedJoin first judges the text of the name alone, then joins the parts that remain and walks
 * them on disk with noLinkBelow. Only when that walk meets a link or an unexpected error does it
 * turn to isInside, which resolves both paths and compares them.
 */
#include "PathConfinement.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <cerrno>
#include <sys/stat.h>

namespace Platform {
namespace {

bool hasForbiddenCharacter(const QString& name) {
    for (const QChar c : name)
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            return true;
    return false;
}

bool hasDriveLetter(const QString& name) {
    return name.size() >= 2 && name.at(1) == QLatin1Char(':') && name.at(0).isLetter();
}

// The canonical form of path: links resolved in its deepest existing ancestor, the rest appended.
QString resolvedPath(const QString& path) {
    QString existing = QDir::cleanPath(path);
    QStringList rest;
    while (!QFileInfo::exists(existing)) {
        const int slash = existing.lastIndexOf(QLatin1Char('/'));
        if (slash <= 0)
            return QDir::cleanPath(path);
        // Parts come off the end, so prepending keeps their order: with only /srv present,
        // /srv/new/a leaves "new", "a".
        rest.prepend(existing.mid(slash + 1));
        existing.truncate(slash);
    }
    QString resolved = QFileInfo(existing).canonicalFilePath();
    for (const QString& part : rest)
        resolved += QLatin1Char('/') + part;
    return resolved;
}

// Whether none of the parts below base that exist is a link. Then the joined path leads nowhere
// but below base, whatever base itself resolves to, and nothing needs resolving.
bool noLinkBelow(const QString& base, const QStringList& parts) {
    QByteArray path = QFile::encodeName(base);
    for (const QString& part : parts) {
        path += '/' + QFile::encodeName(part);
        struct stat info {};
        // Once a part is missing, nothing after it can exist either, so no link can follow.
        // Another error, such as a denied folder, leaves the question open and sends the caller to
        // isInside.
        if (::lstat(path.constData(), &info) != 0)
            return errno == ENOENT || errno == ENOTDIR;
        if (S_ISLNK(info.st_mode))
            return false;
    }
    return true;
}

} // namespace

bool isInside(const QString& base, const QString& path) {
    if (base.isEmpty() || path.isEmpty())
        return false;
    const QString resolvedBase = resolvedPath(QFileInfo(base).absoluteFilePath());
    const QString resolved = resolvedPath(QFileInfo(path).absoluteFilePath());
    // The added slash keeps a sibling out: /data/web2 starts with /data/web but not with
    // /data/web/.
    return resolved == resolvedBase || resolved.startsWith(resolvedBase + QLatin1Char('/'));
}

std::optional<QString> confinedJoin(const QString& base, const QString& untrustedName) {
    if (base.isEmpty() || hasForbiddenCharacter(untrustedName) || hasDriveLetter(untrustedName))
        return std::nullopt;
    if (untrustedName.startsWith(QLatin1Char('/')) || untrustedName.startsWith(QLatin1String("\\\\")))
        return std::nullopt;
    QString name = untrustedName;
    // This follows the test for a leading "\\", which would no longer match. A single leading "\"
    // becomes an empty part and is dropped in the split.
    name.replace(QLatin1Char('\\'), QLatin1Char('/'));
    QStringList parts;
    for (const QString& part : name.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (part == QLatin1String(".."))
            return std::nullopt;
        if (part != QLatin1String("."))
            parts.append(part);
    }
    const QString cleanBase = QDir::cleanPath(base);
    const QString joined =
        parts.isEmpty() ? cleanBase : cleanBase + QLatin1Char('/') + parts.join(QLatin1Char('/'));
    if (!noLinkBelow(cleanBase, parts) && !isInside(cleanBase, joined))
        return std::nullopt;
    return joined;
}

} // namespace Platform
