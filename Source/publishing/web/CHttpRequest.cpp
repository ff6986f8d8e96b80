/*
 * Turns an address into one GET, and the reply into a body or an error code. SendHttpRequest
 * escapes the address with ReplaceHttpUnsafeChar, completes it with NormalizeHttpUrl and hands it
 * to a CHttp that lives for this one call and blocks until the request is over. The first two
 * steps must keep that order, because escaping turns a "://" in the query into "%3A%2F%2F", which
 * the scheme search then passes over. Refused addresses are thrown as ComError inside and reach
 * the caller as codes.
 */
#include "CHttpRequest.h"

#include "CHttp.h"
#include "Platform/AnsiCodec.h"
#include "Platform/ComError.h"

namespace TamselPublishing::Web {

namespace {

const QString kHttpRequestSource = QStringLiteral("CHttpRequest");

QString escapeOf(QChar c) {
    // The cast keeps bytes above 127 from turning negative: "é" gives "%E9". The width of two
    // keeps the leading zero, as in "%0A" for a line feed.
    const auto byte = static_cast<quint8>(Platform::AnsiCodec::encodeChar(c));
    return QStringLiteral("%%1").arg(byte, 2, 16, QLatin1Char('0')).toUpper();
}

// Whether the character has a Windows-1252 byte of its own.
bool hasAnsiByte(QChar c) {
    // encodeChar answers "?" for a character it cannot map, so a real question mark has to be let
    // through by itself.
    return c == QLatin1Char('?') || Platform::AnsiCodec::encodeChar(c) != '?';
}

// Control characters and characters above 126 that have a byte of their own.
bool needsByteEscape(QChar c) {
    return (c.unicode() < 0x20 || c.unicode() > 0x7E) && hasAnsiByte(c);
}

bool isHexDigit(QChar c) {
    return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) ||
           (c >= QLatin1Char('a') && c <= QLatin1Char('f')) ||
           (c >= QLatin1Char('A') && c <= QLatin1Char('F'));
}

bool startsEscape(const QString& text, qsizetype at) {
    return text.at(at) == QLatin1Char('%') && at + 2 < text.size() && isHexDigit(text.at(at + 1)) &&
           isHexDigit(text.at(at + 2));
}

} // namespace

CHttpRequest::CHttpRequest(QObject* parent) : QObject(parent) {}

QString CHttpRequest::ReplaceHttpUnsafeChar(const QString& url) {
    static const QString unsafe = QStringLiteral(" \"#%/:;<>?@[\\]^`{|}~");
    const qsizetype question = url.indexOf(QLatin1Char('?'));
    const qsizetype headEnd = question < 0 ? url.size() : question + 1;
    QString result;
    result.reserve(url.size() + 16);
    for (qsizetype i = 0; i < headEnd; ++i) {
        const QChar c = url.at(i);
        if (c == QLatin1Char(' '))
            result += QStringLiteral("%20");
        else if (c == QLatin1Char('\\'))
            result += QLatin1Char('/');
        else if (needsByteEscape(c))
            result += escapeOf(c);
        else
            result += c;
    }
    for (qsizetype i = headEnd; i < url.size(); ++i) {
        const QChar c = url.at(i);
        // A "%" before two hexadecimal digits stays, so "a%20b" passes unchanged while "50%"
        // becomes "50%25". "&", "=" and "+" are left as separators; values holding them need
        // EncodeQueryValue first.
        if ((unsafe.contains(c) && !startsEscape(url, i)) || needsByteEscape(c))
            result += escapeOf(c);
        else
            result += c;
    }
    return result;
}

QString CHttpRequest::EncodeQueryValue(const QString& value) {
    QString result;
    for (const QChar c : value) {
        // isLetterOrNumber also accepts letters such as "é", so the ASCII limit is needed for them
        // to be escaped.
        const bool plain = (c.unicode() < 0x80 && c.isLetterOrNumber()) || c == QLatin1Char('-') ||
                           c == QLatin1Char('_') || c == QLatin1Char('.');
        result += plain || !hasAnsiByte(c) ? QString(c) : escapeOf(c);
    }
    return result;
}

QString CHttpRequest::NormalizeHttpUrl(const QString& url) const {
    if (url.startsWith(QLatin1String("http://"), Qt::CaseInsensitive) ||
        url.startsWith(QLatin1String("https://"), Qt::CaseInsensitive))
        return url;
    if (url.contains(QLatin1String("ftp://"), Qt::CaseInsensitive))
        throw Platform::ComError(UnsupportedUrlError, kHttpRequestSource,
                                 QStringLiteral("Found ftp:// in the url and there is no support for ftp."));
    if (url.contains(QLatin1String("file://"), Qt::CaseInsensitive))
        throw Platform::ComError(
            UnsupportedUrlError, kHttpRequestSource,
            QStringLiteral("Found file:// in the url and there is no support for file."));
    QString rest = url;
    for (const QString& mark : {QStringLiteral("://"), QStringLiteral(":/")}) {
        const qsizetype at = rest.indexOf(mark);
        if (at >= 0)
            rest = rest.mid(at + mark.size());
    }
    for (int i = 0; i < 2 && rest.startsWith(QLatin1Char('/')); ++i)
        rest.remove(0, 1);
    return QStringLiteral("http://") + rest;
}

bool CHttpRequest::SendHttpRequest(const QString& url) {
    m_lastErrorCode = 0;
    if (url.isEmpty())
        return true;
    try {
        QString address = NormalizeHttpUrl(ReplaceHttpUnsafeChar(url));
        // What is still above 126 here has no Windows-1252 byte, and since CHttp encodes the
        // request in that code page, the address could not arrive as given.
        for (const QChar c : address) {
            if (c.unicode() > 0x7E)
                throw Platform::ComError(
                    UnsupportedUrlError, kHttpRequestSource,
                    QStringLiteral("The address holds the character \"%1\", which cannot be "
                                   "sent in a request.")
                        .arg(c));
        }
        CHttp http;
        // Connected before GetUrlData, which returns only when the request is over; the lambda
        // passes the owner's answer back through the reference.
        connect(&http, &CHttp::AbortCheck, this, [this](bool& abort) { emit AbortCheck(abort); });
        connect(&http, &CHttp::Waiting, this, &CHttpRequest::Waiting);
        http.GetUrlData(address);
        const QString reply = http.Data();
        // A server may close without sending a byte, which CHttp does not count as an error, so an
        // empty reply is tested separately.
        if (http.Error() != 0 || reply.isEmpty()) {
            m_lastErrorCode = http.Error() != 0 ? http.Error() : CHttp::BadReplyError;
            m_lastErrorDescription = QStringLiteral("HttpQueryInfo failed");
            const QString why =
                http.Error() != 0 ? http.ErrorText() : QStringLiteral("The server sent nothing.");
            if (!why.isEmpty())
                m_lastErrorDescription += QStringLiteral(". ") + why;
        } else {
            const qint32 status = http.GetStatusCode();
            if (status == 200) {
                const qsizetype empty = reply.indexOf(QLatin1String("\r\n\r\n"));
                m_data = empty >= 0 ? reply.mid(empty + 4) : reply.mid(3);
            } else if (status == 0) {
                // A reply without a readable status line is no answer.
                m_lastErrorCode = CHttp::BadReplyError;
                m_lastErrorDescription = QStringLiteral("The server's reply has no status line.");
            } else {
                // Any other status, a redirect such as 302 included, is a failure with the status
                // itself as the code.
                m_lastErrorCode = status;
            }
        }
    } catch (const Platform::ComError& error) {
        m_lastErrorCode = error.number();
        m_lastErrorDescription = error.description();
    }
    return m_lastErrorCode == 0;
}

} // namespace TamselPublishing::Web
