// The accounts the publishing wizard logs on with: the FTP account the plain FTP wizard is given
// (and remembers per project), and the hosting customer's account that the provider's customer
// web interface gives, signing the customer up or activating the account first.
#include "frmPublish.h"

#include "ClientVersion.h"
#include "FunctionLibrary/TextFunctions.h"
#include "Platform/Ui/ModalDialogs.h"
#include "core/CBrand.h"
#include "cvProj/Project.h"
#include "cvWHP/WHP.h"
#include "project/ErrorTrap.h"
#include "project/ProgramObjects.h"
#include "publishing/transfer/FtpAccountMemory.h"
#include "publishing/transfer/OpenFtpSession.h"
#include "publishing/transfer/PasswordStore.h"
#include "publishing/transfer/ProfileUpdate.h"
#include "publishing/web/CCustRequest.h"
#include "publishing/web/CustomerRecord.h"
#include "publishing/web/frmSignUp.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>

using FunctionLibrary::QuoteText;
using Platform::Ui::msgBox;
using TamselProject::TheProject;
using TamselProject::TheWHP;
using TamselProject::trapErrors;
using TamselPublishing::Transfer::FtpAccount;
using TamselPublishing::Transfer::PasswordStore;
using TamselPublishing::Transfer::ProgramFtpObject;
using TamselPublishing::Transfer::RecallFtpAccount;
using TamselPublishing::Transfer::RememberFtpAccount;
using TamselPublishing::Transfer::UpdateWHPProfile;
using TamselPublishing::Web::CCustRequest;
using TamselPublishing::Web::frmSignUp;
using TamselPublishing::Web::GetCustomerGUID;
using TamselPublishing::Web::GetCustomerRecord;
using TamselPublishing::Web::NewerProfileAvailable;

namespace TamselPublishing {

// ---- the FTP account ----

// The password is saved only in the desktop's keyring: without one the box is off and says why.
void frmPublish::recallFtpAccount() {
    QString why;
    const bool keyring = PasswordStore::Available(&why);
    chkSavePassword->setChecked(false);
    chkSavePassword->setEnabled(keyring);
    chkSavePassword->setToolTip(
        keyring ? QStringLiteral("The password is kept in the desktop's keyring.")
                : QStringLiteral("Saving the password needs the desktop's keyring. ") + why);
    lblSavePassword->setText(QStringLiteral("Saving the password needs the desktop's keyring. ") + why);
    lblSavePassword->setVisible(!keyring);
    const std::optional<FtpAccount> account = RecallFtpAccount(TheProject().Guid());
    if (!account)
        return;
    txtFTPHostName->setText(account->host);
    txtFTPUserAcc->setText(account->user);
    txtFTPPassword->setText(account->password);
    chkSavePassword->setChecked(account->keepPassword);
    m_szCustomerFolder = account->folder;
}

void frmPublish::rememberFtpAccount() {
    FtpAccount account;
    account.host = m_szFTPHostName;
    account.user = m_szUserID;
    account.folder = tvwFoldersTag;
    account.keepPassword = chkSavePassword->isEnabled() && chkSavePassword->isChecked();
    if (account.keepPassword)
        account.password = m_szPassword;
    QString why;
    if (!RememberFtpAccount(TheProject().Guid(), account, &why))
        Platform::Ui::msgBoxWithDetail(
            QStringLiteral("The password could not be saved in the desktop's keyring; "
                           "it has to be typed again next time."),
            why, Platform::Ui::vbExclamation | Platform::Ui::vbOKOnly,
            TamselCore::CBrand::instance().FormCaption(), this);
}

qint32 frmPublish::SetFTPInformation() {
    qint32 result = 0;
    trapErrors(QStringLiteral("Publish.SetFTPInformation"), [this, &result] {
        const QString missing = missingAccountFields();
        if (missing.isEmpty()) {
            m_szFTPHostName = txtFTPHostName->text().trimmed();
            m_szUserID = txtFTPUserAcc->text().trimmed();
        } else {
            msgBox(QStringLiteral("Information needed to log onto your FTP server is missing: ") + missing +
                       QStringLiteral(".\r\n\r\nPlease fill in all the information in step 2."),
                   Platform::Ui::vbCritical, QStringLiteral("Web Site FTP Wizard"), this);
            result = AccountIncomplete;
        }
        m_szPassword = txtFTPPassword->text();
        m_szUserRoot.clear();
        m_szUserWebRoot.clear();
        m_szWebHostName.clear();
        m_szPlan.clear();
        SetNewestClientVersion(QString());
    });
    return result;
}

// The FTP step's fields that are empty, named as the user sees them; "" when none is.
QString frmPublish::missingAccountFields() const {
    QStringList missing;
    if (txtFTPHostName->text().trimmed().isEmpty())
        missing << QStringLiteral("the FTP server");
    if (txtFTPUserAcc->text().trimmed().isEmpty())
        missing << QStringLiteral("the user name");
    return missing.join(QStringLiteral(" and "));
}

// ---- the customer account ----

qint32 frmPublish::GetCustomerInfo() {
    trapErrors(QStringLiteral("Publish.GetCustomerInfo"), [this] {
        m_szCustomerGUID = GetCustomerGUID(TheWHP().Guid());
        if (m_szCustomerGUID.isEmpty()) {
            const qint32 result = CustomerSignUp();
            if (result == 0 || result == NewerProfileAvailable)
                m_szCustomerGUID = GetCustomerGUID(TheWHP().Guid());
        }
        m_objCustomer.reset();
    });
    return 0;
}

qint32 frmPublish::CustomerSignUp() {
    qint32 result = 0;
    const qint32 error = trapErrors(QStringLiteral("Publish.CustomerSignUp"), [this, &result] {
        frmSignUp dialog(this);
        const QString q = QuoteText(TheWHP().Name());
        dialog.lblMessage->setText(
            QStringLiteral("Your customer information is not available, and is required to publish to ") + q +
            QStringLiteral(". You can sign up as a new customer, or if you have previously signed up with ") +
            q + QStringLiteral(" you can activate your customer information."));
        dialog.lblAction[0]->setText(
            QStringLiteral("Click this button to sign up with ") + q +
            QStringLiteral(". Click only if you have not previously signed up as a "
                           "customer with ") +
            q +
            QStringLiteral(". Once you have signed up, you will have to activate  your "
                           "customer information so that you may publish."));
        dialog.lblAction[1]->setText(
            QStringLiteral("Click this button to activate your customer information only "
                           "if you have previously signed up as a customer with ") +
            q + QStringLiteral(".This will allow you to browse and publish your Web site."));
        dialog.exec();
        result = dialog.Tag.toInt();
    });
    return error != 0 ? error : result;
}

// A new customer record request, broken off by the waiting panel's Cancel.
void frmPublish::newCustomerRequest() {
    m_objCustomer = std::make_unique<CCustRequest>();
    connect(m_objCustomer.get(), &CCustRequest::AbortCheck, this,
            [this](bool& cancel) { cancel = m_bCancelNet; });
    connect(m_objCustomer.get(), &CCustRequest::Waiting, this, &frmPublish::SetWaitingFor);
}

qint32 frmPublish::requestCustomerRecord(CCustRequest& request, qint32& status) {
    const QString address = TheWHP().CustomerActivationURL() +
                            QStringLiteral("?WI=wiGetCustomerRecord&GUID=") + m_szCustomerGUID +
                            QStringLiteral("&WHP=") + TheWHP().Guid() + QStringLiteral(".cwh");
    return GetCustomerRecord(address, status, request);
}

void frmPublish::copyAccount(const CCustRequest& record) {
    m_szFTPHostName = record.FtpHostName();
    m_szUserID = record.UserId();
    m_szPassword = record.Password();
    m_szUserRoot = record.UserRoot();
    m_szUserWebRoot = record.UserWebRoot();
    m_szWebHostName = record.WebHostName();
    m_szPlan = record.Plan();
    SetNewestClientVersion(record.AppVersion());
}

qint32 frmPublish::ActivateCustomer() {
    qint32 rc = 0;
    trapErrors(QStringLiteral("Publish.ActivateCustomer"), [this, &rc] {
        if (!TheWHP().Guid().isEmpty() && m_szCustomerGUID.isEmpty() && isVisible())
            GetCustomerInfo();
        if (TheWHP().Guid().isEmpty() || m_szCustomerGUID.isEmpty()) {
            for (QString* field : {&m_szFTPHostName, &m_szUserID, &m_szPassword, &m_szUserRoot,
                                   &m_szUserWebRoot, &m_szWebHostName, &m_szPlan})
                field->clear();
            return;
        }
        if (m_objCustomer)
            return;
        SetWaitingStatus(QStringLiteral("Initializing request information."));
        newCustomerRequest();
        SetWaitingStatus(QStringLiteral("Building account information."));
        qint32 status = 0;
        rc = requestCustomerRecord(*m_objCustomer, status);
        if (rc == 0 && status == NewerProfileAvailable) {
            SetWaitingStatus(QStringLiteral("Updating WHP profile."));
            if (!UpdateWHPProfile(TheWHP().Guid(), isVisible(), ProgramFtpObject())) {
                m_bProfileUpdateFailed = true;
                rc = ProfileUpdateFailed;
                if (m_iStep != 1) {
                    HideWaiting();
                    picStep_Click(1);
                }
            } else {
                SetWHPInfo();
                SetWaitingStatus(QStringLiteral("Building account information."));
                qint32 ignored = 0;
                rc = requestCustomerRecord(*m_objCustomer, ignored);
            }
        }
        if (rc == 0)
            copyAccount(*m_objCustomer);
        else
            m_objCustomer.reset();
    });
    return rc;
}

} // namespace TamselPublishing
