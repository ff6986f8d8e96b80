#pragma once

#include "CThemeBaseObject.h"
#include "IPropertyBagX.h"

#include <QString>
#include <array>
#include <memory>

namespace cvTheme {

// The theme's base text style collection (a class of the component alone): the base style, the
// top bar font, the body and the six headings, in that order. A slot that is empty gets a fresh
// object when it is used. The theme passes its switches on to it and hands it theme.css.
class CThemeBase : public IPropertyBagX {
public:
    static constexpr int ObjectCount = 9;

    // Pass the switch on to every object; the collection keeps no copy.
    void setUseThemeSettings(bool value);
    void setUseCustomSettings(bool value);
    void setIncludePath(bool value);

    // Parses theme.css into the theme values of the objects; the text is used up. The one-line
    // rule "body { background-image: url(...) }" outside a block gives the body its background
    // image (quotes removed) and the folder. A url value without ")" raises error 5.
    void ParseCSS(const QString& folder, QString& text);

    // The object of "base", "topbarfont" or "topbar-font", "body" or "h1" to "h6", compared in
    // lower case; null for any other name.
    std::shared_ptr<CThemeBaseObject> Item(const QString& name);

    // Empties the theme values of every object.
    void ClearThemeValues();
    // A copy whose objects are new objects with the same state.
    std::shared_ptr<CThemeBase> Clone();
    // Takes over the state of other's objects into this collection's own objects.
    void Assign(CThemeBase& other);

    void InitProperties() override {}
    void WriteProperties(PropertyBagX& PropBag) override;
    void ReadProperties(const PropertyBagX& PropBag) override;
    QString ClassName() const override { return QStringLiteral("cvTheme.CThemeBase"); }

private:
    std::shared_ptr<CThemeBaseObject>& slot(int index);
    void parseProperty(CThemeBaseObject& object, const QString& line, const QString& folder);

    std::array<std::shared_ptr<CThemeBaseObject>, ObjectCount> m_items;
};

} // namespace cvTheme
