/*
 * Checks that AddWHPEvent appends one record to the project's history and fills it from
 * program-wide state: the settings, the loaded profile, the open project, the publishing clock and
 * the source of the customer GUID. It takes no arguments, so each test first sets that state, then
 * calls it and reads the record it returns. The tests also cover the time zone bias, the removal
 * of a record whose filling throws, and the way the site's size is summed.
 */
#include "Source/publishing/PublishingTestSupport.h"

#include "FunctionLibrary/SystemFunctions.h"
#include "Platform/ComError.h"
#include "Platform/ErrorNumbers.h"
#include "Platform/OleDate.h"
#include "core/Settings.h"
#include "cvProj/Attachment.h"
#include "cvProj/Attachments.h"
#include "cvProj/Page.h"
#include "cvProj/Project.h"
#include "cvProj/WHPEvent.h"
#include "cvProj/WHPEvents.h"
#include "cvWHP/WHP.h"
#include "project/ProgramObjects.h"
#include "publishing/transfer/PublishingClock.h"
#include "publishing/wizard/AddWHPEvent.h"

#include <QFileInfo>
#include <ctime>

using cvProj::WHPEvent;
using TamselCore::Settings;
using TamselPublishing::Transfer::SetPublishingClock;
using namespace TamselPublishing;

namespace {

class AddWHPEventTest : public PublishingTesting::PublishingTest {
protected:
    // Gives the program's own profile object by reference, so a change made through it is seen by
    // the AddWHPEvent call that follows.
    cvWHP::WHP& whp() { return *TamselProject::ProgramObjects::instance().whp; }
};

TEST_F(AddWHPEventTest, TheRecordTakesTheProfileProjectComputerAndClock) {
    struct Case {
        qint16 major, minor;
        qint32 revision;
        QString text;
    };
    const Case cases[] = {
        {1, 0, 5, QStringLiteral("1.0.5")},
        {3, 1, 12, QStringLiteral("3.1.12")},
        {0, 0, 0, QStringLiteral("0.0.0")},
    };
    Settings::instance().CampaignCode = QStringLiteral("SPRING");
    Settings::instance().ClientType = 3;
    // The weight of 1200 is not the length of the small page file, so the ProjectSize check below
    // tells a size taken from disk from one taken from the weight.
    addPage(QStringLiteral("W0001"), QStringLiteral("Home"), QStringLiteral("home.htm"), "<p>x</p>")
        ->setDocumentWeight(1200);
    whp().setPublishingFTPURL(QStringLiteral("ftp://publish.test/in"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        // Project and profile get the same three numbers, so one text serves both checks: 3, 1 and
        // 12 must give "3.1.12".
        project().setVersionMajor(c.major);
        project().setVersionMinor(c.minor);
        project().setVersionRevision(c.revision);
        whp().setVersionMajor(c.major);
        whp().setVersionMinor(c.minor);
        whp().setVersionRevision(c.revision);
        // The loop keeps adding to one project, so the count is compared with its value before the
        // call. Items are numbered from 1, which puts the new record at before + 1.
        const int before = project().WHPEvents()->Count();
        const auto record = AddWHPEvent();
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(project().WHPEvents()->Count(), before + 1);
        EXPECT_EQ(project().WHPEvents()->Item(before + 1), record);
        EXPECT_EQ(record->ProjectVersion(), c.text);
        EXPECT_EQ(record->WHPVersion(), c.text);
        EXPECT_EQ(record->CampaignCode(), QStringLiteral("SPRING"));
        EXPECT_EQ(record->ClientType(), 3);
        EXPECT_EQ(record->WHPGUID(), QStringLiteral("{0A0B-77}"));
        EXPECT_EQ(record->WHPName(), QStringLiteral("Loopback Hosting"));
        EXPECT_EQ(record->WHPCustomerGUID(), QStringLiteral("{C0FFEE-42}"));
        EXPECT_EQ(record->AuthorName(), QStringLiteral("Ada Baker"));
        EXPECT_EQ(record->ComputerName(), FunctionLibrary::GetComputerNameText());
        EXPECT_EQ(record->ComputerUser(), FunctionLibrary::GetUserNameText());
        EXPECT_EQ(record->ProjectFilename(), QStringLiteral("Bakery.ctp"));
        EXPECT_EQ(record->ProjectPages(), 1);
        EXPECT_EQ(record->ProjectSize(), QFileInfo(preview() + QStringLiteral("/home.htm")).size());
        EXPECT_EQ(record->PublishedFTPURL(), QStringLiteral("ftp://publish.test/in"));
        EXPECT_EQ(Platform::OleDate::toDateTime(record->Published()), PublishingTesting::fixedNow());
    }
    // A project never saved records no file name; without a stored account no customer GUID.
    Settings::instance().ProjectFilename.clear();
    // These changes come after the loop because its cases expect the file name and the customer
    // GUID to be there.
    SetCustomerGuidSource(nullptr);
    const auto unsaved = AddWHPEvent();
    EXPECT_EQ(unsaved->ProjectFilename(), QString());
    EXPECT_EQ(unsaved->WHPCustomerGUID(), QString());
}

TEST_F(AddWHPEventTest, TheBiasIsTheStandardOneInSummerAndWinter) {
    struct Case {
        const char* zone;
        qint32 bias;
    };
    // The bias is UTC minus standard local time in minutes: Berlin at UTC+1 gives -60, Kolkata at
    // UTC+5:30 gives -330. In July Berlin is two hours ahead, yet -60 is still expected.
    const Case cases[] = {
        {"Europe/Berlin", -60}, {"America/New_York", 300}, {"Asia/Kolkata", -330}, {"UTC", 0}};
    // qgetenv gives an empty value both for an unset and for an empty TZ, so whether it was set is
    // kept separately.
    const QByteArray savedZone = qgetenv("TZ");
    const bool hadZone = qEnvironmentVariableIsSet("TZ");
    for (const Case& c : cases) {
        qputenv("TZ", c.zone);
        // The C runtime keeps the zone it has read, so it must be told to read TZ again after each
        // change.
        tzset();
        for (const QDate day : {QDate(2026, 1, 15), QDate(2026, 7, 15)}) {
            SCOPED_TRACE(std::string(c.zone) + " " + day.toString(Qt::ISODate).toStdString());
            SetPublishingClock([day] { return QDateTime(day, QTime(12, 0)); });
            EXPECT_EQ(AddWHPEvent()->GMTBias(), c.bias);
        }
    }
    if (hadZone)
        qputenv("TZ", savedZone);
    else
        qunsetenv("TZ");
    // TZ belongs to the whole process, so the runtime must also take up the restored value or
    // later tests would run in the last zone of the table.
    tzset();
}

TEST_F(AddWHPEventTest, ARecordThatFailsHalfWayIsTakenOutAgain) {
    // The first record is made while the source still works. A count of 1 at the end then shows
    // that the failed record went and the earlier one stayed.
    AddWHPEvent();
    ASSERT_EQ(project().WHPEvents()->Count(), 1);
    SetCustomerGuidSource([](const QString&) -> QString {
        throw Platform::ComError(Platform::ErrorNumbers::OutOfMemory, QStringLiteral("test"), QString());
    });
    EXPECT_THROW(AddWHPEvent(), Platform::ComError);
    EXPECT_EQ(project().WHPEvents()->Count(), 1);
}

// The size recorded is the bytes of the site: each page's file and each file its pages keep,
// once, however many pages show it and although a page's weight counts its pictures too.
TEST_F(AddWHPEventTest, TheSizeCountsEachFileOfTheSiteOnce) {
    const QByteArray picture(5000, 'p');
    TamselTest::writeFile(preview() + QStringLiteral("/media/loaf.gif"), picture);
    const QByteArray html = "<p><img src=\"media/loaf.gif\"></p>";
    for (const QString& name : {QStringLiteral("one"), QStringLiteral("two")}) {
        const auto page = addPage(QStringLiteral("W0001"), name, name + QStringLiteral(".htm"), html);
        // Each weight includes the picture. The HTML has 33 bytes, so adding up the weights would
        // give 10066, while the expected size is 2 * 33 + 5000 = 5066.
        page->setDocumentWeight(qint32(html.size() + picture.size()));
        // Both pages attach the same path, which makes it one file of the site to be counted once.
        page->Attachments()->Add()->setFilename(preview() + QStringLiteral("/media/loaf.gif"));
    }
    const auto record = AddWHPEvent();
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->ProjectSize(), 2 * html.size() + picture.size());
}

} // namespace
