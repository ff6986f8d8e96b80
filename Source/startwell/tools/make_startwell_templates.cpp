// Writes the project templates the quick-start wizard offers (data/templates/projects): for each
// template, a project of one web site whose pages come from pages/<template>/ beside this tool,
// with its custom information items and their default values, a description and a drawn
// thumbnail, saved through the project model's own writer as
// <folder>/<site type>/<category>/<sub-category>/<file>.ctp.
//
//   make_startwell_templates <pages folder> <folder>
#include "cvProj/Page.h"
#include "cvProj/Pages.h"
#include "cvProj/Project.h"
#include "cvProj/ProjectConstants.h"
#include "cvProj/Variable.h"
#include "cvProj/Variables.h"
#include "cvProj/WebSite.h"
#include "cvProj/WebSites.h"

#include "Platform/Err.h"
#include "Platform/OleDate.h"

#include <QColor>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QTextStream>
#include <vector>

namespace {

// Builds one project file for each entry of a built-in table. main reads the two folder arguments
// and calls writeTemplate for each entry of templates(), stopping at the first failure.
// writeTemplate gathers a project in a temporary working folder: drawThumbnail puts the picture
// there, addPages copies the page sources beside it and registers the copies, and the items become
// project variables. Project::Save comes last but must run before writeTemplate returns, because
// the project holds paths into that folder, which is deleted on return.
struct PageSource {
    QString file; // in the template's page folder; the page file keeps this name
    QString name;
};

struct Item {
    QString name;
    QString value;
};

// The table in templates() fills these fields by position, so a field added or moved here must be
// added or moved in each entry there. Two neighbouring QString fields swapped by mistake would
// still compile.
struct TemplateSource {
    QString folder; // site type, category and sub-category
    QString file;
    QString guid;
    QString name;
    QString description;
    // Relative to the pages folder from the command line: with "family" here, news.htm is read
    // from family/news.htm below it.
    QString pages; // the folder of its page sources
    std::vector<PageSource> pageList;
    std::vector<Item> items;
    QColor accent;
};

// The list is built on the first call and kept until the program ends, so the returned reference
// stays valid. Folder and file together form the path of the saved project, so each entry needs
// its own pair; the folder alone may be shared, as family.ctp and hobby.ctp do.
const std::vector<TemplateSource>& templates() {
    static const std::vector<TemplateSource> list{
        {QStringLiteral("Personal/Family/Home Pages"),
         QStringLiteral("family.ctp"),
         QStringLiteral("5C0E8A3B71D24F6A9E13B7C40D58A2F1"),
         QStringLiteral("Family Home Page"),
         QStringLiteral("A home page for your family, with a page of family news and a page of "
                        "favourite links."),
         QStringLiteral("family"),
         {{QStringLiteral("index.htm"), QStringLiteral("Home")},
          {QStringLiteral("news.htm"), QStringLiteral("Family News")},
          {QStringLiteral("links.htm"), QStringLiteral("Favourite Links")}},
         {{QStringLiteral("Family Name"), QStringLiteral("Our Family")},
          {QStringLiteral("Home Town"), QStringLiteral("Our Town")},
          {QStringLiteral("Welcome Message"), QStringLiteral("Welcome to our corner of the web!")}},
         QColor(0x2E, 0x6B, 0x3F)},
        {QStringLiteral("Personal/Family/Home Pages"),
         QStringLiteral("hobby.ctp"),
         QStringLiteral("9B47D2E06A8C4135B2F97E1C3A64D80E"),
         QStringLiteral("Hobby Pages"),
         QStringLiteral("Share a hobby you love: what it is about, the projects you are working on "
                        "and a few words about yourself."),
         QStringLiteral("hobby"),
         {{QStringLiteral("index.htm"), QStringLiteral("Home")},
          {QStringLiteral("projects.htm"), QStringLiteral("My Projects")},
          {QStringLiteral("about.htm"), QStringLiteral("About Me")}},
         {{QStringLiteral("Hobby"), QStringLiteral("Gardening")},
          {QStringLiteral("Favourite Project"), QStringLiteral("The vegetable patch")}},
         QColor(0x7A, 0x3E, 0x9D)},
        {QStringLiteral("Business/Shops and Services/Local Business"),
         QStringLiteral("shop.ctp"),
         QStringLiteral("E3A15F7C28B94D06A1C85E2B9F70D43A"),
         QStringLiteral("Corner Shop"),
         QStringLiteral("For a small shop: a front page with this week's offer and your opening "
                        "hours, the goods you sell and how to find you."),
         QStringLiteral("shop"),
         {{QStringLiteral("index.htm"), QStringLiteral("Home")},
          {QStringLiteral("products.htm"), QStringLiteral("Our Products")},
          {QStringLiteral("findus.htm"), QStringLiteral("Find Us")}},
         {{QStringLiteral("Opening Hours"), QStringLiteral("Monday to Saturday, 9 am to 6 pm")},
          {QStringLiteral("Special Offer"), QStringLiteral("Fresh bread & rolls every morning")}},
         QColor(0xA5, 0x47, 0x1C)},
        {QStringLiteral("Business/Shops and Services/Local Business"),
         QStringLiteral("service.ctp"),
         QStringLiteral("2D86B4F19E0C47A3853D6A0F7B12C9E5"),
         QStringLiteral("Home Services"),
         QStringLiteral("For a trade or service business: what you do, where you work and how "
                        "customers reach you."),
         QStringLiteral("service"),
         {{QStringLiteral("index.htm"), QStringLiteral("Home")},
          {QStringLiteral("services.htm"), QStringLiteral("Services")},
          {QStringLiteral("contact.htm"), QStringLiteral("Contact")}},
         {{QStringLiteral("Main Service"), QStringLiteral("Painting and decorating")},
          {QStringLiteral("Service Area"), QStringLiteral("the town and nearby villages")},
          {QStringLiteral("Response Time"), QStringLiteral("within two working days")}},
         QColor(0x1F, 0x4E, 0x79)},
    };
    return list;
}

// A 160 x 120 picture of a page: a heading band in the template's colour, lines of text and a
// picture block.
bool drawThumbnail(const QString& path, const QColor& accent) {
    // RGB32 has no transparency, which suits JPG. The pixels start out undefined, hence the fill
    // before any drawing.
    QImage image(160, 120, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    // Without a pen, drawRect fills exactly the given width and height and adds no outline.
    p.setPen(Qt::NoPen);
    p.setBrush(accent);
    p.drawRect(0, 0, 160, 28);
    p.setBrush(Qt::white);
    p.drawRect(10, 10, 70, 8);
    // 170 means 1.7 times as bright, so the picture block is a paler shade of the heading band.
    p.setBrush(accent.lighter(170));
    p.drawRect(104, 38, 46, 36);
    p.setBrush(QColor(0xB0, 0xB0, 0xB0));
    for (int line = 0; line < 7; ++line)
        p.drawRect(10, 40 + line * 10, line % 3 == 2 ? 60 : 86, 4);
    p.setBrush(accent);
    p.drawRect(10, 110, 140, 3);
    // The painter has to let go of the image before it is saved.
    p.end();
    return image.save(path, "JPG", 90);
}

// The web site's pages: each source copied into the working folder and added in order, the
// first being the home page.
bool addPages(cvProj::Project& project, const TemplateSource& source, const QString& pagesFolder,
              const QString& working, double when, QTextStream& err) {
    const auto site = project.WebSites()->Add();
    site->setName(source.name);
    site->setExpanded(true);
    for (const PageSource& page : source.pageList) {
        const QString from = QDir(pagesFolder).filePath(source.pages + QLatin1Char('/') + page.file);
        const QString to = QDir(working).filePath(page.file);
        // QFile::copy does not overwrite, so two pages of one template with the same file name
        // would stop here. The working folder is new for each template, so equal names in
        // different templates, such as index.htm, do not collide.
        if (!QFile::copy(from, to)) {
            err << "cannot copy " << from << "\n";
            return false;
        }
        const auto added = site->Pages()->Add();
        // Combines the site's ID with the one the page has after Add, so this must follow Add.
        added->setID(site->ID() + added->ID());
        added->setName(page.name);
        added->setStyle(cvProj::PageStyleConstants::cvHTML);
        added->setFilename(to);
        // The weight is the size in bytes of the copied file, so the copy has to be made first.
        added->setDocumentWeight(static_cast<qint32>(QFileInfo(to).size()));
        added->setCreated(when);
        added->setModified(when);
        // Moves the project's page number on by one for each page: a template with three pages
        // leaves it three higher. The sum is an int, hence the cast back.
        project.setPageNumber(static_cast<qint16>(project.PageNumber() + 1));
    }
    return true;
}

// Returns false after writing a message to err; the half-built project and its working folder are
// then simply dropped.
bool writeTemplate(const TemplateSource& source, const QString& pagesFolder, const QString& target,
                   QTextStream& err) {
    // Declared before the project, so it is destroyed after it. The thumbnail and page paths given
    // to the project point in here.
    QTemporaryDir working;
    const QString thumbnail = working.filePath(QStringLiteral("thumbnail.jpg"));
    // isValid is tested first, so nothing is drawn if the temporary folder could not be made.
    if (!working.isValid() || !drawThumbnail(thumbnail, source.accent)) {
        err << "cannot draw the thumbnail of " << source.name << "\n";
        return false;
    }
    // A fixed moment instead of the clock: the project and its pages carry the same time, and
    // repeated runs give the same stamps.
    const double when = Platform::OleDate::fromDateTime(QDateTime(QDate(2024, 3, 1), QTime(9, 0)));
    cvProj::Project project;
    project.setWorkingFolder(working.path());
    project.setGuid(source.guid);
    project.setName(source.name);
    project.setDescription(source.description);
    project.setMediaFolder(QStringLiteral("media"));
    project.setVersionMajor(1);
    project.setCreated(when);
    project.setModified(when);
    project.setThumbnailFilename(thumbnail);
    if (!addPages(project, source, pagesFolder, working.path(), when, err))
        return false;
    // Every item goes into category C, in the order of the table.
    for (const Item& item : source.items) {
        const auto variable = project.Variables()->Add();
        variable->setCategory(QStringLiteral("C"));
        variable->setName(item.name);
        variable->setValue(item.value);
    }
    // For the first entry this gives Personal/Family/Home Pages/family.ctp below the target
    // folder.
    const QString file = QDir(target).filePath(source.folder + QLatin1Char('/') + source.file);
    // Creates all missing parent folders and also succeeds if the folder is already there, as it
    // is for the second template of a category.
    QDir().mkpath(QFileInfo(file).path());
    // Zero means success; any other result is printed with the description held by Platform::Err,
    // which is read before anything else can change it.
    if (const qint32 result = project.Save(file)) {
        err << "cannot write " << file << ": " << Platform::Err::Description() << " (" << result << ")\n";
        return false;
    }
    // The temporary stream flushes when the statement ends, so the path is printed as soon as its
    // file is written.
    QTextStream(stdout) << file << "\n";
    return true;
}

} // namespace

int main(int argc, char** argv) {
    // The thumbnails are plain rectangles on a QImage and use no fonts, so an application object
    // without a GUI is enough.
    QCoreApplication app(argc, argv);
    QTextStream err(stderr);
    if (argc != 3) {
        err << "usage: make_startwell_templates <pages folder> <folder>\n";
        // Exit code 2 marks wrong arguments and 1 a template that failed.
        return 2;
    }
    const QString pagesFolder = QString::fromLocal8Bit(argv[1]);
    const QString target = QString::fromLocal8Bit(argv[2]);
    // Projects written before a failure stay on disk; the templates after it are not attempted.
    for (const TemplateSource& source : templates())
        if (!writeTemplate(source, pagesFolder, target, err))
            return 1;
    return 0;
}
