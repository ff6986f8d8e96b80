#pragma once

#include <QFile>
#include <QString>

#include <sys/stat.h>

namespace TamselTest {

// The permission bits of a file or folder (a link's own); -1 when there is none. Tests look at
// them because root, as whom the tests run, is not stopped by them.
inline int modeOf(const QString& path) {
    struct stat info {};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 ? int(info.st_mode & 07777) : -1;
}

} // namespace TamselTest
