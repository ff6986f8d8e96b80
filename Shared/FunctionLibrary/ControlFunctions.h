#pragma once

#include "Platform/ComError.h"
#include "Platform/ErrorNumbers.h"

#include <QAbstractButton>
#include <QString>

class QComboBox;
class QListWidget;
class QWidget;

// Control helpers of the widget part of the general helper library.
namespace FunctionLibrary {

// Text-drawing flags of FitTextToControl.
inline constexpr qint32 DT_WORD_ELLIPSIS = 0x40000;
inline constexpr qint32 DT_PATH_ELLIPSIS = 0x4000;
inline constexpr qint32 DT_END_ELLIPSIS = 0x8000;

// The text shortened with "..." to fit 97% of the control's width in the control's font:
// DT_END_ELLIPSIS and DT_WORD_ELLIPSIS cut the end, DT_PATH_ELLIPSIS the middle of a path
// keeping its last part; without an ellipsis flag the text is not shortened. The full text is
// kept in the control's dynamic property "Tag" and, when the text was shortened, becomes the
// control's tool tip. An empty text is returned at once and changes nothing. The caller puts
// the result into the control. Raises error 91 when the control is missing.
QString FitTextToControl(QWidget* form, QWidget* control, const QString& text, qint32 flags);

// Enables or disables the control; a text box also gets the window background colour when
// enabled and the button face colour when disabled. Raises error 91 when it is missing.
void EnableControl(QWidget* control, bool enabled);

// Selects the first entry whose text equals the text (case matters), after clearing the
// selection; when none does and the fallback is asked for, the entry at the fallback index,
// when there is one. Raises error 91 when the list is missing.
void SelectListItemByText(QComboBox* list, const QString& text, bool useFallback, qint16 fallbackIndex);
void SelectListItemByText(QListWidget* list, const QString& text, bool useFallback, qint16 fallbackIndex);

// The index of the first checked button of an option-button array (a QList, std::array or
// other range of button pointers), or -1 when none is checked. Raises error 91 for a missing
// button before the checked one.
template <typename Buttons> qint16 GetSelectedOptionIndex(const Buttons& buttons) {
    qint16 index = 0;
    for (const QAbstractButton* button : buttons) {
        if (!button)
            throw Platform::ComError(Platform::ErrorNumbers::ObjectVariableNotSet,
                                     QStringLiteral("FunctionLibrary.GetSelectedOptionIndex"),
                                     QStringLiteral("Object variable or With block variable not set"));
        if (button->isChecked())
            return index;
        ++index;
    }
    return -1;
}

} // namespace FunctionLibrary
