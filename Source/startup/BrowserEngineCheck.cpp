/*
 * Searches the disk for the browser engine's helper program, and takes the engine as installed
 * when the search gives a path. Nothing is remembered between calls, so each one reads the
 * environment and the disk again.
 */
#include "BrowserEngineCheck.h"

#include <QFileInfo>
#include <QLibraryInfo>
#include <QStringList>

namespace TamselStartup {

namespace {

const QString kHelperName = QStringLiteral("QtWebEngineProcess");

bool runnable(const QString& path) {
    const QFileInfo info(path);
    // Folders can carry the execute permission too, so that test alone would accept one.
    return info.isFile() && info.isExecutable();
}

} // namespace

QString BrowserEngineHelperPath() {
    // Once set, the variable decides alone: if it names nothing runnable, the result is empty and
    // the folders are not tried.
    if (qEnvironmentVariableIsSet("QTWEBENGINEPROCESS_PATH")) {
        const QString named = qEnvironmentVariable("QTWEBENGINEPROCESS_PATH");
        return runnable(named) ? named : QString();
    }
    const QStringList folders{QLibraryInfo::path(QLibraryInfo::LibraryExecutablesPath),
                              QStringLiteral("/usr/lib/qt6/libexec"), QStringLiteral("/usr/libexec/qt6"),
                              QStringLiteral("/usr/lib64/qt6/libexec")};
    for (const QString& folder : folders) {
        const QString candidate = folder + QLatin1Char('/') + kHelperName;
        // An empty folder would make the candidate "/QtWebEngineProcess", in the root of the file
        // system.
        if (!folder.isEmpty() && runnable(candidate))
            return candidate;
    }
    return QString();
}

bool IsBrowserEngineInstalled() {
    return !BrowserEngineHelperPath().isEmpty();
}

} // namespace TamselStartup
