#pragma once

#include <QList>
#include <QString>
#include <utility>

namespace FunctionLibrary {

// Scheme numbers of URLComponents::schemeNumber.
inline constexpr qint32 INTERNET_SCHEME_UNKNOWN = -1;
inline constexpr qint32 INTERNET_SCHEME_FTP = 1;
inline constexpr qint32 INTERNET_SCHEME_HTTP = 3;
inline constexpr qint32 INTERNET_SCHEME_HTTPS = 4;

// The parts of an address as CrackURL gives them, each as written (nothing decoded).
struct URLComponents {
    QString scheme;
    qint32 schemeNumber = 0;
    QString hostName;
    qint32 port = 0;
    QString userName;
    QString password;
    QString urlPath;   // "/a/b.htm"
    QString extraInfo; // the "?" or "#" part with its first character
};

// Splits an address. "http://" is put in front of a text that does not begin with it
// (compared without regard to case). 0 on success with the parts filled (port 80 when none is
// given); 1, with the parts untouched, when the address cannot be split (no host, a bad port)
// or a part is longer than 127 characters.
qint32 CrackURL(const QString& url, URLComponents& parts);

// Whether the computer has a network connection: an interface other than loopback that is up
// and has an address.
bool IsInternetConnected();

// "key=value" pairs joined with "&", key and value each percent-encoded on their own, to put
// behind "?" in an address.
QString BuildQueryText(const QList<std::pair<QString, QString>>& pairs);

} // namespace FunctionLibrary
