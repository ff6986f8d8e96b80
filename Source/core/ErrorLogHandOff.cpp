/*
 * Carries the error log through an upload in two steps that share the log's path and the exact
 * bytes copied. copyToPackage must come before finish, which uses up that state, so a second
 * finish does nothing.
 */
#include "ErrorLogHandOff.h"

#include "FunctionLibrary/PathFunctions.h"
#include "LogError.h"
#include "Platform/SaveFile.h"
#include "Settings.h"

#include <QFile>
#include <QFileInfo>

namespace TamselCore {

namespace {

std::optional<QByteArray> readAll(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.readAll();
}

bool writeAll(const QString& path, const QByteArray& bytes) {
    Platform::SaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(bytes);
    return file.commit();
}

} // namespace

QString ErrorLogHandOff::copyToPackage(const QString& packageFolder, const QString& packageBaseName) {
    // Forgetting the earlier hand-off first means that a finish after a failed copy finds no path
    // and leaves the log alone.
    m_logPath.clear();
    m_sent.clear();
    const Settings& s = Settings::instance();
    const QString logPath = FunctionLibrary::BuildPath(s.ProjectsFolder, ErrorLogName);
    if (!s.SendErrorLog || !QFileInfo(logPath).isFile())
        return QString();
    const auto log = readAll(logPath);
    const QString copyPath =
        FunctionLibrary::BuildPath(packageFolder, packageBaseName + QStringLiteral(".err"));
    if (!log || !writeAll(copyPath, *log))
        return QString();
    m_logPath = logPath;
    m_sent = *log;
    return copyPath;
}

void ErrorLogHandOff::finish(bool uploadSucceeded) {
    // The state is taken out before any test, so it is cleared after a failed upload too.
    const QString logPath = std::exchange(m_logPath, QString());
    const QByteArray sent = std::exchange(m_sent, QByteArray());
    if (!uploadSucceeded || logPath.isEmpty())
        return;
    const auto now = readAll(logPath);
    if (!now)
        return;
    // Only a log that still begins with the sent bytes has merely grown. If 500 bytes were sent
    // and it now holds 620, the last 120 are written back.
    if (!now->startsWith(sent))
        return; // the log was replaced meanwhile: nothing of it was sent
    if (now->size() == sent.size())
        QFile::remove(logPath);
    else
        writeAll(logPath, now->mid(sent.size()));
}

} // namespace TamselCore
