// The document object model over the bridge, against the real engine: the all collection in
// document order with comments, attributes, properties by their customary names, HTML of
// elements, and handles that outlive their elements.
#include "Platform/ComError.h"
#include "Platform/Html/Document.h"
#include "Platform/Html/Element.h"
#include "Platform/Html/ElementCollection.h"
#include "Platform/Html/HtmlErrors.h"
#include "Platform/Html/TextRange.h"
#include "support/ErrorOf.h"
#include "support/HtmlTestSupport.h"
#include "support/TestEnvironment.h"

#include <QStringList>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

using namespace Platform::Html;
using Platform::ComError;

namespace {

class DocumentModelTest : public TamselTest::EnvironmentTest {
protected:
    void SetUp() override {
        editor = HtmlTest::editorWithFile(HtmlTest::fixture(QStringLiteral("dom-fixture.htm")));
        document = editor->DOM();
        ASSERT_TRUE(document);
    }
    ElementPtr byId(const QString& id) { return HtmlTest::byId(*editor, id); }

    std::unique_ptr<HtmlEditor> editor;
    DocumentPtr document;
};

using TamselTest::errorOf;

TEST_F(DocumentModelTest, AllListsElementsAndCommentsInDocumentOrder) {
    const QStringList expected =
        QStringLiteral("HTML HEAD TITLE ! META SCRIPT BODY H1 P B A A ! TABLE TBODY TR TD TD "
                       "TR TD TD FORM INPUT INPUT SELECT OPTION OPTION IMG A IMG")
            .split(QLatin1Char(' '));
    const ElementCollection all = document->all();
    QStringList tags;
    for (int i = 0; i < all.length(); ++i)
        tags.append(all.tagNameAt(i));
    EXPECT_EQ(tags, expected);

    // sourceIndex is the position in all, for elements and comments alike.
    for (int i : {0, 3, 12, 17, 29}) {
        SCOPED_TRACE(i);
        EXPECT_EQ(all.item(i)->sourceIndex(), i);
        EXPECT_EQ(all.item(i)->tagName(), expected.at(i));
    }
    EXPECT_EQ(all.item(3)->property(QStringLiteral("text")).toString(), QStringLiteral("<!-- head note -->"));
    // One property of every element in one call reads what each element gives.
    const QVariantList ids = all.propertyOfEach(QStringLiteral("id"));
    ASSERT_EQ(ids.size(), all.length());
    for (int i = 0; i < all.length(); ++i)
        EXPECT_EQ(ids.at(i).toString(), all.item(i)->property(QStringLiteral("id")).toString()) << i;
    EXPECT_EQ(all.tags(QStringLiteral("IMG")).propertyOfEach(QStringLiteral("src")),
              QVariantList({QStringLiteral("media/photo.gif"), QStringLiteral("media/logo.gif")}));
    EXPECT_EQ(all.tags(QStringLiteral("td")).length(), 4);
    EXPECT_EQ(all.tags(QStringLiteral("!")).length(), 2);
    EXPECT_EQ(all.item(all.length()), nullptr);
    EXPECT_EQ(all.item(-1), nullptr);
    // One node of all, asked for by its place, is the same node.
    for (int i : {0, 3, 12, 17, 29}) {
        SCOPED_TRACE(i);
        const ElementPtr item = document->allItem(i);
        ASSERT_TRUE(item);
        EXPECT_TRUE(item->isSameElement(*all.item(i)));
        EXPECT_EQ(item->sourceIndex(), i);
    }
    EXPECT_EQ(document->allItem(all.length()), nullptr);
    EXPECT_EQ(document->allItem(-1), nullptr);
}

TEST_F(DocumentModelTest, CollectionsOfTheDocument) {
    const auto ids = [](const ElementCollection& c) {
        QStringList list;
        for (const ElementPtr& e : c.toList())
            list.append(e->tagName() + QLatin1Char(':') +
                        e->getAttribute(QStringLiteral("id"))
                            .value_or(e->getAttribute(QStringLiteral("name")).value_or(QString())));
        return list;
    };
    EXPECT_EQ(ids(document->images()),
              QStringList({QStringLiteral("IMG:photo"), QStringLiteral("IMG:logo")}));
    // The images with their sources in one answer: the same elements, each with its own source.
    QVariantList sources;
    const ElementCollection images = document->images(QStringLiteral("src"), sources);
    EXPECT_EQ(ids(images), ids(document->images()));
    EXPECT_EQ(sources, document->images().propertyOfEach(QStringLiteral("src")));
    EXPECT_EQ(sources, QVariantList({QStringLiteral("media/photo.gif"), QStringLiteral("media/logo.gif")}));
    images.item(1)->setAttribute(QStringLiteral("src"), QStringLiteral("media/other.gif"));
    EXPECT_EQ(document->images().item(1)->getAttribute(QStringLiteral("src")),
              std::optional<QString>(QStringLiteral("media/other.gif")));
    EXPECT_EQ(document->links().length(), 2);
    // Anchors are the A elements with a name or an id, links among them.
    EXPECT_EQ(ids(document->anchors()),
              QStringList({QStringLiteral("A:nextlink"), QStringLiteral("A:bookmark")}));
    EXPECT_EQ(ids(document->forms()), QStringList({QStringLiteral("FORM:order")}));
    EXPECT_EQ(document->scripts().length(), 1);
    EXPECT_EQ(document->frames().length(), 0);
    EXPECT_EQ(document->body()->tagName(), QStringLiteral("BODY"));
    EXPECT_EQ(document->title(), QStringLiteral("Fixture Page"));
    // The elements of one tag are those of all with that tag, in the same order; picked by their
    // places, the ones asked for.
    for (const QString& tag : {QStringLiteral("A"), QStringLiteral("td"), QStringLiteral("Img")}) {
        SCOPED_TRACE(tag.toStdString());
        EXPECT_EQ(ids(document->elementsOfTag(tag)), ids(document->all().tags(tag)));
    }
    const ElementCollection links = document->elementsOfTag(QStringLiteral("A"));
    ASSERT_EQ(links.length(), 3);
    const ElementCollection picked = links.at({2, 7, 0, -1});
    ASSERT_EQ(picked.length(), 2);
    EXPECT_TRUE(picked.item(0)->isSameElement(*links.item(2)));
    EXPECT_TRUE(picked.item(1)->isSameElement(*links.item(0)));
    EXPECT_EQ(errorOf([&] { document->elementsOfTag(QStringLiteral("a b")); }),
              Platform::ErrorNumbers::E_INVALIDARG);
}

TEST_F(DocumentModelTest, AttributesTellAbsentFromEmpty) {
    const ElementPtr qty = document->forms().item(0)->children().item(0);
    ASSERT_EQ(qty->tagName(), QStringLiteral("INPUT"));
    EXPECT_EQ(qty->getAttribute(QStringLiteral("value")), std::optional<QString>(QString()));
    EXPECT_EQ(qty->getAttribute(QStringLiteral("maxlength")), std::nullopt);
    EXPECT_EQ(qty->getAttribute(QStringLiteral("NAME")), std::optional<QString>(QStringLiteral("qty")));

    qty->setAttribute(QStringLiteral("maxLength"), QStringLiteral("4"));
    EXPECT_EQ(qty->getAttribute(QStringLiteral("maxlength")), std::optional<QString>(QStringLiteral("4")));
    EXPECT_TRUE(qty->removeAttribute(QStringLiteral("maxlength")));
    EXPECT_FALSE(qty->removeAttribute(QStringLiteral("maxlength")));
    EXPECT_EQ(qty->getAttribute(QStringLiteral("maxlength")), std::nullopt);
}

TEST_F(DocumentModelTest, PropertiesByTheirCustomaryNames) {
    const ElementPtr photo = byId(QStringLiteral("photo"));
    ASSERT_TRUE(photo);
    struct Case {
        const char* name;
        QVariant expected;
    };
    const Case cases[] = {
        {"Src", QStringLiteral("media/photo.gif")}, // as written, not resolved against the page
        {"SRC", QStringLiteral("media/photo.gif")},
        {"width", QStringLiteral("120")},
        {"Height", QStringLiteral("40%")},
        {"dynsrc", QString()},
        {"alt", QString()},
        {"id", QStringLiteral("photo")},
        {"tagName", QStringLiteral("IMG")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(photo->property(QString::fromLatin1(c.name)).toString(), c.expected.toString());
    }
    EXPECT_EQ(byId(QStringLiteral("nextlink"))->property(QStringLiteral("HREF")).toString(),
              QStringLiteral("pages/next.htm"));
    EXPECT_EQ(document->forms().item(0)->property(QStringLiteral("Action")).toString(),
              QStringLiteral("submit.cgi"));
    EXPECT_EQ(document->body()->property(QStringLiteral("bgColor")).toString(), QStringLiteral("#ffffff"));
    EXPECT_EQ(document->property(QStringLiteral("BGCOLOR")).toString(), QStringLiteral("#ffffff"));

    const ElementPtr gift = document->forms().item(0)->children().item(1);
    EXPECT_EQ(gift->property(QStringLiteral("CHECKED")), QVariant(true));
    gift->setProperty(QStringLiteral("checked"), QStringLiteral("false"));
    EXPECT_EQ(gift->property(QStringLiteral("Checked")), QVariant(false));

    const ElementPtr size = document->forms().item(0)->children().item(2);
    const ElementCollection options = size->property(QStringLiteral("Options")).value<ElementCollection>();
    ASSERT_EQ(options.length(), 2);
    EXPECT_EQ(options.item(1)->property(QStringLiteral("Text")).toString(), QStringLiteral("Large"));
    EXPECT_EQ(options.item(1)->property(QStringLiteral("selected")), QVariant(true));

    const ElementPtr grid = byId(QStringLiteral("grid"));
    grid->setProperty(QStringLiteral("Align"), QStringLiteral("right"));
    EXPECT_EQ(grid->getAttribute(QStringLiteral("align")), std::optional<QString>(QStringLiteral("right")));
    // A table's caption comes as an element once there is one.
    EXPECT_FALSE(grid->property(QStringLiteral("caption")).value<ElementPtr>());
    grid->invoke(QStringLiteral("createCaption"));
    const ElementPtr caption = grid->property(QStringLiteral("caption")).value<ElementPtr>();
    ASSERT_TRUE(caption);
    EXPECT_EQ(caption->tagName(), QStringLiteral("CAPTION"));
}

TEST_F(DocumentModelTest, InnerAndOuterHtml) {
    const ElementPtr intro = byId(QStringLiteral("intro"));
    EXPECT_EQ(intro->innerText(), QStringLiteral("Some bold text and a link."));
    EXPECT_EQ(intro->innerHTML(), QStringLiteral("Some <b>bold</b> text and a <a href=\"pages/next.htm\" "
                                                 "id=\"nextlink\">link</a>."));
    intro->setInnerText(QStringLiteral("a < b"));
    EXPECT_EQ(intro->innerHTML(), QStringLiteral("a &lt; b"));
    intro->insertAdjacentHTML(QStringLiteral("beforeEnd"), QStringLiteral("<i>tail</i>"));
    intro->insertAdjacentHTML(QStringLiteral("BeforeBegin"), QStringLiteral("<hr id=\"rule\">"));
    EXPECT_EQ(intro->outerHTML(), QStringLiteral("<p id=\"intro\">a &lt; b<i>tail</i></p>"));
    EXPECT_TRUE(byId(QStringLiteral("rule")));
    EXPECT_EQ(errorOf([&] { intro->insertAdjacentHTML(QStringLiteral("inside"), QStringLiteral("x")); }),
              Platform::ErrorNumbers::E_INVALIDARG);
}

TEST_F(DocumentModelTest, AReplacedElementReportsItselfStale) {
    const ElementPtr photo = byId(QStringLiteral("photo"));
    const int count = document->all().length();
    photo->setOuterHTML(QStringLiteral("<hr id=\"photo-rule\">"));
    EXPECT_FALSE(photo->isValid());
    EXPECT_EQ(errorOf([&] { photo->property(QStringLiteral("src")); }), Errors::StaleObject);
    EXPECT_EQ(errorOf([&] { photo->setAttribute(QStringLiteral("alt"), QStringLiteral("x")); }),
              Errors::StaleObject);
    EXPECT_EQ(errorOf([&] { photo->outerHTML(); }), Errors::StaleObject);
    EXPECT_EQ(document->all().length(), count);
    EXPECT_TRUE(byId(QStringLiteral("photo-rule")));

    // The body, the head and the root cannot be replaced; that refusal has a number of its own.
    const ElementPtr body = document->body();
    EXPECT_EQ(errorOf([&] { body->setOuterHTML(QStringLiteral("<body></body>")); }),
              Errors::ReplacementRefused);
    EXPECT_EQ(errorOf([&] { document->all().item(0)->setOuterHTML(QStringLiteral("<p>")); }),
              Errors::ReplacementRefused);
    EXPECT_TRUE(body->isValid());
}

TEST_F(DocumentModelTest, HandlesOfAnEarlierDocumentAreStale) {
    const ElementPtr intro = byId(QStringLiteral("intro"));
    editor->setDocumentHTML(QStringLiteral("<html><body><p id=\"intro\">new</p></body></html>"));
    editor->waitWhileBusy();
    EXPECT_FALSE(document->isValid());
    EXPECT_FALSE(intro->isValid());
    EXPECT_EQ(errorOf([&] { intro->innerText(); }), Errors::StaleObject);
    EXPECT_EQ(errorOf([&] { document->all(); }), Errors::StaleObject);
    EXPECT_EQ(HtmlTest::byId(*editor, QStringLiteral("intro"))->innerText(), QStringLiteral("new"));
}

// The outline is all with each node's parent and the asked properties; without handles it lists
// the same, only its items cannot be used.
TEST_F(DocumentModelTest, TheOutlineWithAndWithoutHandles) {
    const QStringList names{QStringLiteral("id"), QStringLiteral("src")};
    const QStringList tags{QStringLiteral("IMG"), QStringLiteral("P")};
    const ElementCollection all = document->all();
    const DocumentOutline with = document->outline(names, tags);
    const DocumentOutline without = document->outline(names, tags, Document::Handles::Without);
    ASSERT_EQ(with.all.length(), all.length());
    ASSERT_EQ(without.all.length(), all.length());
    EXPECT_EQ(without.parents, with.parents);
    EXPECT_EQ(without.properties, with.properties);
    for (int i = 0; i < all.length(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(without.all.tagNameAt(i), all.tagNameAt(i));
        const qint32 parent = with.parents.at(i);
        const ElementPtr parentElement = all.item(i)->parentElement();
        EXPECT_EQ(parent, parentElement ? parentElement->sourceIndex() : -1);
    }
    const int photo = byId(QStringLiteral("photo"))->sourceIndex();
    EXPECT_EQ(with.properties.at(photo),
              QStringList({QStringLiteral("photo"), QStringLiteral("media/photo.gif")}));
    EXPECT_EQ(with.all.item(photo)->sourceIndex(), photo);
    EXPECT_EQ(errorOf([&] { without.all.item(photo)->sourceIndex(); }), Errors::StaleObject);

    // Texts come as the page holds them: quotes, backslashes, line breaks, characters beyond the
    // basic plane and a lone surrogate.
    const QString odd = QStringLiteral("a\"b\\c\n\u00e9") + QString::fromUtf16(u"\U0001F600") +
                        QChar(0xD800) + QStringLiteral("z");
    byId(QStringLiteral("photo"))->setAttribute(QStringLiteral("id"), odd);
    const DocumentOutline again = document->outline(names, tags, Document::Handles::Without);
    EXPECT_EQ(again.properties.at(photo).value(0), odd);
}

// A comment before the root element is not part of all, and moves neither the number of the
// others nor their places.
TEST_F(DocumentModelTest, ACommentBeforeTheRootIsNotCounted) {
    editor->setDocumentHTML(
        QStringLiteral("<!-- before --><html><body><!-- in --><p id=\"p\">x<!-- last --></p></body></html>"));
    editor->waitWhileBusy();
    const DocumentPtr page = editor->DOM();
    ASSERT_TRUE(page);
    const ElementCollection all = page->all();
    QStringList tags;
    for (int i = 0; i < all.length(); ++i)
        tags.append(all.tagNameAt(i));
    EXPECT_EQ(tags, QStringLiteral("HTML HEAD BODY ! P !").split(QLatin1Char(' ')));
    EXPECT_EQ(page->allLength(), all.length());
    const QVariantList places = all.propertyOfEach(QStringLiteral("sourceIndex"));
    ASSERT_EQ(places.size(), all.length());
    for (int i = 0; i < all.length(); ++i)
        EXPECT_EQ(places.at(i).toInt(), i) << all.tagNameAt(i).toStdString();
}

// Walking back in document order from an element to the nearest one of some tags finds what a walk
// back through all finds.
TEST_F(DocumentModelTest, WalkingBackFindsTheNearestEarlierElementOfTheTags) {
    const ElementCollection all = document->all();
    struct Case {
        int start;
        QStringList tags;
        bool inclusive;
        int expected; // -1: none
    };
    const std::vector<Case> cases{
        {17, {QStringLiteral("TR")}, false, 15},
        {16, {QStringLiteral("TR")}, true, 15},
        {15, {QStringLiteral("TR")}, true, 15},
        {15, {QStringLiteral("TR")}, false, -1},
        {12, {QStringLiteral("!")}, false, 3},
        {12, {QStringLiteral("!")}, true, 12},
        {29, {QStringLiteral("A"), QStringLiteral("TABLE")}, false, 28},
        {27, {QStringLiteral("A"), QStringLiteral("TABLE")}, false, 13},
        {0, {QStringLiteral("HTML")}, false, -1},
        {6, {QStringLiteral("body")}, true, -1}, // tag names as tagName gives them
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start);
        // The walk back through all, as a reference.
        int reference = -1;
        for (int i = c.inclusive ? c.start : c.start - 1; i >= 0 && reference < 0; --i)
            if (c.tags.contains(all.tagNameAt(i)))
                reference = i;
        EXPECT_EQ(reference, c.expected);
        const ElementPtr found = all.item(c.start)->previousOfTags(c.tags, c.inclusive);
        EXPECT_EQ(found ? found->sourceIndex() : -1, c.expected);
    }
    // An element not yet in the page has nothing before it; one taken out of it is stale.
    EXPECT_EQ(document->createElement(QStringLiteral("TR"))->previousOfTags({QStringLiteral("TR")}, true),
              nullptr);
    const ElementPtr cell = byId(QStringLiteral("c22"));
    cell->parentElement()->setInnerHTML(QString());
    EXPECT_THROW(cell->previousOfTags({QStringLiteral("TR")}, true), ComError);
}

TEST_F(DocumentModelTest, CreatedElementsAndComments) {
    const ElementPtr script = document->createElement(QStringLiteral("SCRIPT"));
    ASSERT_TRUE(script);
    EXPECT_TRUE(script->isValid()); // before it is inserted
    script->setProperty(QStringLiteral("text"), QStringLiteral("var x = 1;"));
    script->setProperty(QStringLiteral("type"), QStringLiteral("text/javascript"));
    const ElementPtr inserted =
        document->body()->insertAdjacentElement(QStringLiteral("beforeBegin"), script);
    ASSERT_TRUE(inserted);
    EXPECT_TRUE(inserted->isSameElement(*script));
    inserted->setProperty(QStringLiteral("id"), QStringLiteral("added"));
    EXPECT_EQ(inserted->parentElement()->tagName(), QStringLiteral("HTML"));

    const ElementPtr comment = document->createElement(QStringLiteral("COMMENT"));
    EXPECT_EQ(comment->tagName(), QStringLiteral("!"));
    comment->setProperty(QStringLiteral("text"), QStringLiteral("a note"));
    byId(QStringLiteral("top"))->insertAdjacentElement(QStringLiteral("afterEnd"), comment);
    EXPECT_EQ(comment->property(QStringLiteral("text")).toString(), QStringLiteral("<!--a note-->"));
    EXPECT_EQ(comment->sourceIndex(), byId(QStringLiteral("top"))->sourceIndex() + 1);
    EXPECT_TRUE(editor->DocumentHTML().contains(QStringLiteral("<h1 id=\"top\">Heading</h1><!--a note-->")));
}

TEST_F(DocumentModelTest, ParentsChildrenAndContainment) {
    const ElementPtr c22 = byId(QStringLiteral("c22"));
    const ElementPtr grid = byId(QStringLiteral("grid"));
    EXPECT_EQ(c22->parentElement()->tagName(), QStringLiteral("TR"));
    EXPECT_TRUE(grid->contains(c22));
    EXPECT_TRUE(grid->contains(grid));
    EXPECT_FALSE(c22->contains(grid));
    EXPECT_FALSE(document->all().item(0)->parentElement());
    const ElementCollection children = document->body()->children();
    EXPECT_EQ(children.item(3)->tagName(), QStringLiteral("!")); // comments are children too

    c22->setStyle(QStringLiteral("z-index"), QStringLiteral("3"));
    c22->setStyle(QStringLiteral("Position"), QStringLiteral("relative"));
    EXPECT_EQ(c22->style(QStringLiteral("zIndex")), QStringLiteral("3"));
    EXPECT_EQ(c22->getAttribute(QStringLiteral("style")),
              std::optional<QString>(QStringLiteral("z-index: 3; position: relative;")));
}

TEST_F(DocumentModelTest, PageScriptsNeverRanInTheEditor) {
    EXPECT_EQ(editor->DocumentTitle(), QStringLiteral("Fixture Page"));
    EXPECT_FALSE(byId(QStringLiteral("written")));
}

// The places of elements and their number are kept between changes of the document's elements;
// each kind of change gives the document a new change stamp, and those that change what lists
// and explorers show (elements and comments that come or go, attributes, comments' text) a new
// outline stamp too, text alone does not.
TEST_F(DocumentModelTest, PlacesAndStampsFollowEveryChange) {
    struct Change {
        const char* what;
        std::function<void()> make;
        bool changes;
        bool outline;
    };
    const std::vector<Change> changes{
        {"reading", [&] { byId(QStringLiteral("c11"))->innerText(); }, false, false},
        {"text of a cell",
         [&] {
             byId(QStringLiteral("c11"))->setProperty(QStringLiteral("innerText"), QStringLiteral("uno"));
         },
         true, false},
        {"an attribute",
         [&] { byId(QStringLiteral("c12"))->setAttribute(QStringLiteral("title"), QStringLiteral("2")); },
         true, true},
        {"an element added",
         [&] {
             byId(QStringLiteral("top"))
                 ->insertAdjacentHTML(QStringLiteral("afterEnd"), QStringLiteral("<p id=\"new\">new</p>"));
         },
         true, true},
        {"a comment's text",
         [&] {
             document->all()
                 .tags(QStringLiteral("!"))
                 .item(1)
                 ->setProperty(QStringLiteral("text"), QStringLiteral("changed"));
         },
         true, true},
        {"an element removed",
         [&] { byId(QStringLiteral("photo"))->setProperty(QStringLiteral("outerHTML"), QString()); }, true,
         true},
        {"a comment added",
         [&] {
             byId(QStringLiteral("grid"))
                 ->insertAdjacentHTML(QStringLiteral("beforeBegin"), QStringLiteral("<!-- new -->"));
         },
         true, true},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        const QString before = document->changeStamp();
        const QString outlineBefore = document->outlineStamp();
        // Asked for before the change, the places are kept until it comes.
        EXPECT_EQ(byId(QStringLiteral("logo"))->sourceIndex(), document->all().length() - 1);
        change.make();
        EXPECT_EQ(document->changeStamp() != before, change.changes);
        EXPECT_EQ(document->outlineStamp() != outlineBefore, change.outline);
        const ElementCollection all = document->all();
        EXPECT_EQ(document->allLength(), all.length());
        const QVariantList places = all.propertyOfEach(QStringLiteral("sourceIndex"));
        ASSERT_EQ(places.size(), all.length());
        for (int i = 0; i < all.length(); ++i)
            EXPECT_EQ(places.at(i).toInt(), i) << all.tagNameAt(i).toStdString();
    }
    // Another document of the same view has stamps of its own.
    const QString stamp = document->changeStamp();
    editor->setDocumentHTML(QStringLiteral("<html><body><p>other</p></body></html>"));
    editor->waitWhileBusy();
    EXPECT_NE(editor->DOM()->changeStamp(), stamp);
    EXPECT_EQ(editor->DOM()->allLength(), 4);
}

// The page's counts in one answer are what the body's text range and the collections say: the
// length of the range's text and its words (runs of characters other than a space, a tab, CR and
// LF), on pages where the text has line breaks, collapsed blanks, cells, preformatted text (with
// blanks before its line breaks, tabs and a CR of its own), blanks and breaks at its end, comments
// and hidden script text, and on pages without a body or with a frameset. The counts worked out
// from the page's written text are the same, also where that text is not the text itself: raw
// text (markup in it counts as text), text with references, newlines the writer adds, server
// script blocks (a comment to the page, but text in a TEXTAREA), templates (nothing), SVG and
// MathML (whose SCRIPT, STYLE and TITLE are text), and attribute values holding ">" and quotes.
// The page's media in one answer count the same elements.
class DocumentPageCountsTest : public TamselTest::EnvironmentTest {};

qint64 blankSeparatedWords(const QString& text) {
    qint64 words = 0;
    bool inWord = false;
    for (const QChar c : text) {
        const bool blank = c == u' ' || c == u'\t' || c == u'\r' || c == u'\n';
        if (!blank && !inWord)
            ++words;
        inWord = !blank;
    }
    return words;
}

TEST_F(DocumentPageCountsTest, TheSameAsTheBodysTextRangeAndTheCollections) {
    const char* const pages[] = {
        "<html><head><title>T</title><script>var hidden = 1;</script></head><body><h1>Head  line</h1>"
        "<p>one\n  two&nbsp; three</p><table><tr><td>a</td><td>b <b>c</b></td></tr><tr><th>d</th></tr>"
        "</table><pre>  kept\n  as is</pre><br><div>last <style>p{}</style>word </div>"
        "<img src=a.gif><img src=b.gif><form></form><embed src=e.swf><applet code=A.class></applet>"
        "<script>var x;</script><textarea>t  a</textarea></body></html>",
        "<html><body></body></html>",
        "<html><frameset cols=\"50%,*\"><frame src=a.htm><frame src=b.htm></frameset></html>",
        "<html><body>   only   text   </body></html>",
        "<html><body><pre>a  \n\tb&#13;c &#13;\n  </pre><p>x <!-- note --> y</p><td>cell</td> <br> "
        "<div>  </div><pre>end   </pre></body></html>",
        "<html><body><p>one</p><p>  </p><br><br></body></html>",
        "<html><body><pre>   </pre></body></html>",
        "<html><body><pre>&#13;</pre><p>w</p><pre>tail \t&#13;</pre></body></html>",
        "<html><body><xmp><b>raw</b>  text</xmp><iframe>in &amp; frame</iframe><noembed>x<i>y</i></noembed>"
        "<p>a &lt;b&gt; &amp;amp; &#x41;&#66; caf\xe9\xa0 &nbsp;end</p></body></html>",
        "<html><body><pre>\n\nkept first</pre><listing>\n\nlisted</listing><textarea>\n\n t <% a %> "
        "&lt;%x%&gt;</textarea><textarea>plain</textarea></body></html>",
        "<html><body>a<% if (x > 1) { %>b<%-- note --%>c<?php echo 1; ?>d<?= $e ?>f</body></html>",
        "<html><body><template><p>never</p><template>deeper</template></template><p>after</p>"
        "<noscript><p>no script</p></noscript></body></html>",
        "<html><body><svg><title>svg title</title><style>s{}</style><text>svg text</text><foreignObject>"
        "<p>html in svg</p><table><tr><td>c</td></tr></table></foreignObject><script>t</script></svg>"
        "<math><mi>x</mi><mtext><b>bold</b></mtext><annotation-xml encoding=\"text/html\"><p>in</p>"
        "</annotation-xml></math><p>after</p></body></html>",
        "<html><body><a title='a > b \"q\"' href=\"x.htm?a=1&amp;b=2\">link</a><img alt=\"<p>\" src=x.gif>"
        "<br/><table><caption>cap</caption><tr><th>h</th><td>d</td></tr></table><hr><ul><li>one<li>two"
        "</ul></body></html>",
        "<html><head><title>t</title></head><body><p>one</p></body><!-- after --></html>tail <b>bold</b>",
        "<html><frameset rows=\"*,*\"><frame src=a.htm><noframes><p>No frames</p> here</noframes>"
        "</frameset></html>",
        "<html><body><p>start</p><plaintext>rest <b>is</b> text",
    };
    // Text beyond Latin-1, in UTF-8: blanks the page's scripts know beyond ASCII (and characters
    // that look blank but are not), alone, in runs, beside ASCII blanks and at the edges of the
    // text, also in preformatted text; characters of two UTF-16 units, as text and as references;
    // line ends written as CR LF and as references; and all of these in server script blocks.
    const char* const widePages[] = {
        "<html><body><p>\u2003lead\u3000ing\u00a0\u2028x \u205f\u202f\ty\ufeff</p><div>\u1680\u2000"
        "\u200a</div><p>zero\u200bwidth next\u0085line\u2029</p>\u3000<b>\u2003</b>\u00a0end</body></html>",
        "<html><body><pre>\u3000a\u2003 b\r\n\u00a0c\u2028\r\n</pre><textarea>\u2003t\r\n u\u3000"
        "</textarea><p>x\r\n\r\ny \r\n</p><pre>\u2003</pre></body></html>",
        "<html><body><p>a&#x2003;b&#12288;&#x1F600;&#128512;c &nbsp;&#xA0;d&#x85;e&#8232;f</p>"
        "<pre>&#x2003;&#13;&#10;g&#x1F600;\t&#13;</pre><p>&#x10FFFF;&#xD800;h</p></body></html>",
        "<html><body><p>\U0001F600 \U0001F600\U0001F600 a\U0001F600b</p><pre>\U0001F600\t\U0001F600 "
        "</pre><p>\U0001D49C\U0001D4B7</p><b>\U0001F600</b><i>\U0001F600</i>\u2003\U0001F600</body></html>",
        "<html><body><p>a <% x\u2003\U0001F600 %>\u2003b</p><textarea>\U0001F600<%= y\u3000%>\u3000"
        "</textarea><p><?php echo '<p>\u2003'; ?>c\r\n<%-- \U0001F600 --%>d</p><pre><% z %>\u2003 e"
        "</pre></body></html>",
    };
    QStringList all;
    for (const char* html : pages)
        all << QString::fromLatin1(html);
    for (const char* html : widePages)
        all << QString::fromUtf8(html);
    for (const QString& html : std::as_const(all)) {
        SCOPED_TRACE(html.toStdString());
        auto editor = HtmlTest::editorWithHtml(html);
        const DocumentPtr document = editor->DOM();
        ASSERT_TRUE(document);
        const ElementPtr body = document->body();
        const PageCounts counts = document->pageCounts();
        const QString text = body ? body->createTextRange()->text() : QString();
        EXPECT_EQ(counts.characters, text.size());
        EXPECT_EQ(counts.words, blankSeparatedWords(text));
        const HtmlView::WrittenMeasures written = editor->DocumentMeasures();
        EXPECT_EQ(written.body.characters, counts.characters) << editor->DocumentHTML().toStdString();
        EXPECT_EQ(written.body.words, counts.words);
        EXPECT_EQ(written.length, editor->DocumentHTML().size());
        const PageMedia media = document->pageMedia();
        EXPECT_EQ(media.embeds, counts.embeds);
        EXPECT_EQ(media.forms, counts.forms);
        EXPECT_EQ(media.images, counts.images);
        EXPECT_EQ(media.applets, counts.applets);
        EXPECT_EQ(media.scripts, counts.scripts);
        EXPECT_EQ(counts.embeds, document->embeds().length());
        EXPECT_EQ(counts.embeds, document->plugins().length());
        EXPECT_EQ(counts.forms, document->forms().length());
        EXPECT_EQ(counts.images, document->images().length());
        EXPECT_EQ(counts.applets, document->applets().length());
        EXPECT_EQ(counts.scripts, document->scripts().length());
    }
}

// A page's pictures in one answer name each source once, with the runs of images that have it:
// the reference of every image comes back in document order (its dynsrc when it has no source).
// Rewriting a source changes every image that has it, and nothing else.
TEST_F(DocumentPageCountsTest, MediaNameEachSourceOnceAndRewriteEveryImageOfIt) {
    auto editor = HtmlTest::editorWithHtml(QStringLiteral(
        "<html><body background=\"bg.gif\"><img src=a.gif><img src=a.gif><img src=b.gif><img dynsrc=m.avi>"
        "<img src=a.gif><img><table background=t.gif><tr><td background=c.gif>x</td></tr></table>"
        "<table background=empty.gif></table><img src=b.gif></body></html>"));
    const DocumentPtr document = editor->DOM();
    ASSERT_TRUE(document);
    const PageMedia media = document->pageMedia();
    EXPECT_EQ(media.frames, 0);
    EXPECT_EQ(media.body, QStringLiteral("bg.gif"));
    EXPECT_EQ(media.sources, QStringList({"a.gif", "b.gif", ""}));
    const QList<QPair<qint32, qint32>> runs{{0, 2}, {1, 1}, {2, 1}, {0, 1}, {2, 1}, {1, 1}};
    EXPECT_EQ(media.runs, runs);
    EXPECT_EQ(media.imageReferences(),
              QStringList({"a.gif", "a.gif", "b.gif", "m.avi", "a.gif", "", "b.gif"}));
    EXPECT_EQ(media.images, 7);
    EXPECT_EQ(media.tables, QStringList({"t.gif"}));
    EXPECT_EQ(media.cells, QStringList({"c.gif"}));

    EXPECT_EQ(document->rewriteImageSources({QStringLiteral("a.gif")}, {QStringLiteral("media/a.gif")}), 3);
    QStringList sources;
    for (const QVariant& source : document->images().propertyOfEach(QStringLiteral("src")))
        sources << source.toString();
    EXPECT_EQ(sources, QStringList({"media/a.gif", "media/a.gif", "b.gif", "", "media/a.gif", "", "b.gif"}));
    EXPECT_EQ(document->rewriteImageSources({}, {}), 0);
}

} // namespace
