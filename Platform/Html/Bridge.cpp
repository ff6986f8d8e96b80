#include "Bridge.h"

#include "EditCommands.h"
#include "EngineReply.h"
#include "HtmlErrors.h"
#include "PageWait.h"
#include "Platform/ComError.h"
#include "Platform/ErrorNumbers.h"
#include "ServerBlocks.h"

#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QWebChannel>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <utility>

namespace Platform::Html {

namespace Errors {
void raise(qint32 number, const QString& description) {
    throw ComError(number, source(), description);
}
} // namespace Errors

QHash<QString, int> Bridge::s_callCounts;

namespace {

const QString scriptName = QStringLiteral("tamsel-bridge");

QString readResource(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}

// The page side of the bridge: one file per concern, joined in the order of their names.
QString bridgeScript() {
    const QDir folder(QStringLiteral(":/platformhtml/bridge"));
    QString script;
    for (const QString& name : folder.entryList({QStringLiteral("*.js")}, QDir::Files, QDir::Name))
        script += readResource(folder.filePath(name));
    return script;
}

QString json(const QVariant& value) {
    const QJsonValue v = QJsonValue::fromVariant(value);
    QJsonArray wrapper{v};
    const QByteArray text = QJsonDocument(wrapper).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(text.mid(1, text.size() - 2));
}

// Answers of the page: {r: result} or {e: code, m: message}.
QVariant unpack(const QVariant& answer) {
    const QVariantMap map = answer.toMap();
    if (map.contains(QStringLiteral("r")))
        return map.value(QStringLiteral("r"));
    const QString message = map.value(QStringLiteral("m")).toString();
    switch (map.value(QStringLiteral("e")).toInt()) {
    case 1:
        Errors::raise(Errors::StaleObject, QStringLiteral("The element is no longer part of its document."));
    case 2:
        Errors::raise(Errors::ReplacementRefused,
                      QStringLiteral("The element's HTML cannot be replaced here: ") + message);
    case 3:
        Errors::raise(ErrorNumbers::E_INVALIDARG, QStringLiteral("Invalid argument: ") + message);
    case 4:
        Errors::raise(Errors::CommandNotSupported, QStringLiteral("The command is not supported."));
    case 5:
        Errors::raise(Errors::CommandDisabled, QStringLiteral("The command is not available now."));
    case 6:
        Errors::raise(ErrorNumbers::DISP_E_UNKNOWNNAME, QStringLiteral("Unknown name: ") + message);
    default:
        Errors::raise(Errors::EngineFailure,
                      QStringLiteral("The browser engine reported a failure: ") + message);
    }
}

// The editing commands' numbers by name, for the page script's command table.
QString commandTable() {
    QJsonObject table;
#define TAMSEL_EDIT_COMMAND_ENTRY(name, number) table.insert(QStringLiteral(#name), number);
    TAMSEL_EDIT_COMMANDS(TAMSEL_EDIT_COMMAND_ENTRY)
#undef TAMSEL_EDIT_COMMAND_ENTRY
    return QStringLiteral("window.__tbCommands = ") +
           QString::fromUtf8(QJsonDocument(table).toJson(QJsonDocument::Compact)) + QStringLiteral(";\n");
}

// What begins the text of a comment that holds a server block, for the page writer.
QString blockMark() {
    return QStringLiteral("window.__tbBlockMark = ") + json(ServerBlocks::markData()) + QStringLiteral(";\n");
}

} // namespace

QString Bridge::pageScript() {
    static const QString source = readResource(QStringLiteral(":/qtwebchannel/qwebchannel.js")) +
                                  QStringLiteral("\n;\n") + commandTable() + blockMark() +
                                  readResource(QStringLiteral(":/platformhtml/pagewriter.js")) +
                                  QStringLiteral("\n;\n") + bridgeScript();
    return source;
}

std::shared_ptr<Bridge> Bridge::create(QWebEnginePage* page, QObject* owner) {
    return std::shared_ptr<Bridge>(new Bridge(page, owner), [](Bridge* bridge) { bridge->deleteLater(); });
}

Bridge::Bridge(QWebEnginePage* page, QObject* owner) : m_page(page), m_owner(owner) {
    m_sink = new BridgeSink(this);
    m_channel = new QWebChannel(this);
    m_channel->registerObject(QStringLiteral("sink"), m_sink);
    if (m_page) {
        connect(m_page, &QWebEnginePage::renderProcessTerminated, this,
                [this](QWebEnginePage::RenderProcessTerminationStatus status, int exitCode) {
                    onProcessEnded(static_cast<int>(status), exitCode);
                });
        connect(m_page, &QWebEnginePage::loadStarted, this, &Bridge::loadStarting);
    }
    install();
}

Bridge::~Bridge() {
    if (m_page)
        m_page->setWebChannel(nullptr, QWebEngineScript::ApplicationWorld);
    delete m_owner.data();
}

void Bridge::install() {
    if (!m_page)
        return;
    m_page->setWebChannel(m_channel, QWebEngineScript::ApplicationWorld);
    for (const QWebEngineScript& old : m_page->scripts().find(scriptName))
        m_page->scripts().remove(old);
    QWebEngineScript script;
    script.setName(scriptName);
    script.setWorldId(QWebEngineScript::ApplicationWorld);
    script.setInjectionPoint(QWebEngineScript::DocumentCreation);
    script.setRunsOnSubFrames(false);
    script.setSourceCode(pageScript());
    m_page->scripts().insert(script);
}

QVariant Bridge::run(const QString& script) {
    return run(script, m_callTimeoutMs == DefaultCallTimeoutMs ? m_callTimeoutMs + m_largePageAllowanceMs
                                                               : m_callTimeoutMs);
}

bool Bridge::answers(int totalMs) {
    QElapsedTimer elapsed;
    elapsed.start();
    while (elapsed.elapsed() < totalMs) {
        try {
            run(QStringLiteral("1"), static_cast<int>(qMin<qint64>(100, totalMs - elapsed.elapsed())),
                elapsed);
            return true;
        } catch (const ComError& e) {
            if (e.number() != Errors::Timeout)
                return false;
        }
    }
    return false;
}

namespace {

[[noreturn]] void raiseProcessEnded() {
    Errors::raise(Errors::PageProcessEnded,
                  QStringLiteral("The browser engine's process that showed the page has ended."));
}

} // namespace

// A page whose process ended never answers: the engine keeps the script until a new process
// runs, so the call fails at once instead of waiting out its time.
QVariant Bridge::run(const QString& script, int timeoutMs, const QElapsedTimer& started) {
    if (!m_page)
        Errors::raise(Errors::NoDocument, QStringLiteral("The page is gone."));
    if (m_processEnded)
        raiseProcessEnded();
    const EngineReply<QVariant> reply;
    m_page->runJavaScript(script, QWebEngineScript::ApplicationWorld, reply.callback());
    const bool answered = reply.wait(m_page, timeoutMs, started);
    if (reply.toldUser() && m_page && !m_processEnded)
        holdInput();
    if (!answered) {
        if (!m_page)
            Errors::raise(Errors::NoDocument, QStringLiteral("The page is gone."));
        if (m_processEnded)
            raiseProcessEnded();
        Errors::raise(Errors::Timeout, QStringLiteral("The browser engine did not answer in time."));
    }
    return reply.value();
}

void Bridge::onProcessEnded(int status, int exitCode) {
    m_processEnded = true;
    m_releases.clear();
    m_holdsInput = false;
    m_catchUpMarks = 0;
    PageWait::forgetToldNotResponding(m_page);
    received(QStringLiteral("processEnded"),
             {{QStringLiteral("status"), status},
              {QStringLiteral("exitCode"), exitCode},
              {QStringLiteral("stopped"), PageWait::takeStoppedByUser(m_page)}});
}

void Bridge::loadStarting() {
    m_processEnded = false;
    m_reportedChangeStamp.clear();
    m_holdsInput = false;
    m_catchUpMarks = 0;
    PageWait::forgetToldNotResponding(m_page);
}

// From the moment the user is told (inside the wait) until the page has caught up.
bool Bridge::holdsInput() const {
    return m_holdsInput || PageWait::toldNotResponding(m_page);
}

namespace {

// The page's events that start something of the program's own, which would act long after the
// user asked for it: a context menu. (The keys the page hands back, the program's shortcuts, are
// held by its view.) Other input events only keep the page's window in step with the page, late
// or not.
bool startsCommand(const QString& type) {
    return type == QLatin1String("contextmenu");
}

} // namespace

// The mark is an event the page posts when it runs the script, which it does after the input it
// was sent before: the events that input led to come first.
void Bridge::holdInput() {
    PageWait::forgetToldNotResponding(m_page);
    m_holdsInput = true;
    ++m_catchUpMarks;
    m_page->runJavaScript(QStringLiteral("window.__tb && window.__tb.call('', 'settle', [])"),
                          QWebEngineScript::ApplicationWorld);
}

QVariant Bridge::call(const QString& function, const QVariantList& arguments, const QString& token) {
    ++s_callCounts[function];
    const QString script = QStringLiteral("window.__tb ? window.__tb.call(%1, %2, %3) : {missing: true}")
                               .arg(json(token), json(function), json(arguments));
    QVariant answer = run(script);
    if (answer.toMap().contains(QStringLiteral("missing"))) {
        // A page that has not loaded any document yet has no bridge: put it in now.
        run(pageScript() + QStringLiteral(";1"));
        answer = run(script);
    }
    if (answer.metaType().id() != QMetaType::QVariantMap)
        Errors::raise(Errors::EngineFailure, QStringLiteral("The page gave no answer."));
    return unpack(answer);
}

QString Bridge::currentToken() {
    return call(QStringLiteral("ping")).toString();
}

void Bridge::received(const QString& type, const QVariantMap& data) {
    if (type == QLatin1String("change"))
        m_reportedChangeStamp = data.value(QStringLiteral("stamp")).toString();
    else if (type == QLatin1String("keydown"))
        ++m_keysReported;
    if (holdsInput() && startsCommand(type))
        return;
    if (type == QLatin1String("settled") && m_catchUpMarks > 0 && --m_catchUpMarks == 0)
        m_holdsInput = false;
    m_events.append({type, data});
    scheduleDelivery();
}

void Bridge::scheduleDelivery() {
    if (m_deliveryQueued)
        return;
    m_deliveryQueued = true;
    whenNoCallRuns(this, [this] { deliver(); });
}

// Never inside any wait for a page: the events wait until the outermost wait has returned. A turn
// hands on the events that had come when it began, together (the refreshes they ask for are done
// once); those that come meanwhile wait for the next turn, so that what waits for the waits to end
// (a close of the program) comes between the events of a page that reports change after change.
void Bridge::deliver() {
    m_deliveryQueued = false;
    for (qsizetype due = m_events.size(); due > 0 && depth() == 0 && !m_events.isEmpty(); --due) {
        const auto event = m_events.takeFirst();
        emit pageEvent(event.first, event.second);
    }
    if (!m_events.isEmpty())
        scheduleDelivery();
}

int Bridge::depth() {
    return PageWait::depth();
}

void Bridge::whenNoCallRuns(QObject* context, std::function<void()> work) {
    PageWait::whenNoneRuns(context, std::move(work));
}

void Bridge::releaseRange(int id) {
    m_releases.append(id);
    if (!m_releaseQueued) {
        m_releaseQueued = true;
        QMetaObject::invokeMethod(this, &Bridge::flushReleases, Qt::QueuedConnection);
    }
}

void Bridge::flushReleases() {
    m_releaseQueued = false;
    if (!m_page || m_processEnded || m_releases.isEmpty())
        return;
    QVariantList ids;
    for (int id : m_releases)
        ids.append(id);
    m_releases.clear();
    m_page->runJavaScript(
        QStringLiteral("window.__tb && window.__tb.call('', 'release', [%1])").arg(json(ids)),
        QWebEngineScript::ApplicationWorld);
}

} // namespace Platform::Html
