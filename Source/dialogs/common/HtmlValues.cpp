/*
 * Writes values into HTML text, escaping the characters that would end or alter the markup around
 * them. AttributePart leaves simple values unquoted and sends the rest through
 * EscapeAttributeValue.
 */
#include "HtmlValues.h"

namespace TamselDialogs {

namespace {

bool isPlainValue(const QString& value) {
    static const QString extra = QStringLiteral("-_.:%#/");
    for (const QChar c : value) {
        // Letters and digits beyond ASCII are not plain, so a value containing them gets quotes.
        const bool asciiLetterOrDigit = c.unicode() < 0x80 && c.isLetterOrNumber();
        if (!asciiLetterOrDigit && !extra.contains(c))
            return false;
    }
    return true;
}

} // namespace

QString AttributePart(const QString& name, const QString& value) {
    if (value.isEmpty())
        return {};
    // "50%" for width gives " width=50%", while "a b" is quoted. Both markers are filled in one
    // pass, so a "%1" inside the value is not replaced again.
    if (isPlainValue(value))
        return QStringLiteral(" %1=%2").arg(name, value);
    return QStringLiteral(" %1=\"%2\"").arg(name, EscapeAttributeValue(value));
}

QString EscapeAttributeValue(const QString& value) {
    QString escaped = value;
    // The ampersand goes first; done later, it would turn a fresh "&lt;" into "&amp;lt;".
    escaped.replace(QLatin1Char('&'), QStringLiteral("&amp;"));
    escaped.replace(QLatin1Char('"'), QStringLiteral("&quot;"));
    escaped.replace(QLatin1Char('<'), QStringLiteral("&lt;"));
    return escaped;
}

QString QuotedAttributeValue(const QString& value) {
    return QLatin1Char('"') + EscapeAttributeValue(value) + QLatin1Char('"');
}

QString EscapeHtmlText(const QString& text) {
    QString escaped = text;
    escaped.replace(QLatin1Char('&'), QStringLiteral("&amp;"));
    escaped.replace(QLatin1Char('<'), QStringLiteral("&lt;"));
    escaped.replace(QLatin1Char('>'), QStringLiteral("&gt;"));
    return escaped;
}

QString ObjectSizeValue(const QString& boxText) {
    // An empty box stands for 125px, so a size is always written.
    return QuotedAttributeValue(boxText.isEmpty() ? QStringLiteral("125px") : boxText);
}

} // namespace TamselDialogs
