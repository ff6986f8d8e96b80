#pragma once

#include <QObject>
#include <QString>

namespace TamselPublishing::Web {

// A hosting customer's record as the provider's customer web interface returns it: one GET
// answered with a small XML document that holds either the record's elements or an "ERROR"
// element with "NUMBER", "DESCRIPTION" and "SOURCE".
class CCustRequest : public QObject {
    Q_OBJECT

public:
    static constexpr qint32 NoXmlError = 30000;
    static constexpr qint32 UnknownTransferError = 30001;
    static constexpr qint32 BadXmlError = 30002;

    explicit CCustRequest(QObject* parent = nullptr);

    QString AccountNo() const { return m_accountNo; }
    QString Status() const { return m_status; }
    QString AppVersion() const { return m_appVersion; }
    QString Email() const { return m_email; }
    QString Firstname() const { return m_firstname; }
    QString FtpHostName() const { return m_ftpHostName; }
    QString Guid() const { return m_guid; }
    QString Plan() const { return m_plan; }
    QString Lastname() const { return m_lastname; }
    QString Password() const { return m_password; }
    QString Phone() const { return m_phone; }
    QString UserId() const { return m_userId; }
    QString UserRoot() const { return m_userRoot; }
    QString UserScriptRoot() const { return QString(); }
    QString UserWebRoot() const { return m_userWebRoot; }
    QString WebHostName() const { return m_webHostName; }
    QString WhpVersion() const { return m_whpVersion; }
    qint32 LastErrorNumber() const { return m_lastErrorNumber; }
    QString LastErrorSource() const { return m_lastErrorSource; }
    QString LastErrorDescription() const { return m_lastErrorDescription; }
    // The reply document as XML text.
    QString Xml() const { return m_xml; }

    // Requests and reads the record: 0 on success, else the error number (also in
    // LastErrorNumber). A reply with an "ERROR" element fails even when its "NUMBER" is 0
    // (-1 then, as for a "NUMBER" that is no number). An address that is empty after trimming
    // requests nothing and returns LastErrorNumber as it was.
    qint32 GetCustomerRecordHttp(const QString& url);
    // Empties every text and sets LastErrorNumber to 0.
    void Clear();

signals:
    void AbortCheck(bool& bAbort);
    // What the request waits for (CHttp::Waiting).
    void Waiting(const QString& text);

private:
    void readReply(const QString& body);

    QString m_accountNo, m_status, m_appVersion, m_email, m_firstname, m_ftpHostName, m_guid, m_plan,
        m_lastname, m_password, m_phone, m_userId, m_userRoot, m_userWebRoot, m_webHostName, m_whpVersion;
    qint32 m_lastErrorNumber = 0;
    QString m_lastErrorSource;
    QString m_lastErrorDescription;
    QString m_xml;
};

} // namespace TamselPublishing::Web
