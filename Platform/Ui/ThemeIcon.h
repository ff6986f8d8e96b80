#pragma once

#include <QIcon>
#include <QString>

namespace Platform::Ui {

// An icon of the desktop's freedesktop icon theme by its standard name ("document-open"),
// falling back to the installed Adwaita theme when the desktop names none. Symbolic
// variants are taken where the theme has only those. A null icon when the theme has none:
// the caller then shows the caption.
QIcon themeIcon(const QString& standardName);

} // namespace Platform::Ui
