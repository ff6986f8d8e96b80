/*
 * Reads typed fields from the file store and turns the errors that the store leaves in
 * Platform::Err into exceptions. Each field method reads, then calls check, which raises for any
 * error number other than 0; an error still recorded from earlier work would therefore be blamed
 * on the first field read. Place objects keep a stack of names in the reader, from which the
 * messages say where reading stopped.
 */
#include "RecordReader.h"

#include "Platform/ComError.h"
#include "Platform/Err.h"
#include "ProjectErrors.h"
#include "StoredPath.h"
#include "cvFile/File.h"

namespace cvProj {
namespace {

const QString kSource = QStringLiteral("cvProj.Load");

} // namespace

RecordReader::RecordReader(cvFile::File& file) : m_file(file) {}

RecordReader::Place::Place(RecordReader& reader, const QString& name) : m_reader(reader) {
    m_reader.m_places.append(name);
}

RecordReader::Place::~Place() {
    // Removes the last name, whichever it is, so places must end in the reverse order of their
    // creation, as local variables do. The message of an exception is already built when unwinding
    // gets here.
    m_reader.m_places.removeLast();
}

QString RecordReader::where() const {
    // With "web site 1" and "page 2" on the stack this gives "web site 1, page 2".
    return m_places.isEmpty() ? QStringLiteral("project") : m_places.join(QStringLiteral(", "));
}

void RecordReader::fail(const QString& detail) const {
    throw Platform::ComError(ProjectErrors::DamagedProjectFile, kSource,
                             QStringLiteral("The project file is damaged: %1: %2").arg(where(), detail));
}

void RecordReader::failPath(const QString& detail) const {
    throw Platform::ComError(
        ProjectErrors::PathOutsideWorkingFolder, kSource,
        QStringLiteral("The project file names a path outside the working folder: %1: %2")
            .arg(where(), detail));
}

void RecordReader::check(const char* field) const {
    if (Platform::Err::Number() != 0)
        fail(QStringLiteral("%1: %2").arg(QLatin1String(field), Platform::Err::Description()));
}

QString RecordReader::Str(const char* field) {
    QString value;
    m_file.ReadStr(value);
    check(field);
    return value;
}

qint16 RecordReader::Int(const char* field) {
    qint16 value = 0;
    m_file.ReadInt(value);
    check(field);
    return value;
}

quint8 RecordReader::Byte(const char* field) {
    quint8 value = 0;
    m_file.ReadByte(value);
    check(field);
    return value;
}

bool RecordReader::Boolean(const char* field) {
    bool value = false;
    m_file.ReadBoolean(value);
    check(field);
    return value;
}

qint32 RecordReader::Long(const char* field) {
    qint32 value = 0;
    m_file.ReadLong(value);
    check(field);
    return value;
}

float RecordReader::Single(const char* field) {
    float value = 0;
    m_file.ReadSingle(value);
    check(field);
    return value;
}

double RecordReader::Double(const char* field) {
    double value = 0;
    m_file.ReadDouble(value);
    check(field);
    return value;
}

int RecordReader::Count(const char* what, qint64 minRecordBytes) {
    const qint16 count = Int(what);
    if (count <= 0)
        return 0;
    const qint64 left = m_file.bytesLeft();
    // The product is formed in 64 bits and cannot wrap. For example, 1000 records of at least 36
    // bytes need 36000 bytes, so with 20000 left the count raises before an item is created.
    if (count * minRecordBytes > left)
        fail(QStringLiteral("%1 %2 cannot fit in the %3 bytes left")
                 .arg(QLatin1String(what))
                 .arg(count)
                 .arg(left));
    return count;
}

void RecordReader::Skip(qint64 n) {
    if (n <= 0)
        return;
    if (n > m_file.bytesLeft())
        fail(QStringLiteral("%1 bytes of file data exceed the %2 bytes left").arg(n).arg(m_file.bytesLeft()));
    m_file.SeekPos(static_cast<qint32>(n));
    check("file data");
}

QString RecordReader::Extract(const QString& folder, const QString& storedName, qint32 size) {
    // Tested before the name is looked at, so a size beyond the end of the file is reported as
    // damage whatever the name.
    if (size > m_file.bytesLeft())
        fail(QStringLiteral("%1 bytes of file data exceed the %2 bytes left")
                 .arg(size)
                 .arg(m_file.bytesLeft()));
    if (storedName.isEmpty()) {
        Skip(size);
        return QString();
    }
    if (!StoredPath::isPlainName(storedName))
        failPath(QStringLiteral("the file name \"%1\" is not a plain name").arg(storedName));
    // Without a folder a file with content has nowhere to go and raises; with no bytes to write
    // the stored name is returned as it is.
    if (folder.isEmpty()) {
        if (size > 0)
            failPath(QStringLiteral("no working folder to extract \"%1\" into").arg(storedName));
        return storedName;
    }
    if (!StoredPath::below(folder, storedName))
        failPath(QStringLiteral("the file name \"%1\" leads outside %2").arg(storedName, folder));
    // ReadFileData gets this variable, not the stored name, and what it holds afterwards is the
    // result.
    QString path = storedName;
    m_file.setWorkingFolder(folder);
    m_file.ReadFileData(path, size);
    // Not left to check(), which would report a damaged file: a failed extraction gets its own
    // error number, and its text prefers the recorded reason to the general description.
    if (Platform::Err::Number() != 0) {
        const QString why =
            Platform::Err::Reason().isEmpty() ? Platform::Err::Description() : Platform::Err::Reason();
        throw Platform::ComError(
            ProjectErrors::ItemFileUnavailable, kSource,
            QStringLiteral("Could not extract %1 into %2: %3").arg(where(), folder, why));
    }
    return path;
}

} // namespace cvProj
