/*
 * Resolves profile file names against two folders held in Settings, the user's first and the
 * shipped one second. Lookups by name pass the plain-name check before a path is built, while
 * listing merges both folders through one map. The folders are read at each call, so a later
 * LoadSettings takes effect at once.
 */
#include "ProfileFolders.h"

#include "Platform/PathConfinement.h"
#include "Settings.h"

#include <QDir>
#include <QFileInfo>
#include <map>

namespace TamselCore {

namespace ProfileFolders {

namespace {

std::optional<QString> existingFileIn(const QString& folder, const QString& fileName) {
    if (folder.isEmpty())
        return std::nullopt;
    const auto path = Platform::confinedJoin(folder, fileName);
    if (path && QFileInfo(*path).isFile())
        return path;
    return std::nullopt;
}

void addProfilesOf(const QString& folder, std::map<QString, QString>& byName) {
    // An empty path would make QDir list the current directory.
    if (folder.isEmpty())
        return;
    const QStringList files = QDir(folder).entryList({QStringLiteral("*.cwh")}, QDir::Files, QDir::Name);
    // The lower-case key makes "A.cwh" and "a.cwh" one entry, and try_emplace leaves an existing
    // entry alone, so the folder added first wins.
    for (const QString& file : files)
        byName.try_emplace(file.toLower(), QDir(folder).filePath(file));
}

} // namespace

bool IsPlainFileName(const QString& fileName) {
    // Dots are refused only as the whole name: "a..b.cwh" passes, since without a separator it
    // cannot climb.
    if (fileName.isEmpty() || fileName == QLatin1String(".") || fileName == QLatin1String(".."))
        return false;
    for (const QChar c : fileName) {
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char(':') || c.unicode() < 0x20)
            return false;
    }
    return true;
}

std::optional<QString> FindProfileFile(const QString& fileName) {
    if (!IsPlainFileName(fileName))
        return std::nullopt;
    const Settings& settings = Settings::instance();
    if (auto user = existingFileIn(settings.UserWHPFolder, fileName))
        return user;
    return existingFileIn(settings.WHPFolder, fileName);
}

std::optional<QString> UserProfileFile(const QString& fileName) {
    const QString folder = Settings::instance().UserWHPFolder;
    // The folder is made last, so a refused name creates nothing.
    if (!IsPlainFileName(fileName) || folder.isEmpty() || !QDir().mkpath(folder))
        return std::nullopt;
    return Platform::confinedJoin(folder, fileName);
}

QStringList ListProfileFiles() {
    const Settings& settings = Settings::instance();
    std::map<QString, QString> byName;
    // The user's folder first, so that its copies win.
    addProfilesOf(settings.UserWHPFolder, byName);
    addProfilesOf(settings.WHPFolder, byName);
    QStringList files;
    for (const auto& entry : byName)
        files << entry.second;
    return files;
}

} // namespace ProfileFolders

} // namespace TamselCore
