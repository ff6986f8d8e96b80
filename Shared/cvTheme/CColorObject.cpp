#include "CColorObject.h"

#include "BagFields.h"
#include "PropertyBagX.h"
#include "ThemeSupportFunctions.h"

namespace cvTheme {

namespace {

// Bag keys of the four colours, in the order they are stored.
const char* const kNames[] = {"Color", "BackgroundColor", "TableBorderColorLight", "TableBorderColorDark"};

QString themeKey(int property, int set) {
    return QStringLiteral("%1(%2)").arg(QLatin1String(kNames[property])).arg(set);
}

QString customKey(int property) {
    return QLatin1Char('C') + QLatin1String(kNames[property]);
}

const BagValue kEmptyText = BagValue::String(QString(QLatin1String("")));

} // namespace

QString CColorObject::value(Property property) const {
    if (m_useCustomSettings && !m_custom[property].isEmpty())
        return m_custom[property];
    if (m_useThemeSettings)
        return m_theme[property][ValueSetSlot(m_index)];
    return QString(QLatin1String(""));
}

void CColorObject::setThemeValue(Property property, const QString& value) {
    m_theme[property][ValueSetSlot(m_index)] = value;
}

void CColorObject::clearThemeValues() {
    for (auto& sets : m_theme)
        for (QString& value : sets)
            value.clear();
}

void CColorObject::WriteProperties(PropertyBagX& PropBag) {
    PropBag.WriteProperty(QStringLiteral("Index"), BagValue::Integer(m_index), BagValue::Integer(0));
    PropBag.WriteProperty(QStringLiteral("UseCustomSettings"), BagValue::Boolean(m_useCustomSettings),
                          BagValue::Integer(0));
    PropBag.WriteProperty(QStringLiteral("UseThemeSettings"), BagValue::Boolean(m_useThemeSettings),
                          BagValue::Integer(0));
    for (int set = 0; set < 2; ++set)
        for (int p = 0; p < PropertyCount; ++p)
            PropBag.WriteProperty(themeKey(p, set), BagValue::String(m_theme[p][set]), kEmptyText);
    for (int p = 0; p < PropertyCount; ++p)
        PropBag.WriteProperty(customKey(p), BagValue::String(m_custom[p]), kEmptyText);
}

void CColorObject::ReadProperties(const PropertyBagX& PropBag) {
    using namespace BagFields;
    m_index = readInteger(PropBag, QStringLiteral("Index"));
    m_useCustomSettings = readBoolean(PropBag, QStringLiteral("UseCustomSettings"), BagValue::Integer(0));
    m_useThemeSettings = readBoolean(PropBag, QStringLiteral("UseThemeSettings"), BagValue::Integer(0));
    for (int set = 0; set < 2; ++set)
        for (int p = 0; p < PropertyCount; ++p)
            m_theme[p][set] = readText(PropBag, themeKey(p, set));
    for (int p = 0; p < PropertyCount; ++p)
        m_custom[p] = readText(PropBag, customKey(p));
}

} // namespace cvTheme
