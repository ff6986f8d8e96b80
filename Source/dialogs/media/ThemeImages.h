#pragma once

#include <QString>
#include <QStringList>

namespace TamselDialogs {

// What the image dialog reads of the current page's theme: its name (empty when the page has no
// theme), the folder that holds its images and the file names of its 23 base images, in the
// order the dialog lists them: the navigation banner, the separator, the three list images, then
// the horizontal, vertical, home, next, previous and up navigation buttons, each normal, hovered
// and pushed. A name is given as the theme holds it; the dialog keeps only its last part.
class ThemeImages {
public:
    static constexpr int BaseImageCount = 23;

    virtual ~ThemeImages() = default;
    virtual QString ThemeName() const = 0;
    virtual QString ImageFolder() const = 0;
    virtual QStringList BaseImageNames() const = 0;
};

} // namespace TamselDialogs
