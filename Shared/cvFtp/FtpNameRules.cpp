/*
 * Judges and takes apart single names by text alone, without touching the file system.
 */
#include "FtpNameRules.h"

#include <QRegularExpression>

namespace cvFtp {

bool FtpNameRules::isSafeEntryName(const QString& name) {
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return false;
    return !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) && !name.contains(QChar(0));
}

bool FtpNameRules::matchesPattern(const QString& name, const QString& pattern) {
    if (pattern == QLatin1String("*.*") || pattern == QLatin1String("*"))
        return true;
    // The converted expression is anchored, so the pattern must cover the whole name: "*.txt"
    // refuses "a.txt.bak".
    const QRegularExpression expression(QRegularExpression::wildcardToRegularExpression(pattern),
                                        QRegularExpression::CaseInsensitiveOption);
    return expression.match(name).hasMatch();
}

QString FtpNameRules::extensionOf(const QString& name) {
    // Cutting at the first dot gives "tar.gz" for "a.tar.gz" and "profile" for ".profile"; "a."
    // gives "Other".
    const qsizetype dot = name.indexOf(QLatin1Char('.'));
    if (dot < 0 || dot + 1 >= name.size())
        return QStringLiteral("Other");
    return name.mid(dot + 1);
}

} // namespace cvFtp
