/*
 * Loads a project file from front to back into a ProjectContent and stops early where the read
 * limit says so. The order of the reads is the file format: each block begins where the one before
 * it ended, so a field read too many or too few shifts everything after it. One RecordReader
 * serves all steps, and the version stored by the header step decides which later blocks and
 * fields are expected. Errors leave as exceptions and can leave the content partly filled, so it
 * is usable only after read returns.
 */
#include "ProjectReader.h"

#include "Platform/ComError.h"
#include "ProjectConstants.h"
#include "ProjectContent.h"
#include "ProjectErrors.h"
#include "ProjectSupport.h"
#include "RecordReader.h"
#include "StoredPath.h"
#include "cvFile/File.h"
#include "cvSupp/FileKey.h"

using cvSupp::fileKey;

namespace cvProj {
namespace {

[[noreturn]] void raiseNotAProjectFile() {
    throw Platform::ComError(ProjectErrors::NotAProjectFile, QStringLiteral("cvProj.Load"),
                             QStringLiteral("The file is not a project file."));
}

// Reads count records of one block: each is added to the list without a key and reads itself.
template <typename List>
void readBlock(RecordReader& in, List& list, const char* countName, const char* name, qint64 minRecordBytes) {
    // Count returns 0 for a stored count of zero or less, in which case the loop does not run and
    // the list stays empty.
    const int count = in.Count(countName, minRecordBytes);
    for (int i = 1; i <= count; ++i) {
        // Must live until ReadRecord has returned, so that an error inside the third variable is
        // reported under "variable 3"; it is removed again before the next record is named.
        RecordReader::Place place(in, QStringLiteral("%1 %2").arg(QLatin1String(name)).arg(i));
        list.Add()->ReadRecord(in);
    }
}

} // namespace

ProjectReader::ProjectReader(cvFile::File& file, qint32 readHeader, const QString& workingFolder)
    : m_file(file), m_readHeader(readHeader), m_workingFolder(workingFolder) {}

void ProjectReader::read(ProjectContent& content) {
    RecordReader in(m_file);
    readHeaderAndVersion(in);
    readInfo(in, content);
    // The limits are cumulative: cvProjectInfo stops after the information block, cvThumbnail
    // after the thumbnail and cvWHPEvents after the project blocks. A value that matches none of
    // the three reads on to the end.
    if (m_readHeader == ProjectReadConstants::cvProjectInfo)
        return;
    // A 2.5 file has no such block: nothing is read for it, thumbnailRead stays false, and the
    // next block follows the information block directly.
    if (ProjectSupport::FileVersionAtLeast(2, 6))
        readThumbnail(in, content);
    if (m_readHeader == ProjectReadConstants::cvThumbnail)
        return;
    readProjectBlocks(in, content);
    if (m_readHeader == ProjectReadConstants::cvWHPEvents)
        return;
    readWebSites(in, content);
    if (ProjectSupport::FileVersionAtLeast(2, 7))
        readDefaultTemplate(in, content);
}

void ProjectReader::readHeaderAndVersion(RecordReader& in) {
    // The key data is set twice because the header is read under a different setting from the
    // rest. fileKey() has to be in place before the version numbers, the first fields after the
    // header, are read.
    m_file.setKeyData(QString());
    QString header;
    // Read straight from the store and not through in.Str, so that a file too short or of another
    // kind ends in the "not a project file" error below instead of being reported as damaged.
    m_file.ReadStr(header);
    if (header != ProjectFile::Header)
        raiseNotAProjectFile();
    m_file.setKeyData(fileKey());

    RecordReader::Place place(in, QStringLiteral("file header"));
    const qint16 major = in.Int("major version");
    const qint16 minor = in.Int("minor version");
    // Has to come before the first FileVersionAtLeast call, which would otherwise answer for
    // whichever file this thread read before.
    ProjectSupport::setFileVersion(major, minor);
    // The value is dropped, as are those of the reserved fields, but the reads must stay: they
    // move the position on to the next field.
    in.Double("saved");
    if (!ProjectSupport::FileVersionAtLeast(ProjectFile::OldestMajor, ProjectFile::OldestMinor))
        throw Platform::ComError(ProjectErrors::IncompatibleVersion, QStringLiteral("ReadFileData"),
                                 QStringLiteral("Incompatible Project file version."));
    in.Long("reserved");
    in.Long("reserved");
}

void ProjectReader::readInfo(RecordReader& in, ProjectContent& content) {
    RecordReader::Place place(in, QStringLiteral("information block"));
    ProjectInfo& info = content.info;
    info.guid = in.Str("Guid");
    info.clientVersion = in.Str("ClientVersion");
    in.Str("reserved");
    in.Str("reserved");
    info.clientType = in.Long("ClientType");
    info.userName = in.Str("user name");
    info.computerName = in.Str("computer name");
    content.filePageCount = in.Int("page count");
    in.Long("size");
    info.containsProjects = in.Boolean("ContainsProjects");
    info.containerGuid = in.Str("ContainerGUID");
    info.style = in.Byte("Style");
    info.name = in.Str("Name");
    info.authorName = in.Str("AuthorName");
    info.authorEMail = in.Str("AuthorEMail");
    info.authorLocation = in.Str("AuthorLocation");
    info.description = in.Str("Description");
    info.versionMajor = in.Int("VersionMajor");
    info.versionMinor = in.Int("VersionMinor");
    info.versionRevision = in.Long("VersionRevision");
    info.versionAuto = in.Boolean("VersionAuto");
    info.password = in.Str("Password");
    info.companyName = in.Str("CompanyName");
    info.companyTagLine = in.Str("CompanyTagLine");
    info.companyStreet = in.Str("CompanyStreet");
    info.companyCity = in.Str("CompanyCity");
    info.companyState = in.Str("CompanyState");
    info.companyPostal = in.Str("CompanyPostal");
    info.companyCountry = in.Str("CompanyCountry");
    info.companyWeb = in.Str("CompanyWeb");
    info.companyEmail = in.Str("CompanyEmail");
    info.companyPhone = in.Str("CompanyPhone");
    info.companyFax = in.Str("CompanyFax");
    info.emailStatus = in.Boolean("EmailStatus");
    // Tested once the block has been read: an empty name passes, a name that is not one plain part
    // raises. The web sites and the default template receive it later, so the test has to come
    // before them.
    info.mediaFolder = in.Str("MediaFolder");
    info.pageNumber = in.Int("PageNumber");
    info.locale = in.Str("Locale");
    info.dateFormat = in.Byte("DateFormat");
    info.createdBy = in.Str("CreatedBy");
    info.created = in.Double("Created");
    info.modifiedBy = in.Str("ModifiedBy");
    info.modified = in.Double("Modified");
    if (ProjectSupport::FileVersionAtLeast(2, 6)) {
        // Bit 3 is reserved: the file's bit is ignored.
        constexpr qint32 reservedBit = 1 << 3;
        // Bit 3 keeps the value it had in the ProjectInfo that the content was constructed from. A
        // stored 15 over a current 0 gives 7, and a stored 0 over a current 8 gives 8.
        info.userFlags = (in.Long("UserFlags") & ~reservedBit) | (info.userFlags & reservedBit);
    }
    in.Int("reserved");
    in.Int("reserved");
    in.Long("reserved");
    in.Long("reserved");
    in.Str("reserved");
    in.Str("reserved");
    in.Str("reserved");

    // The media folder is one folder below every page folder.
    if (!info.mediaFolder.isEmpty() && !StoredPath::isPlainName(info.mediaFolder))
        in.failPath(QStringLiteral("the media folder \"%1\" is not a plain name").arg(info.mediaFolder));
}

void ProjectReader::readThumbnail(RecordReader& in, ProjectContent& content) {
    RecordReader::Place place(in, QStringLiteral("thumbnail"));
    const QString name = in.Str("name");
    const qint32 size = in.Long("size");
    if (size > 0) {
        // An empty name with a positive size makes Extract skip the data and return an empty
        // string, so the position is right for the next block either way.
        content.thumbnailFilename = in.Extract(m_workingFolder, name, size);
    } else {
        if (!name.isEmpty() && !StoredPath::isPlainName(name))
            in.failPath(QStringLiteral("the file name \"%1\" is not a plain name").arg(name));
        // A record without data has no picture: its name alone would name some file of the
        // current folder, which the next save would read into the project.
        content.thumbnailFilename.clear();
    }
    // Set even when the name ends up empty, which lets the caller tell a file without a picture
    // from one whose thumbnail block was not read at all.
    content.thumbnailRead = true;
}

void ProjectReader::readProjectBlocks(RecordReader& in, ProjectContent& content) {
    // Before version 2.5 the file goes straight on to the variables, and the attachment list stays
    // empty.
    if (ProjectSupport::FileVersionAtLeast(2, 5)) {
        const int count = in.Count("attachment count", Attachment::MinRecordBytes);
        for (int i = 1; i <= count; ++i) {
            RecordReader::Place place(in, QStringLiteral("project attachment %1").arg(i));
            // Needs the working folder as a second argument, which is why attachments do not go
            // through readBlock.
            content.attachments->Add()->ReadRecord(in, m_workingFolder);
        }
    }
    // These four calls follow the order of the blocks in the file and cannot be rearranged.
    readBlock(in, *content.variables, "variable count", "variable", Variable::MinRecordBytes);
    readBlock(in, *content.tasks, "task count", "task", Task::MinRecordBytes);
    readBlock(in, *content.components, "component count", "component", Component::MinRecordBytes);
    readBlock(in, *content.events, "publishing record count", "publishing record", WHPEvent::MinRecordBytes);
}

void ProjectReader::readWebSites(RecordReader& in, ProjectContent& content) {
    const int count = in.Count("web site count", WebSite::MinRecordBytes);
    for (int i = 1; i <= count; ++i) {
        RecordReader::Place place(in, QStringLiteral("web site %1").arg(i));
        const auto site = content.webSites->Add();
        // ReadRecord is given only the reader, so the folder and the media folder name have to be
        // in place before it is called.
        site->setFolder(m_workingFolder);
        site->setMediaFolderName(content.info.mediaFolder);
        site->ReadRecord(in);
    }
}

void ProjectReader::readDefaultTemplate(RecordReader& in, ProjectContent& content) {
    RecordReader::Place place(in, QStringLiteral("default template"));
    // When the flag is false nothing else is read here, and defaultTemplate stays null.
    if (!in.Boolean("present"))
        return;
    auto page = std::make_shared<Page>();
    page->setParentFolder(m_workingFolder);
    page->setMediaFolderName(content.info.mediaFolder);
    page->ReadRecord(in);
    // Assigned only after ReadRecord has returned, so an exception in it leaves defaultTemplate
    // null and not pointing to a half-read page.
    content.defaultTemplate = page;
}

} // namespace cvProj
