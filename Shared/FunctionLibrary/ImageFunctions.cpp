#include "ImageFunctions.h"

#include "FileFunctions.h"
#include "PathFunctions.h"
#include "Platform/ErrorNumbers.h"
#include "TextFunctions.h"

#include <QFile>
#include <QStringList>
#include <array>
#include <cstdlib>
#include <limits>
#include <optional>

namespace FunctionLibrary {

using namespace Platform::ErrorNumbers;

namespace {

// Reads fixed-size fields of a file; every read checks the bytes left.
class HeaderReader {
public:
    explicit HeaderReader(QFile& file) : m_file(file) {}

    std::optional<quint32> littleEndian(qint64 offset, int size) { return number(offset, size, false); }
    std::optional<quint32> bigEndian(qint64 offset, int size) { return number(offset, size, true); }

    std::optional<quint8> next() {
        char c = 0;
        if (!m_file.getChar(&c))
            return std::nullopt;
        return static_cast<quint8>(c);
    }

    // Moves forward; false when that passes the end of the file.
    bool skip(qint64 count) {
        const qint64 target = m_file.pos() + count;
        return target <= m_file.size() && m_file.seek(target);
    }

private:
    std::optional<quint32> number(qint64 offset, int size, bool bigEndianOrder) {
        std::array<char, 4> bytes{};
        if (offset + size > m_file.size() || !m_file.seek(offset) || m_file.read(bytes.data(), size) != size)
            return std::nullopt;
        quint32 value = 0;
        for (int i = 0; i < size; ++i) {
            const int at = bigEndianOrder ? i : size - 1 - i;
            value = (value << 8) | static_cast<quint8>(bytes[at]);
        }
        return value;
    }

    QFile& m_file;
};

// A signed 32-bit field as a 16-bit size; nothing when it does not fit.
std::optional<qint16> toSize(quint32 field) {
    const auto value = static_cast<qint32>(field);
    if (value < std::numeric_limits<qint16>::min() || value > std::numeric_limits<qint16>::max())
        return std::nullopt;
    return static_cast<qint16>(value);
}

// An unsigned 32-bit field (a PNG's width or height) as a 16-bit size; nothing above 32767.
std::optional<qint16> toUnsignedSize(quint32 field) {
    if (field > static_cast<quint32>(std::numeric_limits<qint16>::max()))
        return std::nullopt;
    return static_cast<qint16>(field);
}

// 2 to the power of the bit count; nothing when that does not fit a 32-bit signed number.
std::optional<qint32> colorCount(quint32 bits) {
    if (bits >= 31)
        return std::nullopt;
    return static_cast<qint32>(1u << bits);
}

qint32 gifSize(HeaderReader& reader, qint16& width, qint16& height, qint32& colors) {
    const auto w = reader.littleEndian(6, 2);
    if (!w)
        return InputPastEndOfFile;
    width = static_cast<qint16>(*w);
    const auto h = reader.littleEndian(8, 2);
    if (!h)
        return InputPastEndOfFile;
    height = static_cast<qint16>(*h);
    const auto packed = reader.littleEndian(10, 1);
    if (!packed)
        return InputPastEndOfFile;
    colors = *colorCount((*packed & 7) + 1);
    return 0;
}

qint32 bmpSize(HeaderReader& reader, qint16& width, qint16& height, qint32& colors) {
    const auto w = reader.littleEndian(18, 4);
    if (!w)
        return InputPastEndOfFile;
    const auto w16 = toSize(*w);
    if (!w16)
        return Overflow;
    width = *w16;
    const auto h = reader.littleEndian(22, 4);
    if (!h)
        return InputPastEndOfFile;
    // A bitmap stored top-down gives its height as a negative number.
    const auto h16 = toSize(static_cast<quint32>(std::abs(static_cast<qint64>(static_cast<qint32>(*h)))));
    if (!h16)
        return Overflow;
    height = *h16;
    const auto bits = reader.littleEndian(28, 2);
    if (!bits)
        return InputPastEndOfFile;
    const auto count = colorCount(*bits);
    if (!count)
        return Overflow;
    colors = *count;
    return 0;
}

qint32 pngSize(HeaderReader& reader, qint16& width, qint16& height, qint32& colors) {
    const auto w = reader.bigEndian(16, 4);
    if (!w)
        return InputPastEndOfFile;
    const auto w16 = toUnsignedSize(*w);
    if (!w16)
        return Overflow;
    width = *w16;
    const auto h = reader.bigEndian(20, 4);
    if (!h)
        return InputPastEndOfFile;
    const auto h16 = toUnsignedSize(*h);
    if (!h16)
        return Overflow;
    height = *h16;
    const auto depth = reader.bigEndian(24, 1);
    if (!depth)
        return InputPastEndOfFile;
    const auto count = colorCount(*depth);
    if (!count)
        return Overflow;
    colors = *count;
    return 0;
}

// A big-endian 16-bit size of a frame header; the error number when it cannot be read or does
// not fit a 16-bit signed number.
qint32 readFrameSize(HeaderReader& reader, qint16& size) {
    const auto high = reader.next();
    const auto low = reader.next();
    if (!high || !low)
        return InputPastEndOfFile;
    if (*high >= 0x80)
        return Overflow;
    size = static_cast<qint16>(*high * 256 + *low);
    return 0;
}

// Walks the markers up to the first baseline (C0) or progressive (C2) frame header. Stops,
// leaving the outputs, at the end of the file or at a segment length that cannot be right.
qint32 jpegSize(HeaderReader& reader, qint16& width, qint16& height, qint32& colors) {
    while (const auto byte = reader.next()) {
        if (*byte != 0xFF)
            continue;
        auto marker = reader.next();
        while (marker && *marker == 0xFF) // fill bytes before a marker
            marker = reader.next();
        if (!marker)
            return 0;
        if (*marker == 0xC0 || *marker == 0xC2) {
            if (!reader.skip(3)) // segment length and sample precision
                return InputPastEndOfFile;
            if (const qint32 failure = readFrameSize(reader, height))
                return failure;
            if (const qint32 failure = readFrameSize(reader, width))
                return failure;
            const auto components = reader.next();
            if (!components)
                return InputPastEndOfFile;
            if (*components == 1)
                colors = 256;
            else if (*components == 3)
                colors = 16000000;
            return 0;
        }
        if (*marker == 0xD8)
            continue;
        const auto high = reader.next();
        const auto low = reader.next();
        if (!high || !low)
            return 0;
        const int length = *high * 256 + *low;
        if (length < 2 || !reader.skip(length - 2))
            return 0;
    }
    return 0;
}

} // namespace

qint32 GetImageSize(const QString& path, qint16& width, qint16& height, qint32& colors) {
    const QString file = StripURLScheme(path);
    if (!FileExists(file))
        return 0;
    const QString extension = GetExtensionName(file).toLower();
    static const QStringList known{QStringLiteral("gif"), QStringLiteral("bmp"), QStringLiteral("png"),
                                   QStringLiteral("jpg"), QStringLiteral("jpeg")};
    if (!known.contains(extension))
        return 0;
    QFile image(file);
    if (!image.open(QIODevice::ReadOnly))
        return image.permissions() & QFileDevice::ReadUser ? PathFileAccessError : PermissionDenied;
    HeaderReader reader(image);
    if (extension == QLatin1String("gif"))
        return gifSize(reader, width, height, colors);
    if (extension == QLatin1String("bmp"))
        return bmpSize(reader, width, height, colors);
    if (extension == QLatin1String("png"))
        return pngSize(reader, width, height, colors);
    return jpegSize(reader, width, height, colors);
}

} // namespace FunctionLibrary
