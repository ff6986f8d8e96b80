#pragma once

#include "core/ToolIds.h"

#include <QIcon>
#include <QString>

namespace TamselMainWindow {

// The 16-pixel pictures of the tools: one standard icon name per tool, so that a menu entry, its
// toolbar button and the image list key "I" + tool ID show the same picture.
namespace ToolPictures {

// The freedesktop icon name of the tool's picture, or "" for a tool without one.
QString IconName(TamselCore::ToolId tool);

// The tool's picture from the icon theme; null when the theme lacks it.
QIcon Picture(TamselCore::ToolId tool);

// The key of the tool's picture in the main window's image list: "I" and the tool's number.
QString ImageKey(TamselCore::ToolId tool);

} // namespace ToolPictures

} // namespace TamselMainWindow
