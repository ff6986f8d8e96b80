/*
 * Reads and writes whole text files in the ANSI code page. Reading turns each failure into an
 * empty text, while writing returns an error number. Appending writes straight into the file;
 * replacing goes through a SaveFile that must be committed before the new content counts.
 */
#include "TextFileFunctions.h"

#include "FileCopy.h"
#include "FileFunctions.h"
#include "LibraryErrors.h"
#include "Platform/AnsiCodec.h"
#include "Platform/ErrorNumbers.h"
#include "Platform/SaveFile.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>

namespace FunctionLibrary {

using namespace Platform::ErrorNumbers;

QString ReadTextFile(const QString& path) {
    if (!FileExists(path))
        return QString();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return Platform::AnsiCodec::decode(file.readAll());
}

qint32 WriteTextFile(const QString& text, const QString& path, bool append) {
    const QByteArray bytes = Platform::AnsiCodec::encode(text) + QByteArrayLiteral("\r\n");
    if (append) {
        QFile file(path);
        // Cleared before each step, so that an old error is not reported as this one's. If it is
        // still 0 after a failed write or commit, PathFileAccessError is returned.
        errno = 0;
        if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
            return detail::writeFailure(path, errno);
        errno = 0;
        // Written bytes may wait in QFile's buffer, so a full disk may show up only at the flush.
        if (file.write(bytes) != bytes.size() || !file.flush())
            return errno != 0 ? detail::errorFromErrno(errno) : PathFileAccessError;
        return 0;
    }
    // The file is replaced whether it is read-only or not; the new text goes to a temporary
    // file first, so that a failed write leaves the old file as it was.
    const QFileInfo existing(path);
    if (existing.isFile() && !existing.isWritable())
        QFile::setPermissions(path, existing.permissions() | QFileDevice::WriteOwner);
    Platform::SaveFile file(path);
    errno = 0;
    if (!file.open(QIODevice::WriteOnly))
        return detail::writeFailure(path, errno);
    errno = 0;
    if (file.write(bytes) != bytes.size()) {
        // The number is taken before cancelWriting, whose own system calls could change errno.
        const qint32 number = errno != 0 ? detail::errorFromErrno(errno) : PathFileAccessError;
        file.cancelWriting();
        return number;
    }
    errno = 0;
    if (!file.commit())
        return errno != 0 ? detail::errorFromErrno(errno) : PathFileAccessError;
    return 0;
}

} // namespace FunctionLibrary
