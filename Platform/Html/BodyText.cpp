#include "BodyText.h"

#include "ServerBlocks.h"

#include <QList>
#include <array>

namespace Platform::Html {

namespace {

// The blanks the page's scripts know (\s): runs of them become one space outside preformatted
// text.
bool isScriptBlank(char16_t c) {
    switch (c) {
    case 0x09:
    case 0x0A:
    case 0x0B:
    case 0x0C:
    case 0x0D:
    case 0x20:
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
        // Blanks collapse to one space; a space is dropped at the start of the text, after a
        // space and after a line break.
        bool first = true;
        bool inBlank = false;
        for (const QChar ch : data) {
            char16_t c = ch.unicode();
            if (isScriptBlank(c)) {
                if (inBlank)
                    continue;
                inBlank = true;
                c = u' ';
            } else {
                inBlank = false;
            }
            if (first) {
                first = false;
                const int last = m_out.last();
                if (c == u' ' && (last < 0 || last == 32 || last == 10))
                    continue;
            }
            m_out.add(c);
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

bool is(QStringView name, QLatin1String lower) {
    return name.size() == lower.size() && name.compare(lower, Qt::CaseInsensitive) == 0;
}

template <std::size_t N> bool isOneOf(QStringView name, const std::array<QLatin1String, N>& names) {
    for (const QLatin1String& n : names)
        if (is(name, n))
            return true;
    return false;
}

const std::array<QLatin1String, 24> blockNames{
    QLatin1String("p"),          QLatin1String("div"),    QLatin1String("h1"),    QLatin1String("h2"),
    QLatin1String("h3"),         QLatin1String("h4"),     QLatin1String("h5"),    QLatin1String("h6"),
    QLatin1String("li"),         QLatin1String("tr"),     QLatin1String("table"), QLatin1String("br"),
    QLatin1String("blockquote"), QLatin1String("pre"),    QLatin1String("ul"),    QLatin1String("ol"),
    QLatin1String("address"),    QLatin1String("center"), QLatin1String("form"),  QLatin1String("hr"),
    QLatin1String("dd"),         QLatin1String("dt"),     QLatin1String("dl"),    QLatin1String("caption")};

// Elements written without an end tag and without content.
const std::array<QLatin1String, 19> voidNames{
    QLatin1String("area"),   QLatin1String("base"),  QLatin1String("basefont"), QLatin1String("bgsound"),
    QLatin1String("br"),     QLatin1String("col"),   QLatin1String("embed"),    QLatin1String("frame"),
    QLatin1String("hr"),     QLatin1String("image"), QLatin1String("img"),      QLatin1String("input"),
    QLatin1String("keygen"), QLatin1String("link"),  QLatin1String("meta"),     QLatin1String("param"),
    QLatin1String("source"), QLatin1String("track"), QLatin1String("wbr")};

// Elements whose text is written as it is, up to their end tag.
const std::array<QLatin1String, 7> rawTextNames{
    QLatin1String("style"),   QLatin1String("script"),   QLatin1String("xmp"),      QLatin1String("iframe"),
    QLatin1String("noembed"), QLatin1String("noframes"), QLatin1String("plaintext")};

// What an element of the HTML namespace does to the text (its name compared as the page compares
// the upper-case names of such elements); an element of another namespace does nothing, its
// names being those of its own namespace.
quint8 kindOf(QStringView name, Space space) {
    if (space != Space::Html)
        return Plain;
    quint8 kind = isOneOf(name, blockNames) ? Block : Plain;
    if (is(name, QLatin1String("td")) || is(name, QLatin1String("th")))
        kind |= Cell;
    if (is(name, QLatin1String("pre")) || is(name, QLatin1String("textarea")))
        kind |= Pre;
    if (is(name, QLatin1String("br")))
        kind |= Break;
    if (is(name, QLatin1String("script")) || is(name, QLatin1String("style")) ||
        is(name, QLatin1String("title")))
        kind |= Hidden;
    return kind;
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
            qsizetype open = m_t.indexOf(u'<', m_i);
            if (open < 0)
                open = m_n;
            if (open > m_i)
                escapedText(m_i, open);
            m_i = open;
            if (m_i < m_n)
                markup();
        }
        return m_walk.counts();
    }

private:
    char16_t at(qsizetype i) const { return i < m_n ? m_t.at(i).unicode() : u'\0'; }
    bool counting() const { return m_body > 0 && m_skip == 0 && !m_done; }

    // The end of the block that opens at i (after its closing delimiter), or -1.
    qsizetype blockEnd(qsizetype i) {
        if (!ServerBlocks::opensAt(m_t, i))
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
            const qsizetype found = m_t.sliced(i, to - i).indexOf(u'&');
            const qsizetype amp = found < 0 ? to : i + found;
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
            const qsizetype found = m_t.sliced(i, to - i).indexOf(u'<');
            const qsizetype lt = found < 0 ? to : i + found;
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
            if (after <= m_n && m_t.sliced(k + 2, name.size()).compare(name, Qt::CaseInsensitive) == 0 &&
                (after == m_n || isTagSpace(at(after)) || at(after) == u'/' || at(after) == u'>'))
                return k;
        }
        return m_n;
    }
    // Past the tag that begins at i.
    qsizetype pastTag(qsizetype i) const {
        const qsizetype close = m_t.indexOf(u'>', i);
        return close < 0 ? m_n : close + 1;
    }

    void markup() {
        const qsizetype i = m_i;
        if (const qsizetype end = blockEnd(i); end >= 0) {
            m_i = end; // a block the document holds as a comment
            return;
        }
        if (m_t.sliced(i).startsWith(QLatin1String("<!--"))) {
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

    Space spaceOf(QStringView name) const {
        const auto htmlOrForeign = [&] {
            if (is(name, QLatin1String("svg")))
                return Space::Svg;
            if (is(name, QLatin1String("math")))
                return Space::MathMl;
            return Space::Html;
        };
        if (m_open.isEmpty() || m_open.last().htmlInside)
            return htmlOrForeign();
        const Open& parent = m_open.last();
        if (parent.space == Space::MathMl) {
            if (parent.name == QLatin1String("annotation-xml") && is(name, QLatin1String("svg")))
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
        const Space space = spaceOf(name);
        if (m_open.isEmpty()) {
            // The root: only an HTML element has a body.
            if (space != Space::Html || !is(name, QLatin1String("html")) || selfClosing) {
                m_done = true;
                return;
            }
            m_open.append(Open{name, space, Plain, true, false, false});
            return;
        }
        if (m_body == 0 && m_open.size() == 1 && space == Space::Html &&
            (is(name, QLatin1String("body")) || is(name, QLatin1String("frameset")))) {
            m_open.append(Open{name, space, Plain, true, false, false});
            m_body = m_open.size();
            return;
        }
        const quint8 kind = kindOf(name, space);
        const bool counted = counting();
        if ((space == Space::Html && isOneOf(name, voidNames)) || (space != Space::Html && selfClosing)) {
            if (counted) {
                m_walk.enter(kind);
                m_walk.leave(kind);
            }
            return;
        }
        if (space == Space::Html) {
            const bool raw =
                isOneOf(name, rawTextNames) || (m_scripting && is(name, QLatin1String("noscript")));
            const bool held = is(name, QLatin1String("textarea")) || is(name, QLatin1String("title"));
            if (raw || held) {
                if (held && is(name, QLatin1String("textarea")) && at(m_i) == u'\n')
                    ++m_i;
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
            if ((is(name, QLatin1String("pre")) || is(name, QLatin1String("listing"))) && at(m_i) == u'\n')
                ++m_i;
        }
        Open element{name, space, kind, space == Space::Html, false, false};
        if (space == Space::Svg)
            element.htmlInside = name == QLatin1String("foreignObject") || name == QLatin1String("desc") ||
                                 name == QLatin1String("title");
        else if (space == Space::MathMl)
            element.htmlInside = name == QLatin1String("annotation-xml") && htmlEncoding;
        if (space == Space::Html && is(name, QLatin1String("template"))) {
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
        while (match >= 0 && m_open.at(match).name.compare(name, Qt::CaseInsensitive) != 0)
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
