/*
 * Keeps named values in a list and turns that list into one string and back. WriteProperty
 * flattens a font or object into the string of a nested bag and stores it beside its class name;
 * ReadProperty uses that class name to build the value again. Contents and setContents treat an
 * entry as three fields, name, class name and value, so EncodeField and DecodeField must agree on
 * the layout. A field that cannot be decoded raises error 999, except within an object rebuilt by
 * class name, where reading just stops early.
 */
#include "PropertyBagX.h"

#include "IPropertyBagX.h"
#include "Platform/ComError.h"
#include "ThemeSupportFunctions.h"

#include <cmath>

namespace cvTheme {

using Platform::ComError;

namespace {

// The first unit of a field tells its kind, so these numbers are part of the stored format.
// AnyValueKind is not written; it only tells DecodeField to accept any of the four.
constexpr ushort KindName = 1;
constexpr ushort KindClassName = 2;
constexpr ushort KindString = 3;
constexpr ushort KindVariant = 4;
constexpr ushort AnyValueKind = 0;
constexpr qint64 VariantUnits = 8;

constexpr qint32 InvalidContents = 999;

// A blank, not an empty text, because an empty class name marks a plain value.
const QString NothingClass = QStringLiteral(" ");
const QString FontClass = QStringLiteral("Font");

[[noreturn]] void invalidContents() {
    throw ComError(InvalidContents, QStringLiteral("PropertyBagX"), QStringLiteral("Invalid Contents Value"));
}

QString fontContents(const StdFont& font) {
    PropertyBagX bag;
    bag.WriteProperty(QStringLiteral("Bold"), BagValue::Boolean(font.Bold), BagValue::Boolean(false));
    bag.WriteProperty(QStringLiteral("Charset"), BagValue::Integer(font.Charset), BagValue::Integer(0));
    bag.WriteProperty(QStringLiteral("Italic"), BagValue::Boolean(font.Italic), BagValue::Boolean(false));
    bag.WriteProperty(QStringLiteral("Name"), BagValue::String(font.Name));
    // Stored as a whole number of ten-thousandths: a size of 8.25 becomes 82500.
    bag.WriteProperty(QStringLiteral("Size"), BagValue::Currency(std::llround(font.Size * 10000.0)));
    bag.WriteProperty(QStringLiteral("Strikethrough"), BagValue::Boolean(font.Strikethrough),
                      BagValue::Boolean(false));
    bag.WriteProperty(QStringLiteral("Underline"), BagValue::Boolean(font.Underline),
                      BagValue::Boolean(false));
    bag.WriteProperty(QStringLiteral("Weight"), BagValue::Integer(font.Weight), BagValue::Boolean(false));
    return bag.Contents();
}

StdFont fontFromContents(const QString& contents) {
    PropertyBagX bag;
    bag.setContents(contents);
    StdFont font;
    font.Name = bag.ReadProperty(QStringLiteral("Name")).toText();
    font.Size = std::round(bag.ReadProperty(QStringLiteral("Size")).toDouble() * 10000.0) / 10000.0;
    font.Weight = bag.ReadProperty(QStringLiteral("Weight"), BagValue::Boolean(false)).toInteger();
    font.Bold = bag.ReadProperty(QStringLiteral("Bold"), BagValue::Boolean(false)).toBoolean();
    font.Charset = bag.ReadProperty(QStringLiteral("Charset"), BagValue::Integer(0)).toInteger();
    font.Italic = bag.ReadProperty(QStringLiteral("Italic"), BagValue::Boolean(false)).toBoolean();
    font.Strikethrough =
        bag.ReadProperty(QStringLiteral("Strikethrough"), BagValue::Boolean(false)).toBoolean();
    font.Underline = bag.ReadProperty(QStringLiteral("Underline"), BagValue::Boolean(false)).toBoolean();
    return font;
}

// A new object of the stored class, read from its nested bag; Nothing when the class is unknown.
// Errors from here on are ignored: the object is returned as far as it was read.
BagValue objectFromContents(const QString& className, const QString& contents) {
    std::shared_ptr<IPropertyBagX> object = CreateThemeObject(className);
    if (!object)
        return BagValue::Nothing();
    try {
        PropertyBagX nested;
        nested.setContents(contents);
        object->ReadProperties(nested);
    } catch (const ComError&) {
        // Kept as far as it was read (see above).
    }
    return BagValue::Object(std::move(object));
}

} // namespace

// ---- writing and reading values ----------------------------------------------------------------

void PropertyBagX::WriteProperty(const QString& PropertyName, const BagValue& PropertyValue,
                                 const std::optional<BagValue>& DefaultValue) {
    // The old entry goes before the default is checked, so writing a default value also removes
    // what was stored. The last entry fills the gap: rewriting A in A, B, C leaves C, B, A.
    if (const qsizetype k = FindProperty(PropertyName)) {
        m_entries[k - 1] = m_entries.last();
        m_entries.removeLast();
    }
    BagEntry entry;
    entry.Name = PropertyName;
    switch (PropertyValue.type()) {
    case BagValue::Type::Nothing:
        entry.ClassName = NothingClass;
        break;
    case BagValue::Type::Font:
        entry.ClassName = FontClass;
        entry.Value = BagValue::String(fontContents(PropertyValue.font()));
        break;
    case BagValue::Type::Object: {
        PropertyBagX nested;
        // Objects nest to any depth through this call, so one must not contain itself, directly or
        // through others.
        PropertyValue.object()->WriteProperties(nested);
        entry.ClassName = PropertyValue.object()->ClassName();
        entry.Value = BagValue::String(nested.Contents());
        break;
    }
    default:
        // Reached by plain values only; Nothing, fonts and objects are stored whatever the default
        // is.
        if (DefaultValue && PropertyValue.equalsDefault(*DefaultValue))
            return;
        entry.ClassName = QString(QLatin1String(""));
        entry.Value = PropertyValue;
        break;
    }
    m_entries.append(entry);
}

BagValue PropertyBagX::ReadProperty(const QString& PropertyName,
                                    const std::optional<BagValue>& DefaultValue) const {
    const BagValue fallback = DefaultValue.value_or(BagValue());
    const qsizetype k = FindProperty(PropertyName);
    if (k == 0) {
        // An object passed as default is the caller's own: it is reset here or, further down,
        // filled in place, and handed back.
        if (fallback.type() == BagValue::Type::Object)
            fallback.object()->InitProperties();
        return fallback;
    }
    const BagEntry& entry = m_entries.at(k - 1);
    if (entry.ClassName == NothingClass)
        return BagValue::Nothing();
    if (fallback.type() == BagValue::Type::Object) {
        // The stored class name is not compared with the object's, and errors reach the caller,
        // unlike in objectFromContents.
        PropertyBagX nested;
        nested.setContents(entry.Value.toText());
        fallback.object()->ReadProperties(nested);
        return fallback;
    }
    if (entry.ClassName.isEmpty())
        return entry.Value;
    if (entry.ClassName == FontClass)
        return BagValue::Font(fontFromContents(entry.Value.toText()));
    QString contents;
    try {
        contents = entry.Value.toText();
    } catch (const ComError&) {
        // A value that is not text holds no nested bag: the object is made with its defaults.
    }
    return objectFromContents(entry.ClassName, contents);
}

// Returns the position counted from 1, leaving 0 for not found; names that differ only in case are
// the same property.
qsizetype PropertyBagX::FindProperty(const QString& name) const {
    for (qsizetype i = 0; i < m_entries.size(); ++i)
        if (m_entries.at(i).Name.compare(name, Qt::CaseInsensitive) == 0)
            return i + 1;
    return 0;
}

// ---- the contents string -----------------------------------------------------------------------

QString PropertyBagX::Contents() const {
    if (m_entries.isEmpty())
        return QString(1, QChar(0));
    QString out;
    for (const BagEntry& entry : m_entries) {
        // An entry called "Name" with the text "Ab" takes 15 units: 1, 4, 0 and four letters, then
        // 2, 0, 0 for the empty class name, then 3, 2, 0 and two letters.
        EncodeField(out, KindName, BagValue::String(entry.Name));
        EncodeField(out, KindClassName, BagValue::String(entry.ClassName));
        const bool text = entry.Value.type() == BagValue::Type::String;
        EncodeField(out, text ? KindString : KindVariant, entry.Value);
    }
    return out;
}

void PropertyBagX::setContents(const QString& newValue) {
    // The old entries are gone even if decoding fails; those decoded before the error stay. Names
    // are not checked for duplicates, and FindProperty finds the first.
    m_entries.clear();
    qint64 position = 0;
    // A single unit left after the last entry (the empty bag's 0) is no entry.
    while (position < newValue.size() - 1) {
        BagEntry entry;
        entry.Name = DecodeField(newValue, position, KindName).text();
        entry.ClassName = DecodeField(newValue, position, KindClassName).text();
        entry.Value = DecodeField(newValue, position, AnyValueKind);
        m_entries.append(entry);
    }
}

void PropertyBagX::EncodeField(QString& out, ushort kind, const BagValue& value) {
    out += QChar(kind);
    if (kind == KindVariant) {
        out += value.variantImage();
        return;
    }
    LongToChars(out, static_cast<qint32>(value.text().size()));
    out += value.text();
}

void PropertyBagX::LongToChars(QString& out, qint32 value) {
    // The low half comes first: 70000 is written as the units 4464 and 1.
    const quint32 bits = static_cast<quint32>(value);
    out += QChar(ushort(bits & 0xFFFF));
    out += QChar(ushort(bits >> 16));
}

BagValue PropertyBagX::DecodeField(const QString& text, qint64& position, ushort expectedKind) {
    const qint64 size = text.size();
    if (position >= size)
        invalidContents();
    const ushort kind = text.at(position).unicode();
    const bool kindAllowed =
        expectedKind == AnyValueKind ? (kind >= KindName && kind <= KindVariant) : kind == expectedKind;
    if (!kindAllowed)
        invalidContents();
    if (kind == KindVariant) {
        // The last unit needed is at position + 8, so that index has to lie inside the text.
        if (position + VariantUnits >= size)
            invalidContents();
        const std::optional<BagValue> value = BagValue::fromVariantImage(text.constData() + position + 1);
        if (!value)
            invalidContents();
        position += 1 + VariantUnits;
        return *value;
    }
    if (position + 2 >= size)
        invalidContents();
    const quint32 bits =
        quint32(text.at(position + 1).unicode()) | (quint32(text.at(position + 2).unicode()) << 16);
    const qint32 length = static_cast<qint32>(bits);
    // A length with its top bit set reads as negative and would move position backwards.
    if (length < 0)
        invalidContents();
    const qint64 start = position + 3;
    // A text cut short is accepted: a length of 10 with 4 units left gives those 4. Position still
    // moves by 10, past the end, so a further field raises the error, while after a value
    // setContents simply stops.
    const qint64 available = std::min<qint64>(length, size - start);
    position = start + length;
    return BagValue::String(text.mid(start, available));
}

} // namespace cvTheme
