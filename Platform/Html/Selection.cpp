#include "Selection.h"

#include "Bridge.h"
#include "ControlRange.h"
#include "DomValue.h"
#include "TextRange.h"

namespace Platform::Html {

Selection::Selection(std::shared_ptr<Bridge> bridge, QString token)
    : m_bridge(std::move(bridge)), m_token(std::move(token)) {}

QString Selection::type() const {
    return m_bridge->call(QStringLiteral("selectionType"), {}, m_token).toString();
}

RangePtr Selection::createRange() const {
    const QVariant value = DomValue::fromBridge(
        m_bridge, m_token, m_bridge->call(QStringLiteral("selectionRange"), {}, m_token));
    if (value.canConvert<ControlRangePtr>() && value.metaType() == QMetaType::fromType<ControlRangePtr>())
        return value.value<ControlRangePtr>();
    return value.value<TextRangePtr>();
}

void Selection::empty() {
    m_bridge->call(QStringLiteral("selectionEmpty"), {}, m_token);
}

void Selection::clear() {
    m_bridge->call(QStringLiteral("selectionClear"), {}, m_token);
}

} // namespace Platform::Html
