#pragma once

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QEventLoop>
#include <QPointer>
#include <QTimer>
#include <QWebEnginePage>
#include <functional>
#include <memory>

namespace Platform::Html {

// Runs the loop, taking no user input, until it quits. The engine does its own work (the answer
// of a script included) through events posted to itself. A wait that runs inside the handling of
// a posted event (a queued call, a zero-time single shot) gets no posted event from the loop
// until that handling has returned, so the engine's answer would come only after the wait gave
// up: the posted events are handed over each time the loop is about to sleep. Between events the
// thread sleeps.
inline void runWithoutUserInput(QEventLoop& loop) {
    const QMetaObject::Connection handOver =
        QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, &loop,
                         [] { QCoreApplication::sendPostedEvents(); });
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    QObject::disconnect(handOver);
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
            if (state->loop)
                state->loop->quit();
        };
    }

    // Lets the engine work (no user input) until the answer came, the time limit passed, the page
    // went away or its renderer ended. True when the answer came.
    bool wait(QWebEnginePage* page, int timeoutMs) const {
        if (m_state->done || !page)
            return m_state->done;
        QEventLoop loop;
        m_state->loop = &loop;
        QTimer limit;
        limit.setSingleShot(true);
        QObject::connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
        QObject::connect(page, &QObject::destroyed, &loop, &QEventLoop::quit);
        QObject::connect(page, &QWebEnginePage::renderProcessTerminated, &loop, &QEventLoop::quit);
        limit.start(timeoutMs);
        runWithoutUserInput(loop);
        m_state->loop = nullptr;
        return m_state->done;
    }

    const T& value() const { return m_state->value; }

private:
    struct State {
        T value{};
        bool done = false;
        QEventLoop* loop = nullptr;
    };
    std::shared_ptr<State> m_state = std::make_shared<State>();
};

} // namespace Platform::Html
