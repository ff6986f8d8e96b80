#pragma once

#include "ProjectConstants.h"
#include "ProjectInfo.h"
#include "cvFile/File.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <memory>

namespace Platform {
class TreeView;
}

namespace cvProj {

class Attachments;
class Components;
class Page;
class PageIDs;
class PageNameMemory;
class Tasks;
class Variables;
class WebSites;
class WHPEvents;
struct ProjectContent;

// The user's whole project: its identity, author and company data, version numbers and dates,
// the web sites with their folders and pages, the project's attachments, merge variables,
// tasks, add-in records, publishing history and default page template, saved and loaded as one
// project file through the typed file store.
//
// Load reads into a separate object and hands the result over only when the whole read has
// succeeded: a file that is not a project file, too old, damaged, or that names paths outside
// the working folder leaves the project as it was and reports a distinct ErrorCode.
class Project : public QObject, public cvFile::FileOwner {
    Q_OBJECT
    Q_PROPERTY(QString Guid READ Guid WRITE setGuid)
    Q_PROPERTY(QString ClientVersion READ ClientVersion WRITE setClientVersion)
    Q_PROPERTY(qint32 ClientType READ ClientType WRITE setClientType)
    Q_PROPERTY(QString UserName READ UserName)
    Q_PROPERTY(QString ComputerName READ ComputerName WRITE setComputerName)
    Q_PROPERTY(qint16 FilePageCount READ FilePageCount)
    Q_PROPERTY(bool ContainsProjects READ ContainsProjects WRITE setContainsProjects)
    Q_PROPERTY(QString ContainerGUID READ ContainerGUID WRITE setContainerGUID)
    Q_PROPERTY(qint32 Style READ Style WRITE setStyle)
    Q_PROPERTY(QString Name READ Name WRITE setName)
    Q_PROPERTY(QString Description READ Description WRITE setDescription)
    Q_PROPERTY(QString AuthorName READ AuthorName WRITE setAuthorName)
    Q_PROPERTY(QString AuthorEMail READ AuthorEMail WRITE setAuthorEMail)
    Q_PROPERTY(QString AuthorLocation READ AuthorLocation WRITE setAuthorLocation)
    Q_PROPERTY(qint16 VersionMajor READ VersionMajor WRITE setVersionMajor)
    Q_PROPERTY(qint16 VersionMinor READ VersionMinor WRITE setVersionMinor)
    Q_PROPERTY(qint32 VersionRevision READ VersionRevision WRITE setVersionRevision)
    Q_PROPERTY(bool VersionAuto READ VersionAuto WRITE setVersionAuto)
    Q_PROPERTY(QString CompanyName READ CompanyName WRITE setCompanyName)
    Q_PROPERTY(QString CompanyTagLine READ CompanyTagLine WRITE setCompanyTagLine)
    Q_PROPERTY(QString CompanyStreet READ CompanyStreet WRITE setCompanyStreet)
    Q_PROPERTY(QString CompanyCity READ CompanyCity WRITE setCompanyCity)
    Q_PROPERTY(QString CompanyState READ CompanyState WRITE setCompanyState)
    Q_PROPERTY(QString CompanyPostal READ CompanyPostal WRITE setCompanyPostal)
    Q_PROPERTY(QString CompanyCountry READ CompanyCountry WRITE setCompanyCountry)
    Q_PROPERTY(QString CompanyWeb READ CompanyWeb WRITE setCompanyWeb)
    Q_PROPERTY(QString CompanyEmail READ CompanyEmail WRITE setCompanyEmail)
    Q_PROPERTY(QString CompanyPhone READ CompanyPhone WRITE setCompanyPhone)
    Q_PROPERTY(QString CompanyFax READ CompanyFax WRITE setCompanyFax)
    Q_PROPERTY(bool EmailStatus READ EmailStatus WRITE setEmailStatus)
    Q_PROPERTY(QString MediaFolder READ MediaFolder WRITE setMediaFolder)
    Q_PROPERTY(qint16 PageNumber READ PageNumber WRITE setPageNumber)
    Q_PROPERTY(QString Locale READ Locale WRITE setLocale)
    Q_PROPERTY(qint32 DateFormat READ DateFormat WRITE setDateFormat)
    Q_PROPERTY(QString CreatedBy READ CreatedBy WRITE setCreatedBy)
    Q_PROPERTY(double Created READ Created WRITE setCreated)
    Q_PROPERTY(QString ModifiedBy READ ModifiedBy WRITE setModifiedBy)
    Q_PROPERTY(double Modified READ Modified WRITE setModified)
    Q_PROPERTY(qint32 UserFlags READ UserFlags WRITE setUserFlags)
    Q_PROPERTY(qint32 SkillLevel READ SkillLevel WRITE setSkillLevel)
    Q_PROPERTY(QString ThumbnailFilename READ ThumbnailFilename WRITE setThumbnailFilename)
    Q_PROPERTY(QString WorkingFolder READ WorkingFolder WRITE setWorkingFolder)
    Q_PROPERTY(bool IsCreated READ IsCreated WRITE setIsCreated)
    Q_PROPERTY(bool IsDirty READ IsDirty WRITE setIsDirty)
    Q_PROPERTY(bool IsCreatedByStartwell READ IsCreatedByStartwell WRITE setIsCreatedByStartwell)
    Q_PROPERTY(bool Busy READ Busy WRITE setBusy)
    Q_PROPERTY(bool SaveInProgress READ SaveInProgress)
    Q_PROPERTY(qint32 ReadHeader READ ReadHeader WRITE setReadHeader)
    Q_PROPERTY(qint32 ErrorCode READ ErrorCode)
    Q_PROPERTY(bool DisplayProgress READ DisplayProgress WRITE setDisplayProgress)
    Q_PROPERTY(qint32 Mode READ Mode WRITE setMode)
    Q_PROPERTY(QString HTMLFileExt READ HTMLFileExt WRITE setHTMLFileExt)
    Q_PROPERTY(QString DefaultPageName READ DefaultPageName WRITE setDefaultPageName)
    Q_PROPERTY(QString BaseURL READ BaseURL)

public:
    explicit Project(QObject* parent = nullptr);
    ~Project() override;

    // Records an add-in as a component of the project: 0 when a record was added, -1 for a
    // blank GUID or one that a component already has (compared exactly).
    Q_INVOKABLE qint32 AddComponentInfo(qint32 lStyle, const QString& szGUID, const QString& szName,
                                        const QString& szVersion, const QString& szAuthor,
                                        const QString& szEmail, bool bNotify);

    // The project's collections, each created empty on first use and released by Clear.
    std::shared_ptr<cvProj::Attachments> Attachments();
    std::shared_ptr<cvProj::WebSites> WebSites();
    std::shared_ptr<cvProj::Variables> Variables();
    std::shared_ptr<cvProj::Tasks> Tasks();
    std::shared_ptr<cvProj::Components> Components();
    std::shared_ptr<cvProj::WHPEvents> WHPEvents();

    // The default page template, or none; NewDefaultTemplate makes a new empty one (replacing any).
    std::shared_ptr<Page> DefaultTemplate() const { return m_defaultTemplate; }
    std::shared_ptr<Page> NewDefaultTemplate();

    QString Guid() const { return m_info.guid; }
    void setGuid(const QString& value) { m_info.guid = value; }
    QString ClientVersion() const { return m_info.clientVersion; }
    void setClientVersion(const QString& value) { m_info.clientVersion = value; }
    qint32 ClientType() const { return m_info.clientType; }
    void setClientType(qint32 value) { m_info.clientType = value; }
    // Who saved the file last, on which computer, and its page count then, as read from it. A
    // computer name set here is not written: a save stores the current computer's name.
    QString UserName() const { return m_info.userName; }
    QString ComputerName() const { return m_info.computerName; }
    void setComputerName(const QString& value) { m_info.computerName = value; }
    qint16 FilePageCount() const { return m_filePageCount; }
    bool ContainsProjects() const { return m_info.containsProjects; }
    void setContainsProjects(bool value) { m_info.containsProjects = value; }
    QString ContainerGUID() const { return m_info.containerGuid; }
    void setContainerGUID(const QString& value) { m_info.containerGuid = value; }
    // ProjectStyleConstants, held in 8 bits: a value outside 0..255 raises the overflow error.
    qint32 Style() const { return m_info.style; }
    void setStyle(qint32 value);
    QString Name() const { return m_info.name; }
    void setName(const QString& value) { m_info.name = value; }
    QString Description() const { return m_info.description; }
    void setDescription(const QString& value) { m_info.description = value; }
    QString AuthorName() const { return m_info.authorName; }
    void setAuthorName(const QString& value) { m_info.authorName = value; }
    QString AuthorEMail() const { return m_info.authorEMail; }
    void setAuthorEMail(const QString& value) { m_info.authorEMail = value; }
    QString AuthorLocation() const { return m_info.authorLocation; }
    void setAuthorLocation(const QString& value) { m_info.authorLocation = value; }
    qint16 VersionMajor() const { return m_info.versionMajor; }
    void setVersionMajor(qint16 value) { m_info.versionMajor = value; }
    qint16 VersionMinor() const { return m_info.versionMinor; }
    void setVersionMinor(qint16 value) { m_info.versionMinor = value; }
    // Counted up by one at every save while VersionAuto is true.
    qint32 VersionRevision() const { return m_info.versionRevision; }
    void setVersionRevision(qint32 value) { m_info.versionRevision = value; }
    bool VersionAuto() const { return m_info.versionAuto; }
    void setVersionAuto(bool value) { m_info.versionAuto = value; }
    // Kept and stored (enciphered like every string of the file); the model does not test it.
    QString Password() const { return m_info.password; }
    void setPassword(const QString& value) { m_info.password = value; }
    QString CompanyName() const { return m_info.companyName; }
    void setCompanyName(const QString& value) { m_info.companyName = value; }
    QString CompanyTagLine() const { return m_info.companyTagLine; }
    void setCompanyTagLine(const QString& value) { m_info.companyTagLine = value; }
    QString CompanyStreet() const { return m_info.companyStreet; }
    void setCompanyStreet(const QString& value) { m_info.companyStreet = value; }
    QString CompanyCity() const { return m_info.companyCity; }
    void setCompanyCity(const QString& value) { m_info.companyCity = value; }
    QString CompanyState() const { return m_info.companyState; }
    void setCompanyState(const QString& value) { m_info.companyState = value; }
    QString CompanyPostal() const { return m_info.companyPostal; }
    void setCompanyPostal(const QString& value) { m_info.companyPostal = value; }
    QString CompanyCountry() const { return m_info.companyCountry; }
    void setCompanyCountry(const QString& value) { m_info.companyCountry = value; }
    QString CompanyWeb() const { return m_info.companyWeb; }
    void setCompanyWeb(const QString& value) { m_info.companyWeb = value; }
    QString CompanyEmail() const { return m_info.companyEmail; }
    void setCompanyEmail(const QString& value) { m_info.companyEmail = value; }
    QString CompanyPhone() const { return m_info.companyPhone; }
    void setCompanyPhone(const QString& value) { m_info.companyPhone = value; }
    QString CompanyFax() const { return m_info.companyFax; }
    void setCompanyFax(const QString& value) { m_info.companyFax = value; }
    bool EmailStatus() const { return m_info.emailStatus; }
    void setEmailStatus(bool value) { m_info.emailStatus = value; }
    // Name of the media folder below every page folder; "media" for a new project. A file whose
    // media folder is not empty or one plain name is refused.
    QString MediaFolder() const { return m_info.mediaFolder; }
    void setMediaFolder(const QString& value) { m_info.mediaFolder = value; }
    qint16 PageNumber() const { return m_info.pageNumber; }
    void setPageNumber(qint16 value) { m_info.pageNumber = value; }
    QString Locale() const { return m_info.locale; }
    void setLocale(const QString& value) { m_info.locale = value; }
    // ProjectDateFormatConstants, held in 8 bits: a value outside 0..255 raises the overflow error.
    qint32 DateFormat() const { return m_info.dateFormat; }
    void setDateFormat(qint32 value);
    QString CreatedBy() const { return m_info.createdBy; }
    void setCreatedBy(const QString& value) { m_info.createdBy = value; }
    double Created() const { return m_info.created; }
    void setCreated(double value) { m_info.created = value; }
    QString ModifiedBy() const { return m_info.modifiedBy; }
    void setModifiedBy(const QString& value) { m_info.modifiedBy = value; }
    // Set to the time of every save.
    double Modified() const { return m_info.modified; }
    void setModified(double value) { m_info.modified = value; }
    // Bits 0 to 2 hold SkillLevel; bit 3 is reserved (stored as 0); the others keep their values.
    qint32 UserFlags() const { return m_info.userFlags; }
    void setUserFlags(qint32 value) { m_info.userFlags = value; }
    // UserFlags bits 0 to 2; a value set is limited to 0..7.
    qint32 SkillLevel() const { return m_info.userFlags & 7; }
    void setSkillLevel(qint32 value);
    QString ThumbnailFilename() const { return m_thumbnailFilename; }
    void setThumbnailFilename(const QString& value) { m_thumbnailFilename = value; }
    // The folder into which a load extracts the embedded files; every path read from a project
    // file stays inside it.
    QString WorkingFolder() const { return m_workingFolder; }
    void setWorkingFolder(const QString& value);

    // Flags the program sets and tests; the model only stores them and Clear resets them.
    bool IsCreated() const { return m_isCreated; }
    void setIsCreated(bool value) { m_isCreated = value; }
    bool IsDirty() const { return m_isDirty; }
    void setIsDirty(bool value) { m_isDirty = value; }
    bool IsCreatedByStartwell() const { return m_isCreatedByStartwell; }
    void setIsCreatedByStartwell(bool value) { m_isCreatedByStartwell = value; }

    // True while a Save or Load runs, false again on every way out of them.
    bool Busy() const { return m_busy; }
    void setBusy(bool value) { m_busy = value; }
    bool SaveInProgress() const { return m_saveInProgress; }

    // How far the next Load reads (ProjectReadConstants); Load does not reset it.
    qint32 ReadHeader() const { return m_readHeader; }
    void setReadHeader(qint32 value) { m_readHeader = value; }
    // The outcome of the last Load: 0, or the number of what went wrong.
    qint32 ErrorCode() const { return m_errorCode; }
    // Why the last Load failed, in the user's terms: what the file system said ("There is no
    // permission to use the file or its folder.") or where the file is damaged; "" after a load
    // that succeeded.
    QString ErrorReason() const { return m_errorReason; }

    // Progress reports during the next save or load, by ProjectProgressChanged or to the
    // progress bar when one is set.
    bool DisplayProgress() const { return m_displayProgress; }
    void setDisplayProgress(bool value);
    // An object with "Value" and "Visible" properties (a progress bar); nullptr for none.
    void setProgressBar(QObject* objProgressBar);

    // Shared by every project of the thread.
    qint32 Mode() const;
    void setMode(qint32 value);
    QString HTMLFileExt() const;
    void setHTMLFileExt(const QString& value);
    QString DefaultPageName() const;
    void setDefaultPageName(const QString& value);

    QString BaseURL() const { return QString(); }

    // What the listings of the site's files (SiteFiles::List) remember of its pages' HTML.
    PageNameMemory& PageNames();

    // The IDs of all pages, in one list that every call empties and fills again.
    std::shared_ptr<cvProj::PageIDs> PageIDs();
    Q_INVOKABLE qint16 PageCount();
    Q_INVOKABLE qint32 Size();
    Q_INVOKABLE qint32 WordCount();
    Q_INVOKABLE qint32 ElementCount(quint8 yElement);
    // Removes nothing and returns 0.
    qint32 RemoveByID(QString& strID);

    // Fills the tree with the project, its web sites, folders and pages (and the pages'
    // attachments when asked), keyed by item ID below the root node R0000.
    void Display(Platform::TreeView& tvwExplorer, bool bShowAttachments = false);

    // Writes the project file. Returns 0; a failure raises Platform::ComError (the previous
    // file stays as it was). A page or attachment whose extracted file has gone missing since
    // the load is refused before anything is written.
    Q_INVOKABLE qint32 Save(const QString& szFilename);
    // Reads the project file as far as ReadHeader says; returns ErrorCode and never raises:
    // 53 for a missing file, the store's error for an empty or unreadable one, and the
    // NotAProjectFile, IncompatibleVersion, DamagedProjectFile, PathOutsideWorkingFolder and
    // ItemFileUnavailable errors of ProjectErrors.h. The current error record then describes it.
    Q_INVOKABLE qint32 Load(const QString& szFilename);
    // Resets the project to an empty one (keeping WorkingFolder, DisplayProgress,
    // FilePageCount, the progress bar and the shared values).
    Q_INVOKABLE void Clear();

    // The store's callbacks; meaningful only inside Save and Load.
    void WriteFileData(cvFile::File& file) override;
    void ReadFileData(cvFile::File& file) override;
    // Write the task, web-site and component blocks through the project's store (inside Save).
    void WriteTasks();
    void WriteWebSites();
    void WriteComponents();

signals:
    // A percentage 0 to 100 during Save and Load.
    void ProjectProgressChanged(qint16 iPosition);

private:
    void checkBeforeSave();
    bool holdsAccountData();
    QString failureReason() const;
    void writeInfo(cvFile::File& file);
    void writeThumbnail(cvFile::File& file);
    void writeAttachments(cvFile::File& file);
    void writeVariables(cvFile::File& file);
    void writeEvents(cvFile::File& file);
    void writeDefaultTemplate(cvFile::File& file);
    void takeOver(ProjectContent& content);

    std::unique_ptr<cvFile::File> m_file;
    ProjectInfo m_info;
    qint16 m_filePageCount = 0;
    QString m_thumbnailFilename;
    QString m_workingFolder;
    bool m_isCreated = false;
    bool m_isDirty = false;
    bool m_isCreatedByStartwell = false;
    bool m_busy = false;
    bool m_saveInProgress = false;
    qint32 m_readHeader = 0;
    qint32 m_errorCode = 0;
    QString m_errorReason;
    bool m_displayProgress = false;
    QPointer<QObject> m_progressBar;
    std::shared_ptr<cvProj::Attachments> m_attachments;
    std::shared_ptr<cvProj::WebSites> m_webSites;
    std::shared_ptr<cvProj::Variables> m_variables;
    std::shared_ptr<cvProj::Tasks> m_tasks;
    std::shared_ptr<cvProj::Components> m_components;
    std::shared_ptr<cvProj::WHPEvents> m_events;
    std::shared_ptr<cvProj::PageIDs> m_pageIds;
    std::shared_ptr<Page> m_defaultTemplate;
    std::unique_ptr<PageNameMemory> m_pageNames;
    // What the load in progress reads into; handed over when the read succeeded.
    std::unique_ptr<ProjectContent> m_loading;
    bool m_loadCompleted = false;
};

} // namespace cvProj
