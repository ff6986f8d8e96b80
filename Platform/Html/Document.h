#pragma once

#include "ElementCollection.h"
#include "HtmlTypes.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>

namespace Platform::Html {

// The document's elements and comments in document order (as Document::all gives them), with the
// parent element of each as its index in that list (-1 for none) and the asked properties of each
// as text ("" where it has none).
struct DocumentOutline {
    ElementCollection all;
    QList<qint32> parents;
    QList<QStringList> properties;
};

// What a document's pictures and backgrounds are, and the elements its statistics count, read in
// one round trip without handing an element out: the number of its frames (FRAME and IFRAME), the
// body's background, the distinct src attributes of its images ("" for an image without one) in
// the order they first come and which of them each image has, the dynsrc of each image without a
// source, the non-empty backgrounds of the tables that hold anything and of the TD cells, each in
// document order, and the number of EMBED (also the plug-ins), FORM, IMG, APPLET and SCRIPT
// elements; the references as the page holds them.
struct PageMedia {
    qint32 frames = 0;
    QString body;
    QStringList sources;
    // Runs of images in document order: the index of their source in sources, and how many.
    QList<QPair<qint32, qint32>> runs;
    // The index of each image without a source, and its dynsrc.
    QList<QPair<qint32, QString>> withoutSource;
    QStringList tables;
    QStringList cells;
    qint32 embeds = 0;
    qint32 forms = 0;
    qint32 images = 0;
    qint32 applets = 0;
    qint32 scripts = 0;

    // What each image refers to, in document order: its source, its dynsrc when it has none.
    QStringList imageReferences() const;
};

// What a page's statistics count, read in one round trip: of the text of the body's contents as
// body()->createTextRange()->text() gives it (none without a body), its length in characters and
// its words (runs of characters other than a space, a tab, CR and LF), counted in the page without
// handing the text over; and the number of EMBED (also the plug-ins), FORM, IMG, APPLET and SCRIPT
// elements.
struct PageCounts {
    qint64 characters = 0;
    qint64 words = 0;
    qint32 embeds = 0;
    qint32 forms = 0;
    qint32 images = 0;
    qint32 applets = 0;
    qint32 scripts = 0;
};

// One loaded HTML document, in an editor, a browser view or a hidden loader page. The handle
// belongs to that document: once the page has loaded another one, every call raises
// Errors::StaleObject. A loader's document keeps its hidden page alive as long as it is held.
class Document {
public:
    Document(std::shared_ptr<Bridge> bridge, QString token);

    // Whether this is still the page's current document.
    bool isValid() const;

    // Every element and comment in document order, starting with the HTML element; comments
    // carry the tag name "!". An element's sourceIndex is its index here.
    ElementCollection all() const;
    // all().length(), without handing the list over: after the first call, only a change of the
    // document's elements or comments makes the page count them again.
    qint32 allLength() const;
    // all().item(index), without handing the list over: the page keeps a hold on that node only.
    ElementPtr allItem(qint32 index) const;
    // The document's changes as one text: it stays the same while the document does not change
    // (changes counted from the end of its load), and differs from that of any other document;
    // "" while its changes are not counted (during its load, in a hidden loader).
    QString changeStamp() const;
    // The same for the changes of its outline: elements and comments that come or go, their
    // attributes and the comments' text; text typed into the page leaves it as it is.
    QString outlineStamp() const;
    // all() with each node's parent and properties (as Element::property reads them), in one
    // round trip for the whole document. With tag names given, only nodes of those tags ("!" for
    // comments) have their properties read; the others get empty texts. Without handles the list
    // gives tag names only (its items are not usable), and the page keeps no hold on its nodes for
    // it, which on a large page keeps the engine's work after each edit down.
    enum class Handles { With, Without };
    DocumentOutline outline(const QStringList& propertyNames, const QStringList& onlyTags = {},
                            Handles handles = Handles::With) const;
    ElementCollection images() const;
    // The images with one property of each (as ElementCollection::propertyOfEach reads it), in one
    // round trip.
    ElementCollection images(const QString& propertyName, QVariantList& values) const;
    PageMedia pageMedia() const;
    // Every image whose src attribute is one of the sources in from gets the source of the same
    // place in to, in one round trip; the number of images changed.
    qint32 rewriteImageSources(const QStringList& from, const QStringList& to) const;
    PageCounts pageCounts() const;
    // A and AREA elements with an href.
    ElementCollection links() const;
    // A elements with a name or an id.
    ElementCollection anchors() const;
    ElementCollection forms() const;
    // FRAME and IFRAME elements.
    ElementCollection frames() const;
    ElementCollection embeds() const;
    // The same elements as embeds().
    ElementCollection plugins() const;
    ElementCollection applets() const;
    ElementCollection scripts() const;
    // The elements of one tag name ("A"), without listing the whole document.
    ElementCollection elementsOfTag(const QString& tagName) const;

    ElementPtr body() const;
    ElementPtr documentElement() const;
    ElementPtr activeElement() const;
    ElementPtr elementFromPoint(int x, int y) const;
    // The selected control, else the innermost element holding the caret or the focus end of the
    // selected text; nothing while the body holds no selection.
    ElementPtr elementAtCaret() const;
    // A new element (tag "COMMENT" or "!" makes a comment) that is valid before it is inserted.
    ElementPtr createElement(const QString& tagName);

    QString title() const;
    void setTitle(const QString& title);
    // A document property by its customary name, compared without regard to case (bgColor,
    // fgColor, linkColor, vlinkColor, alinkColor, title, URL).
    QVariant property(const QString& name) const;
    void setProperty(const QString& name, const QVariant& value);

    SelectionPtr selection() const;

    const QString& token() const { return m_token; }
    const std::shared_ptr<Bridge>& bridge() const { return m_bridge; }

private:
    QVariant call(const QString& function, const QVariantList& arguments = {}) const;
    ElementCollection collection(const QString& kind) const;

    std::shared_ptr<Bridge> m_bridge;
    QString m_token;
};

} // namespace Platform::Html
