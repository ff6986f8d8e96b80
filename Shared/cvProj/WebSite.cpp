/*
 * Holds one web site's top-level pages and folders and answers questions about the whole tree by
 * going through the pages itself and handing the rest to each folder. Both lists are made on first
 * use, so the other methods reach them through Pages() and Sections(), not through the members.
 * The ID, the working folder and the media folder name must be set before ReadRecord, which passes
 * them down to the pages and folders it makes. WriteRecord and ReadRecord must keep the same field
 * order.
 */
#include "WebSite.h"

#include "PageIDs.h"
#include "Pages.h"
#include "ProjectErrors.h"
#include "RecordReader.h"
#include "Sections.h"
#include "cvFile/File.h"

using cvFile::File;

namespace cvProj {

WebSite::WebSite() = default;
WebSite::~WebSite() = default;

// Inside the class the method's name hides the type, so the type is written cvProj::Sections.
// Callers share ownership of the list.
std::shared_ptr<Sections> WebSite::Sections() {
    if (!m_sections)
        m_sections = std::make_shared<cvProj::Sections>();
    return m_sections;
}

std::shared_ptr<Pages> WebSite::Pages() {
    if (!m_pages)
        m_pages = std::make_shared<cvProj::Pages>();
    return m_pages;
}

void WebSite::PageIDs(cvProj::PageIDs& colPageIDs) {
    for (const auto& page : *Pages())
        if (const auto entry = colPageIDs.Add())
            entry->setID(page->ID());
    for (const auto& section : *Sections())
        section->PageIDs(colPageIDs);
}

qint32 WebSite::WordCount() {
    qint32 words = 0;
    // Each addition is made in 64 bits before toInt32 narrows it, so the sum itself cannot wrap.
    // The folders then add to the same running total.
    for (const auto& page : *Pages())
        words = ProjectErrors::toInt32(qint64(words) + page->WordCount(),
                                       QStringLiteral("cvProj.WebSite.WordCount"));
    for (const auto& section : *Sections())
        section->WordCount(words);
    return words;
}

qint32 WebSite::ElementCount(quint8 yElement) {
    qint32 count = 0;
    for (const auto& page : *Pages())
        count = ProjectErrors::toInt32(qint64(count) + page->elementCount(yElement),
                                       QStringLiteral("cvProj.WebSite.ElementCount"));
    for (const auto& section : *Sections())
        section->ElementCount(yElement, count);
    return count;
}

qint16 WebSite::PageCount() {
    qint16 count = ProjectErrors::toInt16(Pages()->Count(), QStringLiteral("cvProj.WebSite.PageCount"));
    for (const auto& section : *Sections())
        section->PageCount(count);
    return count;
}

qint32 WebSite::Size() {
    qint32 size = 0;
    for (const auto& page : *Pages())
        size = ProjectErrors::toInt32(qint64(size) + page->Size(), QStringLiteral("cvProj.WebSite.Size"));
    for (const auto& section : *Sections())
        section->Size(size);
    return size;
}

void WebSite::renumber(const QString& newID) {
    // Saved before m_id is overwritten, because the pages and folders need both the old and the
    // new ID.
    const QString oldID = m_id;
    m_id = newID;
    for (const auto& page : *Pages())
        page->rebaseID(oldID, newID);
    for (const auto& section : *Sections())
        section->rebaseIDs(oldID, newID);
}

void WebSite::checkBeforeSave() {
    for (const auto& page : *Pages())
        page->checkFilesPresent();
    for (const auto& section : *Sections())
        section->checkBeforeSave(1);
}

void WebSite::WriteRecord(File& file) {
    const QString source = QStringLiteral("cvProj.WebSite.WriteRecord");
    file.WriteStr(m_id);
    file.WriteStr(m_name);
    const auto pages = Pages();
    // The 16-bit count goes ahead of the pages so that ReadRecord knows how many to read.
    file.WriteInt(ProjectErrors::toInt16(pages->Count(), source));
    for (const auto& page : *pages)
        page->WriteRecord(file);
    const auto sections = Sections();
    file.WriteInt(ProjectErrors::toInt16(sections->Count(), source));
    for (const auto& section : *sections)
        section->WriteRecord(file);
}

void WebSite::ReadRecord(RecordReader& in) {
    // The stored ID is read only to move past it; the ID set beforehand stays and heads the IDs
    // below.
    in.Str("ID");
    m_name = in.Str("Name");

    const int pageCount = in.Count("page count", Page::MinRecordBytes);
    const auto pages = Pages();
    for (int i = 1; i <= pageCount; ++i) {
        RecordReader::Place place(in, QStringLiteral("page %1").arg(i));
        const auto page = pages->Add();
        // Add supplies only the page's own part of the ID. The web site's ID, such as W0001, goes
        // in front; renumber relies on that prefix.
        page->setID(m_id + page->ID());
        page->setParentFolder(m_folder);
        page->setMediaFolderName(m_mediaFolderName);
        page->ReadRecord(in);
    }

    const int sectionCount = in.Count("folder count", Section::MinRecordBytes);
    const auto sections = Sections();
    for (int i = 1; i <= sectionCount; ++i) {
        RecordReader::Place place(in, QStringLiteral("folder %1").arg(i));
        const auto section = sections->Add();
        section->setID(m_id + section->ID());
        section->setBaseFolder(m_folder);
        section->setMediaFolderName(m_mediaFolderName);
        // Top-level folders are nesting level 1, the same start as in checkBeforeSave.
        section->ReadRecord(in, 1);
    }
}

void WebSite::DisplayNodes(Platform::TreeView& tree, const QString& key, bool bShowAttachments) {
    for (const auto& page : *Pages())
        page->DisplayNode(tree, key, bShowAttachments);
    for (const auto& section : *Sections())
        section->DisplayNodes(tree, key, bShowAttachments);
}

} // namespace cvProj
