#pragma once

#include <QObject>
#include <QString>

namespace TamselPublishing::Web {

// One HTTP GET for the customer web interface: the address escaped and made an "http://" (or
// kept "https://") address, FTP and file addresses refused, and the body of a "200" reply
// kept, or the failure as a code and a text.
class CHttpRequest : public QObject {
    Q_OBJECT

public:
    // Raised by the address rules for FTP and file addresses and for characters the request
    // cannot carry.
    static constexpr qint32 UnsupportedUrlError = 821;

    explicit CHttpRequest(QObject* parent = nullptr);

    // The body of the last successful reply, one character per byte (Windows-1252).
    QString Data() const { return m_data; }
    qint32 LastErrorCode() const { return m_lastErrorCode; }
    QString LastErrorDescription() const { return m_lastErrorDescription; }

    // Before the first "?" a blank becomes "%20" and "\" becomes "/"; after it blank, double
    // quote, "#", "%", "/", ":", ";", "<", ">", "?", "@", "[", "\", "]", "^", the grave
    // accent, "{", "|", "}" and "~" become "%" and two upper-case hexadecimal digits, except a
    // "%" that already starts such an escape, so that an escaped value is not escaped twice.
    // Control characters and characters above 126 become the escapes of their Windows-1252
    // bytes everywhere; a character without such a byte is kept as it is.
    static QString ReplaceHttpUnsafeChar(const QString& url);

    // A query key or value escaped whole, so that "&", "=", "+" and "%" in it arrive as typed:
    // every character but letters, digits, "-", "_" and "." becomes the escape of its
    // Windows-1252 byte; a character without such a byte is kept (the request refuses it).
    static QString EncodeQueryValue(const QString& value);

    // Performs the request; true when LastErrorCode is 0 afterwards. An empty address sends
    // nothing and succeeds.
    bool SendHttpRequest(const QString& url);

signals:
    void AbortCheck(bool& bAbort);
    // What the request waits for (CHttp::Waiting).
    void Waiting(const QString& text);

private:
    // Makes the address an "http://" address; raises 821 for "ftp://" and "file://".
    QString NormalizeHttpUrl(const QString& url) const;

    QString m_data;
    qint32 m_lastErrorCode = 0;
    QString m_lastErrorDescription;
};

} // namespace TamselPublishing::Web
