/*
 * Answers the questions of the ThemeImages interface from a shared theme object. Each call reads
 * the theme afresh, so the answers follow a change of its current theme. Without a theme object
 * the texts and the list are empty.
 */
#include "CThemeImages.h"

#include "cvTheme/CGraphObject.h"
#include "cvTheme/CTheme.h"

#include <array>

namespace TamselDialogs {

using cvTheme::CGraphObject;

namespace {

// The order here is the order of the names BaseImageNames returns. The array size is fixed by
// BaseImageCount: an extra entry does not compile, but a missing one is silently filled with the
// value 0, so change both together.
constexpr std::array<CGraphObject::Property, ThemeImages::BaseImageCount> kBaseImages = {
    CGraphObject::NavBannerImageValue,
    CGraphObject::SeparatorImageValue,
    CGraphObject::ListImage1Value,
    CGraphObject::ListImage2Value,
    CGraphObject::ListImage3Value,
    CGraphObject::NavButtonHorizNormalValue,
    CGraphObject::NavButtonHorizHoveredValue,
    CGraphObject::NavButtonHorizPushedValue,
    CGraphObject::NavButtonVertNormalValue,
    CGraphObject::NavButtonVertHoveredValue,
    CGraphObject::NavButtonVertPushedValue,
    CGraphObject::NavButtonHomeNormalValue,
    CGraphObject::NavButtonHomeHoveredValue,
    CGraphObject::NavButtonHomePushedValue,
    CGraphObject::NavButtonNextNormalValue,
    CGraphObject::NavButtonNextHoveredValue,
    CGraphObject::NavButtonNextPushedValue,
    CGraphObject::NavButtonPrevNormalValue,
    CGraphObject::NavButtonPrevHoveredValue,
    CGraphObject::NavButtonPrevPushedValue,
    CGraphObject::NavButtonUpNormalValue,
    CGraphObject::NavButtonUpHoveredValue,
    CGraphObject::NavButtonUpPushedValue,
};

} // namespace

CThemeImages::CThemeImages(std::shared_ptr<cvTheme::CTheme> theme) : m_theme(std::move(theme)) {}

QString CThemeImages::ThemeName() const {
    return m_theme ? m_theme->CurrentThemeName() : QString();
}

QString CThemeImages::ImageFolder() const {
    return m_theme ? m_theme->WorkingFolder() : QString();
}

QStringList CThemeImages::BaseImageNames() const {
    const std::shared_ptr<CGraphObject> base = m_theme ? m_theme->Graph(QStringLiteral("base")) : nullptr;
    if (!base)
        return {};
    QStringList names;
    // Adds one name per entry, so the caller gets either an empty list or exactly BaseImageCount
    // names.
    for (CGraphObject::Property image : kBaseImages)
        names << base->Value(image);
    return names;
}

} // namespace TamselDialogs
