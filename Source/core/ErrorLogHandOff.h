#pragma once

#include <QByteArray>
#include <QString>

namespace TamselCore {

// Hands the error log to a publishing upload. Before the upload, when the user sends the log
// (Settings.SendErrorLog) and "error.log" exists in the projects folder, copyToPackage copies
// it into the package folder as "<base name>.err". After the upload, finish removes from
// "error.log" what was sent, and only when the upload succeeded; entries logged meanwhile stay.
class ErrorLogHandOff {
public:
    // The copy's path, or "" when nothing was copied (sending off, no log, copy failed).
    QString copyToPackage(const QString& packageFolder, const QString& packageBaseName);
    void finish(bool uploadSucceeded);

private:
    QString m_logPath;
    QByteArray m_sent;
};

} // namespace TamselCore
