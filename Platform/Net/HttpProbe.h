#pragma once

#include <QObject>
#include <QString>
#include <memory>
#include <thread>

namespace Platform::Net {

// One HTTP or HTTPS GET that reads a response's head and nothing more: the status line and the
// headers, never the body. The request goes straight to the server (no proxy, not even one named
// in the environment), checks the server's certificate and does not follow redirections. It runs
// on a thread of its own; the result comes back by the finished signal on the thread that owns
// the probe. A time limit covers connecting and receiving the head.
class HttpProbe : public QObject {
    Q_OBJECT
    Q_PROPERTY(int TimeLimit READ TimeLimit WRITE setTimeLimit)
public:
    enum class Outcome {
        Answered,   // the server sent a head (its text may be empty when it had no status line)
        TimedOut,   // no complete head within the time limit
        CannotTest, // the request could not be made: bad address, unknown host, refused, bad certificate
        Aborted,    // abort() ended it
    };
    Q_ENUM(Outcome)

    explicit HttpProbe(QObject* parent = nullptr);
    ~HttpProbe() override;
    HttpProbe(const HttpProbe&) = delete;
    HttpProbe& operator=(const HttpProbe&) = delete;

    // Milliseconds for connecting and receiving the head; 10,000 unless set (at least 1).
    int TimeLimit() const { return m_timeLimit; }
    void setTimeLimit(int milliseconds);

    // Starts a GET of the address (http or https; any other scheme cannot be tested). A request
    // still running is aborted first.
    void get(const QString& url);
    bool isRunning() const;
    // Ends the running request at once: its connection is closed, finished comes with Aborted
    // before this returns, and nothing more comes for it.
    void abort();

signals:
    // headerText: the status line first, then one header a line, lines separated by CR LF, as
    // the server sent them (bytes read as Latin-1); empty unless the outcome is Answered.
    // errorText: why a request could not be made or was not answered, for a log or a message.
    void finished(Platform::Net::HttpProbe::Outcome outcome, const QString& headerText,
                  const QString& errorText);

private:
    struct Job;
    static void run(const std::shared_ptr<Job>& job, HttpProbe* probe);
    void deliver(const std::shared_ptr<Job>& job);
    void joinWorker();

    int m_timeLimit = 10000;
    std::shared_ptr<Job> m_job;
    std::thread m_worker;
};

} // namespace Platform::Net
