#pragma once

#include "support/ServerProcess.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

namespace PublishingTest {

// The scripted HTTP server on its own loopback port: replies by the rules given (see
// tests/servers/http_server.py), every request it received kept byte for byte.
class HttpTestServer {
public:
    // hosts: the "Host:" values it answers ("{port}" for its port); empty answers any. With
    // tls every connection is TLS with the certificate of certificateFile() (for 127.0.0.1).
    bool start(const QString& folder, const QJsonArray& rules, const QStringList& hosts = {},
               bool tls = false);
    static QString certificateFile();
    // Ends the server; its port refuses connections afterwards.
    void stop() { m_process.stop(); }
    quint16 port() const { return m_process.port(); }
    QString errorText() const { return m_process.errorText(); }
    // "127.0.0.1:<port>"
    QString address() const;
    // The requests received so far, in order.
    QList<QByteArray> requests() const;
    // Waits (bounded) until at least count requests were received.
    bool waitForRequests(int count) const;
    // Whether the client closed the connection of the request with that 1-based number while
    // a "silent", "delay", "until_released" or "endless" rule held it; waitForClosed waits
    // (bounded) for it.
    bool sawClosed(int number) const;
    bool waitForClosed(int number) const;
    // Lets the replies held by an "until_released" rule of that name go.
    void release(const QString& name) const;

private:
    TamselTest::ServerProcess m_process;
    QString m_logDir;
};

// A reply rule: status, body and extra header lines; match is a text of the request line.
QJsonObject replyRule(const QString& match, int status, const QString& body);

// The query value of key in a request line, percent-decoded as Windows-1252 bytes.
QString queryValue(const QByteArray& request, const QString& key);

} // namespace PublishingTest
