#pragma once

#include <QByteArray>
#include <QByteArrayList>
#include <QObject>
#include <QString>

namespace Platform::Net {

// What one HTTP request came to.
struct HttpReply {
    enum class Outcome {
        Answered,      // a status came back; the body is complete
        CannotConnect, // the host could not be resolved or connected to
        Failed,        // the request could not be sent or the reply not read
        TimedOut,      // not complete within the time limit
        TooLarge,      // the body grew past the largest size allowed
    };
    Outcome outcome = Outcome::Failed;
    int status = 0;         // the HTTP status when answered
    QByteArray body;        // the body when answered
    QByteArray contentType; // the reply's Content-Type header as sent (empty when none)
    QString errorText;      // why it was not answered, for a message or a log
};

// One plain HTTP request (GET or POST) that the caller waits for: the program's HTTP client for
// pages and files. Redirections are not followed and nothing is taken from a cache; a proxy named
// in the environment is used. The transfer runs on a thread of its own while the caller's thread
// keeps handling events, so windows repaint and the progress signal reaches its receivers, but
// no mouse or key input is taken meanwhile: a click cannot start a second request inside the
// first. The wait is bounded by the time limit and the body by the largest size.
class HttpRequest : public QObject {
    Q_OBJECT
public:
    explicit HttpRequest(QObject* parent = nullptr);
    ~HttpRequest() override;

    void setMethod(const QByteArray& method) { m_method = method; }
    void setUrl(const QByteArray& url) { m_url = url; }
    // Extra header lines, each "Name: value" without a line end.
    void setHeaders(const QByteArrayList& headers) { m_headers = headers; }
    void setBody(const QByteArray& body) { m_body = body; }
    void setUserAgent(const QByteArray& agent) { m_userAgent = agent; }
    // Milliseconds for the whole request (at least 1); 30,000 unless set.
    void setTimeLimit(int milliseconds) { m_timeLimit = qMax(1, milliseconds); }
    // The largest body taken, in bytes; 4 MB unless set.
    void setMaxBodySize(qint64 bytes) { m_maxBodySize = qMax<qint64>(0, bytes); }

    // Sends the request and waits for its end.
    HttpReply run();

signals:
    // The body received so far grew; bytes is its size now.
    void received(qint64 bytes);

private:
    QByteArray m_method = QByteArrayLiteral("GET");
    QByteArray m_url;
    QByteArrayList m_headers;
    QByteArray m_body;
    QByteArray m_userAgent;
    int m_timeLimit = 30000;
    qint64 m_maxBodySize = 4 * 1024 * 1024;
};

} // namespace Platform::Net
