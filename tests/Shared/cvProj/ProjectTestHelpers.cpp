/*
 * Builds a fully populated project with real files on disk and turns any project into a list of
 * text lines, so that two projects can be compared as plain lists. The builder writes each content
 * file before handing its path to an item, because the item's size is read from disk. The
 * describing half walks the same tree from project to site to folder to page and replaces each
 * file by its name, length and a short hash. A separate pair of functions runs a caller's function
 * inside the File callbacks, which lets single records be written and read without a whole
 * project. Failures are raised as non-fatal test expectations, so these functions belong inside a
 * running test.
 */
#include "ProjectTestHelpers.h"

#include "cvProj/Attachments.h"
#include "cvProj/Components.h"
#include "cvProj/Fields.h"
#include "cvProj/HtmlForms.h"
#include "cvProj/Page.h"
#include "cvProj/Pages.h"
#include "cvProj/Sections.h"
#include "cvProj/Tasks.h"
#include "cvProj/Users.h"
#include "cvProj/Variables.h"
#include "cvProj/WHPEvents.h"
#include "cvProj/WebSites.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtEndian>
#include <gtest/gtest.h>

using cvFile::File;
using namespace cvProj;

namespace ProjectTest {

// Writes to a file in a temporary folder and reads it back whole. The folder is deleted when dir
// goes out of scope, so the bytes have to be in memory before the return. Only the write callback
// is set; calling the empty read callback would throw std::bad_function_call.
QByteArray plainBytes(const std::function<void(File&)>& writer) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("record.bin"));
    CallbackOwner owner;
    owner.write = writer;
    File file;
    file.setFilename(path);
    file.WriteFile(owner);
    QFile in(path);
    // The fatal ASSERT form cannot be used in a function that returns a value. If the open fails,
    // the test is marked as failed and readAll gives an empty array.
    EXPECT_TRUE(in.open(QIODevice::ReadOnly));
    return in.readAll();
}

// Reports nothing by itself: a caller that cares about read errors has to look at Platform::Err
// afterwards. Results leave the callback through variables that the caller's lambda captures.
void readPlain(const QString& path, const std::function<void(File&)>& reader) {
    CallbackOwner owner;
    owner.read = reader;
    File file;
    file.setFilename(path);
    file.ReadFile(owner);
}

// The array must already have its full length, because qToLittleEndian writes straight into the
// buffer and does not grow it. The value 50 gives the bytes 32 00 on any host.
QByteArray le16(qint16 value) {
    QByteArray bytes(2, '\0');
    qToLittleEndian(value, bytes.data());
    return bytes;
}

// Also serves as the length in front of a string: 500 gives F4 01 00 00.
QByteArray le32(qint32 value) {
    QByteArray bytes(4, '\0');
    qToLittleEndian(value, bytes.data());
    return bytes;
}

// An empty string is stored as its length alone, four zero bytes with no text after them.
QByteArray emptyString() {
    return le32(0);
}

// Returns the path so that a call can sit directly inside setFilename or addPage. The file is
// closed when out is destroyed on return, so a caller that asks for its size sees all the bytes.
// An existing file at the path is replaced.
QString makeFile(const QString& path, const QByteArray& bytes) {
    // QFile does not create folders, so without this a path such as src/img/logo.gif could not be
    // opened.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile out(path);
    EXPECT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    out.write(bytes);
    return path;
}

namespace {

// Adds a page and fills it with values derived from its name, so that pages mixed up in a round
// trip show different text. The file must exist before the call, since a missing one would give a
// document weight of 0. The style is left as Add set it; callers change it afterwards.
std::shared_ptr<Page> addPage(Pages& pages, const QString& parentId, const QString& name,
                              const QString& file) {
    const auto page = pages.Add();
    // Add has already given the page its own ID, and the parent's ID goes in front of it. The
    // parent must have its final ID by now, because later changes to it would not reach this page
    // through this code.
    page->setID(parentId + page->ID());
    page->setName(name);
    page->setFilename(file);
    page->setDescription(name + QStringLiteral(" description"));
    page->setKeywords(name + QStringLiteral(" keywords"));
    page->setPICS(QStringLiteral("pics-") + name);
    page->setVisible(true);
    page->setThemeName(QStringLiteral("Ocean"));
    page->setThemeFilename(QStringLiteral("ocean.thm"));
    // Quarters and halves are exact in binary, so these values have no rounding of their own to
    // confuse a comparison.
    page->setCreated(38000.25);
    page->setCreatedBy(QStringLiteral("Ann"));
    page->setModified(38001.5);
    page->setModifiedBy(QStringLiteral("Bob"));
    // Only the weight comes from the real file. The counts below are fixed numbers that have
    // nothing to do with its content.
    page->setDocumentWeight(static_cast<qint32>(QFileInfo(file).size()));
    page->setCharacterCount(100);
    page->setWordCount(20);
    page->setKeywordCount(2);
    page->setActiveXCount(1);
    page->setFormCount(1);
    page->setImageCount(3);
    page->setJavaCount(0);
    page->setPlugInCount(1);
    page->setScriptCount(2);
    page->setVideoCount(1);
    return page;
}

// As with pages, the file must be on disk first, because the size is taken from it here.
void addAttachment(Page& page, const QString& file, qint32 mode, qint32 save) {
    const auto attachment = page.Attachments()->Add();
    attachment->setFilename(file);
    attachment->setMode(mode);
    attachment->setSave(save);
    attachment->setSize(static_cast<qint32>(QFileInfo(file).size()));
}

// Adds a folder whose ID extends that of its parent and whose path extends parentPath. For a top
// folder parentPath is empty, so Docs gets \Docs; passing that on for Deep gives \Docs\Deep.
std::shared_ptr<Section> addFolder(Sections& sections, const QString& parentId, const QString& parentPath,
                                   const QString& name) {
    const auto section = sections.Add();
    section->setID(parentId + section->ID());
    section->setName(name);
    section->setFilename(name);
    section->setDescription(name + QStringLiteral(" folder"));
    section->setGuid(QStringLiteral("{FOLDER-") + name + QLatin1Char('}'));
    section->setContainedGUID(QStringLiteral("{CONTAINED-") + name + QLatin1Char('}'));
    section->setMode(SectionModeConstants::cvProjectContainer);
    // The separator is a backslash on every platform, as this is a path kept inside the project
    // and not one used to open files here.
    section->setWorkingFolder(parentPath + QLatin1Char('\\') + name);
    section->setExpanded(true);
    return section;
}

} // namespace

// The order of the steps matters in three places: files are made before the items that use them,
// parents come before their children because IDs and paths are built from the parent, and the
// removals happen between additions.
void buildSampleProject(Project& project, const QString& src) {
    project.setGuid(QStringLiteral("{6F1C2A3B-0000-4000-8000-000000000001}"));
    project.setClientVersion(QStringLiteral("2.0.417"));
    project.setClientType(2);
    project.setContainsProjects(true);
    project.setContainerGUID(QStringLiteral("{CONTAINER}"));
    project.setStyle(ProjectStyleConstants::cvTemplate);
    // The two accented letters lie outside ASCII, so text that loses its encoding on the way shows
    // up in the description.
    project.setName(QStringLiteral("Bakery \u00e9t\u00e9"));
    project.setDescription(QStringLiteral("Bread and cakes"));
    project.setAuthorName(QStringLiteral("Ann Author"));
    project.setAuthorEMail(QStringLiteral("ann@example.org"));
    project.setAuthorLocation(QStringLiteral("Harbour Town"));
    project.setVersionMajor(3);
    project.setVersionMinor(4);
    project.setVersionRevision(41);
    project.setVersionAuto(true);
    project.setPassword(QStringLiteral("open sesame"));
    project.setCompanyName(QStringLiteral("Crumb Ltd"));
    project.setCompanyTagLine(QStringLiteral("Fresh daily"));
    project.setCompanyStreet(QStringLiteral("1 Mill Lane"));
    project.setCompanyCity(QStringLiteral("Harbour Town"));
    project.setCompanyState(QStringLiteral("HT"));
    project.setCompanyPostal(QStringLiteral("12345"));
    project.setCompanyCountry(QStringLiteral("Freedonia"));
    project.setCompanyWeb(QStringLiteral("http://crumb.example"));
    project.setCompanyEmail(QStringLiteral("info@crumb.example"));
    project.setCompanyPhone(QStringLiteral("555-0100"));
    project.setCompanyFax(QStringLiteral("555-0101"));
    project.setEmailStatus(true);
    project.setPageNumber(12);
    project.setLocale(QStringLiteral("1033"));
    project.setDateFormat(ProjectDateFormatConstants::cvLong);
    project.setCreatedBy(QStringLiteral("Ann"));
    project.setCreated(37000.75);
    project.setModifiedBy(QStringLiteral("Bob"));
    // The two parts share no bits and combine to 0x35, which the description shows as 53.
    project.setUserFlags(0x30 | 5);
    project.setThumbnailFilename(makeFile(src + QStringLiteral("/thumb.png"), QByteArray(3000, 'T')));

    const auto email = project.Attachments()->Add();
    email->setFilename(makeFile(src + QStringLiteral("/email.xml"), QByteArrayLiteral("<mail to='x'/>")));
    email->setMode(AttachmentModeConstants::cvEmailXML);
    email->setSave(AttachmentSaveConstants::cvSave);

    // The first element fixes the tuple type for the whole list, which is why the second can be a
    // bare brace list.
    for (const auto& [category, name, value] :
         {std::tuple{"S", "Project Name", "Bakery"}, {"C", "Motto", "Crisp"}}) {
        const auto variable = project.Variables()->Add();
        variable->setID(QStringLiteral("VAR-") + QLatin1String(name));
        variable->setCategory(QLatin1String(category));
        variable->setName(QLatin1String(name));
        variable->setValue(QLatin1String(value));
    }

    const auto task = project.Tasks()->Add(QStringLiteral("first"));
    task->setID(QStringLiteral("T-7"));
    task->setName(QStringLiteral("Proofread"));
    task->setAssignedTo(QStringLiteral("Cy"));
    task->setAssociatedWith(QStringLiteral("W0001P0001"));
    task->setDescription(QStringLiteral("Check spelling"));
    task->setPriority(TaskPriorityConstants::cvHigh);
    task->setStatus(TaskStatusConstants::cvInProgress);
    task->setPublishingDependent(true);
    task->setCompleteBy(38100.0);
    task->setCreated(38000.0);
    task->setCreatedBy(QStringLiteral("Ann"));
    task->setModified(38050.0);
    task->setModifiedBy(QStringLiteral("Bob"));
    // This task gets only a name, so its other fields stay as Add left them, next to a task with
    // its fields filled in.
    project.Tasks()->Add()->setName(QStringLiteral("Second task"));

    // A result other than 0 fails the test but does not stop the rest of the project from being
    // built.
    EXPECT_EQ(project.AddComponentInfo(ComponentStyleConstants::cvServicesAddIn, QStringLiteral("{MAP}"),
                                       QStringLiteral("Map"), QStringLiteral("1.0"), QStringLiteral("Maker"),
                                       QStringLiteral("maker@example.org"), true),
              0);

    // The loop number goes into the campaign code, client type and publishing time, giving C1, 1,
    // 38151.5 and C2, 2, 38152.5. Two records that change places therefore do not compare equal.
    for (int i = 1; i <= 2; ++i) {
        const auto event = project.WHPEvents()->Add();
        event->setCampaignCode(QStringLiteral("C%1").arg(i));
        event->setClientType(i);
        event->setComputerUser(QStringLiteral("ann"));
        event->setComputerName(QStringLiteral("desk"));
        event->setContentPublished(WHPEventContentPublishedConstants::cvChangedPages);
        event->setWHPGUID(QStringLiteral("{WHP}"));
        event->setWHPName(QStringLiteral("Host Co"));
        event->setWHPVersion(QStringLiteral("3.1.2"));
        event->setWHPCustomerGUID(QStringLiteral("{CUSTOMER}"));
        event->setPublishedFTPURL(QStringLiteral("ftp://upload.example"));
        event->setAuthorName(QStringLiteral("Ann"));
        event->setAuthorEMail(QStringLiteral("ann@example.org"));
        event->setPlan(QStringLiteral("Basic"));
        event->setPublishedWebURL(QStringLiteral("http://crumb.example"));
        event->setCustomerFolder(QStringLiteral("/c/1"));
        event->setWebFolder(QStringLiteral("/www"));
        event->setSearchCategories(QStringLiteral("bread;cake"));
        event->setPublishTo(WHPEventPublishToConstants::cvDisk);
        event->setPublishOn(38200.0f);
        event->setWebSiteListing(true);
        event->setComments(QStringLiteral("first run"));
        event->setWHPComments(QStringLiteral("ok"));
        event->setProjectFilename(QStringLiteral("bakery.ctp"));
        event->setProjectVersion(QStringLiteral("3.4.41"));
        event->setProjectPages(5);
        event->setProjectSize(123456);
        // A negative value, so a lost sign would be noticed.
        event->setGMTBias(-60);
        event->setPublished(38150.5 + i);
    }

    // Web site 1: pages with a removed one between them, a folder with a nested folder.
    const auto sites = project.WebSites();
    const auto main = sites->Add();
    main->setName(QStringLiteral("Main"));
    const auto home = addPage(*main->Pages(), main->ID(), QStringLiteral("Home"),
                              makeFile(src + QStringLiteral("/index.htm"), "<html><body>Home</body></html>"));
    addAttachment(*home, makeFile(src + QStringLiteral("/img/logo.gif"), QByteArray(700, 'L')),
                  AttachmentModeConstants::cvSystem, AttachmentSaveConstants::cvSave);
    // A different save mode from the logo above. The record tests expect the file's bytes to be
    // stored for both modes.
    addAttachment(*home, makeFile(src + QStringLiteral("/photo.jpg"), QByteArray(500, 'J')),
                  AttachmentModeConstants::cvUser, AttachmentSaveConstants::cvUnknownAttachment);
    const auto form = home->HTMLForms()->Add();
    form->setName(QStringLiteral("contact"));
    form->setAction(HTMLFormActionConstants::cvDatabase);
    form->setDatabaseName(QStringLiteral("guests"));
    form->setCompletedMessage(QStringLiteral("Thanks"));
    form->setIncompleteMessage(QStringLiteral("Please fill in"));
    form->setEchoData(true);
    form->setAddRecords(true);
    for (const auto& [name, size, type, required] :
         {std::tuple{"email", 50, FieldDataTypeConstants::cvText, true},
          {"age", 3, FieldDataTypeConstants::cvInteger, false}}) {
        const auto field = form->Fields()->Add();
        field->setName(QLatin1String(name));
        field->setSize(static_cast<qint16>(size));
        field->setDataType(type);
        field->setRequired(required);
    }
    // Positions count from one: Home is 1 and this page is 2, so Remove(2) takes out the page just
    // added. Frames then moves into position 2 while the removed page's ID leaves a gap.
    main->Pages()->Add()->setName(QStringLiteral("Removed"));
    main->Pages()->Remove(2);
    const auto frames = addPage(*main->Pages(), main->ID(), QStringLiteral("Frames"),
                                makeFile(src + QStringLiteral("/frames.htm"), "<frameset/>"));
    frames->setStyle(PageStyleConstants::cvFrame);

    // Does the same for folders, with the removed one in first place, so that the gap lies before
    // Docs.
    main->Sections()->Add()->setName(QStringLiteral("Removed folder"));
    main->Sections()->Remove(1);
    const auto docs = addFolder(*main->Sections(), main->ID(), QString(), QStringLiteral("Docs"));
    const auto user = docs->Users()->Add();
    user->setID(QStringLiteral("U-1"));
    user->setUserName(QStringLiteral("cy"));
    user->setFullName(QStringLiteral("Cy Clist"));
    user->setPassword(QStringLiteral("pw"));
    user->setEmail(QStringLiteral("cy@example.org"));
    user->setWorkgroup(QStringLiteral("editors"));
    // Minus one has every bit set in two's complement, which makes a narrowed or unsigned reading
    // visible.
    user->setRights(-1);
    user->setComments(QStringLiteral("guest editor"));
    const auto guide = addPage(*docs->Pages(), docs->ID(), QStringLiteral("Guide"),
                               makeFile(src + QStringLiteral("/guide.asp"), "<% guide %>"));
    guide->setStyle(PageStyleConstants::cvASP);
    // Takes both ID and path from docs, whose ID already begins with that of the site. The nested
    // folder's ID is thus a chain of site, folder and subfolder.
    const auto deep = addFolder(*docs->Sections(), docs->ID(), docs->WorkingFolder(), QStringLiteral("Deep"));
    const auto deepPage = addPage(*deep->Pages(), deep->ID(), QStringLiteral("Deep page"),
                                  makeFile(src + QStringLiteral("/deep.htm"), "<p>deep</p>"));
    addAttachment(*deepPage, makeFile(src + QStringLiteral("/diagram.png"), QByteArray(256, 'D')),
                  AttachmentModeConstants::cvSystem, AttachmentSaveConstants::cvSave);

    // Web site 2.
    const auto second = sites->Add();
    second->setName(QStringLiteral("Second"));
    addPage(*second->Pages(), second->ID(), QStringLiteral("Welcome"),
            makeFile(src + QStringLiteral("/welcome.htm"), "<p>welcome</p>"));

    // The template is created by the project itself and does not come from a Pages collection, so
    // addPage cannot be used. Only its name and file are set.
    const auto templ = project.NewDefaultTemplate();
    templ->setName(QStringLiteral("Template"));
    templ->setFilename(makeFile(src + QStringLiteral("/template.htm"), "<html>[%#TITLE#%]</html>"));
}

namespace {

QString fileText(const QString& path) {
    if (path.isEmpty())
        return QStringLiteral("<none>");
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QFileInfo(path).fileName() + QStringLiteral(" <missing>");
    const QByteArray hash =
        QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha1).toHex().left(12);
    return QFileInfo(path).fileName() + QLatin1Char(' ') + QString::number(file.size()) + QLatin1Char(' ') +
           QString::fromLatin1(hash);
}

// Each arg call fills the lowest marker still open, so the calls must follow the order of the
// numbers. A value holding a percent sign and a digit would be taken for a marker by a later call,
// so sample texts have to avoid that. Booleans come out as 1 or 0, and Home starts as page
// Home|Home description|Home keywords|pics-Home|1.
void describePage(QStringList& out, const QString& indent, Page& page) {
    out << indent + QStringLiteral("page %1|%2|%3|%4|%5|%6|%7|%8|%9")
                        .arg(page.Name(), page.Description(), page.Keywords(), page.PICS())
                        .arg(page.Visible())
                        .arg(page.Default())
                        .arg(page.Style())
                        .arg(page.ThemeName(), page.ThemeFilename());
    // Seventeen significant digits identify a double exactly, so even the smallest change in a
    // date alters the line. Trailing zeros are dropped, and 38000.25 stays 38000.25.
    out << indent + QStringLiteral("  dates %1 %2 %3 %4")
                        .arg(page.Created(), 0, 'g', 17)
                        .arg(page.CreatedBy())
                        .arg(page.Modified(), 0, 'g', 17)
                        .arg(page.ModifiedBy());
    // For Home, whose file has 30 bytes, this gives stats 30 100 20 2 1 1 3 0 1 2 1.
    out << indent + QStringLiteral("  stats %1 %2 %3 %4 %5 %6 %7 %8 %9 %10 %11")
                        .arg(page.DocumentWeight())
                        .arg(page.CharacterCount())
                        .arg(page.WordCount())
                        .arg(page.KeywordCount())
                        .arg(page.ActiveXCount())
                        .arg(page.FormCount())
                        .arg(page.ImageCount())
                        .arg(page.JavaCount())
                        .arg(page.PlugInCount())
                        .arg(page.ScriptCount())
                        .arg(page.VideoCount());
    out << indent + QStringLiteral("  file ") + fileText(page.Filename());
    // The stored attachment size is not shown; the length in the line is that of the file on disk.
    for (const auto& attachment : *page.Attachments())
        out << indent + QStringLiteral("  attachment mode %1: ").arg(attachment->Mode()) +
                   fileText(attachment->Filename());
    for (const auto& form : *page.HTMLForms()) {
        // The last six values are flags printed without separators. A form with only echo and add
        // records set ends in 010100.
        out << indent + QStringLiteral("  form %1|%2|%3|%4|%5|%6%7%8%9%10%11")
                            .arg(form->Name())
                            .arg(form->Action())
                            .arg(form->DatabaseName(), form->CompletedMessage(), form->IncompleteMessage())
                            .arg(form->Datestamp())
                            .arg(form->EchoData())
                            .arg(form->QueryRecords())
                            .arg(form->AddRecords())
                            .arg(form->EditRecords())
                            .arg(form->DeleteRecords());
        for (const auto& field : *form->Fields())
            out << indent + QStringLiteral("    field %1|%2|%3|%4")
                                .arg(field->Name())
                                .arg(field->Size())
                                .arg(field->DataType())
                                .arg(field->Required());
    }
}

// Lists users, then pages, then nested folders, and calls itself for each of the latter with two
// more spaces. Under a site, Docs is indented by two, Deep by four and Deep page by six, so an
// item that moves to another level changes its line. The recursion ends at folders that have no
// folders of their own.
void describeFolder(QStringList& out, const QString& indent, Section& section) {
    out << indent + QStringLiteral("folder %1|%2|%3|%4|%5|%6|%7")
                        .arg(section.Name(), section.Description(), section.Filename(), section.Guid(),
                             section.ContainedGUID())
                        .arg(section.Mode())
                        .arg(section.WorkingFolder());
    // The user's ID is printed, as are those of variables and tasks. Page, folder and site IDs are
    // not, so projects that differ only in the numbering of those describe alike.
    for (const auto& user : *section.Users())
        out << indent + QStringLiteral("  user %1|%2|%3|%4|%5|%6|%7|%8")
                            .arg(user->ID(), user->UserName(), user->FullName(), user->Password(),
                                 user->Email(), user->Workgroup())
                            .arg(user->Rights())
                            .arg(user->Comments());
    for (const auto& page : *section.Pages())
        describePage(out, indent + QStringLiteral("  "), *page);
    for (const auto& nested : *section.Sections())
        describeFolder(out, indent + QStringLiteral("  "), *nested);
}

} // namespace

// The line order follows the collections, so items stored in a different order make the lists
// differ. A new project property goes unchecked until it is added here and set in
// buildSampleProject.
QStringList describe(Project& p) {
    QStringList out;
    out << QStringLiteral("info %1|%2|%3|%4|%5|%6|%7|%8|%9")
               .arg(p.Guid(), p.ClientVersion())
               .arg(p.ClientType())
               .arg(p.ContainsProjects())
               .arg(p.ContainerGUID())
               .arg(p.Style())
               .arg(p.Name(), p.Description(), p.AuthorName());
    out << QStringLiteral("author %1|%2 version %3.%4.%5 auto %6 password %7")
               .arg(p.AuthorEMail(), p.AuthorLocation())
               .arg(p.VersionMajor())
               .arg(p.VersionMinor())
               .arg(p.VersionRevision())
               .arg(p.VersionAuto())
               .arg(p.Password());
    // Joining keeps an empty value's place between two bars, so a value that slips into the
    // neighbouring property is still seen.
    out << QStringList{p.CompanyName(),  p.CompanyTagLine(), p.CompanyStreet(),  p.CompanyCity(),
                       p.CompanyState(), p.CompanyPostal(),  p.CompanyCountry(), p.CompanyWeb(),
                       p.CompanyEmail(), p.CompanyPhone(),   p.CompanyFax()}
               .join(QLatin1Char('|'));
    out << QStringLiteral("misc %1|%2|%3|%4|%5|%6|%7|%8|%9")
               .arg(p.EmailStatus())
               .arg(p.MediaFolder())
               .arg(p.PageNumber())
               .arg(p.Locale())
               .arg(p.DateFormat())
               .arg(p.CreatedBy())
               .arg(p.Created(), 0, 'g', 17)
               .arg(p.ModifiedBy())
               .arg(p.UserFlags());
    out << QStringLiteral("thumbnail ") + fileText(p.ThumbnailFilename());
    for (const auto& attachment : *p.Attachments())
        out << QStringLiteral("project attachment mode %1: ").arg(attachment->Mode()) +
                   fileText(attachment->Filename());
    for (const auto& variable : *p.Variables())
        out << QStringLiteral("variable %1|%2|%3|%4")
                   .arg(variable->ID(), variable->Category(), variable->Name(), variable->Value());
    // The dates follow their names here, unlike in the page lines. The first task ends in 38100
    // Ann 38000 Bob 38050.
    for (const auto& task : *p.Tasks())
        out << QStringLiteral("task %1|%2|%3|%4|%5|%6|%7|%8|%9 %10 %11 %12 %13")
                   .arg(task->ID(), task->Name(), task->AssignedTo(), task->AssociatedWith(),
                        task->Description())
                   .arg(task->Priority())
                   .arg(task->Status())
                   .arg(task->PublishingDependent())
                   .arg(task->CompleteBy(), 0, 'g', 17)
                   .arg(task->CreatedBy())
                   .arg(task->Created(), 0, 'g', 17)
                   .arg(task->ModifiedBy())
                   .arg(task->Modified(), 0, 'g', 17);
    for (const auto& component : *p.Components())
        out << QStringLiteral("component %1|%2|%3|%4|%5|%6|%7|%8")
                   .arg(component->Guid(), component->Name(), component->Version())
                   .arg(component->Style())
                   .arg(component->Author(), component->Email())
                   .arg(component->Notify())
                   .arg(component->Applied(), 0, 'g', 17);
    // Each event takes three lines, the second and third indented, which keeps a difference close
    // to the values around it.
    for (const auto& e : *p.WHPEvents()) {
        out << QStringLiteral("event %1|%2|%3|%4|%5|%6|%7|%8|%9")
                   .arg(e->CampaignCode())
                   .arg(e->ClientType())
                   .arg(e->ComputerUser(), e->ComputerName())
                   .arg(e->ContentPublished())
                   .arg(e->WHPGUID(), e->WHPName(), e->WHPVersion(), e->WHPCustomerGUID());
        out << QStringLiteral("  %1|%2|%3|%4|%5|%6|%7|%8|%9")
                   .arg(e->PublishedFTPURL(), e->AuthorName(), e->AuthorEMail(), e->Plan(),
                        e->PublishedWebURL(), e->CustomerFolder(), e->WebFolder(), e->SearchCategories())
                   .arg(e->PublishTo());
        // PublishOn is set from a float, for which nine significant digits are enough; the double
        // Published gets seventeen.
        out << QStringLiteral("  %1|%2|%3|%4|%5|%6|%7|%8|%9 %10")
                   .arg(e->PublishOn(), 0, 'g', 9)
                   .arg(e->WebSiteListing())
                   .arg(e->Comments(), e->WHPComments(), e->ProjectFilename(), e->ProjectVersion())
                   .arg(e->ProjectPages())
                   .arg(e->ProjectSize())
                   .arg(e->GMTBias())
                   .arg(e->Published(), 0, 'g', 17);
    }
    for (const auto& site : *p.WebSites()) {
        out << QStringLiteral("web site ") + site->Name();
        for (const auto& page : *site->Pages())
            describePage(out, QStringLiteral("  "), *page);
        for (const auto& section : *site->Sections())
            describeFolder(out, QStringLiteral("  "), *section);
    }
    // Without a default template no line is added, so the lists then differ in length. The indent
    // parameter serves as a label here, and the first line starts with template page.
    if (const auto templ = p.DefaultTemplate())
        describePage(out, QStringLiteral("template "), *templ);
    return out;
}

// Hidden files are included so that leftovers are noticed. Folders are not listed, so an empty one
// leaves no trace, and a folder that does not exist gives an empty list.
QStringList filesBelow(const QString& folder) {
    QStringList files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << QDir(folder).relativeFilePath(it.next());
    // The iterator promises no order, so the list must be sorted before it can be compared.
    files.sort();
    return files;
}

} // namespace ProjectTest
