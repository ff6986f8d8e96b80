// The document loader and page writer against the real engine and a real HTTP server on loopback.
#include "cvSupp/cvDom.h"
#include "Platform/ComError.h"
#include "Platform/ErrorNumbers.h"
#include "Platform/Html/Document.h"
#include "Platform/Html/Element.h"
#include "Platform/Html/ElementCollection.h"
#include "support/ServerProcess.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

using cvSupp::cvDom;
using Platform::Html::DocumentPtr;

namespace {

class cvDomTest : public TamselTest::EnvironmentTest {
protected:
    bool startServer() {
        return server.start(QStringLiteral("python3"), {QStringLiteral(HTML_TEST_DIR "/request_counter.py")});
    }
    QString address(const QString& path) const {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(server.port()).arg(path);
    }
    QString page(const QString& name, const QByteArray& html) {
        const QString file = env->path(name);
        TamselTest::writeFile(file, html);
        return file;
    }
    TamselTest::ServerProcess server;
    cvDom loader;
};

TEST_F(cvDomTest, LoadsALocalPageWithoutRunningIt) {
    const QString file = page(QStringLiteral("site/page.htm"),
                              "<html><head><title>Mine</title><script>document.title='ran'</script></head>"
                              "<body><p id=\"a\">one</p><p>two</p></body></html>");
    const DocumentPtr document = loader.GetDOM(file);
    ASSERT_TRUE(document);
    EXPECT_EQ(document->title(), QStringLiteral("Mine"));
    EXPECT_EQ(document->all().tags(QStringLiteral("p")).length(), 2);
    EXPECT_EQ(document->body()->innerText(), QStringLiteral("one\n\ntwo"));
}

TEST_F(cvDomTest, NoFileGivesNoDocument) {
    for (const QString& path : {env->path(QStringLiteral("missing.htm")), QString(), env->root(),
                                QStringLiteral("HTTP://127.0.0.1:9/page.htm")}) {
        SCOPED_TRACE(path.toStdString());
        EXPECT_FALSE(loader.GetDOM(path));
    }
}

TEST_F(cvDomTest, AddressesLoadThroughTheNetwork) {
    ASSERT_TRUE(startServer()) << server.errorText().toStdString();
    const DocumentPtr document = loader.GetDOM(address(QStringLiteral("/served.htm")));
    ASSERT_TRUE(document);
    EXPECT_EQ(document->title(), QStringLiteral("Served"));
}

TEST_F(cvDomTest, ADocumentThatNeverCompletesFails) {
    ASSERT_TRUE(startServer()) << server.errorText().toStdString();
    loader.setTimeout(1500);
    try {
        loader.GetDOM(address(QStringLiteral("/hang")));
        FAIL() << "no error";
    } catch (const Platform::ComError& e) {
        EXPECT_EQ(e.number(), Platform::ErrorNumbers::E_POINTER);
        EXPECT_EQ(e.description(), QStringLiteral("CcvDom.GetDOM"));
    }
}

// The page is written as it was loaded: its head with its own title, its comments and its
// character references, nothing added.
TEST_F(cvDomTest, CreateHtmlWritesThePageAsItWas) {
    const QByteArray html =
        "<!-- made by hand -->\r\n<html><head><title>Own title</title><meta name=\"x\" "
        "content=\"y\"></head>\r\n<body bgcolor=\"#ffffff\"><p>caf\xe9 &#8594; end</p>\r\n"
        "<!-- a note --><p>two</p></body></html>";
    const DocumentPtr document = loader.GetDOM(page(QStringLiteral("in.htm"), html));
    ASSERT_TRUE(document);
    const QString target = env->path(QStringLiteral("out.htm"));
    EXPECT_EQ(loader.CreateHTML(target, document), 5);
    EXPECT_EQ(TamselTest::readFile(target).toStdString(), html.toStdString());
}

TEST_F(cvDomTest, CreateHtmlWritesTheBodyAsThePageWriterDoes) {
    // A blank line at the start of a pre, and a field that the parser placed outside its form.
    const DocumentPtr document = loader.GetDOM(
        page(QStringLiteral("in.htm"), "<html><body><pre>\n\nx</pre><table><form action=\"go.cgi\"><tr><td>"
                                       "<input name=\"q\"></td></tr></form></table></body></html>"));
    ASSERT_TRUE(document);
    const QString target = env->path(QStringLiteral("out.htm"));
    EXPECT_EQ(loader.CreateHTML(target, document), 5);
    const QByteArray written = TamselTest::readFile(target);
    EXPECT_TRUE(written.contains("<body><pre>\r\n\r\nx</pre>")) << written.data();
    EXPECT_TRUE(written.contains("<form action=\"go.cgi\" id=\"form1\"></form>")) << written.data();
    EXPECT_TRUE(written.contains("<input name=\"q\" form=\"form1\">")) << written.data();
}

TEST_F(cvDomTest, ServerScriptBlocksComeBackAsTheyWere) {
    const QByteArray body = "<body><p>Hello <%= Name %></p><table><tbody><tr><td>1</td></tr>"
                            "<% For Each row In rows %><tr><td><%= row %></td></tr><% Next %></tbody></table>"
                            "<?php echo \"a -- b\"; ?></body>";
    const QByteArray html =
        "<% Option Explicit %>\r\n<html><head><title><%= Title %></title></head>" + body + "</html>";
    const DocumentPtr document = loader.GetDOM(page(QStringLiteral("in.htm"), html));
    ASSERT_TRUE(document);
    EXPECT_EQ(document->all().tags(QStringLiteral("TITLE")).item(0)->parentElement()->tagName(),
              QStringLiteral("HEAD"));
    const QString target = env->path(QStringLiteral("out.htm"));
    EXPECT_EQ(loader.CreateHTML(target, document), 5);
    EXPECT_EQ(TamselTest::readFile(target).toStdString(), html.toStdString());
}

TEST_F(cvDomTest, CreateHtmlWritesNothingThatWouldChangeAScript) {
    // The page declares Windows-1252: a script that character set cannot hold is not written.
    const DocumentPtr document = loader.GetDOM(
        page(QStringLiteral("in.htm"), "<html><head><meta charset=\"windows-1252\"></head><body><p>x</p>"
                                       "<script>alert('hello')</script></body></html>"));
    ASSERT_TRUE(document);
    document->scripts().item(0)->setProperty(QStringLiteral("text"),
                                             QStringLiteral("alert('\u041f\u0440\u0438\u0432\u0435\u0442')"));
    const QString target = page(QStringLiteral("kept.htm"), "old content");
    EXPECT_EQ(loader.CreateHTML(target, document), 0);
    EXPECT_EQ(TamselTest::readFile(target), QByteArray("old content"));
}

TEST_F(cvDomTest, CreateHtmlWritesNothingWithoutAPathOrABody) {
    const DocumentPtr document =
        loader.GetDOM(page(QStringLiteral("in.htm"), "<html><body><p>x</p></body></html>"));
    ASSERT_TRUE(document);
    const QString target = page(QStringLiteral("kept.htm"), "old content");
    EXPECT_EQ(loader.CreateHTML(QStringLiteral("file:") + target, document), 0);
    EXPECT_EQ(loader.CreateHTML(QStringLiteral("http://example.invalid/x.htm"), document), 0);
    EXPECT_EQ(loader.CreateHTML(target, nullptr), 0);
    // A document without a body leaves an existing file as it was.
    document->documentElement()->invoke(QStringLiteral("removeChild"),
                                        {QVariant::fromValue(document->body())});
    ASSERT_FALSE(document->body());
    EXPECT_EQ(loader.CreateHTML(target, document), 0);
    EXPECT_EQ(TamselTest::readFile(target), QByteArray("old content"));
}

TEST_F(cvDomTest, TheStringListLivesWithTheLoader) {
    loader.suppErr().AddString(QStringLiteral("noted"));
    EXPECT_EQ(loader.suppErr().Count(), 1);
}

} // namespace
