#pragma once

#include "Platform/Ui/NotRespondingWindow.h"

#include <QApplication>
#include <QObject>
#include <QTimer>
#include <functional>
#include <signal.h>
#include <sys/types.h>

namespace TamselTest {

// The not-responding window the program shows now, or nullptr.
inline Platform::Ui::NotRespondingWindow* shownNotResponding() {
    const auto windows = QApplication::topLevelWidgets();
    for (QWidget* window : windows)
        if (auto* notice = qobject_cast<Platform::Ui::NotRespondingWindow*>(window);
            notice && notice->isVisible())
            return notice;
    return nullptr;
}

// Answers the not-responding window when it shows, from inside the wait that shows it, as the user
// would: act gets the window once.
class WhenNotResponding : public QObject {
public:
    explicit WhenNotResponding(std::function<void(Platform::Ui::NotRespondingWindow&)> act)
        : m_act(std::move(act)) {
        connect(&m_timer, &QTimer::timeout, this, [this] {
            Platform::Ui::NotRespondingWindow* notice = shownNotResponding();
            if (!notice || m_answered)
                return;
            m_answered = true;
            m_timer.stop();
            m_act(*notice);
        });
        m_timer.start(20);
    }
    bool answered() const { return m_answered; }

private:
    std::function<void(Platform::Ui::NotRespondingWindow&)> m_act;
    QTimer m_timer;
    bool m_answered = false;
};

// Stops a page's engine process as a debugger or an overloaded system would (it answers nothing
// until it goes on); it goes on again at the latest when this goes.
class StoppedProcess {
public:
    explicit StoppedProcess(qint64 pid) : m_pid(static_cast<pid_t>(pid)) {
        if (m_pid > 0)
            ::kill(m_pid, SIGSTOP);
    }
    ~StoppedProcess() { goOn(); }
    StoppedProcess(const StoppedProcess&) = delete;
    StoppedProcess& operator=(const StoppedProcess&) = delete;
    void goOn() {
        if (m_pid > 0)
            ::kill(m_pid, SIGCONT);
    }

private:
    pid_t m_pid;
};

} // namespace TamselTest
