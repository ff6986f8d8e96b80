/*
 * Implements the value type of the property bags: a type tag with its payload in the member that
 * suits it. Whole numbers, Boolean and Currency lie in m_integer, Single, Double and Date in
 * m_real, and text, object and font in members of their own. The factories set tag and payload
 * together, and the other methods choose by the tag. The conversions raise a ComError for what
 * they cannot convert. variantImage and fromVariantImage turn the plain values other than strings
 * into eight UTF-16 units and back.
 */
#include "BagValue.h"

#include "FunctionLibrary/FormatFunctions.h"
#include "FunctionLibrary/TextFunctions.h"
#include "Platform/ComError.h"
#include "Platform/ErrorNumbers.h"
#include "ThemeSupportFunctions.h"

#include <QVariant>
#include <cmath>
#include <cstring>
#include <limits>

namespace cvTheme {

using Platform::ComError;
namespace EN = Platform::ErrorNumbers;

namespace {

// Variant type codes of the plain values.
constexpr quint16 VT_EMPTY = 0;
constexpr quint16 VT_NULL = 1;
constexpr quint16 VT_I2 = 2;
constexpr quint16 VT_I4 = 3;
constexpr quint16 VT_R4 = 4;
constexpr quint16 VT_R8 = 5;
constexpr quint16 VT_CY = 6;
constexpr quint16 VT_DATE = 7;
constexpr quint16 VT_BOOL = 11;
constexpr quint16 VT_UI1 = 17;

constexpr qint32 InvalidUseOfNull = 94;
// A Currency is held as a whole number of ten-thousandths: 12.5 is 125000 in m_integer.
constexpr double CurrencyScale = 10000.0;

const QString kBagValueSource = QStringLiteral("cvTheme.BagValue");

// Being noreturn, this and typeMismatch can end a branch of a function that returns a value.
[[noreturn]] void raise(qint32 number, const char* description) {
    throw ComError(number, kBagValueSource, QString::fromLatin1(description));
}

[[noreturn]] void typeMismatch() {
    raise(EN::TypeMismatch, "Type mismatch");
}

// A text that is wholly one number, as the run time's conversions read it: blanks around it,
// a sign, digits with a decimal point and an exponent, or "&H" and "&O" digits.
double textNumber(const QString& text) {
    const QString trimmed = FunctionLibrary::TrimBlanks(text);
    if (trimmed.startsWith(QLatin1Char('&'))) {
        const QChar radix = trimmed.size() > 1 ? trimmed.at(1).toUpper() : QChar();
        const int base = radix == QLatin1Char('H') ? 16 : radix == QLatin1Char('O') ? 8 : 0;
        // Needs at least one digit after the prefix and checks them all before converting: "&H1F"
        // passes, while "&H", "&H1G" and "&O18" raise a type mismatch.
        bool ok = base != 0 && trimmed.size() > 2;
        for (qsizetype i = 2; ok && i < trimmed.size(); ++i)
            ok = trimmed.at(i).isDigit() ||
                 (base == 16 && QStringLiteral("abcdefABCDEF").contains(trimmed.at(i)));
        if (ok && base == 8)
            ok = !trimmed.contains(QLatin1Char('8')) && !trimmed.contains(QLatin1Char('9'));
        if (!ok)
            typeMismatch();
        return ValNumber(trimmed);
    }
    for (const QChar c : trimmed)
        if (!c.isDigit() && !QStringLiteral("+-.eEdD").contains(c))
            typeMismatch();
    QString plain = trimmed;
    plain.replace(QLatin1Char('d'), QLatin1Char('e')).replace(QLatin1Char('D'), QLatin1Char('e'));
    bool ok = false;
    const double value = plain.toDouble(&ok);
    // Catches an empty text, misplaced signs or points such as "1.2.3", and numbers too large for
    // a double such as "1e999".
    if (!ok || !std::isfinite(value))
        typeMismatch();
    return value;
}

// Lays the value's bytes, in the machine's own order, into successive units with the first byte of
// each pair in the low half. On a little-endian machine the 32-bit 0x00012345 becomes the units
// 0x2345 and 0x0001. The image must already reach past the last unit written.
template <typename T> void putUnits(QString& image, int at, T value) {
    unsigned char bytes[sizeof(T)];
    std::memcpy(bytes, &value, sizeof(T));
    for (size_t i = 0; i < sizeof(T); i += 2) {
        const quint16 low = bytes[i];
        const quint16 high = i + 1 < sizeof(T) ? bytes[i + 1] : 0;
        image[at + int(i / 2)] = QChar(ushort(low | (high << 8)));
    }
}

// The reverse of putUnits; the caller must provide sizeof(T) / 2 readable units. Going through a
// byte array and memcpy avoids reading the units through a pointer of the wrong type.
template <typename T> T takeUnits(const QChar* units) {
    unsigned char bytes[sizeof(T)];
    for (size_t i = 0; i < sizeof(T); i += 2) {
        const ushort unit = units[i / 2].unicode();
        bytes[i] = static_cast<unsigned char>(unit & 0xFF);
        if (i + 1 < sizeof(T))
            bytes[i + 1] = static_cast<unsigned char>(unit >> 8);
    }
    T value;
    std::memcpy(&value, bytes, sizeof(T));
    return value;
}

} // namespace

BagValue BagValue::Null() {
    BagValue v;
    v.m_type = Type::Null;
    return v;
}

BagValue BagValue::Integer(qint16 value) {
    BagValue v;
    v.m_type = Type::Integer;
    v.m_integer = value;
    return v;
}

BagValue BagValue::Long(qint32 value) {
    BagValue v;
    v.m_type = Type::Long;
    v.m_integer = value;
    return v;
}

BagValue BagValue::Single(float value) {
    BagValue v;
    v.m_type = Type::Single;
    v.m_real = value;
    return v;
}

BagValue BagValue::Double(double value) {
    BagValue v;
    v.m_type = Type::Double;
    v.m_real = value;
    return v;
}

BagValue BagValue::Currency(qint64 tenThousandths) {
    BagValue v;
    v.m_type = Type::Currency;
    v.m_integer = tenThousandths;
    return v;
}

BagValue BagValue::Date(double days) {
    BagValue v;
    v.m_type = Type::Date;
    v.m_real = days;
    return v;
}

BagValue BagValue::String(const QString& text) {
    BagValue v;
    v.m_type = Type::String;
    v.m_text = text;
    return v;
}

BagValue BagValue::Boolean(bool value) {
    BagValue v;
    v.m_type = Type::Boolean;
    // Held as 1, but number() gives True as -1 and variantImage writes 0xFFFF, so read a Boolean
    // through those rather than from m_integer.
    v.m_integer = value ? 1 : 0;
    return v;
}

BagValue BagValue::Byte(quint8 value) {
    BagValue v;
    v.m_type = Type::Byte;
    v.m_integer = value;
    return v;
}

// A null pointer becomes Nothing, so a value of type Object made here has an object behind it.
BagValue BagValue::Object(std::shared_ptr<IPropertyBagX> object) {
    if (!object)
        return Nothing();
    BagValue v;
    v.m_type = Type::Object;
    v.m_object = std::move(object);
    return v;
}

BagValue BagValue::Nothing() {
    BagValue v;
    v.m_type = Type::Nothing;
    return v;
}

BagValue BagValue::Font(const StdFont& font) {
    BagValue v;
    v.m_type = Type::Font;
    v.m_font = font;
    return v;
}

bool BagValue::isObjectReference() const {
    return m_type == Type::Object || m_type == Type::Nothing || m_type == Type::Font;
}

bool BagValue::isNumber() const {
    switch (m_type) {
    case Type::Integer:
    case Type::Long:
    case Type::Single:
    case Type::Double:
    case Type::Currency:
    case Type::Date:
    case Type::Boolean:
    case Type::Byte:
        return true;
    default:
        return false;
    }
}

// Gives 0.0 for types that hold no number. Callers therefore check the type first, or a text or an
// object would pass for zero.
double BagValue::number() const {
    switch (m_type) {
    case Type::Integer:
    case Type::Long:
    case Type::Byte:
        return double(m_integer);
    case Type::Boolean:
        return m_integer != 0 ? -1.0 : 0.0;
    case Type::Currency:
        return double(m_integer) / CurrencyScale;
    case Type::Single:
    case Type::Double:
    case Type::Date:
        return m_real;
    default:
        return 0.0;
    }
}

// Compares loosely, by value across number types, unlike operator==.
bool BagValue::equalsDefault(const BagValue& defaultValue) const {
    const BagValue& a = *this;
    const BagValue& b = defaultValue;
    // Null and object references equal no default, not even one of their own kind. This test has
    // to come first: a Null beside an Empty would otherwise reach number(), give 0.0 and count as
    // equal.
    if (a.m_type == Type::Null || b.m_type == Type::Null || a.isObjectReference() || b.isObjectReference())
        return false;
    if (a.isEmpty() && b.isEmpty())
        return true;
    // Empty equals the empty text and zero of each number type, so it matches Integer 0, Boolean
    // False and "", but not "0".
    if (a.isEmpty() || b.isEmpty()) {
        const BagValue& other = a.isEmpty() ? b : a;
        return other.m_type == Type::String ? other.m_text.isEmpty() : other.number() == 0.0;
    }
    // A text equals only the same text: "1" and Integer 1 differ.
    if (a.m_type == Type::String || b.m_type == Type::String)
        return a.m_type == b.m_type && a.m_text == b.m_text;
    // Integer 1 equals Double 1.0, and a Currency of 5000 ten-thousandths equals Single 0.5.
    // Boolean True equals Integer -1, not 1.
    return a.number() == b.number();
}

double BagValue::toDouble() const {
    switch (m_type) {
    case Type::Empty:
        return 0.0;
    case Type::Null:
        raise(InvalidUseOfNull, "Invalid use of Null");
    case Type::String:
        return textNumber(m_text);
    default:
        // Stops Object, Nothing and Font, for which number() would quietly give 0.0.
        if (!isNumber())
            typeMismatch();
        return number();
    }
}

qint16 BagValue::toInteger() const {
    if (m_type == Type::String && FunctionLibrary::TrimBlanks(m_text).isEmpty())
        typeMismatch();
    return RoundToInteger(toDouble());
}

bool BagValue::toBoolean() const {
    if (m_type == Type::String) {
        const QString trimmed = FunctionLibrary::TrimBlanks(m_text);
        if (trimmed.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
            return true;
        if (trimmed.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
            return false;
        if (trimmed.isEmpty())
            typeMismatch();
    }
    return toDouble() != 0.0;
}

QString BagValue::toText() const {
    switch (m_type) {
    case Type::Empty:
        return QString(QLatin1String(""));
    case Type::Null:
        raise(InvalidUseOfNull, "Invalid use of Null");
    case Type::String:
        return m_text;
    case Type::Boolean:
        return m_integer != 0 ? QStringLiteral("True") : QStringLiteral("False");
    case Type::Integer:
    case Type::Long:
    case Type::Byte:
        return QString::number(m_integer);
    case Type::Single:
        return FunctionLibrary::SingleText(float(m_real));
    case Type::Double:
    case Type::Currency:
        // Goes through number(), so a Currency is written in whole units, 125000 ten-thousandths
        // as 12.5.
        return FunctionLibrary::ValueText(QVariant(number()));
    case Type::Date:
        return FunctionLibrary::FormatDateByName(QVariant(m_real), 0);
    default:
        typeMismatch();
    }
}

// Unit 0 is the type code, units 1 to 3 stay zero and the payload starts at unit 4, where an
// 8-byte value fills the rest. On a little-endian machine Long 70000 (0x11170) gives 3, 0, 0, 0,
// 0x1170, 1, 0, 0. Filling with zeros first leaves no stray data behind a short payload.
QString BagValue::variantImage() const {
    QString image(8, QChar(0));
    switch (m_type) {
    case Type::Empty:
        image[0] = QChar(VT_EMPTY);
        break;
    case Type::Null:
        image[0] = QChar(VT_NULL);
        break;
    case Type::Integer:
        image[0] = QChar(VT_I2);
        putUnits(image, 4, qint16(m_integer));
        break;
    case Type::Long:
        image[0] = QChar(VT_I4);
        putUnits(image, 4, qint32(m_integer));
        break;
    case Type::Single:
        image[0] = QChar(VT_R4);
        putUnits(image, 4, float(m_real));
        break;
    case Type::Double:
        image[0] = QChar(VT_R8);
        putUnits(image, 4, m_real);
        break;
    case Type::Currency:
        image[0] = QChar(VT_CY);
        putUnits(image, 4, m_integer);
        break;
    case Type::Date:
        image[0] = QChar(VT_DATE);
        putUnits(image, 4, m_real);
        break;
    case Type::Boolean:
        image[0] = QChar(VT_BOOL);
        // True is the 16-bit pattern of -1, with all bits set.
        image[4] = QChar(ushort(m_integer != 0 ? 0xFFFF : 0));
        break;
    case Type::Byte:
        image[0] = QChar(VT_UI1);
        image[4] = QChar(ushort(m_integer & 0xFF));
        break;
    // String, Object, Nothing and Font have no image; the empty result tells the caller so.
    default:
        return QString();
    }
    return image;
}

// Expects eight readable units, as variantImage makes them, and does not check this itself: the
// 8-byte types read up to units[7]. An unknown type code gives no value instead of an error.
std::optional<BagValue> BagValue::fromVariantImage(const QChar* units) {
    const QChar* data = units + 4;
    switch (units[0].unicode()) {
    case VT_EMPTY:
        return BagValue();
    case VT_NULL:
        return Null();
    case VT_I2:
        return Integer(takeUnits<qint16>(data));
    case VT_I4:
        return Long(takeUnits<qint32>(data));
    case VT_R4:
        return Single(takeUnits<float>(data));
    case VT_R8:
        return Double(takeUnits<double>(data));
    case VT_CY:
        return Currency(takeUnits<qint64>(data));
    case VT_DATE:
        return Date(takeUnits<double>(data));
    case VT_BOOL:
        // Accepts any nonzero unit as True, not just the 0xFFFF that variantImage writes.
        return Boolean(data[0].unicode() != 0);
    case VT_UI1:
        return Byte(quint8(data[0].unicode() & 0xFF));
    default:
        return std::nullopt;
    }
}

// Strict about the type: Integer 1 and Long 1 are different here, though equalsDefault calls them
// equal.
bool BagValue::operator==(const BagValue& other) const {
    if (m_type != other.m_type)
        return false;
    switch (m_type) {
    case Type::String:
        return m_text == other.m_text;
    case Type::Object:
        // Objects are equal only when they are the same object; their contents are not compared.
        return m_object == other.m_object;
    case Type::Font:
        return m_font == other.m_font;
    case Type::Single:
    case Type::Double:
    case Type::Date:
        // The byte comparison makes a NaN equal to itself when its bits match, which == would
        // deny; the == in turn makes 0.0 and -0.0 equal, whose bytes differ.
        return std::memcmp(&m_real, &other.m_real, sizeof m_real) == 0 || m_real == other.m_real;
    default:
        return m_integer == other.m_integer;
    }
}

} // namespace cvTheme
