#pragma once

#include <QCoreApplication>
#include <QEventLoop>
#include <QPointer>
#include <QTimer>
#include <QWebEnginePage>
#include <functional>
#include <memory>

namespace Platform::Html {

// Lets the program and the engine work, taking no user input, until the wait is over (over()
// holds); between events the thread sleeps. The engine does its own work (the answer of a script
// included) through events it posts to itself and through timers, and posts no new event while one
// it posted still waits. Two things keep such a wait from missing the engine's work:
// - A wait that runs inside the handling of a posted event (a queued call, a zero-time single
//   shot) is not handed the events posted before that one by the dispatcher, which takes them as
//   handed over: those are handed over here once, before the wait.
// - The events are taken one round at a time, as processEvents takes them, not by a loop of its own
//   (QEventLoop::exec): in a loop of its own the dispatcher runs timers at idle priority once one
//   has fired, and a wait inside a timer's handling then never gets the engine's timers.
template <class Over> void workWithoutUserInput(Over&& over) {
    QCoreApplication::sendPostedEvents();
    while (!over())
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::WaitForMoreEvents);
}

// A value the engine hands to a callback later (a script's result, a printed page). The callback
// may arrive while the caller waits, after the wait has given up, or after the page is gone: the
// state it fills is shared, so a late answer lands nowhere harmful.
template <class T> class EngineReply {
public:
    // The function to give the engine.
    std::function<void(const T&)> callback() const {
        return [state = m_state](const T& value) {
            state->value = value;
            state->done = true;
        };
    }

    // Lets the engine work (no user input) until the answer came, the time limit passed, the page
    // went away or its renderer ended. True when the answer came.
    bool wait(QWebEnginePage* page, int timeoutMs) const {
        if (m_state->done || !page)
            return m_state->done;
        const QPointer<QWebEnginePage> alive(page);
        bool ended = false;
        QTimer limit;
        limit.setSingleShot(true);
        QObject::connect(&limit, &QTimer::timeout, &limit, [&ended] { ended = true; });
        QObject::connect(page, &QWebEnginePage::renderProcessTerminated, &limit, [&ended] { ended = true; });
        limit.start(timeoutMs);
        const std::shared_ptr<State>& state = m_state;
        workWithoutUserInput([&] { return state->done || ended || !alive; });
        return m_state->done;
    }

    const T& value() const { return m_state->value; }

private:
    struct State {
        T value{};
        bool done = false;
    };
    std::shared_ptr<State> m_state = std::make_shared<State>();
};

} // namespace Platform::Html
