/*
 * Turns the stored host, port, method, path, headers and body into one blocking HTTP request.
 * GetFile first builds the address through url(), then checks method and path, and only then sets
 * up and runs the request, so a bad setting returns a negative result before anything is sent.
 * Progress goes out through Status along the way. The settings outlive a request, while body and
 * character set are cleared at the start of the next.
 */
#include "CHttpWI.h"

#include "Platform/AnsiCodec.h"
#include "Platform/Net/HttpRequest.h"

#include <QRegularExpression>

namespace cvTSShared {

using Platform::Net::HttpReply;
using Platform::Net::HttpRequest;
namespace AnsiCodec = Platform::AnsiCodec;

namespace {

constexpr qint64 ChunkSize = 2000;

// A host name or IPv4 address, with an optional port.
bool splitHost(const QString& text, QString& host, qint32& port) {
    static const QRegularExpression form(
        QStringLiteral("^([A-Za-z0-9](?:[A-Za-z0-9.-]*[A-Za-z0-9])?)(?::([0-9]{1,5}))?$"));
    const QRegularExpressionMatch match = form.match(text);
    if (!match.hasMatch())
        return false;
    host = match.captured(1);
    if (match.hasCaptured(2)) {
        // Five digits at most, so toInt cannot overflow; 65536 to 99999 still match the pattern
        // and are turned away by the range check.
        port = match.captured(2).toInt();
        if (port < 1 || port > 65535)
            return false;
    }
    return true;
}

// Printable ASCII without blanks: nothing that could end the request line.
bool isPlainPath(const QString& text) {
    for (const QChar c : text)
        if (c.unicode() <= 0x20 || c.unicode() >= 0x7f)
            return false;
    return true;
}

// The "charset" parameter of a Content-Type value, when it is a plain name.
QString charsetOf(const QByteArray& contentType) {
    static const QRegularExpression parameter(
        QStringLiteral("charset\\s*=\\s*\"?([A-Za-z0-9._:-]{1,40})\"?\\s*(;|$)"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = parameter.match(QString::fromLatin1(contentType));
    return match.hasMatch() ? match.captured(1) : QString();
}

} // namespace

QByteArray CHttpWI::url() const {
    QString host;
    // A port written in the host text overwrites this one; otherwise m_port stays, which is why
    // the range is checked again below.
    qint32 port = m_port;
    if (!splitHost(m_host.trimmed(), host, port) || port < 1 || port > 65535)
        return QByteArray();
    const QString path = m_uri.startsWith(QLatin1Char('/')) ? m_uri : QLatin1Char('/') + m_uri;
    // The path goes in last, so that a percent escape in it, such as "%20", is not taken for a
    // place marker by a later arg().
    return QStringLiteral("http://%1:%2%3").arg(host).arg(port).arg(path).toLatin1();
}

qint32 CHttpWI::GetFile() {
    // Cleared before any early return, so a caller that reads only Data, as the map wizard does,
    // never sees the previous reply.
    m_data.clear();
    m_charset.clear();
    emit Status(QStringLiteral("Connecting"));
    const QByteArray address = url();
    if (address.isEmpty())
        return NoConnection;
    emit Status(QStringLiteral("Connecting"));
    const QString method = m_method.trimmed().toUpper();
    if ((method != QLatin1String("GET") && method != QLatin1String("POST")) || !isPlainPath(m_uri))
        return NoRequest;
    emit Status(QStringLiteral("Connecting"));

    QByteArrayList headers;
    // Splitting at runs of CR and LF drops empty lines; an empty one would end the header block
    // early.
    for (const QString& line :
         m_headers.split(QRegularExpression(QStringLiteral("[\r\n]+")), Qt::SkipEmptyParts))
        headers << AnsiCodec::encode(line);
    HttpRequest request;
    request.setMethod(method.toLatin1());
    request.setUrl(address);
    request.setHeaders(headers);
    // A body left over from an earlier POST stays in m_request but is not sent with a GET.
    if (method == QLatin1String("POST"))
        request.setBody(AnsiCodec::encode(m_request));
    request.setUserAgent(QByteArrayLiteral("Corvana"));
    request.setTimeLimit(m_timeLimit);
    request.setMaxBodySize(m_largestReply);
    qint64 chunksReported = 0;
    connect(&request, &HttpRequest::received, this, [this, &chunksReported](qint64 bytes) {
        // Rounds up to whole chunks and reports only the new ones: at 4500 bytes the count is 3,
        // so with 2 already reported one more signal goes out.
        const qint64 chunks = (bytes + ChunkSize - 1) / ChunkSize;
        for (; chunksReported < chunks; ++chunksReported)
            emit Status(QStringLiteral("Connecting"));
    });
    emit Status(QStringLiteral("Connecting"));
    const HttpReply reply = request.run();
    emit Status(QStringLiteral("Connecting"));

    switch (reply.outcome) {
    case HttpReply::Outcome::Answered:
        // Another status, such as 404, is returned as it is, with Data left empty.
        if (reply.status == 200) {
            m_data = reply.body;
            m_charset = charsetOf(reply.contentType);
        }
        return reply.status;
    case HttpReply::Outcome::CannotConnect:
        return NoConnection;
    default:
        return SendFailed;
    }
}

} // namespace cvTSShared
