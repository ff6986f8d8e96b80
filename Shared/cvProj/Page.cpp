/*
 * Stores a web page in the project file and restores it, with the bytes of its HTML file embedded
 * in the record. WriteRecord and ReadRecord mirror each other field by field, so a change to one
 * needs the same change in the other. The page's parent must set the parent folder and media
 * folder name before ReadRecord, which extracts the files there. ReadRecord also notes whether the
 * page came with content, and checkFilesPresent relies on that note before a save. The attachment
 * and form lists are reached through their accessors, which create them on first use.
 */
#include "Page.h"

#include "Attachments.h"
#include "FunctionLibrary/FileFunctions.h"
#include "FunctionLibrary/FolderFunctions.h"
#include "FunctionLibrary/PathFunctions.h"
#include "HtmlForms.h"
#include "ItemId.h"
#include "Platform/ComError.h"
#include "Platform/TreeView.h"
#include "ProjectErrors.h"
#include "ProjectSupport.h"
#include "RecordReader.h"
#include "StoredPath.h"
#include "cvFile/File.h"

#include <QFileInfo>

using cvFile::File;

namespace cvProj {
namespace {

// Node images of the project tree.
constexpr int kImageAttachment = 14;

// Frame pages use images 5 and 6, other styles 3 and 4; the higher of each pair marks the default
// page. A default page that is no frame gets 4.
int pageImage(qint32 style, bool isDefault) {
    if (style == PageStyleConstants::cvFrame)
        return isDefault ? 6 : 5;
    return isDefault ? 4 : 3;
}

// Both texts go in through one arg call, so a "%2" inside a page's name is not taken for the
// placeholder of the path.
[[noreturn]] void raiseMissing(const QString& what, const QString& path) {
    throw Platform::ComError(
        ProjectErrors::ItemFileUnavailable, QStringLiteral("cvProj.Save"),
        QStringLiteral("The file of %1 has gone missing since the project was loaded, so it "
                       "cannot be saved: %2")
            .arg(what, path));
}

} // namespace

Page::Page() = default;
Page::~Page() = default;

std::shared_ptr<Attachments> Page::Attachments() {
    // The type needs its cvProj prefix here, because inside the class the plain name means this
    // method.
    if (!m_attachments)
        m_attachments = std::make_shared<cvProj::Attachments>();
    return m_attachments;
}

std::shared_ptr<HtmlForms> Page::HTMLForms() {
    if (!m_forms)
        m_forms = std::make_shared<cvProj::HtmlForms>();
    return m_forms;
}

void Page::setStyle(qint32 value) {
    m_style = ProjectErrors::toByte(value, QStringLiteral("cvProj.Page.Style"));
}

qint32 Page::Size() {
    // The sum runs in 64 bits, so 2147483647 + 1 reaches toInt32 as 2147483648 instead of wrapping
    // first. Checking after each attachment makes the final cast lossless.
    qint64 size = m_documentWeight;
    for (const auto& attachment : *Attachments())
        size = ProjectErrors::toInt32(size + attachment->Size(), QStringLiteral("cvProj.Page.Size"));
    return static_cast<qint32>(size);
}

qint32 Page::elementCount(quint8 yElement) const {
    switch (yElement) {
    case ElementCodes::ActiveX:
        return m_activeXCount;
    case ElementCodes::Forms:
        return m_formCount;
    case ElementCodes::Images:
        return m_imageCount;
    case ElementCodes::Java:
        return m_javaCount;
    case ElementCodes::PlugIns:
        return m_plugInCount;
    case ElementCodes::Scripts:
        return m_scriptCount;
    case ElementCodes::Videos:
        return m_videoCount;
    default:
        return 0;
    }
}

void Page::rebaseID(const QString& oldPrefix, const QString& newPrefix) {
    // With W0001 replaced by W0002, W0001P0003 becomes W0002P0003. An ID with another start stays
    // as it is.
    if (m_id.startsWith(oldPrefix))
        m_id = newPrefix + m_id.mid(oldPrefix.size());
}

void Page::checkFilesPresent() {
    const QString what = QStringLiteral("page \"%1\" (%2)").arg(m_name, m_id);
    // Only ReadRecord sets this flag. A page made in memory, or one stored without bytes, may
    // therefore lack its file and still be saved.
    if (m_loadedWithContent && !QFileInfo(m_filename).isFile())
        raiseMissing(what, m_filename);
    for (const auto& attachment : *Attachments())
        if (attachment->loadedWithContent() && attachment->embedsFile() &&
            !QFileInfo(attachment->Filename()).isFile())
            raiseMissing(QStringLiteral("attachment \"%1\" of %2")
                             .arg(FunctionLibrary::GetFileName(attachment->Filename()), what),
                         attachment->Filename());
}

// This layout differs from the one ReadRecord takes. Only the name, description, keywords, theme
// name and PICS text are kept; the other fields are still read, since each read moves the file on
// to the next field.
void Page::ReadPageHeader(File& objFile) {
    QString ignoredText;
    quint8 ignoredByte = 0;
    qint16 ignoredInt = 0;
    qint32 ignoredLong = 0;
    objFile.ReadStr(m_name);
    objFile.ReadStr(m_description);
    objFile.ReadStr(m_keywords);
    objFile.ReadStr(m_themeName);
    objFile.ReadBinary(ignoredText, 4);
    objFile.ReadStr(ignoredText);
    objFile.ReadStr(m_pics);
    objFile.ReadByte(ignoredByte);
    for (int i = 0; i < 2; ++i)
        objFile.ReadInt(ignoredInt);
    for (int i = 0; i < 2; ++i)
        objFile.ReadLong(ignoredLong);
    for (int i = 0; i < 3; ++i)
        objFile.ReadStr(ignoredText);
}

void Page::WriteRecord(File& file) {
    file.WriteStr(m_id);
    // Only the bare file name is stored; the folder comes from the page's parent when the record
    // is read.
    file.WriteStr(FunctionLibrary::GetFileName(m_filename));
    file.WriteStr(m_description);
    file.WriteBoolean(m_visible);
    file.WriteBoolean(m_default);
    file.WriteStr(m_keywords);
    file.WriteStr(m_name);
    file.WriteStr(m_pics);
    file.WriteLong(m_documentWeight);
    file.WriteByte(m_style);
    file.WriteStr(m_themeName);
    file.WriteStr(m_themeFilename);
    file.WriteDouble(m_created);
    file.WriteStr(m_createdBy);
    file.WriteDouble(m_modified);
    file.WriteStr(m_modifiedBy);
    // The order of this list is part of the format: ReadRecord takes the ten counts back in the
    // same order.
    for (const qint32 count : {m_characterCount, m_wordCount, m_keywordCount, m_activeXCount, m_formCount,
                               m_imageCount, m_javaCount, m_plugInCount, m_scriptCount, m_videoCount})
        file.WriteLong(count);

    // The size goes ahead of the bytes because the reader needs it to know how much to extract. It
    // is written even when no bytes follow.
    const qint32 size = FunctionLibrary::GetFileSize(m_filename);
    file.WriteLong(size);
    if (size > 0)
        file.WriteFileData(m_filename);

    const QString source = QStringLiteral("cvProj.Page.WriteRecord");
    const auto attachments = Attachments();
    // The count is stored in 16 bits, so a list of more than 32767 attachments raises an error
    // here instead of storing a wrong count.
    file.WriteInt(ProjectErrors::toInt16(attachments->Count(), source));
    for (const auto& attachment : *attachments)
        attachment->WriteRecord(file);
    const auto forms = HTMLForms();
    file.WriteInt(ProjectErrors::toInt16(forms->Count(), source));
    for (const auto& form : *forms)
        form->WriteRecord(file);
}

void Page::ReadRecord(RecordReader& in) {
    // The stored ID is read only to get past it; the page keeps the ID it already has.
    in.Str("ID");
    // Held in a local because a default page in server mode gets another name below, before the
    // file is extracted.
    QString name = in.Str("file name");
    m_description = in.Str("Description");
    m_visible = in.Boolean("Visible");
    m_default = in.Boolean("Default");
    m_keywords = in.Str("Keywords");
    m_name = in.Str("Name");
    m_pics = in.Str("PICS");
    m_documentWeight = in.Long("DocumentWeight");
    m_style = in.Byte("Style");
    m_themeName = in.Str("ThemeName");
    m_themeFilename = in.Str("ThemeFilename");
    m_created = in.Double("Created");
    m_createdBy = in.Str("CreatedBy");
    m_modified = in.Double("Modified");
    m_modifiedBy = in.Str("ModifiedBy");
    m_characterCount = in.Long("CharacterCount");
    m_wordCount = in.Long("WordCount");
    m_keywordCount = in.Long("KeywordCount");
    m_activeXCount = in.Long("ActiveXCount");
    m_formCount = in.Long("FormCount");
    m_imageCount = in.Long("ImageCount");
    m_javaCount = in.Long("JavaCount");
    m_plugInCount = in.Long("PlugInCount");
    m_scriptCount = in.Long("ScriptCount");
    m_videoCount = in.Long("VideoCount");

    // A server keeps every default page under one name.
    if (ProjectSupport::Mode() == ProjectModeConstants::cvServer && m_default)
        name = ProjectSupport::DefaultPageName() + QLatin1Char('.') + ProjectSupport::HTMLFileExt();
    const qint32 size = in.Long("page file size");
    m_filename = in.Extract(m_parentFolder, name, size);
    // Remembers that bytes came with the record, so that a later save can tell a lost file from a
    // page that had none.
    m_loadedWithContent = size > 0 && !name.isEmpty();

    const int attachmentCount = in.Count("attachment count", Attachment::MinRecordBytes);
    QString mediaFolder;
    if (!m_parentFolder.isEmpty()) {
        // A path that StoredPath::below refuses becomes an empty text here and is reported as a
        // path failure. Without a parent folder this step is skipped and the attachments receive
        // an empty media folder.
        mediaFolder = StoredPath::below(m_parentFolder, m_mediaFolderName).value_or(QString());
        if (mediaFolder.isEmpty())
            in.failPath(QStringLiteral("the media folder \"%1\" leads outside %2")
                            .arg(m_mediaFolderName, m_parentFolder));
        FunctionLibrary::CreateFolderIfMissing(mediaFolder);
    }
    const auto attachments = Attachments();
    for (int i = 1; i <= attachmentCount; ++i) {
        // The place lasts for one pass of the loop and counts from 1, so it names the attachment
        // being read.
        RecordReader::Place place(in, QStringLiteral("attachment %1").arg(i));
        attachments->Add()->ReadRecord(in, mediaFolder);
    }

    // Files before version 2.1 hold no form count. Reading one from them would consume bytes of
    // whatever follows the page.
    const int formCount =
        ProjectSupport::FileVersionAtLeast(2, 1) ? in.Count("form count", HtmlForm::MinRecordBytes) : 0;
    const auto forms = HTMLForms();
    for (int i = 1; i <= formCount; ++i) {
        RecordReader::Place place(in, QStringLiteral("form %1").arg(i));
        forms->Add()->ReadRecord(in);
    }
}

void Page::DisplayNode(Platform::TreeView& tree, const QString& parentKey, bool bShowAttachments) {
    // Only the last segment is added to the parent's key: W0001F0002 and a page ending in P0003
    // give W0001F0002P0003.
    const QString key = parentKey + ItemId::lastSegment(m_id);
    tree.Add(parentKey, key, m_name, pageImage(m_style, m_default));
    tree.SetExpanded(key, true);
    tree.SetTag(key, m_filename);
    // In a tree with checkboxes, a tick marks a page with unsaved changes.
    if (tree.Checkboxes())
        tree.SetChecked(key, m_isDirty);
    if (bShowAttachments)
        DisplayNodes(tree, key);
}

void Page::DisplayNodes(Platform::TreeView& tree, const QString& pageKey) {
    int position = 0;
    for (const auto& attachment : *Attachments()) {
        ++position;
        // Attachments are numbered by position from 1, so the second one below W0001P0003 gets
        // W0001P0003A0002. Removing an attachment shifts the keys of those after it at the next
        // display.
        const QString key = pageKey + QStringLiteral("A%1").arg(position, 4, 10, QLatin1Char('0'));
        tree.Add(pageKey, key, FunctionLibrary::GetFileName(attachment->Filename()), kImageAttachment);
    }
}

} // namespace cvProj
