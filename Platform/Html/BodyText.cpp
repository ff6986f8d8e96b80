#include "BodyText.h"

#include "ServerBlocks.h"

#include <QList>
#include <QVarLengthArray>
#include <array>
#include <string_view>

namespace Platform::Html {

namespace {

// The blanks beyond ASCII that the page's scripts know (\s).
bool isWideScriptBlank(char16_t c) {
    switch (c) {
    case 0xA0:
    case 0x1680:
    case 0x2028:
    case 0x2029:
    case 0x202F:
    case 0x205F:
    case 0x3000:
    case 0xFEFF:
        return true;
    default:
        return c >= 0x2000 && c <= 0x200A;
    }
}

// The blanks the page's scripts know (\s): runs of them become one space outside preformatted
// text.
inline bool isScriptBlank(char16_t c) {
    return c < 0x80 ? c == 0x20 || (c >= 0x09 && c <= 0x0D) : isWideScriptBlank(c);
}

bool isTagSpace(char16_t c) {
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f';
}

bool isAsciiLetter(char16_t c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

// The text of the body counted as it comes, character by character, as the page counts the text
// of a range: its length once the blanks that the text drops are gone (spaces before a line
// break, line breaks and a space at its end) and its words (runs of characters other than a
// space, a tab, CR and LF).
class TextTally {
public:
    void add(char16_t c) {
        const bool blank = c == 32 || c == 9 || c == 13 || c == 10;
        if (!blank && !m_inWord)
            ++m_words;
        m_inWord = !blank;
        if (c == 10 && m_cr) {
            m_dropped += m_crSpaces;
            m_breaks = m_crBreaks + 1;
            m_cr = false;
        } else if (c == 13) {
            m_crSpaces = m_spaces;
            m_crBreaks = m_breaks;
            m_cr = true;
            m_spaces = 0;
            m_breaks = 0;
        } else {
            m_cr = false;
            if (c == 32) {
                ++m_spaces;
            } else {
                m_spaces = 0;
                m_breaks = 0;
            }
        }
        ++m_length;
        m_beforeLast = m_last;
        m_last = c;
    }
    // A run of characters none of which is a space, a tab, CR or LF: what add does for each of
    // them, at once.
    void addWord(const char16_t* run, qsizetype n) {
        if (!m_inWord)
            ++m_words;
        m_inWord = true;
        m_cr = false;
        m_spaces = 0;
        m_breaks = 0;
        m_length += n;
        m_beforeLast = n >= 2 ? run[n - 2] : m_last;
        m_last = run[n - 1];
    }
    bool isEmpty() const { return m_last < 0; }
    bool endsWithLineBreak() const { return m_beforeLast == 13 && m_last == 10; }
    // The last character, -1 for none.
    int last() const { return m_last; }
    BodyText::Counts counts() const {
        qint64 length = m_length - m_dropped;
        if (m_spaces == 0 && !m_cr && m_breaks > 0)
            length -= 2 * m_breaks;
        else if (m_spaces > 0)
            length -= 1;
        return {length, m_words};
    }

private:
    qint64 m_length = 0;
    qint64 m_dropped = 0; // spaces before a line break
    qint64 m_words = 0;
    bool m_inWord = false;
    qint64 m_spaces = 0; // the spaces at the end
    qint64 m_breaks = 0; // the line breaks at the end, before those spaces
    bool m_cr = false;   // the last character is a CR
    qint64 m_crSpaces = 0;
    qint64 m_crBreaks = 0;
    int m_last = -1;
    int m_beforeLast = -1;
};

// Whether two names are the same in any case of their ASCII letters, as HTML compares element
// names.
bool sameName(QStringView a, QStringView b) {
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        char16_t x = a.at(i).unicode();
        char16_t y = b.at(i).unicode();
        if (x == y)
            continue;
        if (x >= u'A' && x <= u'Z')
            x += u'a' - u'A';
        if (y >= u'A' && y <= u'Z')
            y += u'a' - u'A';
        if (x != y)
            return false;
    }
    return true;
}

// What an element does to the text around it.
enum Kind : quint8 {
    Plain = 0,
    Block = 1,  // a line break before and after it (BR: before only)
    Cell = 2,   // a blank before it when the text does not end with one
    Pre = 4,    // its text keeps its blanks
    Break = 8,  // BR
    Hidden = 16 // its text is not part of the page's text (SCRIPT, STYLE, TITLE)
};

// The walk of the body's contents in document order, as the page reads the text of a range.
class Walk {
public:
    void text(QStringView data) {
        if (data.isEmpty())
            return;
        if (m_pre > 0) {
            for (const QChar c : data)
                m_out.add(c.unicode());
            return;
        }
        // A run of blanks becomes one space, which is dropped at the start of the text, after a
        // space and after a line break; the characters between the runs are taken whole.
        const char16_t* p = data.utf16();
        const char16_t* const end = p + data.size();
        while (p < end) {
            const char16_t* q = p + 1;
            if (isScriptBlank(*p)) {
                while (q < end && isScriptBlank(*q))
                    ++q;
                const int last = m_out.last();
                if (last >= 0 && last != 32 && last != 10)
                    m_out.add(u' ');
            } else {
                while (q < end && !isScriptBlank(*q))
                    ++q;
                m_out.addWord(p, q - p);
            }
            p = q;
        }
    }
    void enter(quint8 kind) {
        if (kind & Block)
            lineBreak();
        if ((kind & Cell) && !m_out.isEmpty() && !isScriptBlank(static_cast<char16_t>(m_out.last())))
            m_out.add(u' ');
        if (kind & Pre)
            ++m_pre;
    }
    void leave(quint8 kind) {
        if (kind & Pre)
            --m_pre;
        if ((kind & Block) && !(kind & Break))
            lineBreak();
    }
    BodyText::Counts counts() const { return m_out.counts(); }

private:
    void lineBreak() {
        if (!m_out.isEmpty() && !m_out.endsWithLineBreak()) {
            m_out.add(u'\r');
            m_out.add(u'\n');
        }
    }

    TextTally m_out;
    int m_pre = 0;
};

enum class Space { Html, Svg, MathMl };

// Whether the name is the lower-case one in any case of its ASCII letters, as HTML compares
// element and attribute names.
bool is(QStringView name, QLatin1String lower) {
    if (name.size() != lower.size())
        return false;
    for (qsizetype i = 0; i < name.size(); ++i) {
        char16_t c = name.at(i).unicode();
        if (c >= u'A' && c <= u'Z')
            c += u'a' - u'A';
        if (c != static_cast<unsigned char>(lower.at(i).toLatin1()))
            return false;
    }
    return true;
}

// What a name means to the reader in HTML's namespace, all found with one look-up.
enum NameFlag : quint32 {
    // What the element does to the text around it (Kind).
    BlockName = Block,
    CellName = Cell,
    PreName = Pre,
    BreakName = Break,
    HiddenName = Hidden,
    VoidName = 1U << 8,      // written without an end tag and without content
    RawTextName = 1U << 9,   // its text is written as it is, up to its end tag
    HeldTextName = 1U << 10, // TEXTAREA and TITLE: escaped text, server blocks as they are
    NoscriptName = 1U << 11, // raw text when the page runs scripts
    NewlineName = 1U << 12,  // the parser swallows a newline right after its start tag
    TemplateName = 1U << 13,
    HtmlName = 1U << 14,
    BodyName = 1U << 15, // BODY or FRAMESET
    SvgName = 1U << 16,
    MathName = 1U << 17,
    KindMask = 0xFF
};

// A name of at most 16 ASCII characters as two numbers, its first eight characters and the rest.
struct PackedName {
    quint64 first = 0;
    quint64 rest = 0;
    constexpr bool operator==(const PackedName&) const = default;
};

constexpr PackedName packedName(std::string_view name) {
    PackedName packed;
    for (std::size_t i = 0; i < name.size(); ++i) {
        quint64& part = i < 8 ? packed.first : packed.rest;
        part |= static_cast<quint64>(static_cast<unsigned char>(name[i])) << (8 * (i % 8));
    }
    return packed;
}

struct NamedFlags {
    std::string_view name;
    quint32 flags;
};

const NamedFlags kNames[] = {
    // Elements that break the text into lines.
    {"p", BlockName},
    {"div", BlockName},
    {"h1", BlockName},
    {"h2", BlockName},
    {"h3", BlockName},
    {"h4", BlockName},
    {"h5", BlockName},
    {"h6", BlockName},
    {"li", BlockName},
    {"tr", BlockName},
    {"table", BlockName},
    {"br", BlockName | BreakName | VoidName},
    {"blockquote", BlockName},
    {"pre", BlockName | PreName | NewlineName},
    {"ul", BlockName},
    {"ol", BlockName},
    {"address", BlockName},
    {"center", BlockName},
    {"form", BlockName},
    {"hr", BlockName | VoidName},
    {"dd", BlockName},
    {"dt", BlockName},
    {"dl", BlockName},
    {"caption", BlockName},
    {"td", CellName},
    {"th", CellName},
    // Elements whose text is read in a way of its own.
    {"textarea", PreName | HeldTextName | NewlineName},
    {"listing", NewlineName},
    {"script", HiddenName | RawTextName},
    {"style", HiddenName | RawTextName},
    {"title", HiddenName | HeldTextName},
    {"xmp", RawTextName},
    {"iframe", RawTextName},
    {"noembed", RawTextName},
    {"noframes", RawTextName},
    {"plaintext", RawTextName},
    {"noscript", NoscriptName},
    {"template", TemplateName},
    // The root, the body, and the roots of other namespaces.
    {"html", HtmlName},
    {"body", BodyName},
    {"frameset", BodyName},
    {"svg", SvgName},
    {"math", MathName},
    // The other elements without content.
    {"area", VoidName},
    {"base", VoidName},
    {"basefont", VoidName},
    {"bgsound", VoidName},
    {"col", VoidName},
    {"embed", VoidName},
    {"frame", VoidName},
    {"image", VoidName},
    {"img", VoidName},
    {"input", VoidName},
    {"keygen", VoidName},
    {"link", VoidName},
    {"meta", VoidName},
    {"param", VoidName},
    {"source", VoidName},
    {"track", VoidName},
    {"wbr", VoidName},
};

constexpr qsizetype kLongestName = 10;

// The flags of an element's name in HTML's namespace (its ASCII letters in any case); 0 for a
// name the reader knows nothing of.
quint32 flagsOfName(QStringView name) {
    if (name.isEmpty() || name.size() > kLongestName)
        return 0;
    PackedName key;
    for (qsizetype i = 0; i < name.size(); ++i) {
        char16_t c = name.at(i).unicode();
        if (c >= 0x80 || c == 0)
            return 0;
        if (c >= u'A' && c <= u'Z')
            c += u'a' - u'A';
        quint64& part = i < 8 ? key.first : key.rest;
        part |= static_cast<quint64>(c) << (8 * (i % 8));
    }
    // The names by their length, so that a name is compared only with those as long.
    struct Known {
        PackedName name;
        quint32 flags;
    };
    static const auto byLength = [] {
        std::array<QVarLengthArray<Known, 24>, kLongestName + 1> lists;
        for (const NamedFlags& named : kNames)
            lists[named.name.size()].append(Known{packedName(named.name), named.flags});
        return lists;
    }();
    for (const Known& known : byLength[static_cast<std::size_t>(name.size())])
        if (known.name == key)
            return known.flags;
    return 0;
}

struct Open {
    QStringView name;
    Space space = Space::Html;
    quint8 kind = Plain;
    bool htmlInside = false; // its child elements are HTML's unless they say otherwise
    bool entered = false;    // its start was counted
    bool skipped = false;    // its content is not the document's (a template's)
};

// Where a text next holds a string, from a place on: the last answer is kept, so that asking
// again from further on costs nothing until that place is passed (a page may open many blocks
// that nothing closes, each looking for the same end).
class Finder {
public:
    Finder(QStringView text, QLatin1String what) : m_text(text), m_what(what) {}
    qsizetype from(qsizetype i) {
        if (m_asked >= 0 && i >= m_asked && (m_found < 0 || i <= m_found))
            return m_found;
        m_asked = i;
        m_found = m_text.indexOf(m_what, i);
        return m_found;
    }

private:
    QStringView m_text;
    QLatin1String m_what;
    qsizetype m_asked = -1;
    qsizetype m_found = -1;
};

// The written page read from its start: the elements as they open and end, the text between
// them.
class Reader {
public:
    Reader(QStringView text, bool scripting) : m_t(text), m_n(text.size()), m_scripting(scripting) {}

    BodyText::Counts run() {
        while (m_i < m_n && !m_done) {
            const qsizetype open = find(u'<', m_i, m_n);
            if (open > m_i)
                escapedText(m_i, open);
            m_i = open;
            if (m_i < m_n)
                markup();
        }
        return m_walk.counts();
    }

private:
    char16_t at(qsizetype i) const { return i < m_n ? m_p[i] : u'\0'; }
    // Where the character next stands from "from" on, before "to"; "to" when it does not. Tags
    // and the text between them are short: a plain loop finds the character sooner than a call.
    qsizetype find(char16_t c, qsizetype from, qsizetype to) const {
        const char16_t* const end = m_p + to;
        for (const char16_t* p = m_p + from; p < end; ++p)
            if (*p == c)
                return p - m_p;
        return to;
    }
    bool counting() const { return m_body > 0 && m_skip == 0 && !m_done; }

    // The end of the block that opens at i (after its closing delimiter), or -1.
    qsizetype blockEnd(qsizetype i) {
        const char16_t next = at(i + 1);
        if ((next != u'%' && next != u'?') || !ServerBlocks::opensAt(m_t, i))
            return -1;
        if (at(i + 1) == u'?') {
            const qsizetype close = m_phpClose.from(i + 2);
            return close < 0 ? -1 : close + 2;
        }
        if (m_t.sliced(i).startsWith(QLatin1String("<%--"))) {
            const qsizetype close = m_commentClose.from(i + 4);
            if (close >= 0)
                return close + 4;
        }
        const qsizetype close = m_aspClose.from(i + 2);
        return close < 0 ? -1 : close + 2;
    }

    // A character reference at i: its length, and its text in text; 0 for none.
    qsizetype reference(qsizetype i, QString& text) const {
        static const std::array<std::pair<QLatin1String, char16_t>, 6> named{
            {{QLatin1String("&amp;"), u'&'},
             {QLatin1String("&lt;"), u'<'},
             {QLatin1String("&gt;"), u'>'},
             {QLatin1String("&nbsp;"), u'\u00a0'},
             {QLatin1String("&quot;"), u'"'},
             {QLatin1String("&apos;"), u'\''}}};
        const QStringView rest = m_t.sliced(i, std::min<qsizetype>(m_n - i, 12));
        for (const auto& [name, c] : named)
            if (rest.startsWith(name)) {
                text = QChar(c);
                return name.size();
            }
        if (at(i + 1) != u'#')
            return 0;
        const bool hex = (at(i + 2) | 0x20) == u'x';
        qsizetype k = i + (hex ? 3 : 2);
        char32_t value = 0;
        const qsizetype digits = k;
        for (; k < m_n && k - digits < 8; ++k) {
            const char16_t c = at(k);
            int digit = -1;
            if (c >= u'0' && c <= u'9')
                digit = c - u'0';
            else if (hex && (c | 0x20) >= u'a' && (c | 0x20) <= u'f')
                digit = (c | 0x20) - u'a' + 10;
            if (digit < 0)
                break;
            value = value * (hex ? 16 : 10) + static_cast<char32_t>(digit);
        }
        if (k == digits || at(k) != u';' || value > 0x10FFFF)
            return 0;
        text = QString::fromUcs4(&value, 1);
        return k + 1 - i;
    }

    // Text where references stand for characters, up to "to".
    void escapedText(qsizetype from, qsizetype to) {
        if (!counting())
            return;
        qsizetype i = from;
        QString character;
        while (i < to) {
            const qsizetype amp = find(u'&', i, to);
            m_walk.text(m_t.sliced(i, amp - i));
            i = amp;
            if (i >= to)
                break;
            const qsizetype length = reference(i, character);
            if (length > 0 && i + length <= to) {
                m_walk.text(character);
                i += length;
            } else {
                m_walk.text(m_t.sliced(i, 1));
                ++i;
            }
        }
    }

    // The text of a TEXTAREA or TITLE: escaped, but the server script blocks it holds are
    // written as they are.
    void heldText(qsizetype from, qsizetype to) {
        qsizetype i = from;
        while (i < to) {
            const qsizetype lt = find(u'<', i, to);
            escapedText(i, lt);
            i = lt;
            if (i >= to)
                break;
            const qsizetype end = blockEnd(i);
            const qsizetype stop = end >= 0 && end <= to ? end : i + 1;
            m_walk.text(m_t.sliced(i, stop - i));
            i = stop;
        }
    }

    // Where the end tag of the element (its name, in any case) begins; the end of the text when
    // there is none.
    qsizetype endTagOf(QStringView name, qsizetype from) const {
        for (qsizetype k = m_t.indexOf(QLatin1String("</"), from); k >= 0;
             k = m_t.indexOf(QLatin1String("</"), k + 2)) {
            const qsizetype after = k + 2 + name.size();
            if (after <= m_n && sameName(m_t.sliced(k + 2, name.size()), name) &&
                (after == m_n || isTagSpace(at(after)) || at(after) == u'/' || at(after) == u'>'))
                return k;
        }
        return m_n;
    }
    // Past the tag that begins at i.
    qsizetype pastTag(qsizetype i) const {
        const qsizetype close = find(u'>', i, m_n);
        return close < m_n ? close + 1 : m_n;
    }

    void markup() {
        const qsizetype i = m_i;
        if (const qsizetype end = blockEnd(i); end >= 0) {
            m_i = end; // a block the document holds as a comment
            return;
        }
        if (at(i + 1) == u'!' && at(i + 2) == u'-' && at(i + 3) == u'-') {
            const qsizetype close = m_t.indexOf(QLatin1String("-->"), i + 4);
            m_i = close < 0 ? m_n : close + 3;
            return;
        }
        const char16_t next = at(i + 1);
        if (next == u'/' && isAsciiLetter(at(i + 2)))
            return endTag();
        if (next == u'!' || next == u'?' || next == u'/') {
            m_i = pastTag(i);
            return;
        }
        if (isAsciiLetter(next))
            return startTag();
        escapedText(i, i + 1);
        m_i = i + 1;
    }

    // A quoted value or a value without quotes, from i; past its end. Server script blocks in it
    // are written as they are, quotes and all.
    qsizetype pastValue(qsizetype i) {
        const char16_t quote = at(i);
        const bool quoted = quote == u'"' || quote == u'\'';
        qsizetype k = quoted ? i + 1 : i;
        while (k < m_n) {
            const char16_t c = at(k);
            if (quoted ? c == quote : (isTagSpace(c) || c == u'>'))
                return quoted ? k + 1 : k;
            if (c == u'<') {
                if (const qsizetype end = blockEnd(k); end >= 0) {
                    k = end;
                    continue;
                }
            }
            ++k;
        }
        return m_n;
    }

    void startTag() {
        qsizetype k = m_i + 1;
        while (k < m_n && !isTagSpace(at(k)) && at(k) != u'/' && at(k) != u'>')
            ++k;
        const QStringView name = m_t.sliced(m_i + 1, k - m_i - 1);
        bool selfClosing = false;
        bool htmlEncoding = false; // an encoding attribute that makes annotation-xml hold HTML
        for (;;) {
            while (k < m_n && isTagSpace(at(k)))
                ++k;
            if (k >= m_n)
                break;
            if (at(k) == u'>') {
                ++k;
                break;
            }
            if (at(k) == u'/') {
                selfClosing = at(k + 1) == u'>';
                ++k;
                continue;
            }
            const qsizetype nameStart = k;
            while (k < m_n && !isTagSpace(at(k)) && at(k) != u'/' && at(k) != u'>' && at(k) != u'=')
                ++k;
            const QStringView attribute = m_t.sliced(nameStart, k - nameStart);
            if (at(k) != u'=')
                continue;
            const qsizetype valueStart = k + 1;
            k = pastValue(valueStart);
            if (is(attribute, QLatin1String("encoding"))) {
                QStringView value = m_t.sliced(valueStart, k - valueStart);
                if (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\''))
                    value = value.sliced(1, value.size() - 2);
                htmlEncoding = is(value, QLatin1String("text/html")) ||
                               is(value, QLatin1String("application/xhtml+xml"));
            }
        }
        m_i = k;
        opened(name, selfClosing, htmlEncoding);
    }

    // The namespace of an element of that name (and flags in HTML's) opening here.
    Space spaceOf(QStringView name, quint32 flags) const {
        const auto htmlOrForeign = [flags] {
            if (flags & SvgName)
                return Space::Svg;
            if (flags & MathName)
                return Space::MathMl;
            return Space::Html;
        };
        if (m_open.isEmpty() || m_open.last().htmlInside)
            return htmlOrForeign();
        const Open& parent = m_open.last();
        if (parent.space == Space::MathMl) {
            if (parent.name == QLatin1String("annotation-xml") && (flags & SvgName))
                return Space::Svg;
            const bool textPoint = parent.name == QLatin1String("mi") || parent.name == QLatin1String("mo") ||
                                   parent.name == QLatin1String("mn") || parent.name == QLatin1String("ms") ||
                                   parent.name == QLatin1String("mtext");
            if (textPoint && name != QLatin1String("mglyph") && name != QLatin1String("malignmark"))
                return htmlOrForeign();
        }
        return parent.space;
    }

    void opened(QStringView name, bool selfClosing, bool htmlEncoding) {
        const quint32 named = flagsOfName(name);
        const Space space = spaceOf(name, named);
        // An element of another namespace does nothing to the text, its names being those of its
        // own namespace.
        const quint32 flags = space == Space::Html ? named : 0;
        if (m_open.isEmpty()) {
            // The root: only an HTML element has a body.
            if (!(flags & HtmlName) || selfClosing) {
                m_done = true;
                return;
            }
            m_open.append(Open{name, space, Plain, true, false, false});
            return;
        }
        if (m_body == 0 && m_open.size() == 1 && (flags & BodyName)) {
            m_open.append(Open{name, space, Plain, true, false, false});
            m_body = m_open.size();
            return;
        }
        const auto kind = static_cast<quint8>(flags & KindMask);
        const bool counted = counting();
        if ((flags & VoidName) || (space != Space::Html && selfClosing)) {
            if (counted) {
                m_walk.enter(kind);
                m_walk.leave(kind);
            }
            return;
        }
        const bool raw = (flags & RawTextName) || (m_scripting && (flags & NoscriptName));
        const bool held = flags & HeldTextName;
        if ((flags & NewlineName) && at(m_i) == u'\n')
            ++m_i;
        if (raw || held) {
            const qsizetype end = endTagOf(name, m_i);
            if (counted && !(kind & Hidden)) {
                m_walk.enter(kind);
                if (raw)
                    m_walk.text(m_t.sliced(m_i, end - m_i));
                else
                    heldText(m_i, end);
                m_walk.leave(kind);
            }
            m_i = end < m_n ? pastTag(end) : m_n;
            return;
        }
        Open element{name, space, kind, space == Space::Html, false, false};
        if (space == Space::Svg)
            element.htmlInside = name == QLatin1String("foreignObject") || name == QLatin1String("desc") ||
                                 name == QLatin1String("title");
        else if (space == Space::MathMl)
            element.htmlInside = name == QLatin1String("annotation-xml") && htmlEncoding;
        if (flags & TemplateName) {
            element.skipped = true;
            ++m_skip;
        } else if (counted) {
            element.entered = true;
            m_walk.enter(kind);
        }
        m_open.append(element);
    }

    void endTag() {
        qsizetype k = m_i + 2;
        while (k < m_n && !isTagSpace(at(k)) && at(k) != u'/' && at(k) != u'>')
            ++k;
        const QStringView name = m_t.sliced(m_i + 2, k - m_i - 2);
        m_i = pastTag(k);
        qsizetype match = m_open.size() - 1;
        while (match >= 0 && !sameName(m_open.at(match).name, name))
            --match;
        if (match < 0)
            return; // an end tag of nothing open
        while (m_open.size() > match) {
            const Open element = m_open.takeLast();
            if (element.entered)
                m_walk.leave(element.kind);
            if (element.skipped)
                --m_skip;
            if (m_open.size() < m_body || m_open.isEmpty())
                m_done = true;
        }
    }

    QStringView m_t;
    const char16_t* m_p = m_t.utf16();
    qsizetype m_n;
    Finder m_aspClose{m_t, QLatin1String("%>")};
    Finder m_commentClose{m_t, QLatin1String("--%>")};
    Finder m_phpClose{m_t, QLatin1String("?>")};
    qsizetype m_i = 0;
    bool m_scripting;
    QList<Open> m_open;
    qsizetype m_body = 0; // the number of open elements while the body is the innermost, 0 before
    int m_skip = 0;       // the templates open
    bool m_done = false;
    Walk m_walk;
};

} // namespace

BodyText::Counts BodyText::count(QStringView written, bool scripting) {
    return Reader(written, scripting).run();
}

} // namespace Platform::Html
