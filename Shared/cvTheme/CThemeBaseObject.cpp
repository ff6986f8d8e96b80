/*
 * Resolves each style property from two parallel arrays, theme and custom, and stores both in a
 * property bag. The plain getters go through value, and the two image getters through imageValue,
 * which adds the folder after the value is chosen. The switches decide only what the getters
 * return: both arrays keep their texts while a switch is off, and both are stored raw.
 */
#include "CThemeBaseObject.h"

#include "BagFields.h"
#include "PropertyBagX.h"
#include "ThemeSupportFunctions.h"

namespace cvTheme {

namespace {

// Bag keys of the nine values, in the order they are stored.
const char* const kBaseNames[] = {"TopBarButton",    "Version",    "NavButtonBackgroundColor",
                                  "BackgroundImage", "FontFamily", "FontWeight",
                                  "Color",           "TextAlign",  "VerticalAlign"};

} // namespace

void CThemeBaseObject::setWorkingFolder(const QString& folder) {
    m_workingFolder = folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

void CThemeBaseObject::clearThemeValues() {
    for (QString& value : m_theme)
        value.clear();
}

QString CThemeBaseObject::value(Property property) const {
    // With custom "Arial" and theme "Verdana", custom settings on give "Arial"; an empty custom
    // value falls through to "Verdana" if theme settings are on.
    if (m_useCustomSettings && !m_custom[property].isEmpty())
        return m_custom[property];
    if (m_useThemeSettings)
        return m_theme[property];
    return QString(QLatin1String(""));
}

QString CThemeBaseObject::imageValue(Property property) const {
    const QString found = value(property);
    return m_includePath ? ThemeImagePath(m_workingFolder, found) : found;
}

void CThemeBaseObject::WriteProperties(PropertyBagX& PropBag) {
    // A value equal to its default is left out of the bag, so each default here has to match the
    // one in ReadProperties.
    PropBag.WriteProperty(QStringLiteral("UseCustomSettings"), BagValue::Boolean(m_useCustomSettings),
                          BagValue::Integer(0));
    PropBag.WriteProperty(QStringLiteral("UseThemeSettings"), BagValue::Boolean(m_useThemeSettings),
                          BagValue::Integer(-1));
    for (int p = 0; p < PropertyCount; ++p)
        PropBag.WriteProperty(QLatin1String(kBaseNames[p]), BagValue::String(m_theme[p]),
                              BagFields::kEmptyText);
    // The "C" in front keeps the two sets apart in one bag: "Color" holds the theme value,
    // "CColor" the custom one.
    for (int p = 0; p < PropertyCount; ++p)
        PropBag.WriteProperty(QLatin1Char('C') + QLatin1String(kBaseNames[p]), BagValue::String(m_custom[p]),
                              BagFields::kEmptyText);
    PropBag.WriteProperty(QStringLiteral("IncludePath"), BagValue::Boolean(m_includePath),
                          BagValue::Integer(0));
    PropBag.WriteProperty(QStringLiteral("WorkingFolder"), BagValue::String(m_workingFolder),
                          BagFields::kEmptyText);
}

void CThemeBaseObject::ReadProperties(const PropertyBagX& PropBag) {
    using namespace BagFields;
    m_useCustomSettings = readBoolean(PropBag, QStringLiteral("UseCustomSettings"), BagValue::Integer(0));
    m_useThemeSettings = readBoolean(PropBag, QStringLiteral("UseThemeSettings"), BagValue::Integer(-1));
    for (int p = 0; p < PropertyCount; ++p)
        m_theme[p] = readText(PropBag, QLatin1String(kBaseNames[p]));
    for (int p = 0; p < PropertyCount; ++p)
        m_custom[p] = readText(PropBag, QLatin1Char('C') + QLatin1String(kBaseNames[p]));
    m_includePath = readBoolean(PropBag, QStringLiteral("IncludePath"), BagValue::Integer(0));
    // Assigned directly, not through setWorkingFolder, so a stored empty folder stays empty rather
    // than becoming "/".
    m_workingFolder = readText(PropBag, QStringLiteral("WorkingFolder"));
}

} // namespace cvTheme
