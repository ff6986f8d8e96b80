#include "SaveFile.h"

#include <QFileInfo>
#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Platform {

namespace {

constexpr int kSuffixLength = 6;
constexpr int kNameMax = 255;
constexpr int kAttempts = 16;

QByteArray native(const QString& path) {
    return QFile::encodeName(path);
}

bool isSuffixCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

QString randomSuffix() {
    static const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    QString suffix;
    for (int i = 0; i < kSuffixLength; ++i)
        suffix += QLatin1Char(letters[QRandomGenerator::global()->bounded(int(sizeof(letters) - 1))]);
    return suffix;
}

// Whether a linked name can be given to an unnamed file through /proc.
bool canNameUnnamedFiles() {
    static const bool available = ::access("/proc/self/fd", X_OK) == 0;
    return available;
}

// Removes what interrupted saves of the file `name` left in `folder`: plain files whose names
// match our pattern for that name and that no running save holds locked.
void removeLeftovers(const QString& folder, const QString& name) {
    const QByteArray prefix = native(SaveFile::temporaryPrefix(name));
    const QByteArray nativeFolder = native(folder);
    DIR* dir = ::opendir(nativeFolder.constData());
    if (!dir)
        return;
    const int dirFd = ::dirfd(dir);
    while (const dirent* entry = ::readdir(dir)) {
        const QByteArray entryName(entry->d_name);
        if (entryName.size() != prefix.size() + kSuffixLength || !entryName.startsWith(prefix))
            continue;
        const QByteArray suffix = entryName.mid(prefix.size());
        if (!std::all_of(suffix.begin(), suffix.end(), isSuffixCharacter))
            continue;
        const int fd = ::openat(dirFd, entry->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat info {};
        // A save still writing holds its temporary file locked.
        const bool free = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) &&
                          (::flock(fd, LOCK_EX | LOCK_NB) == 0 || errno != EWOULDBLOCK);
        if (free)
            ::unlinkat(dirFd, entry->d_name, 0);
        ::close(fd);
    }
    ::closedir(dir);
}

// The file a save of `path` replaces: the end of a chain of symbolic links, so that the link
// stays a link.
QString finalPath(const QString& path) {
    QFileInfo info(path);
    int depth = 128;
    while (--depth > 0 && info.isSymLink())
        info.setFile(info.symLinkTarget());
    return depth > 0 ? info.filePath() : path;
}

} // namespace

SaveFile::SaveFile(const QString& name, QObject* parent) : QFile(parent), m_target(name) {}

SaveFile::~SaveFile() {
    discard();
}

QString SaveFile::temporaryPrefix(const QString& fileName) {
    const QString tail = QStringLiteral(".tamsel-save-");
    QString name = fileName;
    // Very long names are shortened so that the temporary name stays a valid name.
    while (!name.isEmpty() && native(QLatin1Char('.') + name + tail).size() + kSuffixLength > kNameMax)
        name.chop(1);
    return QLatin1Char('.') + name + tail;
}

bool SaveFile::isTemporaryFor(const QString& entryName, const QString& fileName) {
    const QString prefix = temporaryPrefix(fileName);
    if (entryName.size() != prefix.size() + kSuffixLength || !entryName.startsWith(prefix))
        return false;
    for (const QChar c : entryName.mid(prefix.size()))
        if (c.unicode() > 0x7F || !isSuffixCharacter(char(c.unicode())))
            return false;
    return true;
}

bool SaveFile::fail(int error) {
    m_systemError = error;
    setErrorString(QString::fromLocal8Bit(::strerror(error)));
    errno = error;
    return false;
}

bool SaveFile::open(OpenMode mode) {
    if (isOpen() || !(mode & WriteOnly) || (mode & (ReadOnly | Append)))
        return fail(EINVAL);
    if (m_target.isEmpty())
        return fail(ENOENT);
    m_systemError = 0;
    m_writeFailed = false;
    const QFileInfo existing(m_target);
    if (existing.isDir())
        return fail(EISDIR);
    if (existing.exists() && !existing.isWritable())
        return fail(EACCES);

    m_final = finalPath(m_target);
    const QFileInfo target(m_final);
    removeLeftovers(target.absolutePath(), target.fileName());

    struct stat previous {};
    const bool replacing = ::stat(native(m_final).constData(), &previous) == 0;
    // Until the permissions of the file it replaces are copied, only we may read it.
    if (!openTemporary(target.absolutePath(), target.fileName(), replacing ? 0600 : 0666, mode))
        return false;
    if (replacing)
        ::fchmod(handle(), previous.st_mode & 07777);
    return true;
}

bool SaveFile::openTemporary(const QString& folder, const QString& name, int permissions, OpenMode mode) {
    int fd = -1;
    m_unnamed = false;
    m_temporary.clear();
#ifdef O_TMPFILE
    if (canNameUnnamedFiles()) {
        fd = ::open(native(folder).constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, permissions);
        m_unnamed = fd >= 0;
    }
#endif
    for (int attempt = 0; fd < 0 && attempt < kAttempts; ++attempt) {
        const QString path = folder + QLatin1Char('/') + temporaryPrefix(name) + randomSuffix();
        fd = ::open(native(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, permissions);
        if (fd >= 0)
            m_temporary = path;
        else if (errno != EEXIST)
            break;
    }
    if (fd < 0)
        return fail(errno);
    // Held until the save ends, so that no other save takes this file for a leftover.
    ::flock(fd, LOCK_EX | LOCK_NB);
    if (!QFile::open(fd, WriteOnly | (mode & Text), AutoCloseHandle)) {
        const int error = errno != 0 ? errno : EIO;
        ::close(fd);
        discard();
        return fail(error);
    }
    return true;
}

qint64 SaveFile::writeData(const char* data, qint64 len) {
    const qint64 written = QFile::writeData(data, len);
    if (written != len && !m_writeFailed) {
        m_writeFailed = true;
        m_systemError = errno != 0 ? errno : (error() == ResourceError ? ENOSPC : EIO);
    }
    return written;
}

void SaveFile::cancelWriting() {
    if (!isOpen())
        return;
    m_writeFailed = true;
    if (m_systemError == 0)
        m_systemError = ECANCELED;
}

// Gives an unnamed temporary file a name of ours beside the file, so that it can be renamed.
bool SaveFile::nameTemporary() {
    const QFileInfo target(m_final);
    const QByteArray source = "/proc/self/fd/" + QByteArray::number(handle());
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        const QString path =
            target.absolutePath() + QLatin1Char('/') + temporaryPrefix(target.fileName()) + randomSuffix();
        if (::linkat(AT_FDCWD, source.constData(), AT_FDCWD, native(path).constData(), AT_SYMLINK_FOLLOW) ==
            0) {
            m_temporary = path;
            return true;
        }
        if (errno != EEXIST)
            break;
    }
    return false;
}

bool SaveFile::commit() {
    if (!isOpen())
        return fail(EBADF);
    int error = m_writeFailed ? m_systemError : 0;
    errno = 0;
    if (error == 0 && !flush())
        error = errno != 0 ? errno : EIO;
    // A file system that cannot sync says so with EINVAL; data that did not reach it is a failure.
    if (error == 0 && ::fsync(handle()) != 0 && errno != EINVAL && errno != EROFS && errno != ENOTSUP)
        error = errno;
    if (error == 0 && m_unnamed && !nameTemporary())
        error = errno != 0 ? errno : EIO;
    if (error == 0 && ::rename(native(m_temporary).constData(), native(m_final).constData()) != 0)
        error = errno;
    if (error != 0) {
        discard();
        return fail(error);
    }
    m_temporary.clear();
    QFile::close();
    return true;
}

void SaveFile::close() {
    discard();
}

void SaveFile::discard() {
    if (!m_temporary.isEmpty())
        ::unlink(native(m_temporary).constData());
    m_temporary.clear();
    if (isOpen())
        QFile::close();
}

} // namespace Platform
