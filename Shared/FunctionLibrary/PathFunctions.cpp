/*
 * Takes paths apart and joins them as plain text, scanning for separators from the end. The name
 * helpers first drop trailing separators, then cut after the last one that remains. GetDriveRoot
 * makes its path absolute, climbs with GetParentFolderName until something exists, and asks the
 * storage there for its root.
 */
#include "PathFunctions.h"

#include <QDir>
#include <QFileInfo>
#include <QStorageInfo>

namespace FunctionLibrary {

namespace {

bool isSeparator(QChar c) {
    return c == QLatin1Char('/') || c == QLatin1Char('\\');
}

qsizetype lastSeparator(const QString& path) {
    for (qsizetype i = path.size() - 1; i >= 0; --i)
        if (isSeparator(path.at(i)))
            return i;
    // The -1 lets GetFileName add 1 and start at 0, so a path without separators is its own last
    // part.
    return -1;
}

QString withoutTrailingSeparators(const QString& path) {
    qsizetype end = path.size();
    while (end > 0 && isSeparator(path.at(end - 1)))
        --end;
    return path.left(end);
}

QString withSlashes(QString path) {
    return path.replace(QLatin1Char('\\'), QLatin1Char('/'));
}

// The nearest folder on the path that exists ("/" when none does).
QString nearestExisting(const QString& absolutePath) {
    QString candidate = absolutePath;
    while (!candidate.isEmpty() && !QFileInfo::exists(candidate)) {
        const QString parent = GetParentFolderName(candidate);
        if (parent == candidate)
            break;
        candidate = parent;
    }
    // The parent of "/" is an empty text, so a climb that finds nothing ends empty.
    return candidate.isEmpty() ? QStringLiteral("/") : candidate;
}

} // namespace

QString BuildPath(const QString& folder, const QString& name) {
    const QString tail = withSlashes(name);
    if (folder.isEmpty())
        return tail;
    const QString head = withoutTrailingSeparators(withSlashes(folder));
    qsizetype start = 0;
    // Leading separators of the name go, so "/a" and "\b" give "/a/b".
    while (start < tail.size() && tail.at(start) == QLatin1Char('/'))
        ++start;
    return head + QLatin1Char('/') + tail.mid(start);
}

QString GetFileName(const QString& path) {
    const QString trimmed = withoutTrailingSeparators(path);
    return trimmed.mid(lastSeparator(trimmed) + 1);
}

QString GetBaseName(const QString& path) {
    const QString name = GetFileName(path);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // The last dot decides: "a.tar.gz" gives "a.tar", and ".profile" gives an empty base name.
    return dot < 0 ? name : name.left(dot);
}

QString GetExtensionName(const QString& path) {
    const QString name = GetFileName(path);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : name.mid(dot + 1);
}

QString GetParentFolderName(const QString& path) {
    const QString trimmed = withoutTrailingSeparators(path);
    const qsizetype separator = lastSeparator(trimmed);
    if (separator < 0)
        return QString();
    const QString parent = withoutTrailingSeparators(trimmed.left(separator));
    // The parent of a top-level item is the root itself.
    return parent.isEmpty() ? trimmed.left(1) : parent;
}

QString GetDriveRoot(const QString& path) {
    // Backslashes are turned first, because Qt takes them as ordinary characters on Linux.
    const QString absolute = QDir::cleanPath(QFileInfo(withSlashes(path)).absoluteFilePath());
    const QStorageInfo storage(nearestExisting(absolute));
    const QString root = storage.isValid() ? storage.rootPath() : QStringLiteral("/");
    // The root "/" stays "/", while "/media/usb" becomes "/media/usb/".
    return BuildPath(root, QStringLiteral("/"));
}

} // namespace FunctionLibrary
