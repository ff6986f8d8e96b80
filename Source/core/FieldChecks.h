#pragma once

#include <QString>
#include <functional>

class QLineEdit;
class QWidget;

namespace TamselCore {

// Checks of what the user types into a dialog's fields, told where the user types.

// Shows the text in a tip just under the field, where the user is typing.
void ShowFieldTip(QWidget* field, const QString& text);

// "The character "/" cannot be used here: why" (or "The characters "/" and ":" …").
QString RefusedCharactersText(const QString& refused, const QString& why);

// Keeps what the user types or pastes into the box free of the characters accepts refuses: they
// are taken out again and named, with why, in a tip under the box. Text the program sets is
// not touched.
void RefuseTypedCharacters(QLineEdit* box, std::function<bool(QChar)> accepts, const QString& why);
// The same, for a box whose rule changes with the dialog's use: why is asked when needed.
void RefuseTypedCharacters(QLineEdit* box, std::function<bool(QChar)> accepts, std::function<QString()> why);

// Whether the text has the form of an e-mail address: one "@" with a name before it and a
// dotted domain after it, in printable ASCII without blanks.
bool IsEmailAddress(const QString& text);

// The check of an OK for an e-mail field: an empty field passes when empty is allowed; a text
// that is no address is named in a message (titled title, over dialog), the field gets the
// focus with its text selected, and the result is false.
bool CheckEmailField(QLineEdit* field, const QString& fieldName, const QString& title, QWidget* dialog,
                     bool emptyAllowed = true);

// The check of an OK for a web address typed by the user: blanks, control characters and
// "<", ">", '"' cannot stand in an address; they are named in a message (titled title, over
// dialog), the field gets the focus with its text selected, and the result is false.
bool CheckAddressField(QLineEdit* field, const QString& fieldName, const QString& title, QWidget* dialog);

} // namespace TamselCore
