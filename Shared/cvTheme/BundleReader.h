#pragma once

#include "BundleEntry.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace cvTheme {

// Reads a theme bundle whole and checks it before anything of it is used. A bundle is bytes, one
// character per byte (Windows-1252):
//   line 1      the version text (everything before the first LF; a CR stays part of it)
//   line 2      the number of entries N
//   N lines     "<file name>,<length in bytes>" (a CR before the LF is ignored)
//   N times     the marker "<==MS-Theme==>" followed by exactly that entry's bytes
// The header (lines 1 to 2+N) lies within the first 4096 bytes. Bytes after the last entry are
// not read.
class BundleReader {
public:
    struct Bundle {
        QString Version;
        QList<BundleEntry> Entries;
    };

    static constexpr qint64 HeaderLimit = 4096;
    static const QByteArray Marker;

    // The bundle at the path. Raises Platform::ComError: 53 for a missing file, a file error
    // when it cannot be opened or read, 5 when it is empty or damaged: a header that does not end
    // within the limit, a count that is no whole number or names more lines than the header
    // holds, an entry line without a comma or with a length that is no whole number, an entry
    // name that is not one plain file name, a missing marker, data that run past the end. The
    // text says which line or entry was wrong and why.
    static Bundle Read(const QString& path);

    // Whether the name is one plain file name: not empty, no "/" or "\", not "." or "..", no
    // control character.
    static bool IsPlainFileName(const QString& name);
};

} // namespace cvTheme
