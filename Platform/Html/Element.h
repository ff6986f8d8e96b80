#pragma once

#include "HtmlTypes.h"

#include <QString>
#include <QVariant>
#include <QVariantList>
#include <memory>
#include <optional>
#include <utility>

namespace Platform::Html {

class ElementCollection;

// One element (or comment, tag name "!") of a document, reached through the bridge. The handle
// stays valid while its node is part of the document; afterwards (the element was replaced
// through outerHTML, removed, or the page loaded another document) every call raises
// Errors::StaleObject instead of acting on something else. An element made with createElement
// is valid before it is inserted.
class Element {
public:
    Element(std::shared_ptr<Bridge> bridge, QString token, int id, QString tagName);

    // The tag name in upper case; "!" for a comment. Known without asking the page.
    QString tagName() const { return m_tagName; }
    // Whether the node is still part of its document.
    bool isValid() const;
    bool isSameElement(const Element& other) const;

    ElementPtr parentElement() const;
    // The position in the document's all collection, -1 when the element is not in it.
    qint32 sourceIndex() const;
    // sourceIndex() and the length of its document's all collection, in one round trip.
    std::pair<qint32, qint32> sourceIndexAndAllLength() const;
    QString id() const;

    // An attribute as written in the page: no value when the attribute is absent, "" when it is
    // present but empty. Names are compared without regard to case.
    std::optional<QString> getAttribute(const QString& name) const;
    void setAttribute(const QString& name, const QString& value);
    // Whether the attribute was there.
    bool removeAttribute(const QString& name);

    // A property by its customary name, compared without regard to case (Src, Align, bgColor,
    // noWrap, Options...). Addresses (src, href, background, dynsrc, action...) come as the page
    // writes them, not resolved; width and height as written when the attribute is there. Elements
    // come as ElementPtr, collections as ElementCollection; a name the element does not know
    // gives its attribute, or an invalid QVariant.
    QVariant property(const QString& name) const;
    void setProperty(const QString& name, const QVariant& value);
    // Calls a method of the element by name, compared without regard to case (createCaption,
    // deleteCaption, focus, getBoundingClientRect...).
    QVariant invoke(const QString& method, const QVariantList& arguments = {});

    QString innerText() const;
    void setInnerText(const QString& text);
    // Outer and inner HTML (and a comment's text) come and go with their server script blocks as
    // the page has them ("<% … %>"); the engine holds the blocks as comments (see ServerBlocks.h).
    QString innerHTML() const;
    void setInnerHTML(const QString& html);
    QString outerHTML() const;
    // Replaces the element; raises Errors::ReplacementRefused for HTML, HEAD, BODY and elements
    // without a parent element. This handle is stale afterwards.
    void setOuterHTML(const QString& html);
    // where: "beforeBegin", "afterBegin", "beforeEnd" or "afterEnd" (any case).
    void insertAdjacentHTML(const QString& where, const QString& html);
    ElementPtr insertAdjacentElement(const QString& where, const ElementPtr& element);

    // The child elements and comments in order.
    ElementCollection children() const;
    // Whether other is this element or lies inside it.
    bool contains(const ElementPtr& other) const;
    // The nearest element or comment before this one in document order (this one too when
    // inclusive) whose tag name, as tagName() gives it ("!" for a comment), is one of the tags;
    // nothing when there is none or this one is not in its document. Walks back from here in the
    // page, without handing the document's elements over.
    ElementPtr previousOfTags(const QStringList& tags, bool inclusive) const;

    // One property of the inline style ("position", "zIndex", "z-index", "cssText").
    QString style(const QString& name) const;
    void setStyle(const QString& name, const QString& value);

    void scrollIntoView(bool alignToTop = true);
    // A text range over the element's content.
    TextRangePtr createTextRange() const;
    // A control range holding this element.
    ControlRangePtr createControlRange() const;

    int handleId() const { return m_id; }
    const QString& token() const { return m_token; }
    const std::shared_ptr<Bridge>& bridge() const { return m_bridge; }

private:
    QVariant call(const QString& function, QVariantList arguments = {}) const;

    std::shared_ptr<Bridge> m_bridge;
    QString m_token;
    int m_id;
    QString m_tagName;
};

} // namespace Platform::Html
