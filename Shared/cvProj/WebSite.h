#pragma once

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

// One web site of a project: its top-level pages and folders.
class WebSite {
public:
    // ID, Name and the page and folder counts.
    static constexpr qint64 MinRecordBytes = 2 * 4 + 2 * 2;

    WebSite();
    ~WebSite();

    // Folder of the web site's files in the project's working folder; set by the project
    // before the record is read.
    QString Folder() const { return m_folder; }
    void setFolder(const QString& value) { m_folder = value; }
    // Appends the IDs of every page of the web site.
    void PageIDs(cvProj::PageIDs& colPageIDs);
    qint32 WordCount();
    qint32 ElementCount(quint8 yElement);
    bool Expanded() const { return m_expanded; }
    void setExpanded(bool value) { m_expanded = value; }
    QString ID() const { return m_id; }
    QString Name() const { return m_name; }
    void setID(const QString& value) { m_id = value; }
    void setName(const QString& value) { m_name = value; }
    qint16 PageCount();
    qint32 Size();
    // Created empty on first use.
    std::shared_ptr<cvProj::Sections> Sections();
    std::shared_ptr<cvProj::Pages> Pages();

    QString MediaFolderName() const { return m_mediaFolderName; }
    void setMediaFolderName(const QString& value) { m_mediaFolderName = value; }

    // Gives the web site the ID newID and puts it in front of every ID below it.
    void renumber(const QString& newID);
    // Raises for a file below that has gone missing since the load or for folders nested too deep.
    void checkBeforeSave();

    void WriteRecord(cvFile::File& file);
    void ReadRecord(RecordReader& in);

    // Adds the nodes of the web site's pages and folders below its node, key K.
    void DisplayNodes(Platform::TreeView& tree, const QString& key, bool bShowAttachments);

private:
    QString m_id;
    QString m_name;
    QString m_folder;
    bool m_expanded = false;
    QString m_mediaFolderName;
    std::shared_ptr<cvProj::Pages> m_pages;
    std::shared_ptr<cvProj::Sections> m_sections;
};

} // namespace cvProj
