// The publication itself: the Publish button and the run that records, saves and delivers.
#include "frmPublish.h"

#include "AddWHPEvent.h"
#include "FunctionLibrary/FormatFunctions.h"
#include "FunctionLibrary/TextFunctions.h"
#include "Platform/ComError.h"
#include "Platform/OleDate.h"
#include "Platform/Ui/ModalDialogs.h"
#include "PublishStops.h"
#include "core/LogError.h"
#include "core/Settings.h"
#include "cvProj/Project.h"
#include "cvProj/SiteFiles.h"
#include "cvProj/WHPEvent.h"
#include "cvProj/WHPEvents.h"
#include "cvWHP/WHP.h"
#include "frmPublishDetails.h"
#include "frmThankYou.h"
#include "project/ErrorTrap.h"
#include "project/ProgramObjects.h"
#include "project/ProjectLifeCycle.h"
#include "project/StatusBarHost.h"
#include "publishing/transfer/FileTransfer.h"
#include "publishing/transfer/FtpFailure.h"
#include "publishing/transfer/PublishingPackage.h"
#include "publishing/web/CCustRequest.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QDate>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

using FunctionLibrary::FormatDateByName;
using FunctionLibrary::QuoteText;
using Platform::Ui::msgBox;
using TamselCore::Settings;
using TamselProject::TheProject;
using TamselProject::TheWHP;
using TamselPublishing::Transfer::CopyPublishingPackage;
using TamselPublishing::Transfer::CreatePackage;
using TamselPublishing::Transfer::DeletePublishingPackage;
using TamselPublishing::Transfer::FileTransfer;
using TamselPublishing::Transfer::FtpFailure;
using TamselPublishing::Transfer::SendPackageToWHP;
using TamselPublishing::Web::CCustRequest;

namespace TamselPublishing {

namespace {

using PublishStops::DiskFailed;
using PublishStops::MustSave;
using PublishStops::PackageFailed;
using PublishStops::RecordFailed;
using PublishStops::TermsDeclined;
using PublishStops::UploadFailed;
using PublishStops::UserCancelled;
// An ActivateCustomer result that cmdPublish_Click passes over without a message of its own, as it
// does ProfileUpdateFailed.
constexpr qint32 NoReplyDocument = CCustRequest::NoXmlError;

// A stop of the run: its number, the text the user is shown with its icon, and a detail (the
// files that were not updated).
struct RunStop {
    // Two arguments give a critical icon and no detail, which suits most stops. The text must not
    // be empty, because publishFailed takes an empty message for an unexpected error and replaces
    // it.
    RunStop(qint32 stopNumber, QString text, int iconStyle = Platform::Ui::vbCritical,
            QString detailText = {})
        : number(stopNumber), message(std::move(text)), icon(iconStyle), detail(std::move(detailText)) {}
    qint32 number;
    QString message;
    int icon;
    QString detail;
};

// A failed or cancelled upload: what it was, which files did not reach the server.
RunStop uploadStop(const FtpFailure& failure) {
    // The transfer can return an error code while the failure object records nothing. There is
    // then no reason, advice or file list to show, so the text stays general.
    if (!failure.failed())
        return {UploadFailed,
                QStringLiteral("Your Web site project could not be published.\r\n\r\nPlease check "
                               "your Internet connection and try again.")};
    // A cancel gets its own number and an information icon instead of the error one, but it still
    // lists the files that did not arrive, because part of the upload may already be on the
    // server.
    if (failure.cancelled)
        return {UserCancelled, QStringLiteral("Publishing was cancelled."), Platform::Ui::vbInformation,
                failure.notUpdatedText()};
    QString message =
        QStringLiteral("Your Web site project could not be published.\r\n\r\n") + failure.reason();
    if (!failure.advice().isEmpty())
        message += QStringLiteral("\r\n\r\n") + failure.advice();
    return {UploadFailed, message, Platform::Ui::vbCritical, failure.notUpdatedText()};
}

// Gives the index of the first checked option, 0 to 2, or -1 when none is checked. fillRecord
// stores the result as it is.
int selectedContent(const std::array<QRadioButton*, 3>& options) {
    for (int i = 0; i < 3; ++i)
        if (options[size_t(i)]->isChecked())
            return i;
    return -1;
}

} // namespace

// Index 1 closes the wizard, any other index publishes. The waiting panel covers the whole
// attempt: first the FTP account or the customer data is fetched, and only when that succeeds does
// Publish() run. The returns inside the lambda leave only the lambda, so HideWaiting at the end
// still follows them.
void frmPublish::cmdPublish_Click(int index) {
    if (index == 1) {
        // Closing is refused during a run, because Publish() processes events on the way and goes
        // on using the dialog's widgets and members afterwards.
        if (!isWaiting() && !m_publishing)
            QDialog::reject();
        return;
    }
    // A second click can arrive while events are processed. m_publishing is set only inside
    // Publish(), so isWaiting() covers the stretch before it, when the customer data is fetched.
    if (m_publishing || isWaiting())
        return;
    ShowWaiting(1);
    TamselProject::trapErrors(QStringLiteral("Publish.cmdPublish_Click"), [this] {
        if (m_bIsFTPPublish) {
            // The account typed in the FTP step; no provider, no plan.
            if (SetFTPInformation() != 0)
                return;
            SetWaitingStatus(QStringLiteral("Initializing publish."));
            Publish();
            return;
        }
        const qint32 rc = ActivateCustomer();
        // Success alone is not enough: both GUIDs must be there too. A result of 0 with an empty
        // GUID falls through to the message in the other branch.
        if (rc == 0 && !m_szCustomerGUID.isEmpty() && !TheWHP().Guid().isEmpty()) {
            QString plan;
            float published = 0;
            // IsPlanChanged fills in the old plan and its date, and the question appears only when
            // it returns true. Every answer but Yes leaves before Publish(), so no history record
            // has been added yet.
            if (IsPlanChanged(plan, published) &&
                msgBox(QStringLiteral("This project was previously published on ") +
                           QuoteText(FormatDateByName(double(published), 12)) +
                           QStringLiteral(" with hosting plan ") + QuoteText(plan) +
                           QStringLiteral(". Changing to the current hosting plan may result in additional "
                                          "charges.\r\n\r\nDo you want to continue publishing?"),
                       Platform::Ui::vbYesNo | Platform::Ui::vbQuestion, caption(),
                       this) != Platform::Ui::vbYes)
                return;
            SetWaitingStatus(QStringLiteral("Initializing publish."));
            Publish();
        } else if (rc != NoReplyDocument && rc != ProfileUpdateFailed) {
            msgBox(
                QStringLiteral("Unable to retrieve customer information from the server.\r\n\r\nIf you have "
                               "signed-up please contact your hosting provider."),
                Platform::Ui::vbCritical, caption(), this);
        }
    });
    // After a successful run Publish() has already hidden the panel, and this call then finds
    // nothing waiting and returns.
    HideWaiting();
}

// Runs the steps in a fixed order: terms, history record, save, delivery. The record is added and
// saved before the delivery, so a later failure has to take it out again, which publishFailed
// does. Every expected failure is thrown as a RunStop, and the cleanup after the handlers is
// shared by success and failure.
void frmPublish::Publish() {
    m_publishing = true;
    const bool toDisk = !m_bIsFTPPublish && chkSaveToDisk->isChecked();
    // The position counts from 1, so 0 means that no record has been added and publishFailed has
    // nothing to withdraw.
    int recordPosition = 0;
    bool succeeded = false;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        // The date the calendar shows, as a day number of single precision.
        const double postDate =
            double(float(Platform::OleDate::fromDateTime(dtpPostDated->selectedDate().startOfDay())));
        // Rounded to single precision in the same way as postDate, so that the same calendar day
        // compares equal. A whole day number such as 45292 fits a float exactly.
        const double today =
            double(float(Platform::OleDate::fromDateTime(QDate::currentDate().startOfDay())));
        // Only a later day counts as post-dated: with today at 45292, 45293 gives true and 45292
        // gives false.
        const bool postDated = !m_bIsFTPPublish && today < postDate;
        if (!m_bIsFTPPublish && !toDisk) {
            TheProject().setEmailStatus(chkEmailStatus->isChecked());
            SetWaitingStatus(QStringLiteral("Checking version of WHP file."));
        }
        if (!m_bIsFTPPublish && TheWHP().AgreeToTerms()) {
            frmPublishDetails terms(this);
            // The wait cursor comes off while the user reads the terms and goes back before a stop
            // can be thrown. publishFailed and the end of Publish() each restore one override, so
            // exactly one must be in place when this block is left.
            QApplication::restoreOverrideCursor();
            terms.ShowTerms();
            terms.exec();
            const bool declined = terms.DeclineTag().toInt() != 0;
            QCoreApplication::processEvents();
            QApplication::setOverrideCursor(Qt::WaitCursor);
            // Declining stops the run before a record exists. recordPosition is still 0, so
            // publishFailed neither removes nor saves anything.
            if (declined)
                throw RunStop{TermsDeclined, QStringLiteral("Publishing has been stopped because the terms & "
                                                            "conditions of ") +
                                                 QuoteText(TheWHP().Name()) +
                                                 QStringLiteral(" were not accepted.")};
        }
        cmdPublish[0]->setEnabled(false);
        m_objWHPEvent.reset();
        try {
            // A COM error here ends as an empty pointer, so that a thrown error and an empty
            // result both lead to the RecordFailed text below.
            m_objWHPEvent = AddWHPEvent();
        } catch (const Platform::ComError&) {
            m_objWHPEvent.reset();
        }
        if (!m_objWHPEvent)
            throw RunStop{RecordFailed,
                          QStringLiteral("Publishing has been stopped because the publication could "
                                         "not be added to the project's publishing history.")};
        // The general fields come first, because fillFtpRecord overwrites some of them, such as
        // the plan.
        fillRecord(*m_objWHPEvent, postDate);
        if (m_bIsFTPPublish)
            fillFtpRecord(*m_objWHPEvent);
        // The new record is taken to be the last one, so its position equals the count: with three
        // earlier records it is 4. publishFailed checks that the same record is still there before
        // it removes it.
        recordPosition = TheProject().WHPEvents()->Count();
        SetWaitingStatus(QStringLiteral("Storing project information."));
        TamselProject::SaveProject(true, false);
        // The file name is tested after the save. If it is still empty the project has no file,
        // and the run must not go on to deliver it.
        if (Settings::instance().ProjectFilename.isEmpty())
            throw RunStop{MustSave, QStringLiteral("You must save this project to continue publishing.")};
        if (m_bIsFTPPublish)
            publishToFtpServer();
        else
            publishToProvider(postDate, postDated);
        // Reached only when the delivery and the thank-you dialog have both returned without an
        // exception.
        succeeded = true;
    } catch (const RunStop& stop) {
        publishFailed(stop.number, stop.message, recordPosition, stop.icon, stop.detail);
    } catch (const Platform::ComError& error) {
        // The empty text makes publishFailed show its general message and write the error number
        // to the log.
        publishFailed(error.number(), QString(), recordPosition, Platform::Ui::vbCritical, QString());
    } catch (const std::exception&) {
        // These exceptions carry no COM number, so a fixed one stands in for the log entry.
        publishFailed(Platform::ErrorNumbers::InvalidProcedureCall, QString(), recordPosition,
                      Platform::Ui::vbCritical, QString());
    }
    TamselProject::statusBarHost().SetStatusText(QStringLiteral("For Help, press F1"), 0);
    // Runs after success and after failure alike, so the package does not outlive the run that
    // built it.
    DeletePublishingPackage(m_szPackageProject);
    QApplication::restoreOverrideCursor();
    // Released only now, because publishFailed compares this pointer with the stored record to
    // find the one to withdraw.
    m_objWHPEvent.reset();
    m_publishing = false;
    if (succeeded) {
        // The panel is taken down before the dialog is accepted, so the controls are back in their
        // normal state when it closes.
        HideWaiting();
        QDialog::accept();
    }
}

// Copies the wizard's choices into the history record. For an FTP publication fillFtpRecord then
// replaces the fields that belong to a provider.
void frmPublish::fillRecord(cvProj::WHPEvent& record, double postDate) {
    record.setContentPublished(selectedContent(optContent));
    record.setPlan(m_szPlan);
    record.setAuthorEMail(txtEmail->text());
    QString folder = m_szCustomerFolder;
    if (folder.isEmpty()) {
        const QString tag = tvwFoldersTag;
        // Without a customer folder the selected tree folder is used, cut to the part below the
        // root. With root "/www" and tag "/www/site" the size is 9 - 4 - 1 = 4, which leaves
        // "site"; the 1 is the separator and is not subtracted for an empty root. The root folder
        // itself gives an empty folder.
        if (!tag.isEmpty() && tag.compare(m_szRootFolder, Qt::CaseInsensitive) != 0)
            folder = tag.right(tag.size() - m_szRootFolder.size() - (m_szRootFolder.isEmpty() ? 0 : 1));
    }
    record.setCustomerFolder(folder);
    record.setWebFolder(m_szUserWebRoot);
    // For a disk publication this holds the target folder, otherwise the Web address.
    record.setPublishedWebURL(chkSaveToDisk->isChecked() && !m_bIsFTPPublish ? txtPublishFolderTag
                                                                             : txtFolderPathTag);
    record.setSearchCategories(m_bIsFTPPublish ? QString() : GetSearchKeywords());
    record.setPublishTo(chkSaveToDisk->isChecked() && !m_bIsFTPPublish ? 1 : 0);
    const double today = double(float(Platform::OleDate::fromDateTime(QDate::currentDate().startOfDay())));
    // The publishing date is set only when it differs from today. Both values went through the
    // same rounding, so the comparison is exact for the same day.
    if (!m_bIsFTPPublish && postDate != 0 && postDate != today)
        record.setPublishOn(float(postDate));
}

// Must run after fillRecord: an FTP server has no provider, customer or plan, so those fields are
// emptied here and the host name takes the place of the provider's name.
void frmPublish::fillFtpRecord(cvProj::WHPEvent& record) {
    record.setWHPName(m_szFTPHostName);
    record.setWHPGUID(QString());
    record.setWHPCustomerGUID(QString());
    record.setWHPVersion(QString());
    record.setPlan(QString());
    record.setPublishedFTPURL(QStringLiteral("ftp://") + m_szFTPHostName + QLatin1Char('/') + tvwFoldersTag);
    record.setPublishTo(0);
}

// Builds the package from the saved project and its record, delivers it by upload or by copying to
// a folder, then shows the closing message. A failed step throws, and Publish() deletes the
// package files in either case.
void frmPublish::publishToProvider(double postDate, bool postDated) {
    if (CreatePackage(*m_objWHPEvent, m_szPackageProject, m_szPackageLog, m_szPackageEnd) != 0)
        throw RunStop{PackageFailed,
                      QStringLiteral("Publishing has been stopped because the publishing package "
                                     "could not be built.\r\n\r\nPlease check that the project file "
                                     "and the temporary folder are available, and try again.")};
    const bool toDisk = chkSaveToDisk->isChecked();
    if (!toDisk) {
        FtpFailure failure;
        // SendPackageToWHP fills in the failure, from which uploadStop makes the text the user
        // sees.
        if (SendPackageToWHP(m_szPackageProject, m_szPackageLog, m_szPackageEnd, this, &failure) != 0)
            throw uploadStop(failure);
    } else if (CopyPublishingPackage(txtPublishFolderTag, m_szPackageProject, m_szPackageLog,
                                     m_szPackageEnd) != 0) {
        throw RunStop{DiskFailed,
                      QStringLiteral("The project could not be published to disk.\r\n\r\nPlease check "
                                     "that the folder you are trying to publish to is available, and "
                                     "try again.")};
    }
    // The wizard disappears only after the delivery, leaving the closing message on its own. If a
    // later step throws, publishFailed shows the wizard again.
    hide();
    cvWHP::WHP& whp = TheWHP();
    QString message;
    if (toDisk) {
        message = QStringLiteral("Your project has been successfully published to disk in folder ") +
                  QuoteText(txtPublishFolderTag) + QStringLiteral(".");
    } else {
        const QString address = txtFolderPathTag.isEmpty() ? m_szWebHostName : txtFolderPathTag;
        message =
            QStringLiteral("Your Web site will be published to ") + QuoteText(address) + QStringLiteral(".");
    }
    if (chkEmailStatus->isChecked())
        message += QStringLiteral("\r\n\r\nYou will receive an e-mail confirmation at ") +
                   QuoteText(txtEmail->text()) +
                   QStringLiteral(" when your Web site is live on the Internet.");
    if (postDated)
        message += QStringLiteral("\r\n\r\nYour Web site will be published on ") +
                   FormatDateByName(postDate, 1) + QStringLiteral(" in time zone ") +
                   whp.PublishingWebTimeZone() + QStringLiteral(".");
    message += QStringLiteral("\r\n\r\n");
    // The provider's own thank-you text takes precedence; the standard sentence with its name is
    // used only when that text is empty.
    message += whp.ThankYou().isEmpty() ? QStringLiteral("Thank you for choosing ") + whp.Name() +
                                              QStringLiteral(" for your Web hosting needs.")
                                        : whp.ThankYou();
    showThankYou(message, QFileInfo(whp.LogoFilename()).isFile());
}

void frmPublish::publishToFtpServer() {
    // Without a selected folder the files go to the root folder of the account.
    const QString folder = tvwFoldersTag.isEmpty() ? m_szRootFolder : tvwFoldersTag;
    // The site and nothing else of the working folder.
    QList<FileTransfer::FileToSend> files;
    for (const cvProj::SiteFile& file : cvProj::SiteFiles::List(TheProject()))
        files.append({file.localPath, file.sitePath});
    // An empty list is a stop of its own, so that a transfer of nothing is not reported as a
    // published site.
    if (files.isEmpty())
        throw RunStop{UploadFailed, QStringLiteral("Your Web site project could not be published.\r\n\r\n"
                                                   "The project has no pages to publish.")};
    FileTransfer transfer;
    // The reason has to be read from this same transfer object, which still holds it when
    // CopyFiles returns.
    if (transfer.CopyFiles(this, m_szFTPHostName, m_szUserID, m_szPassword, files, folder) != 0)
        throw uploadStop(transfer.LastFailure());
    hide();
    const QString address = txtFolderPathTag.isEmpty()
                                ? QStringLiteral("ftp://") + m_szFTPHostName + QLatin1Char('/') + folder
                                : txtFolderPathTag;
    // The logo belongs to a provider, and an FTP publication has none.
    showThankYou(QStringLiteral("Your Web site has been published to ") + QuoteText(address) +
                     QStringLiteral("."),
                 false);
}

void frmPublish::showThankYou(const QString& text, bool withLogo) {
    frmThankYou dialog(this);
    // The logo file is not tried unless one is wanted. A picture that cannot be loaded leads to
    // the same compact layout as no logo at all.
    if (!withLogo || !dialog.ShowLogo(TheWHP().LogoFilename()))
        dialog.UseCompactLayout();
    dialog.lblMessage->setText(text);
    // The size is worked out after the text is set, since the wrapped message decides the height.
    dialog.adjustSize();
    // The dialog is shown with a normal cursor. The wait cursor is set again afterwards, so that
    // the restore at the end of Publish() has its counterpart.
    QApplication::restoreOverrideCursor();
    dialog.exec();
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

// Tells the user, enables the buttons again and withdraws the history record of the failed run. An
// empty message marks an unexpected error: it gets a general text and is the only kind logged
// here.
void frmPublish::publishFailed(qint32 number, QString message, int recordPosition, int icon,
                               const QString& detail) {
    if (message.isEmpty()) {
        message = QStringLiteral(
            "Publishing has been stopped because an unexpected error has occurred.\r\n\r\nPlease "
            "check your Internet connection and try again.");
        TamselCore::LogError(number, QStringLiteral("Publish.Publish"), QString());
    }
    QApplication::restoreOverrideCursor();
    // The delivery methods hide the wizard before their closing message, so an error raised there
    // would otherwise leave it invisible.
    if (isHidden())
        show();
    Platform::Ui::msgBoxWithDetail(message, detail, icon, caption(), this);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    cmdPublish[1]->setEnabled(true);
    cmdPublish[0]->setEnabled(true);
    const auto events = TheProject().WHPEvents();
    // The record goes only if the one at that position is still the one this run added, so an
    // earlier publication is not deleted by mistake.
    if (recordPosition > 0 && recordPosition <= events->Count() &&
        events->Item(recordPosition) == m_objWHPEvent)
        events->Remove(recordPosition);
    // The project was saved with the record in it, so it is saved again without it. For MustSave
    // there is no project file to correct, and at position 0 no record was ever saved.
    if (number != MustSave && recordPosition > 0)
        TamselProject::SaveProject(true, false);
}

} // namespace TamselPublishing
