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

class Attachments;
class HtmlForms;
class RecordReader;

// One page of a web site or folder, or the project's default page template. The page's HTML
// file travels inside the project file: the record embeds the file's bytes and reading it
// extracts them into the page's folder again.
class Page {
public:
    // Ten strings, two flags, the document weight, the style, two dates, ten statistics, the
    // embedded file's size and the attachment and form counts.
    static constexpr qint64 MinRecordBytes = 10 * 4 + 2 + 4 + 1 + 2 * 8 + 10 * 4 + 4 + 2 + 2;

    Page();
    ~Page();

    // Created empty on first use.
    std::shared_ptr<cvProj::Attachments> Attachments();
    std::shared_ptr<cvProj::HtmlForms> HTMLForms();

    QString Filename() const { return m_filename; }
    void setFilename(const QString& value) { m_filename = value; }
    // Held in memory only.
    QString HTML() const { return m_html; }
    void setHTML(const QString& value) { m_html = value; }
    QString FrameHTML() const { return m_frameHtml; }
    void setFrameHTML(const QString& value) { m_frameHtml = value; }
    double Created() const { return m_created; }
    void setCreated(double value) { m_created = value; }
    QString CreatedBy() const { return m_createdBy; }
    void setCreatedBy(const QString& value) { m_createdBy = value; }
    bool IsDirty() const { return m_isDirty; }
    void setIsDirty(bool value) { m_isDirty = value; }
    double Modified() const { return m_modified; }
    void setModified(double value) { m_modified = value; }
    QString ModifiedBy() const { return m_modifiedBy; }
    void setModifiedBy(const QString& value) { m_modifiedBy = value; }
    // PageStyleConstants, held in 8 bits: a value outside 0..255 raises the overflow error.
    qint32 Style() const { return m_style; }
    void setStyle(qint32 value);

    qint32 CharacterCount() const { return m_characterCount; }
    void setCharacterCount(qint32 value) { m_characterCount = value; }
    qint32 WordCount() const { return m_wordCount; }
    void setWordCount(qint32 value) { m_wordCount = value; }
    qint32 KeywordCount() const { return m_keywordCount; }
    void setKeywordCount(qint32 value) { m_keywordCount = value; }
    qint32 ActiveXCount() const { return m_activeXCount; }
    void setActiveXCount(qint32 value) { m_activeXCount = value; }
    qint32 FormCount() const { return m_formCount; }
    void setFormCount(qint32 value) { m_formCount = value; }
    qint32 ImageCount() const { return m_imageCount; }
    void setImageCount(qint32 value) { m_imageCount = value; }
    qint32 JavaCount() const { return m_javaCount; }
    void setJavaCount(qint32 value) { m_javaCount = value; }
    qint32 PlugInCount() const { return m_plugInCount; }
    void setPlugInCount(qint32 value) { m_plugInCount = value; }
    qint32 ScriptCount() const { return m_scriptCount; }
    void setScriptCount(qint32 value) { m_scriptCount = value; }
    qint32 VideoCount() const { return m_videoCount; }
    void setVideoCount(qint32 value) { m_videoCount = value; }

    bool Visible() const { return m_visible; }
    void setVisible(bool value) { m_visible = value; }
    bool Default() const { return m_default; }
    void setDefault(bool value) { m_default = value; }
    // DocumentWeight plus the sizes of the attachments.
    qint32 Size();
    qint32 DocumentWeight() const { return m_documentWeight; }
    void setDocumentWeight(qint32 value) { m_documentWeight = value; }
    QString ThemeName() const { return m_themeName; }
    void setThemeName(const QString& value) { m_themeName = value; }
    QString ThemeFilename() const { return m_themeFilename; }
    void setThemeFilename(const QString& value) { m_themeFilename = value; }
    QString Name() const { return m_name; }
    void setName(const QString& value) { m_name = value; }
    QString Keywords() const { return m_keywords; }
    void setKeywords(const QString& value) { m_keywords = value; }
    QString ID() const { return m_id; }
    void setID(const QString& value) { m_id = value; }
    QString Description() const { return m_description; }
    void setDescription(const QString& value) { m_description = value; }
    QString PICS() const { return m_pics; }
    void setPICS(const QString& value) { m_pics = value; }

    // Reads a page description block from the current position of objFile (no part of the
    // program writes that layout; kept for callers that have such a block).
    void ReadPageHeader(cvFile::File& objFile);

    // Folder into which the page file is extracted on load, and the name of the media folder
    // below it that receives the attachments; set by the page's parent before the record is read.
    QString ParentFolder() const { return m_parentFolder; }
    void setParentFolder(const QString& value) { m_parentFolder = value; }
    QString MediaFolderName() const { return m_mediaFolderName; }
    void setMediaFolderName(const QString& value) { m_mediaFolderName = value; }

    // One of the statistics by its element code (ElementCodes); 0 for any other code.
    qint32 elementCount(quint8 yElement) const;
    // Replaces the leading oldPrefix of the ID by newPrefix.
    void rebaseID(const QString& oldPrefix, const QString& newPrefix);
    // Raises when a file that was extracted on load (the page's or an attachment's) has gone
    // missing, since saving would store the item empty.
    void checkFilesPresent();

    void WriteRecord(cvFile::File& file);
    void ReadRecord(RecordReader& in);

    // Adds the page's node below parentKey (and its attachments when asked).
    void DisplayNode(Platform::TreeView& tree, const QString& parentKey, bool bShowAttachments);
    // Adds the attachment nodes below the page's node.
    void DisplayNodes(Platform::TreeView& tree, const QString& pageKey);

private:
    QString m_id;
    QString m_filename;
    QString m_name;
    QString m_description;
    QString m_keywords;
    QString m_pics;
    bool m_visible = false;
    bool m_default = false;
    quint8 m_style = 0;
    QString m_themeName;
    QString m_themeFilename;
    double m_created = 0;
    QString m_createdBy;
    double m_modified = 0;
    QString m_modifiedBy;
    qint32 m_documentWeight = 0;
    qint32 m_characterCount = 0;
    qint32 m_wordCount = 0;
    qint32 m_keywordCount = 0;
    qint32 m_activeXCount = 0;
    qint32 m_formCount = 0;
    qint32 m_imageCount = 0;
    qint32 m_javaCount = 0;
    qint32 m_plugInCount = 0;
    qint32 m_scriptCount = 0;
    qint32 m_videoCount = 0;
    QString m_html;
    QString m_frameHtml;
    bool m_isDirty = false;
    QString m_parentFolder;
    QString m_mediaFolderName;
    bool m_loadedWithContent = false;
    std::shared_ptr<cvProj::Attachments> m_attachments;
    std::shared_ptr<cvProj::HtmlForms> m_forms;
};

} // namespace cvProj
