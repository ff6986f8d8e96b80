/*
 * Pulls values out of style sheet lines and turns them into theme data: lines, selectors, colours,
 * image names and numbers, plus new theme objects by class name. GetNextLine consumes the text it
 * is given, and the other parsers each work on a single line. ParseRGBColor cuts its list with
 * parenthesised and sends each part through ValNumber and RoundToLong, so their overflow errors
 * decide whether a colour can be read. Both image functions share one test of the name against the
 * folder. No state is held between calls.
 */
#include "ThemeSupportFunctions.h"

#include "CColor.h"
#include "CColorObject.h"
#include "CGraph.h"
#include "CGraphObject.h"
#include "CTheme.h"
#include "CThemeBase.h"
#include "CThemeBaseObject.h"
#include "FunctionLibrary/TextFunctions.h"
#include "Platform/ComError.h"
#include "Platform/ErrorNumbers.h"
#include "Platform/PathConfinement.h"

#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>

namespace cvTheme {

using Platform::ComError;
namespace EN = Platform::ErrorNumbers;

namespace {

// The 16-bit positions of the original colour reader.
constexpr qsizetype MaxPosition = 32767;

// Raises the overflow error with the procedure as its source. Within a colour list colorComponent
// catches it, so there it ends as black and not as an error.
[[noreturn]] void overflow(const char* procedure) {
    throw ComError(EN::Overflow, QString::fromLatin1(procedure), QStringLiteral("Overflow"));
}

bool isSkipped(QChar c) {
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n');
}

bool isAsciiDigit(QChar c) {
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// The value of a digit in the base, or -1, which ends the number: "8" has the value 8, is not
// below base 8, and so stops an octal number.
int digitValue(QChar c, int base) {
    const char16_t u = c.unicode();
    int value = -1;
    if (u >= u'0' && u <= u'9')
        value = u - u'0';
    else if (u >= u'a' && u <= u'f')
        value = u - u'a' + 10;
    else if (u >= u'A' && u <= u'F')
        value = u - u'A' + 10;
    return value < base ? value : -1;
}

// "&H" or "&O" digits from the start of the text.
double radixNumber(const QString& text, int base) {
    // The count of digits typed, leading zeros included, picks the width: "&HFFFF" is a 16-bit -1,
    // while "&H0FFFF" has five digits and gives 65535.
    const qsizetype shortDigits = base == 16 ? 4 : 6;
    quint64 value = 0;
    qsizetype digits = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const int d = digitValue(text.at(i), base);
        if (d < 0)
            break;
        value = value * quint64(base) + quint64(d);
        // Tested after every digit, so the 64-bit value cannot wrap however long the text is.
        if (value > 0xFFFFFFFFull)
            overflow("Val");
        ++digits;
    }
    // Six octal digits can exceed 16 bits, so the value is tested as well as the count: "&O177777"
    // gives -1, but "&O200000" stays 65536. Without any digit the result is 0.
    if (digits <= shortDigits && value <= 0xFFFF)
        return double(static_cast<qint16>(static_cast<quint16>(value)));
    return double(static_cast<qint32>(static_cast<quint32>(value)));
}

// Copies just the part that forms a number into a buffer and lets strtod convert it; reading ends
// quietly at the first character that does not fit, so "12px" gives 12.
double decimalNumber(const QString& text) {
    QByteArray number;
    qsizetype i = 0;
    // Called only on a sign, a digit or the point, all ASCII, so narrowing to char loses nothing.
    const auto take = [&] { number.append(static_cast<char>(text.at(i++).unicode())); };
    if (i < text.size() && (text.at(i) == QLatin1Char('+') || text.at(i) == QLatin1Char('-')))
        take();
    qsizetype digits = 0;
    for (; i < text.size() && isAsciiDigit(text.at(i)); ++digits)
        take();
    if (i < text.size() && text.at(i) == QLatin1Char('.')) {
        take();
        for (; i < text.size() && isAsciiDigit(text.at(i)); ++digits)
            take();
    }
    // A lone sign or point is no number; digits on either side of the point are enough, as in ".5"
    // or "5.".
    if (digits == 0)
        return 0.0;
    // strtod does not know "d" as an exponent mark, so either letter is written as "e": "1D3"
    // gives 1000.
    if (i < text.size() && QStringLiteral("eEdD").contains(text.at(i))) {
        QByteArray exponent("e");
        qsizetype j = i + 1;
        if (j < text.size() && (text.at(j) == QLatin1Char('+') || text.at(j) == QLatin1Char('-')))
            exponent.append(static_cast<char>(text.at(j++).unicode()));
        const qsizetype first = j;
        for (; j < text.size() && isAsciiDigit(text.at(j)); ++j)
            exponent.append(static_cast<char>(text.at(j).unicode()));
        // A mark without digits is dropped, so "12em" is read as 12.
        if (j > first)
            number.append(exponent);
    }
    return std::strtod(number.constData(), nullptr);
}

// Masking as unsigned also handles numbers outside 0 to 255: 300 (hexadecimal 12C) gives "2C" and
// -1 gives "FF". One digit is padded to two.
QString lowByteHex(qint32 value) {
    return QStringLiteral("%1").arg(static_cast<quint32>(value) & 0xFFu, 2, 16, QLatin1Char('0')).toUpper();
}

// The text after the first "(" (the whole line without one), cut before its first ")"; nothing
// when there is no ")".
std::optional<QString> parenthesised(const QString& line) {
    const qsizetype open = line.indexOf(QLatin1Char('('));
    const QString part = open < 0 ? line : line.mid(open + 1);
    const qsizetype close = part.indexOf(QLatin1Char(')'));
    if (close < 0)
        return std::nullopt;
    return part.left(close);
}

// Signals inside this file that a colour list cannot be read; ParseRGBColor catches it and answers
// with black.
struct ColorFailure {};

// Turns an overflow into ColorFailure, so one component beyond 32 bits, such as 9999999999, makes
// the whole colour "#000000".
qint32 colorComponent(const QString& text) {
    try {
        return RoundToLong(ValNumber(text));
    } catch (const ComError&) {
        throw ColorFailure{};
    }
}

} // namespace

QString GetNextLine(QString& text) {
    // Only the pair CR LF ends a line. The last line empties the text, so a caller loops until the
    // text is empty; an empty result alone may be just a blank line.
    const qsizetype end = text.indexOf(QLatin1String("\r\n"));
    QString line;
    if (end < 0) {
        line = text;
        text.clear();
    } else {
        line = text.left(end);
        text.remove(0, end + 2);
    }
    qsizetype tabs = 0;
    while (tabs < line.size() && line.at(tabs) == QLatin1Char('\t'))
        ++tabs;
    return line.mid(tabs);
}

// "color: rgb(255, 128, 0);" gives the list "255, 128, 0" and the result "#FF8000".
QString ParseRGBColor(const QString& line) {
    if (!line.contains(QLatin1String("rgb"), Qt::CaseInsensitive))
        return QString(QLatin1String(""));
    try {
        const std::optional<QString> list = parenthesised(line);
        if (!list)
            throw ColorFailure{};
        const qsizetype first = list->indexOf(QLatin1Char(','));
        const qsizetype second = first < 0 ? -1 : list->indexOf(QLatin1Char(','), first + 1);
        // Two commas are required, and the second must lie within the first 32767 characters of
        // the list, counted from 1.
        if (second < 0 || second + 1 > MaxPosition)
            throw ColorFailure{};
        const qint32 red = colorComponent(list->left(first));
        // The part still ends with the second comma, where the number reader stops: in "0,128,255"
        // it is "128,", read as 128. Blue likewise takes the rest of the list and stops at a
        // further comma.
        const qint32 green = colorComponent(list->mid(first + 1, second - first));
        const qint32 blue = colorComponent(list->mid(second + 1));
        return QLatin1Char('#') + lowByteHex(red) + lowByteHex(green) + lowByteHex(blue);
    } catch (const ColorFailure&) {
        return QStringLiteral("#000000");
    }
}

QString GetURLValue(const QString& line) {
    if (!line.contains(QLatin1String("url"), Qt::CaseInsensitive))
        return QString(QLatin1String(""));
    const std::optional<QString> value = parenthesised(line);
    // Unlike a colour, an unclosed url has no fallback value and raises an error the caller must
    // handle.
    if (!value)
        throw ComError(EN::InvalidProcedureCall, QStringLiteral("GetURLValue"),
                       QStringLiteral("Invalid procedure call or argument: the url value \"%1\" has no \")\"")
                           .arg(line));
    return *value;
}

namespace {

// The test behind both image functions: empty when the name does not stay inside the folder.
std::optional<QString> joinedImage(const QString& folder, const QString& name) {
    return Platform::confinedJoin(folder.isEmpty() ? QStringLiteral(".") : folder, name);
}

} // namespace

// The join serves only as a test; what comes back is the name as written, not the joined path.
QString BundleImageName(const QString& folder, const QString& name) {
    if (name.isEmpty() || !joinedImage(folder, name))
        return QString(QLatin1String(""));
    return name;
}

QString ThemeImagePath(const QString& folder, const QString& name) {
    if (name.isEmpty() || !joinedImage(folder, name))
        return folder;
    // Nothing is put between the two, so the separator has to come with the folder.
    return folder + name;
}

QString GetStyleValue(const QString& line) {
    // Only the first colon separates, so colons inside the value, as in a url, are kept.
    const qsizetype colon = line.indexOf(QLatin1Char(':'));
    QString value = FunctionLibrary::TrimBlanks(colon < 0 ? line : line.mid(colon + 1));
    if (value.endsWith(QLatin1Char(';')))
        value.chop(1);
    return value;
}

// A class has to be listed here to be made by name. Only the text up to the first dot is dropped,
// so a name with two dots matches nothing and gives null.
std::shared_ptr<IPropertyBagX> CreateThemeObject(const QString& ClassName) {
    const qsizetype dot = ClassName.indexOf(QLatin1Char('.'));
    const QString name = dot < 0 ? ClassName : ClassName.mid(dot + 1);
    if (name == QLatin1String("CColor"))
        return std::make_shared<CColor>();
    if (name == QLatin1String("CColorObject"))
        return std::make_shared<CColorObject>();
    if (name == QLatin1String("CGraph"))
        return std::make_shared<CGraph>();
    if (name == QLatin1String("CGraphObject"))
        return std::make_shared<CGraphObject>();
    if (name == QLatin1String("CTheme"))
        return std::make_shared<CTheme>();
    if (name == QLatin1String("CThemeBase"))
        return std::make_shared<CThemeBase>();
    if (name == QLatin1String("CThemeBaseObject"))
        return std::make_shared<CThemeBaseObject>();
    return nullptr;
}

double ValNumber(const QString& text) {
    // Blanks go before the prefix is looked for, so "1 2 3" reads as 123 and "& H 1F" as 31.
    QString packed;
    packed.reserve(text.size());
    for (const QChar c : text)
        if (!isSkipped(c))
            packed += c;
    if (packed.size() >= 2 && packed.at(0) == QLatin1Char('&')) {
        const QChar radix = packed.at(1).toUpper();
        if (radix == QLatin1Char('H'))
            return radixNumber(packed.mid(2), 16);
        if (radix == QLatin1Char('O'))
            return radixNumber(packed.mid(2), 8);
    }
    return decimalNumber(packed);
}

// nearbyint follows the current rounding mode, by default half to even: 2.5 gives 2 and 3.5 gives
// 4. The range is tested before the cast because converting a double that does not fit is
// undefined; infinity and NaN are refused too.
qint32 RoundToLong(double value) {
    const double rounded = std::nearbyint(value);
    if (!std::isfinite(rounded) || rounded < double(std::numeric_limits<qint32>::min()) ||
        rounded > double(std::numeric_limits<qint32>::max()))
        overflow("CLng");
    return static_cast<qint32>(rounded);
}

qint16 RoundToInteger(double value) {
    const double rounded = std::nearbyint(value);
    // The limit applies to the rounded number: 32767.4 passes as 32767, while 32767.5 becomes
    // 32768 and raises the error.
    if (!std::isfinite(rounded) || rounded < double(std::numeric_limits<qint16>::min()) ||
        rounded > double(std::numeric_limits<qint16>::max()))
        overflow("CInt");
    return static_cast<qint16>(rounded);
}

bool IsStyleTagLine(const QString& line) {
    return line.contains(QLatin1String("<style>"), Qt::CaseInsensitive) ||
           line.contains(QLatin1String("</style>"), Qt::CaseInsensitive);
}

bool IsBraceLine(const QString& line, QChar brace) {
    const QString trimmed = FunctionLibrary::TrimBlanks(line);
    return trimmed.size() == 1 && trimmed.at(0) == brace;
}

// ".mstheme-button" becomes "button", "a:link" becomes "link", and a bare ".mstheme" leaves
// nothing and becomes "Base". The second "a:" pass catches one that stood behind ".mstheme", and
// the hyphen comes last because it joins that prefix to the name.
QString NormalizeSelector(const QString& line) {
    QString selector = FunctionLibrary::TrimBlanks(line);
    const auto removePrefix = [&selector](const QString& prefix) {
        if (selector.startsWith(prefix))
            selector.remove(0, prefix.size());
    };
    removePrefix(QStringLiteral("a:"));
    removePrefix(QStringLiteral(".mstheme"));
    removePrefix(QStringLiteral("a:"));
    removePrefix(QStringLiteral("-"));
    return selector.isEmpty() ? QStringLiteral("Base") : selector;
}

int ValueSetSlot(qint16 index) {
    if (index != 0 && index != 1)
        throw ComError(EN::SubscriptOutOfRange, QStringLiteral("cvTheme"),
                       QStringLiteral("Subscript out of range: value set %1").arg(index));
    return index;
}

} // namespace cvTheme
