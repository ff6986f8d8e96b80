#pragma once

#include "CGraphObject.h"
#include "IPropertyBagX.h"

#include <QString>
#include <array>
#include <memory>

namespace cvTheme {

// The theme's graphics collection (a class of the component alone): the base style, whose images
// pages use, and the text styles of the banner and the navigation buttons (horizontal,
// vertical, Home, Next, Previous, Up), in that order. A slot that is empty gets a fresh style
// when it is used. The theme passes its switches and its graphics set on to it and hands it the
// graphics style sheets.
class CGraph : public IPropertyBagX {
public:
    static constexpr int ObjectCount = 8;

    // Pass the switch on to every style; the collection keeps no copy.
    void setUseThemeSettings(bool value);
    void setUseCustomSettings(bool value);
    void setIncludePath(bool value);

    qint16 Index() const { return m_index; }
    void setIndex(qint16 value) { SetIndex(value); }
    // Stores the set number and gives it to every style, without a check.
    void SetIndex(qint16 value);

    // Parses a graphics style sheet into the theme values of the set; the text is used up. The
    // styles that have a rule get the folder. Raises error 9 at the first value line of a style's
    // rule when the set is not 0 or 1, and error 5 for a url value without ")"; the set selected
    // before is back only after a parse that succeeded.
    void ParseCSS(const QString& folder, QString& text, qint16 set);

    // The style of "base", "bannertxt", "horiz-navtxt" or "horiznavtxt", "vert-navtxt" or
    // "vertnavtxt", "navtxthome", "navtxtnext", "navtxtprev", "navtxtup", compared in lower case;
    // null for any other name.
    std::shared_ptr<CGraphObject> Item(const QString& name);

    // Empties the theme values of both sets of every style.
    void ClearThemeValues();
    // A copy whose styles are new objects with the same state.
    std::shared_ptr<CGraph> Clone();
    // Takes over the state of other's styles into this collection's own styles.
    void Assign(CGraph& other);

    void InitProperties() override {}
    void WriteProperties(PropertyBagX& PropBag) override;
    void ReadProperties(const PropertyBagX& PropBag) override;
    QString ClassName() const override { return QStringLiteral("cvTheme.CGraph"); }

private:
    std::shared_ptr<CGraphObject>& slot(int index);
    static void parseValue(CGraphObject& style, const QString& line);

    qint16 m_index = 0;
    std::array<std::shared_ptr<CGraphObject>, ObjectCount> m_items;
};

} // namespace cvTheme
