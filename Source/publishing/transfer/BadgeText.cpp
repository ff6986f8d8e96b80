/*
 * Finds, inserts and removes a badge in the text of an HTML page, the badge being a table with a
 * fixed id. One forward scan, forEachTag, reports the tags to a callback, and the three public
 * functions differ only in what they note from them. Positions are offsets into the unchanged
 * text, so the text is edited only after the scan has ended. No document tree is built, and
 * everything outside the badge keeps its exact characters.
 */
#include "BadgeText.h"

#include <QStringList>
#include <functional>
#include <optional>

namespace TamselPublishing::Transfer::BadgeText {

namespace {

// Compared without regard to case, so an id written "createdwith" is found too.
const QString kBadgeId = QStringLiteral("CreatedWith");

// The text from start up to, but not including, end is the whole tag. An absent id differs from an
// empty one, and end tags never carry one.
struct Tag {
    qsizetype start = 0;
    qsizetype end = 0; // after the ">"
    QString name;      // lower case
    bool closing = false;
    std::optional<QString> id;
};

bool isNameStart(QChar c) {
    return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
           (c >= QLatin1Char('A') && c <= QLatin1Char('Z'));
}

bool isNameChar(QChar c) {
    return isNameStart(c) || c.isDigit() || c == QLatin1Char('-') || c == QLatin1Char(':');
}

// Inside these elements a "<" does not begin a tag; forEachTag skips their content.
bool isRawTextElement(const QString& name) {
    static const QStringList names{
        QStringLiteral("script"),  QStringLiteral("style"),    QStringLiteral("textarea"),
        QStringLiteral("title"),   QStringLiteral("xmp"),      QStringLiteral("iframe"),
        QStringLiteral("noembed"), QStringLiteral("noframes"), QStringLiteral("plaintext")};
    return names.contains(name);
}

qsizetype skipSpace(const QString& text, qsizetype pos) {
    while (pos < text.size() && text[pos].isSpace())
        ++pos;
    return pos;
}

// Reads the attributes of a start tag from pos up to its ">"; the position after it.
qsizetype readAttributes(const QString& text, qsizetype pos, Tag& tag) {
    while (true) {
        pos = skipSpace(text, pos);
        if (pos >= text.size())
            return text.size();
        if (text[pos] == QLatin1Char('>'))
            return pos + 1;
        const qsizetype nameStart = pos;
        while (pos < text.size() && !text[pos].isSpace() && text[pos] != QLatin1Char('>') &&
               text[pos] != QLatin1Char('=') && !(text[pos] == QLatin1Char('/') && pos > nameStart))
            ++pos;
        if (pos == nameStart) {
            // Without this step a "=" with no name before it would hold the loop at the same
            // position forever.
            ++pos; // a stray "=" or "/"
            continue;
        }
        const QString name = text.mid(nameStart, pos - nameStart).toLower();
        QString value;
        const qsizetype afterName = skipSpace(text, pos);
        if (afterName < text.size() && text[afterName] == QLatin1Char('=')) {
            pos = skipSpace(text, afterName + 1);
            if (pos < text.size() && (text[pos] == QLatin1Char('"') || text[pos] == QLatin1Char('\''))) {
                const qsizetype close = text.indexOf(text[pos], pos + 1);
                // A quoted value may contain ">", so only the matching quote ends it; if there is
                // none, the value runs to the end of the text.
                const qsizetype end = close < 0 ? text.size() : close;
                value = text.mid(pos + 1, end - pos - 1);
                pos = close < 0 ? text.size() : close + 1;
            } else {
                const qsizetype valueStart = pos;
                while (pos < text.size() && !text[pos].isSpace() && text[pos] != QLatin1Char('>'))
                    ++pos;
                value = text.mid(valueStart, pos - valueStart);
            }
        }
        // The first id wins and a repeated one is ignored.
        if (name == QLatin1String("id") && !tag.id)
            tag.id = value.trimmed();
    }
}

// Calls visit for every start and end tag in document order, until it returns false.
void forEachTag(const QString& text, const std::function<bool(const Tag&)>& visit) {
    qsizetype pos = 0;
    while (pos < text.size()) {
        const qsizetype open = text.indexOf(QLatin1Char('<'), pos);
        if (open < 0 || open + 1 >= text.size())
            return;
        if (text.mid(open, 4) == QLatin1String("<!--")) {
            const qsizetype close = text.indexOf(QLatin1String("-->"), open + 4);
            // An unclosed comment swallows the rest of the page, so no further tags are reported.
            if (close < 0)
                return;
            pos = close + 3;
            continue;
        }
        const QChar next = text[open + 1];
        if (next == QLatin1Char('!') || next == QLatin1Char('?')) {
            const qsizetype close = text.indexOf(QLatin1Char('>'), open);
            pos = close < 0 ? text.size() : close + 1;
            continue;
        }
        Tag tag;
        tag.start = open;
        tag.closing = next == QLatin1Char('/');
        qsizetype namePos = open + (tag.closing ? 2 : 1);
        // A "<" without a letter after it, as in "a < b", is plain text; the scan resumes one
        // character further on.
        if (namePos >= text.size() || !isNameStart(text[namePos])) {
            pos = open + 1;
            continue;
        }
        const qsizetype nameStart = namePos;
        while (namePos < text.size() && isNameChar(text[namePos]))
            ++namePos;
        tag.name = text.mid(nameStart, namePos - nameStart).toLower();
        if (tag.closing) {
            const qsizetype close = text.indexOf(QLatin1Char('>'), namePos);
            tag.end = close < 0 ? text.size() : close + 1;
        } else {
            tag.end = readAttributes(text, namePos, tag);
        }
        if (!visit(tag))
            return;
        pos = tag.end;
        if (!tag.closing && isRawTextElement(tag.name)) {
            // Stops at the end tag itself, so that it is still reported. Without the skip, a table
            // written inside a script string would count as a badge.
            const qsizetype close = text.indexOf(QStringLiteral("</") + tag.name, pos, Qt::CaseInsensitive);
            pos = close < 0 ? text.size() : close;
        }
    }
}

bool isBadgeStart(const Tag& tag) {
    return !tag.closing && tag.name == QLatin1String("table") && tag.id &&
           tag.id->compare(kBadgeId, Qt::CaseInsensitive) == 0;
}

} // namespace

bool HasBadge(const QString& text) {
    bool found = false;
    forEachTag(text, [&](const Tag& tag) {
        found = isBadgeStart(tag);
        return !found;
    });
    return found;
}

// Returns false and leaves the text alone if a badge is already there.
bool InsertBadge(QString& text, const QString& badge) {
    if (HasBadge(text))
        return false;
    qsizetype bodyEnd = -1;
    qsizetype htmlEnd = -1;
    // Runs through the whole page, so a later end tag overwrites an earlier one and the last one
    // counts. The badge goes in front of it, or at the end of the text if there is neither.
    forEachTag(text, [&](const Tag& tag) {
        if (tag.closing && tag.name == QLatin1String("body"))
            bodyEnd = tag.start;
        if (tag.closing && tag.name == QLatin1String("html"))
            htmlEnd = tag.start;
        return true;
    });
    const qsizetype at = bodyEnd >= 0 ? bodyEnd : htmlEnd >= 0 ? htmlEnd : text.size();
    text.insert(at, badge);
    return true;
}

// Removes the first badge only. Nested tables are counted: the badge sets depth to 1, an inner
// table raises it to 2, its end tag returns it to 1, and the badge's own end tag brings 0 and
// fixes the end.
bool RemoveBadge(QString& text) {
    qsizetype start = -1;
    qsizetype end = -1;
    qsizetype bodyEnd = -1;
    int depth = 0;
    forEachTag(text, [&](const Tag& tag) {
        if (start < 0) {
            if (isBadgeStart(tag)) {
                start = tag.start;
                depth = 1;
            }
            return true;
        }
        if (tag.name == QLatin1String("table")) {
            depth += tag.closing ? -1 : 1;
            if (depth == 0) {
                end = tag.end;
                return false;
            }
        } else if (tag.closing && (tag.name == QLatin1String("body") || tag.name == QLatin1String("html"))) {
            // A table left open ends with the body, as the browser reads it.
            bodyEnd = tag.start;
            return false;
        }
        return true;
    });
    if (start < 0)
        return false;
    // No matching end tag was found, so the removal stops before the end tag of body or html,
    // which has to stay in the page.
    if (end < 0)
        end = bodyEnd >= 0 ? bodyEnd : text.size();
    text.remove(start, end - start);
    return true;
}

} // namespace TamselPublishing::Transfer::BadgeText
