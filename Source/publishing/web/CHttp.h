#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <memory>

class QTcpSocket;

namespace TamselPublishing::Web {

// The program's own HTTP/1.0 client: one GET (or a request text the caller gives) for an
// absolute address, sent to the host the address names or to the user's HTTP proxy, and the
// whole raw reply (status line, headers, empty line and body) collected until the server
// closes the connection. The wait runs the event loop, so the user's input goes on, and asks
// the owner through AbortCheck on every turn whether to give up.
//
// Outcome in Error(): 0, AbortedError when the owner gave up, TimedOutError when nothing
// arrived for Settings::HttpTimeout seconds or the reply was not complete within
// Settings::HttpRequestLimit seconds, TooLargeError for a reply over MaxReplyBytes,
// IncompleteError for a reply shorter than its Content-Length, ResetError for a connection the
// server broke off (reset) before a reply without a length was complete, or the Windows socket
// number of the network failure (10061 refused, 11001 host not found ...). ErrorText() says
// what happened in a sentence.
// "https" addresses are fetched over TLS with the server's certificate checked, never through
// the proxy.
class CHttp : public QObject {
    Q_OBJECT

public:
    static constexpr qint32 AbortedError = 1000;
    static constexpr qint32 TimedOutError = 1001;
    static constexpr qint32 TooLargeError = 1002;
    // Used by the callers for a reply without a status line or without any byte.
    static constexpr qint32 BadReplyError = 1003;
    static constexpr qint32 IncompleteError = 1004;
    static constexpr qint32 ResetError = 10054; // WSAECONNRESET
    static constexpr qint64 MaxReplyBytes = 1024 * 1024;

    explicit CHttp(QObject* parent = nullptr);
    ~CHttp() override;

    QString Host() const { return m_host; }
    void setHost(const QString& host) { m_host = host; }
    qint32 Port() const { return m_port; }
    void setPort(qint32 port) { m_port = port; }
    QString Request() const { return m_request; }
    void setRequest(const QString& request) { m_request = request; }
    // The reply so far, one character per byte (Windows-1252).
    QString Data() const;
    QByteArray RawData() const { return m_data; }
    qint32 Error() const { return m_error; }
    // Why the last request failed, in a sentence; "" after one that worked.
    QString ErrorText() const { return m_errorText; }

    // Runs one request for the address and returns Error(); szURL holds the request text sent
    // afterwards.
    qint32 GetUrlData(QString& szURL);
    // Runs the request of Host, Port and Request: 0, or -1 when it failed (Error() says why).
    qint32 GetFile();
    // The number of the reply's status line, 0 without a line end.
    qint32 GetStatusCode() const;

    // Four parts separated by three dots, each made of digits (or empty).
    static bool IsDottedAddress(const QString& host);
    // The socket number the network failure stands for (table in the source).
    static qint32 SocketErrorNumber(int socketError);

signals:
    void Status(const QString& text);
    void AbortCheck(bool& bAbort);
    // What the request waits for, for the user: "Connecting to www.example.com…".
    void Waiting(const QString& text);

private:
    enum State { Start = -1, Connecting = 0, Connected = 3, Sent = 4, Receiving = 5, Closed = 6, Failed = 7 };

    void connectSocket();
    void onConnected();
    void onReadyRead();
    void onDisconnected();
    void onSocketError(int socketError);
    void fail(qint32 number, const QString& description);
    bool waitUntilDone();
    // A reply that ended before its Content-Length, or by a reset before it had one, fails.
    void checkComplete();
    // Whether the server reset the connection rather than closing it.
    bool peerReset() const;
    void dropWatch();

    std::unique_ptr<QTcpSocket> m_socket;
    QString m_host;
    qint32 m_port = 80;
    QString m_request;
    QByteArray m_data;
    qint32 m_error = 0;
    QString m_errorText;
    // A second descriptor of the connection's socket, which keeps it readable for peerReset
    // after the socket object has closed its own.
    int m_watch = -1;
    bool m_abort = false;
    bool m_secure = false;
    State m_state = Start;
    qint64 m_lastActivity = 0;
};

} // namespace TamselPublishing::Web
