// The page writer against the real engine: a page opened and saved without an edit comes back
// with the same content, twice in a row; characters its character set cannot hold become
// references only where HTML decodes them, and where it does not the save refuses.
#include "Platform/Html/PageWriter.h"
#include "Platform/ComError.h"
#include "Platform/Html/Document.h"
#include "Platform/Html/Element.h"
#include "Platform/Html/HtmlErrors.h"
#include "Platform/Html/PageText.h"
#include "support/HtmlTestSupport.h"
#include "support/TestEnvironment.h"

#include <QFile>
#include <functional>
#include <gtest/gtest.h>
#include <iterator>
#include <string>

using namespace Platform::Html;
using Platform::ComError;

namespace {

class PageWriterTest : public TamselTest::EnvironmentTest {
protected:
    // Opens the file in an editor and saves it under the name given.
    QByteArray openAndSave(const QString& file, const QString& savedName) {
        auto editor = HtmlTest::editorWithFile(file);
        const QString saved = env->path(savedName);
        editor->SaveDocument(saved);
        return TamselTest::readFile(saved);
    }
    QString copyOfFixture(const QString& name) {
        const QString copy = env->path(QStringLiteral("site/") + name);
        TamselTest::writeFile(copy,
                              TamselTest::readFile(HtmlTest::fixture(QStringLiteral("pagewriter/") + name)));
        return copy;
    }
};

TEST_F(PageWriterTest, APageOpenedAndSavedComesBackAsItWas) {
    // Each page is written as the writer writes: quoted attributes, lower-case tags, CR LF.
    const char* const pages[] = {
        "prolog.htm",       // comments, an XML declaration and a document type before the element
        "windows-1251.htm", // declared character sets, scripts in them, references for the rest
        "koi8-r.htm",
        "iso-8859-2.htm",
        "shift_jis.htm",
        "gb2312.htm",
        "euc-kr.htm",
        "quoted-charset.htm",        // charset='utf-8'
        "undeclared.htm",            // no declaration: the character set the file was decoded with
        "newlines.htm",              // blank lines at the start of pre, textarea and listing
        "utf-16.htm",                // a byte order mark
        "server-blocks.htm",         // server script blocks before the element, in tables, in attributes
        "attribute-blocks.htm",      // blocks holding their value's own quote, values without quotes
        "plaintext.htm",             // a plaintext element: the rest of the page is its text
        "script-comment-opener.htm", // a script whose "<!-- <script" makes it run to the page's end
        "pre-carriage-return.htm",   // "&#13;" at the start of a pre and in a value
    };
    for (const char* name : pages) {
        SCOPED_TRACE(name);
        const QString original = copyOfFixture(QString::fromLatin1(name));
        const QByteArray once = openAndSave(original, QStringLiteral("once.htm"));
        EXPECT_EQ(once.toStdString(), TamselTest::readFile(original).toStdString());
        const QByteArray twice =
            openAndSave(env->path(QStringLiteral("once.htm")), QStringLiteral("twice.htm"));
        EXPECT_EQ(twice.toStdString(), once.toStdString());
    }
}

TEST_F(PageWriterTest, FieldsThatTheParserMovedOutOfTheirFormKeepIt) {
    const QByteArray once =
        openAndSave(copyOfFixture(QStringLiteral("form-in-table.htm")), QStringLiteral("once.htm"));
    EXPECT_TRUE(once.contains("<form action=\"search.cgi\" method=\"get\" id=\"form1\"></form>"))
        << once.data();
    EXPECT_TRUE(once.contains("<input name=\"q\" form=\"form1\">")) << once.data();
    EXPECT_TRUE(once.contains("<select name=\"where\" form=\"form1\">")) << once.data();

    auto editor = HtmlTest::editorWithFile(env->path(QStringLiteral("once.htm")));
    const DocumentPtr document = editor->DOM();
    const ElementPtr field = document->all().tags(QStringLiteral("INPUT")).item(0);
    ASSERT_TRUE(field);
    const ElementPtr form = field->property(QStringLiteral("form")).value<ElementPtr>();
    ASSERT_TRUE(form);
    EXPECT_EQ(form->tagName(), QStringLiteral("FORM"));
    editor->SaveDocument(env->path(QStringLiteral("twice.htm")));
    EXPECT_EQ(TamselTest::readFile(env->path(QStringLiteral("twice.htm"))), once);
}

TEST_F(PageWriterTest, AFormsOwnIdIsNamedAndNoOtherIdIsTaken) {
    auto editor = HtmlTest::editorWithHtml(QStringLiteral(
        "<html><body><p id=\"form1\">x</p><table><form id=\"f\"><tr><td><input "
        "name=\"a\"></td></tr></form></table>"
        "<table><form><tr><td><textarea name=\"b\"></textarea></td></tr></form></table></body></html>"));
    const QString html = editor->DocumentHTML();
    EXPECT_TRUE(html.contains(QStringLiteral("<input name=\"a\" form=\"f\">"))) << html.toStdString();
    EXPECT_TRUE(html.contains(QStringLiteral("<form id=\"form2\"></form>"))) << html.toStdString();
    EXPECT_TRUE(html.contains(QStringLiteral("<textarea name=\"b\" form=\"form2\">"))) << html.toStdString();
}

TEST_F(PageWriterTest, TextLoadsAreWrittenInTheirDeclaredCharacterSet) {
    struct Case {
        const char* name;
        QString head;
        const char* encoding;
        QByteArray euro; // how "100 €" is written
    };
    const Case cases[] = {
        {"content type",
         QStringLiteral("<meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1251\">"),
         "windows-1251", "100 \x88"},
        {"quoted",
         QStringLiteral("<meta http-equiv=\"Content-Type\" content=\"text/html; charset='windows-1251'\">"),
         "windows-1251", "100 \x88"},
        {"meta charset", QStringLiteral("<meta charset=\"koi8-r\">"), "koi8-r", "100 &#8364;"},
        {"a label of the engine", QStringLiteral("<meta charset=\"gb2312\">"), "gbk", "100 \x80"},
    };
    const QString text = QStringLiteral("\u0426\u0435\u043d\u0430: 100 \u20ac");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto editor = HtmlTest::editorWithHtml(QStringLiteral("<html><head>") + c.head +
                                               QStringLiteral("</head><body><p>") + text +
                                               QStringLiteral("</p></body></html>"));
        const PageImage image = PageWriter::page(*editor->DOM());
        EXPECT_EQ(image.encoding, QString::fromLatin1(c.encoding));
        EXPECT_TRUE(image.unencodable.isEmpty());
        EXPECT_TRUE(image.bytes.contains(c.euro)) << image.bytes.toStdString();
        // Written and read again, the page says the same.
        const QString file = env->path(QStringLiteral("out.htm"));
        editor->SaveDocument(file);
        auto again = HtmlTest::editorWithFile(file);
        EXPECT_EQ(again->DOM()->body()->innerText(), text);
    }
}

TEST_F(PageWriterTest, ScriptTextTheCharacterSetCannotHoldIsNeverChanged) {
    // No declaration: HTML text is written in Windows-1252.
    auto editor = HtmlTest::editorWithHtml(QStringLiteral(
        "<html><head><title>t</title><script>alert(\"\u041f\u0440\u0438\u0432\u0435\u0442\")</script></head>"
        "<body><p title=\"\u2192\">\u041f\u0440\u0438 \u2192</p><!-- \u00e9 --></body></html>"));
    const PageImage image = PageWriter::page(*editor->DOM());
    EXPECT_EQ(image.encoding, QStringLiteral("windows-1252"));
    EXPECT_EQ(image.unencodable, QStringLiteral("\u041f\u0440\u0438\u0432\u0435\u0442"));
    // Text and attribute values get references; nothing else does.
    EXPECT_TRUE(image.bytes.contains("<p title=\"&#8594;\">&#1055;&#1088;&#1080; &#8594;</p><!-- \xe9 -->"))
        << image.bytes.data();
    EXPECT_FALSE(image.bytes.contains("alert(\"&#")) << image.bytes.data();

    const QString file = env->path(QStringLiteral("out.htm"));
    try {
        editor->SaveDocument(file);
        FAIL() << "no error";
    } catch (const ComError& e) {
        EXPECT_EQ(e.number(), Errors::UnencodableText);
        EXPECT_TRUE(e.description().contains(QStringLiteral("\u041f\u0440\u0438\u0432\u0435\u0442")))
            << e.description().toStdString();
    }
    EXPECT_FALSE(QFile::exists(file));

    // Where the page's own character set holds them, scripts are written as they are.
    auto utf8 = HtmlTest::editorWithFile(copyOfFixture(QStringLiteral("undeclared.htm")));
    const PageImage written = PageWriter::page(*utf8->DOM());
    EXPECT_TRUE(written.unencodable.isEmpty());
    EXPECT_TRUE(
        written.bytes.contains(QStringLiteral("alert(\"\u041f\u0440\u0438\u0432\u0435\u0442").toUtf8()))
        << written.bytes.data();
}

TEST_F(PageWriterTest, APageLoadedAgainUnderANewAddressKeepsWhatItWasReadWith) {
    for (const char* name : {"undeclared.htm", "prolog.htm", "server-blocks.htm"}) {
        SCOPED_TRACE(name);
        const QString original = copyOfFixture(QString::fromLatin1(name));
        auto editor = HtmlTest::editorWithFile(original);
        editor->setBaseURL(env->path(QStringLiteral("elsewhere")));
        editor->waitWhileBusy();
        const QString file = env->path(QStringLiteral("out.htm"));
        editor->SaveDocument(file);
        EXPECT_EQ(TamselTest::readFile(file), TamselTest::readFile(original));
    }
}

TEST_F(PageWriterTest, TheTextOfAPageHoldsItsPrologAndWhatFollowsItsElement) {
    const QString html =
        QStringLiteral("<!-- $Id: a.htm 12 $ -->\n<!DOCTYPE html>\n<html><head><title>t</title></head>"
                       "<body><p>x</p></body></html><!-- after -->");
    auto editor = HtmlTest::editorWithHtml(html);
    EXPECT_EQ(editor->DocumentHTML(), html);
}

// The HTML or its length read just before a save (the page size, the statistics) is not written
// out again by the save: the file is the same as the page writer's own, and an edit made after
// that read is in it.
TEST_F(PageWriterTest, ASaveAfterTheHtmlWasReadWritesTheSameFileAndLaterEdits) {
    const char* const pages[] = {"prolog.htm", "windows-1251.htm",  "undeclared.htm",
                                 "utf-16.htm", "server-blocks.htm", "pre-carriage-return.htm"};
    const struct {
        const char* name;
        std::function<bool(HtmlEditor&)> read;
    } reads[] = {
        {"the HTML read", [](HtmlEditor& editor) { return !editor.DocumentHTML().isEmpty(); }},
        {"its length read", [](HtmlEditor& editor) { return editor.DocumentLength() > 0; }},
    };
    for (const char* name : pages) {
        SCOPED_TRACE(name);
        const QString original = copyOfFixture(QString::fromLatin1(name));
        const QString plainFile = env->path(QStringLiteral("plain.htm"));
        PageWriter::save(*HtmlTest::editorWithFile(original)->DOM(), plainFile);
        const QByteArray plain = TamselTest::readFile(plainFile);
        for (const auto& read : reads) {
            SCOPED_TRACE(read.name);
            auto editor = HtmlTest::editorWithFile(original);
            EXPECT_TRUE(read.read(*editor));
            const QString afterRead = env->path(QStringLiteral("after-read.htm"));
            editor->SaveDocument(afterRead);
            EXPECT_EQ(TamselTest::readFile(afterRead).toStdString(), plain.toStdString());

            EXPECT_TRUE(read.read(*editor));
            editor->DOM()->body()->setAttribute(QStringLiteral("title"),
                                                QStringLiteral("edited after the read"));
            editor->SaveDocument(afterRead);
            auto again = HtmlTest::editorWithFile(afterRead);
            EXPECT_EQ(again->DOM()->body()->getAttribute(QStringLiteral("title")).value_or(QString()),
                      QStringLiteral("edited after the read"));
            EXPECT_EQ(editor->DocumentLength(), editor->DocumentHTML().size());
        }
    }
    // Text that its character set cannot hold is written with references after a read too.
    auto lacking = HtmlTest::editorWithHtml(
        QStringLiteral("<html><head><title>t</title></head><body><p title=\"\u2192\">\u041f\u0440\u0438 "
                       "\u00e9</p></body></html>"));
    const QByteArray referenced = PageWriter::page(*lacking->DOM()).bytes;
    EXPECT_TRUE(referenced.contains("<p title=\"&#8594;\">&#1055;&#1088;&#1080; \xe9</p>"))
        << referenced.data();
    EXPECT_FALSE(lacking->DocumentHTML().isEmpty());
    const QString afterRead = env->path(QStringLiteral("lacking.htm"));
    lacking->SaveDocument(afterRead);
    EXPECT_EQ(TamselTest::readFile(afterRead).toStdString(), referenced.toStdString());

    // A page whose script holds what its character set cannot hold is still refused after a read.
    auto editor = HtmlTest::editorWithHtml(QStringLiteral(
        "<html><head><script>alert(\"\u041f\")</script></head><body><p>\u041f</p></body></html>"));
    EXPECT_FALSE(editor->DocumentHTML().isEmpty());
    const QString refused = env->path(QStringLiteral("refused.htm"));
    EXPECT_THROW(editor->SaveDocument(refused), ComError);
    EXPECT_FALSE(QFile::exists(refused));
}

// A page file's lines end with CR LF: a line feed alone gets a carriage return before it, one that
// has it already is left as it is, and so is every other character.
TEST(PageTextLineEnds, EveryLineFeedEndsWithCrLf) {
    struct Case {
        const char* name;
        const char* text;
        const char* written;
    };
    const Case cases[] = {
        {"empty", "", ""},
        {"no line feed", "a\rb", "a\rb"},
        {"line feeds alone", "\na\nb\n", "\r\na\r\nb\r\n"},
        {"CR LF kept", "a\r\nb\r\n", "a\r\nb\r\n"},
        {"mixed", "\r\n\n\r\r\n\n\nx", "\r\n\r\n\r\r\n\r\n\r\nx"},
        {"beyond ASCII", "\xc3\xa9\n\xe2\x82\xac", "\xc3\xa9\r\n\xe2\x82\xac"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PageText::withCrLf(QString::fromUtf8(c.text)), QString::fromUtf8(c.written));
    }
}

// The page file's bytes made in one pass are those of the text given CR LF line ends and then
// encoded, in every kind of character set: the program's own, UTF-8, a multi-byte one, one that
// shifts in and out of its double-byte sets, and UTF-16; with characters each set lacks, halves
// of surrogate pairs alone (also right before a line feed), pairs whole, and lines of every end.
TEST(PageTextLineEnds, OnePassGivesTheBytesOfTheLinesEncoded) {
    const char16_t lone[] = {u'a', 0xD83D, u'\n', 0xDE00, u'b', 0xD83D, u'\r', u'\n', 0xD83D};
    const QString texts[] = {
        QString(),
        QStringLiteral("\n"),
        QStringLiteral("plain\nlines\r\nalready\rand\n\n"),
        QString::fromUtf8("caf\xc3\xa9 \xe2\x82\xac\n\xd0\x96\n\xe3\x81\x82\xe6\xbc\xa2\r\n\xe3\x81\x82x\n"),
        QString::fromUtf8("\xf0\x9f\x98\x80\n\xf0\x9f\x98\x80\r\n\xf0\x9f\x98\x80"),
        QString::fromUtf16(lone, std::size(lone)),
        QStringLiteral("\u0080\u0081\u008d\u2122\n\u00ff\u0100"),
        QString(70000, u'x') + QStringLiteral("\n") + QString(70000, QChar(0x3042)) + QStringLiteral("\n"),
    };
    for (const char* encoding :
         {"windows-1252", "utf-8", "shift_jis", "iso-2022-jp", "utf-16le", "gb18030"}) {
        for (const QString& text : texts) {
            SCOPED_TRACE(std::string(encoding) + ": " + text.left(40).toStdString());
            const QString name = QString::fromLatin1(encoding);
            const QByteArray expected = PageText::encode(PageText::withCrLf(text), name);
            const QByteArray bytes = PageText::encodeWithCrLf(text, name);
            EXPECT_EQ(bytes.size(), expected.size());
            EXPECT_TRUE(bytes == expected);
        }
    }
}

} // namespace
