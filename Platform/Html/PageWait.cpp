#include "PageWait.h"

#include "Platform/Ui/NotRespondingWindow.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QList>
#include <QPushButton>
#include <QTimer>
#include <QWebEnginePage>
#include <QWindow>
#include <algorithm>
#include <signal.h>
#include <utility>

namespace Platform::Html {

namespace {

using Platform::Ui::NotRespondingWindow;

// The waits running now, the innermost last.
QList<PageWait*>& waits() {
    static QList<PageWait*> list;
    return list;
}

QList<QPair<QPointer<QObject>, std::function<void()>>>& waitingWork() {
    static QList<QPair<QPointer<QObject>, std::function<void()>>> list;
    return list;
}

const char* const kStoppedProperty = "tamselStoppedByUser";
const char* const kToldProperty = "tamselToldNotResponding";

// The user's input while a wait is overdue: only the not-responding window takes it.
bool isUserInput(QEvent::Type type) {
    switch (type) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::NonClientAreaMouseButtonPress:
    case QEvent::NonClientAreaMouseButtonRelease:
    case QEvent::NonClientAreaMouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
    case QEvent::InputMethod:
        return true;
    default:
        return false;
    }
}

// Drops the user's input to every window but the not-responding window while a wait is overdue.
class InputGate : public QObject {
public:
    QPointer<NotRespondingWindow> open;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!isUserInput(event->type()))
            return false;
        return !reachesNotice(watched);
    }

private:
    bool reachesNotice(QObject* watched) const {
        if (!open || !open->isVisible())
            return false;
        if (auto* widget = qobject_cast<QWidget*>(watched))
            return widget->window() == open;
        if (auto* window = qobject_cast<QWindow*>(watched))
            return window == open->windowHandle();
        return false;
    }
};

// Where the keyboard focus was when the not-responding window came: it goes back there.
QPointer<QWidget>& focusBefore() {
    static QPointer<QWidget> widget;
    return widget;
}

InputGate& gate() {
    static InputGate instance;
    return instance;
}

// The name the user knows the page by: the caption of the window that shows it.
QString pageName(QWebEnginePage* page) {
    for (QObject* owner = page ? page->parent() : nullptr; owner; owner = owner->parent())
        if (auto* widget = qobject_cast<QWidget*>(owner); widget && !widget->windowTitle().isEmpty())
            return widget->windowTitle();
    return QString();
}

// The window shown for a page: a transient window of the page's view, made once a view.
NotRespondingWindow* noticeFor(QWebEnginePage* page) {
    auto* view = page ? qobject_cast<QWidget*>(page->parent()) : nullptr;
    if (!view)
        return nullptr;
    if (auto* made = view->findChild<NotRespondingWindow*>(QString(), Qt::FindDirectChildrenOnly))
        return made;
    return new NotRespondingWindow(view);
}

bool strictChecks() {
#ifndef NDEBUG
    return true;
#else
    return qEnvironmentVariableIsSet("TAMSEL_STRICT_CHECKS");
#endif
}

} // namespace

// Hands the window's choices to the wait that showed it.
class NoticeHost {
public:
    static void connect(NotRespondingWindow* notice) {
        if (notice->property("tamselConnected").toBool())
            return;
        notice->setProperty("tamselConnected", true);
        QObject::connect(notice, &NotRespondingWindow::waitChosen, notice, [notice] {
            if (PageWait* owner = ownerOf(notice))
                owner->chooseWait();
        });
        QObject::connect(notice, &NotRespondingWindow::stopChosen, notice, [notice] {
            if (PageWait* owner = ownerOf(notice))
                owner->chooseStop();
        });
    }

private:
    // The innermost overdue wait of the page the window is for.
    static PageWait* ownerOf(NotRespondingWindow* notice) {
        for (auto it = waits().crbegin(); it != waits().crend(); ++it)
            if ((*it)->m_overdue && (*it)->m_page && noticeFor((*it)->m_page) == notice)
                return *it;
        return nullptr;
    }
};

PageWait::PageWait(QWebEnginePage* page, int limitMs) : m_page(page), m_limitMs(limitMs) {
    m_started.start();
}

PageWait::PageWait(QWebEnginePage* page, int limitMs, const QElapsedTimer& started)
    : m_page(page), m_limitMs(limitMs), m_started(started) {
    if (!m_started.isValid())
        m_started.start();
}

PageWait::~PageWait() = default;

void PageWait::finish() {
    m_finished = true;
    if (m_running)
        m_loop.quit();
}

int PageWait::depth() {
    return static_cast<int>(waits().size());
}

bool PageWait::waitsFor(const QWebEnginePage* page) {
    return page && std::any_of(waits().cbegin(), waits().cend(),
                               [page](const PageWait* wait) { return wait->m_page == page; });
}

bool PageWait::toldNotResponding(const QWebEnginePage* page) {
    return page && page->property(kToldProperty).toBool();
}

void PageWait::forgetToldNotResponding(QWebEnginePage* page) {
    if (page)
        page->setProperty(kToldProperty, QVariant());
}

bool PageWait::takeStoppedByUser(QWebEnginePage* page) {
    if (!page || !page->property(kStoppedProperty).toBool())
        return false;
    page->setProperty(kStoppedProperty, QVariant());
    return true;
}

bool PageWait::run() {
    if (m_finished)
        return true;
    m_running = true;
    waits().append(this);
    QTimer limit;
    limit.setSingleShot(true);
    QObject::connect(&limit, &QTimer::timeout, &m_loop, [this] {
        m_timedOut = true;
        m_loop.quit();
    });
    limit.start(m_limitMs);
    QTimer ask;
    m_ask = &ask;
    ask.setSingleShot(true);
    QObject::connect(&ask, &QTimer::timeout, &m_loop, [this] {
        m_askNow = true;
        m_loop.quit();
    });
    if (m_page) {
        ask.start(static_cast<int>(std::max<qint64>(0, PatienceMs - m_started.elapsed())));
        const auto end = [this] {
            m_ended = true;
            m_loop.quit();
        };
        QObject::connect(m_page, &QObject::destroyed, &m_loop, end);
        QObject::connect(m_page, &QWebEnginePage::renderProcessTerminated, &m_loop, end);
    }
    while (!m_finished && !m_timedOut && !m_ended) {
        runLoop();
        if (m_askNow && !m_finished && !m_timedOut && !m_ended) {
            m_askNow = false;
            becomeOverdue();
        }
    }
    hideNotice();
    if (m_snoozed)
        QGuiApplication::restoreOverrideCursor();
    m_ask = nullptr;
    m_running = false;
    waits().removeOne(this);
    if (m_overdue &&
        std::none_of(waits().cbegin(), waits().cend(), [](const PageWait* w) { return w->m_overdue; }))
        qApp->removeEventFilter(&gate());
    // The wait outside this one, still overdue, asks again.
    if (!waits().isEmpty() && waits().last()->m_overdue && !waits().last()->m_snoozed)
        waits().last()->showNotice();
    if (waits().isEmpty())
        handOverWaitingWork();
    return m_finished;
}

// The engine does its own work (the answer of a script included) through events posted to
// itself. A wait that runs inside the handling of a posted event (a queued call, a zero-time
// single shot) gets no posted event from the loop until that handling has returned, so the
// engine's answer would come only after the wait gave up: the posted events are handed over each
// time the loop is about to sleep. Between events the thread sleeps.
void PageWait::runLoop() {
    const QMetaObject::Connection handOver =
        QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock,
                         &m_loop, [] { QCoreApplication::sendPostedEvents(); });
    m_loop.exec(m_overdue ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents);
    QObject::disconnect(handOver);
}

// From now on the wait takes the input of the not-responding window only; what the user gave
// the other windows until now is dropped as it comes out of the queue.
void PageWait::becomeOverdue() {
    // Without a window to tell the user of it, the wait goes on as before.
    if (!m_page || !noticeFor(m_page))
        return;
    if (!m_overdue) {
        m_overdue = true;
        qApp->removeEventFilter(&gate());
        qApp->installEventFilter(&gate());
    }
    showNotice();
}

void PageWait::showNotice() {
    if (!m_page)
        return;
    NotRespondingWindow* notice = noticeFor(m_page);
    if (!notice)
        return;
    m_told = true;
    m_page->setProperty(kToldProperty, true);
    NoticeHost::connect(notice);
    notice->setPageName(pageName(m_page));
    gate().open = notice;
    if (!notice->isVisible()) {
        if (QWidget* focused = QApplication::focusWidget(); focused && focused->window() != notice)
            focusBefore() = focused;
        notice->show();
        notice->raise();
        notice->activateWindow();
    }
}

void PageWait::hideNotice() {
    if (!m_page)
        return;
    NotRespondingWindow* notice = noticeFor(m_page);
    if (!notice || !notice->isVisible())
        return;
    notice->hide();
    if (QWidget* focused = focusBefore()) {
        focused->activateWindow();
        focused->setFocus(Qt::OtherFocusReason);
    }
}

void PageWait::chooseWait() {
    hideNotice();
    askAgainLater();
}

void PageWait::askAgainLater() {
    if (!m_snoozed) {
        m_snoozed = true;
        QGuiApplication::setOverrideCursor(Qt::BusyCursor);
    }
    if (m_ask)
        m_ask->start(AskAgainMs);
}

// Ends the page's engine process; the wait ends when the engine has seen it go. A page without
// a process never answers: the wait ends at once.
void PageWait::chooseStop() {
    hideNotice();
    if (!m_page)
        return;
    m_page->setProperty(kStoppedProperty, true);
    const qint64 pid = m_page->renderProcessPid();
    if (pid > 0 && ::kill(static_cast<pid_t>(pid), SIGKILL) == 0) {
        askAgainLater();
        return;
    }
    m_ended = true;
    m_loop.quit();
}

void PageWait::whenNoneRuns(QObject* context, std::function<void()> work) {
    if (depth() > 0) {
        waitingWork().append({QPointer<QObject>(context), std::move(work)});
        return;
    }
    QMetaObject::invokeMethod(
        context,
        [context, work = std::move(work)] {
            if (depth() > 0)
                whenNoneRuns(context, work);
            else
                work();
        },
        Qt::QueuedConnection);
}

// Work queued while a wait ran is queued again now; what comes inside a wait (a wait hands posted
// events over) waits again there.
void PageWait::handOverWaitingWork() {
    const auto waiting = std::exchange(waitingWork(), {});
    for (const auto& [context, work] : waiting)
        if (context)
            whenNoneRuns(context, work);
}

void PageWait::checkNotWaitedOn(const QWebEnginePage* page, const char* what) {
    if (!waitsFor(page))
        return;
    if (strictChecks())
        qFatal("%s was deleted while the program waited for its page further down the stack", what);
    qCritical("%s was deleted while the program waited for its page further down the stack", what);
}

} // namespace Platform::Html
