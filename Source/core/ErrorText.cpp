/*
 * Looks up an error number in a fixed table and falls back on one general text. It depends on
 * nothing but the number, so the same number gives the same text on every call.
 */
#include "ErrorText.h"

#include <QHash>

namespace TamselCore {

QString ErrorText(qint32 number) {
    // The table is built at the first call and kept for the rest of the run; being const, it is
    // only read afterwards. Each number is a key and should stand in the list once, because a hash
    // holds one text per key. The order of the entries has no effect on the lookup, so the
    // ascending order only serves the reader.
    static const QHash<qint32, QString> texts = {
        {3, QStringLiteral("Return without GoSub")},
        {5, QStringLiteral("Invalid procedure call or argument")},
        {6, QStringLiteral("Overflow")},
        {7, QStringLiteral("Out of memory")},
        {9, QStringLiteral("Subscript out of range")},
        {10, QStringLiteral("This array is fixed or temporarily locked")},
        {11, QStringLiteral("Division by zero")},
        {13, QStringLiteral("Type mismatch")},
        {14, QStringLiteral("Out of string space")},
        {28, QStringLiteral("Out of stack space")},
        {35, QStringLiteral("Sub or Function not defined")},
        {48, QStringLiteral("Error in loading DLL")},
        {51, QStringLiteral("Internal error")},
        {52, QStringLiteral("Bad file name or number")},
        {53, QStringLiteral("File not found")},
        {54, QStringLiteral("Bad file mode")},
        {55, QStringLiteral("File already open")},
        {57, QStringLiteral("Device I/O error")},
        {58, QStringLiteral("File already exists")},
        {59, QStringLiteral("Bad record length")},
        {61, QStringLiteral("Disk full")},
        {62, QStringLiteral("Input past end of file")},
        {63, QStringLiteral("Bad record number")},
        {67, QStringLiteral("Too many files")},
        {68, QStringLiteral("Device unavailable")},
        {70, QStringLiteral("Permission denied")},
        {71, QStringLiteral("Disk not ready")},
        {74, QStringLiteral("Can't rename with different drive")},
        {75, QStringLiteral("Path/File access error")},
        {76, QStringLiteral("Path not found")},
        {91, QStringLiteral("Object variable or With block variable not set")},
        {92, QStringLiteral("For loop not initialized")},
        {93, QStringLiteral("Invalid pattern string")},
        {94, QStringLiteral("Invalid use of Null")},
        {380, QStringLiteral("Invalid property value")},
        {424, QStringLiteral("Object required")},
        {429, QStringLiteral("ActiveX component can't create object")},
        {438, QStringLiteral("Object doesn't support this property or method")},
        {440, QStringLiteral("Automation error")},
        {457, QStringLiteral("This key is already associated with an element of this collection")},
        {32755, QStringLiteral("Cancel was selected.")},
        {35601, QStringLiteral("Element not found")},
        {35602, QStringLiteral("Key is not unique in collection")},
    };
    // Zero is answered before the lookup. It has no entry, so without this test it would get the
    // general text and look like an error.
    if (number == 0)
        return QString();
    // 13 gives "Type mismatch"; 8, which has no entry, and any negative number give the general
    // text.
    return texts.value(number, QStringLiteral("Application-defined or object-defined error"));
}

} // namespace TamselCore
