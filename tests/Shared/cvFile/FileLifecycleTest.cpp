// Opening, calling the owner back, failures of whole saves and loads, and progress.
#include "FileTestSupport.h"

#include "Platform/ComError.h"
#include "Platform/SaveFile.h"
#include "support/TestEnvironment.h"
#include "support/WaitUntil.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QThread>
#include <cstdio>

using cvFile::File;
using cvFile::FileOwner;

namespace {

using namespace FileTesting;
using Platform::ComError;
using TamselTest::readFile;
using TamselTest::writeFile;

// Follows whole loads and saves from opening to the end, including those that fail or are cut off.
// A load reports through the global error record and switches the progress display off; a save
// throws and leaves the display setting as it was. The owner callbacks run while the file is open,
// which is where the tests look at file numbers, start nested calls and raise errors. The last
// group interrupts a save, in this process or by killing a child process that runs this same
// program, and checks that the previous file is untouched.
class FileLifecycleTest : public TamselTest::EnvironmentTest {
protected:
    QString folder = env->path(QStringLiteral("files/"));
    // Built from folder, which has to be declared first because members are initialised in the
    // order of declaration.
    QString path = folder + QStringLiteral("store.bin");
};

TEST_F(FileLifecycleTest, ReadFileOfMissingOrEmptyFileDoesNotCallTheOwner) {
    writeFile(folder + QStringLiteral("empty.bin"), QByteArray());
    struct Case {
        const char* name;
        QString filename;
        QString description;
    };
    const Case cases[] = {
        {"missing", folder + QStringLiteral("missing.bin"), QStringLiteral("File not found")},
        {"no name", QString(), QStringLiteral("File not found")},
        {"empty", folder + QStringLiteral("empty.bin"), QString()},
    };
    for (const Case& c : cases) {
        File file;
        file.setFilename(c.filename);
        file.setDisplayProgress(true);
        LambdaOwner owner;
        // The planted number 1 differs from the expected one, so a ReadFile that recorded nothing
        // would be noticed. The progress display is switched on for the same purpose.
        Platform::Err::Set(1, QStringLiteral("earlier"), QStringLiteral("earlier"));
        file.ReadFile(owner);
        EXPECT_EQ(owner.readCalls, 0) << c.name;
        EXPECT_EQ(Recorded::now(),
                  (Recorded{kErrorOpening, QStringLiteral("cvFile.ReadFile"), c.description}))
            << c.name;
        EXPECT_FALSE(file.DisplayProgress()) << c.name;
    }
}

TEST_F(FileLifecycleTest, ReadFileOfAFolderRecordsAnOpeningError) {
    File file;
    file.setFilename(folder);
    LambdaOwner owner;
    file.ReadFile(owner);
    EXPECT_EQ(owner.readCalls, 0);
    // A folder gets a different description from a missing file, although the error number is the
    // same.
    EXPECT_EQ(Recorded::now(), (Recorded{kErrorOpening, QStringLiteral("cvFile.ReadFile"),
                                         QStringLiteral("Error opening file")}));
}

TEST_F(FileLifecycleTest, WhatTheOwnerLeavesIsWhatReadFileReports) {
    // Four bytes are exactly one Long, so in the second case below the first read succeeds and the
    // second fails.
    writeFile(path, "abcd");
    struct Case {
        const char* name;
        std::function<void(File&)> read;
        Recorded expected;
    };
    // ReadFile lets no exception through in these cases. A ComError is recorded with its own
    // number, source and description. Any other standard exception here becomes 0x80004005 with
    // ReadFile as the source and its what() text as the description. When the owner reads nothing,
    // the error planted before the call must be gone.
    const Case cases[] = {
        {"nothing read", [](File&) {}, kNothing},
        {"last read failed",
         [](File& f) {
             qint32 v;
             f.ReadLong(v);
             f.ReadLong(v);
         },
         pastEnd("ReadLong")},
        {"owner raised",
         [](File&) {
             throw ComError(0x80040203, QStringLiteral("Owner.Load"), QStringLiteral("bad record"));
         },
         Recorded{static_cast<qint32>(0x80040203), QStringLiteral("Owner.Load"),
                  QStringLiteral("bad record")}},
        {"owner threw something else", [](File&) { throw std::runtime_error("broken"); },
         Recorded{static_cast<qint32>(0x80004005), QStringLiteral("cvFile.ReadFile"),
                  QStringLiteral("broken")}},
    };
    for (const Case& c : cases) {
        File file;
        file.setFilename(path);
        file.setDisplayProgress(true);
        LambdaOwner owner;
        owner.onRead = c.read;
        Platform::Err::Set(1, QStringLiteral("earlier"), QStringLiteral("earlier"));
        file.ReadFile(owner);
        EXPECT_EQ(owner.readCalls, 1) << c.name;
        EXPECT_EQ(Recorded::now(), c.expected) << c.name;
        EXPECT_FALSE(file.DisplayProgress()) << c.name;
    }
}

TEST_F(FileLifecycleTest, OwnerWithoutAReadCallbackIsRecorded) {
    writeFile(path, "abcd");
    // Overriding the write callback alone is enough to compile, so a missing read callback shows
    // up at run time, as a recorded error.
    struct WriteOnlyOwner : FileOwner {
        void WriteFileData(File&) override {}
    } owner;
    File file;
    file.setFilename(path);
    file.ReadFile(owner);
    EXPECT_EQ(Recorded::now().number, 438);
}

TEST_F(FileLifecycleTest, WriteFileThatCannotOpenRaisesAndDoesNotCallTheOwner) {
    // A missing folder, no name at all and a folder in place of a file all raise the same number
    // and description, before the owner is called.
    for (const QString& filename : {folder + QStringLiteral("no/such/folder/x.bin"), QString(), folder}) {
        File file;
        file.setFilename(filename);
        LambdaOwner owner;
        try {
            file.WriteFile(owner);
            ADD_FAILURE() << "no error raised for " << filename.toStdString();
        } catch (const ComError& e) {
            EXPECT_EQ(e.number(), kErrorOpening);
            EXPECT_EQ(e.source(), QStringLiteral("cvFile.WriteFile"));
            EXPECT_EQ(e.description(), QStringLiteral("Error opening file"));
        }
        EXPECT_EQ(owner.writeCalls, 0);
    }
}

TEST_F(FileLifecycleTest, WriteFileReplacesALongerFileAndKeepsDisplayProgress) {
    // The old content is much longer than the new, so any part of it that stayed would make the
    // file longer than the four bytes expected below.
    writeFile(path, QByteArray(1000, 'x'));
    File file;
    file.setFilename(path);
    file.setDisplayProgress(true);
    LambdaOwner owner;
    owner.onWrite = [](File& f) { f.WriteLong(1); };
    file.WriteFile(owner);
    EXPECT_EQ(owner.writeCalls, 1);
    EXPECT_EQ(readFile(path), hex("01000000"));
    // A load would have switched this off; a save does not.
    EXPECT_TRUE(file.DisplayProgress());
}

TEST_F(FileLifecycleTest, FileNumberIsFreeAndOnlyHeldWhileOpen) {
    File outer;
    File inner;
    outer.setFilename(path);
    inner.setFilename(folder + QStringLiteral("inner.bin"));
    EXPECT_EQ(outer.FileNumber(), QStringLiteral("0"));
    LambdaOwner innerOwner;
    QString innerNumber;
    innerOwner.onWrite = [&](File& f) { innerNumber = f.FileNumber(); };
    LambdaOwner outerOwner;
    QString outerNumber;
    // The inner save runs while the outer file is still open, so both numbers are in use at once
    // and must differ. They have to be copied inside the callbacks, since FileNumber is "0" again
    // once a file is closed.
    outerOwner.onWrite = [&](File& f) {
        outerNumber = f.FileNumber();
        inner.WriteFile(innerOwner);
    };
    outer.WriteFile(outerOwner);
    EXPECT_GT(outerNumber.toInt(), 0);
    EXPECT_GT(innerNumber.toInt(), 0);
    EXPECT_NE(outerNumber, innerNumber);
    EXPECT_EQ(outer.FileNumber(), QStringLiteral("0"));
}

TEST_F(FileLifecycleTest, SecondSaveOrLoadWhileOneRunsIsRefused) {
    writeFile(path, "abcd");
    File file;
    file.setFilename(path);
    LambdaOwner nested;
    LambdaOwner owner;
    // The refused calls report in their usual ways: WriteFile throws and ReadFile records. The
    // Long written after them shows that the running save goes on undisturbed, which gives the
    // bytes 01000000 02000000.
    owner.onWrite = [&](File& f) {
        f.WriteLong(1);
        EXPECT_THROW(f.WriteFile(nested), ComError);
        f.ReadFile(nested);
        EXPECT_EQ(Recorded::now().number, 55);
        f.WriteLong(2);
    };
    file.WriteFile(owner);
    EXPECT_EQ(nested.writeCalls + nested.readCalls, 0);
    EXPECT_EQ(readFile(path), hex("0100000002000000"));
}

// ---- a save that fails half-way ----------------------------------------------------------------

const char* const kChildTarget = "TAMSEL_FILE_TEST_CHILD_TARGET";
// The child prints this word when its half is written, and the parent waits for it before killing
// the child.
const char* const kHalfWay = "half-way";

// Writes half of a large file through the store, says so, and waits to be killed.
void writeHalfAndWait(File& f, const QString& source) {
    f.WriteStr(QStringLiteral("new header"));
    // The source holds 1 MiB, so eight copies make 8 MiB, well over the 4 MiB that the parent
    // looks for.
    for (int i = 0; i < 8; ++i)
        f.WriteFileData(source);
    std::fputs(kHalfWay, stdout);
    std::fputs("\n", stdout);
    // Standard output to a pipe is buffered, so without the flush the parent could wait in vain.
    std::fflush(stdout);
    // 600 pauses of 100 ms make one minute, so a child whose parent has gone does not stay around
    // for good.
    for (int i = 0; i < 600; ++i)
        QThread::msleep(100);
    // Returning normally would complete the save and replace the target; the exception makes it
    // fail instead.
    throw ComError(1, QStringLiteral("child"), QStringLiteral("was not killed"));
}

// Run only as the child process of the killed-save case below.
TEST(FileSaveChild, WritesHalfAndWaitsToBeKilled) {
    // The parent sets this variable for the child. In an ordinary run of all tests it is absent
    // and the test is skipped.
    const QString target = qEnvironmentVariable(kChildTarget);
    if (target.isEmpty())
        GTEST_SKIP() << "runs only as a child process";
    // The parent creates the source under this same name, so the two places must agree.
    const QString source = target + QStringLiteral(".source");
    File file;
    file.setFilename(target);
    LambdaOwner owner;
    owner.onWrite = [&](File& f) { writeHalfAndWait(f, source); };
    file.WriteFile(owner);
}

// The size of the largest file that process pid has open in folder, other than the source.
qint64 bytesBeingWritten(qint64 pid, const QString& folder) {
    qint64 largest = 0;
    // Each entry here is a link to a file the process has open. A file without a name appears too,
    // and its size can be taken through the link. The result stays 0 when nothing matches.
    const QDir fds(QStringLiteral("/proc/%1/fd").arg(pid));
    for (const QFileInfo& fd : fds.entryInfoList(QDir::Files | QDir::System | QDir::NoDotAndDotDot)) {
        const QString target = fd.symLinkTarget();
        // The links show resolved paths, so the folder has to be resolved as well before the two
        // are compared. The source lies in the same folder and may be open, hence the exclusion by
        // its ending.
        if (target.startsWith(QDir(folder).canonicalPath()) && !target.endsWith(QStringLiteral(".source")))
            largest = qMax(largest, QFileInfo(fd.filePath()).size());
    }
    return largest;
}

// An exception still lets the store tidy up in this process, whereas a killed process gets no
// chance to. The third kind also makes the child use a temporary file with a name, which outlives
// the process.
enum class Interruption { OwnerThrows, ProcessKilled, ProcessKilledWithoutUnnamedFiles };

// Our temporary files for project.ctp in folder.
QStringList leftoversOf(const QString& folder) {
    QStringList found;
    // Hidden names are listed too, so that a temporary file beginning with a dot is not
    // overlooked.
    for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden))
        if (Platform::SaveFile::isTemporaryFor(name, QStringLiteral("project.ctp")))
            found.append(name);
    return found;
}

struct InterruptionCase {
    const char* name;
    Interruption how;
};

class FileInterruptedSaveTest : public TamselTest::EnvironmentTest,
                                public ::testing::WithParamInterface<InterruptionCase> {};

TEST_P(FileInterruptedSaveTest, PreviousFileStaysByteForByte) {
    const QString folder = env->path(QStringLiteral("save/"));
    const QString target = folder + QStringLiteral("project.ctp");
    QByteArray previous;
    // The bytes run through a pattern of all 256 values (i = 37 gives 259, stored as 3), so lost
    // or shifted content would not compare equal.
    for (int i = 0; i < 5000; ++i)
        previous.append(static_cast<char>(i * 7));
    writeFile(target, previous);
    writeFile(target + QStringLiteral(".source"), QByteArray(1 << 20, 'n'));

    if (GetParam().how == Interruption::OwnerThrows) {
        File file;
        file.setFilename(target);
        LambdaOwner owner;
        // The error comes after more than a megabyte has been written, so the store has real work
        // to undo. WriteFile must pass it on with number, source and description unchanged.
        owner.onWrite = [&](File& f) {
            f.WriteStr(QStringLiteral("new header"));
            f.WriteFileData(target + QStringLiteral(".source"));
            throw ComError(0x80040207, QStringLiteral("Owner.Save"), QStringLiteral("half-way"));
        };
        try {
            file.WriteFile(owner);
            FAIL() << "the owner's error did not reach the caller";
        } catch (const ComError& e) {
            EXPECT_EQ(e.number(), static_cast<qint32>(0x80040207));
            EXPECT_EQ(e.source(), QStringLiteral("Owner.Save"));
            EXPECT_EQ(e.description(), QStringLiteral("half-way"));
        }
        // Nothing is left beside the target either.
        EXPECT_EQ(QDir(folder).entryList(QDir::Files),
                  (QStringList{QStringLiteral("project.ctp"), QStringLiteral("project.ctp.source")}));
    } else {
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QString::fromLatin1(kChildTarget), target);
        // As on NFS, vfat or CIFS: the save has to use a named temporary file.
        if (GetParam().how == Interruption::ProcessKilledWithoutUnnamedFiles)
            environment.insert(QStringLiteral("TAMSEL_TEST_NO_UNNAMED_TEMPORARY"), QStringLiteral("1"));
        child.setProcessEnvironment(environment);
        // Standard error is kept apart, so it cannot get mixed into the output searched for the
        // marker, and can be shown if the marker never comes.
        child.setProcessChannelMode(QProcess::SeparateChannels);
        // The child is this same test program, with the filter limiting it to the one test that
        // writes and waits.
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--gtest_filter=FileSaveChild.*")});
        ASSERT_TRUE(child.waitForStarted(TamselTest::PatienceMs));
        QByteArray output;
        // The output is collected because the marker may arrive in pieces. The loop also ends when
        // a wait of 60 seconds brings nothing or the child exits, and the assertion below then
        // fails with what was printed.
        while (!output.contains(kHalfWay) && child.waitForReadyRead(60000))
            output += child.readAllStandardOutput();
        ASSERT_TRUE(output.contains(kHalfWay))
            << output.toStdString() << child.readAllStandardError().toStdString();
        // The new content is on its way to disk: the child holds a file in the target's folder,
        // named or not, with more than four megabytes in it.
        EXPECT_GT(bytesBeingWritten(child.processId(), folder), 4 << 20);
        // On Unix this is SIGKILL, so no destructor or handler of the child runs and nothing there
        // can remove a file.
        child.kill();
        ASSERT_TRUE(child.waitForFinished(TamselTest::PatienceMs));
        // A child that had ended by itself would report a normal exit, and the test would then
        // have interrupted nothing.
        EXPECT_EQ(child.exitStatus(), QProcess::CrashExit);
    }

    EXPECT_EQ(readFile(target), previous);
    // In the other two cases nothing may remain: the failed save removes its own file, and a file
    // without a name disappears with the process that held it.
    if (GetParam().how != Interruption::ProcessKilledWithoutUnnamedFiles) {
        EXPECT_EQ(leftoversOf(folder), QStringList());
        return;
    }

    // The killed save left its temporary file under a name of ours; the next save of the same
    // file removes it, and nothing of another name.
    ASSERT_EQ(leftoversOf(folder).size(), 1);
    // Both names begin like the target but are not temporary names of the store, so the tidying
    // must pass them by.
    const QStringList others = {QStringLiteral("project.ctp.abc123"), QStringLiteral("project.ctp.bak")};
    for (const QString& name : others)
        writeFile(folder + name, "not ours");
    File file;
    file.setFilename(target);
    LambdaOwner owner;
    // This save runs in the parent, whose own environment was not changed: the variable went into
    // the child's copy alone.
    owner.onWrite = [](File& f) { f.WriteStr(QStringLiteral("saved again")); };
    file.WriteFile(owner);
    EXPECT_EQ(leftoversOf(folder), QStringList());
    for (const QString& name : others)
        EXPECT_EQ(readFile(folder + name), QByteArrayLiteral("not ours"));
    // The first four bytes are the length prefix of the string.
    EXPECT_EQ(readFile(target).mid(4), QByteArrayLiteral("saved again"));
}

// The case names become part of the test names, where GoogleTest accepts letters, digits and
// underscores, so a new case must keep to those and be unique.
INSTANTIATE_TEST_SUITE_P(Interruptions, FileInterruptedSaveTest,
                         ::testing::Values(InterruptionCase{"OwnerThrows", Interruption::OwnerThrows},
                                           InterruptionCase{"ProcessKilled", Interruption::ProcessKilled},
                                           InterruptionCase{"ProcessKilledWithoutUnnamedFiles",
                                                            Interruption::ProcessKilledWithoutUnnamedFiles}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
