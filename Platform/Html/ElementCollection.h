#pragma once

#include "HtmlTypes.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <memory>

namespace Platform::Html {

// A list of elements in document order, taken in one call when the collection is asked for (the
// whole document's all collection is one round trip). It does not follow later changes of the
// document: ask again after a change. tags() filters without asking the page.
class ElementCollection {
public:
    ElementCollection() = default;
    ElementCollection(std::shared_ptr<Bridge> bridge, QString token, QList<int> ids, QStringList tags);

    int length() const { return static_cast<int>(m_ids.size()); }
    // The element at a 0-based index, or nothing outside the list.
    ElementPtr item(int index) const;
    // The elements with this tag name (compared without regard to case; "!" for comments).
    ElementCollection tags(const QString& tagName) const;
    // The elements at these 0-based indexes, in their order (indexes outside the list left out).
    ElementCollection at(const QList<int>& indexes) const;
    QString tagNameAt(int index) const;
    QList<ElementPtr> toList() const;
    // One property (as Element::property reads it) of every element, in one round trip.
    QVariantList propertyOfEach(const QString& name) const;
    // Values of a property that the page read for these elements, as propertyOfEach hands them
    // out.
    QVariantList asRead(const QString& name, QVariantList values) const;
    // Sets an attribute of the elements at the indexes, each to its value, in one round trip.
    void setAttributeOfEach(const QList<int>& indexes, const QString& name, const QStringList& values) const;

private:
    std::shared_ptr<Bridge> m_bridge;
    QString m_token;
    QList<int> m_ids;
    QStringList m_tags;
};

} // namespace Platform::Html

Q_DECLARE_METATYPE(Platform::Html::ElementCollection)
