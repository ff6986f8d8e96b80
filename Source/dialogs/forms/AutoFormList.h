#pragma once

#include <QList>
#include <QString>

namespace TamselDialogs {

// One ready-made form of an AutoForm list: its name, its description and the HTML of the FORM.
struct AutoForm {
    QString name;
    QString description;
    QString html;
};

// What reading an AutoForm list gave: the forms in file order, the numbers (1-based) of the
// lines that held no form, and why the file could not be read ("" when it could).
struct AutoFormListContent {
    QList<AutoForm> forms;
    QList<int> badLines;
    QString error;
};

// The AutoForm list files ("business.ctf", "personal.ctf", "custom.ctf"): one form a line, its
// name, description and HTML separated by "|"; further fields are ignored and empty lines
// skipped. Lines end at CR, CR LF or LF. The text is Windows-1252; a character it lacks is
// written as "&#N;", and "|" inside a field as "&#124;", so no entry is split. Reading never
// changes a file.
class AutoFormList {
public:
    // The list of a file; error says why when the file cannot be read.
    static AutoFormListContent Read(const QString& path);
    // The list of the text of a file.
    static AutoFormListContent Parse(const QByteArray& bytes);

    // The bytes of one entry: its line with its CR LF. Line breaks in the HTML are removed.
    static QByteArray EntryLine(const AutoForm& form);

    // Appends the entry to the file, made when missing (its folder too); the file is replaced
    // whole or not at all. False, with why in reason, when it could not be written.
    static bool Append(const QString& path, const AutoForm& form, QString& reason);

    // The text in the list's code page: "&#N;" for each character Windows-1252 lacks.
    static QByteArray EncodeText(const QString& text);
};

} // namespace TamselDialogs
