#include "ServerBlocks.h"

#include <QStringDecoder>
#include <QStringView>

namespace Platform::Html::ServerBlocks {

namespace {

constexpr QLatin1String markText("tamsel-block:");
const QString mark = markText;
const QString openMark = QLatin1String("<!--") + mark;

bool isSpace(char16_t c) {
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f';
}

bool isAsciiLetter(char16_t c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

// Whether a block opens at i: "<%", "<?=", "<?" and a blank, or "<?php" (in any case) and a blank.
template <typename CharAt> bool opensBlock(const CharAt& at, qsizetype size, qsizetype i) {
    if (i + 2 >= size || at(i) != u'<')
        return false;
    const char16_t second = at(i + 1);
    if (second == u'%')
        return true;
    if (second != u'?')
        return false;
    const char16_t third = at(i + 2);
    if (third == u'=' || isSpace(third))
        return true;
    return i + 5 < size && (third | 0x20) == u'p' && (at(i + 3) | 0x20) == u'h' &&
           (at(i + 4) | 0x20) == u'p' && isSpace(at(i + 5));
}

// Text or bytes, read one character at a time.
struct TextView {
    const QString& text;
    qsizetype size() const { return text.size(); }
    char16_t operator()(qsizetype i) const { return text.at(i).unicode(); }
    qsizetype find(char16_t c, qsizetype from) const { return text.indexOf(QChar(c), from); }
};

struct BytesView {
    const QByteArray& bytes;
    qsizetype size() const { return bytes.size(); }
    char16_t operator()(qsizetype i) const { return static_cast<unsigned char>(bytes.at(i)); }
    qsizetype find(char16_t c, qsizetype from) const { return bytes.indexOf(static_cast<char>(c), from); }
};

template <typename View> bool follows(const View& at, qsizetype i, QLatin1String what) {
    if (i + what.size() > at.size())
        return false;
    for (qsizetype k = 0; k < what.size(); ++k)
        if (at(i + k) != static_cast<unsigned char>(what.at(k).toLatin1()))
            return false;
    return true;
}

// Whether a block opens anywhere, or a comment begins like a block's ("<!--tamsel-block:" or
// "<!tamsel-block:"). "%", "?" and "!" are far rarer in pages than "<", so they are looked for.
template <typename View> bool holdsIn(const View& at) {
    for (qsizetype i = at.find(u'%', 1); i >= 0; i = at.find(u'%', i + 1))
        if (at(i - 1) == u'<' && opensBlock(at, at.size(), i - 1))
            return true;
    for (qsizetype i = at.find(u'?', 1); i >= 0; i = at.find(u'?', i + 1))
        if (at(i - 1) == u'<' && opensBlock(at, at.size(), i - 1))
            return true;
    for (qsizetype i = at.find(u'!', 1); i >= 0; i = at.find(u'!', i + 1))
        if (at(i - 1) == u'<' && ((follows(at, i + 1, QLatin1String("--")) && follows(at, i + 3, markText)) ||
                                  follows(at, i + 1, markText)))
            return true;
    return false;
}

bool holds(const QString& text) {
    return holdsIn(TextView{text});
}

// A block's text as a comment can hold it.
void appendEscaped(QString& out, QStringView block) {
    for (qsizetype i = 0; i < block.size(); ++i) {
        const QChar c = block.at(i);
        if (c == u'&')
            out += QLatin1String("&amp;");
        else if (c == u'-' && i + 1 < block.size() && block.at(i + 1) == u'-')
            out += QLatin1String("&#45;");
        else
            out += c;
    }
}

void appendUnescaped(QString& out, QStringView text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QStringView rest = text.sliced(i);
        if (rest.startsWith(QLatin1String("&amp;"))) {
            out += u'&';
            i += 4;
        } else if (rest.startsWith(QLatin1String("&#45;"))) {
            out += u'-';
            i += 4;
        } else {
            out += text.at(i);
        }
    }
}

// The first place at or after a position where a text occurs, remembered: the reader only moves
// forward, so an unclosed block is looked for once, not once for every place that opens it.
class Finder {
public:
    Finder(const QString& text, QString what) : m_text(text), m_what(std::move(what)) {}
    qsizetype from(qsizetype position) {
        if (m_searched && position >= m_searchedFrom && (m_found < 0 || m_found >= position))
            return m_found;
        m_searched = true;
        m_searchedFrom = position;
        m_found = m_text.indexOf(m_what, position);
        return m_found;
    }

private:
    const QString& m_text;
    QString m_what;
    bool m_searched = false;
    qsizetype m_searchedFrom = 0;
    qsizetype m_found = -1;
};

// Reads HTML as the engine's parser tokenises it, far enough to tell where the parser would make
// text of a block (between tags, in tables, before the document element) and where it keeps the
// block's text as it is (in tags, raw text, title and textarea text, comments).
class Hider {
public:
    explicit Hider(const QString& html) : m_in(html), m_size(html.size()) {
        m_out.reserve(m_size + m_size / 8);
    }

    QString run() {
        while (m_pos < m_size) {
            const qsizetype open = m_in.indexOf(u'<', m_pos);
            if (open < 0) {
                copy(m_size);
                break;
            }
            copy(open);
            markup();
        }
        return m_out;
    }

    // The end of the block that opens at i (after its closing delimiter), or -1.
    qsizetype blockEnd(qsizetype i) {
        if (!opensBlock(TextView{m_in}, m_size, i))
            return -1;
        if (m_in.at(i + 1) == u'?') {
            const qsizetype close = m_phpClose.from(i + 2);
            return close < 0 ? -1 : close + 2;
        }
        if (QStringView(m_in).sliced(i).startsWith(QLatin1String("<%--"))) {
            const qsizetype close = m_commentClose.from(i + 4);
            if (close >= 0)
                return close + 4;
        }
        const qsizetype close = m_aspClose.from(i + 2);
        return close < 0 ? -1 : close + 2;
    }

private:
    char16_t at(qsizetype i) const { return i < m_size ? m_in.at(i).unicode() : u'\0'; }
    bool startsWith(qsizetype i, QLatin1String text) const {
        return i <= m_size && QStringView(m_in).sliced(i).startsWith(text);
    }
    void copy(qsizetype to) {
        m_out += QStringView(m_in).sliced(m_pos, to - m_pos);
        m_pos = to;
    }
    void skipSpaces() {
        qsizetype k = m_pos;
        while (k < m_size && isSpace(at(k)))
            ++k;
        copy(k);
    }
    // Copies a block as it is when one opens here.
    bool skipBlock() {
        const qsizetype end = blockEnd(m_pos);
        if (end < 0)
            return false;
        copy(end);
        return true;
    }

    // At "<".
    void markup() {
        const qsizetype end = blockEnd(m_pos);
        if (end >= 0)
            return block(end);
        const char16_t next = at(m_pos + 1);
        if (startsWith(m_pos, QLatin1String("<!--")))
            return comment();
        if (next == u'!')
            return bogusComment(m_pos + 2);
        if (next == u'?')
            return bogusComment(m_pos + 1);
        if (next == u'/') {
            const char16_t after = at(m_pos + 2);
            if (isAsciiLetter(after))
                return tag(true);
            if (after == u'>')
                return copy(m_pos + 3);
            if (m_pos + 2 >= m_size)
                return copy(m_size);
            return bogusComment(m_pos + 2);
        }
        if (isAsciiLetter(next))
            return tag(false);
        copy(m_pos + 1);
    }

    void block(qsizetype end) {
        m_out += openMark;
        appendEscaped(m_out, QStringView(m_in).sliced(m_pos, end - m_pos));
        m_out += QLatin1String("-->");
        m_pos = end;
    }

    // A comment of the page's own that begins like a block's is marked as its own.
    void markOwnComment(qsizetype dataStart) {
        copy(dataStart);
        if (!QStringView(m_in).sliced(dataStart).startsWith(mark))
            return;
        m_out += mark;
        m_out += u'!';
        m_pos += mark.size();
    }

    void comment() {
        const qsizetype dataStart = m_pos + 4;
        if (at(dataStart) == u'>')
            return copy(dataStart + 1);
        if (startsWith(dataStart, QLatin1String("->")))
            return copy(dataStart + 2);
        markOwnComment(dataStart);
        for (qsizetype k = m_in.indexOf(QLatin1String("--"), dataStart); k >= 0;
             k = m_in.indexOf(QLatin1String("--"), k + 1)) {
            if (at(k + 2) == u'>')
                return copy(k + 3);
            if (at(k + 2) == u'!' && at(k + 3) == u'>')
                return copy(k + 4);
        }
        copy(m_size);
    }

    void bogusComment(qsizetype dataStart) {
        markOwnComment(dataStart);
        const qsizetype close = m_in.indexOf(u'>', m_pos);
        copy(close < 0 ? m_size : close + 1);
    }

    void tag(bool endTag) {
        const qsizetype nameStart = m_pos + (endTag ? 2 : 1);
        qsizetype k = nameStart;
        while (k < m_size && !isSpace(at(k)) && at(k) != u'/' && at(k) != u'>')
            ++k;
        const QString name = m_in.sliced(nameStart, k - nameStart).toLower();
        copy(k);
        attributes();
        if (endTag)
            return;
        static const QStringList textElements{QStringLiteral("script"),  QStringLiteral("style"),
                                              QStringLiteral("xmp"),     QStringLiteral("iframe"),
                                              QStringLiteral("noembed"), QStringLiteral("noframes"),
                                              QStringLiteral("title"),   QStringLiteral("textarea")};
        if (name == QLatin1String("plaintext"))
            copy(m_size);
        else if (textElements.contains(name))
            textUntilEndTag(name);
    }

    void attributes() {
        while (m_pos < m_size) {
            const char16_t c = at(m_pos);
            if (c == u'>')
                return copy(m_pos + 1);
            if (isSpace(c) || c == u'/') {
                copy(m_pos + 1);
                continue;
            }
            if (skipBlock())
                continue;
            qsizetype k = m_pos + 1;
            while (k < m_size && !isSpace(at(k)) && at(k) != u'/' && at(k) != u'>' && at(k) != u'=' &&
                   blockEnd(k) < 0)
                ++k;
            copy(k);
            skipSpaces();
            if (at(m_pos) != u'=')
                continue;
            copy(m_pos + 1);
            skipSpaces();
            value();
        }
    }

    // An attribute's value; a block in it is read whole, quotes and all.
    void value() {
        const char16_t quote = at(m_pos);
        const bool quoted = quote == u'"' || quote == u'\'';
        qsizetype k = quoted ? m_pos + 1 : m_pos;
        while (k < m_size && (quoted ? at(k) != quote : !isSpace(at(k)) && at(k) != u'>')) {
            const qsizetype end = blockEnd(k);
            k = end >= 0 ? end : k + 1;
        }
        copy(quoted ? qMin(k + 1, m_size) : k);
    }

    // The text of an element whose content the parser does not read as tags, up to its end tag.
    void textUntilEndTag(const QString& name) {
        for (qsizetype k = m_in.indexOf(QLatin1String("</"), m_pos); k >= 0;
             k = m_in.indexOf(QLatin1String("</"), k + 2)) {
            if (!QStringView(m_in).sliced(k + 2).startsWith(name, Qt::CaseInsensitive))
                continue;
            const char16_t after = at(k + 2 + name.size());
            if (isSpace(after) || after == u'/' || after == u'>')
                return copy(k);
        }
        copy(m_size);
    }

    const QString& m_in;
    const qsizetype m_size;
    QString m_out;
    qsizetype m_pos = 0;
    Finder m_aspClose{m_in, QStringLiteral("%>")};
    Finder m_commentClose{m_in, QStringLiteral("--%>")};
    Finder m_phpClose{m_in, QStringLiteral("?>")};
};

} // namespace

QString markData() {
    return mark;
}

QString hide(const QString& html) {
    if (!holds(html))
        return html;
    return Hider(html).run();
}

QString show(const QString& html) {
    if (!html.contains(mark))
        return html;
    QString out;
    out.reserve(html.size());
    const QStringView text(html);
    qsizetype pos = 0;
    for (qsizetype i = html.indexOf(mark); i >= 0; i = html.indexOf(mark, pos)) {
        const qsizetype after = i + mark.size();
        const bool comment = i - 4 >= pos && text.sliced(i - 4, 4) == QLatin1String("<!--");
        const bool bogus = !comment && i - 2 >= pos && text.sliced(i - 2, 2) == QLatin1String("<!");
        const char16_t next = after < html.size() ? html.at(after).unicode() : u'\0';
        if ((comment || bogus) && next == u'!') {
            out += text.sliced(pos, after - pos);
            pos = after + 1;
            continue;
        }
        const qsizetype close = comment && next == u'<' ? html.indexOf(QLatin1String("-->"), after) : -1;
        if (close >= 0) {
            out += text.sliced(pos, i - 4 - pos);
            appendUnescaped(out, text.sliced(after, close - after));
            pos = close + 3;
            continue;
        }
        out += text.sliced(pos, after - pos);
        pos = after;
    }
    out += text.sliced(pos);
    return out;
}

QString hideCommentText(const QString& text) {
    if (holds(text) && Hider(text).blockEnd(0) == text.size())
        return hide(text); // the comment becomes the block
    const bool wrapped =
        text.size() >= 7 && text.startsWith(QLatin1String("<!--")) && text.endsWith(QLatin1String("-->"));
    const QString data = wrapped ? text.sliced(4, text.size() - 7) : text;
    if (!data.startsWith(mark))
        return text;
    return QLatin1String("<!--") + mark + u'!' + data.sliced(mark.size()) + QLatin1String("-->");
}

bool isHtmlProperty(const QString& name, const QString& tagName) {
    return name.compare(QLatin1String("outerHTML"), Qt::CaseInsensitive) == 0 ||
           name.compare(QLatin1String("innerHTML"), Qt::CaseInsensitive) == 0 ||
           (tagName == QLatin1String("!") && name.compare(QLatin1String("text"), Qt::CaseInsensitive) == 0);
}

bool mayHold(const QByteArray& bytes) {
    const bool littleEndian = bytes.startsWith("\xff\xfe");
    if (littleEndian || bytes.startsWith("\xfe\xff")) {
        QStringDecoder decoder(littleEndian ? QStringDecoder::Utf16LE : QStringDecoder::Utf16BE);
        return holds(decoder(bytes));
    }
    return holdsIn(BytesView{bytes});
}

} // namespace Platform::Html::ServerBlocks
