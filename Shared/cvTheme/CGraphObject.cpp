/*
 * Holds the values of one graphics style and decides which one a reader sees: custom, theme or
 * empty. Theme values are stored per set and reached through the selected index, so the index must
 * be set before setThemeValue or a read that falls back to the theme. Saving and loading go past
 * that choice and handle the raw values of both sets. The name table ties the enum to the bag keys
 * used in both directions.
 */
#include "CGraphObject.h"

#include "BagFields.h"
#include "PropertyBagX.h"
#include "ThemeSupportFunctions.h"

namespace cvTheme {

namespace {

// Indexed by Property, so the order must be that of the enum. The names are also part of the bag
// keys: renaming one makes values saved under the old name unreachable.
const char* const kGraphNames[CGraphObject::PropertyCount] = {"SeparatorImage",
                                                              "ListImage1",
                                                              "ListImage2",
                                                              "ListImage3",
                                                              "NavBannerImage",
                                                              "NavButtonHorizNormal",
                                                              "NavButtonHorizHovered",
                                                              "NavButtonHorizPushed",
                                                              "NavButtonVertNormal",
                                                              "NavButtonVertHovered",
                                                              "NavButtonVertPushed",
                                                              "NavButtonHomeNormal",
                                                              "NavButtonHomeHovered",
                                                              "NavButtonHomePushed",
                                                              "NavButtonNextNormal",
                                                              "NavButtonNextHovered",
                                                              "NavButtonNextPushed",
                                                              "NavButtonPrevNormal",
                                                              "NavButtonPrevHovered",
                                                              "NavButtonPrevPushed",
                                                              "NavButtonUpNormal",
                                                              "NavButtonUpHovered",
                                                              "NavButtonUpPushed",
                                                              "FontFamily",
                                                              "FontWeight",
                                                              "Color",
                                                              "TextAlign",
                                                              "VerticalAlign"};

// The key of a theme value carries its set: property 9 in set 1 gives "NavButtonVertHovered(1)".
QString graphThemeKey(int property, int set) {
    return QStringLiteral("%1(%2)").arg(QLatin1String(kGraphNames[property])).arg(set);
}

// A custom value has one key without a set, with a C in front: "CFontFamily".
QString graphCustomKey(int property) {
    return QLatin1Char('C') + QLatin1String(kGraphNames[property]);
}

} // namespace

QString CGraphObject::PropertyName(Property property) {
    return QString::fromLatin1(kGraphNames[property]);
}

// The set is checked only when the theme value is needed, so a custom value can be read even with
// a set other than 0 or 1 selected.
QString CGraphObject::Value(Property property) const {
    QString result;
    if (m_useCustomSettings && !m_custom[property].isEmpty())
        result = m_custom[property];
    else if (m_useThemeSettings)
        result = m_theme[property][ValueSetSlot(m_index)];
    else
        result = QString(QLatin1String(""));
    // Applies to custom and theme images alike; the five text values never get the folder.
    if (property < ImageCount && m_includePath)
        return ThemeImagePath(m_workingFolder, result);
    return result;
}

// A slash already there is kept, so setting the same folder again does not lengthen it.
void CGraphObject::setWorkingFolder(const QString& folder) {
    m_workingFolder = folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

void CGraphObject::setThemeValue(Property property, const QString& value) {
    m_theme[property][ValueSetSlot(m_index)] = value;
}

// Empties both sets whatever index is selected, so it cannot raise error 9. Custom values,
// switches and folder stay.
void CGraphObject::clearThemeValues() {
    for (auto& sets : m_theme)
        for (QString& value : sets)
            value.clear();
}

// The defaults given for the two switches are the ones ReadProperties uses for the same keys;
// change them together. UseThemeSettings has the default true although a new style starts with
// false.
void CGraphObject::WriteProperties(PropertyBagX& PropBag) {
    PropBag.WriteProperty(QStringLiteral("Index"), BagValue::Integer(m_index), BagValue::Integer(0));
    PropBag.WriteProperty(QStringLiteral("UseCustomSettings"), BagValue::Boolean(m_useCustomSettings),
                          BagValue::Boolean(false));
    PropBag.WriteProperty(QStringLiteral("UseThemeSettings"), BagValue::Boolean(m_useThemeSettings),
                          BagValue::Boolean(true));
    // Goes by set number instead of the selected index, so both sets are saved: 2 x 28 theme
    // values, then the 28 custom values.
    for (int set = 0; set < 2; ++set)
        for (int p = 0; p < PropertyCount; ++p)
            PropBag.WriteProperty(graphThemeKey(p, set), BagValue::String(m_theme[p][set]),
                                  BagFields::kEmptyText);
    for (int p = 0; p < PropertyCount; ++p)
        PropBag.WriteProperty(graphCustomKey(p), BagValue::String(m_custom[p]), BagFields::kEmptyText);
}

// Replaces the whole state of the style, including values set before the call.
void CGraphObject::ReadProperties(const PropertyBagX& PropBag) {
    using namespace BagFields;
    // The number is taken unchecked; one other than 0 or 1 shows up as error 9 when a theme value
    // is next read or stored.
    m_index = readInteger(PropBag, QStringLiteral("Index"));
    m_useCustomSettings = readBoolean(PropBag, QStringLiteral("UseCustomSettings"), BagValue::Boolean(false));
    m_useThemeSettings = readBoolean(PropBag, QStringLiteral("UseThemeSettings"), BagValue::Boolean(true));
    for (int set = 0; set < 2; ++set)
        for (int p = 0; p < PropertyCount; ++p)
            m_theme[p][set] = readText(PropBag, graphThemeKey(p, set));
    for (int p = 0; p < PropertyCount; ++p)
        m_custom[p] = readText(PropBag, graphCustomKey(p));
    // Never written: a style copied through a bag comes back without its folder.
    m_includePath = readBoolean(PropBag, QStringLiteral("IncludePath"), BagValue::Boolean(false));
    m_workingFolder = readText(PropBag, QStringLiteral("WorkingFolder"));
}

} // namespace cvTheme
