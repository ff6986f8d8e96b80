/*
 * Parses colour style sheets into a set of eleven colour objects and passes switches, copying and
 * storage on to the shared base. The parser goes line by line and is either outside a block, where
 * it remembers the latest selector, or inside one, where colour lines go to the object which that
 * selector named.
 */
#include "CColor.h"

#include "BagFields.h"
#include "FunctionLibrary/TextFunctions.h"
#include "PropertyBagX.h"
#include "ThemeSupportFunctions.h"

namespace cvTheme {

namespace {

constexpr CColor::Keys kColorKeys = {"Link", "Visited", "Active", "Body", "Table", "H1",
                                     "H2",   "H3",      "H4",     "H5",   "H6"};

bool startsWith(const QString& line, const char* prefix) {
    return line.startsWith(QLatin1String(prefix), Qt::CaseInsensitive);
}

} // namespace

CColor::CColor() : ThemeObjectSet(kColorKeys) {}

void CColor::setUseThemeSettings(bool value) {
    forEach([value](CColorObject& item) { item.setUseThemeSettings(value); });
}

void CColor::setUseCustomSettings(bool value) {
    forEach([value](CColorObject& item) { item.setUseCustomSettings(value); });
}

std::shared_ptr<CColorObject> CColor::Item(const QString& name) {
    return itemByKey(name);
}

void CColor::ParseCSS(const QString& folder, QString& text, qint16 set) {
    Q_UNUSED(folder);
    // The theme setters write to the selected set, so the wanted set is selected for the parse and
    // the former one put back at the end.
    const qint16 selected = Index();
    SetIndex(set);
    bool inBlock = false;
    QString selector;
    std::shared_ptr<CColorObject> current;
    while (!text.isEmpty()) {
        const QString line = GetNextLine(text);
        // Properties are matched at the start of the line, so "background-color:" is not taken for
        // "color:". Other lines in a block are skipped.
        if (inBlock) {
            if (IsBraceLine(line, QLatin1Char('}')))
                inBlock = false;
            else if (startsWith(line, "color:"))
                current->setThemeColor(ParseRGBColor(line));
            else if (startsWith(line, "background-color:"))
                current->setThemeBackgroundColor(ParseRGBColor(line));
            else if (startsWith(line, "table-border-color-light:"))
                current->setThemeTableBorderColorLight(ParseRGBColor(line));
            else if (startsWith(line, "table-border-color-dark:"))
                current->setThemeTableBorderColorDark(ParseRGBColor(line));
            continue;
        }
        if (IsStyleTagLine(line))
            continue;
        if (IsBraceLine(line, QLatin1Char('{'))) {
            // A block of no element is read into an object that belongs to nothing.
            current = Item(selector);
            if (!current)
                current = std::make_shared<CColorObject>();
            // From here current is never null, which the property lines rely on.
            inBlock = true;
            continue;
        }
        // The last line before the brace counts as the selector. "a:visited" becomes "visited",
        // the key of its object, while "body" stays as it is.
        selector = FunctionLibrary::TrimBlanks(line);
        if (selector.startsWith(QLatin1String("a:")))
            selector.remove(0, 2);
    }
    SetIndex(selected);
}

std::shared_ptr<CColor> CColor::Clone() {
    auto copy = std::make_shared<CColor>();
    copyInto(*copy);
    return copy;
}

void CColor::Assign(CColor& other) {
    assignFrom(other);
}

void CColor::WriteProperties(PropertyBagX& PropBag) {
    writeSet(PropBag);
}

void CColor::ReadProperties(const PropertyBagX& PropBag) {
    readSet(PropBag);
}

} // namespace cvTheme
