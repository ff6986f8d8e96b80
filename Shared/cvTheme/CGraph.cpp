/*
 * Turns graphics style sheets into the theme values of eight styles and passes the theme's
 * switches on to them. ParseCSS splits a sheet into rules, Item finds the style a selector names,
 * and parseValue matches each line of the rule against a table of prefixes and stores what
 * follows. The target set is not passed along: ParseCSS selects it on the whole collection first,
 * and each style stores into the set it has selected. Copying and bag storage are left to the
 * ThemeObjectSet base.
 */
#include "CGraph.h"

#include "BagFields.h"
#include "PropertyBagX.h"
#include "ThemeSupportFunctions.h"

#include <QStringList>

namespace cvTheme {

namespace {

// The position of a key is the slot of its style. Item reaches slots 2 and 3 by number, so
// HorizNavTxt and VertNavTxt must stay at those places.
constexpr CGraph::Keys kGraphKeys = {"Base",       "BannerTxt",  "HorizNavTxt", "VertNavTxt",
                                     "NavTxtHome", "NavTxtNext", "NavTxtPrev",  "NavTxtUp"};

// The text that introduces a value in a graphics style sheet ("separator-image:",
// "navbutton-horiz-normal:").
QString prefixOf(CGraphObject::Property property) {
    switch (property) {
    case CGraphObject::SeparatorImageValue:
        return QStringLiteral("separator-image:");
    case CGraphObject::ListImage1Value:
        return QStringLiteral("list-image-1:");
    case CGraphObject::ListImage2Value:
        return QStringLiteral("list-image-2:");
    case CGraphObject::ListImage3Value:
        return QStringLiteral("list-image-3:");
    case CGraphObject::NavBannerImageValue:
        return QStringLiteral("nav-banner-image:");
    case CGraphObject::FontFamilyValue:
        return QStringLiteral("font-family:");
    case CGraphObject::FontWeightValue:
        return QStringLiteral("font-weight:");
    case CGraphObject::ColorValue:
        return QStringLiteral("color:");
    case CGraphObject::TextAlignValue:
        return QStringLiteral("text-align:");
    case CGraphObject::VerticalAlignValue:
        return QStringLiteral("vertical-align:");
    default: {
        // NavButton<Kind><State>: "navbutton-<kind>-<state>:".
        static const char* const kinds[] = {"horiz", "vert", "home", "next", "prev", "up"};
        static const char* const states[] = {"normal", "hovered", "pushed"};
        // The 18 button values run in threes, one kind after another, in the order of the two
        // tables. NavButtonVertHoveredValue is 9 and the first button 5, so n is 4: kind 4 / 3 = 1
        // (vert), state 4 % 3 = 1 (hovered).
        const int n = property - CGraphObject::NavButtonHorizNormalValue;
        return QStringLiteral("navbutton-%1-%2:")
            .arg(QLatin1String(kinds[n / 3]), QLatin1String(states[n % 3]));
    }
    }
}

struct Rule {
    QString prefix;
    CGraphObject::Property property;
};

// The prefixes in the order lines are matched: the banner first, then the other images, then
// the text values.
const QList<Rule>& rules() {
    // Built at the first call and kept, since parseValue walks the list for each value line.
    static const QList<Rule> list = [] {
        QList<Rule> r;
        r.append({prefixOf(CGraphObject::NavBannerImageValue), CGraphObject::NavBannerImageValue});
        for (int p = 0; p < CGraphObject::PropertyCount; ++p) {
            const auto property = static_cast<CGraphObject::Property>(p);
            if (property != CGraphObject::NavBannerImageValue)
                r.append({prefixOf(property), property});
        }
        return r;
    }();
    return list;
}

// Picks the reader by the kind of value. The first test relies on the images standing first in the
// enum; a text value put among them would be read as a url.
QString valueOf(CGraphObject::Property property, const QString& line) {
    if (property < CGraphObject::ImageCount)
        return GetURLValue(line);
    if (property == CGraphObject::ColorValue)
        return ParseRGBColor(line);
    return GetStyleValue(line);
}

} // namespace

CGraph::CGraph() : ThemeObjectSet(kGraphKeys) {}

void CGraph::setUseThemeSettings(bool value) {
    forEach([value](CGraphObject& style) { style.setUseThemeSettings(value); });
}

void CGraph::setUseCustomSettings(bool value) {
    forEach([value](CGraphObject& style) { style.setUseCustomSettings(value); });
}

void CGraph::setIncludePath(bool value) {
    forEach([value](CGraphObject& style) { style.setIncludePath(value); });
}

// The two hyphenated names differ from the keys of their slots and are tried first; other names go
// to the key lookup.
std::shared_ptr<CGraphObject> CGraph::Item(const QString& name) {
    const QString lower = name.toLower();
    if (lower == QLatin1String("horiz-navtxt"))
        return slot(2);
    if (lower == QLatin1String("vert-navtxt"))
        return slot(3);
    return itemByKey(name);
}

// The first matching prefix wins, and a line that matches none is skipped. Each prefix ends at its
// only colon, so none can be the start of another.
void CGraph::parseValue(CGraphObject& style, const QString& line, const QString& folder) {
    for (const Rule& rule : rules()) {
        if (line.startsWith(rule.prefix, Qt::CaseInsensitive)) {
            const QString value = valueOf(rule.property, line);
            style.setThemeValue(rule.property, rule.property < CGraphObject::ImageCount
                                                   ? BundleImageName(folder, value)
                                                   : value);
            return;
        }
    }
}

void CGraph::ParseCSS(const QString& folder, QString& text, qint16 set) {
    const qint16 selected = Index();
    // setThemeValue stores into the set selected in the style, so the set must be chosen before
    // any line is read.
    SetIndex(set);
    bool inRule = false;
    QString selector;
    std::shared_ptr<CGraphObject> current;
    while (!text.isEmpty()) {
        const QString line = GetNextLine(text);
        if (inRule) {
            if (IsBraceLine(line, QLatin1Char('}'))) {
                current->setWorkingFolder(folder);
                inRule = false;
            } else {
                parseValue(*current, line, folder);
            }
            continue;
        }
        if (IsStyleTagLine(line))
            continue;
        if (IsBraceLine(line, QLatin1Char('{'))) {
            // A rule of no style is read into a style that belongs to nothing.
            current = Item(selector);
            // The spare style has set 0 selected, so a rule for an unknown selector raises no
            // error 9 whatever set was asked for.
            if (!current)
                current = std::make_shared<CGraphObject>();
            inRule = true;
            continue;
        }
        // A later selector line replaces an earlier one, so the last line before the brace names
        // the style.
        selector = NormalizeSelector(line);
    }
    SetIndex(selected);
}

// CTheme parses new sheets into such a copy, so that a failed load leaves this collection as it
// was.
std::shared_ptr<CGraph> CGraph::Clone() {
    auto copy = std::make_shared<CGraph>();
    copyInto(*copy);
    return copy;
}

void CGraph::Assign(CGraph& other) {
    assignFrom(other);
}

void CGraph::WriteProperties(PropertyBagX& PropBag) {
    writeSet(PropBag);
}

void CGraph::ReadProperties(const PropertyBagX& PropBag) {
    readSet(PropBag);
}

} // namespace cvTheme
