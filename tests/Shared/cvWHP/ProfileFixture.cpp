/*
 * Fills a hosting profile with known values, turns a profile into lines of text for comparison,
 * and walks the bytes of a stored profile field by field. A test can fill one profile, store and
 * read it, and compare the two results of describe. The walker keeps one position that each read
 * moves forward, so fields must be read in the order they are stored. The functions at the end use
 * it to replace a single enciphered field in a finished file.
 */
#include "ProfileFixture.h"

#include "Platform/AnsiCodec.h"
#include "cvSupp/Cryptor.h"
#include "cvSupp/FileKey.h"

#include <QtEndian>
#include <gtest/gtest.h>

using cvSupp::Cryptor;
using cvSupp::fileKey;
using namespace cvWHP;

namespace WHPTest {

namespace {

// The number makes texts of the same kind differ, as in "Plan 1" and "Plan 2", so entries that
// were swapped or repeated show up in a comparison.
QString text(const char* name, int n) {
    return QStringLiteral("%1 %2").arg(QLatin1String(name)).arg(n);
}

// Fills one plan with the given numbers of prices and features. Nearly every value depends on the
// plan's or the entry's own number, so a value read into the wrong entry is noticed.
void fillPlan(Plan& plan, int n, int prices, int features) {
    plan.setName(text("Plan", n));
    plan.setDescription(text("Plan description", n));
    plan.setWebURL(text("http://plans.example/", n));
    plan.setEnforcementAction(PlanEnforcementConstants::cvApplyCharge);
    plan.setEnforcementMessage(text("Over the limit", n));
    // Only plan 2 is the default, so the flag takes both values across the two plans of
    // fillProfile.
    plan.setDefaultPlan(n == 2);
    plan.setDefaultIndustry(text("Industry", n));
    plan.setDefaultTemplate(text("Template", n));
    plan.setScript(QStringLiteral("<script>var n = %1;</script>\r\n").arg(n));
    plan.setScriptApply(PlanScriptApplyConstants::cvAllPages);
    plan.setScriptDescription(text("Counter", n));
    plan.setScriptLocation(PlanScriptLocationConstants::cvBoth);
    plan.setAutoBuild(true);
    plan.setVersion(QStringLiteral("2.%1").arg(n));
    // The fraction is there so that a value cut down to a whole number would be noticed; three
    // quarters has an exact binary form.
    plan.setUpdated(36526.75 + n);
    for (int p = 1; p <= prices; ++p) {
        auto price = plan.Prices()->Add();
        price->setPriceValue(9.95f * p);
        price->setSetup(25.5f + p);
        // The first price is monthly and later ones annual, so two prices are enough to show
        // whether the term is kept for each entry.
        price->setTerm(p == 1 ? PlanTermConstants::cvMonthly : PlanTermConstants::cvAnnual);
        price->setDescription(text("Price", p));
        price->setCurrencyName(QStringLiteral("Euro"));
        // The euro sign lies outside ASCII and Latin-1, so this text depends on the ANSI code page
        // when it is stored as bytes.
        price->setCurrencyFormat(QStringLiteral("#,##0.00 \u20ac"));
    }
    for (int f = 1; f <= features; ++f) {
        auto feature = plan.Features()->Add();
        feature->setName(text("Feature", f));
        feature->setDescription(text("Feature description", f));
        feature->setWebURL(text("http://features.example/", f));
        feature->setStandardQuantity(100 * f);
        feature->setStandardQuantityPrice(0.5f * f);
        feature->setStandardQuantityUnits(FeatureUnitConstants::cvPages);
        // The negative quantity, -7 for the first feature, checks that the sign is kept.
        feature->setOptionalQuantity(-7 * f);
        feature->setOptionalQuantityPrice(1.25f);
        feature->setOptionalQuantityUnits(FeatureUnitConstants::cvSearchEngines);
        // Quantity is enforced for odd features and size for even ones, so the two flags always
        // differ within a feature and cannot be exchanged unnoticed.
        feature->setEnforceQuantity(f % 2 == 1);
        feature->setStandardSize(1024 * f);
        feature->setStandardSizePrice(2.5f);
        feature->setStandardSizeUnits(FeatureUnitConstants::cvMegabytes);
        // 70000 does not fit in 16 bits, signed or unsigned, so a field stored too narrow would
        // come back changed.
        feature->setOptionalSize(70000 * f);
        feature->setOptionalSizePrice(3.75f);
        // Unlike the other units this one is set as a plain number, -301 for the first feature,
        // and describePlan prints it without a cast from an enumeration.
        feature->setOptionalSizeUnits(-300 - f);
        feature->setEnforceSize(f % 2 == 0);
        // The bit above the low 16 is set, so cutting the value to 16 bits would leave just f.
        feature->setOptions(0x10000 + f);
        // Feature f gets f content types. The three features of plan 1 therefore hold 1, 2 and 3,
        // and a reader that loses count between nested lists goes wrong at once.
        for (int c = 1; c <= f; ++c) {
            auto type = feature->ContentTypes()->Add();
            type->setName(text("Content", c));
            type->setDescription(text("Content description", c));
            type->setFileExtension(c == 1 ? QStringLiteral("htm") : QStringLiteral("gif"));
            type->setStyle(ContentStyleConstants::cvDiskSpace);
        }
    }
}

// Builds a tree in which each keyword above the last level has count children. The path is handed
// down as the prefix, so the code tells where a keyword belongs: "C2.3.1" is the first child of
// the third child of the second keyword.
void addKeywords(Keywords& list, const QString& prefix, int count, int levels) {
    for (int i = 1; i <= count; ++i) {
        auto keyword = list.Add();
        // The top level has no prefix and therefore no leading dot.
        const QString path =
            prefix.isEmpty() ? QString::number(i) : prefix + QLatin1Char('.') + QString::number(i);
        keyword->setCode(QStringLiteral("C") + path);
        keyword->setName(QStringLiteral("Keyword ") + path);
        // The last level stops here and its keywords keep empty lists, which ends the recursion.
        if (levels > 1)
            addKeywords(*keyword->Keywords(), path, count, levels - 1);
    }
}

// Serves all five offering lists of a profile; the word passed in keeps their names apart, while
// descriptions and flags follow the same pattern in each. Odd entries are supported and even ones
// are not.
void fillOfferings(Offerings& list, const char* what, int count) {
    for (int i = 1; i <= count; ++i) {
        auto offering = list.Add();
        offering->setName(text(what, i));
        offering->setDescription(text("About", i));
        offering->setSupported(i % 2 == 1);
    }
}

// Seventeen significant digits are enough to tell any two doubles apart, so a small loss in
// storage is not rounded away. The single 9.95f shows as 9.9499998092651367, not as 9.95.
QString number(double value) {
    return QString::number(value, 'g', 17);
}

// Goes depth first, each parent before its children, and adds one space for each level. The space
// follows the label, as in "keyword= C1.1|Keyword 1.1", so a keyword at the wrong depth gives a
// different line.
void describeKeywords(QStringList& lines, Keywords& list, const QString& indent) {
    for (const auto& keyword : list) {
        lines << indent + keyword->Code() + QLatin1Char('|') + keyword->Name();
        describeKeywords(lines, *keyword->Keywords(), indent + QLatin1Char(' '));
    }
}

// Adds the plan's own two lines, then its prices, then each feature followed directly by its
// content types. Since entries carry no plan number, it is this order that ties them to their
// plan.
void describePlan(QStringList& lines, Plan& plan) {
    lines << QStringLiteral("plan=%1|%2|%3|%4|%5|%6|%7|%8|%9")
                 .arg(plan.Name(), plan.Description(), plan.WebURL())
                 .arg(qint32(plan.EnforcementAction()))
                 .arg(plan.EnforcementMessage())
                 .arg(plan.DefaultPlan())
                 .arg(plan.DefaultIndustry(), plan.DefaultTemplate(), plan.Script());
    lines << QStringLiteral("plan=%1|%2|%3|%4|%5|%6")
                 .arg(qint32(plan.ScriptApply()))
                 .arg(plan.ScriptDescription())
                 .arg(qint32(plan.ScriptLocation()))
                 .arg(plan.AutoBuild())
                 .arg(plan.Version(), number(plan.Updated()));
    // A plan without prices, such as plan 2 of fillProfile, adds no price line at all.
    for (const auto& price : *plan.Prices())
        lines << QStringLiteral("price=%1|%2|%3|%4|%5|%6")
                     .arg(number(price->PriceValue()), number(price->Setup()))
                     .arg(qint32(price->Term()))
                     .arg(price->Description(), price->CurrencyName(), price->CurrencyFormat());
    for (const auto& f : *plan.Features()) {
        lines << QStringLiteral("feature=%1|%2|%3|%4|%5|%6|%7|%8|%9")
                     .arg(f->Name(), f->Description(), f->WebURL())
                     .arg(f->StandardQuantity())
                     .arg(number(f->StandardQuantityPrice()))
                     .arg(qint32(f->StandardQuantityUnits()))
                     .arg(f->OptionalQuantity())
                     .arg(number(f->OptionalQuantityPrice()))
                     .arg(qint32(f->OptionalQuantityUnits()));
        lines << QStringLiteral("feature=%1|%2|%3|%4|%5|%6|%7|%8|%9")
                     .arg(f->EnforceQuantity())
                     .arg(f->StandardSize())
                     .arg(number(f->StandardSizePrice()))
                     .arg(qint32(f->StandardSizeUnits()))
                     .arg(f->OptionalSize())
                     .arg(number(f->OptionalSizePrice()))
                     .arg(f->OptionalSizeUnits())
                     .arg(f->EnforceSize())
                     .arg(f->Options());
        for (const auto& type : *f->ContentTypes())
            lines << QStringLiteral("content=%1|%2|%3|%4")
                         .arg(type->Name(), type->Description(), type->FileExtension())
                         .arg(qint32(type->Style()));
    }
}

} // namespace

// Gives the simple fields values that can be told apart, then fills each list. The lists differ in
// length, and the flags are mixed, so that fields or lists that were exchanged are likely to show.
// Changing a value here changes what describe returns for the filled profile.
void fillProfile(WHP& p) {
    p.setGuid(QStringLiteral("{5D0C8A2E-3B71-4F29-9E64-0A1B2C3D4E5F}"));
    p.setName(QStringLiteral("Fernhill Web Services"));
    p.setStreet(QStringLiteral("12 Quarry Lane"));
    p.setCity(QStringLiteral("Eastwick"));
    p.setState(QStringLiteral("Nowhere"));
    p.setPostalCode(QStringLiteral("00000"));
    p.setCountry(QStringLiteral("Utopia"));
    p.setPhone(QStringLiteral("555-0100"));
    p.setFax(QStringLiteral("555-0101"));
    p.setEmail(QStringLiteral("info@fernhill.example"));
    p.setWebURL(QStringLiteral("http://fernhill.example/"));
    p.setCommunity(QStringLiteral("Eastwick and around"));
    // Quotes, a line break inside the text and two characters beyond ASCII are put together here
    // to test that a text comes back unchanged.
    p.setDescription(QStringLiteral("Small sites, \"quoted\" and\r\nmulti-line; caf\u00e9 \u00a9"));
    p.setDescriptionHTML(QStringLiteral("<p>Small <b>sites</b></p>"));
    p.setSalesPhone(QStringLiteral("555-0110"));
    p.setSalesTollFreePhone(QStringLiteral("0800-0111"));
    p.setSalesFax(QStringLiteral("555-0112"));
    p.setSalesEmail(QStringLiteral("sales@fernhill.example"));
    p.setSalesWebURL(QStringLiteral("http://fernhill.example/sales"));
    p.setSupportPhone(QStringLiteral("555-0120"));
    p.setSupportTollFreePhone(QStringLiteral("0800-0121"));
    p.setSupportFax(QStringLiteral("555-0122"));
    p.setSupportEmail(QStringLiteral("help@fernhill.example"));
    p.setSupportWebURL(QStringLiteral("http://fernhill.example/help"));
    p.setTerms(QStringLiteral("Be nice.\r\nPay on time."));
    p.setAgreeToTerms(true);
    p.setThankYou(QStringLiteral("Thank you!"));
    p.setPublishingFTPURL(QStringLiteral("ftp.fernhill.example/incoming"));
    p.setPublishingFTPAnonymous(false);
    p.setPublishingFTPUserName(QStringLiteral("publisher"));
    p.setPublishingFTPPassword(QStringLiteral("s3cret"));
    p.setUpdateWebURL(QStringLiteral("http://fernhill.example/update"));
    p.setUpdateFTPURL(QStringLiteral("ftp.fernhill.example/profiles"));
    p.setUpdateFTPAnonymous(true);
    p.setUpdateFTPUserName(QStringLiteral("anonymous"));
    p.setUpdateFTPPassword(QStringLiteral("guest@"));
    p.setPublishingWebURL(QStringLiteral("http://sites.fernhill.example/"));
    p.setPublishingWebOS(QStringLiteral("Linux"));
    p.setPublishingWebServer(QStringLiteral("httpd"));
    p.setPublishingWebTimeZone(QStringLiteral("UTC+1"));
    // A negative bias checks that the sign is kept.
    p.setGMTBias(-60);
    p.setPublishingWebSupportsASP(false);
    p.setPublishingWebSupportsCGI(true);
    // The spaces at both ends are deliberate data: reading or storing that trims the text would
    // change the result.
    p.setPageName(QStringLiteral(" index "));
    p.setHTMLFileExt(QStringLiteral("html"));
    p.setMediaFolder(QStringLiteral("images"));
    p.setCustomerSignupURL(QStringLiteral("http://fernhill.example/signup"));
    p.setCustomerActivationURL(QStringLiteral("http://fernhill.example/account"));
    p.setCustomDomainFolderURL(QStringLiteral("http://fernhill.example/domains"));
    p.setContentTrackingURL(QStringLiteral("http://fernhill.example/track"));
    p.setCustomerIDFields(QStringLiteral("Customer|Account"));
    p.setSystemAdministrator(QStringLiteral("root@fernhill.example"));
    p.setWebAdministrator(QStringLiteral("web@fernhill.example"));
    p.setVersionMajor(4);
    p.setVersionMinor(2);
    p.setVersionRevision(41);
    p.setVersionAuto(true);
    p.setVersionComments(QStringLiteral("Spring prices"));
    p.setUpdated(37000.5);
    p.setCompanyGuid(QStringLiteral("{0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0}"));
    p.setSkillLevel(3);

    // The lengths 2, 3, 1, 2 and 4 make most mix-ups between neighbouring lists visible by count
    // alone.
    fillOfferings(*p.PaymentMethods(), "Payment", 2);
    fillOfferings(*p.Technologies(), "Technology", 3);
    fillOfferings(*p.Services(), "Service", 1);
    fillOfferings(*p.Industries(), "Industry", 2);
    fillOfferings(*p.Languages(), "Language", 4);
    for (int i = 1; i <= 3; ++i) {
        auto master = p.MasterFeatures()->Add();
        master->setName(text("Master", i));
        master->setDescription(text("Master description", i));
        master->setIcon(100 + i);
    }
    // Plan 1 has two prices and three features. Plan 2 has no prices and one feature, which covers
    // an empty list that is followed by a filled one.
    fillPlan(*p.Plans()->Add(), 1, 2, 3);
    fillPlan(*p.Plans()->Add(), 2, 0, 1);
    // Three keywords on each of three levels make 3 + 9 + 27 = 39 in all.
    addKeywords(*p.Keywords(), QString(), 3, 3);
    for (int i = 1; i <= 2; ++i) {
        auto face = p.Interfaces()->Add();
        face->setMenu(text("Menu", i));
        // The index is 7 and then 14, so it cannot be confused with the position of the entry in
        // its list.
        face->setIndex(i * 7);
        face->setVisible(i == 1);
    }
    for (int i = 1; i <= 3; ++i) {
        auto item = p.MenuItems()->Add();
        item->setCaption(text("&Entry", i));
        item->setURL(text("http://fernhill.example/menu/", i));
        item->setDescription(text("Entry description", i));
        item->setSeparatorBar(i == 2);
    }
}

// Puts the profile's values into lines in a fixed order, so two profiles can be compared as lists
// and a difference points at one line. A new field has to be both set in fillProfile and added
// here before a comparison covers it.
QStringList describe(WHP& p) {
    QStringList lines;
    const QStringList texts = {p.Guid(),
                               p.Name(),
                               p.Street(),
                               p.City(),
                               p.State(),
                               p.PostalCode(),
                               p.Country(),
                               p.Phone(),
                               p.Fax(),
                               p.Email(),
                               p.WebURL(),
                               p.Community(),
                               p.Description(),
                               p.DescriptionHTML(),
                               p.SalesPhone(),
                               p.SalesTollFreePhone(),
                               p.SalesFax(),
                               p.SalesEmail(),
                               p.SalesWebURL(),
                               p.SupportPhone(),
                               p.SupportTollFreePhone(),
                               p.SupportFax(),
                               p.SupportEmail(),
                               p.SupportWebURL(),
                               p.Terms(),
                               p.ThankYou(),
                               p.PublishingFTPURL(),
                               p.PublishingFTPUserName(),
                               p.PublishingFTPPassword(),
                               p.UpdateWebURL(),
                               p.UpdateFTPURL(),
                               p.UpdateFTPUserName(),
                               p.UpdateFTPPassword(),
                               p.PublishingWebURL(),
                               p.PublishingWebOS(),
                               p.PublishingWebServer(),
                               p.PublishingWebTimeZone(),
                               p.PageName(),
                               p.HTMLFileExt(),
                               p.MediaFolder(),
                               p.CustomerSignupURL(),
                               p.CustomerActivationURL(),
                               p.CustomDomainFolderURL(),
                               p.ContentTrackingURL(),
                               p.CustomerIDFields(),
                               p.SystemAdministrator(),
                               p.WebAdministrator(),
                               p.VersionComments(),
                               p.CompanyGuid()};
    // Each text gets its own line, so an empty one still holds its place and does not shift the
    // others.
    for (const QString& t : texts)
        lines << QStringLiteral("text=") + t;
    // Flags print as 1 or 0 without a separator; ReadHeader comes last and is cast to a number
    // first.
    lines << QStringLiteral("flags=%1%2%3%4%5%6%7")
                 .arg(p.AgreeToTerms())
                 .arg(p.PublishingFTPAnonymous())
                 .arg(p.UpdateFTPAnonymous())
                 .arg(p.PublishingWebSupportsASP())
                 .arg(p.PublishingWebSupportsCGI())
                 .arg(p.VersionAuto())
                 .arg(qint32(p.ReadHeader()));
    lines << QStringLiteral("numbers=%1|%2|%3|%4|%5|%6")
                 .arg(p.GMTBias())
                 .arg(p.VersionMajor())
                 .arg(p.VersionMinor())
                 .arg(p.VersionRevision())
                 .arg(number(p.Updated()))
                 .arg(p.SkillLevel());
    // The label goes with its list, so entries from different lists stay distinct even where their
    // descriptions and flags are the same.
    const std::pair<const char*, std::shared_ptr<Offerings>> offerings[] = {{"payment", p.PaymentMethods()},
                                                                            {"technology", p.Technologies()},
                                                                            {"service", p.Services()},
                                                                            {"industry", p.Industries()},
                                                                            {"language", p.Languages()}};
    for (const auto& [what, list] : offerings)
        for (const auto& o : *list)
            lines << QStringLiteral("%1=%2|%3|%4")
                         .arg(QLatin1String(what), o->Name(), o->Description())
                         .arg(o->Supported());
    for (const auto& m : *p.MasterFeatures())
        lines << QStringLiteral("master=%1|%2|%3").arg(m->Name(), m->Description()).arg(m->Icon());
    for (const auto& plan : *p.Plans())
        describePlan(lines, *plan);
    // The label is passed as the starting indent, which is how it comes to stand in front of the
    // keywords on every level.
    describeKeywords(lines, *p.Keywords(), QStringLiteral("keyword="));
    for (const auto& i : *p.Interfaces())
        lines << QStringLiteral("interface=%1|%2|%3").arg(i->Menu()).arg(i->Index()).arg(i->Visible());
    for (const auto& m : *p.MenuItems())
        lines << QStringLiteral("menu=%1|%2|%3|%4")
                     .arg(m->Caption(), m->URL(), m->Description())
                     .arg(m->SeparatorBar());
    return lines;
}

// All reads go through here, so this is the one place where bounds are checked. The size is
// compared with the bytes left, rather than added to the position, so a very large size cannot
// overflow the sum.
QByteArray FieldWalker::take(qsizetype size) {
    if (size < 0 || size > m_bytes.size() - m_pos) {
        ADD_FAILURE() << "read of " << size << " bytes at " << m_pos << " runs past the end ("
                      << m_bytes.size() << ")";
        // After a failed read the position stays at the end, so later reads of one or more bytes
        // fail too instead of picking up data from the wrong place.
        m_pos = m_bytes.size();
        // Zeros of the requested size let the fixed-size readers go on without a check of their
        // own; a negative size gives an empty array. The test has already been marked as failed,
        // but it keeps running.
        return QByteArray(size < 0 ? 0 : size, '\0');
    }
    const QByteArray part = m_bytes.mid(m_pos, size);
    m_pos += size;
    return part;
}

QString FieldWalker::plainText() {
    // The length is read first, as the argument, and take then starts just behind those four
    // bytes.
    return Platform::AnsiCodec::decode(take(int32()));
}

QString FieldWalker::text() {
    QByteArray bytes = take(int32());
    // The bytes are transformed in place with the same call that encipheredField uses, so applying
    // it a second time restores the text. A new Cryptor is made for each field, and the length in
    // front is not enciphered.
    Cryptor().transformBytes(Platform::AnsiCodec::encode(fileKey()), bytes);
    return Platform::AnsiCodec::decode(bytes);
}

quint8 FieldWalker::byte() {
    // Indexing is allowed even at the end of the data, because take returns a zero byte there.
    return quint8(take(1).at(0));
}

qint16 FieldWalker::int16() {
    // The stored order is little-endian whatever the machine, and the conversion reads from a
    // plain byte pointer, so the field needs no alignment.
    return qFromLittleEndian<qint16>(take(2).constData());
}

qint32 FieldWalker::int32() {
    return qFromLittleEndian<qint32>(take(4).constData());
}

float FieldWalker::single() {
    return qFromLittleEndian<float>(take(4).constData());
}

double FieldWalker::real() {
    return qFromLittleEndian<double>(take(8).constData());
}

// Reads and drops the fields one by one, because texts vary in length and no fixed offset leads to
// the logo. The reads must match the stored order and widths exactly; one wrong step makes later
// lengths come from the wrong bytes. Afterwards the position is at the start of the logo name.
QString FieldWalker::skipToLogo() {
    // The first text is the only one here that is read without deciphering.
    plainText();
    int16();
    int16();
    real();
    int32();
    int32();
    // The guid is kept as the result, which gives callers a value to check that the walk began
    // correctly.
    const QString guid = text();
    for (int i = 0; i < 24; ++i) // Name ... Terms
        text();
    byte();
    text();
    text();
    byte();
    // These counted runs are texts that stand together; the single bytes between them must be read
    // separately, since a text begins with a four-byte length.
    for (int i = 0; i < 4; ++i)
        text();
    byte();
    for (int i = 0; i < 6; ++i)
        text();
    byte();
    byte();
    for (int i = 0; i < 10; ++i)
        text();
    int16();
    int16();
    int32();
    byte();
    text();
    int32();
    real();
    return guid;
}

// Builds a field that FieldWalker::text can read back: the length as four little-endian bytes,
// then the enciphered text.
QByteArray encipheredField(const QString& text) {
    QByteArray bytes = Platform::AnsiCodec::encode(text);
    Cryptor().transformBytes(Platform::AnsiCodec::encode(fileKey()), bytes);
    QByteArray field(4, '\0');
    // The length counts the encoded bytes after the transformation, not the characters of the
    // string.
    qToLittleEndian<qint32>(qint32(bytes.size()), field.data());
    return field + bytes;
}

// Returns a copy of the file with another logo name. The new name may be longer or shorter than
// the old one, as the bytes on both sides are joined to it unchanged.
QByteArray withLogoName(const QByteArray& file, const QString& name) {
    FieldWalker walker(file);
    walker.skipToLogo();
    // The start is noted before the old name is read; that read then moves the position to the
    // first byte to keep after it.
    const qsizetype start = walker.pos();
    walker.text();
    return file.left(start) + encipheredField(name) + file.mid(walker.pos());
}

} // namespace WHPTest
