/*
 * Writes a folder's content as one line of markup and reads it back. Folders and files are
 * appended in the order of the calls; finished() closes a copy of the text, so more entries may
 * still follow. read() moves one position through the text with small helpers and wants the tags
 * exactly as written here, with no blanks between them; any difference gives no listing at all
 * rather than a partial one. What escaped() writes, readReference() must be able to undo.
 */
#include "FtpTreeText.h"

namespace cvFtp {

namespace {

// Characters that go as a numeric reference: markup refuses them, or (tab, line feed, carriage
// return) turns them into blanks inside a quoted value.
bool needsReference(char16_t c) {
    return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0xFFFE || c == 0xFFFF;
}

void appendReference(QString& text, char32_t code) {
    text += QStringLiteral("&#x") + QString::number(uint(code), 16).toUpper() + QLatin1Char(';');
}

// Reads a reference after its "&" up to and including its ";" into out; false when it is none.
bool readReference(QStringView text, qsizetype& at, QString& out) {
    const qsizetype end = text.indexOf(QLatin1Char(';'), at);
    // The longest code allowed, written #x10FFFF, has 8 characters, so a limit of 12 is ample and
    // keeps a stray ampersand from pairing with a distant semicolon.
    if (end < 0 || end - at > 12)
        return false;
    const QStringView name = text.mid(at, end - at);
    // Moves on before the name is checked, so after a false result the position is not restored
    // and the caller must give up.
    at = end + 1;
    static const std::pair<const char*, char16_t> named[] = {
        {"amp", u'&'}, {"quot", u'"'}, {"lt", u'<'}, {"gt", u'>'}, {"apos", u'\''}};
    for (const auto& [entity, c] : named)
        if (name == QLatin1String(entity)) {
            out += QChar(c);
            return true;
        }
    if (name.size() < 2 || name.front() != QLatin1Char('#'))
        return false;
    const bool hex = name.at(1) == QLatin1Char('x') || name.at(1) == QLatin1Char('X');
    const QStringView digits = name.mid(hex ? 2 : 1);
    bool ok = false;
    const uint code = digits.toUInt(&ok, hex ? 16 : 10);
    if (!ok || digits.isEmpty() || code > 0x10FFFF)
        return false;
    // A code above 0xFFFF takes two UTF-16 units: 0x1F600 becomes D83D DE00.
    if (code > 0xFFFF)
        out += QString::fromUcs4(reinterpret_cast<const char32_t*>(&code), 1);
    else
        out += QChar(char16_t(code));
    return true;
}

// Reads a quoted value whose opening quote is at "at"; "at" ends after the closing quote.
bool readValue(QStringView text, qsizetype& at, QString& value) {
    if (at >= text.size() || text.at(at) != QLatin1Char('"'))
        return false;
    ++at;
    value.clear();
    while (at < text.size()) {
        const QChar c = text.at(at);
        if (c == QLatin1Char('"')) {
            ++at;
            return true;
        }
        // An unescaped less-than sign makes the value invalid, as does a missing closing quote; a
        // greater-than sign is let through.
        if (c == QLatin1Char('<'))
            return false;
        if (c == QLatin1Char('&')) {
            ++at;
            if (!readReference(text, at, value))
                return false;
            continue;
        }
        value += c;
        ++at;
    }
    return false;
}

// Steps over the expected text, or leaves the position alone so that another tag can be tried
// there.
bool take(QStringView text, qsizetype& at, QLatin1StringView expected) {
    if (!text.mid(at).startsWith(expected))
        return false;
    at += expected.size();
    return true;
}

} // namespace

FtpTreeText::FtpTreeText(const QString& rootName)
    : m_text(QStringLiteral("<root name=\"%1\">").arg(escaped(rootName))) {}

void FtpTreeText::addFolder(const QString& name) {
    m_text += QStringLiteral("<dir name=\"") + escaped(name) + QStringLiteral("\"></dir>");
}

void FtpTreeText::addFile(const QString& name) {
    m_text += QStringLiteral("<file name=\"") + escaped(name) + QStringLiteral("\"></file>");
}

QString FtpTreeText::finished() const {
    return m_text + QStringLiteral("</root>");
}

QString FtpTreeText::escaped(const QString& name) {
    QString text;
    text.reserve(name.size());
    for (qsizetype i = 0; i < name.size(); ++i) {
        const char16_t c = name.at(i).unicode();
        // A full surrogate pair is copied as it is, and the extra ++i skips its second half.
        if (QChar::isHighSurrogate(c) && i + 1 < name.size() && name.at(i + 1).isLowSurrogate()) {
            text += name.at(i);
            text += name.at(++i);
            continue;
        }
        switch (c) {
        case u'&':
            text += QStringLiteral("&amp;");
            break;
        case u'"':
            text += QStringLiteral("&quot;");
            break;
        case u'<':
            text += QStringLiteral("&lt;");
            break;
        case u'>':
            text += QStringLiteral("&gt;");
            break;
        default:
            // A surrogate without its partner has no UTF-8 form, so it goes as a reference, such
            // as #xD83D, and reads back as the same unit.
            if (needsReference(c) || QChar::isSurrogate(c))
                appendReference(text, c);
            else
                text += QChar(c);
        }
    }
    return text;
}

std::optional<FtpTreeText::Listing> FtpTreeText::read(QStringView text) {
    Listing listing;
    qsizetype at = 0;
    if (!take(text, at, QLatin1StringView("<root name=")) || !readValue(text, at, listing.rootName) ||
        !take(text, at, QLatin1StringView(">")))
        return std::nullopt;
    // One entry serves all passes: each sets isFolder anew, and readValue clears the name.
    Entry entry;
    while (!take(text, at, QLatin1StringView("</root>"))) {
        if (take(text, at, QLatin1StringView("<dir name=")))
            entry.isFolder = true;
        else if (take(text, at, QLatin1StringView("<file name=")))
            entry.isFolder = false;
        else
            return std::nullopt;
        if (!readValue(text, at, entry.name) ||
            !take(text, at, entry.isFolder ? QLatin1StringView("></dir>") : QLatin1StringView("></file>")))
            return std::nullopt;
        listing.entries.append(entry);
    }
    // Even a line break after the closing root tag makes the text invalid.
    if (at != text.size())
        return std::nullopt;
    return listing;
}

} // namespace cvFtp
