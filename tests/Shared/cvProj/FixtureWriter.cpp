/*
 * Builds project files for the tests out of a set of options, including ones that are damaged on
 * purpose. Writing starts with a temporary folder and a file store, which is handed the writer and
 * calls back its WriteFileData. That method puts out the header, the version and then block after
 * block, with helpers for the project information, the web site, its folders and its pages. The
 * fields carry no names or tags, so their order, their types and the counts ahead of repeated
 * records are the whole format, and a change here has to match what the loader reads.
 */
#include "FixtureWriter.h"

#include "cvSupp/FileKey.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using cvFile::File;
using cvSupp::fileKey;

namespace ProjectTest {

void writeFixture(const QString& path, const FixtureOptions& options) {
    FixtureWriter(options).write(path);
}

// The source folder must be set before WriteFile, because the callback writes embedded bytes
// there. The temporary folder is deleted when this method returns, so the stored path is good for
// one call. A failed assertion ends this method but not the test that called it.
void FixtureWriter::write(const QString& path) {
    QTemporaryDir sources;
    ASSERT_TRUE(sources.isValid());
    m_sourceFolder = sources.path();
    File file;
    file.setFilename(path);
    file.WriteFile(*this);
}

// The minor number counts just when the major ones are equal: 2.6 is at least 2.5, 2.2 is not, and
// 3.0 is at least 2.7.
bool FixtureWriter::atLeast(qint16 major, qint16 minor) const {
    return m_options.major > major || (m_options.major == major && m_options.minor >= minor);
}

// Embedded bytes go through the store as the real writer sends them: from a file.
void FixtureWriter::writeEmbedded(File& file, const QByteArray& bytes) {
    const QString source = m_sourceFolder + QStringLiteral("/embedded.bin");
    QFile out(source);
    // The same file name serves every embedded item, so it is truncated each time; otherwise a
    // shorter item would keep the tail of a longer one. It is closed before the store reads it, so
    // that the buffered bytes are on disk.
    EXPECT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
    out.write(bytes);
    out.close();
    file.WriteFileData(source);
}

void FixtureWriter::WriteFileData(File& file) {
    // The key data changes between the header and the version, so a reader must switch at the same
    // point. Moving the header below the second call would make it unreadable at the place where
    // the file is recognised.
    file.setKeyData(QString());
    file.WriteStr(m_options.header);
    file.setKeyData(fileKey());
    // The version written here is the one atLeast tests, so the number in the file and the set of
    // fields after it agree.
    file.WriteInt(m_options.major);
    file.WriteInt(m_options.minor);
    file.WriteDouble(40000.5);
    file.WriteLong(0);
    file.WriteLong(0);
    writeInfo(file);
    // A 2.5 file has no thumbnail and goes straight on to the project attachment; a 2.2 file has
    // neither.
    if (atLeast(2, 6)) {
        file.WriteStr(m_options.thumbnailName);
        file.WriteLong(static_cast<qint32>(m_options.thumbnailBytes.size()));
        writeEmbedded(file, m_options.thumbnailBytes);
    }
    if (atLeast(2, 5)) {
        file.WriteInt(1);
        file.WriteStr(m_options.projectAttachmentName);
        file.WriteLong(static_cast<qint32>(m_options.projectAttachmentBytes.size()));
        file.WriteLong(10);
        writeEmbedded(file, m_options.projectAttachmentBytes);
    }
    // Variables.
    file.WriteInt(m_options.variableCount >= 0 ? m_options.variableCount : qint16(1));
    // One variable is written whatever the count before it says. With variableCount set to 30000
    // the loader is promised 30000 records and finds these four strings.
    for (const char* text : {"V-1", "C", "Greeting", "Hello"})
        file.WriteStr(QString::fromLatin1(text));
    // Tasks.
    file.WriteInt(1);
    for (const char* text : {"T-7", "Check links", "Ann", "W0001P0001", "Before publishing"})
        file.WriteStr(QString::fromLatin1(text));
    file.WriteLong(1);
    file.WriteLong(2);
    file.WriteBoolean(true);
    file.WriteDouble(40010.0);
    file.WriteStr(QStringLiteral("Ann"));
    file.WriteDouble(40001.0);
    file.WriteStr(QStringLiteral("Bob"));
    file.WriteDouble(40002.0);
    // Components.
    file.WriteInt(1);
    for (const char* text : {"{ADDIN-1}", "Map", "1.2"})
        file.WriteStr(QString::fromLatin1(text));
    file.WriteLong(3);
    file.WriteStr(QStringLiteral("Maker"));
    file.WriteStr(QStringLiteral("maker@example.org"));
    file.WriteBoolean(true);
    file.WriteDouble(40003.25);
    // Publishing history: one record, mostly empty.
    file.WriteInt(1);
    file.WriteStr(QString());
    file.WriteStr(QString());
    file.WriteStr(QStringLiteral("CAMP"));
    file.WriteLong(4);
    for (int i = 0; i < 2; ++i)
        file.WriteStr(QString());
    file.WriteLong(1);
    // Of the twelve strings just the second is filled, so a reader that slips by one field gets
    // the name in the wrong place.
    for (int i = 0; i < 12; ++i)
        file.WriteStr(i == 1 ? QStringLiteral("Provider") : QString());
    file.WriteLong(0);
    file.WriteSingle(40100.0f);
    file.WriteBoolean(true);
    for (int i = 0; i < 4; ++i)
        file.WriteStr(QString());
    file.WriteInt(2);
    file.WriteLong(1234);
    file.WriteLong(-60);
    file.WriteDouble(40004.0);

    writeWebSite(file);
    // The flag says that a page record follows. It has the same layout as a site's page, but with
    // empty attachment and form lists.
    if (atLeast(2, 7)) {
        file.WriteBoolean(true);
        writePage(file, QStringLiteral("P0001"), QStringLiteral("template.htm"), QByteArrayLiteral("<html/>"),
                  false);
    }
    // The end marker is one byte and the last thing written, which lets a test remove it by
    // cutting a single byte.
    file.WriteByte(255);
}

void FixtureWriter::writeInfo(File& file) {
    file.WriteStr(QStringLiteral("{GUID-FIXTURE}"));
    file.WriteStr(QStringLiteral("2.0.1"));
    file.WriteStr(QString());
    file.WriteStr(QString());
    file.WriteLong(3);
    file.WriteStr(QStringLiteral("writer"));
    file.WriteStr(QStringLiteral("workstation"));
    file.WriteInt(2);
    file.WriteLong(0);
    file.WriteBoolean(false);
    file.WriteStr(QString());
    file.WriteByte(1);
    file.WriteStr(m_options.name);
    file.WriteStr(QStringLiteral("Ann Author"));
    file.WriteStr(QStringLiteral("ann@example.org"));
    file.WriteStr(QStringLiteral("Town"));
    file.WriteStr(QStringLiteral("A fixture project"));
    file.WriteInt(1);
    file.WriteInt(2);
    file.WriteLong(3);
    file.WriteBoolean(true);
    file.WriteStr(QStringLiteral("secret"));
    // The strings run from company-0 to company-10, each different, so that swapped or shifted
    // fields can be told apart.
    for (int i = 0; i < 11; ++i)
        file.WriteStr(QStringLiteral("company-%1").arg(i));
    file.WriteBoolean(true);
    file.WriteStr(m_options.mediaFolder);
    file.WriteInt(7);
    file.WriteStr(QStringLiteral("1033"));
    file.WriteByte(2);
    file.WriteStr(QStringLiteral("Ann"));
    file.WriteDouble(39000.0);
    file.WriteStr(QStringLiteral("Bob"));
    file.WriteDouble(39500.0);
    // Older versions go from the last date straight to the two integers below; writing the flags
    // for them would shift all that follows.
    if (atLeast(2, 6))
        file.WriteLong(m_options.userFlags);
    file.WriteInt(0);
    file.WriteInt(0);
    file.WriteLong(0);
    file.WriteLong(0);
    for (int i = 0; i < 3; ++i)
        file.WriteStr(QString());
}

void FixtureWriter::writePage(File& file, const QString& id, const QString& fileName, const QByteArray& bytes,
                              bool withExtras) {
    file.WriteStr(id);
    file.WriteStr(fileName);
    file.WriteStr(QStringLiteral("Description of ") + fileName);
    file.WriteBoolean(true);
    file.WriteBoolean(true);
    file.WriteStr(QStringLiteral("keywords"));
    file.WriteStr(QStringLiteral("Page ") + fileName);
    file.WriteStr(QString());
    file.WriteLong(static_cast<qint32>(bytes.size()));
    file.WriteByte(0);
    file.WriteStr(QString());
    file.WriteStr(QString());
    file.WriteDouble(39000.0);
    file.WriteStr(QStringLiteral("Ann"));
    file.WriteDouble(39001.0);
    file.WriteStr(QStringLiteral("Bob"));
    for (qint32 i = 1; i <= 10; ++i)
        file.WriteLong(i);
    // The size appears a second time directly ahead of the bytes. Both come from the same array,
    // so they agree.
    file.WriteLong(static_cast<qint32>(bytes.size()));
    writeEmbedded(file, bytes);
    // A page without extras still needs its two zero counts, for attachments and forms; without
    // them the next record would be read as a count.
    if (!withExtras) {
        file.WriteInt(0);
        file.WriteInt(0);
        return;
    }
    file.WriteInt(1);
    file.WriteStr(m_options.attachmentName);
    file.WriteLong(static_cast<qint32>(m_options.attachmentBytes.size()));
    file.WriteLong(0);
    writeEmbedded(file, m_options.attachmentBytes);
    file.WriteInt(1);
    file.WriteStr(QStringLiteral("contact"));
    file.WriteInt(0);
    for (int i = 0; i < 3; ++i)
        file.WriteStr(QString());
    for (int i = 0; i < 6; ++i)
        file.WriteBoolean(i == 1);
    file.WriteInt(1);
    file.WriteStr(QStringLiteral("email"));
    file.WriteInt(50);
    file.WriteInt(1);
    file.WriteBoolean(true);
}

// Writes a chain of folders by calling itself, with the page in the deepest one. For a depth of 2,
// \Docs holds no page and one folder, and \Docs\F2 holds one page and no folder. The level must
// start at or below folderDepth, since the recursion ends when the two are equal.
void FixtureWriter::writeFolder(File& file, int level, const QString& workingFolder) {
    file.WriteStr(QStringLiteral("F9999"));
    file.WriteStr(QString());
    file.WriteStr(QString());
    file.WriteStr(QStringLiteral("F%1").arg(level));
    file.WriteStr(QString());
    file.WriteInt(0);
    file.WriteStr(QStringLiteral("Folder %1").arg(level));
    file.WriteStr(workingFolder);
    file.WriteInt(0);
    const bool deepest = level == m_options.folderDepth;
    file.WriteInt(deepest ? 1 : 0);
    if (deepest)
        writePage(file, QStringLiteral("P0005"), m_options.nestedPageFileName, m_options.nestedPageBytes,
                  false);
    file.WriteInt(deepest ? 0 : 1);
    if (!deepest)
        writeFolder(file, level + 1, workingFolder + QStringLiteral("\\F%1").arg(level + 1));
}

void FixtureWriter::writeWebSite(File& file) {
    file.WriteInt(1);
    file.WriteStr(QStringLiteral("W0007"));
    file.WriteStr(QStringLiteral("Main site"));
    file.WriteInt(1);
    writePage(file, QStringLiteral("W0007P0003"), m_options.pageFileName, m_options.pageBytes, true);
    // With a depth of 0 a zero count is written and writeFolder is not called, as it would run
    // past its end condition.
    file.WriteInt(m_options.folderDepth > 0 ? 1 : 0);
    if (m_options.folderDepth > 0)
        writeFolder(file, 1, m_options.folderWorkingFolder);
}

} // namespace ProjectTest
