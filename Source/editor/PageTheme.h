#pragma once

#include <memory>

class QWidget;

namespace cvTheme {
class CTheme;
}

namespace TamselEditor {

class frmDocument;

// Themes on a page: choosing a theme for the page of an editor window and writing it into the
// page. Errors are logged as "AppMain." and the procedure's name.

// The theme chooser on a copy of the theme (its help file the program's); when the user confirms
// (the chooser's result 1), theme becomes a new object with the chosen state and the result is
// true. Otherwise, and after an error, false and theme is left as it was.
bool GetNewTheme(std::shared_ptr<cvTheme::CTheme>& theme, QWidget* owner);

// Writes the window's theme into its page: the page's theme name and file; the theme's background
// image copied into the page folder's media folder as the body's background (none when the theme
// uses no image, the media folder is missing, or the image is not a file that could be copied);
// the document's colours; the face and colour of each heading's first child element when that is
// a FONT element; the border colours of every table; then the preview follows.
void ApplyThemeSettings(frmDocument& window);

// Format > Theme: the chooser for the current page's window, and on OK its new theme applied.
void ChooseTheme(QWidget* owner);

} // namespace TamselEditor
