#include "TextRange.h"

#include "Bridge.h"
#include "DomValue.h"
#include "Element.h"
#include "HtmlErrors.h"
#include "ServerBlocks.h"

namespace Platform::Html {

TextRange::TextRange(std::shared_ptr<Bridge> bridge, QString token, int id)
    : m_bridge(std::move(bridge)), m_token(std::move(token)), m_id(id) {}

TextRange::~TextRange() {
    m_bridge->releaseRange(m_id);
}

QVariant TextRange::call(const QString& function, QVariantList arguments) const {
    QString token = m_token;
    for (QVariant& argument : arguments)
        argument = DomValue::toBridge(argument, token);
    arguments.prepend(m_id);
    return DomValue::fromBridge(m_bridge, m_token, m_bridge->call(function, arguments, token));
}

QString TextRange::text() const {
    return call(QStringLiteral("rangeText")).toString();
}

void TextRange::setText(const QString& text) {
    call(QStringLiteral("setRangeText"), {text});
}

QString TextRange::htmlText() const {
    return ServerBlocks::show(call(QStringLiteral("rangeHtml")).toString());
}

void TextRange::pasteHTML(const QString& html) {
    call(QStringLiteral("pasteHTML"), {ServerBlocks::hide(html)});
}

void TextRange::collapse(bool toStart) {
    call(QStringLiteral("collapse"), {toStart});
}

qint32 TextRange::move(const QString& unit, qint32 count) {
    return call(QStringLiteral("move"), {unit, count}).toInt();
}

qint32 TextRange::moveStart(const QString& unit, qint32 count) {
    return call(QStringLiteral("moveStart"), {unit, count}).toInt();
}

qint32 TextRange::moveEnd(const QString& unit, qint32 count) {
    return call(QStringLiteral("moveEnd"), {unit, count}).toInt();
}

bool TextRange::findText(const QString& text, qint32 count, qint32 flags) {
    return call(QStringLiteral("findText"), {text, count, flags}).toBool();
}

qint32 TextRange::replaceAll(const QString& text, const QString& replacement, qint32 flags, bool backwards) {
    return call(QStringLiteral("replaceAllText"), {text, replacement, flags, backwards}).toInt();
}

void TextRange::select() {
    call(QStringLiteral("selectRange"));
}

ElementPtr TextRange::parentElement() const {
    return call(QStringLiteral("rangeParent")).value<ElementPtr>();
}

void TextRange::moveToElementText(const ElementPtr& element) {
    if (!element)
        Errors::raise(ErrorNumbers::E_INVALIDARG, QStringLiteral("No element."));
    call(QStringLiteral("moveToElementText"), {QVariant::fromValue(element)});
}

TextRangePtr TextRange::duplicate() const {
    return call(QStringLiteral("duplicate")).value<TextRangePtr>();
}

} // namespace Platform::Html
