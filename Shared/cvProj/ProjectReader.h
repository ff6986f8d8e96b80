#pragma once

#include <QString>

namespace cvFile {
class File;
}

namespace cvProj {

class RecordReader;
struct ProjectContent;

// Reads a project file, from its header as far as the read limit says, into a ProjectContent.
// Raises a Platform::ComError at the first thing that is wrong.
class ProjectReader {
public:
    // readHeader is a ProjectReadConstants value; workingFolder receives the embedded files.
    ProjectReader(cvFile::File& file, qint32 readHeader, const QString& workingFolder);

    void read(ProjectContent& content);

private:
    void readHeaderAndVersion(RecordReader& in);
    void readInfo(RecordReader& in, ProjectContent& content);
    void readThumbnail(RecordReader& in, ProjectContent& content);
    void readProjectBlocks(RecordReader& in, ProjectContent& content);
    void readWebSites(RecordReader& in, ProjectContent& content);
    void readDefaultTemplate(RecordReader& in, ProjectContent& content);

    cvFile::File& m_file;
    qint32 m_readHeader;
    QString m_workingFolder;
};

} // namespace cvProj
