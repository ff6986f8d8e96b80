// Makes the program's own calls of open() behave as on a file system without unnamed temporary
// files (NFS, vfat, exFAT, CIFS) when TAMSEL_TEST_NO_UNNAMED_TEMPORARY is set in the environment:
// an O_TMPFILE open fails with EOPNOTSUPP. Linked into a test program, it stands in for the C
// library's open() of the code linked statically into that program; shared libraries keep theirs.
// Every other open goes to the system unchanged.
#undef _FORTIFY_SOURCE
#undef _FILE_OFFSET_BITS

#include <cerrno>
#include <cstdarg>
#include <cstdlib>
#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

bool refuseUnnamed() {
    static const bool refuse = std::getenv("TAMSEL_TEST_NO_UNNAMED_TEMPORARY") != nullptr;
    return refuse;
}

int openFile(const char* path, int flags, va_list arguments) {
    mode_t mode = 0;
    if ((flags & O_CREAT) != 0 || (flags & O_TMPFILE) == O_TMPFILE)
        mode = static_cast<mode_t>(va_arg(arguments, int));
    if ((flags & O_TMPFILE) == O_TMPFILE && refuseUnnamed()) {
        errno = EOPNOTSUPP;
        return -1;
    }
    return static_cast<int>(::syscall(SYS_openat, AT_FDCWD, path, flags | O_LARGEFILE, mode));
}

} // namespace

extern "C" int open(const char* path, int flags, ...) {
    va_list arguments;
    va_start(arguments, flags);
    const int fd = openFile(path, flags, arguments);
    va_end(arguments);
    return fd;
}

extern "C" int open64(const char* path, int flags, ...) {
    va_list arguments;
    va_start(arguments, flags);
    const int fd = openFile(path, flags, arguments);
    va_end(arguments);
    return fd;
}
