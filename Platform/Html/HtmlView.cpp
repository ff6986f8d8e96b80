#include "HtmlView.h"

#include "AltKeys.h"
#include "Bridge.h"
#include "Document.h"
#include "Element.h"
#include "EngineReply.h"
#include "HtmlErrors.h"
#include "PageWait.h"
#include "PageWriter.h"
#include "Platform/ComError.h"
#include "Platform/ErrorNumbers.h"
#include "RequestGuard.h"
#include "ServerBlocks.h"

#include <QApplication>
#include <QChildEvent>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QPageLayout>
#include <QVBoxLayout>
#include <QWebEnginePage>
#include <QWebEngineSettings>
#include <QWebEngineView>
#include <algorithm>

namespace Platform::Html {

// The engine's page, asking its view before it goes anywhere.
class EnginePage : public QWebEnginePage {
public:
    EnginePage(QWebEngineProfile* profile, HtmlView* owner)
        : QWebEnginePage(profile, owner), m_owner(owner) {}

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override {
        return m_owner->acceptNavigation(url, static_cast<int>(type), isMainFrame);
    }
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString&, int,
                                  const QString&) override {}

private:
    HtmlView* m_owner;
};

// The engine's view, handing right clicks to its owner. A key with Alt that would type a
// character never reaches the page: it goes to the owner as a key the page did not use.
class EngineView : public QWebEngineView {
public:
    EngineView(HtmlView* owner) : QWebEngineView(owner), m_owner(owner) {}

protected:
    void contextMenuEvent(QContextMenuEvent* event) override {
        if (m_owner->contextMenuRequested(event->pos()))
            event->accept();
        else
            QWebEngineView::contextMenuEvent(event);
    }
    // The keys go to the engine's own widget (the view's focus proxy), made anew when the engine
    // renders the page afresh: each one is watched from when it is added.
    void childEvent(QChildEvent* event) override {
        if (event->added() && event->child()->isWidgetType())
            event->child()->installEventFilter(this);
        QWebEngineView::childEvent(event);
    }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress && IsAltTextKey(*static_cast<QKeyEvent*>(event))) {
            QCoreApplication::sendEvent(m_owner, event);
            return true;
        }
        return QWebEngineView::eventFilter(watched, event);
    }

private:
    HtmlView* m_owner;
};

namespace {

const QString blankPage = QStringLiteral("<html><head><title></title></head><body></body></html>");

// The engine parses and lays out a large page for a long time, the longer the busier the
// computer (a 5 MB page took a bare web view close to a minute under the load of parallel
// builds): the default wait for a load allows 30 seconds more for every megabyte of the page.
constexpr qint64 kWaitPerMegabyteMs = 30000;
// A call into a large page waits behind the engine's own work on it (its layout after the load
// or after an edit) and walks it: 15 seconds more for every megabyte of the page, so that a call
// on a busy computer is not given up as if the engine had stopped answering.
constexpr qint64 kCallWaitPerMegabyteMs = 15000;

qint64 megabytesOf(bool textLoad, const QString& html, const QUrl& address) {
    const qint64 bytes = textLoad                ? html.size()
                         : address.isLocalFile() ? QFileInfo(address.toLocalFile()).size()
                                                 : 0;
    return std::clamp<qint64>(bytes / (1024 * 1024), 0, 60);
}

int loadWaitMs(int defaultMs, bool textLoad, const QString& html, const QUrl& address) {
    return static_cast<int>(defaultMs + megabytesOf(textLoad, html, address) * kWaitPerMegabyteMs);
}

int callAllowanceMs(bool textLoad, const QString& html, const QUrl& address) {
    return static_cast<int>(megabytesOf(textLoad, html, address) * kCallWaitPerMegabyteMs);
}

// A local path or an address.
QUrl toUrl(const QString& text) {
    if (text.isEmpty())
        return QUrl();
    const QUrl url(text);
    if (url.isValid() && url.scheme().size() > 1)
        return url;
    const QFileInfo info(text);
    QString path = info.absoluteFilePath();
    if (info.isDir() && !path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    return QUrl::fromLocalFile(path);
}

} // namespace

HtmlView::HtmlView(Engine::PageKind kind, QWidget* parent) : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_view = new EngineView(this);
    m_page = new EnginePage(Engine::profileFor(kind), this);
    Engine::configure(m_page->settings(), kind);
    m_view->setPage(m_page);
    layout->addWidget(m_view);
    m_bridge = Bridge::create(m_page);
    connect(m_bridge.get(), &Bridge::pageEvent, this, &HtmlView::handlePageEvent);
    connect(m_page, &QWebEnginePage::loadStarted, this, &HtmlView::onLoadStarted);
    connect(m_page, &QWebEnginePage::loadFinished, this, &HtmlView::onLoadFinished);
    connect(m_page, &QWebEnginePage::renderProcessTerminated, this, &HtmlView::onProcessEnded);
    connect(qApp, &QApplication::focusChanged, this, &HtmlView::onFocusChanged);
    // The engine puts the widget that takes the keys into the view (again after its process
    // ended); its keys are counted.
    m_view->installEventFilter(this);
    for (QWidget* child : m_view->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        child->installEventFilter(this);
}

HtmlView::~HtmlView() {
    PageWait::checkNotWaitedOn(m_page, "A page view");
    // Hiding a shown view while it is destroyed moves the focus; by then this object is half
    // gone and must hear nothing of it.
    disconnect(qApp, &QApplication::focusChanged, this, nullptr);
    // The page goes before the view it is shown in.
    m_view->setPage(nullptr);
    delete m_page;
    m_page = nullptr;
}

QWebEngineView* HtmlView::view() const {
    return m_view;
}

QWebEnginePage* HtmlView::page() const {
    return m_page;
}

void HtmlView::LoadDocument(const QString& path) {
    const QUrl url = toUrl(path);
    if (!url.isLocalFile() || !QFileInfo(url.toLocalFile()).isFile())
        throw ComError(ErrorNumbers::FileNotFound, Errors::source(),
                       QStringLiteral("File not found: ") + path);
    startUrlLoad(url);
}

void HtmlView::startUrlLoad(const QUrl& url) {
    if (url.isLocalFile() && !QFileInfo(url.toLocalFile()).isFile())
        throw ComError(ErrorNumbers::FileNotFound, Errors::source(),
                       QStringLiteral("File not found: ") + url.toLocalFile());
    m_busy = true;
    m_expectNavigation = true;
    m_textLoad = false;
    m_largeLoad = false;
    m_keepDirty = false;
    m_loadingHtml.clear();
    m_baseUrl = url;
    m_documentPath = url.isLocalFile() ? QDir::toNativeSeparators(url.toLocalFile()) : url.toString();
    m_bridge->setLargePageAllowance(callAllowanceMs(false, QString(), url));
    m_bridge->loadStarting();
    forgetKeys();
    keep(url, QString(), false, QString(), true);
    m_page->load(url);
    Engine::countLoadStart();
    ++m_serial;
}

void HtmlView::NewDocument() {
    m_documentPath.clear();
    startHtmlLoad(blankPage, false, false);
}

void HtmlView::setDocumentHTML(const QString& html) {
    startHtmlLoad(ServerBlocks::hide(html), false, false);
}

void HtmlView::setDocumentHTML(const QString& html, const PageWriter::Origin& origin) {
    m_origin = origin;
    startHtmlLoad(ServerBlocks::hide(html), false, true);
}

void HtmlView::startHtmlLoad(const QString& html, bool keepDirty, bool keepOrigin) {
    m_busy = true;
    m_keepOrigin = keepOrigin;
    m_expectNavigation = true;
    m_textLoad = true;
    m_keepDirty = keepDirty;
    m_loadingHtml = html;
    const QUrl base = m_baseUrl.isValid() ? m_baseUrl : QUrl(QStringLiteral("file:///"));
    m_largeLoad = html.size() * 3 > InlineHtmlLimit && html.toUtf8().size() > InlineHtmlLimit;
    m_bridge->setLargePageAllowance(callAllowanceMs(true, html, QUrl()));
    m_bridge->loadStarting();
    forgetKeys();
    keep(QUrl(), html, true, QString(), false);
    if (!keepOrigin)
        m_kept.origin = PageWriter::Origin();
    m_page->setHtml(m_largeLoad ? blankPage : html, base);
    Engine::countLoadStart();
    ++m_serial;
}

void HtmlView::onLoadStarted() {
    // A navigation the view refused starts and ends without changing the document.
    if (m_expectNavigation || !m_foreignNavigation)
        return;
    m_foreignNavigation = false;
    // The page went somewhere on its own (a followed link in a browser).
    ++m_serial;
    m_busy = true;
    m_textLoad = false;
    m_largeLoad = false;
    m_keepDirty = false;
}

void HtmlView::onLoadFinished(bool ok) {
    // A load that ends while a newer one runs, or that ended before the newer one was asked for,
    // is not the one the view waits for. Completion runs outside the engine's own notification.
    if (m_page->isLoading())
        return;
    const quint64 serial = m_serial;
    QMetaObject::invokeMethod(
        this,
        [this, serial, ok] {
            // Each load ends once; the end of a navigation the view refused repeats an old number.
            if (serial != m_serial || serial == m_settledSerial)
                return;
            m_settledSerial = serial;
            finishLoad(ok);
        },
        Qt::QueuedConnection);
}

void HtmlView::finishLoad(bool ok) {
    if (!m_busy)
        return;
    // The engine reports a load as failed when the page itself asked to go elsewhere at its end
    // (a refresh that was refused); the document is there all the same.
    if (!ok && m_expectNavigation)
        ok = showsExpectedDocument();
    if (ok && m_largeLoad) {
        m_largeLoad = false;
        try {
            m_bridge->call(QStringLiteral("replaceDocument"), {m_loadingHtml});
        } catch (const ComError&) {
            ok = false;
        }
    }
    if (!m_textLoad && !m_expectNavigation) {
        const QUrl url = m_page->url();
        m_baseUrl = url;
        m_documentPath = url.isLocalFile() ? QDir::toNativeSeparators(url.toLocalFile()) : url.toString();
        keep(url, QString(), false, QString(), true);
    }
    completeLoad(ok);
}

bool HtmlView::showsExpectedDocument() {
    try {
        const QUrl shown(m_bridge->call(QStringLiteral("docProperty"), {QStringLiteral("URL")}).toString());
        const QUrl expected =
            m_baseUrl.isValid() || !m_textLoad ? m_baseUrl : QUrl(QStringLiteral("file:///"));
        return shown.adjusted(QUrl::RemoveFragment) == expected.adjusted(QUrl::RemoveFragment);
    } catch (const ComError&) {
        return false;
    }
}

void HtmlView::completeLoad(bool ok) {
    m_expectNavigation = false;
    // Until the page follows its changes (setDirty), what is kept of it may miss some.
    bool watched = false;
    if (ok && m_bridge->answers()) {
        try {
            recordSource();
        } catch (const ComError& e) {
            // The writer then keeps only what the document itself holds; but a document that
            // holds the page's server script blocks as text is not the page.
            ok = e.number() != Errors::ServerBlocksNotHeld;
        }
        try {
            if (ok) {
                prepareDocument();
                const QString stamp = m_bridge->call(QStringLiteral("setDirty"), {m_keepDirty}).toString();
                // A document loaded from its file is what the file holds.
                m_writtenStamp = m_textLoad ? QString() : stamp;
                m_kept.stamp = stamp;
                m_kept.origin = m_origin;
                watched = !stamp.isEmpty();
            }
        } catch (const ComError&) {
            // The document is shown; only its preparation failed.
        }
    }
    m_kept.changesKnown = !ok || watched;
    m_hasDocument = ok;
    m_loadingHtml.clear();
    m_keepDirty = false;
    m_keepOrigin = false;
    m_busy = false;
    emit loadSettled();
    if (ok)
        emit DocumentComplete();
}

// Tells the page writer where the document came from.
void HtmlView::recordSource() {
    if (m_textLoad)
        m_origin =
            PageWriter::recordText(*m_bridge, m_loadingHtml, m_keepOrigin ? m_origin : PageWriter::Origin());
    else
        m_origin = PageWriter::recordAddress(*m_bridge, m_page->url());
}

bool HtmlView::acceptNavigation(const QUrl& url, int navigationType, bool isMainFrame) {
    if (!isMainFrame) {
        const bool allowed = frameMayShow(url);
        if (!allowed)
            QMetaObject::invokeMethod(
                this, [this, url] { emit navigationRefused(url); }, Qt::QueuedConnection);
        return allowed;
    }
    // Only the load the program asked for; a page's own refresh or redirect is foreign.
    const bool asked = m_textLoad
                           ? url.scheme() == QLatin1String("data")
                           : url.adjusted(QUrl::RemoveFragment) == m_baseUrl.adjusted(QUrl::RemoveFragment);
    if (m_expectNavigation && asked)
        return true;
    m_foreignNavigation = acceptForeignNavigation(url, navigationType, isMainFrame);
    if (!m_foreignNavigation)
        QMetaObject::invokeMethod(
            this, [this, url] { emit navigationRefused(url); }, Qt::QueuedConnection);
    return m_foreignNavigation;
}

bool HtmlView::acceptForeignNavigation(const QUrl&, int, bool) {
    return false;
}

QUrl HtmlView::shownAddress() const {
    return m_baseUrl.isValid() ? m_baseUrl : QUrl(QStringLiteral("file:///"));
}

// A frame of a page of this computer shows only what the page may read: no page of a server, no
// file outside the page's site. A page of a server frames what it likes.
bool HtmlView::frameMayShow(const QUrl& url) const {
    const QUrl shown = shownAddress();
    if (RequestGuard::isNetworkAddress(shown))
        return true;
    if (RequestGuard::isNetworkAddress(url))
        return false;
    if (!url.isLocalFile())
        return true; // an empty frame or one of inline data
    return shown.isLocalFile() && Engine::pageMayRead(shown.toLocalFile(), url.toLocalFile());
}

bool HtmlView::contextMenuRequested(const QPoint&) {
    return false;
}

void HtmlView::settleEvents() {
    m_bridge->call(QStringLiteral("settle"));
}

namespace {

// How many answers in a row without another key make the page one that has none on the way.
constexpr int kAnswersWithoutKeys = 3;

} // namespace

void HtmlView::waitForSentKeys() {
    waitWhileBusy();
    int quiet = 0;
    while (m_hasDocument && keysReported() < m_keysSent && quiet < kAnswersWithoutKeys) {
        const qint64 before = keysReported();
        m_bridge->call(QStringLiteral("ping"));
        quiet = keysReported() > before ? 0 : quiet + 1;
    }
}

qint64 HtmlView::keysReported() const {
    return m_bridge->keysReported() - m_keysReportedBefore;
}

void HtmlView::forgetKeys() {
    m_keysSent = 0;
    m_keysReportedBefore = m_bridge->keysReported();
}

void HtmlView::waitWhileBusy(int timeoutMs) {
    if (!m_busy)
        return;
    PageWait wait(m_page, timeoutMs == DefaultWaitMs
                              ? loadWaitMs(timeoutMs, m_textLoad, m_loadingHtml, m_baseUrl)
                              : timeoutMs);
    const QMetaObject::Connection settled =
        connect(this, &HtmlView::loadSettled, this, [&wait] { wait.finish(); });
    wait.run();
    disconnect(settled);
    if (wait.toldUser() && !m_bridge->processEnded())
        m_bridge->holdInput();
    if (m_busy)
        Errors::raise(Errors::Timeout, QStringLiteral("The page did not finish loading in time."));
}

DocumentPtr HtmlView::DOM() {
    waitWhileBusy();
    if (!m_hasDocument)
        return nullptr;
    return std::make_shared<Document>(m_bridge, m_bridge->currentToken());
}

// The page writer's text is kept until the document changes: the page's HTML is asked for several
// times in a row (the download estimate, the HTML view, closing the window).
QString HtmlView::DocumentHTML() {
    waitWhileBusy();
    if (!m_hasDocument)
        return QString();
    const Document document(m_bridge, QString());
    const QString stamp = document.changeStamp();
    const bool scripting = m_page->settings()->testAttribute(QWebEngineSettings::JavascriptEnabled);
    if (!stamp.isEmpty() && stamp == m_htmlStamp && scripting == m_htmlScripting)
        return m_html;
    m_html = PageWriter::text(document);
    m_htmlStamp = stamp;
    m_htmlScripting = scripting;
    if (!stamp.isEmpty())
        keep(QUrl(), m_html, false, stamp, stamp == m_writtenStamp);
    return m_html;
}

qsizetype HtmlView::DocumentLength() {
    waitWhileBusy();
    if (!m_hasDocument)
        return 0;
    const bool scripting = m_page->settings()->testAttribute(QWebEngineSettings::JavascriptEnabled);
    return m_bridge
        ->call(QStringLiteral("writtenLength"), {QVariantMap{{QStringLiteral("scripting"), scripting}}})
        .toLongLong();
}

HtmlView::WrittenMeasures HtmlView::DocumentMeasures() {
    const QString html = DocumentHTML();
    if (html.isEmpty())
        return {};
    return {html.size(),
            BodyText::count(html, m_page->settings()->testAttribute(QWebEngineSettings::JavascriptEnabled))};
}

QString HtmlView::DocumentTitle() {
    waitWhileBusy();
    if (!m_hasDocument)
        return QString();
    return m_bridge->call(QStringLiteral("docProperty"), {QStringLiteral("title")}).toString();
}

bool HtmlView::IsDirty() {
    waitWhileBusy();
    if (!m_hasDocument)
        return false;
    return m_bridge->call(QStringLiteral("isDirty")).toBool();
}

QString HtmlView::BaseURL() const {
    return m_baseUrl.isValid() ? m_baseUrl.toString() : QString();
}

void HtmlView::setBaseURL(const QString& url) {
    const QUrl wanted = toUrl(url);
    if (wanted == m_baseUrl)
        return;
    if (m_busy && m_textLoad) {
        // The text is still on its way in: load it again under the new address.
        m_baseUrl = wanted;
        startHtmlLoad(m_loadingHtml, m_keepDirty, m_keepOrigin);
        return;
    }
    waitWhileBusy();
    if (!m_hasDocument) {
        m_baseUrl = wanted;
        return;
    }
    // The same page comes back from its own HTML: it keeps what its writer knows of its source.
    const QString html = DocumentHTML();
    const bool dirty = IsDirty();
    m_baseUrl = wanted;
    startHtmlLoad(ServerBlocks::hide(html), dirty, true);
}

void HtmlView::SaveDocument(const QString& path) {
    SaveDocument(path, nullptr);
}

QString HtmlView::DocumentSourceText() {
    waitWhileBusy();
    if (!m_hasDocument || m_textLoad || m_documentPath.isEmpty())
        return QString();
    QFile file(m_documentPath);
    if (!file.open(QIODevice::ReadOnly))
        throw ComError(
            ErrorNumbers::PathFileAccessError, Errors::source(),
            QStringLiteral("The page file %1 cannot be read: %2").arg(m_documentPath, file.errorString()));
    return PageWriter::sourceText(*m_bridge, file.readAll());
}

void HtmlView::SaveDocument(const QString& path, const std::function<QString(const QString&)>& change) {
    waitWhileBusy();
    if (!m_hasDocument)
        Errors::raise(Errors::NoDocument, QStringLiteral("No document is loaded."));
    // The page's text is written once, kept as DocumentHTML's (closing the window asks for it
    // next) and stands for the written text: the writer need not read the page for its
    // characters. Before the document's changes are watched there is no text to keep.
    const Document document(m_bridge, QString());
    std::optional<QString> known;
    if (!document.changeStamp().isEmpty())
        known = DocumentHTML();
    PageWriter::save(document, path, change, known);
    const QString stamp = m_bridge->call(QStringLiteral("setDirty"), {false}).toString();
    m_documentPath = QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
    if (known && !stamp.isEmpty() && stamp == m_htmlStamp) {
        m_writtenStamp = stamp;
        m_kept.written = m_kept.stamp == stamp;
    }
}

void HtmlView::Refresh() {
    m_view->update();
}

// ---- The page's process ----

namespace {

// How the engine's process ended, as the user is told.
QString endedProcessReason(int status, int exitCode, bool stopped) {
    if (stopped)
        return QStringLiteral("it did not respond and was stopped");
    switch (status) {
    case QWebEnginePage::NormalTerminationStatus:
        return QStringLiteral("it stopped");
    case QWebEnginePage::AbnormalTerminationStatus:
        return QStringLiteral("it stopped with the error code %1").arg(exitCode);
    case QWebEnginePage::CrashedTerminationStatus:
        return QStringLiteral("it crashed; it may have run out of memory");
    default:
        return QStringLiteral("it was stopped from outside the program");
    }
}

// Whether the kept state (its change stamp) holds every change the page reported: the stamps of
// one document count its changes ("token:number"); a report of another document is not about it.
bool holdsReportedChanges(const QString& kept, const QString& reported) {
    if (reported.isEmpty())
        return true;
    if (kept.isEmpty())
        return false;
    const qsizetype keptColon = kept.lastIndexOf(QLatin1Char(':'));
    const qsizetype reportedColon = reported.lastIndexOf(QLatin1Char(':'));
    if (keptColon < 0 || reportedColon < 0 || kept.left(keptColon) != reported.left(reportedColon))
        return true;
    return kept.mid(keptColon + 1).toLongLong() >= reported.mid(reportedColon + 1).toLongLong();
}

} // namespace

// The document is gone with the process: a load that was running ends without one.
void HtmlView::onProcessEnded() {
    m_hasDocument = false;
    m_largeLoad = false;
    if (!m_busy)
        return;
    m_busy = false;
    m_settledSerial = m_serial;
    m_expectNavigation = false;
    m_loadingHtml.clear();
    m_keepDirty = false;
    m_keepOrigin = false;
    emit loadSettled();
}

bool HtmlView::pageProcessGone() const {
    return m_bridge->processEnded();
}

void HtmlView::keep(const QUrl& file, const QString& html, bool hidden, const QString& stamp, bool written) {
    m_kept.file = file;
    m_kept.html = html;
    m_kept.hidden = hidden;
    m_kept.origin = m_origin;
    m_kept.stamp = stamp;
    m_kept.written = written;
    m_kept.taken = QDateTime::currentDateTime();
    // A document read while the page followed its changes, or one not shown yet, holds them.
    m_kept.changesKnown = !stamp.isEmpty() || !m_hasDocument || m_busy;
}

HtmlView::KeptDocument HtmlView::keptDocument() const {
    KeptDocument kept;
    kept.exists = m_kept.file.isValid() || !m_kept.html.isEmpty();
    kept.changesKnown = m_kept.changesKnown;
    kept.complete = kept.exists && kept.changesKnown &&
                    holdsReportedChanges(m_kept.stamp, m_bridge->reportedChangeStamp());
    kept.everyKeyReported = keysReported() >= m_keysSent;
    kept.written = m_kept.written;
    kept.taken = m_kept.taken;
    return kept;
}

void HtmlView::changeKeptDocument(const std::function<QString(const QString&)>& change) {
    if (!m_kept.file.isValid() && !m_kept.html.isEmpty())
        m_kept.html = change(m_kept.html);
}

void HtmlView::moveKeptFile(const QUrl& file) {
    if (m_kept.file.isValid() && file.isValid())
        m_kept.file = file;
}

void HtmlView::restoreDocument() {
    const Kept kept = m_kept;
    if (kept.file.isValid()) {
        startUrlLoad(kept.file);
        return;
    }
    if (kept.html.isEmpty())
        Errors::raise(Errors::NoDocument, QStringLiteral("Nothing of the page is kept to load again."));
    m_origin = kept.origin;
    startHtmlLoad(kept.hidden ? kept.html : ServerBlocks::hide(kept.html), !kept.written, true);
    m_kept.written = kept.written;
}

QByteArray HtmlView::printToPdf(const QPageLayout& layout, int timeoutMs) {
    waitWhileBusy(timeoutMs);
    if (!m_hasDocument)
        Errors::raise(Errors::NoDocument, QStringLiteral("No page is loaded."));
    const EngineReply<QByteArray> reply;
    m_page->printToPdf(reply.callback(), layout);
    const bool printed = reply.wait(m_page, timeoutMs);
    if (reply.toldUser() && !m_bridge->processEnded())
        m_bridge->holdInput();
    if (!printed)
        Errors::raise(Errors::Timeout, QStringLiteral("The page was not printed in time."));
    if (reply.value().isEmpty())
        Errors::raise(Errors::EngineFailure, QStringLiteral("The browser engine could not print the page."));
    return reply.value();
}

DomEvent HtmlView::makeEvent(const QString& type, const QVariantMap& data) const {
    DomEvent event;
    event.type = type;
    const int id = data.value(QStringLiteral("src")).toInt();
    if (id > 0)
        event.srcElement = std::make_shared<Element>(m_bridge, data.value(QStringLiteral("token")).toString(),
                                                     id, data.value(QStringLiteral("tag")).toString());
    event.keyCode = data.value(QStringLiteral("keyCode")).toInt();
    event.altKey = data.value(QStringLiteral("altKey")).toBool();
    event.ctrlKey = data.value(QStringLiteral("ctrlKey")).toBool();
    event.shiftKey = data.value(QStringLiteral("shiftKey")).toBool();
    event.button = data.value(QStringLiteral("button")).toInt();
    event.clientX = data.value(QStringLiteral("x")).toInt();
    event.clientY = data.value(QStringLiteral("y")).toInt();
    return event;
}

void HtmlView::handlePageEvent(const QString& type, const QVariantMap& data) {
    if (type == QLatin1String("mousedown"))
        emit onmousedown(makeEvent(type, data));
    else if (type == QLatin1String("mouseup"))
        emit onmouseup(makeEvent(type, data));
    else if (type == QLatin1String("mouseover"))
        emit onmouseover(makeEvent(type, data));
    else if (type == QLatin1String("keydown"))
        emit onkeydown(makeEvent(type, data));
    else if (type == QLatin1String("keyup"))
        emit onkeyup(makeEvent(type, data));
    else if (type == QLatin1String("click"))
        emit onclick(makeEvent(type, data));
    else if (type == QLatin1String("processEnded"))
        emit pageProcessEnded(endedProcessReason(data.value(QStringLiteral("status")).toInt(),
                                                 data.value(QStringLiteral("exitCode")).toInt(),
                                                 data.value(QStringLiteral("stopped")).toBool()));
    else if (type == QLatin1String("settled"))
        // Queued behind what the events before it queued (the editor's DisplayChanged).
        QMetaObject::invokeMethod(
            this, [this] { emit eventsSettled(); }, Qt::QueuedConnection);
}

bool HtmlView::event(QEvent* event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::KeyRelease)
        return QWidget::event(event);
    // The view itself never has the keyboard focus (its page's widget has): a key arriving here
    // is one the engine hands back from inside its own handling, where a call into the page
    // could not be answered. A key the page took while it did not answer, handed back once it
    // answers again (or as its process ends), would act long after it was pressed: it is dropped.
    if (m_bridge->holdsInput() || m_bridge->processEnded()) {
        event->accept();
        return true;
    }
    if (QWidget* owner = parentWidget())
        QCoreApplication::postEvent(owner, event->clone());
    event->accept();
    return true;
}

bool HtmlView::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_view) {
        if (event->type() == QEvent::ChildAdded)
            if (QObject* child = static_cast<QChildEvent*>(event)->child(); child && child->isWidgetType())
                child->installEventFilter(this);
    } else if (event->type() == QEvent::KeyPress && m_hasDocument && !m_busy &&
               !IsAltTextKey(*static_cast<QKeyEvent*>(event))) {
        // A key with Alt that would type never reaches the page (EngineView lets it pass).
        ++m_keysSent;
    }
    return QWidget::eventFilter(watched, event);
}

void HtmlView::onFocusChanged(QWidget*, QWidget* now) {
    const bool inside = now && (now == m_view || m_view->isAncestorOf(now) || now == m_view->focusProxy());
    if (inside == m_hadFocus)
        return;
    m_hadFocus = inside;
    if (inside)
        emit GotFocus();
    else
        emit LostFocus();
}

} // namespace Platform::Html
