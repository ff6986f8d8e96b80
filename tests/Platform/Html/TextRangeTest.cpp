// Text ranges against the real engine: searching with the whole-word and case flags in both
// directions, moving by units, the text and HTML of a range and replacing it.
#include "Platform/Html/TextRange.h"
#include "Platform/Html/Document.h"
#include "Platform/Html/Element.h"
#include "Platform/Html/Selection.h"
#include "support/HtmlTestSupport.h"
#include "support/TestEnvironment.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace Platform::Html;

namespace {

const QString page =
    QStringLiteral("<html><body><p id=\"one\">The cat sat on the mat.</p>"
                   "<p id=\"two\">Concatenate the CAT and the <b id=\"b\">cat</b>.</p></body></html>");

class TextRangeTest : public TamselTest::EnvironmentTest {
protected:
    void SetUp() override { editor = HtmlTest::editorWithHtml(page); }
    TextRangePtr bodyRange() { return editor->DOM()->body()->createTextRange(); }
    std::unique_ptr<HtmlEditor> editor;
};

TEST_F(TextRangeTest, FindTextWithItsFlags) {
    struct Case {
        const char* name;
        const char* what;
        qint32 count;
        qint32 flags;
        int matches;             // how many times a search from the last match finds it
        const char* firstParent; // the element holding the first match
    };
    const Case cases[] = {
        {"any case, parts of words", "cat", 999999, 0, 4, "one"},
        {"whole words", "cat", 999999, 2, 3, "one"},
        {"match case", "CAT", 999999, 4, 1, "two"},
        {"whole word and case", "cat", 999999, 6, 2, "one"},
        {"backwards from the end", "cat", -999999, 0, 4, "b"},
        // The last match backwards is the text's first word: the search then ends.
        {"backwards to the text's start", "the", -999999, 0, 4, "two"},
        {"not there", "dog", 999999, 0, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TextRangePtr range = bodyRange();
        int found = 0;
        QString firstParent;
        while (range->findText(QString::fromLatin1(c.what), c.count, c.flags)) {
            EXPECT_EQ(range->text().toLower(), QString::fromLatin1(c.what).toLower());
            if (found++ == 0)
                firstParent = range->parentElement()->id();
            range->collapse(c.count > 0 ? false : true);
            ASSERT_LT(found, 10);
        }
        EXPECT_EQ(found, c.matches);
        EXPECT_EQ(firstParent, QString::fromLatin1(c.firstParent));
    }
}

TEST_F(TextRangeTest, TheSearchOfTheFindDialog) {
    // Collapse, move one character, search on: every match once, then nothing.
    const TextRangePtr range = bodyRange();
    QStringList parents;
    bool fresh = true;
    for (int i = 0; i < 6; ++i) {
        if (!fresh) {
            range->collapse(true);
            range->move(QStringLiteral("character"), 1);
        }
        if (!range->findText(QStringLiteral("the"), 999999, 2))
            break;
        fresh = false;
        range->select();
        parents.append(range->parentElement()->id());
    }
    EXPECT_EQ(parents, QStringList({QStringLiteral("one"), QStringLiteral("one"), QStringLiteral("two"),
                                    QStringLiteral("two")}));
    EXPECT_EQ(editor->DOM()->selection()->type(), QStringLiteral("Text"));
}

TEST_F(TextRangeTest, MovingByUnits) {
    const TextRangePtr range = bodyRange();
    range->collapse(true);
    EXPECT_EQ(range->moveEnd(QStringLiteral("word"), 2), 2);
    EXPECT_EQ(range->text(), QStringLiteral("The cat"));
    EXPECT_EQ(range->moveStart(QStringLiteral("character"), 4), 4);
    EXPECT_EQ(range->text(), QStringLiteral("cat"));
    EXPECT_EQ(range->move(QStringLiteral("textedit"), 1), 1);
    EXPECT_EQ(range->text(), QString());
    EXPECT_EQ(range->move(QStringLiteral("character"), 1), 0); // at the end already
    EXPECT_EQ(range->move(QStringLiteral("character"), -3), -3);
    EXPECT_EQ(range->moveEnd(QStringLiteral("character"), 3), 3);
    EXPECT_EQ(range->text(), QStringLiteral("at."));
}

TEST_F(TextRangeTest, TextAndHtmlOfARange) {
    const TextRangePtr range = bodyRange();
    EXPECT_EQ(range->text(), QStringLiteral("The cat sat on the mat.\r\nConcatenate the CAT and the cat."));
    const TextRangePtr two = bodyRange();
    two->moveToElementText(HtmlTest::byId(*editor, QStringLiteral("two")));
    EXPECT_EQ(two->htmlText(), QStringLiteral("Concatenate the CAT and the <b id=\"b\">cat</b>."));
    EXPECT_EQ(two->parentElement()->id(), QStringLiteral("two"));

    const TextRangePtr copy = two->duplicate();
    ASSERT_TRUE(copy->findText(QStringLiteral("CAT"), 999999, 4));
    copy->setText(QStringLiteral("DOG"));
    EXPECT_EQ(copy->text(), QStringLiteral("DOG"));
    EXPECT_EQ(HtmlTest::byId(*editor, QStringLiteral("two"))->innerText(),
              QStringLiteral("Concatenate the DOG and the cat."));
    EXPECT_TRUE(editor->IsDirty());
}

TEST_F(TextRangeTest, PasteHtmlReplacesTheRangeAndCollapsesBehindIt) {
    const TextRangePtr range = bodyRange();
    ASSERT_TRUE(range->findText(QStringLiteral("sat")));
    range->pasteHTML(QStringLiteral("<i id=\"i\">lay</i>"));
    EXPECT_EQ(HtmlTest::byId(*editor, QStringLiteral("one"))->innerHTML(),
              QStringLiteral("The cat <i id=\"i\">lay</i> on the mat."));
    EXPECT_EQ(range->text(), QString());
    range->pasteHTML(QStringLiteral("!"));
    EXPECT_EQ(HtmlTest::byId(*editor, QStringLiteral("one"))->innerText(),
              QStringLiteral("The cat lay! on the mat."));
}

// A change made through the document, with no key or mouse press, is a display change too: the
// editor's owner learns of it and marks its page changed.
TEST_F(TextRangeTest, APasteIsReportedAsADisplayChange) {
    QSignalSpy changes(editor.get(), &HtmlEditor::DisplayChanged);
    const TextRangePtr range = bodyRange();
    ASSERT_TRUE(range->findText(QStringLiteral("sat")));
    range->pasteHTML(QStringLiteral("<i>lay</i>"));
    EXPECT_TRUE(editor->IsDirty());
    EXPECT_TRUE(HtmlTest::waitUntil([&] { return changes.count() > 0; }));
}

// A reader's text: runs of blanks of any kind become one space, none at the start of a line; a
// line break between blocks; a space between cells; preformatted text as it stands.
TEST_F(TextRangeTest, BlanksCollapseAsAReaderSeesThem) {
    struct Case {
        const char* name;
        const char* body;
        const char* text;
    };
    const Case cases[] = {
        {"tab, line feed and spaces", "<p>a \t\n b</p>", "a b"},
        {"no blank at a line's start", "<p>  lead</p><p>\tnext  one</p>", "lead\r\nnext one"},
        {"no-break spaces", "<p>a&nbsp;&nbsp;b &nbsp;c</p>", "a b c"},
        {"an ideographic space", "<p>a\u3000b</p>", "a b"},
        {"one space between inline elements", "<b>a</b> <i>b</i>", "a b"},
        {"text after a block", "<p>one</p> two", "one\r\ntwo"},
        {"cells", "<table><tr><td>a</td><td> b</td></tr><tr><td>c</td></tr></table>", "a b\r\nc"},
        {"preformatted", "<pre>x  \n y</pre>", "x  \n y"},
        {"preformatted in a cell", "<table><tr><td>x</td><td><pre>a  b</pre></td></tr></table>", "x\r\na  b"},
        {"scripts and style sheets unread", "<p>a<script>x()</script>b</p><style>p {}</style><p>c</p>",
         "ab\r\nc"},
        {"a line break", "<p>a<br>b<br></p><p>c</p>", "a\r\nb\r\nc"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        editor->setDocumentHTML(QStringLiteral("<html><body>") + QString::fromUtf8(c.body) +
                                QStringLiteral("</body></html>"));
        editor->waitWhileBusy();
        EXPECT_EQ(bodyRange()->text(), QString::fromUtf8(c.text));
    }
}

TEST_F(TextRangeTest, ReplaceAllReplacesEachMatchOnceFromTheRangeOn) {
    struct Case {
        const char* name;
        const char* what;
        const char* by;
        qint32 flags;
        bool backwards;
        const char* from; // the range starts at (forwards) or ends behind (backwards) this text
        int replaced;
        const char* text;
    };
    const Case cases[] = {
        {"every match, the replacement holding it", "cat", "catcat", 0, false, "", 4,
         "The catcat sat on the mat.\r\nConcatcatenate the catcat and the catcat."},
        {"whole words and case", "cat", "dog", 6, false, "", 2,
         "The dog sat on the mat.\r\nConcatenate the CAT and the dog."},
        {"forwards from the second paragraph", "the", "a", 0, false, "Concatenate", 2,
         "The cat sat on the mat.\r\nConcatenate a CAT and a cat."},
        {"backwards to the text's start", "the", "A", 0, true, "mat", 2,
         "A cat sat on A mat.\r\nConcatenate the CAT and the cat."},
        {"not there", "dog", "x", 0, false, "", 0,
         "The cat sat on the mat.\r\nConcatenate the CAT and the cat."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        editor->setDocumentHTML(page);
        editor->waitWhileBusy();
        const TextRangePtr range = bodyRange();
        if (*c.from) {
            ASSERT_TRUE(range->findText(QString::fromLatin1(c.from)));
            range->collapse(!c.backwards);
        }
        EXPECT_EQ(
            range->replaceAll(QString::fromLatin1(c.what), QString::fromLatin1(c.by), c.flags, c.backwards),
            c.replaced);
        EXPECT_EQ(bodyRange()->text(), QString::fromLatin1(c.text));
    }
}

} // namespace
