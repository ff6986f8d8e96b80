#pragma once

#include "IPropertyBagX.h"

#include <QString>
#include <array>

namespace cvTheme {

class CThemeBase;

// One base text style of a theme (the base style, the top bar font, the body, a heading): font,
// colours, alignment and images. Each property holds one theme value beside the user's custom
// value and reads by the value rule (custom value when not empty and custom settings are on;
// else the theme value when theme settings are on; else ""). TopBarButton and BackgroundImage
// get the working folder in front while IncludePath is on, even when they are empty.
class CThemeBaseObject : public IPropertyBagX {
public:
    bool UseThemeSettings() const { return m_useThemeSettings; }
    void setUseThemeSettings(bool value) { m_useThemeSettings = value; }
    bool UseCustomSettings() const { return m_useCustomSettings; }
    void setUseCustomSettings(bool value) { m_useCustomSettings = value; }

    // Getters follow the value rule; setters store the custom value as it is.
    QString TopBarButton() const { return imageValue(TopBarButtonValue); }
    void setTopBarButton(const QString& value) { m_custom[TopBarButtonValue] = value; }
    QString NavButtonBackgroundColor() const { return value(NavButtonBackgroundColorValue); }
    void setNavButtonBackgroundColor(const QString& value) {
        m_custom[NavButtonBackgroundColorValue] = value;
    }
    QString BackgroundImage() const { return imageValue(BackgroundImageValue); }
    void setBackgroundImage(const QString& value) { m_custom[BackgroundImageValue] = value; }
    QString FontFamily() const { return value(FontFamilyValue); }
    void setFontFamily(const QString& value) { m_custom[FontFamilyValue] = value; }
    QString FontWeight() const { return value(FontWeightValue); }
    void setFontWeight(const QString& value) { m_custom[FontWeightValue] = value; }
    QString Color() const { return value(ColorValue); }
    void setColor(const QString& value) { m_custom[ColorValue] = value; }
    QString TextAlign() const { return value(TextAlignValue); }
    void setTextAlign(const QString& value) { m_custom[TextAlignValue] = value; }
    QString VerticalAlign() const { return value(VerticalAlignValue); }
    void setVerticalAlign(const QString& value) { m_custom[VerticalAlignValue] = value; }

    void InitProperties() override {}
    void WriteProperties(PropertyBagX& PropBag) override;
    void ReadProperties(const PropertyBagX& PropBag) override;
    QString ClassName() const override { return QStringLiteral("cvTheme.CThemeBaseObject"); }

private:
    // Members of the component: the image folder and the theme values, which the base style
    // collection and its parser set.
    friend class CThemeBase;

    enum Property {
        TopBarButtonValue,
        VersionValue,
        NavButtonBackgroundColorValue,
        BackgroundImageValue,
        FontFamilyValue,
        FontWeightValue,
        ColorValue,
        TextAlignValue,
        VerticalAlignValue,
    };
    static constexpr int PropertyCount = 9;

    bool IncludePath() const { return m_includePath; }
    void setIncludePath(bool value) { m_includePath = value; }
    QString WorkingFolder() const { return m_workingFolder; }
    // Stores the folder with a "/" at its end (an empty folder becomes "/").
    void setWorkingFolder(const QString& folder);
    QString ThemeVersion() const { return m_theme[VersionValue]; }
    void setThemeValue(Property property, const QString& value) { m_theme[property] = value; }
    void clearThemeValues();

    QString value(Property property) const;
    QString imageValue(Property property) const;

    bool m_useThemeSettings = false;
    bool m_useCustomSettings = false;
    bool m_includePath = false;
    QString m_workingFolder;
    std::array<QString, PropertyCount> m_theme;
    std::array<QString, PropertyCount> m_custom;
};

} // namespace cvTheme
