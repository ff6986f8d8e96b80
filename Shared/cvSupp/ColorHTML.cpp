/*
 * Adds colour switches to HTML source held as RTF, and takes them out again. Both directions cut
 * the text at its first zero byte, find the colour table, put a new one in its place and then copy
 * the rest while inserting or dropping switches. The work is done on bytes, and the result is
 * decoded to a QString only at the end. The order of the table's entries and the switch numbers 0
 * to 3 depend on each other and must change together.
 */
#include "ColorHTML.h"

#include "Platform/AnsiCodec.h"
#include "Platform/ComError.h"
#include "Platform/ErrorNumbers.h"

namespace cvSupp {

namespace {

const QByteArray colourTableStart = QByteArrayLiteral("{\\colortbl");
// Left without its closing brace so that Colorize can append three more entries while DeColorize
// closes it at once. Black is entry 0.
const QByteArray plainTable = QByteArrayLiteral("{\\colortbl\\red0\\green0\\blue0;");

// The text up to its first zero byte; an empty text is refused.
QByteArray checkedText(const QByteArray& text, const char* member) {
    const qsizetype zero = text.indexOf('\0');
    const QByteArray cut = zero < 0 ? text : text.left(zero);
    // Tested after the cut, so a text that starts with a zero byte is refused too.
    if (cut.isEmpty())
        throw Platform::ComError(Platform::ErrorNumbers::E_INVALIDARG, QStringLiteral("CvSupp.ColorHTML"),
                                 QString::fromLatin1(member));
    return cut;
}

// Red is the lowest byte: 0x00FF8000 gives red 0, green 128, blue 255. The top byte is ignored.
QByteArray entry(qint32 colour) {
    const auto value = static_cast<quint32>(colour);
    return "\\red" + QByteArray::number(value & 0xFF) + "\\green" + QByteArray::number((value >> 8) & 0xFF) +
           "\\blue" + QByteArray::number((value >> 16) & 0xFF) + ';';
}

// Where the text after the colour table that starts at start begins.
qsizetype afterTable(const QByteArray& text, qsizetype start) {
    const qsizetype close = text.indexOf('}', start);
    // Without a closing brace the table is taken to run to the end, leaving nothing to copy after
    // it.
    return close < 0 ? text.size() : close + 1;
}

// Whether the backslash at position is the start of a control word, not the second half of an
// escaped backslash ("\\" stands for a backslash of the text).
bool startsControlWord(const QByteArray& text, qsizetype position) {
    qsizetype before = 0;
    while (position - before - 1 >= 0 && text.at(position - before - 1) == '\\')
        ++before;
    // An even run of backslashes before this one consists of complete escaped pairs. With one
    // before it, this is the second half of a pair and cf is plain text.
    return before % 2 == 0;
}

} // namespace

QString ColorHTML::Colorize(const QByteArray& lpstrText, qint32 lClrValue, qint32 lClrProperty,
                            qint32 lClrTag, qint32) const {
    const QByteArray text = checkedText(lpstrText, "CColorHTML.Colorize");
    const qsizetype table = text.indexOf(colourTableStart);
    if (table < 0)
        return Platform::AnsiCodec::decode(text);

    QByteArray out;
    out.reserve(text.size() + text.size() / 2);
    out.append(text.constData(), table);
    // This order makes tag colour 1, property colour 2 and value colour 3, as the switches below
    // expect.
    out.append(plainTable + entry(lClrTag) + entry(lClrProperty) + entry(lClrValue) + "}\r\n");
    bool inTag = false;
    bool inQuote = false;
    for (qsizetype i = afterTable(text, table); i < text.size(); ++i) {
        // Inside a tag, a href="x" comes out as \cf1 a \cf2 href=\cf3 "x"\cf0, with the angle
        // brackets themselves left in colour 0.
        const char c = text.at(i);
        switch (c) {
        case '<':
            out.append(c);
            out.append("\\cf1 ");
            inTag = true;
            break;
        case '>':
            out.append("\\cf0 ");
            out.append(c);
            inTag = false;
            break;
        case ' ':
            out.append(c);
            // A blank in double quotes belongs to a value; switching there would give the rest of
            // the value the property colour.
            if (inTag && !inQuote)
                out.append("\\cf2 ");
            break;
        case '=':
            out.append(c);
            if (inTag)
                out.append("\\cf3 ");
            break;
        default:
            out.append(c);
            if (c == '"')
                inQuote = !inQuote;
            break;
        }
    }
    return Platform::AnsiCodec::decode(out);
}

QString ColorHTML::DeColorize(const QByteArray& lpstrText) const {
    const QByteArray text = checkedText(lpstrText, "CColorHTML.DeColorize");
    const qsizetype table = text.indexOf(colourTableStart);
    if (table < 0)
        return Platform::AnsiCodec::decode(text);

    QByteArray out;
    out.reserve(text.size());
    out.append(text.constData(), table);
    // Only black remains in the table, so the text is set to colour 0 once and every later switch
    // is dropped.
    out.append(plainTable + "}\r\n\\cf0 ");
    qsizetype i = afterTable(text, table);
    while (i < text.size()) {
        qsizetype found = text.indexOf("\\cf", i);
        while (found >= 0 && !startsControlWord(text, found))
            found = text.indexOf("\\cf", found + 1);
        if (found < 0) {
            out.append(text.constData() + i, text.size() - i);
            break;
        }
        out.append(text.constData() + i, found - i);
        i = found + 3;       // the switch
        // One character is dropped as the number, which fits the 0 to 3 Colorize writes. The size
        // checks cover a text that ends within a switch.
        if (i < text.size()) // its colour number
            ++i;
        // Only one blank belongs to the switch; a further one is part of the text and stays.
        if (i < text.size() && text.at(i) == ' ') // and its delimiter
            ++i;
    }
    return Platform::AnsiCodec::decode(out);
}

} // namespace cvSupp
