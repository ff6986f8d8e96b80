#pragma once

#include "CGraphObject.h"
#include "IPropertyBagX.h"
#include "ThemeObjectSet.h"

#include <QString>
#include <array>
#include <memory>

namespace cvTheme {

// The theme's graphics collection (a class of the component alone): the base style, whose images
// pages use, and the text styles of the banner and the navigation buttons (horizontal,
// vertical, Home, Next, Previous, Up), in that order. A slot that is empty gets a fresh style
// when it is used. The theme passes its switches and its graphics set on to it and hands it the
// graphics style sheets.
class CGraph : public IPropertyBagX, public ThemeObjectSet<CGraphObject, 8> {
public:
    static constexpr int ObjectCount = 8;

    CGraph();

    // Pass the switch on to every style; the collection keeps no copy.
    void setUseThemeSettings(bool value);
    void setUseCustomSettings(bool value);
    void setIncludePath(bool value);

    // Parses a graphics style sheet into the theme values of the set; the text is used up. The
    // styles that have a rule get the folder. Raises error 9 at the first value line of a style's
    // rule when the set is not 0 or 1, and error 5 for a url value without ")"; the set selected
    // before is back only after a parse that succeeded.
    void ParseCSS(const QString& folder, QString& text, qint16 set);

    // The style of "base", "bannertxt", "horiz-navtxt" or "horiznavtxt", "vert-navtxt" or
    // "vertnavtxt", "navtxthome", "navtxtnext", "navtxtprev", "navtxtup", compared in lower case;
    // null for any other name.
    std::shared_ptr<CGraphObject> Item(const QString& name);

    // A copy whose styles are new objects with the same state.
    std::shared_ptr<CGraph> Clone();
    // Takes over the state of other's styles into this collection's own styles.
    void Assign(CGraph& other);

    void InitProperties() override {}
    void WriteProperties(PropertyBagX& PropBag) override;
    void ReadProperties(const PropertyBagX& PropBag) override;
    QString ClassName() const override { return QStringLiteral("cvTheme.CGraph"); }

private:
    static void parseValue(CGraphObject& style, const QString& line, const QString& folder);
};

} // namespace cvTheme
