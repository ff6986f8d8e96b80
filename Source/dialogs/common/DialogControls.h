#pragma once

#include <QString>
#include <span>

class QComboBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QWidget;

namespace TamselDialogs {

// Small set-ups the element dialogs share for their controls.

// Makes the box take only the digits 0 to 9, typed or pasted, up to maxLength of them; any
// other character is refused and named under the box.
void MakeNumberBox(QLineEdit* box, int maxLength);

// The check of a dialog's OK for its number boxes (each box bound to an up-down control): every
// enabled box on show, on any tab, holds a whole number within its up-down's range (or nothing,
// when empty is allowed). At the first that does not, a message names the field and the range,
// the box comes into view with the focus and its text selected, and the result is false.
bool CheckNumberBoxes(QWidget* dialog, bool emptyAllowed);

class UpDown;

// Whether the number box of the up-down holds a whole number, written with digits alone, within
// the up-down's range.
bool NumberBoxInRange(const UpDown* upDown);

// What the number box of the up-down takes: "The field 'Size' takes a whole number from 0 to
// 999.", the field named as the user knows it (its up-down's field name, else its label).
QString NumberBoxRangeText(const UpDown* upDown, QWidget* dialog);

// Makes the box read-only and gives it the look of one: the background of a button face.
void MakeReadOnlyBox(QLineEdit* box);

// Makes the box keep only letters A-Z and a-z, digits, "-" and "_" of what the user types or
// pastes, naming what it refused under the box; text set by the program stays as it is.
void MakeIdentifierBox(QLineEdit* box);

// Chooses the list's entry whose text equals the text without regard to case; a text that
// matches no entry (or is empty) keeps the list's choice. Whether an entry was chosen.
bool SelectEntryByText(QComboBox* list, const QString& text);

// A label for the control, whose "&" letter moves the focus to it.
QLabel* MakeBuddyLabel(const char* text, QWidget* buddy, QWidget* parent);

// Adds a row to the grid of a frame: the label, a number box of up to three characters with its
// up-down buttons (0 to maximum) and, when given, the unit after them. Gives the box.
QLineEdit* AddNumberRow(QGridLayout* grid, int row, const char* label, int maximum, UpDown*& upDown,
                        const QString& unit = {});

// Adds the "&Alignment:" row, the list of the horizontal alignment names across the box and its
// buttons. Gives the list.
QComboBox* AddAlignmentRow(QGridLayout* grid, int row);

// The "Size" frame of an object's dialog: the "&Width:" and "&Height:" rows in pixels, 0 to 999.
QGroupBox* MakeSizeFrame(QWidget* parent, std::span<QLineEdit*, 2> boxes, std::span<UpDown*, 2> upDowns);

// The "Layout" frame of an object's dialog: the "H&orizontal Spacing:" and "&Vertical Spacing:"
// rows and, given a third box, the "&Border Thickness:" row, 0 to 100 each; then the alignment row.
QGroupBox* MakeLayoutFrame(QWidget* parent, std::span<QLineEdit*> boxes, std::span<UpDown*> upDowns,
                           QComboBox*& alignment);

} // namespace TamselDialogs
