/*
 * Loads a bundle in two steps on one open file: up to 4096 bytes are read from the start and
 * parsed into names and lengths, then the file is moved back to the end of the header and markers
 * and data are read in turn. Between the steps the declared lengths are added up against the file
 * size. Byte offsets in the first block are file offsets too, so the header's end found while
 * parsing serves directly as the seek target. Each failure leaves by a thrown error, so a caller
 * gets either every entry with its data or no bundle.
 */
#include "BundleReader.h"

#include "FunctionLibrary/LibraryErrors.h"
#include "FunctionLibrary/TextFunctions.h"
#include "Platform/AnsiCodec.h"
#include "Platform/ComError.h"
#include "Platform/ErrorNumbers.h"
#include "Platform/FileFailure.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <limits>
#include <optional>

namespace cvTheme {

using Platform::ComError;
namespace EN = Platform::ErrorNumbers;

const QByteArray BundleReader::Marker = QByteArrayLiteral("<==MS-Theme==>");

namespace {

const QString kBundleSource = QStringLiteral("CTheme.Load");

// Puts the text in double quotes for messages, so that blanks at its ends or an empty name stay
// visible.
QString quotedName(const QString& text) {
    return QLatin1Char('"') + text + QLatin1Char('"');
}

// A check of the bundle that failed: error 5, naming the bundle and what was wrong.
[[noreturn]] void damaged(const QString& path, const QString& what) {
    throw ComError(EN::InvalidProcedureCall, kBundleSource,
                   QStringLiteral("The theme bundle %1 is damaged: %2.").arg(quotedName(path), what), what);
}

// The code is an errno value; it gives both the wording of the reason and the number of the raised
// error.
[[noreturn]] void fileError(const QString& path, int code) {
    const QString reason = Platform::FileFailure::reason(code, Platform::FileFailure::Access::Read);
    throw ComError(FunctionLibrary::detail::errorFromErrno(code), kBundleSource,
                   QStringLiteral("The theme bundle %1 cannot be read: %2").arg(quotedName(path), reason),
                   reason);
}

// A header line without its LF, and without the CR before it when dropCarriageReturn is set.
QByteArray lineText(const QByteArray& head, qsizetype start, qsizetype end, bool dropCarriageReturn) {
    // The end is the offset of the LF itself, so the LF is left out.
    QByteArray line = head.mid(start, end - start);
    // Takes off one CR at most: a line ending in CR CR LF keeps the first of them.
    if (dropCarriageReturn && line.endsWith('\r'))
        line.chop(1);
    return line;
}

// A whole number of decimal digits, blanks around it allowed; nothing when it is not one or
// does not fit 32 bits.
std::optional<qint32> wholeNumber(const QByteArray& text) {
    // Trimming comes before the digit count, so blanks do not use up the ten places allowed.
    const QByteArray digits = text.trimmed();
    // Ten digits reach at most 9999999999, which the 64-bit sum below holds without overflow.
    // Leading zeros count as digits, so an eleven-digit text is refused whatever its value.
    if (digits.isEmpty() || digits.size() > 10)
        return std::nullopt;
    qint64 value = 0;
    for (const char c : digits) {
        // A sign is refused like any other character, so a result is never negative.
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
    }
    // 2147483647 is accepted and 2147483648 is not; without this test the cast below would change
    // the value.
    if (value > std::numeric_limits<qint32>::max())
        return std::nullopt;
    return static_cast<qint32>(value);
}

// Trims first, so that a message does not show the line's CR or surrounding blanks.
QString shown(const QByteArray& bytes) {
    return quotedName(Platform::AnsiCodec::decode(bytes.trimmed()));
}

struct Header {
    QString version;
    QList<BundleEntry> entries;
    qint64 size = 0; // bytes up to the end of the last header line
};

Header readHeader(const QString& path, const QByteArray& head) {
    Header header;
    const qsizetype versionEnd = head.indexOf('\n');
    if (versionEnd < 0)
        damaged(path, QStringLiteral("line 1 (the version) does not end within the first %1 bytes")
                          .arg(BundleReader::HeaderLimit));
    // Taken without lineText, since a CR belongs to the version text.
    header.version = Platform::AnsiCodec::decode(head.left(versionEnd));
    qsizetype start = versionEnd + 1;
    const qsizetype countEnd = head.indexOf('\n', start);
    if (countEnd < 0)
        damaged(path, QStringLiteral("line 2 (the entry count) does not end within the first %1 bytes")
                          .arg(BundleReader::HeaderLimit));
    const QByteArray countText = lineText(head, start, countEnd, true);
    const std::optional<qint32> count = wholeNumber(countText);
    if (!count)
        damaged(path, QStringLiteral("line 2: the entry count %1 is not a whole number of 0 or more")
                          .arg(shown(countText)));
    start = countEnd + 1;
    // The count is not trusted for any allocation. A count far too large ends at the first line
    // without an LF in the header block, so the block's size bounds the number of rounds.
    for (qint32 i = 1; i <= *count; ++i) {
        const qint32 line = i + 2;
        const qsizetype end = head.indexOf('\n', start);
        if (end < 0)
            damaged(path, QStringLiteral("line 2: the count %1 names more entries than the header holds "
                                         "(only %2 entry lines end within the first %3 bytes)")
                              .arg(*count)
                              .arg(i - 1)
                              .arg(BundleReader::HeaderLimit));
        const QByteArray text = lineText(head, start, end, true);
        start = end + 1;
        // The first comma divides the line, so a name cannot hold one: "a,b.css,12" gives the
        // length text "b.css,12", which is refused as a number.
        const qsizetype comma = text.indexOf(',');
        if (comma < 0)
            damaged(path,
                    QStringLiteral("line %1 (entry %2): %3 has no comma between the file name and its length")
                        .arg(line)
                        .arg(i)
                        .arg(shown(text)));
        BundleEntry entry;
        // Lower-cased before it is stored, because the search for duplicates below compares
        // exactly.
        entry.Name = Platform::AnsiCodec::decode(text.left(comma)).toLower();
        const QByteArray lengthText = text.mid(comma + 1);
        const std::optional<qint32> length = wholeNumber(lengthText);
        if (!length)
            damaged(path,
                    QStringLiteral("line %1 (entry %2): the length %3 is not a whole number of 0 or more")
                        .arg(line)
                        .arg(i)
                        .arg(shown(lengthText)));
        // Tests the decoded name, not the raw bytes, so the control characters are judged as the
        // characters the name will really have.
        if (!BundleReader::IsPlainFileName(entry.Name))
            damaged(path, QStringLiteral("line %1 (entry %2): the name %3 is not one plain file name")
                              .arg(line)
                              .arg(i)
                              .arg(quotedName(entry.Name)));
        // Names are lower-cased: two that differ only in case would name one file.
        for (qsizetype earlier = 0; earlier < header.entries.size(); ++earlier)
            if (header.entries.at(earlier).Name == entry.Name)
                damaged(path, QStringLiteral("line %1 (entry %2): the name %3 is that of entry %4 "
                                             "(names that differ only in case name the same file)")
                                  .arg(line)
                                  .arg(i)
                                  .arg(quotedName(Platform::AnsiCodec::decode(text.left(comma))))
                                  .arg(earlier + 1));
        entry.Length = *length;
        header.entries.append(entry);
    }
    header.size = start;
    return header;
}

// Checks that the markers and data fit the file, so that no large read is tried for nothing.
void checkExtent(const QString& path, const Header& header, qint64 fileSize) {
    qint64 position = header.size;
    for (qsizetype i = 0; i < header.entries.size(); ++i) {
        const BundleEntry& entry = header.entries.at(i);
        // Summed in 64 bits, so many large lengths cannot overflow. With a header of 40 bytes and
        // a first entry of 100, the end is 40 + 14 + 100 = 154.
        const qint64 end = position + BundleReader::Marker.size() + entry.Length;
        // The end is exclusive, so an entry that finishes exactly at the file's last byte fits.
        if (end > fileSize)
            damaged(path,
                    QStringLiteral("entry %1 (%2): its marker and %3 bytes from byte %4 run past the end "
                                   "of the file (%5 bytes)")
                        .arg(i + 1)
                        .arg(quotedName(entry.Name))
                        .arg(entry.Length)
                        .arg(position)
                        .arg(fileSize));
        position = end;
    }
}

} // namespace

bool BundleReader::IsPlainFileName(const QString& name) {
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return false;
    for (const QChar c : name) {
        const char16_t u = c.unicode();
        // Refuses both path separators on every platform, and the control ranges 0x00 to 0x1F and
        // 0x7F to 0x9F.
        if (u == u'/' || u == u'\\' || u < 0x20 || (u >= 0x7F && u <= 0x9F))
            return false;
    }
    return true;
}

BundleReader::Bundle BundleReader::Read(const QString& path) {
    const QFileInfo info(path);
    // Tested before opening, so that a missing file gets its own error number and text.
    if (!info.exists())
        throw ComError(EN::FileNotFound, kBundleSource,
                       QStringLiteral("The theme bundle %1 does not exist.").arg(quotedName(path)),
                       QStringLiteral("The file does not exist."));
    // A directory exists too, and is reported as such here instead of by whatever opening it would
    // give.
    if (info.isDir())
        fileError(path, EISDIR);
    QFile file(path);
    // When errno holds nothing, a general input/output error stands in, so that fileError has a
    // failure to describe.
    if (!file.open(QIODevice::ReadOnly))
        fileError(path, errno != 0 ? errno : EIO);
    const qint64 fileSize = file.size();
    if (fileSize == 0)
        damaged(path, QStringLiteral("the file is empty"));
    const QByteArray head = file.read(HeaderLimit);
    // A file shorter than the limit is read to its end; fewer bytes than that mean that the read
    // failed, not that the bundle is damaged.
    if (head.size() != std::min(fileSize, HeaderLimit))
        fileError(path, errno != 0 ? errno : EIO);
    const Header header = readHeader(path, head);
    // Must come before the loop below, which asks for as many bytes as each entry declares.
    checkExtent(path, header, fileSize);

    Bundle bundle;
    bundle.Version = header.version;
    bundle.Entries = header.entries;
    // The first read usually went past the header into the entries' data, so the position has to
    // be set back.
    if (!file.seek(header.size))
        fileError(path, errno != 0 ? errno : EIO);
    qint64 position = header.size;
    for (qsizetype i = 0; i < bundle.Entries.size(); ++i) {
        // A reference, so that the data go into the entry already in the bundle, beside its name
        // and length.
        BundleEntry& entry = bundle.Entries[i];
        const QByteArray marker = file.read(Marker.size());
        // The sizes fitted when the file was opened, so a short read here means that the file has
        // changed or the read failed since.
        if (marker.size() != Marker.size())
            damaged(path, QStringLiteral("entry %1 (%2): the file ends at byte %3, before its marker")
                              .arg(i + 1)
                              .arg(quotedName(entry.Name))
                              .arg(position + marker.size()));
        // The marker checks the previous entry's length as well: a wrong length puts this read at
        // the wrong place, and the error names this entry.
        if (marker != Marker)
            damaged(path, QStringLiteral("entry %1 (%2): the marker %3 is missing at byte %4")
                              .arg(i + 1)
                              .arg(quotedName(entry.Name), quotedName(QString::fromLatin1(Marker)))
                              .arg(position));
        position += Marker.size();
        entry.Data = file.read(entry.Length);
        // An entry of length 0 passes with empty data; its marker is still required.
        if (entry.Data.size() != entry.Length)
            damaged(path, QStringLiteral("entry %1 (%2): the file ends after %3 of its %4 bytes")
                              .arg(i + 1)
                              .arg(quotedName(entry.Name))
                              .arg(entry.Data.size())
                              .arg(entry.Length));
        position += entry.Length;
    }
    return bundle;
}

} // namespace cvTheme
