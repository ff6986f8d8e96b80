#pragma once

#include <QObject>
#include <QPointer>
#include <QTimer>

class QWidget;

namespace TamselTest {

// Watches for modal windows that no test closes: one that stays open longer than the limit
// fails the running test with its title and text and is then closed, so the test goes on
// instead of hanging.
class ModalWatchdog : public QObject {
    Q_OBJECT
public:
    explicit ModalWatchdog(int limitMs = 10000, QObject* parent = nullptr);
    ~ModalWatchdog() override;
    void setLimit(int limitMs) { m_limitMs = limitMs; }
    int limit() const { return m_limitMs; }

    // The watchdog of the running test program, if it has one.
    static ModalWatchdog* instance();

    // While a test drives a modal window step by step, that window is not counted as left
    // open: a long scripted run on a loaded machine is not a window nobody closes. The count
    // starts again when the driving ends.
    class Driving {
    public:
        Driving();
        ~Driving();
        Driving(const Driving&) = delete;
        Driving& operator=(const Driving&) = delete;
    };

private:
    void check();
    QTimer m_timer;
    QPointer<QWidget> m_seen;
    qint64 m_seenSince = 0;
    int m_limitMs;
    int m_driving = 0;
};

} // namespace TamselTest
