/*
 * Finds the tags in a page's text and decodes character references. ScanTags goes from one "<" to
 * the next, steps over declarations and has a TagReader read each tag into a single reused
 * ScannedTag, which goes to the visitor of Scan or Visit. After the start tag of a raw-text
 * element it continues at the matching end tag. An attribute's value passes through
 * DecodeCharacterReferences, while its offsets keep pointing into the raw text. An offset of -1
 * from the helpers means that the text ran out, which ends the scan.
 */
#include "TagScanner.h"

#include <QHash>

#include <algorithm>
#include <utility>

namespace cvSupp {

namespace {

// The blanks of HTML markup. QChar::isSpace would also accept U+00A0 and so split names and
// unquoted values at a no-break space.
bool IsSpace(QChar c) {
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f';
}

bool IsAsciiLetter(QChar c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

// A name as a string. The names pages use most are the same strings for every tag, shared
// rather than made anew for each of a page's thousands of tags.
QString SharedName(QStringView name, Qt::CaseSensitivity cs) {
    static const QString common[] = {
        u"a"_qs,           u"b"_qs,       u"i"_qs,       u"p"_qs,        u"u"_qs,        u"br"_qs,
        u"dd"_qs,          u"dl"_qs,      u"dt"_qs,      u"em"_qs,       u"h1"_qs,       u"h2"_qs,
        u"h3"_qs,          u"h4"_qs,      u"hr"_qs,      u"li"_qs,       u"ol"_qs,       u"td"_qs,
        u"th"_qs,          u"tr"_qs,      u"ul"_qs,      u"div"_qs,      u"img"_qs,      u"col"_qs,
        u"map"_qs,         u"pre"_qs,     u"sup"_qs,     u"sub"_qs,      u"alt"_qs,      u"src"_qs,
        u"rel"_qs,         u"body"_qs,    u"font"_qs,    u"form"_qs,     u"head"_qs,     u"html"_qs,
        u"link"_qs,        u"meta"_qs,    u"span"_qs,    u"area"_qs,     u"href"_qs,     u"name"_qs,
        u"size"_qs,        u"type"_qs,    u"face"_qs,    u"code"_qs,     u"input"_qs,    u"label"_qs,
        u"table"_qs,       u"tbody"_qs,   u"title"_qs,   u"style"_qs,    u"class"_qs,    u"color"_qs,
        u"align"_qs,       u"width"_qs,   u"value"_qs,   u"center"_qs,   u"height"_qs,   u"border"_qs,
        u"strong"_qs,      u"script"_qs,  u"option"_qs,  u"select"_qs,   u"valign"_qs,   u"colspan"_qs,
        u"bgcolor"_qs,     u"content"_qs, u"rowspan"_qs, u"noframes"_qs, u"textarea"_qs, u"cellpadding"_qs,
        u"cellspacing"_qs,
    };
    // Comparing lengths first spares most of the text comparisons. With case ignored "TABLE" gives
    // the shared "table"; with case kept "HREF" matches nothing here and is returned as written.
    for (const QString& each : common) {
        if (each.size() == name.size() && name.compare(each, cs) == 0)
            return each;
    }
    return cs == Qt::CaseInsensitive ? name.toString().toLower() : name.toString();
}

// Compares exactly, so the name has to be in lower case already, as SharedName gives it for tags.
bool IsRawTextElement(const QString& name) {
    return name == u"script" || name == u"style" || name == u"title" || name == u"textarea";
}

// Reads one tag at the text's "<"; fills the tag and gives the offset past it, or -1 when the
// text ends inside the tag.
class TagReader {
public:
    // The start must be the offset of a "<"; ScanTags has also checked that a letter follows it,
    // or "/" and a letter.
    TagReader(QStringView text, qsizetype start) : m_text(text), m_pos(start) {}

    // Sets closing only to true and only appends attributes, so the caller has to reset both
    // before each tag. For "<a href=x>" at offset 0 the name ends at 2, the attribute runs from 3
    // to 9, and the ">" at 9 makes the end 10.
    qsizetype read(ScannedTag& tag) {
        tag.start = m_pos;
        ++m_pos;
        if (peek() == u'/') {
            tag.closing = true;
            ++m_pos;
        }
        tag.name = SharedName(readName(), Qt::CaseInsensitive);
        while (m_pos < m_text.size()) {
            // Slashes between attributes count as blanks, so "<br/>" has no attribute named "/".
            skipSpaceAndSlashes();
            if (m_pos >= m_text.size())
                break;
            if (m_text[m_pos] == u'>') {
                tag.end = m_pos + 1;
                return tag.end;
            }
            ScannedAttribute attribute;
            if (!readAttribute(attribute))
                return -1;
            tag.attributes.append(std::move(attribute));
        }
        return -1;
    }

private:
    // Past the end this is a null QChar, which equals none of the characters it is compared with,
    // so callers need no bounds check of their own.
    QChar peek() const { return m_pos < m_text.size() ? m_text[m_pos] : QChar(); }

    QStringView readName() {
        const qsizetype start = m_pos;
        while (m_pos < m_text.size() && !IsSpace(m_text[m_pos]) && m_text[m_pos] != u'/' &&
               m_text[m_pos] != u'>')
            ++m_pos;
        return m_text.mid(start, m_pos - start);
    }

    void skipSpace() {
        while (m_pos < m_text.size() && IsSpace(m_text[m_pos]))
            ++m_pos;
    }

    void skipSpaceAndSlashes() {
        while (m_pos < m_text.size() && (IsSpace(m_text[m_pos]) || m_text[m_pos] == u'/'))
            ++m_pos;
    }

    // Expects a character that is no blank, "/" or ">", as read() has made sure. Taking that
    // character unconditionally means each round of read()'s loop moves forward, even at a stray
    // "=".
    QString readAttributeName() {
        const qsizetype start = m_pos;
        ++m_pos; // a first "=" belongs to the name
        while (m_pos < m_text.size() && !IsSpace(m_text[m_pos]) && m_text[m_pos] != u'/' &&
               m_text[m_pos] != u'>' && m_text[m_pos] != u'=')
            ++m_pos;
        return SharedName(m_text.mid(start, m_pos - start), Qt::CaseSensitive);
    }

    bool readAttribute(ScannedAttribute& attribute) {
        attribute.name = readAttributeName();
        const qsizetype afterName = m_pos;
        // Blanks may stand on both sides of the "=". In "<input checked value = 3>" no "=" follows
        // "checked", so it stays a bare attribute with valueStart -1 and reading resumes right
        // after its name, while "value" gets "3".
        skipSpace();
        if (peek() != u'=') {
            m_pos = afterName;
            return true;
        }
        ++m_pos;
        skipSpace();
        // A text that ends after "=" leaves the tag unterminated; the check also lets readValue
        // look at its first character without a test.
        if (m_pos >= m_text.size())
            return false;
        return readValue(attribute);
    }

    bool readValue(ScannedAttribute& attribute) {
        const QChar first = m_text[m_pos];
        if (first == u'"' || first == u'\'') {
            // A quoted value runs to the next quote of the same kind, so a ">" or the other quote
            // may stand in it. With quotes at offsets 5 and 9 the value starts at 6, has length 3,
            // and reading goes on at 10.
            const qsizetype close = m_text.indexOf(first, m_pos + 1);
            if (close < 0)
                return false;
            attribute.quote = first;
            attribute.valueStart = m_pos + 1;
            attribute.valueLength = close - m_pos - 1;
            m_pos = close + 1;
        } else {
            attribute.valueStart = m_pos;
            // A "/" does not end an unquoted value, so "<a href=x/y/>" gives "x/y/". In "<a
            // href=>" the value is empty but valueStart is set, which tells it from a bare
            // attribute.
            while (m_pos < m_text.size() && !IsSpace(m_text[m_pos]) && m_text[m_pos] != u'>')
                ++m_pos;
            attribute.valueLength = m_pos - attribute.valueStart;
        }
        // The decoded value can be shorter than its source: the raw "a&amp;b" has valueLength 7
        // and the value "a&b". Use the offsets, not the value's size, to replace text in the page.
        attribute.value = DecodeCharacterReferences(m_text.mid(attribute.valueStart, attribute.valueLength));
        return true;
    }

    QStringView m_text;
    qsizetype m_pos;
};

// The offset of the end tag that closes a raw-text element ("</script" followed by a blank, "/"
// or ">"), or -1.
qsizetype FindRawTextEnd(QStringView text, qsizetype from, const QString& name) {
    const QString opener = u"</"_qs + name;
    for (qsizetype at = text.indexOf(opener, from, Qt::CaseInsensitive); at >= 0;
         at = text.indexOf(opener, at + 1, Qt::CaseInsensitive)) {
        // The character after the name decides: "</scripted>" does not close a script, and the
        // search moves on by one. A match right at the end of the text counts too; TagReader then
        // finds that tag unterminated.
        const qsizetype after = at + opener.size();
        if (after >= text.size() || IsSpace(text[after]) || text[after] == u'/' || text[after] == u'>')
            return at;
    }
    return -1;
}

// Where scanning goes on after a "<!" or "<?" at the offset, or -1 at the end of the text.
qsizetype SkipDeclaration(QStringView text, qsizetype at) {
    // A comment may hold ">", so it ends only at "-->". The search starts past the four opening
    // characters so that their own dashes do not count as the end.
    if (text.mid(at, 4) == u"<!--") {
        const qsizetype close = text.indexOf(u"-->", at + 4);
        return close < 0 ? -1 : close + 3;
    }
    const qsizetype close = text.indexOf(u'>', at + 2);
    return close < 0 ? -1 : close + 1;
}

} // namespace

// The pointer leads into this tag's attribute list and is valid only while that list is neither
// changed nor destroyed.
const ScannedAttribute* ScannedTag::attribute(QStringView wanted) const {
    for (const ScannedAttribute& each : attributes) {
        if (each.name.compare(wanted, Qt::CaseInsensitive) == 0)
            return &each;
    }
    return nullptr;
}

namespace {

// Reads the tags of the text one by one into the one tag given, handing each to the visitor
// until it returns false.
template <typename Visitor>
void ScanTags(QStringView text, const ScanOptions& options, ScannedTag& tag, Visitor visit) {
    qsizetype pos = 0;
    while (pos >= 0 && pos < text.size()) {
        const qsizetype at = text.indexOf(u'<', pos);
        // A "<" as the very last character starts nothing, and stopping here lets the next line
        // read the character after it.
        if (at < 0 || at + 1 >= text.size())
            break;
        const QChar next = text[at + 1];
        if (next == u'!' || next == u'?') {
            pos = SkipDeclaration(text, at);
            continue;
        }
        const bool closing = next == u'/';
        // In "a < b" no letter follows, so the "<" is text. The scan resumes one character on, so
        // that the second "<" of "<<b>" is still found.
        if (!IsAsciiLetter(closing ? (at + 2 < text.size() ? text[at + 2] : QChar()) : next)) {
            pos = at + 1;
            continue;
        }
        // The attributes' room stays for the next tag.
        tag.closing = false;
        tag.attributes.clear();
        pos = TagReader(text, at).read(tag);
        if (pos < 0)
            break;
        // Worked out before the visitor runs, because Scan's visitor moves the tag away, and its
        // name with it. End tags are left out, since no raw text follows them. When the element
        // has no end tag, pos becomes -1: the start tag is still handed over and then the scan
        // ends.
        const bool rawText =
            !tag.closing && (IsRawTextElement(tag.name) || (options.skipNoFrames && tag.name == u"noframes"));
        if (rawText)
            pos = FindRawTextEnd(text, pos, tag.name);
        if (!visit(tag))
            break;
    }
}

} // namespace

QList<ScannedTag> TagScanner::Scan(QStringView text, const ScanOptions& options) {
    // Room for a tag at every "<" from the start: a page has thousands of tags, and a list that
    // grew as they came moved them all to new memory at every step of its growth.
    QList<ScannedTag> tags;
    tags.reserve(text.count(u'<'));
    ScannedTag tag;
    ScanTags(text, options, tag, [&](ScannedTag& scanned) {
        // Moving leaves the reused tag without dependable contents. That does no harm: ScanTags
        // does not look at it after the visit, and the next round sets or clears each field again.
        tags.append(std::move(scanned));
        return true;
    });
    return tags;
}

void TagScanner::Visit(QStringView text, const std::function<bool(const ScannedTag&)>& visitor,
                       const ScanOptions& options) {
    ScannedTag tag;
    ScanTags(text, options, tag, [&](const ScannedTag& scanned) { return visitor(scanned); });
}

namespace {

// The lookup is exact in case, as it has to be: "dagger" and "Dagger" are different characters.
const QHash<QString, char16_t>& NamedReferences() {
    static const QHash<QString, char16_t> names = [] {
        QHash<QString, char16_t> table{
            {u"amp"_qs, u'&'},      {u"lt"_qs, u'<'},       {u"gt"_qs, u'>'},       {u"quot"_qs, u'"'},
            {u"apos"_qs, u'\''},    {u"euro"_qs, 0x20AC},   {u"ndash"_qs, 0x2013},  {u"mdash"_qs, 0x2014},
            {u"lsquo"_qs, 0x2018},  {u"rsquo"_qs, 0x2019},  {u"sbquo"_qs, 0x201A},  {u"ldquo"_qs, 0x201C},
            {u"rdquo"_qs, 0x201D},  {u"bdquo"_qs, 0x201E},  {u"bull"_qs, 0x2022},   {u"hellip"_qs, 0x2026},
            {u"trade"_qs, 0x2122},  {u"dagger"_qs, 0x2020}, {u"Dagger"_qs, 0x2021}, {u"permil"_qs, 0x2030},
            {u"lsaquo"_qs, 0x2039}, {u"rsaquo"_qs, 0x203A}, {u"OElig"_qs, 0x0152},  {u"oelig"_qs, 0x0153},
            {u"Scaron"_qs, 0x0160}, {u"scaron"_qs, 0x0161}, {u"Yuml"_qs, 0x0178},   {u"fnof"_qs, 0x0192},
            {u"circ"_qs, 0x02C6},   {u"tilde"_qs, 0x02DC},
        };
        // The Latin-1 names, in code order from U+00A0.
        static const char* const latin1[] = {
            "nbsp",   "iexcl",  "cent",   "pound",  "curren", "yen",    "brvbar", "sect",   "uml",
            "copy",   "ordf",   "laquo",  "not",    "shy",    "reg",    "macr",   "deg",    "plusmn",
            "sup2",   "sup3",   "acute",  "micro",  "para",   "middot", "cedil",  "sup1",   "ordm",
            "raquo",  "frac14", "frac12", "frac34", "iquest", "Agrave", "Aacute", "Acirc",  "Atilde",
            "Auml",   "Aring",  "AElig",  "Ccedil", "Egrave", "Eacute", "Ecirc",  "Euml",   "Igrave",
            "Iacute", "Icirc",  "Iuml",   "ETH",    "Ntilde", "Ograve", "Oacute", "Ocirc",  "Otilde",
            "Ouml",   "times",  "Oslash", "Ugrave", "Uacute", "Ucirc",  "Uuml",   "Yacute", "THORN",
            "szlig",  "agrave", "aacute", "acirc",  "atilde", "auml",   "aring",  "aelig",  "ccedil",
            "egrave", "eacute", "ecirc",  "euml",   "igrave", "iacute", "icirc",  "iuml",   "eth",
            "ntilde", "ograve", "oacute", "ocirc",  "otilde", "ouml",   "divide", "oslash", "ugrave",
            "uacute", "ucirc",  "uuml",   "yacute", "thorn",  "yuml"};
        // The code counts up along the list, so a name left out or swapped would shift those after
        // it. "nbsp" gets U+00A0, "copy", the tenth, U+00A9, and the last, "yuml", U+00FF.
        char16_t code = 0xA0;
        for (const char* name : latin1)
            table.insert(QString::fromLatin1(name), code++);
        return table;
    }();
    return names;
}

// Numbers 128 to 159 name the Windows-1252 characters there, as browsers read them.
char32_t NumericReferenceCharacter(char32_t number) {
    static const char16_t windows1252[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                             0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                             0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                             0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
    // 150 takes entry 22, the en dash U+2013. The numbers to which Windows-1252 gives no
    // character, such as 129, stay as they are.
    if (number >= 0x80 && number <= 0x9F)
        return windows1252[number - 0x80];
    // Zero, numbers beyond Unicode and lone surrogates are no characters, so the replacement
    // character U+FFFD stands for them.
    if (number == 0 || number > 0x10FFFF || (number >= 0xD800 && number <= 0xDFFF))
        return 0xFFFD;
    return number;
}

// The value of a digit in base 10 or 16, or -1.
int DigitValue(QChar c, bool hex) {
    if (c >= u'0' && c <= u'9')
        return c.unicode() - u'0';
    if (!hex)
        return -1;
    const QChar lower = c.toLower();
    return lower >= u'a' && lower <= u'f' ? lower.unicode() - u'a' + 10 : -1;
}

// Reads a numeric reference at "&#"; gives its length (0 when there is none) and its character.
qsizetype ReadNumericReference(QStringView text, qsizetype at, char32_t& character) {
    qsizetype pos = at + 2;
    const bool hex = pos < text.size() && (text[pos] == u'x' || text[pos] == u'X');
    if (hex)
        ++pos;
    const qsizetype digitsStart = pos;
    quint64 number = 0;
    // The cap keeps a long run of digits from overflowing. 0x110000 is just past the last Unicode
    // character, and further digits leave the number at the cap, so it ends as U+FFFD.
    for (int digit = 0; pos < text.size() && (digit = DigitValue(text[pos], hex)) >= 0; ++pos)
        number = std::min<quint64>(number * (hex ? 16 : 10) + quint64(digit), 0x110000);
    // "&#;" and "&#x" have no digits and stay text.
    if (pos == digitsStart)
        return 0;
    // The ";" is optional for a number, unlike for a name. "&#10003;" gives length 8 and U+2713;
    // without the ";" the length is 7.
    if (pos < text.size() && text[pos] == u';')
        ++pos;
    character = NumericReferenceCharacter(char32_t(number));
    return pos - at;
}

// Reads a named reference at "&" (with its ";"); gives its length (0 when none) and its character.
qsizetype ReadNamedReference(QStringView text, qsizetype at, char32_t& character) {
    const qsizetype semicolon = text.indexOf(u';', at + 1);
    // Leaves room for names of up to seven characters, while the longest in the table have six. A
    // plain "&" with a distant ";" thus costs no string and no lookup.
    if (semicolon < 0 || semicolon - at > 8)
        return 0;
    const auto found = NamedReferences().constFind(text.mid(at + 1, semicolon - at - 1).toString());
    if (found == NamedReferences().constEnd())
        return 0;
    character = *found;
    return semicolon + 1 - at;
}

} // namespace

// Works in one pass and does not read its own output again, so "&amp;lt;" becomes "&lt;" and not
// "<".
QString DecodeCharacterReferences(QStringView text) {
    QString decoded;
    decoded.reserve(text.size());
    qsizetype pos = 0;
    while (pos < text.size()) {
        const qsizetype amp = text.indexOf(u'&', pos);
        if (amp < 0) {
            decoded += text.mid(pos);
            break;
        }
        decoded += text.mid(pos, amp - pos);
        char32_t character = 0;
        const bool numeric = amp + 1 < text.size() && text[amp + 1] == u'#';
        const qsizetype length =
            numeric ? ReadNumericReference(text, amp, character) : ReadNamedReference(text, amp, character);
        // No reference here: the "&" is kept and the search resumes right after it, so the
        // characters that follow are copied as ordinary text.
        if (length == 0) {
            decoded += u'&';
            pos = amp + 1;
            continue;
        }
        // A character above U+FFFF becomes two UTF-16 units, so it cannot be appended as a single
        // QChar.
        decoded += QString::fromUcs4(&character, 1);
        pos = amp + length;
    }
    return decoded;
}

} // namespace cvSupp
