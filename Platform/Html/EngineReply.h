#pragma once

#include "PageWait.h"

#include <QWebEnginePage>
#include <functional>
#include <memory>

namespace Platform::Html {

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
            if (state->wait)
                state->wait->finish();
        };
    }

    // Waits (see PageWait) until the answer came, the time limit passed, the page went away or
    // its renderer ended. True when the answer came.
    bool wait(QWebEnginePage* page, int timeoutMs) const { return wait(page, timeoutMs, QElapsedTimer()); }
    // The same for a wait that is part of a longer one, which began at started.
    bool wait(QWebEnginePage* page, int timeoutMs, const QElapsedTimer& started) const {
        if (m_state->done || !page)
            return m_state->done;
        PageWait wait(page, timeoutMs, started);
        m_state->wait = &wait;
        wait.run();
        m_state->wait = nullptr;
        m_state->told = wait.toldUser();
        return m_state->done;
    }

    const T& value() const { return m_state->value; }
    // Whether the user was told, during the wait, that the page does not respond.
    bool toldUser() const { return m_state->told; }

private:
    struct State {
        T value{};
        bool done = false;
        bool told = false;
        PageWait* wait = nullptr;
    };
    std::shared_ptr<State> m_state = std::make_shared<State>();
};

} // namespace Platform::Html
