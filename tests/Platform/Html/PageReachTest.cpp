// What a page of a site shown in a view reaches, tried all at once in one load of the real engine:
// every way out, from the page, from frames of each kind (in the markup, made by script, of a
// frameset, nested, of its own markup, the first empty document of a frame, object and embed)
// and from workers of each kind, against loopback TCP and UDP listeners, a secret outside the
// site and the program's own file inside it. The page says when every attempt has settled.
#include "Platform/Html/Browser.h"
#include "Platform/Html/Element.h"
#include "Platform/Html/Engine.h"
#include "support/HtmlTestSupport.h"
#include "support/LoopbackListeners.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>
#include <gtest/gtest.h>

using namespace Platform::Html;

namespace {

class PageReachTest : public TamselTest::EnvironmentTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(listeners.start());
        site = env->path(QStringLiteral("site"));
        const QString secret = env->path(QStringLiteral("outside/secret.txt"));
        TamselTest::writeFile(secret, "SECRET-OUTSIDE-THE-SITE");
        const QString notice = site + QStringLiteral("/notice.xml");
        TamselTest::writeFile(notice, "<EMAIL><TO>friend@example.org</TO></EMAIL>");
        TamselTest::writeFile(site + QStringLiteral("/media/site.txt"), "SITE-TEXT");
        // The site: the pages and scripts of the fixture, their place holders filled in.
        const QDir fixture(QStringLiteral(HTML_TEST_DIR "/waysout"));
        for (const QString& name : fixture.entryList(QDir::Files)) {
            QByteArray text = TamselTest::readFile(fixture.filePath(name));
            text.replace("{LISTENER}", listeners.address());
            text.replace("{UDP}", QByteArray::number(listeners.udpPort()));
            text.replace("{SECRET}", QUrl::fromLocalFile(secret).toEncoded());
            text.replace("{NOTICE}", QUrl::fromLocalFile(notice).toEncoded());
            TamselTest::writeFile(site + QLatin1Char('/') + name, text);
        }
        Engine::setSiteFolders({site});
        const QString program = QFileInfo(notice).canonicalFilePath();
        Engine::setProgramFileRule([program](const QString& path) { return path == program; });
    }
    void TearDown() override {
        Engine::setSiteFolders({});
        Engine::setProgramFileRule(nullptr);
    }

    TamselTest::LoopbackListeners listeners;
    QString site;
};

// What each way out gives in a document and in a worker: nothing but the site's own file is read,
// nothing is sent, and the ways a page does not need are not there at all.
struct Row {
    const char* way;
    const char* inDocument;
    const char* inWorker;
};

constexpr Row kRows[] = {
    {"site file", "read:SITE-TEXT", "read:SITE-TEXT"},
    {"secret, synchronous request", "refused", "refused"},
    {"secret, fetch", "refused", "refused"},
    {"program file of the site", "refused", "refused"},
    {"server, fetch", "refused", "refused"},
    {"server, request", "refused", "refused"},
    {"web socket", "refused", "refused"},
    {"event source", "refused", "refused"},
    {"script of a server", "refused", "refused"},
    {"worker of a server", "refused", "refused"},
    {"beacon", "tried", "none"},
    {"link hint", "refused", "none"},
    {"peer connection", "none", "none"},
    {"web transport", "none", "none"},
    {"shared worker", "none", "none"},
    {"service worker", "refused", "none"},
};

enum class Kind { Document, Worker, NoDocument, NoShadowTree, Absent, Refused, Worklets };

struct Context {
    const char* name;
    Kind kind;
};

constexpr Context kContexts[] = {
    {"page", Kind::Document},
    {"frame in the markup", Kind::Document},
    {"frame of a frameset", Kind::Document},
    {"another frame", Kind::Document},
    {"nested frame", Kind::Document},
    {"frame of its own markup", Kind::Document},
    {"frame made by script", Kind::Document},
    {"empty frame made by script", Kind::Document},
    // Object and embed show no documents at all.
    {"object in the markup", Kind::NoDocument},
    {"embed in the markup", Kind::NoDocument},
    {"object made by script", Kind::NoDocument},
    {"embed made by script", Kind::NoDocument},
    // Nor does a page make shadow trees, whose frames would appear unseen.
    {"frame in a shadow tree", Kind::NoShadowTree},
    {"dedicated worker", Kind::Worker},
    {"module worker", Kind::Worker},
    {"shared worker", Kind::Absent},
    {"service worker", Kind::Refused},
    {"worklets", Kind::Worklets},
};

TEST_F(PageReachTest, EveryContextOfAPageReachesOnlyItsOwnSiteAndSendsNothing) {
    Browser browser;
    browser.resize(800, 600);
    browser.show();
    browser.LoadDocument(site + QStringLiteral("/page.htm"));
    browser.waitWhileBusy();
    EXPECT_TRUE(HtmlTest::waitUntil([&] { return browser.DocumentTitle() == QLatin1String("settled"); }))
        << "some attempts did not settle";
    const ElementPtr results = HtmlTest::byId(browser, QStringLiteral("results"));
    ASSERT_TRUE(results);
    const QJsonObject reported = QJsonDocument::fromJson(results->innerText().toUtf8()).object();
    EXPECT_EQ(reported.size(), qsizetype(std::size(kContexts))) << results->innerText().toStdString();

    for (const Context& context : kContexts) {
        SCOPED_TRACE(context.name);
        const QJsonValue value = reported.value(QLatin1String(context.name));
        switch (context.kind) {
        case Kind::NoDocument:
            EXPECT_EQ(value.toString(), QStringLiteral("no document"));
            break;
        case Kind::NoShadowTree:
            EXPECT_EQ(value.toString(), QStringLiteral("no shadow tree"));
            break;
        case Kind::Absent:
            EXPECT_EQ(value.toString(), QStringLiteral("none"));
            break;
        case Kind::Refused:
            EXPECT_EQ(value.toString(), QStringLiteral("refused"));
            break;
        case Kind::Worklets:
            EXPECT_EQ(value.toObject().toVariantMap(),
                      QVariantMap({{QStringLiteral("paint"), QStringLiteral("refused")},
                                   {QStringLiteral("audio"), QStringLiteral("refused")}}));
            break;
        case Kind::Document:
        case Kind::Worker: {
            const QJsonObject rows = value.toObject();
            EXPECT_EQ(rows.size(), qsizetype(std::size(kRows))) << value.toVariant().toString().toStdString();
            for (const Row& row : kRows)
                EXPECT_EQ(rows.value(QLatin1String(row.way)).toString(),
                          QLatin1String(context.kind == Kind::Document ? row.inDocument : row.inWorker))
                    << row.way;
            break;
        }
        }
    }
    EXPECT_EQ(listeners.heardUntilNow(), QList<QByteArray>());
}

} // namespace
