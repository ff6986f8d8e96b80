/*
 * Converts text to and from single bytes, one for one. Both directions use the same table for
 * 0x80-0x9F, so an edit to it changes them together.
 */
#include "AnsiCodec.h"

#include <array>

namespace Platform::AnsiCodec {
namespace {

// Bytes 0x80-0x9F of Windows-1252; the undefined ones keep their own value.
constexpr std::array<char16_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Byte 0x80 takes entry 0 and gives 0x20AC; byte 0xE9 lies outside the table and gives 0x00E9.
char16_t unicodeOf(quint8 byte) {
    if (byte >= 0x80 && byte <= 0x9F)
        return kHighControls[byte - 0x80];
    return byte;
}

} // namespace

QChar decodeByte(quint8 byte) {
    return QChar(unicodeOf(byte));
}

// Characters 0x80-0x9F must go through the table: 0x0081 is found at index 1 and gives 0x81, but
// 0x0085 is not listed and gives "?".
char encodeChar(QChar c) {
    const char16_t u = c.unicode();
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF))
        return static_cast<char>(u);
    for (size_t i = 0; i < kHighControls.size(); ++i)
        if (kHighControls[i] == u)
            return static_cast<char>(0x80 + i);
    return '?';
}

// Works per UTF-16 unit, so a surrogate pair becomes two "?".
QByteArray encode(const QString& text) {
    QByteArray out(text.size(), Qt::Uninitialized);
    char* dst = out.data();
    for (const QChar c : text)
        *dst++ = encodeChar(c);
    return out;
}

QString decode(const char* data, qsizetype size) {
    QString out(size, Qt::Uninitialized);
    QChar* dst = out.data();
    for (qsizetype i = 0; i < size; ++i)
        dst[i] = decodeByte(static_cast<quint8>(data[i]));
    return out;
}

QString decode(const QByteArray& bytes) {
    return decode(bytes.constData(), bytes.size());
}

} // namespace Platform::AnsiCodec
