#pragma once

#include "support/WaitUntil.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QTimer>

class QWidget;

namespace TamselTest {

// Watches for modal windows that no test closes: one that stays open longer than the limit
// fails the running test with its title and text and is then closed, so the test goes on
// instead of hanging. The limit is a safety net, far above the time a test takes to answer a
// window on a busy machine.
class ModalWatchdog : public QObject {
    Q_OBJECT
public:
    explicit ModalWatchdog(int limitMs = PatienceMs, QObject* parent = nullptr);
    ~ModalWatchdog() override;
    void setLimit(int limitMs) { m_limitMs = limitMs; }
    int limit() const { return m_limitMs; }

    // The watchdog of the running test program, if it has one.
    static ModalWatchdog* instance();

    // While a test drives a modal window step by step, that window is not counted as left
    // open: a long scripted run on a loaded machine is not a window nobody closes. Given a
    // window, only that one is passed over (a wizard the test body drives, while other windows
    // are still watched); without, any modal window is. The count starts again when the driving
    // ends.
    class Driving {
    public:
        explicit Driving(QWidget* window = nullptr);
        ~Driving();
        Driving(const Driving&) = delete;
        Driving& operator=(const Driving&) = delete;

    private:
        QPointer<ModalWatchdog> m_watchdog;
        QPointer<QWidget> m_window;
        bool m_oneWindow;
    };

signals:
    // After each look at the open modal windows.
    void checked();

private:
    void check();
    void look();
    bool driven(QWidget* modal) const;
    QTimer m_timer;
    QPointer<QWidget> m_seen;
    qint64 m_seenSince = 0;
    int m_limitMs;
    int m_driving = 0;
    QList<QPointer<QWidget>> m_drivenWindows;
};

} // namespace TamselTest
