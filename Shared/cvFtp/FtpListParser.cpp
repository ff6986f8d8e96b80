/*
 * Turns the raw bytes of a server's folder listing into entries. parseLines cuts the listing into
 * lines and hands each to a line parser, which yields an entry or nothing, so an unreadable line
 * costs only itself. parseListing tries the UNIX form before the DOS form on each line and keeps
 * no state between lines. The parsers find the fixed fields word by word but cut the name out of
 * the original line, so spaces inside it survive.
 */
#include "FtpListParser.h"

#include <QList>
#include <functional>

namespace cvFtp {

namespace {

// A word of a listing line and where it starts.
struct Word {
    // A view into the split line, valid only while that line's buffer lives.
    QByteArrayView text;
    qsizetype start = 0;
    // One past the word's last character, so end + 1 steps over a single separating space.
    qsizetype end = 0;
};

// Stops after maxWords words and leaves the rest of the line unsplit; a run of spaces counts as
// one gap.
QList<Word> splitWords(QByteArrayView line, int maxWords) {
    QList<Word> words;
    qsizetype i = 0;
    while (i < line.size() && words.size() < maxWords) {
        while (i < line.size() && line[i] == ' ')
            ++i;
        if (i >= line.size())
            break;
        const qsizetype start = i;
        while (i < line.size() && line[i] != ' ')
            ++i;
        words.append({line.sliced(start, i - start), start, i});
    }
    return words;
}

bool allDigits(QByteArrayView text) {
    if (text.isEmpty())
        return false;
    for (const char c : text)
        if (c < '0' || c > '9')
            return false;
    return true;
}

std::optional<qint64> parseSize(QByteArrayView text) {
    QByteArray digits = text.toByteArray();
    digits.replace(",", "");
    // Any number of 18 digits fits a qint64, so the conversion cannot overflow. "1,234" has become
    // "1234" by now.
    if (!allDigits(digits) || digits.size() > 18)
        return std::nullopt;
    return digits.toLongLong();
}

bool isMonth(QByteArrayView word) {
    static const char* const months[] = {"jan", "feb", "mar", "apr", "may", "jun",
                                         "jul", "aug", "sep", "oct", "nov", "dec"};
    if (word.size() != 3)
        return false;
    const QByteArray lower = word.toByteArray().toLower();
    for (const char* month : months)
        if (lower == month)
            return true;
    return false;
}

bool isClockOrYear(QByteArrayView word) {
    if (word.size() == 4)
        return allDigits(word);
    const qsizetype colon = word.indexOf(':');
    return colon > 0 && allDigits(word.first(colon)) && allDigits(word.sliced(colon + 1));
}

bool isIsoDate(QByteArrayView word) {
    // The length test comes first and keeps the fixed indexes in range.
    return word.size() == 10 && word[4] == '-' && word[7] == '-' && allDigits(word.first(4)) &&
           allDigits(word.sliced(5, 2)) && allDigits(word.sliced(8, 2));
}

bool isDosDate(QByteArrayView word) {
    if (word.size() != 8 && word.size() != 10)
        return false;
    const char sep = word[2];
    return (sep == '-' || sep == '/') && word[5] == sep && allDigits(word.first(2)) &&
           allDigits(word.sliced(3, 2)) && allDigits(word.sliced(6));
}

bool isDosTime(QByteArrayView word) {
    QByteArray time = word.toByteArray().toUpper();
    if (time.endsWith("AM") || time.endsWith("PM"))
        time.chop(2);
    // "12:00PM" has become "12:00" here. The colon test turns away four plain digits, which
    // isClockOrYear accepts as a year.
    return isClockOrYear(time) && time.contains(':');
}

// A name the parsers hand on: not empty, not the folder itself or its parent, no NUL.
std::optional<FtpEntry> entryFor(QByteArrayView name, bool isFolder, qint64 size) {
    if (name.isEmpty() || name == "." || name == ".." || name.contains('\0'))
        return std::nullopt;
    // The name is copied, so the entry outlives the line buffer that parseLines drops after each
    // round.
    return FtpEntry{name.toByteArray(), isFolder, size};
}

FtpEntryList parseLines(const QByteArray& listing,
                        const std::function<std::optional<FtpEntry>(QByteArrayView)>& parseLine) {
    FtpEntryList entries;
    for (QByteArray line : listing.split('\n')) {
        if (line.endsWith('\r'))
            line.chop(1);
        if (auto entry = parseLine(line))
            entries.append(*entry);
    }
    return entries;
}

} // namespace

std::optional<FtpEntry> FtpListParser::parseMachineLine(QByteArrayView line) {
    // "type=file;size=12;modify=20240101120000; name": facts, one space, the name.
    const qsizetype space = line.indexOf(' ');
    // The first space must directly follow the semicolon that closes the facts; later spaces
    // belong to the name.
    if (space <= 0 || line[space - 1] != ';')
        return std::nullopt;
    QByteArray type;
    std::optional<qint64> size;
    for (const QByteArray& fact : line.first(space - 1).toByteArray().split(';')) {
        const qsizetype equals = fact.indexOf('=');
        if (equals <= 0)
            continue;
        const QByteArray key = fact.first(equals).toLower();
        const QByteArray value = fact.sliced(equals + 1);
        if (key == "type")
            type = value.toLower();
        else if (key == "size")
            size = parseSize(value);
    }
    if (type == "cdir" || type == "pdir")
        return std::nullopt;
    // Another type, or none at all, gives a file, and a missing or unreadable size becomes 0.
    const bool isFolder = type == "dir";
    return entryFor(line.sliced(space + 1), isFolder, isFolder ? 0 : size.value_or(0));
}

std::optional<FtpEntry> FtpListParser::parseUnixLine(QByteArrayView line) {
    // "drwxr-xr-x 2 owner group 4096 Jan 31 12:00 name" (owner and group may be missing; the
    // date may also be "2024-01-31 12:00").
    const QList<Word> words = splitWords(line, 10);
    if (words.size() < 5 || words[0].text.size() < 10 ||
        !QByteArrayView("-dlcbps").contains(words[0].text[0]))
        return std::nullopt;
    // The date is the anchor, because the number of words before it varies. In "drwxr-xr-x 2 owner
    // group 4096 Jan 31 12:00 name" it is found at m = 5 and the size is word 4; without owner and
    // group it is found at m = 3. Testing the words after the month as well keeps an owner called
    // "may" from passing as a date.
    for (int m = 2; m + 1 < words.size(); ++m) {
        qsizetype nameStart = -1;
        if (isMonth(words[m].text) && m + 3 < words.size() && allDigits(words[m + 1].text) &&
            isClockOrYear(words[m + 2].text))
            nameStart = words[m + 2].end + 1;
        else if (isIsoDate(words[m].text) && m + 2 < words.size() && isClockOrYear(words[m + 1].text))
            nameStart = words[m + 1].end + 1;
        if (nameStart < 0)
            continue;
        const std::optional<qint64> size = parseSize(words[m - 1].text);
        if (!size || nameStart >= line.size())
            return std::nullopt;
        const char kind = words[0].text[0];
        // Just one space is skipped after the date, so a name that begins with spaces keeps them.
        QByteArrayView name = line.sliced(nameStart);
        if (kind == 'l') {
            // A link is listed as "name -> target". The text before the first arrow names the
            // entry, which is handed on as a file.
            const qsizetype arrow = name.indexOf(" -> ");
            if (arrow >= 0)
                name = name.first(arrow);
        }
        return entryFor(name, kind == 'd', kind == 'd' ? 0 : *size);
    }
    return std::nullopt;
}

std::optional<FtpEntry> FtpListParser::parseDosLine(QByteArrayView line) {
    // "01-31-24  12:00PM       <DIR>          name" or "01-31-24  12:00PM   1234 name".
    const QList<Word> words = splitWords(line, 3);
    if (words.size() < 3 || !isDosDate(words[0].text) || !isDosTime(words[1].text))
        return std::nullopt;
    // Unlike in the UNIX form, all spaces after the third word count as column padding, so the
    // name starts at the first other character.
    qsizetype nameStart = words[2].end;
    while (nameStart < line.size() && line[nameStart] == ' ')
        ++nameStart;
    if (nameStart >= line.size())
        return std::nullopt;
    const QByteArrayView name = line.sliced(nameStart);
    if (words[2].text == "<DIR>")
        return entryFor(name, true, 0);
    const std::optional<qint64> size = parseSize(words[2].text);
    if (!size)
        return std::nullopt;
    return entryFor(name, false, *size);
}

FtpEntryList FtpListParser::parseMachineListing(const QByteArray& listing) {
    return parseLines(listing, &FtpListParser::parseMachineLine);
}

FtpEntryList FtpListParser::parseListing(const QByteArray& listing) {
    return parseLines(listing, [](QByteArrayView line) -> std::optional<FtpEntry> {
        if (auto entry = parseUnixLine(line))
            return entry;
        // No line fits both forms: a UNIX line begins with a letter or a dash, a DOS line with a
        // digit.
        return parseDosLine(line);
    });
}

} // namespace cvFtp
