/*
 * Checks the fields of a dialog for characters the store's encoding cannot hold, and leads the
 * user to the first field that has some. checkStoredFields goes through the list in order; on a
 * hit it shows the message, opens the field's tab, focuses the field and selects the character. It
 * stops there, so later fields are checked only on the next call.
 */
#include "StorableText.h"

#include "ModalDialogs.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTextEdit>

namespace Platform::Ui {
namespace {

// Reads the field by its widget class; a widget of another class yields an empty text.
QString textOf(const QWidget* field) {
    if (const auto* line = qobject_cast<const QLineEdit*>(field))
        return line->text();
    if (const auto* combo = qobject_cast<const QComboBox*>(field))
        return combo->currentText();
    if (const auto* plain = qobject_cast<const QPlainTextEdit*>(field))
        return plain->toPlainText();
    if (const auto* rich = qobject_cast<const QTextEdit*>(field))
        return rich->toPlainText();
    return QString();
}

// Makes every tab page on the way from the dialog down to the field the current one.
void bringIntoView(QWidget* field) {
    // Walks outward from the field, so with nested tab widgets the inner one is switched first and
    // then those around it.
    for (QWidget* w = field->parentWidget(); w; w = w->parentWidget()) {
        auto* tabs = qobject_cast<QTabWidget*>(w);
        if (!tabs)
            continue;
        for (int i = 0; i < tabs->count(); ++i) {
            QWidget* page = tabs->widget(i);
            if (page == field || page->isAncestorOf(field)) {
                tabs->setCurrentIndex(i);
                break;
            }
        }
    }
}

// A combo box is handled through its line edit, which is null when the box is not editable; the
// cast then gives null and nothing is selected. Multi-line editors get no selection either.
void selectFirst(QWidget* field, const QString& character) {
    if (auto* combo = qobject_cast<QComboBox*>(field))
        field = combo->lineEdit();
    if (auto* line = qobject_cast<QLineEdit*>(field)) {
        const qsizetype at = line->text().indexOf(character);
        // The length is in UTF-16 units, so a character stored as a surrogate pair is selected
        // whole, with size 2.
        if (at >= 0)
            line->setSelection(static_cast<int>(at), static_cast<int>(character.size()));
    }
}

} // namespace

QString unstorableTextMessage(const QString& fieldName, const QStringList& characters) {
    return QStringLiteral("The field '") + fieldName +
           QStringLiteral("' holds characters that cannot be stored: ") + characterListText(characters) +
           QStringLiteral(".\r\n\r\nPlease replace them and try again.");
}

QString unstorableTextDetail(const QByteArray& encoding) {
    const QString set = encoding.compare(StoreEncoding, Qt::CaseInsensitive) == 0
                            ? QStringLiteral("Western European (Windows-1252)")
                            : QString::fromLatin1(encoding);
    return QStringLiteral("Only the characters of the ") + set +
           QStringLiteral(" character set can be stored.");
}

bool checkStoredFields(const QList<StoredField>& fields, const QString& title, QWidget* dialog,
                       const QByteArray& encoding) {
    for (const StoredField& stored : fields) {
        if (!stored.field)
            continue;
        const QStringList lost = unencodableCharacters(textOf(stored.field), encoding);
        if (lost.isEmpty())
            continue;
        msgBoxWithDetail(unstorableTextMessage(stored.name, lost), unstorableTextDetail(encoding),
                         vbExclamation | vbOKOnly, title, dialog);
        // The tab comes first because a field on a hidden page cannot take the focus at once.
        bringIntoView(stored.field);
        stored.field->setFocus(Qt::OtherFocusReason);
        selectFirst(stored.field, lost.first());
        return false;
    }
    return true;
}

} // namespace Platform::Ui
