#include "PageLoader.h"

#include "Bridge.h"
#include "Document.h"
#include "Engine.h"
#include "HtmlErrors.h"
#include "PageWait.h"
#include "PageWriter.h"
#include "Platform/Net/HttpRequest.h"
#include "RequestGuard.h"

#include <QElapsedTimer>
#include <QWebEnginePage>
#include <QWebEngineUrlRequestInterceptor>
#include <QWebEngineView>
#include <optional>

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

// The largest address the engine loads: a page fetched from a server goes to the engine as one.
constexpr qsizetype LargestAddress = 2 * 1024 * 1024;

// A page of a server, as the program's HTTP client fetched it: the engine reaches no server.
struct Fetched {
    QByteArray body;
    QString mimeType;
};

// The reply's character set, from a Content-Type header ("" when it names none).
QByteArray charsetOf(const QByteArray& contentType) {
    for (const QByteArray& parameter : contentType.split(';')) {
        const QByteArray trimmed = parameter.trimmed();
        if (trimmed.toLower().startsWith("charset="))
            return trimmed.mid(8).replace('"', "").trimmed();
    }
    return QByteArray();
}

Fetched fetch(const QUrl& url, int timeoutMs) {
    const QString scheme = url.scheme().toLower();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https"))
        Errors::raise(
            Errors::EngineFailure,
            QStringLiteral("The document at %1 could not be loaded: only web addresses (http, https) "
                           "are fetched.")
                .arg(url.toString()));
    Platform::Net::HttpRequest request;
    request.setUrl(url.toEncoded());
    request.setTimeLimit(timeoutMs);
    request.setMaxBodySize(LargestAddress);
    const Platform::Net::HttpReply reply = request.run();
    using Outcome = Platform::Net::HttpReply::Outcome;
    if (reply.outcome == Outcome::TimedOut)
        Errors::raise(Errors::Timeout, QStringLiteral("The document did not complete loading in time."));
    if (reply.outcome != Outcome::Answered)
        Errors::raise(Errors::EngineFailure, QStringLiteral("The document at %1 could not be loaded: %2")
                                                 .arg(url.toString(), reply.errorText));
    const QByteArray charset = charsetOf(reply.contentType);
    QString mimeType = QStringLiteral("text/html");
    if (!charset.isEmpty())
        mimeType += QStringLiteral(";charset=") + QString::fromLatin1(charset);
    if (QByteArray("data:" + mimeType.toLatin1() + ',' + reply.body.toPercentEncoding()).size() >
        LargestAddress)
        Errors::raise(Errors::EngineFailure,
                      QStringLiteral("The document at %1 is too large to be loaded.").arg(url.toString()));
    return {reply.body, mimeType};
}

} // namespace

DocumentPtr PageLoader::load(const QUrl& url, int timeoutMs) {
    // A page of a server is fetched first; the time limit covers the fetch and the load.
    QElapsedTimer elapsed;
    elapsed.start();
    std::optional<Fetched> fetched;
    if (!url.isLocalFile())
        fetched = fetch(url, timeoutMs);
    // The page sits in a view that is never shown, like the editors' pages.
    auto* view = new QWebEngineView;
    view->setAttribute(Qt::WA_DontShowOnScreen);
    auto* page = new LoaderPage(Engine::loaderProfile(), view);
    Engine::configure(page->settings(), Engine::PageKind::Loader);
    auto* interceptor = new LoaderInterceptor(page);
    page->setUrlRequestInterceptor(interceptor);
    view->setPage(page);
    const std::shared_ptr<Bridge> bridge = Bridge::create(page, view);

    // The fetch took its part of the time limit.
    PageWait wait(page, static_cast<int>(qMax<qint64>(1, timeoutMs - elapsed.elapsed())));
    bool finished = false;
    bool succeeded = false;
    const QMetaObject::Connection loaded =
        QObject::connect(page, &QWebEnginePage::loadFinished, page, [&](bool ok) {
            if (page->isLoading())
                return;
            finished = true;
            succeeded = ok;
            wait.finish();
        });
    if (fetched)
        page->setContent(fetched->body, fetched->mimeType, url);
    else
        page->load(url);
    Engine::countLoadStart();
    wait.run();
    QObject::disconnect(loaded);
    interceptor->setLoaded();
    page->setLoaded();
    if (!finished) {
        if (bridge->processEnded())
            Errors::raise(Errors::PageProcessEnded,
                          QStringLiteral("The browser engine's process that read the document has ended."));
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
