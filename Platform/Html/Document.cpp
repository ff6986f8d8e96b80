/*
 * Turns questions about one loaded document into bridge calls, and the answers into texts,
 * numbers, elements and collections. The page is asked through call(), which sends the document's
 * token along, so a document that has been replaced fails there; only isValid() turns that into a
 * plain answer. Larger answers (the outline, the media, the images with a property) come as lists
 * that must fit each other, and they are checked before they are returned, because callers use an
 * index from one list in another. Nothing read is kept here: the object holds just the bridge and
 * the token, and asking again is another round trip.
 */
#include "Document.h"

#include "Bridge.h"
#include "DomValue.h"
#include "Element.h"
#include "HtmlErrors.h"
#include "Platform/ComError.h"
#include "Platform/ErrorNumbers.h"
#include "Selection.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace Platform::Html {

Document::Document(std::shared_ptr<Bridge> bridge, QString token)
    : m_bridge(std::move(bridge)), m_token(std::move(token)) {}

// Works on a copy of the token because toBridge may write to it. An element of another document
// raises StaleObject during the conversion, before the page is asked anything. The answer is
// converted with this document's own token, so the elements in it are bound to this document.
QVariant Document::call(const QString& function, const QVariantList& arguments) const {
    QString token = m_token;
    QVariantList converted;
    for (const QVariant& argument : arguments)
        converted.append(DomValue::toBridge(argument, token));
    return DomValue::fromBridge(m_bridge, m_token, m_bridge->call(function, converted, token));
}

// Asks the page, so it can wait as long as any other call. A timeout or an ended page process also
// gives false, so false does not prove that another document has been loaded.
bool Document::isValid() const {
    try {
        return m_bridge->currentToken() == m_token;
    } catch (const ComError&) {
        return false;
    }
}

ElementCollection Document::all() const {
    return call(QStringLiteral("all")).value<ElementCollection>();
}

qint32 Document::allLength() const {
    return call(QStringLiteral("allLength")).toInt();
}

QString Document::changeStamp() const {
    return call(QStringLiteral("changeStamp")).toString();
}

QString Document::outlineStamp() const {
    return call(QStringLiteral("outlineStamp")).toString();
}

namespace {

// An answer the page sent as one JSON text (its compact answers).
QJsonObject compactAnswer(const QVariant& answer) {
    // The text comes under the key "json", in a map without a handle key, which fromBridge passes
    // on unchanged. An answer without that key gives an empty text and is refused like any text
    // that is not a JSON object.
    QJsonParseError error{};
    const QJsonDocument document =
        QJsonDocument::fromJson(answer.toMap().value(QStringLiteral("json")).toString().toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        Errors::raise(Errors::EngineFailure, QStringLiteral("The page's answer could not be read."));
    return document.object();
}

} // namespace

DocumentOutline Document::outline(const QStringList& propertyNames, const QStringList& onlyTags,
                                  Handles withHandles) const {
    const QJsonObject answer = compactAnswer(
        call(QStringLiteral("outline"), {propertyNames, onlyTags, withHandles == Handles::With}));
    const QJsonArray ids = answer.value(QStringLiteral("ids")).toArray();
    const QJsonArray tagList = answer.value(QStringLiteral("tags")).toArray();
    const QJsonArray parents = answer.value(QStringLiteral("parents")).toArray();
    const QJsonArray values = answer.value(QStringLiteral("values")).toArray();
    // The ids set the number of nodes, so the page has to send one entry per node here even when
    // no handles are asked for.
    const auto count = ids.size();
    // The loop below reads all four lists with the same index, so lists of unequal length are
    // refused before it starts.
    if (tagList.size() != count || parents.size() != count || values.size() != count)
        Errors::raise(Errors::EngineFailure,
                      QStringLiteral("The page's outline lists %1 nodes, %2 tags, %3 parents "
                                     "and %4 property sets.")
                          .arg(count)
                          .arg(tagList.size())
                          .arg(parents.size())
                          .arg(values.size()));
    // A node of a tag not asked for has no properties: empty ones.
    const QStringList none(propertyNames.size(), QString());
    DocumentOutline outline;
    QList<int> handles;
    QStringList tags;
    handles.reserve(count);
    tags.reserve(count);
    outline.parents.reserve(count);
    outline.properties.reserve(count);
    for (qsizetype i = 0; i < count; ++i) {
        handles.append(ids.at(i).toInt());
        tags.append(tagList.at(i).toString());
        // An entry that is not a whole number becomes -2, which the check below refuses; -1 would
        // pass as a node without a parent.
        const qint32 parent = parents.at(i).toInt(-2);
        QStringList properties;
        // Null stands for a node whose properties were not read. An empty array is something else:
        // with one name asked it yields no texts and fails the check below.
        if (values.at(i).isNull())
            properties = none;
        else
            for (const QJsonValue& value : values.at(i).toArray())
                properties.append(value.toString());
        // In document order a parent comes before its children, so its index must be smaller than
        // the node's own: node 3 may name -1 to 2, and node 0 only -1. A caller can therefore go
        // through the list once, forwards, and find each parent already handled.
        if (parent < -1 || parent >= i || properties.size() != propertyNames.size())
            Errors::raise(Errors::EngineFailure,
                          QStringLiteral("The page's outline is inconsistent at node %1.").arg(i));
        outline.parents.append(parent);
        outline.properties.append(properties);
    }
    outline.all = ElementCollection(m_bridge, m_token, handles, tags);
    return outline;
}

ElementCollection Document::collection(const QString& kind) const {
    return call(QStringLiteral("collection"), {kind}).value<ElementCollection>();
}

// Unfolds the runs into one entry per image. With the sources "a.gif" and "", the runs (0, 2) and
// (1, 1) give "a.gif", "a.gif", ""; an entry (2, "clip.avi") in withoutSource then turns the last
// one into "clip.avi".
QStringList PageMedia::imageReferences() const {
    QStringList references;
    references.reserve(images);
    for (const auto& [source, count] : runs)
        for (qint32 i = 0; i < count; ++i)
            references.append(sources.value(source));
    // The indexes count images, not runs, so this can only follow the unfolding. An index outside
    // the list is passed over.
    for (const auto& [index, dynsrc] : withoutSource)
        if (index >= 0 && index < references.size())
            references[index] = dynsrc;
    return references;
}

PageMedia Document::pageMedia() const {
    const QVariantMap answer = call(QStringLiteral("pageMedia")).toMap();
    PageMedia media;
    media.frames = answer.value(QStringLiteral("frames")).toInt();
    media.body = answer.value(QStringLiteral("body")).toString();
    media.sources = answer.value(QStringLiteral("sources")).toStringList();
    const QVariantList runs = answer.value(QStringLiteral("runs")).toList();
    // Summed in 64 bits, so that the counts of several long runs cannot overflow before they are
    // compared with the page's total.
    qint64 images = 0;
    // The runs come as one flat list of numbers: 0, 2, 1, 1 means two images of source 0, then one
    // of source 1. A single number left at the end is not read.
    for (qsizetype i = 0; i + 1 < runs.size(); i += 2) {
        const qint32 source = runs.at(i).toInt();
        const qint32 count = runs.at(i + 1).toInt();
        if (source < 0 || source >= media.sources.size() || count < 1)
            Errors::raise(Errors::EngineFailure,
                          QStringLiteral("The page named an image source it did not list."));
        media.runs.append({source, count});
        images += count;
    }
    for (const QVariant& entry : answer.value(QStringLiteral("withoutSource")).toList()) {
        const QVariantList pair = entry.toList();
        // An entry that is not a pair is skipped. The index is taken as it comes;
        // imageReferences() checks its range.
        if (pair.size() == 2)
            media.withoutSource.append({pair.at(0).toInt(), pair.at(1).toString()});
    }
    media.tables = answer.value(QStringLiteral("tables")).toStringList();
    media.cells = answer.value(QStringLiteral("cells")).toStringList();
    const QVariantList counts = answer.value(QStringLiteral("counts")).toList();
    // The five counts have a fixed order, with the images third. Their number must equal the sum
    // of the runs (3 for the runs 0, 2, 1, 1), so that imageReferences() gives exactly one entry
    // per image.
    if (counts.size() != 5 || counts.at(2).toLongLong() != images)
        Errors::raise(Errors::EngineFailure,
                      QStringLiteral("The page's count of its images is inconsistent."));
    media.embeds = counts.at(0).toInt();
    media.forms = counts.at(1).toInt();
    media.images = counts.at(2).toInt();
    media.applets = counts.at(3).toInt();
    media.scripts = counts.at(4).toInt();
    return media;
}

qint32 Document::rewriteImageSources(const QStringList& from, const QStringList& to) const {
    if (from.size() != to.size())
        Errors::raise(ErrorNumbers::E_INVALIDARG, QStringLiteral("Each source needs its new source."));
    // The lengths are compared first, so an empty from with a filled to is still an error; two
    // empty lists change nothing and cost no round trip.
    if (from.isEmpty())
        return 0;
    return call(QStringLiteral("rewriteSources"), {from, to}).toInt();
}

// A count missing from the answer reads as 0.
PageCounts Document::pageCounts() const {
    const QVariantMap answer = call(QStringLiteral("pageStatistics")).toMap();
    PageCounts counts;
    counts.characters = answer.value(QStringLiteral("characters")).toLongLong();
    counts.words = answer.value(QStringLiteral("words")).toLongLong();
    counts.embeds = answer.value(QStringLiteral("embeds")).toInt();
    counts.forms = answer.value(QStringLiteral("forms")).toInt();
    counts.images = answer.value(QStringLiteral("images")).toInt();
    counts.applets = answer.value(QStringLiteral("applets")).toInt();
    counts.scripts = answer.value(QStringLiteral("scripts")).toInt();
    return counts;
}

ElementCollection Document::images() const {
    return collection(QStringLiteral("images"));
}

ElementCollection Document::images(const QString& propertyName, QVariantList& values) const {
    const QVariantMap answer =
        call(QStringLiteral("collectionWithProperty"), {QStringLiteral("images"), propertyName}).toMap();
    // fromBridge does not look inside a map that is no handle itself, so call() leaves the list
    // and the values raw and each is converted here.
    const ElementCollection images =
        DomValue::fromBridge(m_bridge, m_token, answer.value(QStringLiteral("list")))
            .value<ElementCollection>();
    values = images.asRead(
        propertyName,
        DomValue::fromBridge(m_bridge, m_token, answer.value(QStringLiteral("values"))).toList());
    // Callers match values to images by index. values has already been overwritten when this
    // raises.
    if (values.size() != images.length())
        Errors::raise(Errors::EngineFailure,
                      QStringLiteral("The page listed %1 images and %2 values of their %3.")
                          .arg(images.length())
                          .arg(values.size())
                          .arg(propertyName));
    return images;
}

ElementCollection Document::links() const {
    return collection(QStringLiteral("links"));
}

ElementCollection Document::anchors() const {
    return collection(QStringLiteral("anchors"));
}

ElementCollection Document::elementsOfTag(const QString& tagName) const {
    // The prefix sets a tag name apart from the fixed kinds: "A" is asked for as "tag:A".
    return collection(QStringLiteral("tag:") + tagName);
}

ElementCollection Document::forms() const {
    return collection(QStringLiteral("forms"));
}

ElementCollection Document::frames() const {
    return collection(QStringLiteral("frames"));
}

ElementCollection Document::embeds() const {
    return collection(QStringLiteral("embeds"));
}

ElementCollection Document::plugins() const {
    return collection(QStringLiteral("plugins"));
}

ElementCollection Document::applets() const {
    return collection(QStringLiteral("applets"));
}

ElementCollection Document::scripts() const {
    return collection(QStringLiteral("scripts"));
}

ElementPtr Document::allItem(qint32 index) const {
    // When the answer is no element, value() gives a null pointer; the other methods that return
    // one element work the same way.
    return call(QStringLiteral("allItem"), {index}).value<ElementPtr>();
}

ElementPtr Document::body() const {
    return call(QStringLiteral("body")).value<ElementPtr>();
}

ElementPtr Document::documentElement() const {
    return call(QStringLiteral("documentElement")).value<ElementPtr>();
}

ElementPtr Document::activeElement() const {
    return call(QStringLiteral("activeElement")).value<ElementPtr>();
}

ElementPtr Document::elementFromPoint(int x, int y) const {
    return call(QStringLiteral("elementFromPoint"), {x, y}).value<ElementPtr>();
}

ElementPtr Document::elementAtCaret() const {
    return call(QStringLiteral("elementAtCaret")).value<ElementPtr>();
}

ElementPtr Document::createElement(const QString& tagName) {
    return call(QStringLiteral("createElement"), {tagName}).value<ElementPtr>();
}

QString Document::title() const {
    return property(QStringLiteral("title")).toString();
}

void Document::setTitle(const QString& title) {
    setProperty(QStringLiteral("title"), title);
}

QVariant Document::property(const QString& name) const {
    return call(QStringLiteral("docProperty"), {name});
}

void Document::setProperty(const QString& name, const QVariant& value) {
    call(QStringLiteral("setDocProperty"), {name, value});
}

SelectionPtr Document::selection() const {
    return std::make_shared<Selection>(m_bridge, m_token);
}

} // namespace Platform::Html
