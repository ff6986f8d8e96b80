#include "PrivateTempFolder.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <optional>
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

// Makes the folder (0700) when missing; the path when it is a real folder of this user, made
// 0700, else "".
QString ownFolder(const QString& path) {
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

// When the process started, in clock ticks after the boot (field 22 of /proc/<pid>/stat);
// nothing when that cannot be read.
std::optional<quint64> startTimeOf(qint64 pid) {
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray line = stat.readAll();
    // The command name in parentheses may hold blanks; the fields after it are plain.
    const qsizetype nameEnd = line.lastIndexOf(')');
    if (nameEnd < 0)
        return std::nullopt;
    const QList<QByteArray> fields = line.mid(nameEnd + 1).simplified().split(' ');
    constexpr int kStartTimeField = 22 - 3; // fields from the third on
    bool ok = false;
    const quint64 start = fields.size() > kStartTimeField ? fields.at(kStartTimeField).toULongLong(&ok) : 0;
    return ok ? std::optional<quint64>(start) : std::nullopt;
}

// The start time that names this process's folder; 0 where processes have none to read.
quint64 ownStartTime() {
    static const quint64 start = startTimeOf(::getpid()).value_or(0);
    return start;
}

const QRegularExpression& copyFolderPattern() {
    static const QRegularExpression pattern(QStringLiteral("^copy-([1-9][0-9]{0,9})-([0-9]{1,20})$"));
    return pattern;
}

QString copyFolderName() {
    return QStringLiteral("copy-%1-%2").arg(::getpid()).arg(ownStartTime());
}

// Whether the process that made the folder of this name still runs: the same process id with
// the same start time (a new process that got the number again is another one).
bool stillRuns(qint64 pid, quint64 start) {
    if (start != 0 && ownStartTime() != 0)
        return startTimeOf(pid) == start;
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

// Removes the folder with everything in it when it is a real folder (a link is only unlinked).
void removeFolder(const QString& path) {
    struct stat info {};
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
        return;
    if (S_ISDIR(info.st_mode))
        QDir(path).removeRecursively();
    else
        QFile::remove(path);
}

} // namespace

QString userTempFolder() {
    return ownFolder(QDir(QDir::tempPath()).filePath(QStringLiteral("tamsel-") + userPart()));
}

QString privateTempFolder() {
    const QString user = userTempFolder();
    return user.isEmpty() ? QString() : ownFolder(QDir(user).filePath(copyFolderName()));
}

void removeAbandonedTempFolders() {
    const QString user = userTempFolder();
    if (user.isEmpty())
        return;
    const QStringList names =
        QDir(user).entryList({QStringLiteral("copy-*")},
                             QDir::Dirs | QDir::Files | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QString& name : names) {
        const QRegularExpressionMatch match = copyFolderPattern().match(name);
        if (!match.hasMatch() || name == copyFolderName())
            continue;
        if (!stillRuns(match.captured(1).toLongLong(), match.captured(2).toULongLong()))
            removeFolder(QDir(user).filePath(name));
    }
}

void removePrivateTempFolder() {
    const QString user = userTempFolder();
    if (!user.isEmpty())
        removeFolder(QDir(user).filePath(copyFolderName()));
}

} // namespace Platform
