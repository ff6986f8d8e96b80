#pragma once

#include "BagValue.h"
#include "IPropertyBagX.h"
#include "Platform/ComError.h"
#include "Platform/ErrorNumbers.h"
#include "PropertyBagX.h"

#include <QString>
#include <memory>

// Reading the fields of the theme classes from their bags, converted to the fields' types.
namespace cvTheme::BagFields {

// What a text field is written against: an empty text is not stored.
inline const BagValue kEmptyText = BagValue::String(QString(QLatin1String("")));

QString readText(const PropertyBagX& bag, const QString& key);
bool readBoolean(const PropertyBagX& bag, const QString& key, const BagValue& defaultValue);
qint16 readInteger(const PropertyBagX& bag, const QString& key);

// The object stored under the key, made again from its class name: null when the entry holds
// Nothing or a class that cannot be made; error 13 when the key is missing or holds something
// other than an object of class T.
template <typename T> std::shared_ptr<T> readObject(const PropertyBagX& bag, const QString& key) {
    const BagValue value = bag.ReadProperty(key);
    if (value.type() == BagValue::Type::Nothing)
        return nullptr;
    std::shared_ptr<T> object = std::dynamic_pointer_cast<T>(value.object());
    if (!object)
        throw Platform::ComError(
            Platform::ErrorNumbers::TypeMismatch, QStringLiteral("cvTheme.ReadProperties"),
            QStringLiteral("Type mismatch: the entry \"%1\" holds no %2").arg(key, T().ClassName()));
    return object;
}

} // namespace cvTheme::BagFields
