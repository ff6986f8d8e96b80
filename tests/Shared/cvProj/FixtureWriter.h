#pragma once

#include "cvFile/File.h"

#include <QByteArray>
#include <QString>

namespace ProjectTest {

// What a fixture project file holds. The defaults give a small project of the chosen version:
// one project attachment, one variable, task, component and publishing record, one web site
// with a page (its HTML file, one attachment and a form with a field) and a chain of folders
// whose deepest one holds a second page, a thumbnail and a default template. Fields a version
// does not have are left out, as that version's writer did.
struct FixtureOptions {
    qint16 major = 2;
    qint16 minor = 7;
    QString header = QStringLiteral("Corvana Tamsel Project");
    QString name = QStringLiteral("Fixture");
    qint32 userFlags = 5;
    QString mediaFolder = QStringLiteral("media");
    QString thumbnailName = QStringLiteral("thumb.png");
    QByteArray thumbnailBytes = QByteArrayLiteral("PNG-bytes");
    QString projectAttachmentName = QStringLiteral("notify.xml");
    QByteArray projectAttachmentBytes = QByteArrayLiteral("<notify/>");
    QString pageFileName = QStringLiteral("index.htm");
    QByteArray pageBytes = QByteArrayLiteral("<html><body>Home</body></html>");
    QString attachmentName = QStringLiteral("logo.gif");
    QByteArray attachmentBytes = QByteArrayLiteral("GIF89a-logo");
    // Stored paths of the folder chain: "\Docs", "\Docs\F2", ... unless the first is replaced.
    QString folderWorkingFolder = QStringLiteral("\\Docs");
    int folderDepth = 1;
    QString nestedPageFileName = QStringLiteral("about.htm");
    QByteArray nestedPageBytes = QByteArrayLiteral("<html><body>About</body></html>");
    // A count written in place of the variable block's real count (-1: the real one).
    qint16 variableCount = -1;
};

// Writes project files field by field through the file store, the way each version's own
// writer laid them out.
class FixtureWriter : public cvFile::FileOwner {
public:
    explicit FixtureWriter(FixtureOptions options) : m_options(std::move(options)) {}

    // Writes the file; fails the calling test when it cannot.
    void write(const QString& path);

    void WriteFileData(cvFile::File& file) override;

private:
    bool atLeast(qint16 major, qint16 minor) const;
    void writeInfo(cvFile::File& file);
    void writeEmbedded(cvFile::File& file, const QByteArray& bytes);
    void writePage(cvFile::File& file, const QString& id, const QString& fileName, const QByteArray& bytes,
                   bool withExtras);
    void writeFolder(cvFile::File& file, int level, const QString& workingFolder);
    void writeWebSite(cvFile::File& file);

    FixtureOptions m_options;
    QString m_sourceFolder;
};

// Writes a fixture file with these options.
void writeFixture(const QString& path, const FixtureOptions& options);

} // namespace ProjectTest
