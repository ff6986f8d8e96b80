#pragma once

#include "IPropertyBagX.h"

#include <QString>
#include <array>

namespace cvTheme {

class CColor;

// The colours of one kind of page element (links, body, table, headings): text, background and
// the two table border colours. Each colour holds a theme value per value set (0 normal, 1 vivid)
// beside the user's custom value, and reads by the value rule: the custom value when it is not
// empty and custom settings are on; else, with theme settings on, the theme value of the set in
// use; else "". With a set other than 0 or 1 in use, reading a theme value raises error 9.
class CColorObject : public IPropertyBagX {
public:
    bool UseThemeSettings() const { return m_useThemeSettings; }
    void setUseThemeSettings(bool value) { m_useThemeSettings = value; }
    bool UseCustomSettings() const { return m_useCustomSettings; }
    void setUseCustomSettings(bool value) { m_useCustomSettings = value; }

    // Getters follow the value rule; setters store the custom value as it is.
    QString Color() const { return value(ColorValue); }
    void setColor(const QString& value) { m_custom[ColorValue] = value; }
    QString BackgroundColor() const { return value(BackgroundColorValue); }
    void setBackgroundColor(const QString& value) { m_custom[BackgroundColorValue] = value; }
    QString TableBorderColorLight() const { return value(TableBorderColorLightValue); }
    void setTableBorderColorLight(const QString& value) { m_custom[TableBorderColorLightValue] = value; }
    QString TableBorderColorDark() const { return value(TableBorderColorDarkValue); }
    void setTableBorderColorDark(const QString& value) { m_custom[TableBorderColorDarkValue] = value; }

    void InitProperties() override {}
    void WriteProperties(PropertyBagX& PropBag) override;
    void ReadProperties(const PropertyBagX& PropBag) override;
    QString ClassName() const override { return QStringLiteral("cvTheme.CColorObject"); }

private:
    // Members of the component: the value set in use and the theme values, which the colour
    // collection and its parser set.
    friend class CColor;
    template <class Object, int Count> friend class ThemeObjectSet;

    enum Property { ColorValue, BackgroundColorValue, TableBorderColorLightValue, TableBorderColorDarkValue };
    static constexpr int PropertyCount = 4;

    qint16 Index() const { return m_index; }
    void setIndex(qint16 value) { m_index = value; }
    // Store the theme value of the set in use; error 9 for a set other than 0 or 1.
    void setThemeColor(const QString& value) { setThemeValue(ColorValue, value); }
    void setThemeBackgroundColor(const QString& value) { setThemeValue(BackgroundColorValue, value); }
    void setThemeTableBorderColorLight(const QString& value) {
        setThemeValue(TableBorderColorLightValue, value);
    }
    void setThemeTableBorderColorDark(const QString& value) {
        setThemeValue(TableBorderColorDarkValue, value);
    }
    void clearThemeValues();

    QString value(Property property) const;
    void setThemeValue(Property property, const QString& value);

    qint16 m_index = 0;
    bool m_useThemeSettings = false;
    bool m_useCustomSettings = false;
    std::array<std::array<QString, 2>, PropertyCount> m_theme;
    std::array<QString, PropertyCount> m_custom;
};

} // namespace cvTheme
