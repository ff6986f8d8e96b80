/*
 * Fetches a customer record over HTTP, reads its XML into members and keeps either the record or
 * the last error. GetCustomerRecordHttp clears the old state, runs a CHttpRequest whose signals it
 * passes on, and hands the body to readReply. Failures detected here travel as Platform::ComError
 * to one handler, while an ERROR element in the reply is stored directly without a throw. Callers
 * learn of both through the returned number, which is 0 after a successful fetch.
 */
#include "CCustRequest.h"

#include "CHttpRequest.h"
#include "Platform/AnsiCodec.h"
#include "Platform/ComError.h"

#include <QDomDocument>
#include <cmath>
#include <utility>

namespace TamselPublishing::Web {

namespace {

const QString kCustRequestSource = QStringLiteral("CCustRequest");

// Takes the first match at any depth below the root; a missing element gives an empty string, not
// an error.
QString firstText(const QDomElement& root, const QString& name) {
    return root.elementsByTagName(name).item(0).toElement().text();
}

// The server's error number: a number, rounded; -1 when it is none or 0, so that a reported
// error never reads as success.
qint32 serverErrorNumber(const QString& text) {
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    // The range check comes before the rounding so that the cast to 32 bits cannot overflow.
    // "12.6" gives 13, while "0.3" rounds to 0 and so becomes -1.
    if (!ok || !std::isfinite(value) || std::fabs(value) > 2147483647.0)
        return -1;
    const auto number = static_cast<qint32>(std::lround(value));
    return number == 0 ? -1 : number;
}

} // namespace

CCustRequest::CCustRequest(QObject* parent) : QObject(parent) {}

// Resets the error along with the record, so an error to be kept must be stored after this call.
void CCustRequest::Clear() {
    for (QString* text :
         {&m_accountNo, &m_status, &m_appVersion, &m_email, &m_firstname, &m_ftpHostName, &m_guid, &m_plan,
          &m_lastname, &m_password, &m_phone, &m_userId, &m_userRoot, &m_userWebRoot, &m_webHostName,
          &m_whpVersion, &m_lastErrorSource, &m_lastErrorDescription, &m_xml})
        text->clear();
    m_lastErrorNumber = 0;
}

qint32 CCustRequest::GetCustomerRecordHttp(const QString& url) {
    // Returns before Clear, so a blank address leaves the previous record in place and repeats the
    // previous error number.
    if (url.trimmed().isEmpty())
        return m_lastErrorNumber;
    Clear();
    try {
        CHttpRequest request;
        // The flag is passed on by reference, so what a directly connected listener writes reaches
        // the request's own variable.
        connect(&request, &CHttpRequest::AbortCheck, this, [this](bool& abort) { emit AbortCheck(abort); });
        connect(&request, &CHttpRequest::Waiting, this, &CCustRequest::Waiting);
        if (!request.SendHttpRequest(url)) {
            // A failed request whose code is 0 would read as success, so it gets
            // UnknownTransferError instead.
            if (request.LastErrorCode() != 0)
                throw Platform::ComError(request.LastErrorCode(), kCustRequestSource,
                                         request.LastErrorDescription());
            throw Platform::ComError(UnknownTransferError, kCustRequestSource,
                                     QStringLiteral("An unknown error occurred during internet transfer"));
        }
        if (request.Data().isEmpty())
            throw Platform::ComError(NoXmlError, kCustRequestSource,
                                     QStringLiteral("No XML text was returned from the server. "
                                                    "This indicates a transmission or server-side error"));
        readReply(request.Data());
    } catch (const Platform::ComError& error) {
        // Has to precede the three assignments, because it empties those same members.
        Clear();
        m_lastErrorNumber = error.number();
        m_lastErrorDescription = error.description();
        m_lastErrorSource = error.source();
    }
    return m_lastErrorNumber;
}

void CCustRequest::readReply(const QString& body) {
    QDomDocument document;
    // The body's bytes, so that the document's own encoding declaration counts.
    if (!document.setContent(Platform::AnsiCodec::encode(body)) || document.documentElement().isNull())
        throw Platform::ComError(
            BadXmlError, kCustRequestSource,
            QStringLiteral("The XML parser cannot parse the text. The text may be corrupt."));
    const QDomElement root = document.documentElement();
    // An indent of -1 adds no white space between the elements. Stored before the ERROR check, so
    // the text of a server error is kept too.
    m_xml = document.toString(-1);
    if (!root.elementsByTagName(QStringLiteral("ERROR")).isEmpty()) {
        m_lastErrorNumber = serverErrorNumber(firstText(root, QStringLiteral("NUMBER")));
        m_lastErrorDescription = firstText(root, QStringLiteral("DESCRIPTION"));
        m_lastErrorSource = firstText(root, QStringLiteral("SOURCE"));
        // The record members remain empty, as Clear ran before the request.
        return;
    }
    // Pairs each element name with the member it fills. A new field needs its entry here and in
    // the list in Clear, or an old value would outlast the next request.
    const std::pair<const char*, QString*> fields[] = {
        {"ACCOUNT_NO", &m_accountNo},
        {"APP_VERSION", &m_appVersion},
        {"EMAIL", &m_email},
        {"FIRST_NAME", &m_firstname},
        {"FTP_HOST_NAME", &m_ftpHostName},
        {"GUID", &m_guid},
        {"HOSTING_PLAN", &m_plan},
        {"LAST_NAME", &m_lastname},
        {"PASSWORD", &m_password},
        {"PHONE", &m_phone},
        {"STATUS", &m_status},
        {"USERID", &m_userId},
        {"USER_ROOT", &m_userRoot},
        {"USER_WEB_ROOT", &m_userWebRoot},
        {"WEB_HOST_NAME", &m_webHostName},
        {"WHP_VERSION", &m_whpVersion},
    };
    for (const auto& [name, property] : fields)
        *property = firstText(root, QString::fromLatin1(name));
}

} // namespace TamselPublishing::Web
