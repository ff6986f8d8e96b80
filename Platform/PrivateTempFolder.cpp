#include "PrivateTempFolder.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <cerrno>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Platform {

namespace {

// The login name when it is a plain name, else the user's number.
QString userPart() {
    const uid_t uid = ::geteuid();
    if (const passwd* entry = ::getpwuid(uid)) {
        const QString name = QString::fromLocal8Bit(entry->pw_name);
        const bool plain = !name.isEmpty() && std::all_of(name.begin(), name.end(), [](QChar c) {
            return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('-') ||
                   c == QLatin1Char('.');
        });
        if (plain && name != QLatin1String(".") && name != QLatin1String(".."))
            return name;
    }
    return QString::number(uid);
}

} // namespace

QString privateTempFolder() {
    const QString path = QDir(QDir::tempPath()).filePath(QStringLiteral("tamsel-") + userPart());
    const QByteArray native = QFile::encodeName(path);
    if (::mkdir(native.constData(), 0700) != 0 && errno != EEXIST)
        return QString();
    struct stat info {};
    if (::lstat(native.constData(), &info) != 0)
        return QString();
    if (!S_ISDIR(info.st_mode) || info.st_uid != ::geteuid())
        return QString();
    if ((info.st_mode & 07777) != 0700 && ::chmod(native.constData(), 0700) != 0)
        return QString();
    return path;
}

} // namespace Platform
