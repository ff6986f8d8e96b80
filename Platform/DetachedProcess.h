#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

class QSocketNotifier;

namespace Platform {

// A program started apart from this one, as a browser shown a page is: in a session of its own,
// its input and output on the null device and holding none of this program's open files, so that
// it runs on when this program ends, whatever ends it. While the object exists it watches the
// program: ended comes once the program has ended, and its exit status is known. Destroying the
// object only stops the watching; the program is never stopped by it.
class DetachedProcess : public QObject {
    Q_OBJECT
public:
    explicit DetachedProcess(QObject* parent = nullptr);
    ~DetachedProcess() override;

    // Starts the program, looked up on the PATH when its name holds no "/", with the arguments as
    // they are. False when it could not be started (no such program, or none that can be run).
    bool start(const QString& program, const QStringList& arguments);
    // Whether the program started and has not ended yet.
    bool running();
    // Whether it ended with the exit status 0.
    bool endedWell() const { return m_ended && m_endedWell; }
    qint64 processId() const { return m_pid; }

signals:
    void ended();

private:
    void checkEnded();

    qint64 m_pid = 0;
    int m_pidfd = -1;
    QSocketNotifier* m_watch = nullptr;
    bool m_ended = false;
    bool m_endedWell = false;
};

} // namespace Platform
