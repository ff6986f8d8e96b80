#include "HttpTestServer.h"

#include "Platform/AnsiCodec.h"
#include "support/TestEnvironment.h"
#include "support/WaitUntil.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QThread>
#include <QUrl>

namespace PublishingTest {

QString HttpTestServer::certificateFile() {
    return TamselTest::fixturesDir() + QStringLiteral("/tls/loopback.crt");
}

bool HttpTestServer::start(const QString& folder, const QJsonArray& rules, const QStringList& hosts,
                           bool tls) {
    m_logDir = folder + QStringLiteral("/requests");
    const QString script = folder + QStringLiteral("/script.json");
    TamselTest::writeFile(script, QJsonDocument(QJsonObject{{QStringLiteral("replies"), rules}}).toJson());
    QStringList arguments{QStringLiteral(TAMSEL_HTTP_SERVER_SCRIPT), QStringLiteral("--script"), script,
                          QStringLiteral("--log-dir"), m_logDir};
    for (const QString& host : hosts)
        arguments << QStringLiteral("--host") << host;
    if (tls)
        arguments << QStringLiteral("--tls-cert") << certificateFile() << QStringLiteral("--tls-key")
                  << TamselTest::fixturesDir() + QStringLiteral("/tls/loopback.key");
    return m_process.start(QStringLiteral("/usr/bin/python3"), arguments);
}

QString HttpTestServer::address() const {
    return QStringLiteral("127.0.0.1:%1").arg(port());
}

QList<QByteArray> HttpTestServer::requests() const {
    QList<QByteArray> result;
    const QStringList files = QDir(m_logDir).entryList({QStringLiteral("*.req")}, QDir::Files, QDir::Name);
    for (const QString& file : files)
        result << TamselTest::readFile(m_logDir + QLatin1Char('/') + file);
    return result;
}

bool HttpTestServer::waitForRequests(int count) const {
    QDeadlineTimer deadline(TamselTest::PatienceMs);
    while (requests().size() < count) {
        if (deadline.hasExpired())
            return false;
        QThread::msleep(10);
    }
    return true;
}

bool HttpTestServer::sawClosed(int number) const {
    return QFileInfo::exists(m_logDir + QStringLiteral("/%1.closed").arg(number, 4, 10, QLatin1Char('0')));
}

bool HttpTestServer::waitForClosed(int number) const {
    QDeadlineTimer deadline(TamselTest::PatienceMs);
    while (!sawClosed(number)) {
        if (deadline.hasExpired())
            return false;
        QThread::msleep(10);
    }
    return true;
}

void HttpTestServer::release(const QString& name) const {
    TamselTest::writeFile(m_logDir + QLatin1Char('/') + name + QStringLiteral(".release"), "released\n");
}

QJsonObject replyRule(const QString& match, int status, const QString& body) {
    return QJsonObject{
        {QStringLiteral("match"), match}, {QStringLiteral("status"), status}, {QStringLiteral("body"), body}};
}

QString queryValue(const QByteArray& request, const QString& key) {
    const QByteArray line = request.left(request.indexOf("\r\n"));
    const QList<QByteArray> words = line.split(' ');
    if (words.size() < 2)
        return QString();
    const QByteArray target = words[1];
    const QByteArray query = target.mid(target.indexOf('?') + 1);
    for (const QByteArray& pair : query.split('&')) {
        const qsizetype equals = pair.indexOf('=');
        if (equals >= 0 && pair.left(equals) == key.toLatin1())
            return Platform::AnsiCodec::decode(QByteArray::fromPercentEncoding(pair.mid(equals + 1)));
    }
    return QString();
}

} // namespace PublishingTest
