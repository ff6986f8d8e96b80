#pragma once

#include <QElapsedTimer>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>
#include <QWebEnginePage>
#include <functional>
#include <memory>

class QWebChannel;

namespace Platform::Html {

class BridgeSink;

// One page's end of the synchronous DOM bridge. A call runs a function of the bridge script in the
// application's own script world (which works with the page's scripts switched off) and waits for
// its answer (PageWait: no user input runs inside it, and a page that does not answer within a
// moment is told of, with Wait and Stop Page). Every wait ends with an error after the time limit.
//
// Events that the page reports (mouse, keys, changes) are never delivered inside a wait for any
// page: they wait until the outermost wait has returned and then come as pageEvent(). The input
// of a page the user was told does not respond that would start a command (a context menu, and
// the keys its view is handed back) is dropped until the page has caught up with what it was
// sent before: input given to a page that did not answer never starts anything later, when the
// user has gone on to something else.
//
// Handles (elements, ranges) carry the token of the document they came from; a call with a token
// of another document fails as stale.
//
// When the engine's process that shows the page ends, every call (a waiting one included) fails at
// once with Errors::PageProcessEnded, until a load gives the page a process again; the end comes
// as the page event "processEnded" behind the events the page had sent.
class Bridge : public QObject {
    Q_OBJECT
public:
    // Watches the page and puts the bridge script and the event channel into it. When owner is
    // given, the bridge deletes it (with the page it holds) when the last handle is gone.
    static std::shared_ptr<Bridge> create(QWebEnginePage* page, QObject* owner = nullptr);
    ~Bridge() override;

    // Runs a bridge function with JSON-compatible arguments; raises Platform::ComError for a stale
    // handle, a refused change, a timeout, a page that is gone or a failure in the page.
    QVariant call(const QString& function, const QVariantList& arguments = {}, const QString& token = {});

    // The token of the page's current document.
    QString currentToken();

    QWebEnginePage* page() const { return m_page; }
    // Waits for any page running now, calls and loads (nested waits count each).
    static int depth();
    // Runs work, queued to context, once no wait for any page runs: soon when none runs now, else
    // after the outermost wait has returned. Nothing runs when context is gone by then.
    static void whenNoCallRuns(QObject* context, std::function<void()> work);
    // How often each bridge function was called, on every page, since the count was last cleared:
    // tests and benchmarks see which calls a path makes.
    static const QHash<QString, int>& callCounts() { return s_callCounts; }
    static void clearCallCounts() { s_callCounts.clear(); }

    int callTimeout() const { return m_callTimeoutMs; }
    void setCallTimeout(int milliseconds) { m_callTimeoutMs = milliseconds; }
    static constexpr int DefaultCallTimeoutMs = 15000;
    // Time added to the default limit (not to one set with setCallTimeout) while the page holds a
    // large document, which the engine needs long for.
    int largePageAllowance() const { return m_largePageAllowanceMs; }
    void setLargePageAllowance(int milliseconds) { m_largePageAllowanceMs = milliseconds; }

    // Waits until the page answers at all (the first request after a load sometimes goes
    // unanswered while the page is not shown); false when it does not within the time.
    bool answers(int totalMs = DefaultCallTimeoutMs);

    // Forgets a text range on the page side (batched, without waiting).
    void releaseRange(int id);

    // Whether the engine's process that showed the page has ended since the page's last load.
    bool processEnded() const { return m_processEnded; }
    // A load into the page starts: a page whose process ended is given a new one by it.
    void loadStarting();
    // Whether the page's input that would start a command is dropped now: the user was told that
    // the page did not respond, and the page has not yet caught up with what it was sent before.
    bool holdsInput() const;
    // The user was told that the page does not respond: its input that would start a command is
    // dropped until it has caught up.
    void holdInput();
    // The page's last report of its changes: its change stamp after the latest change it told of
    // ("" when it told of none since the last load).
    QString reportedChangeStamp() const { return m_reportedChangeStamp; }
    // The key presses the page told of, counted from the bridge's start on (also those dropped as
    // held input).
    qint64 keysReported() const { return m_keysReported; }

    // The source that the page's application world runs at document creation.
    static QString pageScript();

signals:
    // An event of the page: "mousedown", "mouseup", "mouseover", "keydown", "keyup", "click" or
    // "change"; and "processEnded" (data: "status", a QWebEnginePage::RenderProcessTerminationStatus,
    // "exitCode" and "stopped", true when the user stopped it as not responding) when the engine's
    // process that showed the page ended.
    void pageEvent(const QString& type, const QVariantMap& data);

private:
    Bridge(QWebEnginePage* page, QObject* owner);
    void install();
    QVariant run(const QString& script);
    QVariant run(const QString& script, int timeoutMs, const QElapsedTimer& started = QElapsedTimer());
    void received(const QString& type, const QVariantMap& data);
    void deliver();
    void scheduleDelivery();
    void flushReleases();
    void onProcessEnded(int status, int exitCode);

    QPointer<QWebEnginePage> m_page;
    QPointer<QObject> m_owner;
    QWebChannel* m_channel = nullptr;
    BridgeSink* m_sink = nullptr;
    static QHash<QString, int> s_callCounts;
    int m_callTimeoutMs = DefaultCallTimeoutMs;
    int m_largePageAllowanceMs = 0;
    QList<QPair<QString, QVariantMap>> m_events;
    bool m_deliveryQueued = false;
    QList<int> m_releases;
    bool m_releaseQueued = false;
    bool m_processEnded = false;
    QString m_reportedChangeStamp;
    qint64 m_keysReported = 0;
    bool m_holdsInput = false;
    // The marks asked of the page since its input is held; the input goes to the page again when
    // the last has come back behind everything the page sent before it.
    int m_catchUpMarks = 0;

    friend class BridgeSink;
};

// The object the page's event channel talks to.
class BridgeSink : public QObject {
    Q_OBJECT
public:
    explicit BridgeSink(Bridge* bridge) : QObject(bridge), m_bridge(bridge) {}
public slots:
    void post(const QString& type, const QVariantMap& data) { m_bridge->received(type, data); }

private:
    Bridge* m_bridge;
};

} // namespace Platform::Html
