#include "Element.h"

#include "Bridge.h"
#include "ControlRange.h"
#include "DomValue.h"
#include "ElementCollection.h"
#include "HtmlErrors.h"
#include "Platform/ComError.h"
#include "ServerBlocks.h"
#include "TextRange.h"

namespace Platform::Html {

Element::Element(std::shared_ptr<Bridge> bridge, QString token, int id, QString tagName)
    : m_bridge(std::move(bridge)), m_token(std::move(token)), m_id(id), m_tagName(std::move(tagName)) {}

QVariant Element::call(const QString& function, QVariantList arguments) const {
    QString token = m_token;
    for (QVariant& argument : arguments)
        argument = DomValue::toBridge(argument, token);
    arguments.prepend(m_id);
    return DomValue::fromBridge(m_bridge, m_token, m_bridge->call(function, arguments, token));
}

bool Element::isValid() const {
    try {
        return m_bridge->call(QStringLiteral("valid"), {m_id}, m_token).toBool();
    } catch (const ComError&) {
        return false;
    }
}

bool Element::isSameElement(const Element& other) const {
    return m_bridge == other.m_bridge && m_token == other.m_token && m_id == other.m_id;
}

ElementPtr Element::parentElement() const {
    return property(QStringLiteral("parentElement")).value<ElementPtr>();
}

qint32 Element::sourceIndex() const {
    return property(QStringLiteral("sourceIndex")).toInt();
}

std::pair<qint32, qint32> Element::sourceIndexAndAllLength() const {
    const QVariantList answer = call(QStringLiteral("sourceIndexAndAllLength")).toList();
    if (answer.size() != 2)
        Errors::raise(Errors::EngineFailure, QStringLiteral("The page gave no place and length."));
    return {answer.at(0).toInt(), answer.at(1).toInt()};
}

QString Element::id() const {
    return property(QStringLiteral("id")).toString();
}

std::optional<QString> Element::getAttribute(const QString& name) const {
    const QVariantList answer = call(QStringLiteral("getAttribute"), {name}).toList();
    if (answer.size() != 2 || !answer.at(0).toBool())
        return std::nullopt;
    return answer.at(1).toString();
}

void Element::setAttribute(const QString& name, const QString& value) {
    call(QStringLiteral("setAttribute"), {name, value});
}

bool Element::removeAttribute(const QString& name) {
    return call(QStringLiteral("removeAttribute"), {name}).toBool();
}

QVariant Element::property(const QString& name) const {
    const QVariant value = call(QStringLiteral("getProperty"), {name});
    if (!ServerBlocks::isHtmlProperty(name, m_tagName) || value.metaType().id() != QMetaType::QString)
        return value;
    return ServerBlocks::show(value.toString());
}

void Element::setProperty(const QString& name, const QVariant& value) {
    if (!ServerBlocks::isHtmlProperty(name, m_tagName) || value.metaType().id() != QMetaType::QString)
        return void(call(QStringLiteral("setProperty"), {name, value}));
    const QString html = value.toString();
    const bool comment =
        m_tagName == QLatin1String("!") && name.compare(QLatin1String("text"), Qt::CaseInsensitive) == 0;
    call(QStringLiteral("setProperty"),
         {name, comment ? ServerBlocks::hideCommentText(html) : ServerBlocks::hide(html)});
}

QVariant Element::invoke(const QString& method, const QVariantList& arguments) {
    QString token = m_token;
    QVariantList converted;
    for (const QVariant& argument : arguments)
        converted.append(DomValue::toBridge(argument, token));
    return DomValue::fromBridge(m_bridge, m_token,
                                m_bridge->call(QStringLiteral("invoke"), {m_id, method, converted}, token));
}

QString Element::innerText() const {
    return property(QStringLiteral("innerText")).toString();
}

void Element::setInnerText(const QString& text) {
    setProperty(QStringLiteral("innerText"), text);
}

QString Element::innerHTML() const {
    return property(QStringLiteral("innerHTML")).toString();
}

void Element::setInnerHTML(const QString& html) {
    setProperty(QStringLiteral("innerHTML"), html);
}

QString Element::outerHTML() const {
    return property(QStringLiteral("outerHTML")).toString();
}

void Element::setOuterHTML(const QString& html) {
    setProperty(QStringLiteral("outerHTML"), html);
}

void Element::insertAdjacentHTML(const QString& where, const QString& html) {
    call(QStringLiteral("insertAdjacentHTML"), {where, ServerBlocks::hide(html)});
}

ElementPtr Element::insertAdjacentElement(const QString& where, const ElementPtr& element) {
    if (!element)
        Errors::raise(ErrorNumbers::E_INVALIDARG, QStringLiteral("No element to insert."));
    if (element->bridge() != m_bridge)
        Errors::raise(ErrorNumbers::E_INVALIDARG, QStringLiteral("The element belongs to another page."));
    return call(QStringLiteral("insertAdjacentElement"), {where, element->handleId()}).value<ElementPtr>();
}

ElementCollection Element::children() const {
    return call(QStringLiteral("children")).value<ElementCollection>();
}

bool Element::contains(const ElementPtr& other) const {
    if (!other)
        return false;
    if (other->bridge() != m_bridge)
        return false;
    return call(QStringLiteral("contains"), {QVariant::fromValue(other)}).toBool();
}

ElementPtr Element::previousOfTags(const QStringList& tags, bool inclusive) const {
    return call(QStringLiteral("previousOfTags"), {tags, inclusive}).value<ElementPtr>();
}

QString Element::style(const QString& name) const {
    return call(QStringLiteral("getStyle"), {name}).toString();
}

void Element::setStyle(const QString& name, const QString& value) {
    call(QStringLiteral("setStyle"), {name, value});
}

void Element::scrollIntoView(bool alignToTop) {
    call(QStringLiteral("scrollIntoView"), {alignToTop});
}

TextRangePtr Element::createTextRange() const {
    return call(QStringLiteral("elementTextRange")).value<TextRangePtr>();
}

ControlRangePtr Element::createControlRange() const {
    if (!isValid())
        Errors::raise(Errors::StaleObject, QStringLiteral("The element is no longer part of its document."));
    return std::make_shared<ControlRange>(
        QList<ElementPtr>{std::make_shared<Element>(m_bridge, m_token, m_id, m_tagName)});
}

} // namespace Platform::Html
