/*
 * Checks dialog fields at two moments. While the user types, refused characters are filtered out
 * at once and named in a tip; when a dialog is confirmed, the e-mail and address checks show a
 * message, put the focus back on the field and return false. Both ways name bad characters through
 * RefusedCharactersText, so the wording stays the same.
 */
#include "FieldChecks.h"

#include "Platform/Ui/ModalDialogs.h"

#include <QLineEdit>
#include <QPoint>
#include <QRegularExpression>
#include <QStringList>
#include <QToolTip>
#include <algorithm>

namespace TamselCore {

void ShowFieldTip(QWidget* field, const QString& text) {
    // The tip's corner is the field's lower left corner, converted to the screen coordinates that
    // QToolTip expects.
    QToolTip::showText(field->mapToGlobal(QPoint(0, field->height())), text, field);
}

QString RefusedCharactersText(const QString& refused, const QString& why) {
    // Holds each character once, in order of first appearance: "/:/" names "/" and ":" only.
    QStringList named;
    for (const QChar c : refused) {
        // A character without a visible form is named by its code point.
        const QString quoted =
            c.isPrint() && !c.isSpace()
                ? QLatin1Char('"') + c + QLatin1Char('"')
                : QStringLiteral("U+%1").arg(c.unicode(), 4, 16, QLatin1Char('0')).toUpper();
        if (!named.contains(quoted))
            named << quoted;
    }
    // constFirst needs at least one entry, so callers must not pass an empty refused text.
    QString list = named.constFirst();
    if (named.size() > 1)
        list = QStringList(named.cbegin(), named.cend() - 1).join(QStringLiteral(", ")) +
               QStringLiteral(" and ") + named.constLast();
    return (named.size() == 1 ? QStringLiteral("The character ") : QStringLiteral("The characters ")) + list +
           QStringLiteral(" cannot be used here: ") + why;
}

void RefuseTypedCharacters(QLineEdit* box, std::function<bool(QChar)> accepts, const QString& why) {
    // Wraps the fixed text in a function, so that both overloads share one filter.
    RefuseTypedCharacters(box, std::move(accepts), std::function<QString()>([why] { return why; }));
}

void RefuseTypedCharacters(QLineEdit* box, std::function<bool(QChar)> accepts, std::function<QString()> why) {
    // textEdited is emitted for the user's edits but not for setText, so the correction below does
    // not start this handler again. The box is also the context object, which ends the connection
    // when it is destroyed.
    QObject::connect(box, &QLineEdit::textEdited, box,
                     [box, accepts = std::move(accepts), why = std::move(why)] {
                         const QString text = box->text();
                         QString kept;
                         QString refused;
                         // Follows the caret through the removals. Typing "/" between "a" and "b"
                         // gives "a/b" with the caret at 2; the refused character lies before it,
                         // so the caret goes back to 1 in "ab".
                         int cursor = box->cursorPosition();
                         for (qsizetype i = 0; i < text.size(); ++i) {
                             if (accepts(text.at(i))) {
                                 kept += text.at(i);
                                 continue;
                             }
                             refused += text.at(i);
                             if (i < box->cursorPosition())
                                 --cursor;
                         }
                         if (refused.isEmpty())
                             return;
                         box->setText(kept);
                         // setText moves the caret to the end, so it is put back afterwards.
                         box->setCursorPosition(std::max(0, cursor));
                         ShowFieldTip(box, RefusedCharactersText(refused, why()));
                     });
}

bool IsEmailAddress(const QString& text) {
    static const QRegularExpression address(QStringLiteral(
        R"(^[!#-'*+\-/-9=?A-Z^-~]+(\.[!#-'*+\-/-9=?A-Z^-~]+)*@[A-Za-z0-9-]+(\.[A-Za-z0-9-]+)+$)"));
    return address.match(text).hasMatch();
}

bool CheckEmailField(QLineEdit* field, const QString& fieldName, const QString& title, QWidget* dialog,
                     bool emptyAllowed) {
    // The test works on a trimmed copy; the field itself keeps its outer blanks.
    const QString text = field->text().trimmed();
    if ((text.isEmpty() && emptyAllowed) || IsEmailAddress(text))
        return true;
    const QString prompt =
        text.isEmpty()
            ? QStringLiteral("The field '%1' needs an e-mail address, such as name@example.com.")
                  .arg(fieldName)
            : QStringLiteral(
                  "The field '%1' holds '%2', which is not an e-mail address.\r\n\r\nAn e-mail address "
                  "has the form name@example.com, without blanks or accented letters.")
                  .arg(fieldName, text);
    Platform::Ui::msgBox(prompt, Platform::Ui::vbExclamation | Platform::Ui::vbOKOnly, title, dialog);
    field->setFocus();
    field->selectAll();
    return false;
}

bool CheckAddressField(QLineEdit* field, const QString& fieldName, const QString& title, QWidget* dialog) {
    const QString text = field->text().trimmed();
    QString refused;
    for (const QChar c : text)
        if (c.isSpace() || c.category() == QChar::Other_Control || c == QLatin1Char('<') ||
            c == QLatin1Char('>') || c == QLatin1Char('"'))
            refused += c;
    if (refused.isEmpty())
        return true;
    // mid(4) cuts the leading "The ", so the sentence runs on after the colon: "a b" gives
    // "character U+0020 cannot be used here". The three texts go into one arg call because a chain
    // of calls could take the "%20" of the hint, or a percent sign the user typed, for a
    // placeholder.
    Platform::Ui::msgBox(
        QStringLiteral("The field '%1' holds '%2', which is not a web address: %3")
            .arg(fieldName, text,
                 RefusedCharactersText(refused, QStringLiteral("write a blank as %20.")).mid(4)),
        Platform::Ui::vbExclamation | Platform::Ui::vbOKOnly, title, dialog);
    field->setFocus();
    field->selectAll();
    return false;
}

} // namespace TamselCore
