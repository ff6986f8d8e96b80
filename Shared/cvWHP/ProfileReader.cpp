/*
 * Reads one field at a time and turns a failure recorded by the file store into an exception that
 * names its place. Each field method calls the store and then check(), which looks at the Err
 * state. readCount() tests a list's count before list() creates any item, and where() builds the
 * place from the path that both keep in m_where.
 */
#include "ProfileReader.h"

#include "Platform/ComError.h"
#include "Platform/Err.h"
#include "Platform/ErrorNumbers.h"

namespace cvWHP {

namespace {

// The smallest record of any list (an offering or an interface: a string, a string or a Long,
// and a Boolean), used to refuse counts that the rest of the file cannot hold.
constexpr qint64 SmallestRecordBytes = 9;

} // namespace

void ProfileReader::text(QString& value) {
    m_file.ReadStr(value);
    check();
}

void ProfileReader::flag(bool& value) {
    m_file.ReadBoolean(value);
    check();
}

void ProfileReader::byte(quint8& value) {
    m_file.ReadByte(value);
    check();
}

void ProfileReader::int16(qint16& value) {
    m_file.ReadInt(value);
    check();
}

void ProfileReader::int32(qint32& value) {
    m_file.ReadLong(value);
    check();
}

void ProfileReader::single(float& value) {
    m_file.ReadSingle(value);
    check();
}

void ProfileReader::real(double& value) {
    m_file.ReadDouble(value);
    check();
}

qint16 ProfileReader::readCount(const QString& itemName) {
    qint16 count = 0;
    // On the path just while the count is read, so that a failed read names the count and not a
    // record.
    m_where.append(itemName + QStringLiteral(" count"));
    int16(count);
    m_where.removeLast();
    // Must come before the size check: a negative count gives a negative product, which that check
    // would let through.
    if (count < 0)
        fail(QStringLiteral("%1 count %2 is negative").arg(itemName).arg(count));
    // The product is 64-bit and cannot overflow. With 90 bytes left, a count of 10 passes and 11
    // (99 bytes) is refused.
    if (count * SmallestRecordBytes > m_file.bytesLeft())
        fail(QStringLiteral("%1 count %2 exceeds the %3 bytes left")
                 .arg(itemName)
                 .arg(count)
                 .arg(m_file.bytesLeft()));
    // list() takes the level back after its last record, so this counts the lists now open: the
    // 64th passes, the 65th raises.
    if (++m_nesting > MaxNesting)
        fail(QStringLiteral("lists nested more than %1 levels deep").arg(MaxNesting));
    return count;
}

void ProfileReader::check() const {
    const qint32 number = Platform::Err::Number();
    if (number == 0)
        return;
    // Keeps the recorded number and source, and puts the place in front of the description.
    throw Platform::ComError(number, Platform::Err::Source(),
                             QStringLiteral("%1: %2").arg(where(), Platform::Err::Description()));
}

void ProfileReader::fail(const QString& what) const {
    throw Platform::ComError(Platform::ErrorNumbers::objectError(514), QStringLiteral("cvWHP.ReadFileData"),
                             QStringLiteral("%1: %2").arg(where(), what));
}

// Goes from the outermost part inwards, for example "profile file, feature 2, content type 1".
QString ProfileReader::where() const {
    QStringList parts{QStringLiteral("profile file")};
    if (!m_place.isEmpty())
        parts.append(m_place);
    parts.append(m_where);
    return parts.join(QStringLiteral(", "));
}

} // namespace cvWHP
