#pragma once

#include "Platform/EncodingCheck.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

class QWidget;

namespace Platform::Ui {

// A text field of a dialog whose value goes into a store of one encoding (the project file, a
// provider profile, a palette: Windows-1252), with the name the user knows it by.
struct StoredField {
    QWidget* field; // a line edit, a combo box or a text edit
    QString name;   // "Company Name"
};

// "The field 'Name' holds characters that cannot be stored: 日 (U+65E5), 本 (U+672C)." and
// what to do about it.
QString unstorableTextMessage(const QString& fieldName, const QStringList& characters);
// Why: the character set the store writes in.
QString unstorableTextDetail(const QByteArray& encoding = StoreEncoding);

// The check of a dialog's OK: at the first field whose text holds characters the encoding
// cannot keep, shows the message (titled title, over dialog), brings the field into view with
// the first of those characters selected and the focus in it, and returns false; the dialog
// then stays open. True when every field can be stored as it is.
bool checkStoredFields(const QList<StoredField>& fields, const QString& title, QWidget* dialog,
                       const QByteArray& encoding = StoreEncoding);

} // namespace Platform::Ui
