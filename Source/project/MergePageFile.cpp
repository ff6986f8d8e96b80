#include "MergePageFile.h"

#include "MergeRule.h"

#include "Platform/ComError.h"
#include "Platform/ErrorNumbers.h"
#include "Platform/Html/Document.h"
#include "Platform/Html/PageLoader.h"
#include "Platform/Html/PageText.h"
#include "Platform/SaveFile.h"
#include "cvSupp/TagScanner.h"

#include <QFile>
#include <QUrl>
#include <array>

namespace TamselProject {

using cvSupp::ScannedTag;
using cvSupp::TagScanner;
using Platform::Html::DocumentPtr;
namespace PageText = Platform::Html::PageText;

namespace {

MergePageFileAccess& access() {
    static MergePageFileAccess current;
    return current;
}

[[noreturn]] void raiseFileError(qint32 number, const QString& path, const QString& why) {
    throw Platform::ComError(number, QStringLiteral("AppMain"), QStringLiteral("Path/File access error"),
                             QStringLiteral("The page file \"%1\" %2").arg(path, why));
}

QByteArray readAll(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        raiseFileError(Platform::ErrorNumbers::PathFileAccessError, path,
                       QStringLiteral("cannot be read: ") + file.errorString());
    return file.readAll();
}

void writeAll(const QString& path, const QByteArray& bytes) {
    if (access().write) {
        access().write(path, bytes);
        return;
    }
    Platform::SaveFile out(path);
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.commit())
        raiseFileError(Platform::ErrorNumbers::PathFileAccessError, path,
                       QStringLiteral("cannot be written: ") + out.errorString());
}

DocumentPtr load(const QString& path) {
    if (access().load)
        return access().load(path);
    return Platform::Html::PageLoader::load(QUrl::fromLocalFile(path));
}

// The byte order mark a file begins with and the character set it names; empty when none.
struct Mark {
    QByteArray bytes;
    QString encoding;
};

Mark markOf(const QByteArray& bytes) {
    static const std::array<Mark, 3> marks{Mark{QByteArray("\xef\xbb\xbf"), QStringLiteral("utf-8")},
                                           Mark{QByteArray("\xff\xfe"), QStringLiteral("utf-16le")},
                                           Mark{QByteArray("\xfe\xff"), QStringLiteral("utf-16be")}};
    for (const Mark& mark : marks)
        if (bytes.startsWith(mark.bytes))
            return mark;
    return {};
}

bool mentionsMerge(const QByteArray& bytes, const Mark& mark) {
    if (mark.encoding.startsWith(QLatin1String("utf-16")))
        return PageText::decode(bytes.mid(mark.bytes.size()), mark.encoding)
            .value_or(QString())
            .contains(QLatin1String("cvMerge"), Qt::CaseInsensitive);
    return bytes.toLower().contains("cvmerge");
}

// The file's text, which must give back exactly the file's bytes.
QString textOf(const QString& path, const QByteArray& body, const QString& encoding) {
    const std::optional<QString> text = PageText::decode(body, encoding);
    if (!text || PageText::encode(*text, encoding) != body)
        raiseFileError(Platform::ErrorNumbers::PathFileAccessError, path,
                       QStringLiteral("cannot be kept byte for byte in its character set %1").arg(encoding));
    return *text;
}

// One merge element as the file's text has it.
struct FileElement {
    QString name;
    qsizetype start = 0;        // of its start tag
    qsizetype contentStart = 0; // just past its start tag
    qsizetype contentEnd = 0;   // where its end tag (or the next A) begins
    qsizetype end = 0;          // just past its end tag (or where the next A begins)
    bool closed = false;        // an end tag or a next A was found
};

QList<FileElement> fileElementsOf(const QString& text) {
    const QList<ScannedTag> tags = TagScanner::Scan(text);
    QList<FileElement> found;
    for (qsizetype i = 0; i < tags.size(); ++i) {
        const ScannedTag& tag = tags[i];
        if (tag.name != QLatin1String("a") || tag.closing)
            continue;
        const auto* type = tag.attribute(u"type");
        if (!type || !IsMergeType(type->value))
            continue;
        const auto* name = tag.attribute(u"name");
        FileElement element{
            name ? name->value : QString(), tag.start, tag.end, text.size(), text.size(), false};
        // An A ends at its end tag; the parser also ends it where the next A begins.
        for (qsizetype next = i + 1; next < tags.size(); ++next) {
            if (tags[next].name != QLatin1String("a"))
                continue;
            element.contentEnd = tags[next].start;
            element.end = tags[next].closing ? tags[next].end : tags[next].start;
            element.closed = true;
            break;
        }
        found.append(element);
    }
    return found;
}

void checkAgreement(const QString& path, const QList<FileElement>& inFile,
                    const QList<MergeElement>& inDocument) {
    bool agree = inFile.size() == inDocument.size();
    for (qsizetype i = 0; agree && i < inFile.size(); ++i)
        agree = inFile[i].name == inDocument[i].name && inFile[i].closed;
    if (!agree)
        raiseFileError(
            Platform::ErrorNumbers::PathFileAccessError, path,
            QStringLiteral("was left as it is: its text and its document do not agree on its merge "
                           "elements (%1 in the text, %2 in the document, or other names)")
                .arg(inFile.size())
                .arg(inDocument.size()));
}

// The HTML in the file's character set: a character the set lacks becomes a character reference.
QString forFile(const QString& html, const QString& encoding) {
    if (PageText::holdsEveryCharacter(encoding))
        return html;
    QStringList characters;
    for (qsizetype i = 0; i < html.size(); ++i) {
        const qsizetype length = html.at(i).isHighSurrogate() && i + 1 < html.size() ? 2 : 1;
        characters.append(html.mid(i, length));
        i += length - 1;
    }
    const QList<QByteArray> bytes = PageText::encodeEach(characters, encoding);
    QString result;
    for (qsizetype i = 0; i < characters.size(); ++i)
        result += bytes.at(i).isEmpty()
                      ? QStringLiteral("&#%1;").arg(QStringView(characters[i]).toUcs4().value(0))
                      : characters[i];
    return result;
}

void applyChange(QString& text, const FileElement& element, const MergeChange& change,
                 const QString& encoding) {
    if (!change.whole) {
        text.replace(element.contentStart, element.contentEnd - element.contentStart,
                     forFile(change.html, encoding));
        return;
    }
    const QString replacement =
        change.ownContent ? text.mid(element.contentStart, element.contentEnd - element.contentStart)
                          : forFile(change.html, encoding);
    text.replace(element.start, element.end - element.start, replacement);
}

QString encodingOf(const Mark& mark, const DocumentPtr& document) {
    if (!mark.encoding.isEmpty())
        return mark.encoding;
    const QString engine = document->property(QStringLiteral("characterSet")).toString().trimmed().toLower();
    return engine.isEmpty() ? QStringLiteral("windows-1252") : engine;
}

} // namespace

void setMergePageFileAccess(MergePageFileAccess replacement) {
    access() = std::move(replacement);
}

void UpdateMergeVariablesInPageFile(const QString& path, cvProj::Project& project) {
    const QByteArray bytes = readAll(path);
    const Mark mark = markOf(bytes);
    if (!mentionsMerge(bytes, mark))
        return;
    const DocumentPtr document = load(path);
    if (!document)
        raiseFileError(Platform::ErrorNumbers::PathFileAccessError, path,
                       QStringLiteral("could not be loaded"));
    const DocumentMergeElements found = ReadMergeElements(document);
    const QList<MergeChange> changes = PlanMergeChanges(found.elements, project);
    if (changes.isEmpty())
        return;
    const QString encoding = encodingOf(mark, document);
    QString text = textOf(path, bytes.mid(mark.bytes.size()), encoding);
    const QList<FileElement> inFile = fileElementsOf(text);
    checkAgreement(path, inFile, found.elements);
    for (const MergeChange& change : changes) // from the last element to the first
        applyChange(text, inFile.at(change.index), change, encoding);
    writeAll(path, mark.bytes + PageText::encode(text, encoding));
}

} // namespace TamselProject
