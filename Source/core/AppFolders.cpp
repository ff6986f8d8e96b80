/*
 * Works out the program's folders from the executable's place, the environment and Qt's standard
 * locations. Nothing is cached, so each call looks at the disk or environment afresh.
 */
#include "AppFolders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace TamselCore {

namespace AppFolders {

QString ProgramFolder() {
    return QCoreApplication::applicationDirPath();
}

QString DataFolder() {
    const QString fromEnvironment = qEnvironmentVariable("TAMSEL_DATA_DIR");
    // The environment's folder wins without a check that it exists.
    if (!fromEnvironment.isEmpty())
        return QDir::cleanPath(fromEnvironment);
    const QString beside = ProgramFolder() + QStringLiteral("/data");
    if (QFileInfo(beside).isDir())
        return beside;
    // An executable in /usr/bin gives /usr/share/tamsel once cleanPath has resolved the "..".
    const QString installed = QDir::cleanPath(ProgramFolder() + QStringLiteral("/../share/tamsel"));
    if (QFileInfo(installed).isDir())
        return installed;
    // With neither folder present the caller still gets a non-empty path, which may not exist.
    return beside;
}

QString SupportFolder() {
    return DataFolder() + QStringLiteral("/support");
}

QString UserDataFolder() {
    QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    if (folder.isEmpty())
        folder = QDir::homePath() + QStringLiteral("/.local/share/Tamsel");
    // mkpath also creates missing parents and accepts a folder that already exists.
    QDir().mkpath(folder);
    return folder;
}

QString DefaultProjectsFolder() {
    QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (documents.isEmpty())
        documents = QDir::homePath();
    return documents + QStringLiteral("/Tamsel Projects");
}

QString CoBrandFile() {
    return DataFolder() + QStringLiteral("/cobrand.ccb");
}

} // namespace AppFolders

} // namespace TamselCore
