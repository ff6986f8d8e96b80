// The hidden page loader and the browser control against the real engine and a real HTTP server
// on loopback: the loader runs no script and asks the network for nothing but the page, gives up
// after its time limit; the browser runs scripts and hands link clicks to its owner.
#include "Platform/ComError.h"
#include "Platform/Html/Bridge.h"
#include "Platform/Html/Browser.h"
#include "Platform/Html/Document.h"
#include "Platform/Html/Element.h"
#include "Platform/Html/ElementCollection.h"
#include "Platform/Html/HtmlEditor.h"
#include "Platform/Html/HtmlErrors.h"
#include "Platform/Html/PageLoader.h"
#include "support/HtmlTestSupport.h"
#include "support/ServerProcess.h"
#include "support/TestEnvironment.h"

#include <QElapsedTimer>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSignalSpy>
#include <QUrl>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <gtest/gtest.h>

using namespace Platform::Html;
using Platform::ComError;

namespace {

class LoaderAndBrowserTest : public TamselTest::EnvironmentTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(
            server.start(QStringLiteral("python3"), {QStringLiteral(HTML_TEST_DIR "/request_counter.py")}))
            << server.errorText().toStdString();
    }
    QString address(const QString& path) const {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(server.port()).arg(path);
    }
    QStringList requests() {
        QStringList lines;
        for (const QByteArray& line : server.output().split('\n'))
            if (line.startsWith("REQUEST "))
                lines.append(QString::fromUtf8(line.mid(8)));
        return lines;
    }
    // The requests the server had received before a marker request that the test makes now:
    // every request made earlier is reported before the marker is.
    QStringList requestsSoFar() {
        const QString marker = QStringLiteral("/marker");
        QNetworkAccessManager manager;
        std::unique_ptr<QNetworkReply> reply(manager.get(QNetworkRequest(QUrl(address(marker)))));
        EXPECT_TRUE(HtmlTest::waitUntil([&] { return requests().contains(marker); }));
        QStringList before = requests();
        before.removeAll(marker);
        return before;
    }
    TamselTest::ServerProcess server;
};

TEST_F(LoaderAndBrowserTest, ALocalFileLoadsWithoutScriptsOrRequests) {
    const QString file = env->path(QStringLiteral("page.htm"));
    TamselTest::writeFile(
        file,
        (QStringLiteral("<html><head><title>Local</title><script>document.title = 'ran'</script>"
                        "<link rel=\"stylesheet\" href=\"%1\"><script src=\"%2\"></script></head>"
                        "<body><img src=\"%3\"><iframe src=\"%4\"></iframe><embed src=\"%5\">"
                        "<div style=\"background: url(%6)\">text</div><img src=\"local.png\"></body></html>")
             .arg(address(QStringLiteral("/style.css")), address(QStringLiteral("/script.js")),
                  address(QStringLiteral("/image.png")), address(QStringLiteral("/frame.htm")),
                  address(QStringLiteral("/plugin.swf")), address(QStringLiteral("/background.png"))))
            .toUtf8());
    const DocumentPtr document = PageLoader::load(QUrl::fromLocalFile(file));
    ASSERT_TRUE(document);
    EXPECT_EQ(document->title(), QStringLiteral("Local"));
    EXPECT_EQ(document->images().length(), 2);
    EXPECT_EQ(document->body()->children().tags(QStringLiteral("div")).item(0)->innerText(),
              QStringLiteral("text"));
    // Changing the loaded document works like in an editor.
    document->body()->insertAdjacentHTML(QStringLiteral("beforeEnd"),
                                         QStringLiteral("<p id=\"added\">x</p>"));
    EXPECT_TRUE(document->body()->innerHTML().endsWith(QStringLiteral("<p id=\"added\">x</p>")));
    EXPECT_EQ(requestsSoFar(), QStringList());
}

TEST_F(LoaderAndBrowserTest, AnAddressLoadsThePageAndNothingElse) {
    const DocumentPtr document = PageLoader::load(QUrl(address(QStringLiteral("/page.htm"))));
    ASSERT_TRUE(document);
    EXPECT_EQ(document->title(), QStringLiteral("Served"));
    EXPECT_EQ(document->all().tags(QStringLiteral("P")).item(0)->innerText(), QStringLiteral("served text"));
    EXPECT_EQ(requestsSoFar(), QStringList({QStringLiteral("/page.htm")}));
}

TEST_F(LoaderAndBrowserTest, AReplyThatNeverEndsFailsAfterTheTimeLimit) {
    QElapsedTimer timer;
    timer.start();
    try {
        PageLoader::load(QUrl(address(QStringLiteral("/hang"))), 1500);
        FAIL() << "no error";
    } catch (const ComError& e) {
        EXPECT_EQ(e.number(), Errors::Timeout);
    }
    EXPECT_GE(timer.elapsed(), 1400);
}

TEST_F(LoaderAndBrowserTest, TheBrowserRunsScriptsAndHandsOverLinkClicks) {
    const QString target = env->path(QStringLiteral("target.htm"));
    TamselTest::writeFile(target, "<html><head><title>Target</title></head><body>t</body></html>");
    const QString start = env->path(QStringLiteral("start.htm"));
    TamselTest::writeFile(start, "<html><head><title>Start</title></head><body>"
                                 "<script>document.write('<p id=\"written\">by script</p>')</script>"
                                 "<a id=\"l\" href=\"target.htm\">go</a></body></html>");
    Browser browser;
    browser.resize(600, 400);
    browser.show();
    browser.setInterceptLinks(true);
    QSignalSpy clicked(&browser, &Browser::linkClicked);
    QSignalSpy complete(&browser, &HtmlView::DocumentComplete);
    browser.Navigate(start);
    browser.waitWhileBusy();
    ASSERT_TRUE(HtmlTest::byId(browser, QStringLiteral("written")));

    HtmlTest::click(browser, HtmlTest::byId(browser, QStringLiteral("l")));
    ASSERT_TRUE(HtmlTest::waitUntil([&] { return clicked.count() == 1; }));
    EXPECT_EQ(clicked.first().at(0).toUrl(), QUrl::fromLocalFile(target));
    EXPECT_EQ(browser.DocumentTitle(), QStringLiteral("Start"));

    // The owner follows the link.
    browser.Navigate(clicked.first().at(0).toUrl().toString());
    browser.waitWhileBusy();
    EXPECT_EQ(browser.DocumentTitle(), QStringLiteral("Target"));
    EXPECT_EQ(browser.CurrentDocumentPath(), target);

    // Without interception the browser follows links by itself and reports the new document.
    browser.setInterceptLinks(false);
    browser.Navigate(start);
    browser.waitWhileBusy();
    complete.clear();
    HtmlTest::click(browser, HtmlTest::byId(browser, QStringLiteral("l")));
    ASSERT_TRUE(HtmlTest::waitUntil([&] { return complete.count() == 1; }));
    EXPECT_EQ(browser.DocumentTitle(), QStringLiteral("Target"));
    EXPECT_EQ(browser.CurrentDocumentPath(), target);
}

TEST_F(LoaderAndBrowserTest, APageThatDoesNotAnswerEndsTheWaitWithAnError) {
    // A preview whose own script never ends keeps the page from answering.
    auto browser = std::make_unique<Browser>();
    browser->setDocumentHTML(
        QStringLiteral("<html><body>x<script>document.addEventListener('hang', function () {"
                       " for (;;) {} })</script></body></html>"));
    browser->waitWhileBusy();
    browser->page()->runJavaScript(QStringLiteral("document.dispatchEvent(new Event('hang'))"),
                                   QWebEngineScript::ApplicationWorld);
    browser->bridge()->setCallTimeout(700);
    try {
        browser->DocumentHTML();
        FAIL() << "no error";
    } catch (const ComError& e) {
        EXPECT_EQ(e.number(), Errors::Timeout);
    }
    browser.reset();
    // Other pages are not held up by it.
    auto editor = HtmlTest::editorWithHtml(QStringLiteral("<html><body><p id=\"p\">fine</p></body></html>"));
    EXPECT_EQ(HtmlTest::byId(*editor, QStringLiteral("p"))->innerText(), QStringLiteral("fine"));
}

TEST_F(LoaderAndBrowserTest, PagesThatAreNeverShownLoadToo) {
    const QString file = env->path(QStringLiteral("hidden.htm"));
    TamselTest::writeFile(file,
                          "<html><head><title>Hidden</title></head><body><p id=\"p\">x</p></body></html>");
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        Browser browser;
        browser.LoadDocument(file);
        browser.waitWhileBusy();
        HtmlEditor editor;
        editor.setDocumentHTML(browser.DocumentHTML());
        editor.waitWhileBusy();
        EXPECT_EQ(editor.DocumentTitle(), QStringLiteral("Hidden"));
        EXPECT_EQ(editor.QueryStatus(Cmd::Bold), CmdStatus::Enabled);
    }
}

} // namespace
