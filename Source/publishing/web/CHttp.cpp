/*
 * Fetches one reply over a raw TCP or TLS socket and makes the asynchronous Qt socket look like a
 * blocking call. GetUrlData works out host, port and request text, and GetFile connects and then
 * sits in waitUntilDone, which runs a nested event loop. Inside that loop the socket handlers move
 * m_state from Connecting towards Closed or Failed and fill m_data, while a timer watches the
 * state, the owner's wish to stop and two time limits. A closed connection is judged afterwards by
 * checkComplete, which needs the extra descriptor m_watch, so GetFile drops that only after the
 * wait.
 */
#include "CHttp.h"

#include "FunctionLibrary/RegistryFunctions.h"
#include "Platform/AnsiCodec.h"
#include "core/Settings.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QNetworkProxy>
#include <QRegularExpression>
#include <QSslSocket>
#include <QTimer>
#include <cmath>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <optional>
#include <sys/socket.h>
#include <unistd.h>

namespace TamselPublishing::Web {

using TamselCore::Settings;

namespace {

const QString kInternetSettings =
    QStringLiteral("Software\\Microsoft\\Windows\\CurrentVersion\\Internet Settings");
constexpr int kTickMs = 50;

struct Endpoint {
    QString host;
    qint32 port = 80;
};

bool startsWithNoCase(const QString& text, const QString& prefix) {
    return text.startsWith(prefix, Qt::CaseInsensitive);
}

bool isSecure(const QString& address) {
    return startsWithNoCase(address, QStringLiteral("https://"));
}

// The address without "http://" or "https://", cut before its path, with any user part
// ("name:password@") dropped: "host" or "host:port".
QString authorityOf(const QString& address) {
    QString rest = address;
    for (const QString& scheme : {QStringLiteral("http://"), QStringLiteral("https://")}) {
        if (startsWithNoCase(rest, scheme)) {
            rest = rest.mid(scheme.size());
            break;
        }
    }
    const qsizetype end = rest.indexOf(QRegularExpression(QStringLiteral("[/?#]")));
    if (end >= 0)
        rest.truncate(end);
    const qsizetype at = rest.lastIndexOf(QLatin1Char('@'));
    return at >= 0 ? rest.mid(at + 1) : rest;
}

// The leading whole number of a text ("8080abc" 8080), 0 without one.
qint32 leadingNumber(const QString& text) {
    qint64 value = 0;
    for (const QChar c : text.trimmed()) {
        // Stopping above 99999 keeps a long number from overflowing and still leaves it too large
        // for a port: "1234567" ends as 123456, which GetFile refuses.
        if (!c.isDigit() || value > 99999)
            break;
        value = value * 10 + c.digitValue();
    }
    return static_cast<qint32>(value);
}

Endpoint endpointOf(const QString& hostAndPort, qint32 defaultPort) {
    const qsizetype colon = hostAndPort.indexOf(QLatin1Char(':'));
    if (colon < 0)
        return {hostAndPort, defaultPort};
    return {hostAndPort.left(colon), leadingNumber(hostAndPort.mid(colon + 1))};
}

// The user's proxy: the registry's "ProxyEnable" and "ProxyServer" (its "http=" entry when it
// has one), else the http_proxy variable. Nothing when neither names one.
std::optional<Endpoint> proxyEndpoint() {
    using namespace FunctionLibrary;
    const QVariant enabled =
        RegReadValue(HKEY_CURRENT_USER, kInternetSettings, QStringLiteral("ProxyEnable"));
    if (enabled.isValid() && enabled.toString().trimmed() == QLatin1String("1")) {
        QString server =
            RegReadValue(HKEY_CURRENT_USER, kInternetSettings, QStringLiteral("ProxyServer")).toString();
        // A list such as "ftp=a:21;https=c:443;http=b:8080" is cut to "b:8080"; "https=" does not
        // match because of its "s". Without such an entry the whole text is taken as one server.
        const qsizetype entry = server.indexOf(QStringLiteral("http="), 0, Qt::CaseInsensitive);
        if (entry >= 0) {
            server = server.mid(entry + 5);
            const qsizetype end = server.indexOf(QLatin1Char(';'));
            if (end >= 0)
                server.truncate(end);
        }
        if (!server.trimmed().isEmpty())
            return endpointOf(server.trimmed(), 80);
    }
    const QString variable = qEnvironmentVariable("http_proxy").trimmed();
    if (!variable.isEmpty())
        return endpointOf(authorityOf(variable), 80);
    return std::nullopt;
}

// The address a request text names: the text after a leading verb, up to the next blank.
QString addressOf(const QString& requestText) {
    QString text = requestText.trimmed();
    if (startsWithNoCase(text, QStringLiteral("get")) || startsWithNoCase(text, QStringLiteral("post"))) {
        const qsizetype blank = text.indexOf(QLatin1Char(' '));
        text = blank >= 0 ? text.mid(blank + 1).trimmed() : QString();
    }
    const qsizetype end = text.indexOf(QRegularExpression(QStringLiteral("\\s")));
    return end >= 0 ? text.left(end) : text;
}

} // namespace

CHttp::CHttp(QObject* parent) : QObject(parent) {}

CHttp::~CHttp() {
    // m_socket is destroyed after this body, and a socket still connected can emit signals then;
    // cutting the connections first keeps them from reaching an object already half gone.
    if (m_socket)
        m_socket->disconnect(this);
    dropWatch();
}

QString CHttp::Data() const {
    return Platform::AnsiCodec::decode(m_data);
}

qint32 CHttp::GetUrlData(QString& szURL) {
    const QString address = addressOf(szURL);
    m_secure = isSecure(address);
    const qint32 defaultPort = m_secure ? 443 : 80;
    const Endpoint target = endpointOf(authorityOf(address), defaultPort);
    m_host.clear();
    if (!m_secure) {
        if (const auto proxy = proxyEndpoint()) {
            m_host = proxy->host;
            m_port = proxy->port;
        }
    }
    if (m_host.isEmpty()) {
        m_host = target.host;
        m_port = target.port;
    }
    if (!startsWithNoCase(szURL, QStringLiteral("get")) && !startsWithNoCase(szURL, QStringLiteral("post")))
        szURL.prepend(QStringLiteral("GET "));
    if (!szURL.contains(QLatin1String("HTTP/1.1")) && !szURL.contains(QLatin1String("HTTP/1.0"))) {
        // The host line lets a server of several sites answer for the right one.
        QString hostLine = target.host;
        if (target.port != defaultPort)
            hostLine += QLatin1Char(':') + QString::number(target.port);
        szURL += QStringLiteral(" HTTP/1.0\r\nHost: ") + hostLine + QStringLiteral("\r\n\r\n");
    }
    m_request = szURL;
    GetFile();
    return m_error;
}

qint32 CHttp::GetFile() {
    m_data.clear();
    m_errorText.clear();
    m_state = Start;
    if (m_host.isEmpty()) {
        fail(11001, QStringLiteral("The address names no host."));
        return -1;
    }
    // connectSocket casts the port to 16 bits, where 65537 would silently become 1, so the range
    // is checked first.
    if (m_port <= 0 || m_port > 65535) {
        fail(10049, QStringLiteral("The port %1 is not valid.").arg(m_port));
        return -1;
    }
    connectSocket();
    const bool done = waitUntilDone();
    dropWatch();
    return done ? 0 : -1;
}

void CHttp::connectSocket() {
    if (m_socket)
        m_socket->disconnect(this);
    QTcpSocket* socket = m_secure ? new QSslSocket : new QTcpSocket;
    m_socket.reset(socket);
    // The proxy was already chosen by hand and put into m_host, so Qt must not apply a second one
    // of its own.
    socket->setProxy(QNetworkProxy::NoProxy);
    // Over TLS the request waits for the end of the handshake, not for the bare connection; a
    // certificate Qt rejects arrives as a socket error instead, and nothing is written.
    if (m_secure)
        connect(static_cast<QSslSocket*>(socket), &QSslSocket::encrypted, this, &CHttp::onConnected);
    else
        connect(socket, &QTcpSocket::connected, this, &CHttp::onConnected);
    connect(socket, &QTcpSocket::readyRead, this, &CHttp::onReadyRead);
    connect(socket, &QTcpSocket::disconnected, this, &CHttp::onDisconnected);
    connect(socket, &QTcpSocket::errorOccurred, this,
            [this](QAbstractSocket::SocketError error) { onSocketError(error); });
    m_state = Connecting;
    emit Status(QStringLiteral("Connecting to remote host"));
    emit Waiting(QStringLiteral("Connecting to %1…").arg(m_host));
    if (m_secure)
        static_cast<QSslSocket*>(socket)->connectToHostEncrypted(m_host, static_cast<quint16>(m_port));
    else
        socket->connectToHost(m_host, static_cast<quint16>(m_port));
}

void CHttp::onConnected() {
    if (m_state != Connecting)
        return;
    emit Status(QStringLiteral("Connection established to remote host"));
    dropWatch();
    // The copy refers to the same kernel socket, so its state can be read after Qt has closed its
    // own descriptor. If dup fails, m_watch is -1 and peerReset answers false.
    m_watch = ::dup(static_cast<int>(m_socket->socketDescriptor()));
    m_state = Connected;
    emit Status(QStringLiteral("Connection ready for data"));
    // The request is written once.
    m_socket->write(Platform::AnsiCodec::encode(m_request));
    m_state = Sent;
    emit Waiting(QStringLiteral("Waiting for %1 to answer…").arg(m_host));
}

void CHttp::onReadyRead() {
    if (m_state == Closed || m_state == Failed)
        return;
    const QByteArray chunk = m_socket->readAll();
    if (chunk.isEmpty())
        return;
    emit Status(QStringLiteral("Received %1 bytes of data").arg(m_data.size()));
    if (m_state != Receiving)
        emit Waiting(QStringLiteral("Receiving the reply from %1…").arg(m_host));
    m_state = Receiving;
    // Checked before appending, so m_data stays within 1048576 bytes; a reply of exactly that size
    // is accepted. fail must precede abort, because abort can emit disconnected and onDisconnected
    // would otherwise mark the cut reply as Closed.
    if (m_data.size() + chunk.size() > MaxReplyBytes) {
        fail(TooLargeError, QStringLiteral("The reply is larger than %1 bytes.").arg(MaxReplyBytes));
        m_socket->abort();
        return;
    }
    m_data += chunk;
}

// Can run twice for one server close, from onSocketError and from the disconnected signal; the
// first call sets Closed and the second returns at once.
void CHttp::onDisconnected() {
    if (m_state == Closed || m_state == Failed)
        return;
    // Bytes may still wait in Qt's buffer when the connection ends; they are taken first, and if
    // they break the size limit the Failed state stays.
    onReadyRead();
    if (m_state == Failed)
        return;
    emit Status(QStringLiteral("Connection closed"));
    m_state = Closed;
}

void CHttp::onSocketError(int socketError) {
    // The server closing the connection ends the reply; it is no failure.
    if (socketError == QAbstractSocket::RemoteHostClosedError) {
        onDisconnected();
        return;
    }
    if (m_state == Closed || m_state == Failed)
        return;
    fail(SocketErrorNumber(socketError), m_socket ? m_socket->errorString() : QString());
}

void CHttp::fail(qint32 number, const QString& description) {
    emit Status(QStringLiteral("Exception %1:%2").arg(number).arg(description));
    m_error = number;
    m_errorText = description;
    m_state = Failed;
}

// Two clocks limit the wait: idle starts again whenever m_data has grown, whole never does, so a
// server that sends a byte now and then keeps the first alive but still runs into the second. Time
// spent connecting counts for both.
bool CHttp::waitUntilDone() {
    QEventLoop loop;
    QTimer tick;
    QElapsedTimer idle;
    idle.start();
    QElapsedTimer whole;
    whole.start();
    qint64 received = m_data.size();
    bool aborted = false;
    const qint64 limitMs = static_cast<qint64>(std::max(1, Settings::instance().HttpTimeout)) * 1000;
    const qint64 wholeMs = static_cast<qint64>(std::max(1, Settings::instance().HttpRequestLimit)) * 1000;
    const auto check = [&] {
        if (m_state == Closed || m_state == Failed) {
            loop.quit();
            return;
        }
        emit AbortCheck(m_abort);
        if (m_abort) {
            aborted = true;
            loop.quit();
            return;
        }
        if (whole.elapsed() >= wholeMs) {
            fail(TimedOutError,
                 QStringLiteral("The reply was not complete after %1 seconds.").arg(wholeMs / 1000));
            loop.quit();
        } else if (m_data.size() != received) {
            received = m_data.size();
            idle.restart();
        } else if (idle.elapsed() >= limitMs) {
            fail(TimedOutError, QStringLiteral("No data arrived for %1 seconds.").arg(limitMs / 1000));
            loop.quit();
        }
    };
    connect(&tick, &QTimer::timeout, &loop, check);
    tick.start(kTickMs);
    // A first check without waiting for the timer: the connect may have failed already, or the
    // owner may want to stop. A quit() before exec() has no effect, so the conditions are tested
    // again before the loop starts.
    check();
    if (m_state != Closed && m_state != Failed && !aborted)
        loop.exec();
    tick.stop();
    if (aborted) {
        // abort may set the state to Closed through onDisconnected; returning from this branch
        // keeps checkComplete from judging a reply that was cut on purpose.
        m_socket->abort();
        m_error = AbortedError;
        m_errorText = QStringLiteral("The request was cancelled.");
        m_data.clear();
        return false;
    }
    if (m_state == Closed)
        checkComplete();
    if (m_state == Failed) {
        m_socket->abort();
        return false;
    }
    return true;
}

void CHttp::checkComplete() {
    const bool reset = peerReset();
    qsizetype headEnd = m_data.indexOf("\r\n\r\n");
    qsizetype separator = 4;
    if (headEnd < 0) {
        headEnd = m_data.indexOf("\n\n");
        separator = 2;
    }
    static const QRegularExpression lengthLine(
        QStringLiteral("(?:^|\\n)content-length[ \\t]*:[ \\t]*(\\d{1,18})[ \\t]*\\r?(?:\\n|$)"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch length =
        headEnd < 0 ? QRegularExpressionMatch() : lengthLine.match(QString::fromLatin1(m_data.left(headEnd)));
    if (length.hasMatch()) {
        const qint64 announced = length.captured(1).toLongLong();
        // With 1104 bytes and the head ending at 100, the body is 1104 - 100 - 4 = 1000 bytes; an
        // announced 1200 fails, 1000 or less passes. A complete body passes even after a reset,
        // hence the return below.
        const qint64 body = m_data.size() - headEnd - separator;
        if (body < announced)
            fail(IncompleteError,
                 QStringLiteral("The reply ended after %1 of the %2 bytes it announced%3.")
                     .arg(body)
                     .arg(announced)
                     .arg(reset ? QStringLiteral(": the server broke off the connection") : QString()));
        return;
    }
    if (reset)
        fail(ResetError,
             QStringLiteral("The server broke off the connection before the reply was complete."));
}

// Qt reports a reset and an orderly close alike as the remote host closing, so the kernel is asked
// for the connection's state. Without a descriptor or an answer the connection counts as not
// reset.
bool CHttp::peerReset() const {
    if (m_watch < 0)
        return false;
    tcp_info info{};
    socklen_t size = sizeof info;
    if (::getsockopt(m_watch, IPPROTO_TCP, TCP_INFO, &info, &size) != 0)
        return false;
    // A server that closes sends its end (the connection waits for ours: CLOSE_WAIT); one that
    // resets leaves nothing (CLOSE).
    return info.tcpi_state == TCP_CLOSE;
}

void CHttp::dropWatch() {
    if (m_watch >= 0)
        ::close(m_watch);
    m_watch = -1;
}

qint32 CHttp::GetStatusCode() const {
    const qsizetype cr = m_data.indexOf('\r');
    if (cr < 0)
        return 0;
    const QString line = QString::fromLatin1(m_data.left(cr));
    const qsizetype firstBlank = line.indexOf(QLatin1Char(' '));
    if (firstBlank < 0)
        return 0;
    // From "HTTP/1.0 404 Not Found" this keeps "404 Not Found", which is cut at its last blank to
    // "404 Not", whose leading number is 404.
    QString rest = line.mid(firstBlank).trimmed();
    const qsizetype lastBlank = rest.lastIndexOf(QLatin1Char(' '));
    if (lastBlank < 0)
        return 0;
    // The number the text starts with ("404 Not" gives 404).
    static const QRegularExpression number(QStringLiteral("^[+-]?(\\d+(\\.\\d*)?|\\.\\d+)"));
    const QRegularExpressionMatch match = number.match(rest.left(lastBlank).trimmed());
    if (!match.hasMatch())
        return 0;
    const double value = match.captured(0).toDouble();
    return std::fabs(value) < 2147483647.0 ? static_cast<qint32>(std::lround(value)) : 0;
}

bool CHttp::IsDottedAddress(const QString& host) {
    const QStringList parts = host.split(QLatin1Char('.'));
    if (parts.size() != 4)
        return false;
    for (const QString& part : parts) {
        for (const QChar c : part) {
            if (!c.isDigit())
                return false;
        }
    }
    return true;
}

// Qt's socket failures as the Windows socket numbers the callers know.
qint32 CHttp::SocketErrorNumber(int socketError) {
    switch (static_cast<QAbstractSocket::SocketError>(socketError)) {
    case QAbstractSocket::ConnectionRefusedError:
        return 10061; // WSAECONNREFUSED
    case QAbstractSocket::HostNotFoundError:
        return 11001; // WSAHOST_NOT_FOUND
    case QAbstractSocket::SocketTimeoutError:
        return 10060; // WSAETIMEDOUT
    case QAbstractSocket::SocketAccessError:
        return 10013; // WSAEACCES
    case QAbstractSocket::SocketResourceError:
        return 10055; // WSAENOBUFS
    case QAbstractSocket::DatagramTooLargeError:
        return 10040; // WSAEMSGSIZE
    case QAbstractSocket::NetworkError:
        return 10050; // WSAENETDOWN
    case QAbstractSocket::AddressInUseError:
        return 10048; // WSAEADDRINUSE
    case QAbstractSocket::SocketAddressNotAvailableError:
        return 10049; // WSAEADDRNOTAVAIL
    case QAbstractSocket::UnsupportedSocketOperationError:
        return 10045; // WSAEOPNOTSUPP
    // onSocketError handles this case before it asks for a number, so the entry serves direct
    // calls.
    case QAbstractSocket::RemoteHostClosedError:
        return 10054; // WSAECONNRESET
    case QAbstractSocket::SslHandshakeFailedError:
    case QAbstractSocket::SslInternalError:
    case QAbstractSocket::SslInvalidUserDataError:
        return 12157; // ERROR_INTERNET_SECURITY_CHANNEL_ERROR
    default:
        return 10050;
    }
}

} // namespace TamselPublishing::Web
