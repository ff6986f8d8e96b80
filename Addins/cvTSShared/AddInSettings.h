#pragma once

#include <QString>

namespace cvTSShared {

// The settings of one add-in, under "Software\Corvana\Tamsel\2.0\AddIns\<library>" of
// HKEY_CURRENT_USER in the program's registry store. A value that is missing, or stored with
// the wrong type, gives the default the caller names; nothing is ever written here.
class AddInSettings {
public:
    explicit AddInSettings(const QString& library) : m_library(library) {}

    static QString keyPath(const QString& library);

    QString text(const QString& name, const QString& fallback) const;
    qint32 number(const QString& name, qint32 fallback) const;

    // Milliseconds a request may take in all ("RequestTimeLimit", seconds, 30 by default).
    int requestTimeLimit() const;
    // The largest reply taken, in bytes ("LargestReply", 4 MB by default).
    qint64 largestReply() const;

private:
    QString m_library;
};

} // namespace cvTSShared
