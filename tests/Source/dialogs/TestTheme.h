#pragma once

#include <QString>
#include <memory>

namespace cvTheme {
class CTheme;
}

namespace ImageDialogTesting {

// A theme named "Test" unpacked from a bundle written at bundlePath into folder: its base style
// names the 23 pictures image0.png … image22.png (each a PNG of its own width, in the bundle),
// except that the name at index outside (when 0 to 22) is "../x.gif", a picture the bundle does
// not hold.
std::shared_ptr<cvTheme::CTheme> loadTestTheme(const QString& bundlePath, const QString& folder, int outside);

} // namespace ImageDialogTesting
