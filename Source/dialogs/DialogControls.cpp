/*
 * Small helpers that restrict what line edits accept, select combo box entries and pair labels
 * with their fields.
 */
#include "DialogControls.h"

#include <QLabel>

#include <QComboBox>
#include <QLineEdit>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <algorithm>

namespace TamselDialogs {

// The pattern also matches an empty box, so callers must expect no number. The box owns the
// validator.
void MakeNumberBox(QLineEdit* box, int maxLength) {
    box->setMaxLength(maxLength);
    box->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), box));
}

void MakeIdentifierBox(QLineEdit* box) {
    // textEdited fires for the user's edits only, so the setText below does not call this again.
    QObject::connect(box, &QLineEdit::textEdited, box, [box] {
        QString kept;
        for (const QChar c : box->text())
            if ((c.isLetterOrNumber() && c.unicode() < 128) || c == QLatin1Char('-') || c == QLatin1Char('_'))
                kept += c;
        if (kept == box->text())
            return;
        // Moves back by the characters removed: a blank typed into "ab|c" leaves the cursor at 2.
        const int cursor = box->cursorPosition() - static_cast<int>(box->text().size() - kept.size());
        box->setText(kept);
        box->setCursorPosition(std::max(0, cursor));
    });
}

bool SelectEntryByText(QComboBox* list, const QString& text) {
    if (text.isEmpty())
        return false;
    // MatchFixedString compares whole entries, ignoring case.
    const int index = list->findText(text, Qt::MatchFixedString);
    if (index < 0)
        return false;
    list->setCurrentIndex(index);
    return true;
}

QLabel* MakeBuddyLabel(const char* text, QWidget* buddy, QWidget* parent) {
    auto* label = new QLabel(QString::fromLatin1(text), parent);
    label->setBuddy(buddy);
    return label;
}

} // namespace TamselDialogs
