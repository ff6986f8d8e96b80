#include "PageLoader.h"

#include "Bridge.h"
#include "Document.h"
#include "Engine.h"
#include "EngineReply.h"
#include "HtmlErrors.h"
#include "PageWriter.h"

#include <QEventLoop>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineUrlRequestInterceptor>
#include <QWebEngineView>

namespace Platform::Html {

namespace {

// Lets through the page itself (and its redirects) while it loads; nothing else, ever.
class LoaderInterceptor : public QWebEngineUrlRequestInterceptor {
public:
    explicit LoaderInterceptor(QObject* parent) : QWebEngineUrlRequestInterceptor(parent) {}
    void interceptRequest(QWebEngineUrlRequestInfo& info) override {
        const bool page = info.resourceType() == QWebEngineUrlRequestInfo::ResourceTypeMainFrame;
        if (!page || m_loaded)
            info.block(true);
    }
    void setLoaded() { m_loaded = true; }

private:
    bool m_loaded = false;
};

// Goes nowhere but to the page it was asked for.
class LoaderPage : public QWebEnginePage {
public:
    LoaderPage(QWebEngineProfile* profile, QObject* parent) : QWebEnginePage(profile, parent) {}
    void setLoaded() { m_loaded = true; }

protected:
    bool acceptNavigationRequest(const QUrl&, NavigationType type, bool isMainFrame) override {
        // A frame may start loading (its request is refused by the interceptor, so that the
        // frame ends at once; a frame kept from starting would hold the document's end back).
        if (!isMainFrame)
            return true;
        if (m_loaded)
            return false;
        return type == NavigationTypeTyped || type == NavigationTypeRedirect || type == NavigationTypeOther;
    }
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString&, int,
                                  const QString&) override {}

private:
    bool m_loaded = false;
};

} // namespace

DocumentPtr PageLoader::load(const QUrl& url, int timeoutMs) {
    // The page sits in a view that is never shown, like the editors' pages.
    auto* view = new QWebEngineView;
    view->setAttribute(Qt::WA_DontShowOnScreen);
    auto* page = new LoaderPage(Engine::loaderProfile(), view);
    Engine::configure(page->settings(), Engine::PageKind::Loader);
    auto* interceptor = new LoaderInterceptor(page);
    page->setUrlRequestInterceptor(interceptor);
    view->setPage(page);
    const std::shared_ptr<Bridge> bridge = Bridge::create(page, view);

    QEventLoop loop;
    bool finished = false;
    bool succeeded = false;
    QObject::connect(page, &QWebEnginePage::loadFinished, &loop, [&](bool ok) {
        if (page->isLoading())
            return;
        finished = true;
        succeeded = ok;
        loop.quit();
    });
    QTimer limit;
    limit.setSingleShot(true);
    QObject::connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
    limit.start(timeoutMs);
    page->load(url);
    Engine::countLoadStart();
    runWithoutUserInput(loop);
    QObject::disconnect(page, &QWebEnginePage::loadFinished, &loop, nullptr);
    interceptor->setLoaded();
    page->setLoaded();
    if (!finished) {
        page->triggerAction(QWebEnginePage::Stop);
        Errors::raise(Errors::Timeout, QStringLiteral("The document did not complete loading in time."));
    }
    if (!succeeded)
        Errors::raise(Errors::EngineFailure, QStringLiteral("The document could not be loaded."));
    if (!bridge->answers())
        Errors::raise(Errors::Timeout, QStringLiteral("The loaded document does not answer."));
    PageWriter::recordAddress(*bridge, url);
    return std::make_shared<Document>(bridge, bridge->currentToken());
}

} // namespace Platform::Html
