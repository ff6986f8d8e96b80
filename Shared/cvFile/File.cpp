#include "File.h"

#include "Platform/AnsiCodec.h"
#include "Platform/ComError.h"
#include "Platform/Err.h"
#include "Platform/ErrorNumbers.h"
#include "Platform/FileFailure.h"
#include "Platform/MetaInvoke.h"
#include "Platform/PathConfinement.h"
#include "Platform/SaveFile.h"
#include "cvSupp/Cryptor.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QtEndian>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <fcntl.h>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

namespace cvFile {

namespace EN = Platform::ErrorNumbers;
namespace FileFailure = Platform::FileFailure;
using cvSupp::Cryptor;
using Platform::ComError;
using Platform::Err;
using Platform::SaveFile;

namespace {

const qint32 kErrorOpening = EN::objectError(513); // 0x80040201
const qint32 kErrorPastEnd = EN::objectError(514); // 0x80040202
constexpr qint32 kBadRecordNumber = 63;
constexpr qint64 kChunk = 32767;

QString source(const char* method) {
    return QStringLiteral("cvFile.") + QLatin1String(method);
}

void recordPastEnd(const char* method) {
    Err::Set(kErrorPastEnd, source(method), QStringLiteral("EOF"));
}

// Records whatever an owner's callback or a progress target threw.
void recordException(std::exception_ptr error, const char* method) {
    try {
        std::rethrow_exception(error);
    } catch (const ComError& e) {
        e.record();
    } catch (const std::bad_alloc&) {
        Err::Set(EN::OutOfMemory, source(method), QStringLiteral("Out of memory"));
    } catch (const std::exception& e) {
        Err::Set(EN::E_FAIL, source(method), QString::fromLocal8Bit(e.what()));
    } catch (...) {
        Err::Set(EN::E_FAIL, source(method), QStringLiteral("Unexpected error"));
    }
}

// The number, text and reason of a failed input/output call on a device; errno still holds
// the call's own code.
ComError ioError(const QFileDevice& device, const char* method) {
    const int code = errno;
    const QString reason = FileFailure::lastReason(FileFailure::Access::Write, device.errorString());
    const auto fail = [&](qint32 number, const char* text) {
        return ComError(number, source(method), QLatin1String(text), reason);
    };
    if (device.error() == QFileDevice::ResourceError || code == ENOSPC || code == EDQUOT || code == EFBIG)
        return fail(EN::DiskFull, "Disk full");
    // A save is named only when it is committed, so a name the folder refuses fails here.
    if (code == ENAMETOOLONG)
        return fail(EN::BadFileNameOrNumber, "Bad file name or number");
    if (code == EACCES || code == EPERM || code == EROFS)
        return fail(EN::PermissionDenied, "Permission denied");
    if (code == ENOENT || code == ENOTDIR)
        return fail(EN::PathNotFound, "Path not found");
    return fail(EN::DeviceIOError, "Device I/O error");
}

// The number, text and reason of a failed system call that wrote to a file.
ComError writeError(int error, const char* method) {
    const QString reason = FileFailure::reason(error, FileFailure::Access::Write);
    if (error == ENOSPC || error == EDQUOT || error == EFBIG)
        return ComError(EN::DiskFull, source(method), QStringLiteral("Disk full"), reason);
    return ComError(EN::DeviceIOError, source(method), QStringLiteral("Device I/O error"), reason);
}

// Whether a failed copy_file_range means only that these files cannot be copied in the kernel.
bool kernelCopyUnsupported(int error) {
    return error == EXDEV || error == EINVAL || error == ENOSYS || error == EOPNOTSUPP || error == EBADF ||
           error == ETXTBSY || error == EPERM;
}

// The program-wide table of file identifiers: the smallest free one is taken.
class FileNumbers {
public:
    static int take() {
        QMutexLocker lock(&mutex());
        int number = 1;
        while (used().count(number))
            ++number;
        used().insert(number);
        return number;
    }
    static void release(int number) {
        QMutexLocker lock(&mutex());
        used().erase(number);
    }

private:
    static QMutex& mutex() {
        static QMutex m;
        return m;
    }
    static std::set<int>& used() {
        static std::set<int> s;
        return s;
    }
};

// Closes the open file and gives its identifier back when WriteFile or ReadFile ends.
class OpenFileGuard {
public:
    OpenFileGuard(std::unique_ptr<QFileDevice>& device, int& number) : m_device(device), m_number(number) {}
    ~OpenFileGuard() {
        m_device.reset();
        FileNumbers::release(m_number);
        m_number = 0;
    }
    OpenFileGuard(const OpenFileGuard&) = delete;
    OpenFileGuard& operator=(const OpenFileGuard&) = delete;

private:
    std::unique_ptr<QFileDevice>& m_device;
    int& m_number;
};

bool isBlank(const QString& text) {
    for (const QChar c : text)
        if (c != QLatin1Char(' '))
            return false;
    return true;
}

} // namespace

void FileOwner::WriteFileData(File&) {
    throw ComError(EN::ObjectDoesNotSupportMember, QStringLiteral("FileOwner.WriteFileData"),
                   QStringLiteral("Object doesn't support this property or method"));
}

void FileOwner::ReadFileData(File&) {
    throw ComError(EN::ObjectDoesNotSupportMember, QStringLiteral("FileOwner.ReadFileData"),
                   QStringLiteral("Object doesn't support this property or method"));
}

File::File(QObject* parent) : QObject(parent), m_cryptor(std::make_unique<Cryptor>()) {}

File::~File() {
    if (m_fileNumber != 0)
        FileNumbers::release(m_fileNumber);
}

void File::setDataSize(qint32 lSize) {
    m_dataSize = lSize;
}

void File::setKeyData(const QString& szKey) {
    m_keyData = szKey;
    m_keyBytes = Platform::AnsiCodec::encode(szKey);
    m_keyOn = !isBlank(szKey);
}

void File::setProgressBar(QObject* objProgressBar) {
    m_progressBar = objProgressBar;
}

QString File::FileNumber() const {
    return QString::number(m_fileNumber);
}

qint64 File::storeSize() const {
    return m_readSize >= 0 ? m_readSize : m_device->size();
}

qint64 File::bytesLeft() const {
    if (!m_device)
        return 0;
    return qMax<qint64>(0, storeSize() - m_device->pos());
}

void File::FileProgress(qint32 lFileSize) {
    if (lFileSize <= 0 || !m_displayProgress)
        return;
    m_progressCount += lFileSize;
    if (m_progressCount > m_progressTotal)
        return;
    // Halves go to the even number.
    const double percentage =
        std::nearbyint(static_cast<double>(m_progressCount) / static_cast<double>(m_progressTotal) * 100.0);
    if (m_progressBar)
        Platform::setProperty(m_progressBar, QStringLiteral("Value"), static_cast<qint32>(percentage));
    else
        emit FileProgressChanged(static_cast<qint16>(percentage));
    QCoreApplication::processEvents();
}

// ---- whole files -------------------------------------------------------------------------------

void File::WriteFile(FileOwner& objFile) {
    if (m_device)
        throw ComError(EN::FileAlreadyOpen, source("WriteFile"), QStringLiteral("File already open"));
    m_fileNumber = FileNumbers::take();
    OpenFileGuard guard(m_device, m_fileNumber);
    m_progressTotal = m_dataSize;
    m_progressCount = 0;
    m_lastReadPastEnd = false;
    m_readSize = -1;
    m_writtenBack = 0;

    auto saveFile = std::make_unique<SaveFile>(m_filename);
    errno = 0;
    if (m_filename.isEmpty() || !saveFile->open(QIODevice::WriteOnly) ||
        (m_ownerOnly && ::fchmod(saveFile->handle(), 0600) != 0))
        throw ComError(kErrorOpening, source("WriteFile"), QStringLiteral("Error opening file"),
                       m_filename.isEmpty()
                           ? FileFailure::pathReason(m_filename)
                           : FileFailure::lastReason(FileFailure::Access::Write, saveFile->errorString()));
    SaveFile* save = saveFile.get();
    m_device = std::move(saveFile);

    // An exception from the owner leaves the temporary file behind unrenamed; the guard
    // removes it and the previous file stays as it was.
    objFile.WriteFileData(*this);

    errno = 0;
    if (!save->commit())
        throw ioError(*save, "WriteFile");
}

void File::ReadFile(FileOwner& objFile) {
    Err::Clear();
    if (m_device) {
        Err::Set(EN::FileAlreadyOpen, source("ReadFile"), QStringLiteral("File already open"));
        return;
    }
    m_fileNumber = FileNumbers::take();
    OpenFileGuard guard(m_device, m_fileNumber);
    m_lastReadPastEnd = false;
    m_readSize = -1;

    const QFileInfo info(m_filename);
    if (m_filename.isEmpty() || !info.exists() || info.size() <= 0) {
        const bool missing = m_filename.isEmpty() || !info.exists();
        Err::Set(kErrorOpening, source("ReadFile"), missing ? QStringLiteral("File not found") : QString(),
                 missing ? FileFailure::pathReason(m_filename) : QStringLiteral("The file is empty."));
        m_displayProgress = false;
        return;
    }
    m_progressTotal = info.size();
    m_progressCount = 0;

    auto file = std::make_unique<QFile>(m_filename);
    errno = 0;
    if (info.isDir() || !file->open(QIODevice::ReadOnly)) {
        Err::Set(kErrorOpening, source("ReadFile"), QStringLiteral("Error opening file"),
                 info.isDir() ? FileFailure::reason(EISDIR, FileFailure::Access::Read)
                              : FileFailure::lastReason(FileFailure::Access::Read, file->errorString()));
    } else {
        // The store is not written while it is read: its length is asked once.
        m_readSize = file->size();
        m_device = std::move(file);
        try {
            objFile.ReadFileData(*this);
        } catch (...) {
            recordException(std::current_exception(), "ReadFile");
        }
        m_readSize = -1;
    }
    m_displayProgress = false;
}

// ---- raw input and output ----------------------------------------------------------------------

// Reads size bytes; on a short read the rest is zero-filled and the position is at the end.
bool File::readRaw(char* data, qint64 size) {
    m_lastReadPastEnd = false;
    qint64 got = 0;
    if (m_device) {
        got = m_device->read(data, size);
        if (got < 0)
            got = 0;
    }
    if (got < size) {
        std::memset(data + got, 0, static_cast<size_t>(size - got));
        m_lastReadPastEnd = true;
        return false;
    }
    return true;
}

// Moves forward over size bytes, no further than the end; past the end counts as a short read.
void File::skipRaw(qint64 size) {
    m_lastReadPastEnd = false;
    if (!m_device || size <= 0)
        return;
    const qint64 left = bytesLeft();
    if (size > left) {
        m_device->seek(storeSize());
        m_lastReadPastEnd = true;
        return;
    }
    m_device->seek(m_device->pos() + size);
}

void File::writeRaw(const char* data, qint64 size, const char* method) {
    if (!m_device)
        throw ComError(EN::BadFileNameOrNumber, source(method), QStringLiteral("Bad file name or number"));
    errno = 0;
    if (m_device->write(data, size) != size)
        throw ioError(*m_device, method);
}

template <typename T> void File::readValue(T& value, const char* method) {
    Err::Clear();
    char bytes[sizeof(T)];
    if (!readRaw(bytes, sizeof(T))) {
        // A value cut short by the end of the file reads as 0.
        std::memset(bytes, 0, sizeof(T));
        recordPastEnd(method);
    }
    value = qFromLittleEndian<T>(bytes);
}

template <typename T> void File::writeValue(T value, const char* method) {
    char bytes[sizeof(T)];
    qToLittleEndian<T>(value, bytes);
    writeRaw(bytes, sizeof(T), method);
}

// ---- typed fields ------------------------------------------------------------------------------

void File::ReadInt(qint16& iValue) {
    readValue(iValue, "ReadInt");
}

void File::ReadByte(quint8& yValue) {
    readValue(yValue, "ReadByte");
}

void File::ReadBoolean(bool& bState) {
    quint8 byte = 0;
    readValue(byte, "ReadBoolean");
    bState = byte != 0;
}

void File::ReadLong(qint32& lValue) {
    readValue(lValue, "ReadLong");
}

void File::ReadSingle(float& sValue) {
    readValue(sValue, "ReadSingle");
}

void File::ReadDouble(double& dValue) {
    readValue(dValue, "ReadDouble");
}

void File::WriteByte(quint8 yValue) {
    writeValue(yValue, "WriteByte");
}

void File::WriteBoolean(bool bState) {
    writeValue<quint8>(bState ? 1 : 0, "WriteBoolean");
}

void File::WriteInt(qint16 iValue) {
    writeValue(iValue, "WriteInt");
}

void File::WriteLong(qint32 lValue) {
    writeValue(lValue, "WriteLong");
}

void File::WriteSingle(float sValue) {
    writeValue(sValue, "WriteSingle");
}

void File::WriteDouble(double dValue) {
    writeValue(dValue, "WriteDouble");
}

void File::WriteStr(const QString& szText) {
    const qint32 length = static_cast<qint32>(szText.size());
    FileProgress(length);
    writeValue(length, "WriteStr");
    QByteArray bytes = Platform::AnsiCodec::encode(szText);
    if (m_keyOn)
        m_cryptor->transformBytes(m_keyBytes, bytes);
    writeRaw(bytes.constData(), bytes.size(), "WriteStr");
}

void File::ReadStr(QString& szText) {
    Err::Clear();
    szText.clear();
    char prefix[4];
    if (!readRaw(prefix, 4)) {
        recordPastEnd("ReadStr");
        return;
    }
    const qint32 length = qFromLittleEndian<qint32>(prefix);
    try {
        FileProgress(length);
    } catch (...) {
        recordException(std::current_exception(), "ReadStr");
    }
    if (length >= m_progressTotal) {
        Err::Set(kErrorPastEnd, source("ReadStr"), QStringLiteral("String data exceeds file size"));
        return;
    }
    if (length <= 0)
        return;
    // The length is trusted only as far as the bytes that are left.
    if (length > bytesLeft()) {
        skipRaw(length);
        recordPastEnd("ReadStr");
        return;
    }
    QByteArray bytes(length, Qt::Uninitialized);
    if (!readRaw(bytes.data(), length)) {
        recordPastEnd("ReadStr");
        return;
    }
    if (m_keyOn)
        m_cryptor->transformBytes(m_keyBytes, bytes);
    szText = Platform::AnsiCodec::decode(bytes);
}

void File::ReadBinary(QString& szText, qint32 lLen) {
    Err::Clear();
    szText.clear();
    if (lLen < 0) {
        Err::Set(EN::InvalidProcedureCall, source("ReadBinary"),
                 QStringLiteral("Invalid procedure call or argument"));
        return;
    }
    const qint64 available = qMin<qint64>(lLen, bytesLeft());
    QByteArray bytes(available, Qt::Uninitialized);
    const bool complete = readRaw(bytes.data(), available) && available == lLen;
    if (!complete) {
        m_lastReadPastEnd = true;
        recordPastEnd("ReadBinary");
    }
    szText = Platform::AnsiCodec::decode(bytes);
}

void File::SeekPos(qint32 lRelPos) {
    Err::Clear();
    if (m_device) {
        const qint64 target = m_device->pos() + lRelPos;
        if (target < 0 || !m_device->seek(target))
            Err::Set(kBadRecordNumber, source("SeekPos"), QStringLiteral("Bad record number"));
    } else {
        Err::Set(EN::BadFileNameOrNumber, source("SeekPos"), QStringLiteral("Bad file name or number"));
    }
    if (m_lastReadPastEnd)
        recordPastEnd("SeekPos");
}

// ---- embedded files ----------------------------------------------------------------------------

void File::WriteFileData(const QString& szFilename) {
    // A folder counts as existing, and then fails to open below.
    const QFileInfo info(szFilename);
    if (szFilename.isEmpty() || !info.exists())
        return;
    const auto fail = [](qint32 number, const QString& reason) {
        return ComError(number, source("WriteFileData"), QStringLiteral("Error writing file data"), reason);
    };
    QFile input(szFilename);
    errno = 0;
    if (info.isDir() || !input.open(QIODevice::ReadOnly))
        throw fail(EN::PathFileAccessError,
                   QStringLiteral("The file ") + szFilename + QStringLiteral(" cannot be read: ") +
                       (info.isDir()
                            ? FileFailure::reason(EISDIR, FileFailure::Access::Read)
                            : FileFailure::lastReason(FileFailure::Access::Read, input.errorString())));
    const auto unreadable = [&](const QString& why) {
        return fail(EN::DeviceIOError,
                    QStringLiteral("The file ") + szFilename + QStringLiteral(" cannot be read: ") + why);
    };
    qint64 left = input.size();
    try {
        left -= copyOutInKernel(input, left);
        m_buffer.resize(kChunk);
        while (left > 0) {
            const qint64 size = qMin(left, kChunk);
            errno = 0;
            if (input.read(m_buffer.data(), size) != size)
                throw unreadable(FileFailure::lastReason(FileFailure::Access::Read, input.errorString()));
            writeRaw(m_buffer.constData(), size, "WriteFileData");
            left -= size;
            FileProgress(static_cast<qint32>(size));
        }
    } catch (const ComError& e) {
        throw fail(e.number(), e.reason());
    }
    startWriteback();
}

// Copies length bytes of input into the store inside the kernel, chunk by chunk while progress is
// shown and in one step otherwise. Returns the bytes copied; stops at once, for the caller to go on
// through its buffer, where the file systems cannot copy that way. A failed write, or a source
// that ends early, raises.
qint64 File::copyOutInKernel(QFile& input, qint64 length) {
    if (length <= 0 || !m_device || !m_device->flush())
        return 0;
    const int from = input.handle();
    const int to = m_device->handle();
    qint64 done = 0;
    while (done < length) {
        const qint64 step = m_displayProgress ? qMin(length - done, kChunk) : length - done;
        qint64 stepDone = 0;
        while (stepDone < step) {
            loff_t offset = m_device->pos();
            errno = 0;
            const ssize_t copied =
                ::copy_file_range(from, nullptr, to, &offset, static_cast<size_t>(step - stepDone), 0);
            if (copied == 0)
                throw ComError(EN::DeviceIOError, source("WriteFileData"), QStringLiteral("Device I/O error"),
                               QStringLiteral("The file ") + input.fileName() +
                                   QStringLiteral(" cannot be read: it ended before all of it was read."));
            if (copied < 0) {
                const int error = errno;
                if (kernelCopyUnsupported(error) && done + stepDone == 0)
                    return 0;
                throw writeError(error, "WriteFileData");
            }
            m_device->seek(offset);
            stepDone += copied;
        }
        done += stepDone;
        FileProgress(static_cast<qint32>(stepDone));
    }
    return done;
}

// Asks the system to start writing what the store holds so far to the disk, a few megabytes at a
// time, so that the flush before the store takes the place of the old file has little left to
// wait for. Only a hint: a file system that cannot do it is left alone.
void File::startWriteback() {
    constexpr qint64 kWritebackStep = 4 * 1024 * 1024;
    if (!m_device)
        return;
    const qint64 end = m_device->pos();
    if (end - m_writtenBack < kWritebackStep || !m_device->flush())
        return;
    ::sync_file_range(m_device->handle(), m_writtenBack, end - m_writtenBack, SYNC_FILE_RANGE_WRITE);
    m_writtenBack = end;
}

void File::ReadFileData(QString& szFilename, qint32 lLen) {
    Err::Clear();
    if (szFilename.isEmpty()) {
        // A nameless record still holds its bytes: step over them.
        if (lLen > 0) {
            skipRaw(lLen);
            if (m_lastReadPastEnd)
                recordPastEnd("ReadFileData");
        }
        return;
    }
    const std::optional<QString> target = Platform::confinedJoin(m_workingFolder, szFilename);
    if (!target) {
        Err::Set(EN::BadFileNameOrNumber, source("ReadFileData"),
                 QStringLiteral("Embedded file name is outside the working folder: ") + szFilename);
        szFilename.clear();
        if (lLen > 0)
            skipRaw(lLen);
        return;
    }
    szFilename = *target;
    if (lLen <= 0)
        return;
    if (lLen > bytesLeft()) {
        skipRaw(lLen);
        recordPastEnd("ReadFileData");
        return;
    }
    // A file of that name from an earlier load is replaced, not rewritten where it lies.
    ::unlink(QFile::encodeName(*target).constData());
    QFile output(*target);
    errno = 0;
    if (!output.open(QIODevice::WriteOnly)) {
        Err::Set(EN::PathFileAccessError, source("ReadFileData"), QStringLiteral("Path/File access error"),
                 FileFailure::lastReason(FileFailure::Access::Write, output.errorString()));
        copyEmbedded(nullptr, lLen);
        return;
    }
    copyEmbedded(&output, lLen);
}

// Copies length bytes from the store into target (or only steps over them when target is
// nullptr) in chunks, reporting progress; a failed write is recorded and the bytes still consumed.
void File::copyEmbedded(QFileDevice* target, qint64 length) {
    m_buffer.resize(kChunk);
    qint64 left = length;
    bool writeFailed = false;
    if (target)
        left -= copyInKernel(*target, left, writeFailed);
    while (left > 0) {
        const qint64 size = qMin(left, kChunk);
        if (!readRaw(m_buffer.data(), size)) {
            recordPastEnd("ReadFileData");
            return;
        }
        errno = 0;
        if (target && !writeFailed && target->write(m_buffer.constData(), size) != size) {
            writeFailed = true;
            const ComError error = ioError(*target, "ReadFileData");
            error.record();
        }
        left -= size;
        try {
            FileProgress(static_cast<qint32>(size));
        } catch (...) {
            recordException(std::current_exception(), "ReadFileData");
        }
    }
    if (target) {
        target->close();
        if (!writeFailed && target->error() != QFileDevice::NoError)
            ioError(*target, "ReadFileData").record();
    }
}

// Copies from the store into target inside the kernel, chunk by chunk while progress is shown
// and in one step otherwise, moving the store's position along. Returns the bytes consumed from
// the store. Stops early, for the caller to go on through its buffer, where the file systems cannot
// copy that way or a write failed (recorded here; the caller consumes the rest).
qint64 File::copyInKernel(QFileDevice& target, qint64 length, bool& writeFailed) {
    if (!target.flush())
        return 0;
    const int from = m_device->handle();
    const int to = target.handle();
    m_lastReadPastEnd = false;
    qint64 done = 0;
    while (done < length && !writeFailed) {
        const qint64 step = m_displayProgress ? qMin(length - done, kChunk) : length - done;
        qint64 stepDone = 0;
        while (stepDone < step) {
            loff_t offset = m_device->pos();
            const ssize_t copied =
                ::copy_file_range(from, &offset, to, nullptr, static_cast<size_t>(step - stepDone), 0);
            if (copied == 0) {
                // The store ended early: what is left of it is consumed.
                m_device->seek(storeSize());
                m_lastReadPastEnd = true;
                recordPastEnd("ReadFileData");
                return length;
            }
            if (copied < 0) {
                const int error = errno;
                if (kernelCopyUnsupported(error) && done + stepDone == 0)
                    return 0;
                writeFailed = true;
                writeError(error, "ReadFileData").record();
                break;
            }
            m_device->seek(offset);
            stepDone += copied;
        }
        done += stepDone;
        try {
            FileProgress(static_cast<qint32>(stepDone));
        } catch (...) {
            recordException(std::current_exception(), "ReadFileData");
        }
    }
    return done;
}

} // namespace cvFile
