#pragma once

#include <QString>

namespace cvTheme {

class PropertyBagX;

// An object that keeps its whole state in a property bag: the theme and every style object.
class IPropertyBagX {
public:
    virtual ~IPropertyBagX() = default;

    // Resets the object to its defaults.
    virtual void InitProperties() = 0;
    // Writes every property into the bag.
    virtual void WriteProperties(PropertyBagX& PropBag) = 0;
    // Reads every property from the bag.
    virtual void ReadProperties(const PropertyBagX& PropBag) = 0;
    // The name under which the object's class is stored: "cvTheme." and the class's name.
    virtual QString ClassName() const = 0;
};

} // namespace cvTheme
