/*
 * Translates between the plain values the bridge carries and the handle types callers use. In an
 * answer, a map with one of the marker keys stands for a handle, and fromBridge builds the object
 * for it with the caller's bridge and token; toBridge turns an element back into such a map and
 * checks its document.
 */
#include "DomValue.h"

#include "ControlRange.h"
#include "Element.h"
#include "ElementCollection.h"
#include "HtmlErrors.h"
#include "TextRange.h"

#include <QVariantMap>

namespace Platform::Html::DomValue {

namespace {
const QString elementKey = QStringLiteral("$e");
const QString collectionKey = QStringLiteral("$c");
const QString rangeKey = QStringLiteral("$r");
const QString controlKey = QStringLiteral("$ctl");
// Holds one tag name beside an element, but a list of them beside a collection.
const QString tagKey = QStringLiteral("t");
} // namespace

ElementPtr element(const std::shared_ptr<Bridge>& bridge, const QString& token, const QVariant& raw) {
    const QVariantMap map = raw.toMap();
    if (!map.contains(elementKey))
        return nullptr;
    return std::make_shared<Element>(bridge, token, map.value(elementKey).toInt(),
                                     map.value(tagKey).toString());
}

QVariant fromBridge(const std::shared_ptr<Bridge>& bridge, const QString& token, const QVariant& raw) {
    // Lists are converted at every depth, while a map without a marker key is returned as it is,
    // whatever its entries hold.
    if (raw.metaType().id() == QMetaType::QVariantList) {
        QVariantList list = raw.toList();
        for (QVariant& item : list)
            item = fromBridge(bridge, token, item);
        return list;
    }
    if (raw.metaType().id() != QMetaType::QVariantMap)
        return raw;
    const QVariantMap map = raw.toMap();
    if (map.contains(elementKey))
        return QVariant::fromValue(element(bridge, token, raw));
    if (map.contains(collectionKey)) {
        QList<int> ids;
        for (const QVariant& id : map.value(collectionKey).toList())
            ids.append(id.toInt());
        return QVariant::fromValue(ElementCollection(bridge, token, ids, map.value(tagKey).toStringList()));
    }
    if (map.contains(rangeKey))
        return QVariant::fromValue(std::make_shared<TextRange>(bridge, token, map.value(rangeKey).toInt()));
    if (map.contains(controlKey)) {
        QList<ElementPtr> elements;
        // Entries that are no elements are left out, so the range can be shorter than the list.
        for (const QVariant& item : map.value(controlKey).toList())
            if (ElementPtr e = element(bridge, token, item))
                elements.append(e);
        return QVariant::fromValue(std::make_shared<ControlRange>(elements));
    }
    return raw;
}

QVariant toBridge(const QVariant& value, QString& token) {
    // Only an element given directly is converted; one inside a list passes unchanged.
    if (value.metaType() != QMetaType::fromType<ElementPtr>())
        return value;
    const ElementPtr element = value.value<ElementPtr>();
    if (!element)
        return QVariant();
    if (!token.isEmpty() && token != element->token())
        Errors::raise(Errors::StaleObject, QStringLiteral("The element belongs to another document."));
    // An empty token takes that of the first element, and further elements converted with it must
    // then match.
    token = element->token();
    return QVariantMap{{elementKey, element->handleId()}};
}

} // namespace Platform::Html::DomValue
