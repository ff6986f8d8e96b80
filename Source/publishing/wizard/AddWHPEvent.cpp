/*
 * Adds a record to the project's publishing history and fills it with what is known before the
 * transfer. AddWHPEvent appends the record first and then lets fill set its values one by one, so
 * a failure on the way has to take the record out again. The project's size comes from SiteBytes,
 * which walks sites, sections and pages and sums the files on disk. The customer GUID goes through
 * a replaceable source that lasts as long as the program.
 */
#include "AddWHPEvent.h"

#include "FunctionLibrary/PathFunctions.h"
#include "FunctionLibrary/SystemFunctions.h"
#include "Platform/OleDate.h"
#include "core/Settings.h"
#include "cvProj/Attachment.h"
#include "cvProj/Attachments.h"
#include "cvProj/Page.h"
#include "cvProj/Pages.h"
#include "cvProj/Project.h"
#include "cvProj/Section.h"
#include "cvProj/Sections.h"
#include "cvProj/WHPEvent.h"
#include "cvProj/WHPEvents.h"
#include "cvProj/WebSite.h"
#include "cvProj/WebSites.h"
#include "cvWHP/WHP.h"
#include "project/ProgramObjects.h"
#include "publishing/transfer/PublishingClock.h"
#include "publishing/web/CustomerRecord.h"

#include <QFileInfo>
#include <QSet>
#include <QTimeZone>
#include <limits>

using cvProj::WHPEvent;
using TamselCore::Settings;
using TamselProject::TheProject;
using TamselProject::TheWHP;
using TamselPublishing::Transfer::PublishingNow;
using TamselPublishing::Web::GetCustomerGUID;

namespace TamselPublishing {

namespace {

// Returns a reference to the one shared source, so that SetCustomerGuidSource can replace what
// fill calls later.
std::function<QString(const QString&)>& customerGuidSource() {
    static std::function<QString(const QString&)> source = GetCustomerGUID;
    return source;
}

QString versionNumberText(qint64 major, qint64 minor, qint64 revision) {
    return QString::number(major) + QLatin1Char('.') + QString::number(minor) + QLatin1Char('.') +
           QString::number(revision);
}

// The bytes of a project's web sites: each page's file and each file its pages keep, every file
// counted once however many pages use it. (A page's own size counts the pictures it shows both
// in its weight and among its attachments.)
class SiteBytes {
public:
    void addPages(cvProj::Pages& pages) {
        for (const auto& page : pages) {
            add(page->Filename());
            for (const auto& attachment : *page->Attachments())
                add(attachment->Filename());
        }
    }
    // Sections can hold sections, so this calls itself until a section has no more below it.
    void addSections(cvProj::Sections& sections) {
        for (const auto& section : sections) {
            addPages(*section->Pages());
            addSections(*section->Sections());
        }
    }
    // The sum is kept in 64 bits and capped only here: 3,000,000,000 bytes are reported as
    // 2,147,483,647 instead of wrapping to a negative size.
    qint32 total() const { return qint32(std::min<qint64>(m_bytes, std::numeric_limits<qint32>::max())); }

private:
    void add(const QString& path) {
        // An empty path, a folder or a file that no longer exists adds nothing and raises no
        // error.
        const QFileInfo file(path);
        if (path.isEmpty() || !file.isFile())
            return;
        // The canonical path resolves links and "..", so "img/../a.png" and "a.png" count as one
        // file. It is empty for a missing file, which is why the check above comes first.
        const QString canonical = file.canonicalFilePath();
        if (m_counted.contains(canonical))
            return;
        m_counted.insert(canonical);
        m_bytes += file.size();
    }

    QSet<QString> m_counted;
    qint64 m_bytes = 0;
};

qint32 siteSize(cvProj::Project& project) {
    // One counter serves all sites, so a file shared by two sites is also counted once.
    SiteBytes bytes;
    for (const auto& site : *project.WebSites()) {
        bytes.addPages(*site->Pages());
        bytes.addSections(*site->Sections());
    }
    return bytes.total();
}

void fill(WHPEvent& record) {
    const Settings& settings = Settings::instance();
    cvWHP::WHP& whp = TheWHP();
    cvProj::Project& project = TheProject();
    record.setCampaignCode(settings.CampaignCode);
    record.setWHPGUID(whp.Guid());
    record.setWHPName(whp.Name());
    // Reads the GUID back from the record, so setWHPGUID has to come before this line.
    record.setWHPCustomerGUID(customerGuidSource() ? customerGuidSource()(record.WHPGUID()) : QString());
    record.setWHPVersion(versionNumberText(whp.VersionMajor(), whp.VersionMinor(), whp.VersionRevision()));
    record.setClientType(settings.ClientType);
    record.setAuthorName(project.AuthorName());
    record.setComputerName(FunctionLibrary::GetComputerNameText());
    record.setComputerUser(FunctionLibrary::GetUserNameText());
    record.setProjectFilename(settings.ProjectFilename.isEmpty()
                                  ? QString()
                                  : FunctionLibrary::GetFileName(settings.ProjectFilename));
    record.setProjectVersion(
        versionNumberText(project.VersionMajor(), project.VersionMinor(), project.VersionRevision()));
    record.setProjectPages(project.PageCount());
    record.setProjectSize(siteSize(project));
    record.setPublishedFTPURL(whp.PublishingFTPURL());
    // The clock is read once, so that the bias and the publishing time belong to the same moment,
    // even when a change of the zone's rules falls in between.
    const QDateTime now = PublishingNow();
    record.setGMTBias(StandardBiasAt(now));
    record.setPublished(Platform::OleDate::fromDateTime(now));
}

} // namespace

void SetCustomerGuidSource(std::function<QString(const QString&)> source) {
    customerGuidSource() = source ? std::move(source) : GetCustomerGUID;
}

qint32 StandardBiasAt(const QDateTime& when) {
    const QTimeZone zone = QTimeZone::systemTimeZone();
    if (!zone.isValid())
        return 0;
    // Qt gives the offset in seconds east of universal time, while the bias is in minutes with the
    // opposite sign: one hour east is 3600 and gives -60, five hours west is -18000 and gives 300.
    return -zone.standardTimeOffset(when) / 60;
}

std::shared_ptr<WHPEvent> AddWHPEvent() {
    const std::shared_ptr<cvProj::WHPEvents> events = TheProject().WHPEvents();
    std::shared_ptr<WHPEvent> record = events->Add();
    if (!record)
        return nullptr;
    // Records are numbered from 1, so Item(Count()) is the last one. The handler removes it only
    // if it is still the record added here, and then passes the error on to the caller.
    try {
        fill(*record);
    } catch (...) {
        // The record is the last one: a run must not save it half-filled.
        if (events->Count() > 0 && events->Item(events->Count()) == record)
            events->Remove(events->Count());
        throw;
    }
    return record;
}

} // namespace TamselPublishing
