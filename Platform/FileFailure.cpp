/*
 * Turns system error codes into sentences for the user. pathReason asks the file system afresh,
 * while lastReason works from the errno left by an earlier call; both pass a nonzero code to
 * reason for the wording.
 */
#include "FileFailure.h"

#include <QFile>
#include <cerrno>
#include <sys/stat.h>
#include <system_error>

namespace Platform::FileFailure {

QString reason(int errorCode, Access access) {
    switch (errorCode) {
    case ENOENT:
        // Reading fails this way when the file itself is absent; a write that can create the file
        // fails so when its folder is missing.
        return access == Access::Read ? QStringLiteral("The file does not exist.")
                                      : QStringLiteral("The folder of the file does not exist.");
    case ENOTDIR:
        return QStringLiteral("A part of the path is a file, not a folder.");
    case EISDIR:
        return QStringLiteral("The name belongs to a folder, not to a file.");
    case EACCES:
    case EPERM:
        return QStringLiteral("There is no permission to use the file or its folder.");
    case EROFS:
        return QStringLiteral("The disk can only be read.");
    case ENAMETOOLONG:
        return QStringLiteral("The file name is too long.");
    case ENOSPC:
    case EDQUOT:
        return QStringLiteral("The disk is full.");
    case EFBIG:
        return QStringLiteral("The disk is full: the file would grow past the largest size allowed.");
    case EIO:
        return QStringLiteral("The disk could not be read or written.");
    case EBUSY:
    case ETXTBSY:
        return QStringLiteral("The file is in use.");
    case ELOOP:
        return QStringLiteral("The path leads through too many symbolic links.");
    case EMFILE:
    case ENFILE:
        return QStringLiteral("Too many files are open.");
    case EEXIST:
        return QStringLiteral("A file of that name exists already.");
    default:
        return QString::fromStdString(std::generic_category().message(errorCode)) + QLatin1Char('.');
    }
}

int pathError(const QString& path) {
    if (path.isEmpty())
        return ENOENT;
    struct stat info {};
    // stat follows symbolic links, so a link to a missing target gives ENOENT. errno is read only
    // on failure, since success does not reset it.
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? 0 : errno;
}

QString pathReason(const QString& path) {
    if (path.isEmpty())
        return QStringLiteral("No file name was given.");
    const int code = pathError(path);
    return code == 0 ? QString() : reason(code, Access::Read);
}

QString lastReason(Access access, const QString& deviceErrorText) {
    // errno is copied before a later call can change it. A code left by an older failure would be
    // reported too, so callers need errno cleared before the operation they ask about.
    const int code = errno;
    if (code != 0)
        return reason(code, access);
    if (deviceErrorText.isEmpty())
        return QString();
    return deviceErrorText.endsWith(QLatin1Char('.')) ? deviceErrorText : deviceErrorText + QLatin1Char('.');
}

} // namespace Platform::FileFailure
