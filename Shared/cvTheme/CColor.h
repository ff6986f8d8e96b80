#pragma once

#include "CColorObject.h"
#include "IPropertyBagX.h"
#include "ThemeObjectSet.h"

#include <QString>
#include <array>
#include <memory>

namespace cvTheme {

// The theme's colour collection (a class of the component alone): the colour objects of
// links, visited and active links, the body, tables and the six headings, in that order. A slot
// that is empty gets a fresh object when it is used. The theme passes its switches and its
// colour set on to it and hands it the colour style sheets.
class CColor : public IPropertyBagX, public ThemeObjectSet<CColorObject, 11> {
public:
    static constexpr int ObjectCount = 11;

    CColor();

    // Pass the switch on to every object; the collection keeps no copy.
    void setUseThemeSettings(bool value);
    void setUseCustomSettings(bool value);

    // Parses a colour style sheet into the theme values of the set; the text is used up. Raises
    // error 9 at the first colour line of an element's block when the set is not 0 or 1; the
    // set selected before is back only after a parse that succeeded.
    void ParseCSS(const QString& folder, QString& text, qint16 set);

    // The object of "link", "visited", "active", "body", "table" or "h1" to "h6", compared in
    // lower case; null for any other name.
    std::shared_ptr<CColorObject> Item(const QString& name);

    // A copy whose objects are new objects with the same state.
    std::shared_ptr<CColor> Clone();
    // Takes over the state of other's objects into this collection's own objects.
    void Assign(CColor& other);

    void InitProperties() override {}
    void WriteProperties(PropertyBagX& PropBag) override;
    void ReadProperties(const PropertyBagX& PropBag) override;
    QString ClassName() const override { return QStringLiteral("cvTheme.CColor"); }
};

} // namespace cvTheme
