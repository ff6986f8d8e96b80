#pragma once

#include "IPropertyBagX.h"

#include <QString>
#include <array>

namespace cvTheme {

class CGraph;

// One graphics style of a theme: 23 image file names (separator, list bullets, navigation banner
// and the normal, hovered and pushed navigation buttons) and 5 text values (font, colour,
// alignment of the text drawn on them). Each value holds a theme value per value set (0 normal,
// 1 active graphics) beside the user's custom value and reads by the value rule (custom value
// when not empty and custom settings are on; else, with theme settings on, the theme value of
// the set in use, error 9 for a set other than 0 or 1; else ""). Image values get the working
// folder in front while IncludePath is on, even when they are empty.
class CGraphObject : public IPropertyBagX {
public:
    // The values in the order of the interface and of the bag; the first 23 are images.
    enum Property {
        SeparatorImageValue,
        ListImage1Value,
        ListImage2Value,
        ListImage3Value,
        NavBannerImageValue,
        NavButtonHorizNormalValue,
        NavButtonHorizHoveredValue,
        NavButtonHorizPushedValue,
        NavButtonVertNormalValue,
        NavButtonVertHoveredValue,
        NavButtonVertPushedValue,
        NavButtonHomeNormalValue,
        NavButtonHomeHoveredValue,
        NavButtonHomePushedValue,
        NavButtonNextNormalValue,
        NavButtonNextHoveredValue,
        NavButtonNextPushedValue,
        NavButtonPrevNormalValue,
        NavButtonPrevHoveredValue,
        NavButtonPrevPushedValue,
        NavButtonUpNormalValue,
        NavButtonUpHoveredValue,
        NavButtonUpPushedValue,
        FontFamilyValue,
        FontWeightValue,
        ColorValue,
        TextAlignValue,
        VerticalAlignValue,
    };
    static constexpr int PropertyCount = 28;
    static constexpr int ImageCount = 23;

    // The property's name ("SeparatorImage"), from which its bag keys are made.
    static QString PropertyName(Property property);

    bool UseThemeSettings() const { return m_useThemeSettings; }
    void setUseThemeSettings(bool value) { m_useThemeSettings = value; }
    bool UseCustomSettings() const { return m_useCustomSettings; }
    void setUseCustomSettings(bool value) { m_useCustomSettings = value; }

    // A value by the value rule, with the folder in front of an image while IncludePath is on.
    QString Value(Property property) const;
    // Stores the custom value as it is.
    void setValue(Property property, const QString& value) { m_custom[property] = value; }

    QString SeparatorImage() const { return Value(SeparatorImageValue); }
    void setSeparatorImage(const QString& value) { setValue(SeparatorImageValue, value); }
    QString ListImage1() const { return Value(ListImage1Value); }
    void setListImage1(const QString& value) { setValue(ListImage1Value, value); }
    QString ListImage2() const { return Value(ListImage2Value); }
    void setListImage2(const QString& value) { setValue(ListImage2Value, value); }
    QString ListImage3() const { return Value(ListImage3Value); }
    void setListImage3(const QString& value) { setValue(ListImage3Value, value); }
    QString NavBannerImage() const { return Value(NavBannerImageValue); }
    void setNavBannerImage(const QString& value) { setValue(NavBannerImageValue, value); }
    QString NavButtonHorizNormal() const { return Value(NavButtonHorizNormalValue); }
    void setNavButtonHorizNormal(const QString& value) { setValue(NavButtonHorizNormalValue, value); }
    QString NavButtonHorizHovered() const { return Value(NavButtonHorizHoveredValue); }
    void setNavButtonHorizHovered(const QString& value) { setValue(NavButtonHorizHoveredValue, value); }
    QString NavButtonHorizPushed() const { return Value(NavButtonHorizPushedValue); }
    void setNavButtonHorizPushed(const QString& value) { setValue(NavButtonHorizPushedValue, value); }
    QString NavButtonVertNormal() const { return Value(NavButtonVertNormalValue); }
    void setNavButtonVertNormal(const QString& value) { setValue(NavButtonVertNormalValue, value); }
    QString NavButtonVertHovered() const { return Value(NavButtonVertHoveredValue); }
    void setNavButtonVertHovered(const QString& value) { setValue(NavButtonVertHoveredValue, value); }
    QString NavButtonVertPushed() const { return Value(NavButtonVertPushedValue); }
    void setNavButtonVertPushed(const QString& value) { setValue(NavButtonVertPushedValue, value); }
    QString NavButtonHomeNormal() const { return Value(NavButtonHomeNormalValue); }
    void setNavButtonHomeNormal(const QString& value) { setValue(NavButtonHomeNormalValue, value); }
    QString NavButtonHomeHovered() const { return Value(NavButtonHomeHoveredValue); }
    void setNavButtonHomeHovered(const QString& value) { setValue(NavButtonHomeHoveredValue, value); }
    QString NavButtonHomePushed() const { return Value(NavButtonHomePushedValue); }
    void setNavButtonHomePushed(const QString& value) { setValue(NavButtonHomePushedValue, value); }
    QString NavButtonNextNormal() const { return Value(NavButtonNextNormalValue); }
    void setNavButtonNextNormal(const QString& value) { setValue(NavButtonNextNormalValue, value); }
    QString NavButtonNextHovered() const { return Value(NavButtonNextHoveredValue); }
    void setNavButtonNextHovered(const QString& value) { setValue(NavButtonNextHoveredValue, value); }
    QString NavButtonNextPushed() const { return Value(NavButtonNextPushedValue); }
    void setNavButtonNextPushed(const QString& value) { setValue(NavButtonNextPushedValue, value); }
    QString NavButtonPrevNormal() const { return Value(NavButtonPrevNormalValue); }
    void setNavButtonPrevNormal(const QString& value) { setValue(NavButtonPrevNormalValue, value); }
    QString NavButtonPrevHovered() const { return Value(NavButtonPrevHoveredValue); }
    void setNavButtonPrevHovered(const QString& value) { setValue(NavButtonPrevHoveredValue, value); }
    QString NavButtonPrevPushed() const { return Value(NavButtonPrevPushedValue); }
    void setNavButtonPrevPushed(const QString& value) { setValue(NavButtonPrevPushedValue, value); }
    QString NavButtonUpNormal() const { return Value(NavButtonUpNormalValue); }
    void setNavButtonUpNormal(const QString& value) { setValue(NavButtonUpNormalValue, value); }
    QString NavButtonUpHovered() const { return Value(NavButtonUpHoveredValue); }
    void setNavButtonUpHovered(const QString& value) { setValue(NavButtonUpHoveredValue, value); }
    QString NavButtonUpPushed() const { return Value(NavButtonUpPushedValue); }
    void setNavButtonUpPushed(const QString& value) { setValue(NavButtonUpPushedValue, value); }
    QString FontFamily() const { return Value(FontFamilyValue); }
    void setFontFamily(const QString& value) { setValue(FontFamilyValue, value); }
    QString FontWeight() const { return Value(FontWeightValue); }
    void setFontWeight(const QString& value) { setValue(FontWeightValue, value); }
    QString Color() const { return Value(ColorValue); }
    void setColor(const QString& value) { setValue(ColorValue, value); }
    QString TextAlign() const { return Value(TextAlignValue); }
    void setTextAlign(const QString& value) { setValue(TextAlignValue, value); }
    QString VerticalAlign() const { return Value(VerticalAlignValue); }
    void setVerticalAlign(const QString& value) { setValue(VerticalAlignValue, value); }

    void InitProperties() override {}
    void WriteProperties(PropertyBagX& PropBag) override;
    void ReadProperties(const PropertyBagX& PropBag) override;
    QString ClassName() const override { return QStringLiteral("cvTheme.CGraphObject"); }

private:
    // Members of the component: the value set in use, the image folder and the theme values,
    // which the graphics collection and its parser set.
    friend class CGraph;
    template <class Object, int Count> friend class ThemeObjectSet;

    qint16 Index() const { return m_index; }
    void setIndex(qint16 value) { m_index = value; }
    bool IncludePath() const { return m_includePath; }
    void setIncludePath(bool value) { m_includePath = value; }
    QString WorkingFolder() const { return m_workingFolder; }
    // Stores the folder with a "/" at its end (an empty folder becomes "/").
    void setWorkingFolder(const QString& folder);
    // Stores the theme value of the set in use; error 9 for a set other than 0 or 1.
    void setThemeValue(Property property, const QString& value);
    void clearThemeValues();

    qint16 m_index = 0;
    bool m_useThemeSettings = false;
    bool m_useCustomSettings = false;
    bool m_includePath = false;
    QString m_workingFolder;
    std::array<std::array<QString, 2>, PropertyCount> m_theme;
    std::array<QString, PropertyCount> m_custom;
};

} // namespace cvTheme
