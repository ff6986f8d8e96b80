/*
 * Checks how a WHP profile is written to and read back from a .cwh file. Most tests fill or build
 * a profile, save it under its Guid in the test environment's folder, load it into a second object
 * and compare the two through describe(). Others cut or patch the saved bytes first and expect a
 * certain result code and an emptied profile. One test walks the file field by field, which pins
 * the layout itself and not just that Save and Load agree with each other.
 */
#include "ProfileFixture.h"
#include "support/TestEnvironment.h"

#include "Platform/Err.h"
#include "Platform/ErrorNumbers.h"
#include "Platform/PrivateTempFolder.h"
#include "cvWHP/WHP.h"

#include <QDir>
#include <QFile>
#include <QtEndian>
#include <gtest/gtest.h>
#include <limits>

using namespace cvWHP;
using namespace WHPTest;
using TamselTest::readFile;
using TamselTest::writeFile;

namespace {

// Load gives this for a missing or an empty file, Save for a target folder that does not exist.
// ReadFailure is for a file that opens and has the right header but breaks off or holds an
// impossible value further on.
const qint32 OpenFailure = Platform::ErrorNumbers::objectError(513);
const qint32 ReadFailure = Platform::ErrorNumbers::objectError(514);

class ProfileFile : public TamselTest::EnvironmentTest {
protected:
    // A filled profile saved as "<Guid>.cwh"; returns its path.
    QString saveFilled(WHP& profile) {
        // Has to come first, since the path is built from the Guid it sets. It leaves the logo
        // alone, so a test can call setLogoFilename before saveFilled and still get that logo into
        // the file.
        fillProfile(profile);
        const QString path = env->path(profile.Guid() + QStringLiteral(".cwh"));
        EXPECT_EQ(profile.Save(path), 0) << Platform::Err::Description().toStdString();
        return path;
    }

    // What a failed load must leave behind. It is taken from an object after Clear(), not from a
    // new one, because the two differ: VersionMajor is 1 after Clear() and 0 in a new object.
    static QStringList cleared() {
        WHP empty;
        empty.Clear();
        return describe(empty);
    }
};

TEST_F(ProfileFile, RoundTripKeepsEveryValueListAndOrder) {
    WHP saved;
    fillProfile(saved);
    const QByteArray logo = "GIF89a\x01\x00\x01\x00 not really a picture";
    const QString logoPath = env->path(QStringLiteral("art/fernhill.gif"));
    writeFile(logoPath, logo);
    saved.setLogoFilename(logoPath);
    // The base name has to be the Guid, because Load answers GuidMismatch for any other name.
    const QString path = env->path(saved.Guid() + QStringLiteral(".cwh"));

    // Save changes the object as well as the file, so the comparisons below see the revision
    // already counted up on both sides.
    ASSERT_EQ(saved.Save(path), 0);
    EXPECT_EQ(saved.VersionRevision(), 42) << "the save counts the revision up";

    WHP loaded;
    loaded.setSaveLogo(true);
    ASSERT_EQ(loaded.Load(path), 0) << Platform::Err::Description().toStdString();
    EXPECT_EQ(describe(loaded), describe(saved));
    EXPECT_EQ(loaded.PageName(), QStringLiteral(" index ")) << "blanks around a name are kept";
    // The logo is unpacked under its bare file name, without the "art" folder it came from. As the
    // path differs from the saved one, describe() leaves it out and it is checked here.
    EXPECT_EQ(loaded.LogoFilename(), Platform::privateTempFolder() + QStringLiteral("/fernhill.gif"));
    EXPECT_EQ(readFile(loaded.LogoFilename()), logo);

    // The same object loads again from scratch: nothing of the first load is mixed in.
    loaded.Plans()->Add()->setName(QStringLiteral("stray"));
    ASSERT_EQ(loaded.Load(path), 0);
    EXPECT_EQ(describe(loaded), describe(saved));
}

TEST_F(ProfileFile, LoadResultsForForeignAndBrokenFiles) {
    WHP saved;
    const QString path = saveFilled(saved);
    const QByteArray good = readFile(path);
    QByteArray lowerHeader = good;
    // The first four bytes are the length of the header text, so index 4 is its first letter.
    lowerHeader[4] = 'c'; // "corvana Web Hosting ..."
    const QString guid = saved.Guid();

    struct Case {
        const char* what;
        QString name;
        QByteArray bytes;
        qint32 result;
        QString guidAfter;
    };
    // The letter case of the base name does not matter, that of the header does. The length bytes
    // ff ff ff 7f are 2147483647 in little-endian order, far more than the file holds, and must
    // end as NotAProfile, not as a read error. That literal is split in two because the C of
    // "Corvana" is a hex digit and would otherwise be taken into the \x7f escape.
    const Case cases[] = {
        {"copy under another base name", QStringLiteral("other.cwh"), good, WHP::GuidMismatch, guid},
        {"base name in other letter case", guid.toLower() + QStringLiteral(".cwh"), good, 0, guid},
        {"header in other letter case", guid + QStringLiteral(".cwh"), lowerHeader, WHP::NotAProfile,
         QString()},
        {"not a profile at all", guid + QStringLiteral(".cwh"), QByteArray("not a profile, just text\n"),
         WHP::NotAProfile, QString()},
        {"header length beyond the file", guid + QStringLiteral(".cwh"),
         QByteArray("\xff\xff\xff\x7f"
                    "Corvana"),
         WHP::NotAProfile, QString()},
        {"empty file", guid + QStringLiteral(".cwh"), QByteArray(), OpenFailure, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString file = env->path(QStringLiteral("cases/") + c.name);
        // Several cases share one file name, and one differs from it only in letter case. Where
        // the file system ignores case, writing over an old file would keep the old spelling, so
        // each case starts and ends without the file.
        QFile::remove(file);
        writeFile(file, c.bytes);
        WHP loaded;
        fillProfile(loaded); // a load always starts from a cleared object
        EXPECT_EQ(loaded.Load(file), c.result);
        EXPECT_EQ(loaded.Guid(), c.guidAfter);
        // This covers GuidMismatch too: the Guid read from the file stays readable, but name and
        // plans are empty as after the other failures.
        if (c.result != 0) {
            EXPECT_EQ(loaded.Plans()->Count(), 0);
            EXPECT_TRUE(loaded.Name().isEmpty());
        }
        QFile::remove(file);
    }

    WHP missing;
    EXPECT_EQ(missing.Load(env->path(QStringLiteral("nothing/here.cwh"))), OpenFailure);
}

TEST_F(ProfileFile, EveryTruncationFailsAndLeavesTheProfileCleared) {
    WHP saved;
    // A logo of 300 bytes makes many of the cuts below fall inside the logo content, not only
    // between or within short fields.
    writeFile(env->path(QStringLiteral("logo.gif")), QByteArray(300, 'L'));
    saved.setLogoFilename(env->path(QStringLiteral("logo.gif")));
    const QString path = saveFilled(saved);
    const QByteArray good = readFile(path);
    const QStringList empty = cleared();

    WHP loaded;
    loaded.setSaveLogo(true);
    // The last cut drops two bytes, the end marker and the final byte of SkillLevel, so a needed
    // byte is missing in each pass. The same object is used throughout, so anything a failed load
    // left behind would show up.
    for (qsizetype size = 0; size < good.size() - 1; ++size) {
        writeFile(path, good.left(size));
        const qint32 result = loaded.Load(path);
        // The code itself depends on where the cut falls: no bytes at all give OpenFailure, while
        // a damaged header gives NotAProfile. Only success and GuidMismatch are ruled out, the
        // latter because a Guid that was cut short must not be compared with the file name.
        ASSERT_NE(result, 0) << "cut at " << size;
        ASSERT_NE(result, WHP::GuidMismatch) << "cut at " << size;
        ASSERT_EQ(describe(loaded), empty) << "cut at " << size;
        ASSERT_TRUE(loaded.LogoFilename().isEmpty()) << "cut at " << size;
    }
    // Has to stand before the load below, which succeeds with setSaveLogo still on.
    EXPECT_FALSE(QFile::exists(Platform::privateTempFolder() + QStringLiteral("/logo.gif")))
        << "no logo is extracted from a file that fails to load";

    // Only the end marker is missing: it is never read.
    writeFile(path, good.left(good.size() - 1));
    EXPECT_EQ(loaded.Load(path), 0);
    EXPECT_EQ(describe(loaded), describe(saved));
}

TEST_F(ProfileFile, ImpossibleCountsAndDeepNestingAreRefused) {
    WHP bare;
    bare.Clear();
    bare.setGuid(QStringLiteral("bare"));
    const QString path = env->path(QStringLiteral("bare.cwh"));
    ASSERT_EQ(bare.Save(path), 0);
    const QByteArray good = readFile(path);
    // The file ends with ten empty list counts, CompanyGuid "", SkillLevel and the end marker.
    const qsizetype paymentCount = good.size() - (10 * 2 + 4 + 4 + 1);

    // A count the bytes left cannot hold or a negative one is named; a small wrong count makes
    // the records that follow run out of bytes.
    for (const qint16 count : {qint16(32767), qint16(-1), qint16(-32768), qint16(3)}) {
        SCOPED_TRACE(count);
        QByteArray patched = good;
        // The payment method count is the first of the ten list counts, 29 bytes before the end:
        // 20 for the counts, 4 for the length of the empty CompanyGuid, 4 for SkillLevel and 1 for
        // the end marker. A new field at the end of the format shifts this offset.
        qToLittleEndian<qint16>(count, patched.data() + paymentCount);
        writeFile(path, patched);
        WHP loaded;
        EXPECT_EQ(loaded.Load(path), ReadFailure);
        // With 3 the count itself is accepted and the failure comes later in the reading, so only
        // the result code is checked, not the text.
        if (count != 3) {
            EXPECT_TRUE(
                Platform::Err::Description().contains(QStringLiteral("payment method count %1").arg(count)))
                << Platform::Err::Description().toStdString();
        }
        EXPECT_EQ(loaded.PaymentMethods()->Count(), 0);
    }

    // A keyword chain deeper than any real tree stops the load; a deep but sane one loads.
    for (const int depth : {40, 100}) {
        SCOPED_TRACE(depth);
        WHP chain;
        chain.setGuid(QStringLiteral("bare"));
        // Each pass adds one keyword to the current list and then steps into that keyword's own
        // list, which gives a chain with a single keyword on every level.
        auto level = chain.Keywords();
        for (int i = 0; i < depth; ++i) {
            auto keyword = level->Add();
            keyword->setName(QString::number(i));
            level = keyword->Keywords();
        }
        // Save sets no limit at these depths: the chain of 100 is written without error and only
        // Load refuses it.
        ASSERT_EQ(chain.Save(path), 0);
        WHP loaded;
        const qint32 result = loaded.Load(path);
        int loadedDepth = 0;
        // Items are numbered from 1. The walk ends at the first list that does not hold exactly
        // one keyword, which is the empty list under the last one, or the top list at once after a
        // refused load.
        for (auto at = loaded.Keywords(); at->Count() == 1; at = at->Item(1)->Keywords())
            ++loadedDepth;
        if (depth == 40) {
            EXPECT_EQ(result, 0);
            EXPECT_EQ(loadedDepth, 40);
        } else {
            EXPECT_EQ(result, ReadFailure);
            EXPECT_EQ(loadedDepth, 0);
        }
    }
}

// Counts are stored in 16 bits with a sign, so 32767 is the largest a file can hold. Together with
// the overflow test further down, which goes beyond it, this fixes the limit from both sides.
TEST_F(ProfileFile, ListsOfTheLargestCountsSaveAndLoad) {
    for (const int count : {32766, 32767}) {
        SCOPED_TRACE(count);
        WHP saved;
        saved.Clear();
        saved.setGuid(QStringLiteral("full"));
        for (int i = 1; i <= count; ++i)
            saved.Languages()->Add()->setName(QString::number(i));
        const QString path = env->path(QStringLiteral("full.cwh"));
        ASSERT_EQ(saved.Save(path), 0);

        WHP loaded;
        ASSERT_EQ(loaded.Load(path), 0) << Platform::Err::Description().toStdString();
        ASSERT_EQ(loaded.Languages()->Count(), count);
        EXPECT_EQ(loaded.Languages()->Item(count)->Name(), QString::number(count));
        EXPECT_EQ(loaded.Interfaces()->Count(), 0) << "the lists after it are read in step";
    }
}

TEST_F(ProfileFile, Format30FileLoadsWithoutTheCompanyFields) {
    WHP saved;
    const QString path = saveFilled(saved);
    QByteArray old = readFile(path);
    // The length and the header text come first, followed by two 16-bit format numbers, 3 and 1.
    // The second one is at header + 2, and setting it to 0 turns the file into format 3.0. The
    // assertion makes sure the offset still hits that number before it is overwritten.
    const qsizetype header = 4 + WHP::FileHeader.size();
    ASSERT_EQ(qFromLittleEndian<qint16>(old.constData() + header + 2), 1);
    qToLittleEndian<qint16>(0, old.data() + header + 2);
    // Takes off the tail that format 3.0 does not have: CompanyGuid with its 4-byte length, the 4
    // bytes of SkillLevel and the end marker. This counts on one stored byte per character of the
    // Guid.
    old.chop(4 + saved.CompanyGuid().size() + 4 + 1);
    writeFile(path, old);

    WHP loaded;
    ASSERT_EQ(loaded.Load(path), 0) << Platform::Err::Description().toStdString();
    EXPECT_TRUE(loaded.CompanyGuid().isEmpty());
    EXPECT_EQ(loaded.SkillLevel(), 0);
    // The saved profile is brought down to what the old format can carry so that the rest can be
    // compared whole. It must happen after the chop above, which still needs the length of
    // CompanyGuid.
    saved.setCompanyGuid(QString());
    saved.setSkillLevel(0);
    EXPECT_EQ(describe(loaded), describe(saved));
}

TEST_F(ProfileFile, InformationOnlyReadStopsBeforeLogoAndLists) {
    WHP saved;
    writeFile(env->path(QStringLiteral("logo.gif")), "picture");
    saved.setLogoFilename(env->path(QStringLiteral("logo.gif")));
    const QString path = saveFilled(saved);

    WHP info;
    info.setReadHeader(WHPReadConstants::cvWHPInfo);
    // Set on purpose: even with logo saving on, a read of the information alone must not produce a
    // logo file name.
    info.setSaveLogo(true);
    ASSERT_EQ(info.Load(path), 0);
    EXPECT_EQ(info.Name(), saved.Name());
    // Updated is the last field before the logo name, so a match shows that the block was read to
    // its end.
    EXPECT_EQ(info.Updated(), saved.Updated());
    EXPECT_EQ(info.VersionRevision(), saved.VersionRevision());
    EXPECT_TRUE(info.LogoFilename().isEmpty());
    EXPECT_TRUE(info.CompanyGuid().isEmpty());
    EXPECT_EQ(info.SkillLevel(), 0);
    EXPECT_EQ(info.Plans()->Count() + info.Keywords()->Count() + info.MenuItems()->Count(), 0);
    EXPECT_EQ(info.ReadHeader(), WHPReadConstants::cvWHPInfo) << "the setting survives the load";
}

// Each field of the file in its place and size: every text is its property's name, so a field
// out of order or of the wrong width shows up as the wrong text.
TEST_F(ProfileFile, FieldsAreStoredInTheirOrderAndSizes) {
    // The entries stand in file order, because textsUpTo below reads the file along this table. A
    // new text field has to be entered at its place in the file.
    const std::pair<const char*, void (WHP::*)(const QString&)> texts[] = {
        {"Guid", &WHP::setGuid},
        {"Name", &WHP::setName},
        {"Street", &WHP::setStreet},
        {"City", &WHP::setCity},
        {"State", &WHP::setState},
        {"PostalCode", &WHP::setPostalCode},
        {"Country", &WHP::setCountry},
        {"Phone", &WHP::setPhone},
        {"Fax", &WHP::setFax},
        {"Email", &WHP::setEmail},
        {"WebURL", &WHP::setWebURL},
        {"Community", &WHP::setCommunity},
        {"Description", &WHP::setDescription},
        {"DescriptionHTML", &WHP::setDescriptionHTML},
        {"SalesPhone", &WHP::setSalesPhone},
        {"SalesTollFreePhone", &WHP::setSalesTollFreePhone},
        {"SalesFax", &WHP::setSalesFax},
        {"SalesEmail", &WHP::setSalesEmail},
        {"SalesWebURL", &WHP::setSalesWebURL},
        {"SupportPhone", &WHP::setSupportPhone},
        {"SupportTollFreePhone", &WHP::setSupportTollFreePhone},
        {"SupportFax", &WHP::setSupportFax},
        {"SupportEmail", &WHP::setSupportEmail},
        {"SupportWebURL", &WHP::setSupportWebURL},
        {"Terms", &WHP::setTerms},
        {"ThankYou", &WHP::setThankYou},
        {"PublishingFTPURL", &WHP::setPublishingFTPURL},
        {"PublishingFTPUserName", &WHP::setPublishingFTPUserName},
        {"PublishingFTPPassword", &WHP::setPublishingFTPPassword},
        {"UpdateWebURL", &WHP::setUpdateWebURL},
        {"UpdateFTPURL", &WHP::setUpdateFTPURL},
        {"UpdateFTPUserName", &WHP::setUpdateFTPUserName},
        {"UpdateFTPPassword", &WHP::setUpdateFTPPassword},
        {"PublishingWebURL", &WHP::setPublishingWebURL},
        {"PublishingWebOS", &WHP::setPublishingWebOS},
        {"PublishingWebServer", &WHP::setPublishingWebServer},
        {"PublishingWebTimeZone", &WHP::setPublishingWebTimeZone},
        {"PageName", &WHP::setPageName},
        {"HTMLFileExt", &WHP::setHTMLFileExt},
        {"MediaFolder", &WHP::setMediaFolder},
        {"CustomerSignupURL", &WHP::setCustomerSignupURL},
        {"CustomerActivationURL", &WHP::setCustomerActivationURL},
        {"CustomDomainFolderURL", &WHP::setCustomDomainFolderURL},
        {"ContentTrackingURL", &WHP::setContentTrackingURL},
        {"CustomerIDFields", &WHP::setCustomerIDFields},
        {"SystemAdministrator", &WHP::setSystemAdministrator},
        {"WebAdministrator", &WHP::setWebAdministrator},
        {"VersionComments", &WHP::setVersionComments},
        {"CompanyGuid", &WHP::setCompanyGuid},
    };
    WHP p;
    for (const auto& [name, setter] : texts)
        (p.*setter)(QLatin1String(name));
    p.setAgreeToTerms(true);
    p.setPublishingWebSupportsCGI(true);
    // The numbers are picked to show width and sign: -2 has to survive as a signed value, 70000
    // does not fit in 16 bits, and the four different bytes of 0x01020304 reveal a wrong byte
    // order.
    p.setVersionMajor(-2);
    p.setVersionMinor(7);
    p.setVersionRevision(70000);
    p.setGMTBias(-300);
    p.setUpdated(0); // no revision count-up
    p.setSkillLevel(0x01020304);
    p.Services()->Add()->setName(QStringLiteral("Service"));
    auto plan = p.Plans()->Add();
    plan->setName(QStringLiteral("Plan"));
    // The enum values set here and below are expected in the file as plain numbers, for example 4
    // for cvDisablePublishing, 3 for cvAllPages and 2 for cvBoth. Renumbering an enum would change
    // the meaning of files already saved.
    plan->setEnforcementAction(PlanEnforcementConstants::cvDisablePublishing);
    plan->setScriptApply(PlanScriptApplyConstants::cvAllPages);
    plan->setScriptLocation(PlanScriptLocationConstants::cvBoth);
    plan->setUpdated(1.5);
    auto price = plan->Prices()->Add();
    price->setPriceValue(9.5f);
    price->setTerm(PlanTermConstants::cvWeekly);
    auto feature = plan->Features()->Add();
    feature->setStandardQuantityUnits(FeatureUnitConstants::cvWords1K);
    feature->setOptionalSizeUnits(-2);
    feature->setOptions(-1);
    feature->ContentTypes()->Add()->setStyle(ContentStyleConstants::cvWords);
    auto keyword = p.Keywords()->Add();
    keyword->setCode(QStringLiteral("K"));
    keyword->Keywords()->Add()->setName(QStringLiteral("Child"));
    auto face = p.Interfaces()->Add();
    face->setIndex(5);
    p.MenuItems()->Add()->setSeparatorBar(true);
    const QString path = env->path(QStringLiteral("Guid.cwh"));
    ASSERT_EQ(p.Save(path), 0);

    // Each call on the walker reads one field and moves on, so the order of the checks below is
    // the file layout. After a read of the wrong width the checks that follow are out of step too,
    // so the first failure is the one to look at.
    FieldWalker w(readFile(path));
    EXPECT_EQ(w.plainText(), WHP::FileHeader);
    EXPECT_EQ(w.int16(), 3);
    EXPECT_EQ(w.int16(), 1);
    // Only a lower bound, as the value changes with each save.
    EXPECT_GT(w.real(), 40000.0) << "the time of the save";
    EXPECT_EQ(w.int32(), 0);
    EXPECT_EQ(w.int32(), 0);
    const auto expectText = [&](const char* name) { EXPECT_EQ(w.text(), QLatin1String(name)); };
    int next = 0;
    // Reads the texts from where the last call stopped up to and including the named one, and
    // leaves next just behind it. The first call, for "Terms", checks 25 texts and the next one
    // starts at "ThankYou". The calls stop wherever a field that is not a text comes in between,
    // which is then checked by hand.
    const auto textsUpTo = [&](const char* last) {
        for (; next < int(std::size(texts)); ++next) {
            expectText(texts[next].first);
            if (qstrcmp(texts[next].first, last) == 0) {
                ++next;
                return;
            }
        }
    };
    textsUpTo("Terms");
    EXPECT_EQ(w.byte(), 1) << "AgreeToTerms";
    textsUpTo("PublishingFTPURL");
    EXPECT_EQ(w.byte(), 0) << "PublishingFTPAnonymous";
    textsUpTo("UpdateFTPURL");
    EXPECT_EQ(w.byte(), 0) << "UpdateFTPAnonymous";
    textsUpTo("PublishingWebTimeZone");
    EXPECT_EQ(w.byte(), 0) << "ASP";
    EXPECT_EQ(w.byte(), 1) << "CGI";
    textsUpTo("WebAdministrator");
    EXPECT_EQ(w.int16(), -2);
    EXPECT_EQ(w.int16(), 7);
    EXPECT_EQ(w.int32(), 70000);
    EXPECT_EQ(w.byte(), 0) << "VersionAuto of a never cleared object";
    textsUpTo("VersionComments");
    EXPECT_EQ(w.int32(), -300);
    EXPECT_EQ(w.real(), 0.0);
    // A profile without a logo still stores both logo fields, each as an empty text.
    EXPECT_EQ(w.text(), QString()) << "logo name";
    EXPECT_EQ(w.text(), QString()) << "logo content";
    EXPECT_EQ(w.int16(), 0) << "payment methods";
    EXPECT_EQ(w.int16(), 0) << "technologies";
    EXPECT_EQ(w.int16(), 1) << "services";
    EXPECT_EQ(w.text(), QStringLiteral("Service"));
    EXPECT_EQ(w.text(), QString());
    EXPECT_EQ(w.byte(), 0);
    EXPECT_EQ(w.int16(), 0) << "industries";
    EXPECT_EQ(w.int16(), 0) << "languages";
    EXPECT_EQ(w.int16(), 0) << "master features";
    EXPECT_EQ(w.int16(), 1) << "plans";
    expectText("Plan");
    expectText("");
    expectText("");
    EXPECT_EQ(w.int32(), 4) << "EnforcementAction";
    expectText("");
    EXPECT_EQ(w.byte(), 0) << "DefaultPlan";
    expectText("");
    expectText("");
    expectText("");
    EXPECT_EQ(w.byte(), 3) << "ScriptApply";
    expectText("");
    EXPECT_EQ(w.byte(), 2) << "ScriptLocation";
    EXPECT_EQ(w.byte(), 0) << "AutoBuild";
    expectText("");
    EXPECT_EQ(w.real(), 1.5);
    EXPECT_EQ(w.int16(), 1) << "prices";
    // 9.5, like 1.5 above, has an exact binary form, so comparing for equality is sound.
    EXPECT_EQ(w.single(), 9.5f);
    EXPECT_EQ(w.single(), 0.0f);
    EXPECT_EQ(w.int32(), 4) << "Term";
    for (int i = 0; i < 3; ++i)
        expectText("");
    EXPECT_EQ(w.int16(), 1) << "features";
    for (int i = 0; i < 3; ++i)
        expectText("");
    // One measure takes 10 bytes: a 4-byte amount, a 4-byte price and 2-byte units. A feature
    // holds four of them, with an enforce flag after each standard and optional pair.
    const auto measure = [&](qint16 units) {
        EXPECT_EQ(w.int32(), 0) << "quantity or size";
        EXPECT_EQ(w.single(), 0.0f) << "its price";
        EXPECT_EQ(w.int16(), units) << "its units";
    };
    measure(10); // standard quantity
    measure(0);  // optional quantity
    EXPECT_EQ(w.byte(), 0) << "EnforceQuantity";
    measure(0);  // standard size
    measure(-2); // optional size
    EXPECT_EQ(w.byte(), 0) << "EnforceSize";
    EXPECT_EQ(w.int32(), -1) << "Options";
    EXPECT_EQ(w.int16(), 1) << "content types";
    for (int i = 0; i < 3; ++i)
        expectText("");
    EXPECT_EQ(w.int32(), 5) << "Style";
    // A keyword is stored as code, name, the count of its children and then the children in the
    // same form. So "K" is followed directly by its child, before any further keyword of the top
    // level would come.
    EXPECT_EQ(w.int16(), 1) << "keywords";
    expectText("K");
    expectText("");
    EXPECT_EQ(w.int16(), 1) << "child keywords";
    expectText("");
    expectText("Child");
    EXPECT_EQ(w.int16(), 0) << "grandchildren";
    EXPECT_EQ(w.int16(), 1) << "interfaces";
    expectText("");
    EXPECT_EQ(w.int32(), 5);
    EXPECT_EQ(w.byte(), 0);
    EXPECT_EQ(w.int16(), 1) << "menu items";
    for (int i = 0; i < 3; ++i)
        expectText("");
    EXPECT_EQ(w.byte(), 1) << "SeparatorBar";
    // Only the last entry of the table is left by now, since CompanyGuid is stored after all the
    // lists.
    textsUpTo("CompanyGuid");
    EXPECT_EQ(w.int32(), 0x01020304) << "SkillLevel";
    EXPECT_EQ(w.byte(), 255) << "end marker";
    EXPECT_TRUE(w.atEnd());
    EXPECT_FALSE(readFile(path).contains("PublishingFTPPassword")) << "string fields are enciphered";
}

TEST_F(ProfileFile, FailedSavesReportTheirErrorAndKeepThePreviousFile) {
    WHP saved;
    const QString path = saveFilled(saved);
    const QByteArray previous = readFile(path);

    WHP tooMany;
    fillProfile(tooMany);
    // The 32768 added here alone exceed the largest 16-bit count, whatever the fixture put into
    // the list before.
    for (int i = 0; i < 32768; ++i)
        tooMany.Languages()->Add();
    EXPECT_EQ(tooMany.Save(path), Platform::ErrorNumbers::Overflow);

    WHP lastRevision;
    fillProfile(lastRevision);
    // The revision is already at its maximum and the save would have to count it up. It must fail
    // with the number unchanged, not wrap round to a negative one.
    lastRevision.setVersionRevision(std::numeric_limits<qint32>::max());
    EXPECT_EQ(lastRevision.Save(path), Platform::ErrorNumbers::Overflow);
    EXPECT_EQ(lastRevision.VersionRevision(), std::numeric_limits<qint32>::max());

    // Both failed saves had the path of a good file as their target, and that file must still be
    // the same byte for byte.
    EXPECT_EQ(readFile(path), previous);
    WHP nowhere;
    EXPECT_EQ(nowhere.Save(env->path(QStringLiteral("missing")) + QStringLiteral("/x/y.cwh")), OpenFailure);
}

TEST_F(ProfileFile, RevisionCountsUpOnlyForUpdatedAutoVersionedProfiles) {
    struct Case {
        double updated;
        bool cleared;
        bool versionAuto;
        qint32 revisionAfter;
    };
    // Starting from 10, only the first row gives 11. The second has no update time, the third has
    // VersionAuto switched off, and the last is a new object that was never cleared, where
    // VersionAuto is off to begin with.
    const Case cases[] = {{37000.5, true, true, 11},
                          {0, true, true, 10},
                          {37000.5, true, false, 10},
                          {37000.5, false, false, 10}};
    for (const Case& c : cases) {
        WHP p;
        if (c.cleared)
            p.Clear();
        else
            EXPECT_EQ(p.VersionMajor(), 0) << "a new object starts at version 0";
        // Left out for the object that was not cleared, so that the value it starts with is what
        // gets tested.
        if (c.cleared)
            p.setVersionAuto(c.versionAuto);
        p.setGuid(QStringLiteral("rev"));
        p.setUpdated(c.updated);
        p.setVersionRevision(10);
        ASSERT_EQ(p.Save(env->path(QStringLiteral("rev.cwh"))), 0);
        EXPECT_EQ(p.VersionRevision(), c.revisionAfter)
            << c.updated << " " << c.cleared << " " << c.versionAuto;
        WHP loaded;
        ASSERT_EQ(loaded.Load(env->path(QStringLiteral("rev.cwh"))), 0);
        // The file has to hold the new number too, so the counting must be done before the
        // revision is written.
        EXPECT_EQ(loaded.VersionRevision(), c.revisionAfter);
        EXPECT_EQ(loaded.VersionMajor(), c.cleared ? 1 : 0);
    }
}

} // namespace
