#pragma once

#include <QString>

namespace cvFtp {

// Rules for the names of files and folders met in listings.
class FtpNameRules {
public:
    // A name from a server listing that may become part of a path: not empty, not "." or "..",
    // and without "/", "\" or NUL.
    static bool isSafeEntryName(const QString& name);
    // Folders whose names begin with "." are skipped by the tree operations.
    static bool isSkippedFolder(const QString& name) { return name.startsWith(QLatin1Char('.')); }
    // Wildcard match without regard to case; "*.*" matches every name, dotted or not.
    static bool matchesPattern(const QString& name, const QString& pattern);
    // The text after the first "." when at least one character follows, else "Other".
    static QString extensionOf(const QString& name);
};

} // namespace cvFtp
