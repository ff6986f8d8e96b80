#include "ElementCollection.h"

#include "Bridge.h"
#include "DomValue.h"
#include "Element.h"
#include "ServerBlocks.h"

namespace Platform::Html {

ElementCollection::ElementCollection(std::shared_ptr<Bridge> bridge, QString token, QList<int> ids,
                                     QStringList tags)
    : m_bridge(std::move(bridge)), m_token(std::move(token)), m_ids(std::move(ids)), m_tags(std::move(tags)) {
    while (m_tags.size() < m_ids.size())
        m_tags.append(QString());
}

ElementPtr ElementCollection::item(int index) const {
    if (index < 0 || index >= length())
        return nullptr;
    return std::make_shared<Element>(m_bridge, m_token, m_ids.at(index), m_tags.at(index));
}

QString ElementCollection::tagNameAt(int index) const {
    return index >= 0 && index < length() ? m_tags.at(index) : QString();
}

ElementCollection ElementCollection::tags(const QString& tagName) const {
    QList<int> ids;
    QStringList tags;
    for (int i = 0; i < length(); ++i)
        if (m_tags.at(i).compare(tagName, Qt::CaseInsensitive) == 0) {
            ids.append(m_ids.at(i));
            tags.append(m_tags.at(i));
        }
    return ElementCollection(m_bridge, m_token, ids, tags);
}

ElementCollection ElementCollection::at(const QList<int>& indexes) const {
    QList<int> ids;
    QStringList tags;
    for (int index : indexes)
        if (index >= 0 && index < length()) {
            ids.append(m_ids.at(index));
            tags.append(m_tags.at(index));
        }
    return ElementCollection(m_bridge, m_token, ids, tags);
}

QList<ElementPtr> ElementCollection::toList() const {
    QList<ElementPtr> list;
    for (int i = 0; i < length(); ++i)
        list.append(item(i));
    return list;
}

} // namespace Platform::Html

namespace Platform::Html {

QVariantList ElementCollection::propertyOfEach(const QString& name) const {
    if (m_ids.isEmpty())
        return {};
    QVariantList ids;
    for (int id : m_ids)
        ids.append(id);
    return asRead(name,
                  DomValue::fromBridge(m_bridge, m_token,
                                       m_bridge->call(QStringLiteral("propertyOfEach"), {ids, name}, m_token))
                      .toList());
}

QVariantList ElementCollection::asRead(const QString& name, QVariantList values) const {
    for (qsizetype i = 0; i < values.size() && i < m_tags.size(); ++i)
        if (ServerBlocks::isHtmlProperty(name, m_tags.at(i)) &&
            values.at(i).metaType().id() == QMetaType::QString)
            values[i] = ServerBlocks::show(values.at(i).toString());
    return values;
}

void ElementCollection::setAttributeOfEach(const QList<int>& indexes, const QString& name,
                                           const QStringList& values) const {
    QVariantList ids;
    QVariantList texts;
    for (qsizetype i = 0; i < indexes.size() && i < values.size(); ++i) {
        if (indexes.at(i) < 0 || indexes.at(i) >= m_ids.size())
            continue;
        ids.append(m_ids.at(indexes.at(i)));
        texts.append(values.at(i));
    }
    if (!ids.isEmpty())
        m_bridge->call(QStringLiteral("setAttributeOfEach"), {ids, name, texts}, m_token);
}

} // namespace Platform::Html
