#pragma once

#include <QElapsedTimer>
#include <QEventLoop>
#include <QObject>
#include <QPointer>
#include <functional>

class QWebEnginePage;
class QTimer;

namespace Platform::Html {

// The program's one way of waiting for the browser engine (a call into a page, a load, a printed
// page): an event loop of its own on the user-interface thread, so that the engine can work, that
// keeps the user's input out: no command, key or click runs inside a wait.
//
// A page that has not answered after a moment (PatienceMs) is told of in a window of its own, modal
// over every other window: the page is not responding, with Wait and Stop Page. From then on the
// wait takes only that window's input; keys and clicks given to any other window meanwhile, and
// those held back before the window came, are dropped, never handed on when the wait ends. Wait
// hides the window and asks again after a while (the busy cursor says meanwhile that the program
// waits); Stop Page ends the engine's process that shows the page, which ends the wait: every call
// into the page fails then, and the page's view says that its process ended. Each wait keeps its
// time limit as the last resort.
//
// Nothing else waits for the user inside a wait: work that must not run inside one (the page's
// events, refreshes, a close of the program) waits for the outermost wait through whenNoneRuns.
// Objects deleted later (deleteLater) before a wait began are left to the loop that was running
// then: a wait never deletes them, since the code that waits may still use them.
class PageWait {
public:
    // How long a wait goes on without a word to the user, and how long after Wait it asks again.
    static constexpr int PatienceMs = 1500;
    static constexpr int AskAgainMs = 10000;

    // A wait for the page (nullptr: for nothing the user could stop) that gives up after limitMs.
    // A wait made of short ones gives the start of the whole, from which its patience counts.
    PageWait(QWebEnginePage* page, int limitMs);
    PageWait(QWebEnginePage* page, int limitMs, const QElapsedTimer& started);
    ~PageWait();
    PageWait(const PageWait&) = delete;
    PageWait& operator=(const PageWait&) = delete;

    // What was waited for has come: the wait ends. May come before run().
    void finish();
    // Waits until finish(), the time limit, the end of the page or of its process. True when
    // finished.
    bool run();
    // Whether the user was told that the page does not respond while this wait ran.
    bool toldUser() const { return m_told; }

    // Waits running now, for any page (a wait inside another counts each).
    static int depth();
    // Whether a wait for the page runs now.
    static bool waitsFor(const QWebEnginePage* page);
    // Runs work, queued to context, once no wait runs: soon when none runs now, else after the
    // outermost one has returned. Nothing runs when context is gone by then.
    static void whenNoneRuns(QObject* context, std::function<void()> work);
    // Whether the user was told that the page does not respond, since the page's owner last
    // forgot it (once the page has caught up, or with a new load).
    static bool toldNotResponding(const QWebEnginePage* page);
    static void forgetToldNotResponding(QWebEnginePage* page);
    // Whether the user stopped the page's process from the not-responding window; asked once
    // when the process has ended.
    static bool takeStoppedByUser(QWebEnginePage* page);

    // A page view is going away: a wait for its page must not run further down the stack, as the
    // code that waits still uses its window. Fails (ends the program with the reason) where strict
    // checks are on (test runs and debug builds), else it is only written to the error output.
    static void checkNotWaitedOn(const QWebEnginePage* page, const char* what);

private:
    void runLoop();
    void becomeOverdue();
    void showNotice();
    void hideNotice();
    void chooseWait();
    void chooseStop();
    void askAgainLater();
    static void handOverWaitingWork();
    friend class NoticeHost;

    QPointer<QWebEnginePage> m_page;
    int m_limitMs;
    QElapsedTimer m_started;
    QEventLoop m_loop;
    QTimer* m_ask = nullptr;
    bool m_finished = false;
    bool m_timedOut = false;
    bool m_ended = false;
    bool m_askNow = false;
    bool m_overdue = false;
    bool m_snoozed = false;
    bool m_running = false;
    bool m_told = false;
};

} // namespace Platform::Html
