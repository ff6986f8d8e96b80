/*
 * Holds a project's settings and collections and saves or loads them as one file. Save checks that
 * the embedded files still exist, then passes the project to m_file, for which WriteFileData puts
 * out the blocks in a fixed order. Load has m_file call ReadFileData, which fills a separate
 * ProjectContent; takeOver brings it into the project only when the read succeeded. Mode, page
 * extension and default page name live in ProjectSupport, outside the object, where the reading of
 * pages looks them up. Collections are created on first use and dropped by Clear.
 */
#include "Project.h"

#include "Attachments.h"
#include "Components.h"
#include "FunctionLibrary/FileFunctions.h"
#include "FunctionLibrary/PathFunctions.h"
#include "FunctionLibrary/SystemFunctions.h"
#include "Page.h"
#include "PageIDs.h"
#include "PageNameMemory.h"
#include "Platform/ComError.h"
#include "Platform/Err.h"
#include "Platform/ErrorNumbers.h"
#include "Platform/FileFailure.h"
#include "Platform/MetaInvoke.h"
#include "Platform/OleDate.h"
#include "Platform/TreeView.h"
#include "ProjectContent.h"
#include "ProjectErrors.h"
#include "ProjectReader.h"
#include "ProjectSupport.h"
#include "Tasks.h"
#include "Variables.h"
#include "WHPEvents.h"
#include "WebSites.h"
#include "cvSupp/FileKey.h"

#include <QDateTime>
#include <QFileInfo>
#include <cerrno>
#include <limits>
#include <new>

using cvFile::File;
using cvSupp::fileKey;

namespace cvProj {
namespace {

const QString kRootKey = QStringLiteral("R0000");
constexpr int kImageProject = 9;
constexpr int kImageWebSite = 2;
// Bit 3, value 8, just above the three bits of the skill level. writeInfo leaves it out of the
// file.
constexpr qint32 kReservedUserFlag = 1 << 3;

// Local time as an OLE date, a double that counts days, as the project's date fields hold it.
double now() {
    return Platform::OleDate::fromDateTime(QDateTime::currentDateTime());
}

// Sets a flag for as long as it lives; every way out of the scope clears it.
class FlagScope {
public:
    explicit FlagScope(bool& flag) : m_flag(flag) { m_flag = true; }
    // Sets false rather than the former value, so two scopes on one flag must not be nested: the
    // inner one would clear it for the outer.
    ~FlagScope() { m_flag = false; }
    // A copy would clear the flag when it died, while the original scope was still running.
    FlagScope(const FlagScope&) = delete;
    FlagScope& operator=(const FlagScope&) = delete;

private:
    bool& m_flag;
};

// Takes the member by reference, so the new list is stored there and later calls return the same
// one.
template <typename List> std::shared_ptr<List> createOnFirstUse(std::shared_ptr<List>& list) {
    if (!list)
        list = std::make_shared<List>();
    return list;
}

// Writes a block: the count in 16 bits (more than 32767 items raise the overflow error), then
// each item's record in list order.
template <typename List> void writeBlock(File& file, List& list) {
    file.WriteInt(ProjectErrors::toInt16(list.Count(), QStringLiteral("cvProj.Project.WriteFileData")));
    for (const auto& item : list)
        item->WriteRecord(file);
}

} // namespace

Project::Project(QObject* parent) : QObject(parent), m_file(std::make_unique<File>()) {
    connect(m_file.get(), &File::FileProgressChanged, this, &Project::ProjectProgressChanged);
    // These two values are kept in ProjectSupport, not in this object, so creating another Project
    // sets them back to "default" and "htm".
    ProjectSupport::setDefaultPageName(QStringLiteral("default"));
    ProjectSupport::setHTMLFileExt(QStringLiteral("htm"));
    m_info.mediaFolder = QStringLiteral("media");
}

Project::~Project() = default;

// ---- collections -------------------------------------------------------------------------------

std::shared_ptr<Attachments> Project::Attachments() {
    return createOnFirstUse(m_attachments);
}

std::shared_ptr<WebSites> Project::WebSites() {
    return createOnFirstUse(m_webSites);
}

std::shared_ptr<Variables> Project::Variables() {
    return createOnFirstUse(m_variables);
}

std::shared_ptr<Tasks> Project::Tasks() {
    return createOnFirstUse(m_tasks);
}

std::shared_ptr<Components> Project::Components() {
    return createOnFirstUse(m_components);
}

std::shared_ptr<WHPEvents> Project::WHPEvents() {
    return createOnFirstUse(m_events);
}

std::shared_ptr<Page> Project::NewDefaultTemplate() {
    // Replaces an earlier template. A caller may still hold the old page, but it is no longer
    // saved with the project.
    m_defaultTemplate = std::make_shared<Page>();
    return m_defaultTemplate;
}

// Returns 0 when the component was added, or -1 when the GUID is blank or already listed. The
// comparison is exact, including upper and lower case.
qint32 Project::AddComponentInfo(qint32 lStyle, const QString& szGUID, const QString& szName,
                                 const QString& szVersion, const QString& szAuthor, const QString& szEmail,
                                 bool bNotify) {
    if (szGUID.trimmed().isEmpty())
        return -1;
    const auto components = Components();
    for (const auto& component : *components)
        if (component->Guid() == szGUID)
            return -1;
    const auto component = components->Add();
    component->setStyle(lStyle);
    component->setGuid(szGUID);
    component->setName(szName);
    component->setVersion(szVersion);
    component->setAuthor(szAuthor);
    component->setEmail(szEmail);
    component->setNotify(bNotify);
    component->setApplied(now());
    return 0;
}

// ---- properties --------------------------------------------------------------------------------

void Project::setStyle(qint32 value) {
    m_info.style = ProjectErrors::toByte(value, QStringLiteral("cvProj.Project.Style"));
}

void Project::setDateFormat(qint32 value) {
    m_info.dateFormat = ProjectErrors::toByte(value, QStringLiteral("cvProj.Project.DateFormat"));
}

void Project::setSkillLevel(qint32 value) {
    // The level occupies the lowest three bits of the user flags and the other bits are kept. With
    // flags 21 and level 3, 21 & ~7 is 16 and the result 19; a level of 9 is first cut to 7.
    const qint32 level = std::clamp(value, 0, 7);
    m_info.userFlags = (m_info.userFlags & ~7) | level;
}

void Project::setWorkingFolder(const QString& value) {
    // Kept in two places: ReadFileData hands this copy to the ProjectReader, and the file object
    // holds its own.
    m_workingFolder = value;
    m_file->setWorkingFolder(value);
}

// WriteFileData and ReadFileData switch this off when they finish, so it has to be turned on again
// before each save or load that should show progress. The bar is also put back to 0.
void Project::setDisplayProgress(bool value) {
    m_displayProgress = value;
    if (m_progressBar) {
        Platform::setProperty(m_progressBar, QStringLiteral("Visible"), value);
        Platform::setProperty(m_progressBar, QStringLiteral("Value"), 0);
        m_file->setProgressBar(m_progressBar);
    }
}

void Project::setProgressBar(QObject* objProgressBar) {
    m_progressBar = objProgressBar;
    m_file->setProgressBar(objProgressBar);
}

qint32 Project::Mode() const {
    return ProjectSupport::Mode();
}

void Project::setMode(qint32 value) {
    // Page::ReadRecord looks the mode up while loading, so it must be set before Load to decide
    // how default pages are named.
    ProjectSupport::setMode(value);
}

QString Project::HTMLFileExt() const {
    return ProjectSupport::HTMLFileExt();
}

void Project::setHTMLFileExt(const QString& value) {
    ProjectSupport::setHTMLFileExt(value);
}

QString Project::DefaultPageName() const {
    return ProjectSupport::DefaultPageName();
}

void Project::setDefaultPageName(const QString& value) {
    ProjectSupport::setDefaultPageName(value);
}

// ---- counts ------------------------------------------------------------------------------------

PageNameMemory& Project::PageNames() {
    // Clear does not drop this memory, so names read earlier can still be used afterwards for
    // files whose stamp is unchanged.
    if (!m_pageNames)
        m_pageNames = std::make_unique<PageNameMemory>();
    return *m_pageNames;
}

std::shared_ptr<PageIDs> Project::PageIDs() {
    // The same list object is emptied and refilled on each call, so a result that a caller still
    // holds changes with the next one.
    createOnFirstUse(m_pageIds)->RemoveAll();
    for (const auto& site : *WebSites())
        site->PageIDs(*m_pageIds);
    return m_pageIds;
}

qint16 Project::PageCount() {
    qint64 count = 0;
    // The running total is checked after each site: 32767 pages pass, one more raises the overflow
    // error. writeInfo calls this too, so a larger project cannot be saved.
    for (const auto& site : *WebSites())
        count = ProjectErrors::toInt16(count + site->PageCount(), QStringLiteral("cvProj.Project.PageCount"));
    return static_cast<qint16>(count);
}

qint32 Project::Size() {
    // Summed in 64 bits and checked against 32 bits after each site, so the total cannot wrap
    // before the check and the last cast loses nothing.
    qint64 size = 0;
    for (const auto& site : *WebSites())
        size = ProjectErrors::toInt32(size + site->Size(), QStringLiteral("cvProj.Project.Size"));
    return static_cast<qint32>(size);
}

qint32 Project::WordCount() {
    qint64 words = 0;
    for (const auto& site : *WebSites())
        words = ProjectErrors::toInt32(words + site->WordCount(), QStringLiteral("cvProj.Project.WordCount"));
    return static_cast<qint32>(words);
}

qint32 Project::ElementCount(quint8 yElement) {
    qint64 count = 0;
    for (const auto& site : *WebSites())
        count = ProjectErrors::toInt32(count + site->ElementCount(yElement),
                                       QStringLiteral("cvProj.Project.ElementCount"));
    return static_cast<qint32>(count);
}

qint32 Project::RemoveByID(QString& /*strID*/) {
    return 0;
}

// ---- display -----------------------------------------------------------------------------------

void Project::Display(Platform::TreeView& tvwExplorer, bool bShowAttachments) {
    // Site nodes reuse the same keys at each display, so the old nodes have to go first.
    tvwExplorer.Clear();
    tvwExplorer.Add(QString(), kRootKey, Name(), kImageProject);
    tvwExplorer.SetExpanded(kRootKey, true);
    for (const auto& site : *WebSites()) {
        // The site's ID is its node key and is passed on as the parent key of the nodes below it.
        tvwExplorer.Add(kRootKey, site->ID(), site->Name(), kImageWebSite);
        tvwExplorer.SetExpanded(site->ID(), true);
        site->DisplayNodes(tvwExplorer, site->ID(), bShowAttachments);
    }
}

// ---- clear -------------------------------------------------------------------------------------

void Project::Clear() {
    // The working folder, the progress bar and the settings in ProjectSupport stay. Lists that
    // callers still hold live on but no longer belong to the project; the next accessor call
    // creates an empty one.
    m_info = ProjectInfo();
    m_info.locale = QStringLiteral("0");
    m_thumbnailFilename.clear();
    m_attachments.reset();
    m_webSites.reset();
    m_variables.reset();
    m_tasks.reset();
    m_components.reset();
    m_events.reset();
    m_defaultTemplate.reset();
    m_isCreated = false;
    m_isDirty = false;
    m_isCreatedByStartwell = false;
    m_busy = false;
    m_saveInProgress = false;
    // Back to reading everything, so a partial read has to be chosen after Clear, not before it.
    m_readHeader = ProjectReadConstants::cvAll;
    m_errorCode = 0;
}

// ---- save --------------------------------------------------------------------------------------

qint32 Project::Save(const QString& szFilename) {
    // The return value is the number left in Err, so an earlier error must not remain there.
    Platform::Err::Clear();
    FlagScope busy(m_busy);
    FlagScope saving(m_saveInProgress);
    // Runs before WriteFile, so a missing embedded file stops the save before writing starts. That
    // failure reaches the caller as an exception, not as a return value; the flags are cleared on
    // that way out too.
    checkBeforeSave();
    m_file->setFilename(szFilename);
    // Must be set before WriteFile, and is worked out anew for each save because the publishing
    // records may have changed.
    m_file->setOwnerOnly(holdsAccountData());
    m_file->setDataSize(Size());
    m_file->WriteFile(*this);
    return Platform::Err::Number();
}

// A publishing record that names the customer at a provider carries what unlocks the account.
bool Project::holdsAccountData() {
    for (const auto& event : *WHPEvents())
        if (!event->WHPCustomerGUID().isEmpty())
            return true;
    return false;
}

// Looks in the three places that hold embedded files: the project's own attachments, the sites and
// the default template. The first missing file ends the check.
void Project::checkBeforeSave() {
    for (const auto& attachment : *Attachments())
        if (attachment->loadedWithContent() && attachment->embedsFile() &&
            !QFileInfo(attachment->Filename()).isFile())
            throw Platform::ComError(
                ProjectErrors::ItemFileUnavailable, QStringLiteral("cvProj.Save"),
                QStringLiteral("The file of attachment \"%1\" of the project has gone missing "
                               "since the project was loaded, so it cannot be saved: %2")
                    .arg(FunctionLibrary::GetFileName(attachment->Filename()), attachment->Filename()));
    for (const auto& site : *WebSites())
        site->checkBeforeSave();
    if (m_defaultTemplate)
        m_defaultTemplate->checkFilesPresent();
}

// The order of these calls is the file format, and the reader must follow it step by step. The
// file passed in has to be m_file, because the tasks, components and web sites are written to
// m_file directly.
void Project::WriteFileData(File& file) {
    file.setDisplayProgress(m_displayProgress);
    file.setKeyData(QString());
    file.WriteStr(ProjectFile::Header);
    // The header goes out under other key data than the rest, so the switch must stay exactly
    // between the header and the version numbers.
    file.setKeyData(fileKey());
    file.WriteInt(ProjectFile::VersionMajor);
    file.WriteInt(ProjectFile::VersionMinor);
    file.WriteDouble(now());
    // Two zeros that hold their place in the layout; dropping them would shift all that follows.
    file.WriteLong(0);
    file.WriteLong(0);
    writeInfo(file);
    writeThumbnail(file);
    writeAttachments(file);
    writeVariables(file);
    WriteTasks();
    WriteComponents();
    writeEvents(file);
    WriteWebSites();
    writeDefaultTemplate(file);
    // Stays last, since it marks the end of the data.
    file.WriteByte(ProjectFile::EndMarker);
    setDisplayProgress(false);
}

void Project::writeInfo(File& file) {
    // Set before the fields are written, so the project in memory and the file carry the same
    // time.
    m_info.modified = now();
    if (m_info.versionAuto) {
        // Checked before the increment, because going past the largest signed number is undefined
        // behaviour in C++. At 2147483647 the save ends with an overflow error.
        if (m_info.versionRevision == std::numeric_limits<qint32>::max())
            ProjectErrors::raiseOverflow(QStringLiteral("cvProj.Project.WriteFileData"));
        ++m_info.versionRevision;
    }
    const ProjectInfo& info = m_info;
    file.WriteStr(info.guid);
    file.WriteStr(info.clientVersion);
    // These two empty strings keep their place in the layout, as do the zeros and empty strings at
    // the end of the block.
    file.WriteStr(QString());
    file.WriteStr(QString());
    file.WriteLong(info.clientType);
    file.WriteStr(FunctionLibrary::GetUserNameText());
    file.WriteStr(FunctionLibrary::GetComputerNameText());
    // Page count and size are worked out from the sites at each save, not taken from the info.
    file.WriteInt(PageCount());
    file.WriteLong(Size());
    file.WriteBoolean(info.containsProjects);
    file.WriteStr(info.containerGuid);
    file.WriteByte(info.style);
    file.WriteStr(info.name);
    file.WriteStr(info.authorName);
    file.WriteStr(info.authorEMail);
    file.WriteStr(info.authorLocation);
    file.WriteStr(info.description);
    file.WriteInt(info.versionMajor);
    file.WriteInt(info.versionMinor);
    file.WriteLong(info.versionRevision);
    file.WriteBoolean(info.versionAuto);
    file.WriteStr(info.password);
    // The order of the eleven company fields is part of the format. Pointers are listed so that
    // the strings are not copied.
    for (const QString* text :
         {&info.companyName, &info.companyTagLine, &info.companyStreet, &info.companyCity, &info.companyState,
          &info.companyPostal, &info.companyCountry, &info.companyWeb, &info.companyEmail, &info.companyPhone,
          &info.companyFax})
        file.WriteStr(*text);
    file.WriteBoolean(info.emailStatus);
    file.WriteStr(info.mediaFolder);
    file.WriteInt(info.pageNumber);
    file.WriteStr(info.locale);
    file.WriteByte(info.dateFormat);
    file.WriteStr(info.createdBy);
    file.WriteDouble(info.created);
    file.WriteStr(info.modifiedBy);
    file.WriteDouble(info.modified);
    // Removes the reserved bit in the file only; flags of 13 are written as 5, while m_info keeps
    // 13.
    file.WriteLong(info.userFlags & ~kReservedUserFlag);
    file.WriteInt(0);
    file.WriteInt(0);
    file.WriteLong(0);
    file.WriteLong(0);
    file.WriteStr(QString());
    file.WriteStr(QString());
    file.WriteStr(QString());
}

void Project::writeThumbnail(File& file) {
    file.WriteStr(FunctionLibrary::GetFileName(m_thumbnailFilename));
    const qint32 size = FunctionLibrary::GetFileSize(m_thumbnailFilename);
    // Written even when no bytes follow, so that the reader always finds a size after the name.
    file.WriteLong(size);
    if (size >= 1)
        file.WriteFileData(m_thumbnailFilename);
}

void Project::writeAttachments(File& file) {
    writeBlock(file, *Attachments());
}

void Project::writeVariables(File& file) {
    writeBlock(file, *Variables());
}

void Project::WriteTasks() {
    writeBlock(*m_file, *Tasks());
}

void Project::WriteComponents() {
    writeBlock(*m_file, *Components());
}

void Project::writeEvents(File& file) {
    writeBlock(file, *WHPEvents());
}

void Project::WriteWebSites() {
    writeBlock(*m_file, *WebSites());
}

void Project::writeDefaultTemplate(File& file) {
    // The flag tells the reader whether a page record follows or the end marker comes next.
    file.WriteBoolean(m_defaultTemplate != nullptr);
    if (m_defaultTemplate)
        m_defaultTemplate->WriteRecord(file);
}

// ---- load --------------------------------------------------------------------------------------

qint32 Project::Load(const QString& szFilename) {
    m_errorCode = 0;
    m_errorReason.clear();
    Platform::Err::Clear();
    // A missing file ends the load here, before the project's contents are touched.
    if (!FunctionLibrary::FileExists(szFilename)) {
        m_errorCode = Platform::ErrorNumbers::FileNotFound;
        // The path's own reason comes first. If there is none, a folder is reported as such, and
        // anything else as a name that belongs to no file.
        QString reason = Platform::FileFailure::pathReason(szFilename);
        if (reason.isEmpty())
            reason = QFileInfo(szFilename).isDir()
                         ? Platform::FileFailure::reason(EISDIR, Platform::FileFailure::Access::Read)
                         : QStringLiteral("The name does not belong to a file.");
        Platform::Err::Set(m_errorCode, QStringLiteral("cvProj.Load"), QStringLiteral("File not found"),
                           reason);
        m_errorReason = Platform::Err::Reason();
        return m_errorCode;
    }
    FlagScope busy(m_busy);
    // Starts from the present info, and takeOver copies the info back, so settings that a read
    // does not reach keep their values.
    m_loading = std::make_unique<ProjectContent>(m_info);
    // Tells a finished read from one that never began; in both cases m_errorCode may still be 0.
    m_loadCompleted = false;
    m_file->setFilename(szFilename);
    m_file->ReadFile(*this);
    if (m_errorCode == 0 && !m_loadCompleted) {
        // The store could not open the file or found it empty, and never called the reader.
        m_errorCode =
            Platform::Err::Number() != 0 ? Platform::Err::Number() : ProjectErrors::DamagedProjectFile;
    }
    // On failure the project keeps what it had, and the partly filled content is dropped below.
    if (m_errorCode == 0)
        takeOver(*m_loading);
    else
        m_errorReason = failureReason();
    m_loading.reset();
    return m_errorCode;
}

// The reason the store or the reader gave; the reader's description says itself where the file
// is damaged or that it is no project file.
QString Project::failureReason() const {
    // Takes the most specific text there is: the reason, then the description of a recorded error,
    // then a fixed sentence.
    if (!Platform::Err::Reason().isEmpty())
        return Platform::Err::Reason();
    if (Platform::Err::Number() != 0 && !Platform::Err::Description().isEmpty())
        return Platform::Err::Description();
    return QStringLiteral("The project file is damaged.");
}

void Project::ReadFileData(File& file) {
    // Only Load provides content to fill; a call at another time does nothing.
    if (!m_loading)
        return;
    file.setDisplayProgress(m_displayProgress);
    // These two kinds of exception become an error code here, so they do not pass through m_file's
    // ReadFile, and Load can still tidy up and return the code.
    try {
        ProjectReader(file, m_readHeader, m_workingFolder).read(*m_loading);
        // Reached only when the whole read went through. Err is then cleared so that nothing noted
        // along the way looks like a failure.
        m_loadCompleted = true;
        Platform::Err::Clear();
    } catch (const Platform::ComError& error) {
        m_errorCode = error.number();
        error.record();
    } catch (const std::bad_alloc&) {
        m_errorCode = Platform::ErrorNumbers::OutOfMemory;
        Platform::Err::Set(m_errorCode, QStringLiteral("cvProj.Load"), QStringLiteral("Out of memory"));
    }
    setDisplayProgress(false);
}

// Lists are appended to, not replaced: loading into a project with two sites a file with three
// gives five. Call Clear first when the file should stand alone.
void Project::takeOver(ProjectContent& content) {
    m_info = content.info;
    m_filePageCount = content.filePageCount;
    // The thumbnail and the default template are replaced only when the read brought one;
    // otherwise the project keeps its own.
    if (content.thumbnailRead)
        m_thumbnailFilename = content.thumbnailFilename;
    Attachments()->appendAllFrom(*content.attachments);
    Variables()->appendAllFrom(*content.variables);
    Tasks()->appendAllFrom(*content.tasks);
    Components()->appendAllFrom(*content.components);
    WHPEvents()->appendAllFrom(*content.events);
    WebSites()->appendAllFrom(*content.webSites);
    if (content.defaultTemplate)
        m_defaultTemplate = content.defaultTemplate;
}

} // namespace cvProj
