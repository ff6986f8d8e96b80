#pragma once

#include "ProjectConstants.h"

#include <QString>

namespace cvFile {
class File;
}

namespace cvProj {

class RecordReader;

// A file that belongs to a page or to the whole project. An attachment whose save mode asks
// for it carries its file's bytes inside the project file; reading the record extracts them
// into the owner's folder again.
class Attachment {
public:
    // The name, the size and the mode.
    static constexpr qint64 MinRecordBytes = 4 + 4 + 4;

    QString Filename() const { return m_filename; }
    void setFilename(const QString& value) { m_filename = value; }
    qint32 Size() const { return m_size; }
    void setSize(qint32 value) { m_size = value; }
    qint32 Mode() const { return m_mode; }
    void setMode(qint32 value) { m_mode = value; }
    qint32 Save() const { return m_save; }
    void setSave(qint32 value) { m_save = value; }

    // Whether the record carries the file's bytes: system and user attachments both do.
    bool embedsFile() const;
    // Whether the attachment came from a project file with bytes that were extracted to
    // Filename, so that losing that file would lose its content.
    bool loadedWithContent() const { return m_loadedWithContent; }

    void WriteRecord(cvFile::File& file) const;
    // Reads the record and extracts the bytes into folder.
    void ReadRecord(RecordReader& in, const QString& folder);

private:
    QString m_filename;
    qint32 m_size = 0;
    qint32 m_mode = 0;
    qint32 m_save = 0;
    bool m_loadedWithContent = false;
};

} // namespace cvProj
