#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

namespace cvTSShared {

// The add-ins' web request client: one request at a time over the program's HTTP class. The
// caller sets host, port, method, object path, extra header lines and body, calls GetFile and
// reads the body from Data. Status is raised while the request runs ("Connecting" on the way,
// then once per 2000 bytes of body), and the caller's window repaints meanwhile; no mouse or key
// input is taken until the request ends. A request ends at the time limit or once its body passes
// the largest size; the agent is "Corvana", nothing comes from a cache and redirections are not
// followed. Texts go out in the Windows-1252 code page.
class CHttpWI : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString Host READ Host WRITE setHost)
    Q_PROPERTY(qint32 Port READ Port WRITE setPort)
    Q_PROPERTY(QString Method READ Method WRITE setMethod)
    Q_PROPERTY(QString URI READ URI WRITE setURI)
    Q_PROPERTY(QString Headers READ Headers WRITE setHeaders)
    Q_PROPERTY(QString Request READ Request WRITE setRequest)
    Q_PROPERTY(QByteArray Data READ Data)
    Q_PROPERTY(QString Charset READ Charset)
    Q_PROPERTY(qint32 TimeLimit READ TimeLimit WRITE setTimeLimit)
    Q_PROPERTY(qint64 LargestReply READ LargestReply WRITE setLargestReply)

public:
    // Results of GetFile other than an HTTP status.
    static constexpr qint32 NoRoot = -1;       // the client could not be set up
    static constexpr qint32 NoConnection = -2; // no usable host, or it could not be reached
    static constexpr qint32 NoRequest = -3;    // the method or object path cannot be sent
    static constexpr qint32 SendFailed = -4;   // sending or reading failed, timed out or grew too large

    explicit CHttpWI(QObject* parent = nullptr) : QObject(parent) {}

    // "host" or "host:port" (the port then replaces Port).
    QString Host() const { return m_host; }
    void setHost(const QString& value) { m_host = value; }
    qint32 Port() const { return m_port; }
    void setPort(qint32 value) { m_port = value; }
    QString Method() const { return m_method; }
    void setMethod(const QString& value) { m_method = value; }
    // The object path; one without a leading "/" gets one.
    QString URI() const { return m_uri; }
    void setURI(const QString& value) { m_uri = value; }
    // Extra header lines, separated by CR LF.
    QString Headers() const { return m_headers; }
    void setHeaders(const QString& value) { m_headers = value; }
    QString Request() const { return m_request; }
    void setRequest(const QString& value) { m_request = value; }
    // The body of the last request that ended with status 200; empty after any other.
    QByteArray Data() const { return m_data; }
    // The character set the last 200 reply declared in its Content-Type ("" when none, or when
    // the name is not a plain one of letters, digits, "-", "_", "." and ":").
    QString Charset() const { return m_charset; }
    qint32 TimeLimit() const { return m_timeLimit; }
    void setTimeLimit(qint32 milliseconds) { m_timeLimit = milliseconds; }
    qint64 LargestReply() const { return m_largestReply; }
    void setLargestReply(qint64 bytes) { m_largestReply = bytes; }

    // The HTTP status of the reply, or one of the negative results above. Never raises.
    Q_INVOKABLE qint32 GetFile();

signals:
    void Status(const QString& szStatus);

private:
    QByteArray url() const;

    QString m_host;
    qint32 m_port = 80;
    QString m_method;
    QString m_uri;
    QString m_headers;
    QString m_request;
    QByteArray m_data;
    QString m_charset;
    qint32 m_timeLimit = 30000;
    qint64 m_largestReply = 4 * 1024 * 1024;
};

} // namespace cvTSShared
