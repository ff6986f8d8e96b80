/*
 * Splits http addresses into parts, looks for a usable network interface and builds query texts.
 * CrackURL cuts from the outside in: path and extra part first, then the user information, then
 * splitHostPort separates host and port and QUrl judges the host. The parts gather in a local
 * result that reaches the caller only after the last check has passed. Nothing is kept between
 * calls.
 */
#include "UrlFunctions.h"

#include <QStringList>
#include <QUrl>
#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>

namespace FunctionLibrary {

namespace {

// The longest part a split address may have.
constexpr qsizetype kMaxPartLength = 127;
constexpr qint32 kHttpPort = 80;

// Gives the text's size, not -1, when none of the characters occurs, so callers can cut with left
// and mid without a special case.
qsizetype firstOf(const QString& text, const QString& characters, qsizetype from = 0) {
    for (qsizetype i = from; i < text.size(); ++i)
        if (characters.contains(text.at(i)))
            return i;
    return text.size();
}

bool validHost(const QString& host) {
    if (host.isEmpty())
        return false;
    QUrl url;
    url.setScheme(QStringLiteral("http"));
    url.setHost(host, QUrl::StrictMode);
    return url.isValid() && !url.host().isEmpty();
}

// Splits "host", "host:port" or "[v6]:port"; false when the port is no number of 1 to 65535.
bool splitHostPort(const QString& hostPort, QString& host, qint32& port) {
    qsizetype colon = -1;
    if (hostPort.startsWith(QLatin1Char('['))) {
        const qsizetype close = hostPort.indexOf(QLatin1Char(']'));
        if (close < 0)
            return false;
        // The brackets stay in the host, and the colons between them are not taken for the port
        // separator.
        host = hostPort.left(close + 1);
        if (close + 1 < hostPort.size()) {
            if (hostPort.at(close + 1) != QLatin1Char(':'))
                return false;
            colon = close + 1;
        }
    } else {
        colon = hostPort.indexOf(QLatin1Char(':'));
        host = colon < 0 ? hostPort : hostPort.left(colon);
    }
    port = kHttpPort;
    // A colon with nothing behind it counts as no port: "host:" keeps 80.
    if (colon < 0 || colon + 1 == hostPort.size())
        return true;
    const QString digits = hostPort.mid(colon + 1);
    // toInt would also accept a sign or surrounding blanks, so "+80" has to be turned away here.
    for (const QChar c : digits)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    bool ok = false;
    // A number too large for an int clears ok, so a very long run of digits is refused too.
    const int number = digits.toInt(&ok);
    if (!ok || number < 1 || number > 65535)
        return false;
    port = number;
    return true;
}

} // namespace

qint32 CrackURL(const QString& url, URLComponents& parts) {
    const QString prefix = QStringLiteral("http://");
    const QString text = url.startsWith(prefix, Qt::CaseInsensitive) ? url : prefix + url;
    URLComponents result;
    result.scheme = text.left(4);
    result.schemeNumber = 3;
    const QString rest = text.mid(prefix.size());
    const qsizetype authorityEnd = firstOf(rest, QStringLiteral("/?#"));
    const QString authority = rest.left(authorityEnd);
    // With "host:8080/a/b.htm?x=1" authorityEnd is 9 and extraStart 17, which gives the path
    // "/a/b.htm" and the extra part "?x=1". Without a path both positions are equal and urlPath is
    // empty.
    const qsizetype extraStart = firstOf(rest, QStringLiteral("?#"), authorityEnd);
    result.urlPath = rest.mid(authorityEnd, extraStart - authorityEnd);
    result.extraInfo = rest.mid(extraStart);

    // The last "@" divides, so an "@" inside the password stays there. Without one, at is -1 and
    // the host part below starts at 0.
    const qsizetype at = authority.lastIndexOf(QLatin1Char('@'));
    if (at >= 0) {
        const QString userInfo = authority.left(at);
        const qsizetype colon = userInfo.indexOf(QLatin1Char(':'));
        result.userName = colon < 0 ? userInfo : userInfo.left(colon);
        result.password = colon < 0 ? QString() : userInfo.mid(colon + 1);
    }
    if (!splitHostPort(authority.mid(at + 1), result.hostName, result.port) || !validHost(result.hostName))
        return 1;
    for (const QString* part : {&result.scheme, &result.hostName, &result.userName, &result.password,
                                &result.urlPath, &result.extraInfo})
        if (part->size() > kMaxPartLength)
            return 1;
    parts = result;
    return 0;
}

bool IsInternetConnected() {
    ifaddrs* interfaces = nullptr;
    if (getifaddrs(&interfaces) != 0)
        return false;
    bool connected = false;
    for (const ifaddrs* entry = interfaces; entry && !connected; entry = entry->ifa_next) {
        const bool up = (entry->ifa_flags & IFF_UP) && (entry->ifa_flags & IFF_RUNNING);
        const bool loopback = entry->ifa_flags & IFF_LOOPBACK;
        // An interface can be listed without an address, so the pointer is tested before its
        // family is read.
        const bool hasAddress = entry->ifa_addr && (entry->ifa_addr->sa_family == AF_INET ||
                                                    entry->ifa_addr->sa_family == AF_INET6);
        connected = up && !loopback && hasAddress;
    }
    freeifaddrs(interfaces);
    return connected;
}

QString BuildQueryText(const QList<std::pair<QString, QString>>& pairs) {
    QStringList items;
    // Encoding comes before joining, so a "&" or "=" inside a value cannot pass for a separator:
    // "a b" with "1&2" gives "a%20b=1%262".
    for (const auto& [key, value] : pairs)
        items.append(QString::fromLatin1(QUrl::toPercentEncoding(key)) + QLatin1Char('=') +
                     QString::fromLatin1(QUrl::toPercentEncoding(value)));
    return items.join(QLatin1Char('&'));
}

} // namespace FunctionLibrary
