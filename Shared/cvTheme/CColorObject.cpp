/*
 * Holds four colours, each with one custom value and a theme value for each of two sets, and
 * decides which of them is in effect. The selected index picks the theme set for reading and
 * writing alike, while the custom values do not depend on it. Storing and loading go through the
 * same key builders, so both sides agree on the names.
 */
#include "CColorObject.h"

#include "BagFields.h"
#include "PropertyBagX.h"
#include "ThemeSupportFunctions.h"

namespace cvTheme {

namespace {

// Bag keys of the four colours, in the order they are stored.
const char* const kColorNames[] = {"Color", "BackgroundColor", "TableBorderColorLight",
                                   "TableBorderColorDark"};

// Property 0 in set 1 gives "Color(1)".
QString colorThemeKey(int property, int set) {
    return QStringLiteral("%1(%2)").arg(QLatin1String(kColorNames[property])).arg(set);
}

// The prefix keeps custom keys apart from theme keys: "CBackgroundColor" beside
// "BackgroundColor(0)".
QString colorCustomKey(int property) {
    return QLatin1Char('C') + QLatin1String(kColorNames[property]);
}

} // namespace

QString CColorObject::value(Property property) const {
    // An empty custom value does not hide the theme's: it falls through to the next test.
    if (m_useCustomSettings && !m_custom[property].isEmpty())
        return m_custom[property];
    if (m_useThemeSettings)
        return m_theme[property][ValueSetSlot(m_index)];
    // With neither source in use the result is an empty string, not a null one.
    return QString(QLatin1String(""));
}

void CColorObject::setThemeValue(Property property, const QString& value) {
    m_theme[property][ValueSetSlot(m_index)] = value;
}

// Empties both sets, whichever is selected; custom values and switches stay.
void CColorObject::clearThemeValues() {
    for (auto& sets : m_theme)
        for (QString& value : sets)
            value.clear();
}

void CColorObject::WriteProperties(PropertyBagX& PropBag) {
    PropBag.WriteProperty(QStringLiteral("Index"), BagValue::Integer(m_index), BagValue::Integer(0));
    // The default is the number 0, which False equals by numeric value.
    PropBag.WriteProperty(QStringLiteral("UseCustomSettings"), BagValue::Boolean(m_useCustomSettings),
                          BagValue::Integer(0));
    PropBag.WriteProperty(QStringLiteral("UseThemeSettings"), BagValue::Boolean(m_useThemeSettings),
                          BagValue::Integer(0));
    // Stores all four colours of set 0, then those of set 1.
    for (int set = 0; set < 2; ++set)
        for (int p = 0; p < PropertyCount; ++p)
            PropBag.WriteProperty(colorThemeKey(p, set), BagValue::String(m_theme[p][set]),
                                  BagFields::kEmptyText);
    for (int p = 0; p < PropertyCount; ++p)
        PropBag.WriteProperty(colorCustomKey(p), BagValue::String(m_custom[p]), BagFields::kEmptyText);
}

// Uses the keys and switch defaults of WriteProperties; a change to one side must be made in the
// other.
void CColorObject::ReadProperties(const PropertyBagX& PropBag) {
    using namespace BagFields;
    m_index = readInteger(PropBag, QStringLiteral("Index"));
    m_useCustomSettings = readBoolean(PropBag, QStringLiteral("UseCustomSettings"), BagValue::Integer(0));
    m_useThemeSettings = readBoolean(PropBag, QStringLiteral("UseThemeSettings"), BagValue::Integer(0));
    for (int set = 0; set < 2; ++set)
        for (int p = 0; p < PropertyCount; ++p)
            m_theme[p][set] = readText(PropBag, colorThemeKey(p, set));
    for (int p = 0; p < PropertyCount; ++p)
        m_custom[p] = readText(PropBag, colorCustomKey(p));
}

} // namespace cvTheme
