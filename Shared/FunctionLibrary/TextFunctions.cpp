/*
 * Turns values into text and text into numbers, and offers small helpers for cleaning, counting
 * and checking characters. ValueText is the central conversion: it picks a form by the value's
 * type and passes floating-point numbers to numberText, which sets the digits and the exponent
 * style. NumberValue goes the other way and reads as much of a text's start as forms a number. The
 * helpers keep no changing state, so they can be called in any order.
 */
#include "TextFunctions.h"

#include "FormatFunctions.h"
#include "Platform/AnsiCodec.h"

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <QUuid>
#include <array>
#include <cstdlib>

namespace FunctionLibrary {

namespace {

bool isBlank(QChar c) {
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\r') ||
           c == QLatin1Char('\n');
}

bool isDigit(QChar c) {
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// printf's "%g" with the exponent written the customary way: "1E+20", "1.5E-05".
QString numberText(double value, int significantDigits) {
    // Without an exponent Qt's text is final; otherwise it is taken apart and put together again,
    // so "1e+20" becomes "1E+20".
    QString text = QString::number(value, 'g', significantDigits);
    const qsizetype e = text.indexOf(QLatin1Char('e'));
    if (e < 0)
        return text;
    const QString mantissa = text.left(e);
    QString exponent = text.mid(e + 1);
    QChar sign = QLatin1Char('+');
    if (exponent.startsWith(QLatin1Char('+')) || exponent.startsWith(QLatin1Char('-'))) {
        sign = exponent.at(0);
        exponent.remove(0, 1);
    }
    // Leading zeros go until two digits are left, so "005" becomes "05" while "100" stays.
    while (exponent.size() > 2 && exponent.startsWith(QLatin1Char('0')))
        exponent.remove(0, 1);
    exponent = exponent.rightJustified(2, QLatin1Char('0'));
    return mantissa + QLatin1Char('E') + sign + exponent;
}

QString hexDigits(quint32 value, qint32 digits) {
    if (digits <= 0)
        return QString();
    const QString hex = QString::number(value, 16).toUpper();
    // Padding comes first, then the cut from the right: 10 in four digits gives "000A", and 0x1234
    // in two digits gives "34", losing the high part.
    return hex.rightJustified(digits, QLatin1Char('0')).right(digits);
}

int hexDigit(QChar c) {
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    return -1;
}

// The hexadecimal digits from the position on: four digits or fewer as a 16-bit, up to eight
// as a 32-bit signed number.
double hexValue(const QString& text, qsizetype from) {
    quint64 value = 0;
    int count = 0;
    // Sixteen digits fill the 64 bits exactly, so stopping there keeps the value from overflowing.
    for (qsizetype i = from; i < text.size() && count < 16; ++i, ++count) {
        const int digit = hexDigit(text.at(i));
        if (digit < 0)
            break;
        value = value * 16 + static_cast<quint64>(digit);
    }
    // The number of digits typed decides the width, not the value: "FFFF" is a 16-bit -1, but
    // "0FFFF" has five digits and gives 65535. No digits at all give 0.
    if (count <= 4)
        return static_cast<qint16>(static_cast<quint16>(value));
    if (count <= 8)
        return static_cast<qint32>(static_cast<quint32>(value));
    return static_cast<double>(value);
}

} // namespace

QString QuoteText(const QString& text) {
    return QLatin1Char('\'') + text + QLatin1Char('\'');
}

QString DoubleQuote(const QVariant& value) {
    return QLatin1Char('"') + ValueText(value) + QLatin1Char('"');
}

QString StripPunctuation(const QString& text) {
    QString result = text;
    result.remove(QLatin1Char('.'));
    result.remove(QLatin1Char('&'));
    result.remove(QLatin1Char(':'));
    return result;
}

QString StripURLScheme(const QString& text) {
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && text.at(start) == QLatin1Char(' '))
        ++start;
    while (end > start && text.at(end - 1) == QLatin1Char(' '))
        --end;
    const QString trimmed = text.mid(start, end - start);
    const qsizetype slashes = trimmed.indexOf(QLatin1String("//"));
    return slashes < 0 ? trimmed : trimmed.mid(slashes + 2);
}

QString MakeURLSafe(const QString& text, const QString& replacement) {
    static const QString unsafe = QStringLiteral(" &:;<'?>%@#\"![]^{}|~+=");
    QString result = text;
    // The characters are replaced in turn over the running result, so a replacement must not
    // itself contain one of them. Slashes and dots are not in the list and stay.
    for (const QChar c : unsafe)
        result.replace(c, replacement, Qt::CaseSensitive);
    return result;
}

QString TrimBlanks(const QString& text) {
    qsizetype first = 0;
    qsizetype last = text.size();
    // Spaces alone are trimmed; tabs and line breaks stay, unlike in CountWords, which treats them
    // as separators.
    while (first < last && text.at(first) == QLatin1Char(' '))
        ++first;
    while (last > first && text.at(last - 1) == QLatin1Char(' '))
        --last;
    return text.mid(first, last - first);
}

QString TrimAtNull(const QString& text) {
    const qsizetype nul = text.indexOf(QChar(0));
    // The null marks the end of the valid text. Without one nothing is taken, so callers must not
    // pass a text that has already been cut.
    return nul < 0 ? QString() : text.left(nul);
}

QString AnsiBufferToString(const QByteArray& buffer, qint32 count) {
    if (count <= 0)
        return QString();
    // A count beyond the buffer is cut to its size, so no byte past the end is read.
    return Platform::AnsiCodec::decode(buffer.constData(), std::min<qsizetype>(count, buffer.size()));
}

qint32 CountCharacter(const QString& character, const QString& text) {
    if (character.size() != 1)
        return 0;
    return static_cast<qint32>(text.count(character.at(0), Qt::CaseSensitive));
}

qint32 CountWords(const QString& text) {
    qint32 count = 0;
    bool inWord = false;
    for (const QChar c : text) {
        const bool separator = isBlank(c);
        // A word is counted at its first character, so runs of blanks add nothing: " one  two"
        // gives 2.
        if (!separator && !inWord)
            ++count;
        inWord = !separator;
    }
    return count;
}

QString HexPad(qint16 value, qint32 digits) {
    // The cast to the unsigned type of the same width keeps the sign from spreading: -1 in eight
    // digits gives "0000FFFF", not "FFFFFFFF".
    return hexDigits(static_cast<quint16>(value), digits);
}

QString HexPad(quint16 value, qint32 digits) {
    return hexDigits(value, digits);
}

QString HexPad(qint32 value, qint32 digits) {
    return hexDigits(static_cast<quint32>(value), digits);
}

QString HexPad(quint32 value, qint32 digits) {
    return hexDigits(value, digits);
}

QString NewGUIDText(bool withDashes) {
    const QUuid uuid = QUuid::createUuid();
    if (uuid.isNull())
        return QString();
    // The identifier's bytes as the system keeps them in memory: the first three fields
    // little-endian, then the last eight bytes in order.
    std::array<quint8, 16> bytes{};
    // The low byte goes first: 0x12345678 is laid out as 78 56 34 12.
    for (int i = 0; i < 4; ++i)
        bytes[i] = static_cast<quint8>(uuid.data1 >> (8 * i));
    for (int i = 0; i < 2; ++i) {
        bytes[4 + i] = static_cast<quint8>(uuid.data2 >> (8 * i));
        bytes[6 + i] = static_cast<quint8>(uuid.data3 >> (8 * i));
    }
    for (int i = 0; i < 8; ++i)
        bytes[8 + i] = uuid.data4[i];
    const QString dash = withDashes ? QStringLiteral("-") : QString();
    QString text;
    for (int word = 0; word < 8; ++word) {
        // A dash before words 2 to 5 gives groups of 8, 4, 4, 4 and 12 digits.
        if (word >= 2 && word <= 5)
            text += dash;
        // Each pair of bytes is read low byte first. The first field 0x12345678 therefore comes
        // out as "56781234", and trailing bytes AB CD as "CDAB".
        const auto value = static_cast<quint16>(bytes[2 * word] | (bytes[2 * word + 1] << 8));
        text += HexPad(value, 4);
    }
    return text;
}

bool IsIdentifierKey(qint32 keyCode) {
    return keyCode == 8 || keyCode == 13 || (keyCode >= '0' && keyCode <= '9') ||
           (keyCode >= 'A' && keyCode <= 'Z') || (keyCode >= 'a' && keyCode <= 'z') || keyCode == '-' ||
           keyCode == '_';
}

bool IsFileNameKey(qint32 keyCode) {
    // A list of refusals: any other code passes, control codes included.
    switch (keyCode) {
    case '"':
    case '*':
    case '/':
    case ':':
    case '<':
    case '>':
    case '?':
    case '\\':
    case '|':
        return false;
    default:
        return true;
    }
}

bool IsNumericKey(qint32 keyCode, bool allowDecimals) {
    if ((keyCode >= '0' && keyCode <= '9') || keyCode == 8 || keyCode == 13)
        return true;
    return allowDecimals && (keyCode == '.' || keyCode == ',');
}

double NumberValue(const QString& text) {
    qsizetype i = 0;
    while (i < text.size() && isBlank(text.at(i)))
        ++i;
    // The prefix is tested before a sign is read, so "-&H10" is no hexadecimal number and gives 0.
    if (text.mid(i, 2).compare(QLatin1String("&H"), Qt::CaseInsensitive) == 0)
        return hexValue(text, i + 2);
    QByteArray number;
    // Called for signs, digits and the dot alone, so narrowing to char loses nothing.
    const auto take = [&](qsizetype at) { number.append(static_cast<char>(text.at(at).unicode())); };
    if (i < text.size() && (text.at(i) == QLatin1Char('+') || text.at(i) == QLatin1Char('-')))
        take(i++);
    // Digits on both sides of the dot are counted together, so ".5" and "5." are numbers, while
    // "-" and "." give 0. Reading ends at the first character that does not fit: "12abc" gives 12.
    qsizetype digits = 0;
    for (; i < text.size() && isDigit(text.at(i)); ++i, ++digits)
        take(i);
    if (i < text.size() && text.at(i) == QLatin1Char('.')) {
        take(i++);
        for (; i < text.size() && isDigit(text.at(i)); ++i, ++digits)
            take(i);
    }
    if (digits == 0)
        return 0.0;
    // An exponent counts only when digits follow it ("1e" is 1).
    if (i < text.size() && QStringLiteral("eEdD").contains(text.at(i))) {
        qsizetype j = i + 1;
        // The exponent is rewritten with "e", because strtod does not know the letter "D": "1.5D3"
        // is passed on as "1.5e3" and gives 1500.
        QByteArray exponent("e");
        if (j < text.size() && (text.at(j) == QLatin1Char('+') || text.at(j) == QLatin1Char('-')))
            exponent.append(static_cast<char>(text.at(j++).unicode()));
        const qsizetype firstDigit = j;
        for (; j < text.size() && isDigit(text.at(j)); ++j)
            exponent.append(static_cast<char>(text.at(j).unicode()));
        if (j > firstDigit)
            number.append(exponent);
    }
    // A number too large for a double becomes infinity, so callers that need a range must check
    // it, as storedNumber does.
    return std::strtod(number.constData(), nullptr);
}

QString ValueText(const QVariant& value) {
    // An invalid or null value gives an empty text, which lets callers pass on a missing registry
    // value unchecked.
    if (!value.isValid() || value.isNull())
        return QString(QLatin1String(""));
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::Double:
        // Fifteen digits hide binary rounding noise: the sum of 0.1 and 0.2 reads "0.3".
        return numberText(value.toDouble(), 15);
    case QMetaType::Float:
        return SingleText(value.toFloat());
    case QMetaType::QDateTime:
    case QMetaType::QDate:
    case QMetaType::QTime:
        return FormatDateByName(value, 0);
    case QMetaType::QString:
        return value.toString();
    default:
        return value.toString();
    }
}

QString SingleText(float value) {
    // Widening a float shows digits it never held: 0.1 becomes 0.100000001490116. Seven digits
    // bring back "0.1".
    return numberText(static_cast<double>(value), 7);
}

} // namespace FunctionLibrary
