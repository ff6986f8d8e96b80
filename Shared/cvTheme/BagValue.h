#pragma once

#include "StdFont.h"

#include <QString>
#include <memory>
#include <optional>

namespace cvTheme {

class IPropertyBagX;

// One value of a property bag: the automation variant's kinds that theme state uses. Plain
// values (Empty to Byte) are stored in a bag as they are; an object, Nothing and a font are
// only handed to and from WriteProperty and ReadProperty.
class BagValue {
public:
    enum class Type {
        Empty,
        Null,
        Integer,  // 16-bit
        Long,     // 32-bit
        Single,   // 32-bit float
        Double,   // 64-bit float
        Currency, // 64-bit, ten-thousandths
        Date,     // days since 1899-12-30
        String,
        Boolean,
        Byte,
        Object,  // an object that stores itself through a bag
        Nothing, // an object reference that is not set
        Font,
    };

    BagValue() = default; // Empty

    static BagValue Null();
    static BagValue Integer(qint16 value);
    static BagValue Long(qint32 value);
    static BagValue Single(float value);
    static BagValue Double(double value);
    // The amount in ten-thousandths (12.5 is 125000).
    static BagValue Currency(qint64 tenThousandths);
    static BagValue Date(double days);
    static BagValue String(const QString& text);
    static BagValue Boolean(bool value);
    static BagValue Byte(quint8 value);
    // A null pointer gives Nothing.
    static BagValue Object(std::shared_ptr<IPropertyBagX> object);
    static BagValue Nothing();
    static BagValue Font(const StdFont& font);

    Type type() const { return m_type; }
    bool isEmpty() const { return m_type == Type::Empty; }
    // An object reference: an object, Nothing or a font.
    bool isObjectReference() const;
    bool isNumber() const;

    // The object of an Object value; null for every other value.
    const std::shared_ptr<IPropertyBagX>& object() const { return m_object; }
    const StdFont& font() const { return m_font; }
    // The text of a String value; empty for every other value.
    const QString& text() const { return m_text; }
    // The numeric value of a number (True is -1); 0 for every other value.
    double number() const;

    // The automation rule by which a value equals a property's default: numbers of any type
    // by their numeric values, strings by their exact texts, never a string and a number;
    // Empty equals 0 and the empty string; Null and object references equal nothing.
    bool equalsDefault(const BagValue& defaultValue) const;

    // Conversions to a field's type, as the run time makes them: errors 13 (type mismatch),
    // 6 (overflow) and 94 (Null) are raised as Platform::ComError.
    qint16 toInteger() const;
    bool toBoolean() const;
    double toDouble() const;
    QString toText() const;

    // The automation variant's 16 bytes as eight 16-bit units: the type code, three reserved
    // units (written 0), four data units. Only plain values other than String have one.
    QString variantImage() const;
    // The value of a variant image (the eight units at units); nothing when its type code is
    // not one of the plain values other than String. Reserved and unused units are ignored.
    static std::optional<BagValue> fromVariantImage(const QChar* units);

    bool operator==(const BagValue& other) const;

private:
    Type m_type = Type::Empty;
    qint64 m_integer = 0; // Integer, Long, Currency, Byte, Boolean (1 for True)
    double m_real = 0.0;  // Single, Double, Date
    QString m_text;
    std::shared_ptr<IPropertyBagX> m_object;
    StdFont m_font;
};

} // namespace cvTheme
