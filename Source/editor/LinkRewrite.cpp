/*
 * Decides whether a link value names one particular file and, if so, what the value becomes. The
 * constructor brings the old path into a comparable form once; rewritten brings each link into the
 * same form, resolved against the page's folder, and compares the two as plain strings. Both sides
 * must go through comparable, or equal paths would differ in case or separators.
 */
#include "LinkRewrite.h"

#include <QRegularExpression>
#include <QStringList>
#include <QUrl>

namespace TamselEditor {

namespace {

// "http:", "mailto:", "javascript:"… but not a drive letter ("c:").
bool hasScheme(const QString& value) {
    // The "+" asks for at least two characters before the colon, so "c:" does not count as a
    // scheme.
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]+:"));
    return scheme.match(value).hasMatch();
}

// The part before "?" or "#", and the rest.
std::pair<QString, QString> splitSuffix(const QString& value) {
    const qsizetype query = value.indexOf(QLatin1Char('?'));
    const qsizetype fragment = value.indexOf(QLatin1Char('#'));
    // The earlier of the two marks cuts: "a.htm#x?y" gives "a.htm" and "#x?y".
    qsizetype at = query < 0 ? fragment : fragment < 0 ? query : std::min(query, fragment);
    if (at < 0)
        return {value, QString()};
    return {value.left(at), value.mid(at)};
}

QString normalised(const QString& path) {
    QStringList kept;
    for (const QString& raw : path.split(QLatin1Char('/'))) {
        const QString segment = raw.trimmed();
        if (segment.isEmpty() || segment == QLatin1String("."))
            continue;
        if (segment == QLatin1String("..")) {
            // A ".." with nothing left before it is dropped.
            if (!kept.isEmpty())
                kept.removeLast();
            continue;
        }
        kept << segment;
    }
    return kept.join(QLatin1Char('/')).toCaseFolded();
}

} // namespace

LinkRewrite::LinkRewrite(const QString& oldPath, const QString& pageFolder, const QString& newAddress)
    : m_old(comparable(QString(), oldPath)), m_folder(pageFolder), m_newAddress(newAddress) {}

// Folder "C:\Site\sub" and value "../Pic%20A.htm#top" give "c:/site/pic a.htm".
std::optional<QString> LinkRewrite::comparable(const QString& folder, const QString& value) {
    QString base = splitSuffix(value.trimmed()).first;
    // Tested before hasScheme, which would match "file:" too and refuse it.
    if (base.startsWith(QLatin1String("file:"), Qt::CaseInsensitive)) {
        const QUrl url(base);
        base = url.isLocalFile() ? url.toLocalFile() : QString();
    } else if (hasScheme(base)) {
        return std::nullopt;
    } else {
        base = QUrl::fromPercentEncoding(base.toUtf8());
    }
    if (base.isEmpty())
        return std::nullopt;
    base.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const bool absolute = base.startsWith(QLatin1Char('/'));
    QString joined =
        absolute || folder.isEmpty()
            ? base
            : QString(folder).replace(QLatin1Char('\\'), QLatin1Char('/')) + QLatin1Char('/') + base;
    return normalised(joined);
}

std::optional<QString> LinkRewrite::rewritten(const QString& value) const {
    if (!m_old)
        return std::nullopt;
    const std::optional<QString> link = comparable(m_folder, value);
    if (!link || *link != *m_old)
        return std::nullopt;
    return m_newAddress + splitSuffix(value.trimmed()).second;
}

} // namespace TamselEditor
