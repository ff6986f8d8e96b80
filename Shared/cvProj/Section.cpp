/*
 * Keeps one folder of a web site with its users, pages and nested folders, and does whole-tree
 * work by recursion: first the folder's own pages, then each nested folder. Totals are added to
 * the caller's variable, which is never reset here. WriteRecord and ReadRecord handle the same
 * fields in the same order, so a change to one needs the matching change in the other. On reading,
 * IDs and folder settings pass from parent to child before the child reads its own record.
 */
#include "Section.h"

#include "FunctionLibrary/FolderFunctions.h"
#include "ItemId.h"
#include "PageIDs.h"
#include "Pages.h"
#include "Platform/ComError.h"
#include "Platform/TreeView.h"
#include "ProjectErrors.h"
#include "RecordReader.h"
#include "Sections.h"
#include "StoredPath.h"
#include "Users.h"
#include "cvFile/File.h"

using cvFile::File;

namespace cvProj {
namespace {

constexpr int kImageFolder = 7;
constexpr int kImageFolderExpanded = 8;

} // namespace

Section::Section() = default;
Section::~Section() = default;

std::shared_ptr<Sections> Section::Sections() {
    // Later calls return this same object. The type needs its cvProj:: prefix below because inside
    // the class the bare name means this method.
    if (!m_sections)
        m_sections = std::make_shared<cvProj::Sections>();
    return m_sections;
}

std::shared_ptr<Users> Section::Users() {
    if (!m_users)
        m_users = std::make_shared<cvProj::Users>();
    return m_users;
}

std::shared_ptr<Pages> Section::Pages() {
    if (!m_pages)
        m_pages = std::make_shared<cvProj::Pages>();
    return m_pages;
}

void Section::setMode(qint32 value) {
    // The conversion raises before the assignment: 40000 is above 32767, so the old mode stays.
    m_mode = ProjectErrors::toInt16(value, QStringLiteral("cvProj.Section.Mode"));
}

void Section::WordCount(qint32& lWords) {
    const QString source = QStringLiteral("cvProj.Section.WordCount");
    // The sum is made in 64 bits and tested before it is stored: 2147483000 plus 1000 raises
    // instead of wrapping to a negative number. After an exception the argument holds the total up
    // to the page before.
    for (const auto& page : *Pages())
        lWords = ProjectErrors::toInt32(qint64(lWords) + page->WordCount(), source);
    for (const auto& section : *Sections())
        section->WordCount(lWords);
}

void Section::PageCount(qint16& iPageCount) {
    // The running total has to fit 16 bits, not just the count of one folder: 32000 pages so far
    // plus 800 here makes 32800, which raises.
    iPageCount = ProjectErrors::toInt16(qint64(iPageCount) + Pages()->Count(),
                                        QStringLiteral("cvProj.Section.PageCount"));
    for (const auto& section : *Sections())
        section->PageCount(iPageCount);
}

void Section::Size(qint32& lSize) {
    const QString source = QStringLiteral("cvProj.Section.Size");
    for (const auto& page : *Pages())
        lSize = ProjectErrors::toInt32(qint64(lSize) + page->Size(), source);
    for (const auto& section : *Sections())
        section->Size(lSize);
}

void Section::ElementCount(quint8 yElement, qint32& lQty) {
    const QString source = QStringLiteral("cvProj.Section.ElementCount");
    for (const auto& page : *Pages())
        lQty = ProjectErrors::toInt32(qint64(lQty) + page->elementCount(yElement), source);
    for (const auto& section : *Sections())
        section->ElementCount(yElement, lQty);
}

void Section::PageIDs(cvProj::PageIDs& colPageIDs) {
    // The IDs come out in tree order, a folder's own pages ahead of those in its nested folders; a
    // page for which Add returns null is passed over.
    for (const auto& page : *Pages())
        if (const auto entry = colPageIDs.Add())
            entry->setID(page->ID());
    for (const auto& section : *Sections())
        section->PageIDs(colPageIDs);
}

void Section::rebaseIDs(const QString& oldPrefix, const QString& newPrefix) {
    // Replacing "ab" with "xyz" turns "abc1" into "xyzc1". An ID without the old prefix stays as
    // it is, but the pages and folders below are visited all the same.
    if (m_id.startsWith(oldPrefix))
        m_id = newPrefix + m_id.mid(oldPrefix.size());
    for (const auto& page : *Pages())
        page->rebaseID(oldPrefix, newPrefix);
    for (const auto& section : *Sections())
        section->rebaseIDs(oldPrefix, newPrefix);
}

void Section::checkBeforeSave(int depth) {
    // Level 64 passes and level 65 raises, the same limit that ReadRecord applies. WriteRecord
    // does not test the depth, so this has to run before it, or a file could be written that
    // cannot be loaded again.
    if (depth > MaxDepth)
        throw Platform::ComError(
            ProjectErrors::DamagedProjectFile, QStringLiteral("cvProj.Save"),
            QStringLiteral("Folder \"%1\" (%2) is nested deeper than %3 levels, which a project "
                           "file cannot hold")
                .arg(m_name, m_id)
                .arg(MaxDepth));
    for (const auto& page : *Pages())
        page->checkFilesPresent();
    for (const auto& section : *Sections())
        section->checkBeforeSave(depth + 1);
}

void Section::WriteRecord(File& file) {
    const QString source = QStringLiteral("cvProj.Section.WriteRecord");
    file.WriteStr(m_id);
    file.WriteStr(m_containedGuid);
    file.WriteStr(m_description);
    file.WriteStr(m_filename);
    file.WriteStr(m_guid);
    file.WriteInt(m_mode);
    file.WriteStr(m_name);
    file.WriteStr(m_workingFolder);
    const auto users = Users();
    // Each count goes in front of its records because ReadRecord needs it to know how many follow.
    // More than 32767 entries raise here instead of being stored as a wrong number.
    file.WriteInt(ProjectErrors::toInt16(users->Count(), source));
    for (const auto& user : *users)
        user->WriteRecord(file);
    const auto pages = Pages();
    file.WriteInt(ProjectErrors::toInt16(pages->Count(), source));
    for (const auto& page : *pages)
        page->WriteRecord(file);
    const auto sections = Sections();
    file.WriteInt(ProjectErrors::toInt16(sections->Count(), source));
    for (const auto& section : *sections)
        section->WriteRecord(file);
}

void Section::ReadRecord(RecordReader& in, int depth) {
    // The stored ID is read only to move past it. The ID that the parent has set stays in force,
    // and the IDs of the pages and folders below are built on it.
    in.Str("ID");
    m_containedGuid = in.Str("ContainedGUID");
    m_description = in.Str("Description");
    m_filename = in.Str("Filename");
    m_guid = in.Str("Guid");
    m_mode = in.Int("Mode");
    m_name = in.Str("Name");
    m_workingFolder = in.Str("WorkingFolder");
    if (!StoredPath::isRelativeFolder(m_workingFolder))
        in.failPath(
            QStringLiteral("the folder path \"%1\" is not a folder below its web site").arg(m_workingFolder));

    const int userCount = in.Count("user count", User::MinRecordBytes);
    const auto users = Users();
    for (int i = 1; i <= userCount; ++i) {
        RecordReader::Place place(in, QStringLiteral("user %1").arg(i));
        users->Add()->ReadRecord(in);
    }

    // Every stored folder path is relative to the web site's folder; parents are read first,
    // so one level is all there is to create.
    QString ownFolder;
    // Without a base folder no directory is created, and the pages get an empty parent folder.
    if (!m_baseFolder.isEmpty()) {
        // A path that does not lie below the base folder gives no value, which becomes an empty
        // string and raises in the next test.
        ownFolder = StoredPath::below(m_baseFolder, m_workingFolder).value_or(QString());
        if (ownFolder.isEmpty())
            in.failPath(
                QStringLiteral("the folder path \"%1\" leads outside %2").arg(m_workingFolder, m_baseFolder));
        // Done before the pages are read, since they receive this folder as their parent folder.
        FunctionLibrary::CreateFolderIfMissing(ownFolder);
    }

    const int pageCount = in.Count("page count", Page::MinRecordBytes);
    const auto pages = Pages();
    for (int i = 1; i <= pageCount; ++i) {
        RecordReader::Place place(in, QStringLiteral("page %1").arg(i));
        const auto page = pages->Add();
        // Add has already given the page an ID of its own; putting the folder's ID in front makes
        // it the full one. In a folder "AB", a page "C" becomes "ABC".
        page->setID(m_id + page->ID());
        page->setParentFolder(ownFolder);
        page->setMediaFolderName(m_mediaFolderName);
        page->ReadRecord(in);
    }

    const int sectionCount = in.Count("folder count", MinRecordBytes);
    // A folder at level 64 may exist but may not hold others. The test also bounds the recursion,
    // however deep a file claims to go.
    if (sectionCount > 0 && depth >= MaxDepth)
        in.fail(QStringLiteral("folders are nested deeper than %1 levels").arg(MaxDepth));
    const auto sections = Sections();
    for (int i = 1; i <= sectionCount; ++i) {
        RecordReader::Place place(in, QStringLiteral("folder %1").arg(i));
        const auto section = sections->Add();
        section->setID(m_id + section->ID());
        // The web site's folder is handed down unchanged, not ownFolder: a nested path such as
        // "\name\sub" already contains its parent's part, which would otherwise appear twice.
        section->setBaseFolder(m_baseFolder);
        section->setMediaFolderName(m_mediaFolderName);
        section->ReadRecord(in, depth + 1);
    }
}

void Section::DisplayNodes(Platform::TreeView& tree, const QString& parentKey, bool bShowAttachments) {
    // The key grows by one ID segment per level, so the same folder gets a different key under a
    // different parent key.
    const QString key = parentKey + ItemId::lastSegment(m_id);
    // The node has to exist before its image and state are set and before the pages and nested
    // folders below are added with its key as their parent.
    tree.Add(parentKey, key, m_name, kImageFolder);
    tree.SetExpandedImage(key, kImageFolderExpanded);
    tree.SetExpanded(key, m_expanded);
    for (const auto& page : *Pages())
        page->DisplayNode(tree, key, bShowAttachments);
    for (const auto& section : *Sections())
        section->DisplayNodes(tree, key, bShowAttachments);
}

} // namespace cvProj
