/*
 * Replaces link addresses in HTML by cutting the new values into the original string, so the
 * markup is not rebuilt from a parsed document. A scan supplies the tags and their positions,
 * LinkRewrite decides which addresses change, and the replacements are collected first and made
 * afterwards. A codec stands between the raw characters and the address. Text in memory uses one
 * that resolves character references and writes values as they are, while a page file is carried
 * as one character per byte and has its character set applied to the values alone. The file is
 * saved before the page object receives the new HTML.
 */
#include "PageLinkText.h"

#include "FrameBlock.h"
#include "LinkRewrite.h"
#include "Platform/AnsiCodec.h"
#include "Platform/ComError.h"
#include "Platform/ErrorNumbers.h"
#include "Platform/FileFailure.h"
#include "Platform/SaveFile.h"
#include "cvProj/Page.h"
#include "cvProj/ProjectConstants.h"
#include "cvSupp/TagScanner.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QRegularExpression>
#include <QUrl>
#include <cerrno>

namespace TamselEditor {

using cvSupp::ScannedAttribute;
using cvSupp::ScannedTag;
using cvSupp::TagScanner;

namespace {

// The positions count in the text as it was scanned, so an edit stays valid only while nothing
// before it has been replaced.
struct Edit {
    qsizetype start = 0;
    qsizetype length = 0;
    QString text;
};

bool needsQuotes(const QString& value) {
    if (value.isEmpty())
        return true;
    for (const QChar c : value)
        if (c.isSpace() || c == u'"' || c == u'\'' || c == u'=' || c == u'<' || c == u'>' || c == u'`')
            return true;
    return false;
}

// The value as written between its quotes (or with the quotes it needs when it had none).
QString escaped(const QString& value, QChar quote) {
    // The ampersand goes first; replaced after the quotes, it would turn a fresh "&quot;" into
    // "&amp;quot;".
    QString text = value;
    text.replace(QLatin1Char('&'), QLatin1String("&amp;"));
    // A value that had no quotes is escaped for the double quotes that RewriteLinksInText puts
    // around it under the same test, so a"b becomes a&quot;b. The ampersand step adds no character
    // that needsQuotes looks for, so both tests agree.
    if (quote.isNull() && needsQuotes(text))
        quote = u'"';
    if (quote == u'"')
        text.replace(QLatin1Char('"'), QLatin1String("&quot;"));
    else if (quote == u'\'')
        text.replace(QLatin1Char('\''), QLatin1String("&#39;"));
    return text;
}

// The attribute of the tag that holds a link of the kinds asked for, or nullptr.
const ScannedAttribute* linkAttribute(const ScannedTag& tag, LinkKinds kinds, int framesetDepth) {
    if (tag.closing)
        return nullptr;
    if (tag.name == QLatin1String("a") && kinds != LinkKinds::FrameSources)
        return tag.attribute(u"href");
    if (tag.name == QLatin1String("frame") && framesetDepth > 0 && kinds != LinkKinds::Anchors)
        return tag.attribute(u"src");
    return nullptr;
}

// ---- Page files ----

enum class Charset { Utf8, Windows1252, Other };

// A UTF-8 byte order mark outranks a META declaration. Without either the answer is Windows1252; a
// declared name that is not listed gives Other, which makes encodeValue escape whatever is not
// ASCII.
Charset declaredCharset(const QByteArray& bytes) {
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return Charset::Utf8;
    // Matches the short form, charset="utf-8", as well as content="text/html; charset=utf-8",
    // since anything but ">" may stand between the tag name and the word.
    static const QRegularExpression meta(
        QStringLiteral("<meta\\b[^>]*charset\\s*=\\s*[\"']?\\s*([A-Za-z0-9_.:-]+)"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch found = meta.match(QString::fromLatin1(bytes.left(8192)));
    if (!found.hasMatch())
        return Charset::Windows1252;
    const QString name = found.captured(1).toLower();
    if (name == QLatin1String("utf-8") || name == QLatin1String("utf8"))
        return Charset::Utf8;
    static const QStringList western{QStringLiteral("windows-1252"), QStringLiteral("cp1252"),
                                     QStringLiteral("iso-8859-1"),   QStringLiteral("latin1"),
                                     QStringLiteral("us-ascii"),     QStringLiteral("ascii")};
    return western.contains(name) ? Charset::Windows1252 : Charset::Other;
}

QString decodeBytes(const QByteArray& bytes, Charset charset) {
    if (charset == Charset::Utf8)
        return QString::fromUtf8(bytes.startsWith("\xEF\xBB\xBF") ? bytes.mid(3) : bytes);
    return Platform::AnsiCodec::decode(bytes);
}

// The value's characters as bytes of the charset (held one byte a character); a character the
// charset lacks is written as the "%XX" escapes of its UTF-8 bytes, as an address may carry it.
QString encodeValue(const QString& value, Charset charset) {
    QByteArray bytes;
    for (qsizetype i = 0; i < value.size(); ++i) {
        // A surrogate pair is taken as one character; encoded separately, its halves would not
        // give valid UTF-8.
        const bool pair = value.at(i).isHighSurrogate() && i + 1 < value.size();
        const QString character = value.mid(i, pair ? 2 : 1);
        if (pair)
            ++i;
        if (charset == Charset::Utf8) {
            bytes += character.toUtf8();
            continue;
        }
        const QByteArray ansi = Platform::AnsiCodec::encode(character);
        // A lone "?" is what a character without an ANSI byte is taken to give, and a real
        // question mark has already passed as ASCII. For a Windows-1252 page "é" stays one byte,
        // while "Ω" becomes "%CE%A9"; with Other, "é" is escaped too, as "%C3%A9".
        const bool fits = character.at(0).unicode() < 0x80 ||
                          (charset == Charset::Windows1252 && ansi.size() == 1 && ansi != "?");
        bytes += fits ? ansi : character.toUtf8().toPercentEncoding();
    }
    return QString::fromLatin1(bytes);
}

// Compares the paths as text after evening out separators and "." or ".." parts, without looking
// at the disk. Two empty paths do not count as the same, so a page without a file name is not
// taken for the moved one.
bool samePath(const QString& a, const QString& b) {
    return !a.isEmpty() && !b.isEmpty() &&
           QDir::cleanPath(QDir::fromNativeSeparators(a)) == QDir::cleanPath(QDir::fromNativeSeparators(b));
}

void raiseFileError(const QString& file, const QString& what, int error) {
    // Does not return: callers rely on the throw to stop before they use a file that failed.
    const QString reason = Platform::FileFailure::reason(error, Platform::FileFailure::Access::Write);
    throw Platform::ComError(Platform::ErrorNumbers::PathFileAccessError, QStringLiteral("UpdateLinksInPage"),
                             QStringLiteral("The page file %1 could not be %2: %3")
                                 .arg(QDir::toNativeSeparators(file), what, reason),
                             reason);
}

} // namespace

QString RewriteLinksInText(const QString& text, const LinkRewrite& rewrite, LinkKinds kinds, bool& changed) {
    const LinkTextCodec plain{[](QStringView raw) { return cvSupp::DecodeCharacterReferences(raw); },
                              [](const QString& value) { return value; }};
    return RewriteLinksInText(text, rewrite, kinds, plain, changed);
}

QString RewriteLinksInText(const QString& text, const LinkRewrite& rewrite, LinkKinds kinds,
                           const LinkTextCodec& codec, bool& changed) {
    changed = false;
    QList<Edit> edits;
    int framesetDepth = 0;
    for (const ScannedTag& tag : TagScanner::Scan(text)) {
        // Nested framesets are counted, so after an inner one closes, depth 2 falls to 1 and the
        // outer FRAME tags still qualify. The floor of 0 keeps a stray closing tag from cancelling
        // the next opening one.
        if (tag.name == QLatin1String("frameset"))
            framesetDepth = std::max(0, framesetDepth + (tag.closing ? -1 : 1));
        const ScannedAttribute* attribute = linkAttribute(tag, kinds, framesetDepth);
        // A negative start gives no place in the text to put a value, so such an attribute is
        // passed over.
        if (!attribute || attribute->valueStart < 0)
            continue;
        const QStringView raw = QStringView(text).mid(attribute->valueStart, attribute->valueLength);
        const std::optional<QString> value = rewrite.rewritten(codec.decode(raw));
        if (!value)
            continue;
        QString written = escaped(codec.encode(*value), attribute->quote);
        if (attribute->quote.isNull() && needsQuotes(codec.encode(*value)))
            edits.append({attribute->valueStart, attribute->valueLength,
                          QLatin1Char('"') + written + QLatin1Char('"')});
        else
            edits.append({attribute->valueStart, attribute->valueLength, written});
    }
    if (edits.isEmpty())
        return text;
    changed = true;
    QString result = text;
    // Works from the last edit to the first, because a new value may differ in length: with edits
    // at 10 and 50, changing 50 first leaves position 10 correct.
    for (auto it = edits.crbegin(); it != edits.crend(); ++it)
        result.replace(it->start, it->length, it->text);
    return result;
}

void UpdateLinksInClosedPage(cvProj::Page& page, const QString& oldPath, const QString& newPath,
                             const LinkRewrite& rewrite) {
    const QString file = samePath(page.Filename(), oldPath) ? newPath : page.Filename();
    if (file.isEmpty() || !QFileInfo(file).isFile())
        return;
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly))
        raiseFileError(file, QStringLiteral("read"), EIO);
    const QByteArray bytes = in.readAll();
    in.close();
    // Every byte stands for itself: the markup is ASCII in every character set a page file uses,
    // and only the values that change are decoded and encoded.
    const Charset charset = declaredCharset(bytes);
    // toLatin1 gives back the file's own bytes, which are decoded before the character references
    // are resolved. In a UTF-8 file "é" arrives here as the two characters C3 and A9 and leaves
    // the first step as one.
    const LinkTextCodec codec{[charset](QStringView raw) {
                                  return cvSupp::DecodeCharacterReferences(
                                      decodeBytes(raw.toLatin1(), charset));
                              },
                              [charset](const QString& value) { return encodeValue(value, charset); }};
    bool changed = false;
    const QString text =
        RewriteLinksInText(QString::fromLatin1(bytes), rewrite, LinkKinds::Both, codec, changed);
    if (!changed)
        return;
    // Loses nothing: the untouched text came from single bytes, encodeValue returns one character
    // per byte, and the escapes and quotes added are ASCII.
    const QByteArray written = text.toLatin1();
    Platform::SaveFile out(file);
    // The checks run in order, so a short write is not committed. EIO stands in when the file
    // object reports no system error of its own.
    if (!out.open(QIODevice::WriteOnly) || out.write(written) != written.size() || !out.commit())
        raiseFileError(file, QStringLiteral("written"), out.systemError() != 0 ? out.systemError() : EIO);
    // Reached only after a successful commit, so a failed save leaves the page's stored HTML as it
    // was.
    const QString html = decodeBytes(written, charset);
    page.setHTML(page.Style() == cvProj::PageStyleConstants::cvFrame ? CommentFrameset(html) : html);
}

} // namespace TamselEditor
