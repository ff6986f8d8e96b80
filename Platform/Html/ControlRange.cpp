/*
 * Holds elements selected as a whole; selecting works through the bridge and token of the first
 * element, so an empty list selects nothing.
 */
#include "ControlRange.h"

#include "Bridge.h"
#include "Element.h"
#include "HtmlErrors.h"

namespace Platform::Html {

ControlRange::ControlRange(QList<ElementPtr> elements) : m_elements(std::move(elements)) {}

ElementPtr ControlRange::item(int index) const {
    if (index < 0 || index >= length())
        return nullptr;
    return m_elements.at(index);
}

void ControlRange::add(const ElementPtr& element) {
    if (element)
        m_elements.append(element);
}

void ControlRange::select() {
    if (m_elements.isEmpty())
        return;
    const ElementPtr& first = m_elements.first();
    QVariantList ids;
    ids.append(first->handleId());
    // The QVariant around ids keeps the list one argument of the function.
    first->bridge()->call(QStringLiteral("selectControls"), QVariantList{QVariant(ids)}, first->token());
}

} // namespace Platform::Html
