/*
 * Turns the bytes of a list file into forms, and a form back into one line of bytes. Reading
 * splits the bytes into lines before it decodes them, so a bad line can be named by its place in
 * the file. Writing clears each field of separators and line breaks, joins the fields and then
 * encodes the line character by character. Appending writes the whole file anew with the entry
 * behind the old bytes, which are carried over without being parsed. No state is kept between
 * calls.
 */
#include "AutoFormList.h"

#include "Platform/AnsiCodec.h"
#include "Platform/FileFailure.h"
#include "Platform/SaveFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace TamselDialogs {

namespace FileFailure = Platform::FileFailure;

namespace {

const QChar kSeparator = QLatin1Char('|');

// "&#N;" and "&#xN;" back to their characters (the list writes them for what its code page lacks).
QString decodeNumericReferences(const QString& text) {
    if (!text.contains(QLatin1String("&#")))
        return text;
    // At most 7 decimal or 6 hexadecimal digits match, so the number fits in 32 bits.
    static const QRegularExpression reference(QStringLiteral("&#([xX][0-9A-Fa-f]{1,6}|[0-9]{1,7});"));
    QString result;
    qsizetype done = 0;
    for (auto it = reference.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        const QString digits = match.captured(1);
        bool ok = false;
        const uint code = digits.startsWith(QLatin1Char('x'), Qt::CaseInsensitive)
                              ? digits.mid(1).toUInt(&ok, 16)
                              : digits.toUInt(&ok, 10);
        // A number that is no character, such as "&#0;" or a surrogate, stays as written: done is
        // not moved, so the next copy takes the reference along.
        if (!ok || code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            continue;
        result += text.mid(done, match.capturedStart() - done);
        const char32_t character = code;
        result += QString::fromUcs4(&character, 1);
        done = match.capturedEnd();
    }
    return result + text.mid(done);
}

// A field as the list holds it: "|" as its character reference, and no line break.
QString storedField(const QString& text) {
    QString field = text;
    field.remove(QLatin1Char('\r')).remove(QLatin1Char('\n'));
    field.replace(kSeparator, QStringLiteral("&#124;"));
    return field;
}

// Empty lines are kept, so an index in the result plus 1 is the line number in the file. "a", CR
// LF, LF, "b" gives "a", "" and "b"; a line end at the very end of the file adds no further line.
QList<QByteArray> linesOf(const QByteArray& bytes) {
    QList<QByteArray> lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const char c = bytes.at(i);
        if (c != '\r' && c != '\n')
            continue;
        lines.append(bytes.mid(start, i - start));
        if (c == '\r' && i + 1 < bytes.size() && bytes.at(i + 1) == '\n')
            ++i;
        start = i + 1;
    }
    if (start < bytes.size())
        lines.append(bytes.mid(start));
    return lines;
}

} // namespace

AutoFormListContent AutoFormList::Parse(const QByteArray& bytes) {
    AutoFormListContent content;
    const QList<QByteArray> lines = linesOf(bytes);
    for (int i = 0; i < lines.size(); ++i) {
        if (lines.at(i).trimmed().isEmpty())
            continue;
        const QStringList parts = Platform::AnsiCodec::decode(lines.at(i)).split(kSeparator);
        if (parts.size() < 3 || parts.at(0).trimmed().isEmpty()) {
            content.badLines.append(i + 1);
            continue;
        }
        // The HTML keeps its references, since they mean the same characters there; name and
        // description are shown as plain text and so are decoded.
        content.forms.append(AutoForm{decodeNumericReferences(parts.at(0)),
                                      decodeNumericReferences(parts.at(1)), parts.at(2)});
    }
    return content;
}

AutoFormListContent AutoFormList::Read(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        AutoFormListContent content;
        content.error = file.errorString();
        return content;
    }
    const QByteArray bytes = file.readAll();
    // readAll returns what it got even when reading broke off, so the file's error state has to be
    // asked as well.
    if (file.error() != QFileDevice::NoError) {
        AutoFormListContent content;
        content.error = file.errorString();
        return content;
    }
    return Parse(bytes);
}

QByteArray AutoFormList::EncodeText(const QString& text) {
    QByteArray bytes;
    for (const char32_t code : text.toUcs4()) {
        const QString character = QString::fromUcs4(&code, 1);
        const QByteArray encoded = Platform::AnsiCodec::encode(character);
        // A single "?" is taken as the codec's answer for a character it lacks, unless the
        // character is a question mark itself. U+4E2D, which Windows-1252 lacks, becomes
        // "&#20013;".
        if (encoded.size() == 1 && (encoded.at(0) != '?' || code == U'?'))
            bytes += encoded;
        else
            bytes += "&#" + QByteArray::number(static_cast<quint32>(code)) + ';';
    }
    return bytes;
}

QByteArray AutoFormList::EntryLine(const AutoForm& form) {
    const QString line = storedField(form.name) + kSeparator + storedField(form.description) + kSeparator +
                         storedField(form.html);
    return EncodeText(line) + "\r\n";
}

bool AutoFormList::Append(const QString& path, const AutoForm& form, QString& reason) {
    QByteArray bytes;
    QFile existing(path);
    if (existing.exists()) {
        if (!existing.open(QIODevice::ReadOnly)) {
            reason = FileFailure::lastReason(FileFailure::Access::Read, existing.errorString());
            return false;
        }
        bytes = existing.readAll();
        existing.close();
        // Without a line end here the new entry would run on in the file's last line and be read
        // as part of it.
        if (!bytes.isEmpty() && !bytes.endsWith('\r') && !bytes.endsWith('\n'))
            bytes += "\r\n";
    } else if (!QDir().mkpath(QFileInfo(path).absolutePath())) {
        reason = QStringLiteral("The folder %1 could not be made.")
                     .arg(QDir::toNativeSeparators(QFileInfo(path).absolutePath()));
        return false;
    }
    bytes += EntryLine(form);
    Platform::SaveFile file(path);
    // The steps run in order and stop at the first failure, so a short write is not committed.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        reason = file.systemError() != 0 ? FileFailure::reason(file.systemError(), FileFailure::Access::Write)
                                         : file.errorString();
        return false;
    }
    return true;
}

} // namespace TamselDialogs
