/*
 * Reads one field from a bag by giving ReadProperty a default and converting the answer with
 * BagValue, whose conversions decide which other types are accepted and which raise an error.
 */
#include "BagFields.h"

namespace cvTheme::BagFields {

QString readText(const PropertyBagX& bag, const QString& key) {
    return bag.ReadProperty(key, BagValue::String(QString(QLatin1String("")))).toText();
}

bool readBoolean(const PropertyBagX& bag, const QString& key, const BagValue& defaultValue) {
    return bag.ReadProperty(key, defaultValue).toBoolean();
}

qint16 readInteger(const PropertyBagX& bag, const QString& key) {
    return bag.ReadProperty(key, BagValue::Integer(0)).toInteger();
}

} // namespace cvTheme::BagFields
