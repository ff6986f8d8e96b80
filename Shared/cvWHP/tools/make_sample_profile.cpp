// Writes the sample provider profile that ships in data/whp: a made-up provider with two
// plans, a small keyword tree, offerings, Help menu entries and a drawn logo.
//
//   make_sample_profile <folder>    writes <folder>/<Guid>.cwh
#include "cvWHP/WHP.h"

#include "Platform/Err.h"
#include "Platform/OleDate.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <QTextStream>

using namespace cvWHP;

namespace {

// Serves as both the stored Guid and the base name of the file; Load refuses a profile in which
// the two differ.
const QString SampleGuid = QStringLiteral("{3F6B2C1D-8E47-4A95-B0C2-7D1E5F9A4B36}");

// A 120 x 40 logo: a blue-to-green band with three white bars.
bool drawLogo(const QString& path) {
    QImage logo(120, 40, QImage::Format_RGB32);
    for (int y = 0; y < logo.height(); ++y)
        for (int x = 0; x < logo.width(); ++x) {
            // x / 8 cuts the width into columns of 8 pixels, and columns 1, 4 and 7 pass the test:
            // x from 8 to 15, 32 to 39 and 56 to 63, in rows 8 to 31. The limit of 64 shuts out
            // columns 10 and 13.
            const bool bar = y >= 8 && y < 32 && (x / 8) % 3 == 1 && x < 64;
            // Green rises and blue falls by one per pixel, from (30, 80, 200) at x = 0 to (30,
            // 199, 81) at x = 119, so both stay within 0 to 255 at this width.
            logo.setPixel(x, y, bar ? qRgb(255, 255, 255) : qRgb(30, 80 + x, 200 - x));
        }
    return logo.save(path, "PNG");
}

void addOfferings(Offerings& list, const QStringList& names) {
    for (const QString& name : names) {
        // Add has already put the item in the list and returns a shared reference to it, so the
        // setters that follow change the stored item.
        auto offering = list.Add();
        offering->setName(name);
        offering->setSupported(true);
    }
}

// The size is a plain number that means something only together with its unit. Every feature gets
// the same single content type, web pages with the extension htm.
void addFeature(Plan& plan, const QString& name, qint32 size, FeatureUnitConstants unit) {
    auto feature = plan.Features()->Add();
    feature->setName(name);
    feature->setStandardSize(size);
    feature->setStandardSizeUnits(unit);
    feature->setEnforceSize(true);
    auto pages = feature->ContentTypes()->Add();
    pages->setName(QStringLiteral("Web pages"));
    pages->setFileExtension(QStringLiteral("htm"));
    pages->setStyle(ContentStyleConstants::cvPages);
}

void addPlan(WHP& profile, const QString& name, float monthly, bool isDefault, qint32 diskMegabytes) {
    auto plan = profile.Plans()->Add();
    plan->setName(name);
    plan->setDescription(name + QStringLiteral(" hosting for a small web site."));
    plan->setDefaultPlan(isDefault);
    plan->setVersion(QStringLiteral("1.0"));
    // Copies the date from the profile, so fill must call setUpdated before it adds any plan.
    plan->setUpdated(profile.Updated());
    auto price = plan->Prices()->Add();
    price->setPriceValue(monthly);
    price->setTerm(PlanTermConstants::cvMonthly);
    price->setDescription(QStringLiteral("Monthly"));
    price->setCurrencyName(QStringLiteral("US Dollar"));
    price->setCurrencyFormat(QStringLiteral("$#,##0.00"));
    addFeature(*plan, QStringLiteral("Disk space"), diskMegabytes, FeatureUnitConstants::cvMegabytes);
    // Traffic is ten times the disk space: 50 gives 500 and 500 gives 5000.
    addFeature(*plan, QStringLiteral("Monthly traffic"), diskMegabytes * 10,
               FeatureUnitConstants::cvMegabytes);
}

// Adds one keyword and, by calling itself, one level of children below it. The inner calls pass no
// children, so the recursion ends there.
void addKeyword(Keywords& list, const QString& code, const QString& name, const QStringList& children = {}) {
    auto keyword = list.Add();
    keyword->setCode(code);
    keyword->setName(name);
    // Child codes are the parent's code and a number counted from 1: under "S", Books becomes "S1"
    // and Gardening "S2".
    int n = 0;
    for (const QString& child : children)
        addKeyword(*keyword->Keywords(), code + QString::number(++n), child);
}

void fill(WHP& p) {
    // Sets version 1.0 with VersionAuto on. As Updated is set to a positive date below, the first
    // save counts the revision from 0 to 1, and 1 is what the file holds.
    p.Clear();
    p.setGuid(SampleGuid);
    p.setName(QStringLiteral("Larkspur Hosting"));
    p.setStreet(QStringLiteral("1 Example Road"));
    p.setCity(QStringLiteral("Springfield"));
    p.setCountry(QStringLiteral("Example Land"));
    p.setPhone(QStringLiteral("555-0142"));
    p.setEmail(QStringLiteral("hello@larkspur.example"));
    p.setWebURL(QStringLiteral("http://www.larkspur.example/"));
    p.setCommunity(QStringLiteral("Small businesses and clubs"));
    p.setDescription(QStringLiteral("Larkspur Hosting keeps small web sites on line."));
    p.setDescriptionHTML(QStringLiteral("<p><b>Larkspur Hosting</b> keeps small web sites on line.</p>"));
    p.setSupportEmail(QStringLiteral("support@larkspur.example"));
    p.setSupportWebURL(QStringLiteral("http://www.larkspur.example/support"));
    p.setTerms(QStringLiteral("Publish only what you have the right to publish."));
    p.setAgreeToTerms(true);
    p.setThankYou(QStringLiteral("Thank you for publishing with Larkspur Hosting."));
    p.setPublishingFTPURL(QStringLiteral("ftp.larkspur.example/incoming"));
    p.setPublishingFTPAnonymous(true);
    p.setUpdateFTPURL(QStringLiteral("ftp.larkspur.example/profiles"));
    p.setUpdateFTPAnonymous(true);
    p.setPublishingWebURL(QStringLiteral("http://sites.larkspur.example/"));
    p.setPublishingWebOS(QStringLiteral("Linux"));
    p.setCustomerSignupURL(QStringLiteral("http://www.larkspur.example/signup"));
    p.setCustomerActivationURL(QStringLiteral("http://www.larkspur.example/account"));
    p.setCustomerIDFields(QStringLiteral("account_no|password"));
    p.setVersionComments(QStringLiteral("Sample profile"));
    // A fixed moment, so this field is the same in every run; noon adds half a day to the day
    // count. The file itself still differs between runs, because WriteFileData also stores the
    // current time.
    p.setUpdated(Platform::OleDate::fromDateTime(QDateTime(QDate(2024, 1, 15), QTime(12, 0))));

    addOfferings(*p.PaymentMethods(), {QStringLiteral("Credit card"), QStringLiteral("Bank transfer")});
    addOfferings(*p.Technologies(), {QStringLiteral("HTML"), QStringLiteral("CGI")});
    addOfferings(*p.Services(), {QStringLiteral("Web hosting"), QStringLiteral("Domain names")});
    addOfferings(*p.Industries(), {QStringLiteral("Retail"), QStringLiteral("Clubs and societies")});
    addOfferings(*p.Languages(), {QStringLiteral("English")});
    addPlan(p, QStringLiteral("Starter"), 4.95f, true, 50);
    addPlan(p, QStringLiteral("Business"), 14.95f, false, 500);
    addKeyword(*p.Keywords(), QStringLiteral("S"), QStringLiteral("Shopping"),
               {QStringLiteral("Books"), QStringLiteral("Gardening")});
    addKeyword(*p.Keywords(), QStringLiteral("C"), QStringLiteral("Community"),
               {QStringLiteral("Sports clubs"), QStringLiteral("Choirs")});
    // Positions count from 1, so this is the first child of the second top keyword, Sports clubs
    // under Community. It gives the sample a third level, and it depends on the order of the two
    // addKeyword calls above.
    p.Keywords()->Item(2)->Keywords()->Item(1)->Keywords()->Add()->setName(QStringLiteral("Football"));
    auto help = p.MenuItems()->Add();
    help->setCaption(QStringLiteral("Larkspur &Support"));
    help->setURL(QStringLiteral("http://www.larkspur.example/support"));
    help->setDescription(QStringLiteral("Help pages of Larkspur Hosting"));
    auto account = p.MenuItems()->Add();
    account->setCaption(QStringLiteral("Larkspur &Account"));
    account->setURL(QStringLiteral("http://www.larkspur.example/account"));
    account->setSeparatorBar(true);
}

} // namespace

// Exits with 0 after printing the path written, 2 for a wrong argument count and 1 when the logo
// or the profile cannot be written.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTextStream err(stderr);
    if (argc != 2) {
        err << "usage: make_sample_profile <folder>\n";
        return 2;
    }
    // Removed with its contents when main returns. It has to exist until Save has run, because the
    // profile holds only the path and the picture is read during the save.
    QTemporaryDir work;
    const QString logo = work.filePath(QStringLiteral("larkspur-logo.png"));
    // The folder is checked first, so nothing is drawn when it could not be created.
    if (!work.isValid() || !drawLogo(logo)) {
        err << "cannot draw the logo\n";
        return 1;
    }
    WHP profile;
    fill(profile);
    // Must come after fill, whose Clear would reset the logo path.
    profile.setLogoFilename(logo);
    // Creates missing parent folders too, and an existing folder is fine.
    QDir().mkpath(QString::fromLocal8Bit(argv[1]));
    const QString target =
        QDir(QString::fromLocal8Bit(argv[1])).filePath(SampleGuid + QStringLiteral(".cwh"));
    // Any nonzero result is a failure. Save has put the details in the error state, which supplies
    // the text printed here.
    if (const qint32 result = profile.Save(target)) {
        err << "cannot write " << target << ": " << Platform::Err::Description() << " (" << result << ")\n";
        return 1;
    }
    QTextStream(stdout) << target << "\n";
    return 0;
}
