#pragma once

#include "Platform/Ui/FontFamilies.h"

#include <QString>
#include <QStringList>

namespace TamselDialogs {

// Lists and value conversions that the element dialogs, the Options dialog and the Format
// toolbar share.

// Adds the name of every screen font family, each once by the name a page uses for it, in the
// order the system lists them, to a list that has addItem (a combo box, a list widget or a
// toolbar box).
template <typename List> void FillFontList(List* list) {
    for (const QString& family : Platform::Ui::ScreenFontFamilies())
        list->addItem(family);
}

// Adds the font sizes "8", "10", "12", "14", "18", "24", "36".
template <typename List> void FillFontSizeList(List* list) {
    for (const char* size : {"8", "10", "12", "14", "18", "24", "36"})
        list->addItem(QString::fromLatin1(size));
}

// The texts of the alignment and size-unit choice lists; entry i of a dialog's box is the text
// for index i. Horizontal: "Default", "left", "center", "right"; vertical: "Default", "top",
// "middle", "baseline", "bottom"; size units: "pixels", "% of window". An index outside its list
// raises Platform::ComError 94 (invalid use of null).
QString GetHorizontalAlignName(qint16 index);
QString GetVerticalAlignName(qint16 index);
QString GetSizeUnitName(qint16 index);

// "#RRGGBB" becomes "&HBBGGRR" (the first character is not examined); any text that is not
// seven characters long gives "&H000000". Callers turn the result into a colour number
// (red in the lowest byte) with FunctionLibrary::NumberValue.
QString HTMLColorToVBColor(const QString& szColor);

} // namespace TamselDialogs
