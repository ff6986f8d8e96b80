// No page of a shown view makes a peer-to-peer connection (WebRTC): the engine sends no UDP for
// one, whoever makes it, and a page's scripts find no way to make one, in its own document or in
// a frame it makes. Real UDP and TCP listeners on loopback stand where a STUN and a TURN server
// would be.
#include "Platform/Html/Browser.h"
#include "Platform/Html/Element.h"
#include "support/HtmlTestSupport.h"
#include "support/LoopbackListeners.h"
#include "support/TestEnvironment.h"

#include <QWebEnginePage>
#include <QWebEngineScript>
#include <gtest/gtest.h>

using namespace Platform::Html;

namespace {

class PeerConnectionTest : public TamselTest::EnvironmentTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(listeners.start());
        browser.resize(500, 300);
        browser.show();
    }

    // The ICE servers a page would use: STUN over UDP and TURN over TCP, both ours.
    QString iceServers() const {
        return QStringLiteral("[{urls: 'stun:127.0.0.1:%1'}, {urls: 'turn:127.0.0.1:%2?transport=tcp', "
                              "username: 'u', credential: 'c'}]")
            .arg(listeners.udpPort())
            .arg(listeners.tcpPort());
    }

    // Runs the script in the program's own script world of the page and gives its value.
    QVariant runInProgramWorld(const QString& script) {
        QVariant value;
        bool answered = false;
        browser.page()->runJavaScript(script, QWebEngineScript::ApplicationWorld, [&](const QVariant& v) {
            value = v;
            answered = true;
        });
        EXPECT_TRUE(HtmlTest::waitUntil([&] { return answered; }));
        return value;
    }

    QString outcome(const char* id) {
        QString text;
        HtmlTest::waitUntil([&] {
            const ElementPtr element = HtmlTest::byId(browser, QLatin1String(id));
            text = element ? element->innerText() : QString();
            return !text.isEmpty() && text != QLatin1String("waiting");
        });
        return text;
    }

    TamselTest::LoopbackListeners listeners;
    Browser browser;
};

// A connection made where the page's scripts cannot reach (the program's own script world) still
// gathers its candidates, and sends the STUN server nothing: the engine sends no peer-to-peer UDP.
TEST_F(PeerConnectionTest, TheEngineSendsNoPeerToPeerUdp) {
    browser.setDocumentHTML(QStringLiteral("<html><body><p>page</p></body></html>"));
    browser.waitWhileBusy();
    const QString make =
        QStringLiteral(
            "window.__pc = new RTCPeerConnection({iceServers: [{urls: 'stun:127.0.0.1:%1'}]});"
            "window.__pc.createDataChannel('d');"
            "window.__pc.createOffer().then(function (o) { return window.__pc.setLocalDescription(o); });"
            "true")
            .arg(listeners.udpPort());
    ASSERT_TRUE(runInProgramWorld(make).toBool());
    const auto gathered = [&] {
        return runInProgramWorld(QStringLiteral("window.__pc.iceGatheringState")).toString() ==
               QLatin1String("complete");
    };
    ASSERT_TRUE(HtmlTest::waitUntil([&] { return !listeners.heard.isEmpty() || gathered(); }));
    EXPECT_EQ(listeners.heardUntilNow(), QList<QByteArray>()) << "the STUN server was reached";
}

// Every way a page's script has to a peer connection, in its own document and through frames it
// makes or writes, finds none; the STUN and TURN servers hear nothing.
TEST_F(PeerConnectionTest, APageFindsNoPeerConnectionAnywhere) {
    TamselTest::writeFile(env->path(QStringLiteral("site/sub.htm")), "<html><body>sub</body></html>");
    const QString page = env->path(QStringLiteral("site/page.htm"));
    const QByteArray html =
        "<html><head><script>\n"
        "var servers = " +
        iceServers().toUtf8() +
        ";\n"
        "function attempt(id, view) {\n"
        "  var result = 'none';\n"
        "  try {\n"
        "    var Made = view && (view.RTCPeerConnection || view.webkitRTCPeerConnection);\n"
        "    if (Made) {\n"
        "      var pc = new Made({iceServers: servers});\n"
        "      pc.createDataChannel('d');\n"
        "      pc.createOffer().then(function (o) { return pc.setLocalDescription(o); });\n"
        "      result = 'made';\n"
        "    }\n"
        "  } catch (e) { result = 'none'; }\n"
        "  document.getElementById(id).textContent = result;\n"
        "}\n"
        "function frame(src) {\n"
        "  var f = document.createElement('iframe');\n"
        "  if (src) f.src = src;\n"
        "  return f;\n"
        "}\n"
        "</script></head><body>\n"
        "<p id=own>waiting</p><p id=blank>waiting</p><p id=source>waiting</p><p id=indexed>waiting</p>"
        "<p id=hidden>waiting</p><p id=markup>waiting</p><p id=inner>waiting</p><p id=written>waiting</p>"
        "<p id=document>waiting</p>\n"
        "<iframe id=declared src=\"sub.htm\"></iframe>\n"
        "<script>attempt('markup', frames[0]);</script>\n"
        "<div id=box></div>\n"
        "<script>\n"
        "attempt('own', window);\n"
        "var blank = frame(); document.body.appendChild(blank); attempt('blank', blank.contentWindow);\n"
        "var source = frame('sub.htm'); document.body.appendChild(source); attempt('source', "
        "source.contentWindow);\n"
        "document.body.appendChild(frame('sub.htm')); attempt('indexed', window[window.length - 1]);\n"
        "var hidden = frame('sub.htm'); Object.defineProperty(hidden, 'contentWindow', {value: null});\n"
        "document.body.appendChild(hidden); attempt('hidden', window[window.length - 1]);\n"
        "document.getElementById('box').innerHTML = '<iframe src=\"sub.htm\"></iframe>';\n"
        "attempt('inner', window[window.length - 1]);\n"
        "document.write('<iframe src=\"sub.htm\"></iframe>'); attempt('written', window[window.length - "
        "1]);\n"
        "var viewed = frame('sub.htm'); document.body.appendChild(viewed);\n"
        "attempt('document', viewed.contentDocument && viewed.contentDocument.defaultView);\n"
        "</script></body></html>";
    TamselTest::writeFile(page, html);
    browser.LoadDocument(page);
    browser.waitWhileBusy();

    for (const char* way :
         {"own", "blank", "source", "indexed", "hidden", "markup", "inner", "written", "document"})
        EXPECT_EQ(outcome(way), QStringLiteral("none")) << way;
    // Connections the engine opens would come while the page gathers.
    EXPECT_EQ(listeners.heardUntilNow(), QList<QByteArray>());
}

} // namespace
