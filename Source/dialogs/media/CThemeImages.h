#pragma once

#include "ThemeImages.h"

#include <memory>

namespace cvTheme {
class CTheme;
}

namespace TamselDialogs {

// The theme images of a page's theme object: its current theme name, its working folder (where
// the theme's bundle was unpacked) and the image names of its "base" graphics style.
class CThemeImages : public ThemeImages {
public:
    explicit CThemeImages(std::shared_ptr<cvTheme::CTheme> theme);

    QString ThemeName() const override;
    QString ImageFolder() const override;
    QStringList BaseImageNames() const override;

private:
    std::shared_ptr<cvTheme::CTheme> m_theme;
};

} // namespace TamselDialogs
