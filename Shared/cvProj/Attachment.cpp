/*
 * Writes an attachment to a project file and reads it back, with the file's bytes following the
 * name, size and mode when there are any.
 */
#include "Attachment.h"

#include "FunctionLibrary/FileFunctions.h"
#include "FunctionLibrary/PathFunctions.h"
#include "RecordReader.h"
#include "StoredPath.h"
#include "cvFile/File.h"

using cvFile::File;

namespace cvProj {

bool Attachment::embedsFile() const {
    return m_save == AttachmentSaveConstants::cvSave ||
           m_save == AttachmentSaveConstants::cvUnknownAttachment;
}

void Attachment::WriteRecord(File& file) const {
    file.WriteStr(FunctionLibrary::GetFileName(m_filename));
    // Measured at save time rather than taken from m_size; 0 means no bytes follow the mode.
    const qint32 size = embedsFile() ? FunctionLibrary::GetFileSize(m_filename) : 0;
    file.WriteLong(size);
    file.WriteLong(m_mode);
    if (size > 0)
        file.WriteFileData(m_filename);
}

void Attachment::ReadRecord(RecordReader& in, const QString& folder) {
    const QString name = in.Str("file name");
    const qint32 size = in.Long("size");
    m_mode = in.Long("Mode");
    m_filename = in.Extract(folder, name, size);
    m_size = size;
    // The save mode is not in the record, so each attachment read gets cvSave.
    m_save = AttachmentSaveConstants::cvSave;
    m_loadedWithContent = size > 0 && !name.isEmpty();
}

} // namespace cvProj
