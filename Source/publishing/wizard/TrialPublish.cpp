/*
 * Runs one trial publication from start to end behind a waiting window. TrialPublish admits a
 * single run at a time and hands it to a TrialRun, whose exec calls publish and turns whatever is
 * thrown into a result number, an undo and a message. publish obtains the account first, then
 * changes the project, saves it, packs it and uploads it. The steps share the customer reply, the
 * history record and two flags, which tell the undo how far the run got.
 */
#include "TrialPublish.h"

#include "AddWHPEvent.h"
#include "Platform/ComError.h"
#include "Platform/ErrorNumbers.h"
#include "Platform/Ui/ModalDialogs.h"
#include "PublishStops.h"
#include "core/CBrand.h"
#include "core/LogError.h"
#include "core/Settings.h"
#include "cvProj/Project.h"
#include "cvProj/WHPEvent.h"
#include "cvProj/WHPEvents.h"
#include "cvWHP/WHP.h"
#include "frmThankYou.h"
#include "project/MainWindowHost.h"
#include "project/ProgramObjects.h"
#include "project/ProjectLifeCycle.h"
#include "project/ProviderProfile.h"
#include "publishing/transfer/CreatedWithBadge.h"
#include "publishing/transfer/FtpFailure.h"
#include "publishing/transfer/PublishingPackage.h"
#include "publishing/web/CCustRequest.h"
#include "publishing/web/CustomerRecord.h"
#include "publishing/web/CustomerSignup.h"
#include "publishing/web/frmWaiting.h"

#include <QApplication>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <memory>

using Platform::Ui::msgBox;
using TamselCore::Settings;
using TamselProject::mainWindowHost;
using TamselProject::TheProject;
using TamselProject::TheWHP;
using TamselPublishing::Transfer::CreatePackage;
using TamselPublishing::Transfer::DeletePublishingPackage;
using TamselPublishing::Transfer::FtpFailure;
using TamselPublishing::Transfer::ManageCreatedWithHTMLOnAllPages;
using TamselPublishing::Transfer::SendPackageToWHP;
using TamselPublishing::Web::CCustRequest;
using TamselPublishing::Web::frmWaiting;
using TamselPublishing::Web::GetCustomerGUID;
using TamselPublishing::Web::GetCustomerRecord;
using TamselPublishing::Web::GetCustomerSignupInfo;

namespace TamselPublishing {

namespace {

using PublishStops::MustSave;
using PublishStops::PackageFailed;
using PublishStops::UserCancelled;

const QString kNoCustomer = QStringLiteral("Customer information was not returned by Tamsel Server.");

// A stop of the run: its number and the description the message shows.
struct TrialStop {
    qint32 number;
    QString description;
};

// A function-local static, so every call sees the same flag. It is a plain bool without a lock and
// guards against a nested call, such as one made while a dialog of the run handles events, not
// against a second thread.
bool& runInProgress() {
    static bool running = false;
    return running;
}

// Made for a single exec: the members start empty and are not reset afterwards. Steps report a
// stop by throwing TrialStop, so publish reads as a straight line and cleanup stays in exec.
class TrialRun {
public:
    qint32 exec();

private:
    void trialAccount();
    bool requestRecord(const QString& url, const QString& status);
    QString signUp();
    void publish();
    void fillRecord(cvProj::WHPEvent& record) const;
    void showThankYou() const;
    void undoBadgeAndRecord();
    void reportStop(const TrialStop& stop) const;

    CCustRequest m_customer;
    std::unique_ptr<frmWaiting> m_waiting;
    std::shared_ptr<cvProj::WHPEvent> m_record;
    QString m_packageProject, m_packageLog, m_packageEnd;
    // True while taking the badge and the record out again is this run's duty; undoBadgeAndRecord
    // does nothing when it is false.
    bool m_badgeIn = false;
    bool m_saveTried = false; // the project was saved with the badge and the record
};

qint32 TrialRun::exec() {
    m_waiting = std::make_unique<frmWaiting>();
    // The handler keeps an abort that is already set and adds the window's own cancel. The window
    // is the connection's context, so destroying it, which happens before m_customer goes, also
    // ends the connection.
    QObject::connect(&m_customer, &CCustRequest::AbortCheck, m_waiting.get(),
                     [this](bool& abort) { abort = abort || m_waiting->Cancelled(); });
    m_waiting->ShowStatus(QStringLiteral("Preparing trial publishing."));
    qint32 result = 0;
    try {
        publish();
    } catch (const TrialStop& stop) {
        result = stop.number;
        // The undo comes before the message in each handler, so the project is already restored
        // while the user reads it.
        undoBadgeAndRecord();
        reportStop(stop);
    } catch (const Platform::ComError& error) {
        result = error.number();
        TamselCore::LogError(error.number(), QStringLiteral("TrialPublish.TrialPublish"), error.reason());
        undoBadgeAndRecord();
        reportStop({error.number(), error.description()});
    } catch (const std::exception&) {
        // Other standard exceptions carry no error number, so they are given a fixed one with its
        // matching text.
        result = Platform::ErrorNumbers::InvalidProcedureCall;
        TamselCore::LogError(result, QStringLiteral("TrialPublish.TrialPublish"), QString());
        undoBadgeAndRecord();
        reportStop({result, QStringLiteral("Invalid procedure call or argument")});
    }
    // Reached after success and after each handled stop, even one before packaging, when
    // m_packageProject is still empty.
    DeletePublishingPackage(m_packageProject);
    m_waiting->hide();
    return result;
}

void TrialRun::publish() {
    // Comes before any change to the project: a stop in here finds m_badgeIn false and leaves the
    // pages and the history alone.
    trialAccount();
    // From here on every page carries the badge until the upload has been tried.
    m_badgeIn = true;
    m_waiting->ShowStatus(QStringLiteral("Preparing the pages for publishing."));
    // 0 puts the badge in and 1, as in undoBadgeAndRecord, takes it out. The flag is set
    // beforehand so that a failure partway through the pages is undone too.
    ManageCreatedWithHTMLOnAllPages(0);
    try {
        m_record = AddWHPEvent();
    } catch (const Platform::ComError&) {
        // An error while adding the record is treated like a null result, so both end in the same
        // message below.
        m_record.reset();
    }
    if (!m_record)
        throw TrialStop{-1, QStringLiteral("Web publishing information could not be added to the project.")};
    fillRecord(*m_record);
    TheProject().setEmailStatus(true);
    // Set before the save is tried, because even a save that reports failure may call for saving
    // the cleaned project again.
    m_saveTried = true;
    m_waiting->ShowStatus(QStringLiteral("Storing project information."));
    const bool saved = TamselProject::SaveProject(true, false);
    // Tested before the save's result, so a project that still has no file name gets the more
    // exact MustSave instead of the general failure.
    if (Settings::instance().ProjectFilename.isEmpty())
        throw TrialStop{MustSave, QStringLiteral("You must save this project to continue publishing.")};
    if (!saved)
        throw TrialStop{-1, QStringLiteral("The project could not be saved.")};
    m_waiting->ShowStatus(QStringLiteral("Building the publishing package."));
    if (CreatePackage(*m_record, m_packageProject, m_packageLog, m_packageEnd) != 0)
        throw TrialStop{PackageFailed, QStringLiteral("A publishing package could not be created.")};
    // The upload takes the badge out of every page, and the record out after a failure, itself.
    m_badgeIn = false;
    m_waiting->ShowStatus(QStringLiteral("Publishing the Web site."));
    FtpFailure failure;
    const qint32 sent = SendPackageToWHP(m_packageProject, m_packageLog, m_packageEnd, nullptr, &failure);
    if (sent != 0) {
        // A failed upload has cleaned up after itself; an unexpected error in it may not have.
        m_badgeIn = sent != -1;
        // A cancel is looked for first and carries no description, since reportStop shows nothing
        // for it.
        if (failure.cancelled)
            throw TrialStop{UserCancelled, QString()};
        throw TrialStop{-1, QStringLiteral("Your Web site project could not be published.") +
                                (failure.failed() ? QLatin1Char(' ') + failure.reason() : QString())};
    }
    // Lets go of the pointer only; the record stays in the project's history. With m_badgeIn false
    // as well, an error from here on is reported but undoes nothing, because the site is already
    // published.
    m_record.reset();
    m_waiting->ShowStatus(QStringLiteral("Storing project information."));
    TamselProject::SaveProject(true, false);
    m_waiting->hide();
    showThankYou();
}

// The trial account's record in m_customer: fetched by the stored customer GUID, or set up
// anew from the sign-up fields when none is stored or its record cannot be had.
void TrialRun::trialAccount() {
    QString guid = GetCustomerGUID(TrialProfileGuid);
    if (TamselProject::LoadWHPProfile(TrialProfileGuid) != 0)
        throw TrialStop{-1, QStringLiteral("The Web Hosting Provider profile could not be loaded.")};
    const cvWHP::WHP& whp = TheWHP();
    // Without a stored GUID no request is made. A failed request clears the GUID and so leads on
    // to the sign-up, while a cancelled one throws and does not.
    if (!guid.isEmpty() &&
        !requestRecord(whp.CustomerActivationURL() + QStringLiteral("?WI=wiGetCustomerRecord&GUID=") + guid +
                           QStringLiteral("&WHP=") + whp.Guid() + QStringLiteral(".cwh"),
                       QStringLiteral("Requesting your trial account information.")))
        guid.clear();
    if (!guid.isEmpty())
        return;
    const QString answer = signUp();
    // On failure the stop takes the number held in m_customer, or -1 when that is 0, so that the
    // run cannot end with the success value.
    if (!requestRecord(whp.CustomerSignupURL() + QStringLiteral("?WI=wiSetupTrialAccount&") + answer,
                       QStringLiteral("Setting up your trial account.")))
        throw TrialStop{m_customer.LastErrorNumber() != 0 ? m_customer.LastErrorNumber() : -1, kNoCustomer};
    // A reply without a customer GUID set up no account.
    if (m_customer.Guid().isEmpty())
        throw TrialStop{-1, kNoCustomer};
}

// One record request, cancellable in the waiting window; a cancel stops the run.
bool TrialRun::requestRecord(const QString& url, const QString& status) {
    m_waiting->ShowStatus(status, true);
    qint32 versionResult = 0;
    const qint32 rc = GetCustomerRecord(url, versionResult, m_customer);
    // Read before the button is disabled and tested before the return code, so a cancel counts
    // even when the reply arrived in time.
    const bool cancelled = m_waiting->Cancelled();
    m_waiting->cmdCancel->setEnabled(false);
    if (cancelled)
        throw TrialStop{UserCancelled, QString()};
    return rc == 0;
}

QString TrialRun::signUp() {
    // The list only serves as a check that the profile asks for something. An empty text splits
    // into one empty entry, and "A||B" has one in the middle; removing them makes the test for
    // emptiness work.
    QStringList fields = TheWHP().CustomerIDFields().split(QLatin1Char('|'));
    fields.removeAll(QString());
    if (fields.isEmpty())
        throw TrialStop{-1, QStringLiteral("The trial hosting profile names no sign-up fields.")};
    const QString answer = GetCustomerSignupInfo(
        QStringLiteral("Setup Trial Publishing"),
        QStringLiteral("Please complete the following fields in order to trial publish."),
        mainWindowHost().MainWindow());
    // An empty answer is taken as a cancel and ends the run without a message.
    if (answer.isEmpty())
        throw TrialStop{UserCancelled, QString()};
    return answer;
}

// Overwrites the record's fields from the customer reply, so it must follow trialAccount. The
// published address is host name, slash, user root: "host" and "joe" give "host/joe".
void TrialRun::fillRecord(cvProj::WHPEvent& record) const {
    record.setContentPublished(0);
    record.setPlan(QString());
    record.setAuthorEMail(m_customer.Email());
    record.setCustomerFolder(QString());
    record.setWebFolder(m_customer.UserWebRoot());
    record.setPublishedWebURL(m_customer.WebHostName() + QLatin1Char('/') + m_customer.UserRoot());
    record.setSearchCategories(QString());
    record.setPublishTo(2);
    record.setPublishOn(0);
}

void TrialRun::showThankYou() const {
    const cvWHP::WHP& whp = TheWHP();
    frmThankYou dialog(mainWindowHost().MainWindow());
    // The compact layout serves both a missing logo file and one that cannot be shown; the file
    // test comes first, so ShowLogo is not tried on a missing file.
    if (!QFileInfo(whp.LogoFilename()).isFile() || !dialog.ShowLogo(whp.LogoFilename()))
        dialog.UseCompactLayout();
    dialog.lblMessage->setText(whp.ThankYou());
    dialog.adjustSize();
    dialog.exec();
}

// After a stop: no page keeps the badge and the history keeps no record of this run. A project
// saved with them is saved again.
void TrialRun::undoBadgeAndRecord() {
    if (!m_badgeIn)
        return;
    m_badgeIn = false;
    ManageCreatedWithHTMLOnAllPages(1);
    if (m_record) {
        const auto events = TheProject().WHPEvents();
        // Items count from 1. The record is matched against the very one this run added, so an
        // earlier publication with the same contents stays, and the loop ends at the removal
        // because the positions after it have shifted.
        for (int i = events->Count(); i >= 1; --i) {
            if (events->Item(i) == m_record) {
                events->Remove(i);
                break;
            }
        }
        m_record.reset();
    }
    // Silent: the stop's own message follows, and a save that failed once has said so already.
    if (m_saveTried && !Settings::instance().ProjectFilename.isEmpty())
        TamselProject::SaveProject(true, true);
}

void TrialRun::reportStop(const TrialStop& stop) const {
    // The window is hidden before the cancel test, so it goes away on a silent stop too.
    m_waiting->hide();
    if (stop.number == UserCancelled)
        return;
    msgBox(QStringLiteral("You could not trial publish due to the following error:\r\n\r\n") +
               stop.description +
               QStringLiteral("\r\n\r\nPlease check your Internet connection and try again."),
           Platform::Ui::vbCritical, TamselCore::CBrand::instance().FormCaption(),
           mainWindowHost().MainWindow());
}

} // namespace

qint32 TrialPublish() {
    if (runInProgress())
        return -1;
    runInProgress() = true;
    qint32 result = 0;
    {
        // The inner block destroys the run, with its window and request, before the flag is
        // cleared and another run may start.
        TrialRun run;
        result = run.exec();
    }
    runInProgress() = false;
    return result;
}

} // namespace TamselPublishing
