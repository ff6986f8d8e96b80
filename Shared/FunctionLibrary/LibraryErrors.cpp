/*
 * Translates operating-system failures into run-time error numbers and raises such numbers as
 * exceptions. errorFromCode unwraps a std::error_code and passes its value to errorFromErrno,
 * which picks the number; raise adds the text from errorDescription and throws. The translation
 * only returns a number, so a caller can hand it on as a status or raise it.
 */
#include "LibraryErrors.h"

#include "Platform/ComError.h"
#include "Platform/ErrorNumbers.h"

#include <cerrno>

namespace FunctionLibrary::detail {

using namespace Platform::ErrorNumbers;

QString errorDescription(qint32 number) {
    switch (number) {
    case InvalidProcedureCall:
        return QStringLiteral("Invalid procedure call or argument");
    case Overflow:
        return QStringLiteral("Overflow");
    case OutOfMemory:
        return QStringLiteral("Out of memory");
    case SubscriptOutOfRange:
        return QStringLiteral("Subscript out of range");
    case BadFileNameOrNumber:
        return QStringLiteral("Bad file name or number");
    case FileNotFound:
        return QStringLiteral("File not found");
    case DeviceIOError:
        return QStringLiteral("Device I/O error");
    case FileAlreadyExists:
        return QStringLiteral("File already exists");
    case DiskFull:
        return QStringLiteral("Disk full");
    case InputPastEndOfFile:
        return QStringLiteral("Input past end of file");
    case PermissionDenied:
        return QStringLiteral("Permission denied");
    case PathFileAccessError:
        return QStringLiteral("Path/File access error");
    case PathNotFound:
        return QStringLiteral("Path not found");
    case ObjectVariableNotSet:
        return QStringLiteral("Object variable or With block variable not set");
    // Numbers without a text of their own still get this one, so raise can take any number.
    default:
        return QStringLiteral("Application-defined or object-defined error");
    }
}

void raise(qint32 number, const char* procedure) {
    // With "CopyFolder" as procedure the source reads "FunctionLibrary.CopyFolder".
    throw Platform::ComError(number, QStringLiteral("FunctionLibrary.") + QLatin1String(procedure),
                             errorDescription(number));
}

qint32 errorFromErrno(int code) {
    switch (code) {
    case 0:
        return 0;
    // A missing folder inside the path also arrives as ENOENT and so counts as a missing file;
    // ENOTDIR means that a part used as a folder is not one.
    case ENOENT:
        return FileNotFound;
    case ENOTDIR:
        return PathNotFound;
    case EEXIST:
    case ENOTEMPTY:
        return FileAlreadyExists;
    case EACCES:
    case EPERM:
    case EROFS:
    case EBUSY:
    case ETXTBSY:
        return PermissionDenied;
    case ENOSPC:
    case EDQUOT:
        return DiskFull;
    case EIO:
        return DeviceIOError;
    case ENAMETOOLONG:
    case EINVAL:
    case EILSEQ:
        return BadFileNameOrNumber;
    case ENOMEM:
        return OutOfMemory;
    default:
        return PathFileAccessError;
    }
}

qint32 errorFromCode(const std::error_code& code) {
    if (!code)
        return 0;
    // The values of these two categories are read as errno codes; a number from another category
    // has its own meaning and would be mistranslated by that table.
    if (code.category() == std::generic_category() || code.category() == std::system_category())
        return errorFromErrno(code.value());
    return PathFileAccessError;
}

} // namespace FunctionLibrary::detail
