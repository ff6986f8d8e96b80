#pragma once

#include <QIcon>
#include <QString>

namespace TamselMainWindow {

// The 16-pixel pictures of the tools: one standard icon name per tool ID, so that a menu
// entry, its toolbar button and the image list key "I" + ID show the same picture.
namespace ToolPictures {

// The freedesktop icon name of the tool's picture, or "" for a tool without one.
QString IconName(qint32 toolId);

// The tool's picture from the icon theme; null when the theme lacks it.
QIcon Picture(qint32 toolId);

} // namespace ToolPictures

} // namespace TamselMainWindow
