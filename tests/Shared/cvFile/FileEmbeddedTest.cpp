// Embedded files: copied in and out in chunks, names confined to the working folder.
#include "FileTestSupport.h"

#include "support/TestEnvironment.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QtEndian>
#include <csignal>
#include <sys/resource.h>

using cvFile::File;

namespace {

using namespace FileTesting;
using TamselTest::readFile;
using TamselTest::writeFile;

// Written behind the embedded bytes. If the reader consumes one byte too few or too many, the Long
// it reads next no longer matches.
constexpr qint32 kSentinel = 0x5EC0FFEE;

// The first bytes are 0, 131, 6. The product alone would repeat every 256 bytes; adding i / 251
// shifts it, so byte 256 is 1 and not 0 again. Chunks that are swapped, repeated or dropped
// therefore show up in a comparison.
QByteArray pattern(qint64 size) {
    QByteArray bytes(size, Qt::Uninitialized);
    for (qint64 i = 0; i < size; ++i)
        bytes[i] = static_cast<char>((i * 131 + i / 251) & 0xFF);
    return bytes;
}

QByteArray longBytes(qint32 value) {
    QByteArray bytes(4, '\0');
    qToLittleEndian(value, bytes.data());
    return bytes;
}

class FileEmbeddedTest : public TamselTest::EnvironmentTest {
protected:
    QString storePath = env->path(QStringLiteral("store/embedded.bin"));
    // Ends in a slash, because the tests append file names to it directly.
    QString workingFolder = env->path(QStringLiteral("deep/work/"));

    FileEmbeddedTest() { QDir().mkpath(workingFolder); }

    // A store holding one embedded record (name, length, bytes) followed by a sentinel Long.
    void writeRecord(const QString& name, qint32 length, const QByteArray& bytes) {
        // Latin-1 yields one byte per character, which keeps the length prefix equal to the number
        // of bytes that follow.
        QByteArray store = longBytes(static_cast<qint32>(name.size())) + name.toLatin1() + longBytes(length) +
                           bytes + longBytes(kSentinel);
        writeFile(storePath, store);
    }

    // Reads the record back and returns the name written back; checks that the reader stays in step.
    QString readRecord(Recorded* recorded = nullptr) {
        // ReadFileData takes the stored name and changes it in place: to the path of the extracted
        // file, or to an empty string if the name is refused. The lambda captures name by
        // reference, so that result outlives the callback and is returned.
        File file;
        file.setFilename(storePath);
        file.setWorkingFolder(workingFolder);
        LambdaOwner owner;
        QString name;
        owner.onRead = [&](File& f) {
            qint32 length = 0;
            f.ReadStr(name);
            f.ReadLong(length);
            f.ReadFileData(name, length);
            // Taken before the next read, so that it shows what ReadFileData itself left behind.
            if (recorded)
                *recorded = Recorded::now();
            qint32 sentinel = 0;
            f.ReadLong(sentinel);
            EXPECT_EQ(sentinel, kSentinel) << "the reader lost its place";
        };
        file.ReadFile(owner);
        // Without this check, a callback that never ran would skip the sentinel test and return an
        // empty name, which some tests expect.
        EXPECT_EQ(owner.readCalls, 1);
        return name;
    }

    QStringList filesUnder(const QString& folder) const {
        QStringList files;
        // Hidden files and system entries, such as dangling links, are listed too, so that nothing
        // an extraction leaves behind goes unnoticed. Sorting makes the result independent of the
        // order on disk.
        QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
        while (it.hasNext())
            files.append(QDir(folder).relativeFilePath(it.next()));
        files.sort();
        return files;
    }
};

TEST_F(FileEmbeddedTest, ChunkBoundariesRoundTrip) {
    // The sizes lie on and next to multiples of the 32767-byte chunk: 65534 is exactly two chunks
    // and 65535 needs a third. 100000 takes three full chunks and a remainder of 1699 bytes.
    for (const qint64 size : {qint64(0), qint64(1), qint64(32766), qint64(32767), qint64(32768),
                              qint64(65534), qint64(65535), qint64(100000)}) {
        SCOPED_TRACE(size);
        const QByteArray content = pattern(size);
        const QString source = env->path(QStringLiteral("source.dat"));
        writeFile(source, content);

        File file;
        file.setFilename(storePath);
        // The total that progress is measured against. It has to match the bytes copied for the
        // last report to be 100.
        file.setDataSize(static_cast<qint32>(size));
        file.setDisplayProgress(true);
        QList<qint16> reports;
        // The connection stays in place for the whole round, so it collects the reports of writing
        // and then, once the list is cleared, those of reading.
        QObject::connect(&file, &File::FileProgressChanged, [&](qint16 p) { reports.append(p); });
        LambdaOwner owner;
        owner.onWrite = [&](File& f) {
            f.WriteLong(static_cast<qint32>(size));
            f.WriteFileData(source);
            f.WriteLong(kSentinel);
        };
        file.WriteFile(owner);

        // The raw bytes, unchanged, between the size and the next field.
        EXPECT_EQ(readFile(storePath), longBytes(static_cast<qint32>(size)) + content + longBytes(kSentinel));
        // One report per chunk; an empty remainder reports nothing.
        EXPECT_EQ(reports.size(), (size + 32766) / 32767);
        if (size > 0) {
            EXPECT_EQ(reports.last(), 100);
        }

        // Passed in as a bare name and expected back as a path inside the working folder. The
        // owner's write callback stays set, but ReadFile uses only onRead.
        QString name = QStringLiteral("out.dat");
        reports.clear();
        owner.onRead = [&](File& f) {
            qint32 length = 0;
            qint32 sentinel = 0;
            f.ReadLong(length);
            f.ReadFileData(name, length);
            EXPECT_EQ(Recorded::now(), kNothing);
            f.ReadLong(sentinel);
            EXPECT_EQ(sentinel, kSentinel);
        };
        file.setWorkingFolder(workingFolder);
        // The folder is reused for every size, so a file left from an earlier round could
        // otherwise make the existence check pass or fail wrongly.
        QFile::remove(workingFolder + QStringLiteral("out.dat"));
        file.setDisplayProgress(true);
        file.ReadFile(owner);
        EXPECT_EQ(reports.size(), (size + 32766) / 32767) << "extraction reports every chunk too";
        EXPECT_EQ(QFileInfo(name).absoluteFilePath(),
                  QFileInfo(workingFolder + QStringLiteral("out.dat")).absoluteFilePath());
        // A size of 0 creates no file.
        EXPECT_EQ(QFileInfo::exists(name), size > 0);
        if (size > 0) {
            EXPECT_EQ(readFile(name), content);
        }
    }
}

// Without progress each file is copied in one step: the files land whole between the fields
// written around them, also when the store grows past the point where its start is handed to the
// disk while the rest is still written.
TEST_F(FileEmbeddedTest, FilesCopiedInOneStepLandBetweenTheirFields) {
    // 5242887 bytes, deliberately no round number, so the last part of the copy is an incomplete
    // block.
    const QByteArray large = pattern(5 * 1024 * 1024 + 7);
    const QByteArray small = pattern(3);
    const QString largeSource = env->path(QStringLiteral("large.dat"));
    const QString smallSource = env->path(QStringLiteral("small.dat"));
    writeFile(largeSource, large);
    writeFile(smallSource, small);

    File file;
    file.setFilename(storePath);
    LambdaOwner owner;
    owner.onWrite = [&](File& f) {
        f.WriteStr(QStringLiteral("head"));
        f.WriteLong(static_cast<qint32>(large.size()));
        f.WriteFileData(largeSource);
        f.WriteLong(static_cast<qint32>(small.size()));
        f.WriteFileData(smallSource);
        // The same source again, this time with no length before it: WriteFileData adds no field
        // of its own, so these bytes follow the small file directly.
        f.WriteFileData(largeSource);
        f.WriteLong(kSentinel);
    };
    file.WriteFile(owner);

    const QByteArray expected = longBytes(4) + "head" + longBytes(static_cast<qint32>(large.size())) + large +
                                longBytes(3) + small + large + longBytes(kSentinel);
    const QByteArray stored = readFile(storePath);
    EXPECT_EQ(stored.size(), expected.size());
    // Compared inside EXPECT_TRUE because EXPECT_EQ would print both arrays of about 10 MB on a
    // mismatch. The size check above still gives a readable first hint.
    EXPECT_TRUE(stored == expected) << "the bytes differ from the fields and files as written";
}

TEST_F(FileEmbeddedTest, MissingSourceWritesNothing) {
    File file;
    file.setFilename(storePath);
    LambdaOwner owner;
    owner.onWrite = [&](File& f) {
        f.WriteLong(0);
        // Neither a path that does not exist nor an empty one raises an error or leaves bytes, so
        // the two Longs end up side by side. Writing a matching length of 0 is up to the caller.
        f.WriteFileData(env->path(QStringLiteral("no such file")));
        f.WriteFileData(QString());
        f.WriteLong(kSentinel);
    };
    file.WriteFile(owner);
    EXPECT_EQ(readFile(storePath), longBytes(0) + longBytes(kSentinel));
}

TEST_F(FileEmbeddedTest, FolderAsSourceFails) {
    File file;
    file.setFilename(storePath);
    LambdaOwner owner;
    // Unlike a missing source, a folder does exist but cannot be copied as a file, and this raises
    // an error out of WriteFile.
    owner.onWrite = [&](File& f) { f.WriteFileData(workingFolder); };
    try {
        file.WriteFile(owner);
        FAIL() << "no error raised";
    } catch (const Platform::ComError& e) {
        EXPECT_EQ(e.source(), QStringLiteral("cvFile.WriteFileData"));
        EXPECT_EQ(e.description(), QStringLiteral("Error writing file data"));
    }
}

TEST_F(FileEmbeddedTest, HostileNamesWriteNothingOutsideTheWorkingFolder) {
    const QByteArray content = pattern(40000);
    // A file of this name may already exist on the machine, so the test compares its state before
    // and after instead of requiring it to be absent.
    const QByteArray tmpXBefore = readFile(QStringLiteral("/tmp/x"));
    const bool tmpXExisted = QFileInfo::exists(QStringLiteral("/tmp/x"));
    // Covers steps to the parent folder with either separator, absolute paths, a server path, a
    // drive letter and a line break. "sub/../../x" goes down one level first and still ends up
    // outside.
    for (const char* hostile :
         {"..\\..\\x", "/tmp/x", "../x", "sub/../../x", "\\\\server\\x", "C:\\x", "a\nb"}) {
        SCOPED_TRACE(hostile);
        writeRecord(QString::fromLatin1(hostile), static_cast<qint32>(content.size()), content);
        Recorded recorded;
        const QString name = readRecord(&recorded);
        EXPECT_TRUE(name.isEmpty()) << name.toStdString();
        EXPECT_EQ(recorded.number, 52);
        EXPECT_EQ(recorded.source, QStringLiteral("cvFile.ReadFileData"));
        // Looks at the whole test root, not just the working folder, so a file written one or two
        // levels up would be found. The store itself is the only file allowed.
        EXPECT_EQ(filesUnder(env->root()), QStringList{QStringLiteral("store/embedded.bin")});
    }
    EXPECT_EQ(QFileInfo::exists(QStringLiteral("/tmp/x")), tmpXExisted);
    EXPECT_EQ(readFile(QStringLiteral("/tmp/x")), tmpXBefore);
}

TEST_F(FileEmbeddedTest, NamesBelowTheWorkingFolderAreAllowed) {
    // The subfolder must exist beforehand, since extraction does not create folders. The backslash
    // in the stored name is taken as a separator, so the file lands in media and not under a name
    // containing a backslash.
    QDir().mkpath(workingFolder + QStringLiteral("media"));
    writeRecord(QStringLiteral("media\\pic.gif"), 3, "GIF");
    const QString name = readRecord();
    EXPECT_EQ(QFileInfo(name).absoluteFilePath(),
              QFileInfo(workingFolder + QStringLiteral("media/pic.gif")).absoluteFilePath());
    EXPECT_EQ(readFile(name), QByteArray("GIF"));
}

TEST_F(FileEmbeddedTest, NamelessRecordStillConsumesItsBytes) {
    writeRecord(QString(), 5, "12345");
    // Starts with values that differ from kNothing, so the comparison below passes only if the
    // callback really stored a clean state.
    Recorded recorded{1, QStringLiteral("x"), QStringLiteral("x")};
    EXPECT_TRUE(readRecord(&recorded).isEmpty());
    EXPECT_EQ(recorded, kNothing);
    EXPECT_EQ(filesUnder(workingFolder), QStringList());
}

TEST_F(FileEmbeddedTest, LengthBeyondTheFileIsRefusedBeforeWriting) {
    // The claimed length runs past the end: nothing is created, "EOF" is recorded.
    const QString name = QStringLiteral("big.dat");
    // Claims 2147483647 bytes where four follow. Built by hand because writeRecord would add a
    // sentinel, and here nothing can be read after the failure.
    QByteArray store = longBytes(name.size()) + name.toLatin1() + longBytes(0x7FFFFFFF) + "tail";
    writeFile(storePath, store);
    File file;
    file.setFilename(storePath);
    file.setWorkingFolder(workingFolder);
    LambdaOwner owner;
    owner.onRead = [&](File& f) {
        QString n;
        qint32 length = 0;
        f.ReadStr(n);
        f.ReadLong(length);
        f.ReadFileData(n, length);
        EXPECT_EQ(Recorded::now(), pastEnd("ReadFileData"));
        // The four remaining bytes are used up as well, leaving the reader at the end of the file.
        EXPECT_EQ(f.bytesLeft(), 0);
    };
    file.ReadFile(owner);
    EXPECT_EQ(filesUnder(workingFolder), QStringList());
}

TEST_F(FileEmbeddedTest, UnwritableTargetStillConsumesItsBytes) {
    // The folder "missing" does not exist, so the target cannot be created.
    writeRecord(QStringLiteral("missing/x.dat"), 4, "abcd");
    Recorded recorded;
    // The sentinel check inside readRecord shows that the four bytes were skipped although there
    // was nowhere to put them.
    readRecord(&recorded);
    EXPECT_EQ(recorded.number, 75);
    EXPECT_EQ(filesUnder(workingFolder), QStringList());
}

TEST_F(FileEmbeddedTest, ExtractionReplacesAFileOrLinkOfThatName) {
    writeRecord(QStringLiteral("page.htm"), 3, "new");
    // Longer than the new content, so overwriting without shortening the file would leave old text
    // behind "new".
    writeFile(workingFolder + QStringLiteral("page.htm"), "an older and much longer page");
    EXPECT_EQ(readFile(readRecord()), "new");

    // A link of that name is replaced by the file; what it pointed to stays as it was.
    const QString other = workingFolder + QStringLiteral("other.htm");
    writeFile(other, "another page");
    // QFile::link does not replace an existing file, so the page from the first extraction has to
    // go first.
    QFile::remove(workingFolder + QStringLiteral("page.htm"));
    ASSERT_TRUE(QFile::link(other, workingFolder + QStringLiteral("page.htm")));
    EXPECT_EQ(readFile(readRecord()), "new");
    EXPECT_FALSE(QFileInfo(workingFolder + QStringLiteral("page.htm")).isSymLink());
    // Writing through the link would have changed this file instead of replacing the link.
    EXPECT_EQ(readFile(other), "another page");
}

TEST_F(FileEmbeddedTest, TargetThatFillsUpStillConsumesItsBytes) {
    const QByteArray content = pattern(200000);
    // The store must be written before the limit is lowered, because it is itself larger than the
    // limit.
    writeRecord(QStringLiteral("big.dat"), static_cast<qint32>(content.size()), content);
    // Writes beyond the limit fail (EFBIG) instead of ending the process.
    rlimit saved{};
    ::getrlimit(RLIMIT_FSIZE, &saved);
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = saved;
    // Lowers only the soft limit. The hard limit stays as it was, so the process may raise the
    // soft one again afterwards.
    limit.rlim_cur = 65536;
    ::setrlimit(RLIMIT_FSIZE, &limit);
    Recorded recorded;
    readRecord(&recorded);
    ::setrlimit(RLIMIT_FSIZE, &saved);
    // The limit and the signal handler apply to the whole process, so both are put back before the
    // checks and before other tests write files.
    std::signal(SIGXFSZ, previousHandler);
    EXPECT_EQ(recorded.number, 61); // Disk full: the target could not grow
    EXPECT_EQ(recorded.source, QStringLiteral("cvFile.ReadFileData"));
}

} // namespace
