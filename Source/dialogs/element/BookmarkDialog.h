#pragma once

#include <QString>

class QWidget;

namespace TamselDialogs {

// The name dialog as the bookmark dialog ("Bookmark Properties", bookmark mode, no value row),
// its name box filled with the name when one is given, shown modally over the owner. The dialog
// itself puts the bookmark into the current page.
void ShowBookmarkDialog(const QString& name, QWidget* owner);

} // namespace TamselDialogs
