#include "PageWriter.h"

#include "Bridge.h"
#include "Document.h"
#include "Element.h"
#include "HtmlErrors.h"
#include "PageText.h"
#include "Platform/ComError.h"
#include "Platform/EncodingCheck.h"
#include "Platform/ErrorNumbers.h"
#include "Platform/SaveFile.h"
#include "ServerBlocks.h"

#include <QFile>
#include <QSet>
#include <QStringView>
#include <QWebEngineSettings>
#include <optional>
#include <utility>

namespace Platform::Html {

namespace {

bool runsScripts(Bridge& bridge) {
    return bridge.page() && bridge.page()->settings()->testAttribute(QWebEngineSettings::JavascriptEnabled);
}

// The characters the character set cannot hold: those it has no bytes for, and those whose bytes
// the engine would read back as something else.
QString unencodableOf(Bridge& bridge, const QStringList& characters, const QString& encoding) {
    const QList<QByteArray> bytes = PageText::encodeEach(characters, encoding);
    QString unencodable;
    QStringList written;
    QVariantList encoded;
    for (qsizetype i = 0; i < characters.size(); ++i) {
        if (bytes.at(i).isEmpty()) {
            unencodable += characters.at(i);
            continue;
        }
        written.append(characters.at(i));
        encoded.append(QString::fromLatin1(bytes.at(i).toBase64()));
    }
    if (written.isEmpty() || encoding == QLatin1String("windows-1252"))
        return unencodable; // the program's own code page reads back as the engine reads it
    const QVariantList decoded = bridge.call(QStringLiteral("decodeEach"), {encoding, encoded}).toList();
    for (qsizetype i = 0; i < written.size(); ++i)
        if (i >= decoded.size() || decoded.at(i).toString() != written.at(i))
            unencodable += written.at(i);
    return unencodable;
}

// The characters beyond ASCII that the text holds, each once, in the order they first come.
QString charactersBeyondAscii(const QString& text) {
    QString found;
    QSet<char32_t> seen;
    const qsizetype length = text.size();
    const QChar* units = text.constData();
    for (qsizetype i = 0; i < length; ++i) {
        if (units[i].unicode() < 0x80)
            continue;
        char32_t c = units[i].unicode();
        if (units[i].isHighSurrogate() && i + 1 < length && units[i + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(units[i], units[i + 1]);
            ++i;
        } else if (units[i].isSurrogate()) {
            c = QChar::ReplacementCharacter; // as toUcs4 reads a lone half
        }
        if (seen.contains(c))
            continue;
        seen.insert(c);
        found += QString::fromUcs4(&c, 1);
    }
    return found;
}

bool holdsEveryCharacter(const QString& encoding) {
    return encoding == QLatin1String("utf-8") || encoding == QLatin1String("utf-16le") ||
           encoding == QLatin1String("utf-16be") || encoding == QLatin1String("gb18030");
}

// What the writer wrote: the page's text as it came (line feeds alone), and what the file needs
// beside it.
struct Composed {
    PageImage image;
    QString html;
};

// The file's bytes: the mark, then the text in its character set with CR LF line ends, made in one
// pass over the text.
QByteArray fileBytes(const PageImage& image, QStringView text) {
    return image.mark + PageText::encodeWithCrLf(text, image.encoding);
}

// Asks which characters the page (or element) holds, works out which of them its character set
// lacks, and writes it with references for those. The page's text as PageWriter::text gives it for
// the document as it is (known) stands for the written text when no character needs a reference:
// the two writes are asked the same then, and the characters to check are those of that text (the
// page is not walked for them again). The bytes are left to the caller.
Composed compose(Bridge& bridge, const QString& what, const QVariantList& leading, const QString& token,
                 const QString& encoding = QString(), const std::optional<QString>& known = std::nullopt) {
    QVariantMap options{{QStringLiteral("scripting"), runsScripts(bridge)}};
    if (!encoding.isEmpty())
        options.insert(QStringLiteral("encoding"), encoding);
    QVariantMap asked = options;
    if (known)
        asked.insert(QStringLiteral("known"), true);
    const QVariantMap held =
        bridge.call(what + QStringLiteral("Characters"), leading + QVariantList{asked}, token).toMap();
    Composed composed;
    PageImage& image = composed.image;
    image.encoding = held.value(QStringLiteral("encoding")).toString();
    if (!PageText::isWritable(image.encoding))
        Errors::raise(Errors::UnwritableCharset,
                      QStringLiteral("The page's character set %1 cannot be written.").arg(image.encoding));
    const QString characters = !known ? held.value(QStringLiteral("chars")).toString()
                               : holdsEveryCharacter(image.encoding) ? QString()
                                                                     : charactersBeyondAscii(*known);
    if (!characters.isEmpty())
        options.insert(QStringLiteral("unencodable"),
                       unencodableOf(bridge, Platform::codePoints(characters), image.encoding));
    const bool writtenBefore = known && options.value(QStringLiteral("unencodable")).toString().isEmpty() &&
                               held.contains(QStringLiteral("bom"));
    const QVariantMap written = writtenBefore
                                    ? QVariantMap{{QStringLiteral("bom"), held.value(QStringLiteral("bom"))}}
                                    : bridge
                                          .call(QStringLiteral("write") + what.at(0).toUpper() + what.mid(1),
                                                leading + QVariantList{options}, token)
                                          .toMap();
    image.unencodable = written.value(QStringLiteral("raw")).toString();
    const bool unicodeWithMark = image.encoding.startsWith(QLatin1String("utf-16"));
    if (written.value(QStringLiteral("bom")).toBool() || unicodeWithMark)
        image.mark = PageText::byteOrderMark(image.encoding);
    composed.html = writtenBefore ? *known : written.value(QStringLiteral("html")).toString();
    return composed;
}

PageImage withBytes(Composed composed) {
    composed.image.bytes = fileBytes(composed.image, composed.html);
    return std::move(composed.image);
}

PageWriter::Origin originOf(const QVariant& answer) {
    const QVariantMap map = answer.toMap();
    return {map.value(QStringLiteral("decodedWith")).toString(), map.value(QStringLiteral("bom")).toBool()};
}

// The file's text, decoded as the engine decoded the document loaded from it, with its server
// blocks held as the engine must hold them: the document becomes that text's. Nothing when the
// text holds no blocks.
std::optional<PageWriter::Origin> holdBlocks(Bridge& bridge, const QByteArray& bytes) {
    const QVariantMap decoded =
        bridge.call(QStringLiteral("decodeSource"), {QString::fromLatin1(bytes.toBase64())}).toMap();
    const QString text = decoded.value(QStringLiteral("text")).toString();
    const QString held = ServerBlocks::hide(text);
    if (held == text)
        return std::nullopt;
    bridge.call(QStringLiteral("replaceDocument"), {held});
    return PageWriter::recordText(bridge, held, originOf(decoded));
}

} // namespace

PageWriter::Origin PageWriter::recordAddress(Bridge& bridge, const QUrl& url) {
    QVariantMap info{{QStringLiteral("fromAddress"), true}};
    if (url.isLocalFile()) {
        QFile file(url.toLocalFile());
        if (file.open(QIODevice::ReadOnly)) {
            const QByteArray bytes = file.readAll();
            if (ServerBlocks::mayHold(bytes)) {
                std::optional<Origin> origin;
                try {
                    origin = holdBlocks(bridge, bytes);
                } catch (const ComError& e) {
                    Errors::raise(
                        Errors::ServerBlocksNotHeld,
                        QStringLiteral("The server script blocks or shadow trees of %1 could not be "
                                       "put into its document: %2")
                            .arg(url.toLocalFile(), e.description()));
                }
                if (origin)
                    return *origin;
            }
            info.insert(QStringLiteral("headBytes"),
                        QString::fromLatin1(bytes.left(SourceHeadLength).toBase64()));
        }
    }
    return originOf(bridge.call(QStringLiteral("recordSource"), {info}));
}

PageWriter::Origin PageWriter::recordText(Bridge& bridge, const QString& html, const Origin& origin) {
    const QVariantMap info{{QStringLiteral("head"), html.left(SourceHeadLength)},
                           {QStringLiteral("decodedWith"), origin.decodedWith},
                           {QStringLiteral("bom"), origin.bom}};
    return originOf(bridge.call(QStringLiteral("recordSource"), {info}));
}

QString PageWriter::text(const Document& document) {
    const QVariantMap options{{QStringLiteral("scripting"), runsScripts(*document.bridge())}};
    return document.bridge()
        ->call(QStringLiteral("writePage"), {options}, document.token())
        .toMap()
        .value(QStringLiteral("html"))
        .toString();
}

PageImage PageWriter::page(const Document& document) {
    return withBytes(compose(*document.bridge(), QStringLiteral("page"), {}, document.token()));
}

PageImage PageWriter::element(const Element& element, const QString& encoding) {
    return withBytes(compose(*element.bridge(), QStringLiteral("element"), {element.handleId()},
                             element.token(), encoding));
}

void PageWriter::save(const Document& document, const QString& path) {
    save(document, path, nullptr);
}

QString PageWriter::sourceText(Bridge& bridge, const QByteArray& bytes) {
    return bridge.call(QStringLiteral("decodeSource"), {QString::fromLatin1(bytes.toBase64())})
        .toMap()
        .value(QStringLiteral("text"))
        .toString();
}

void PageWriter::save(const Document& document, const QString& path,
                      const std::function<QString(const QString&)>& change) {
    save(document, path, change, std::nullopt);
}

void PageWriter::save(const Document& document, const QString& path,
                      const std::function<QString(const QString&)>& change,
                      const std::optional<QString>& text) {
    const Composed composed =
        compose(*document.bridge(), QStringLiteral("page"), {}, document.token(), QString(), text);
    const PageImage& image = composed.image;
    if (!image.unencodable.isEmpty())
        Errors::raise(Errors::UnencodableText,
                      QStringLiteral(
                          "The page cannot be written in its character set %1: it cannot hold these "
                          "characters of the page's scripts, server script blocks, style sheets, comments or "
                          "markup: %2")
                          .arg(image.encoding, image.unencodable));
    // The change is given the text as the file holds it, with CR LF line ends.
    const QString written = change ? change(PageText::withCrLf(composed.html)) : composed.html;
    const QByteArray bytes = PageText::encodeWithCrLf(written, image.encoding);
    SaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(image.mark) < 0 || file.write(bytes) < 0 ||
        !file.commit())
        throw ComError(ErrorNumbers::PathFileAccessError, Errors::source(),
                       QStringLiteral("The page cannot be written to %1: %2").arg(path, file.errorString()));
}

} // namespace Platform::Html
