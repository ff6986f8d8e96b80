/*
 * Copies and moves single files and turns failures into run-time error numbers, with 0 for
 * success. A move first tries a plain rename and falls back to copyFileReplacing when the target
 * is on another file system. Error numbers often come from errno, so it is set to zero before a
 * step and read before another call can change it.
 */
#include "FileCopy.h"

#include "LibraryErrors.h"
#include "PathFunctions.h"
#include "Platform/ErrorNumbers.h"
#include "Platform/SaveFile.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <filesystem>

namespace FunctionLibrary::detail {

using namespace Platform::ErrorNumbers;

namespace {

constexpr qint64 kChunk = 256 * 1024;

bool sameFile(const QString& a, const QString& b) {
    std::error_code ignored;
    // Compares the files themselves, so a link or another spelling of the path is recognised; a
    // failed comparison counts as different files.
    return std::filesystem::equivalent(fsPath(a), fsPath(b), ignored);
}

qint32 lastErrno(qint32 fallback) {
    return errno != 0 ? errorFromErrno(errno) : fallback;
}

} // namespace

std::filesystem::path fsPath(const QString& path) {
    return std::filesystem::path(QFile::encodeName(path).toStdString());
}

// Looks for the cause in the file system first, from the missing folder to the unwritable one, and
// uses the saved errno only when these tests find nothing. The value is passed in because the
// tests themselves may change errno.
qint32 writeFailure(const QString& path, int savedErrno) {
    const QFileInfo target(path);
    const QString folder = target.absolutePath();
    if (!QFileInfo(folder).isDir())
        return PathNotFound;
    if (target.isDir())
        return PermissionDenied;
    if (target.exists() && !target.isWritable())
        return PermissionDenied;
    if (!QFileInfo(folder).isWritable())
        return PermissionDenied;
    return savedErrno != 0 ? errorFromErrno(savedErrno) : PathFileAccessError;
}

qint32 copyFileReplacing(const QString& source, const QString& target) {
    const QFileInfo from(source);
    if (source.isEmpty() || !from.exists() || from.isDir())
        return FileNotFound;
    // Copying a file onto itself is refused before anything is opened.
    if (QFileInfo(target).exists() && sameFile(source, target))
        return PermissionDenied;
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return from.isReadable() ? PathFileAccessError : PermissionDenied;
    Platform::SaveFile out(target);
    errno = 0;
    if (!out.open(QIODevice::WriteOnly))
        return writeFailure(target, errno);
    // A file of 600 KiB goes through in pieces of 256, 256 and 88 KiB, so memory use does not grow
    // with the file. An empty source skips the loop, and the commit still produces an empty
    // target.
    while (!in.atEnd()) {
        const QByteArray chunk = in.read(kChunk);
        errno = 0;
        // An empty piece is a failure only when the device also reports an error.
        if (chunk.isEmpty() && in.error() != QFileDevice::NoError) {
            out.cancelWriting();
            return DeviceIOError;
        }
        if (out.write(chunk) != chunk.size()) {
            // The number is taken before cancelWriting, which could overwrite errno.
            const qint32 number = lastErrno(PathFileAccessError);
            out.cancelWriting();
            return number;
        }
    }
    errno = 0;
    if (!out.commit())
        return lastErrno(PathFileAccessError);
    return 0;
}

// A rename can silently replace an existing file, so callers check beforehand that the target is
// free.
qint32 moveFileTo(const QString& source, const QString& target) {
    std::error_code code;
    std::filesystem::rename(fsPath(source), fsPath(target), code);
    if (!code)
        return 0;
    if (code != std::errc::cross_device_link)
        return errorFromCode(code);
    // Another file system: copy, then remove the original; a copy that fails leaves both as
    // they were.
    if (const qint32 number = copyFileReplacing(source, target))
        return number;
    std::filesystem::remove(fsPath(source), code);
    if (code) {
        // The original could not be removed, so the new copy is deleted to leave one file. The
        // separate error variable keeps the first cause for the return value.
        std::error_code ignored;
        std::filesystem::remove(fsPath(target), ignored);
        return errorFromCode(code);
    }
    return 0;
}

bool isPlainName(const QString& name) {
    // Both slashes are refused on every platform, and a null character because it would end the
    // path early in system calls.
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..") &&
           !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) && !name.contains(QChar(0));
}

} // namespace FunctionLibrary::detail
