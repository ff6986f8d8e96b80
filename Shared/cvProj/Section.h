#pragma once

#include "ProjectConstants.h"

#include <QString>
#include <memory>

namespace cvFile {
class File;
}

namespace Platform {
class TreeView;
}

namespace cvProj {

class PageIDs;
class Pages;
class RecordReader;
class Sections;
class Users;

// A folder of a web site: pages, nested folders to any depth (up to MaxDepth in a project file)
// and a list of users. WorkingFolder is the folder's path below its web site's folder in the
// stored "\" form: "\name" directly below the web site, "\name\sub" for a nested folder.
class Section {
public:
    // Seven strings, the mode and the user, page and folder counts.
    static constexpr qint64 MinRecordBytes = 7 * 4 + 2 + 3 * 2;
    // Deepest nesting of folders a project file may hold; deeper files are refused as damaged.
    static constexpr int MaxDepth = 64;

    Section();
    ~Section();

    // Adds the words, pages, sizes or one element count of every page below to the argument.
    void WordCount(qint32& lWords);
    void PageCount(qint16& iPageCount);
    void Size(qint32& lSize);
    void ElementCount(quint8 yElement, qint32& lQty);
    // Appends the IDs of every page below.
    void PageIDs(cvProj::PageIDs& colPageIDs);

    QString Guid() const { return m_guid; }
    void setGuid(const QString& value) { m_guid = value; }
    QString Description() const { return m_description; }
    void setDescription(const QString& value) { m_description = value; }
    QString Filename() const { return m_filename; }
    void setFilename(const QString& value) { m_filename = value; }
    QString ContainedGUID() const { return m_containedGuid; }
    void setContainedGUID(const QString& value) { m_containedGuid = value; }
    bool Expanded() const { return m_expanded; }
    void setExpanded(bool value) { m_expanded = value; }
    QString WorkingFolder() const { return m_workingFolder; }
    void setWorkingFolder(const QString& value) { m_workingFolder = value; }
    // SectionModeConstants, held in 16 bits: a value outside that range raises the overflow error.
    qint32 Mode() const { return m_mode; }
    void setMode(qint32 value);

    // Created empty on first use.
    std::shared_ptr<cvProj::Sections> Sections();
    std::shared_ptr<cvProj::Users> Users();
    std::shared_ptr<cvProj::Pages> Pages();

    QString ID() const { return m_id; }
    void setID(const QString& value) { m_id = value; }
    QString Name() const { return m_name; }
    void setName(const QString& value) { m_name = value; }

    // Folder of the web site the folder belongs to, and the name of the media folders; set by
    // the parent before the record is read.
    QString BaseFolder() const { return m_baseFolder; }
    void setBaseFolder(const QString& value) { m_baseFolder = value; }
    QString MediaFolderName() const { return m_mediaFolderName; }
    void setMediaFolderName(const QString& value) { m_mediaFolderName = value; }

    // Replaces the leading oldPrefix of the IDs of the folder and everything below it.
    void rebaseIDs(const QString& oldPrefix, const QString& newPrefix);
    // Raises for a page file or attachment below that has gone missing since the load, and for
    // folders nested deeper than a project file may hold (depth is this folder's level, 1 below
    // a web site).
    void checkBeforeSave(int depth);

    void WriteRecord(cvFile::File& file);
    // Reads the record of a folder at nesting level depth (1 directly below a web site).
    void ReadRecord(RecordReader& in, int depth);

    // Adds the folder's node below parentKey, then its pages and nested folders.
    void DisplayNodes(Platform::TreeView& tree, const QString& parentKey, bool bShowAttachments);

private:
    QString m_id;
    QString m_containedGuid;
    QString m_description;
    QString m_filename;
    QString m_guid;
    qint16 m_mode = 0;
    QString m_name;
    QString m_workingFolder;
    bool m_expanded = false;
    QString m_baseFolder;
    QString m_mediaFolderName;
    std::shared_ptr<cvProj::Users> m_users;
    std::shared_ptr<cvProj::Pages> m_pages;
    std::shared_ptr<cvProj::Sections> m_sections;
};

} // namespace cvProj
