// Why the store could not open, write or read a file: the description keeps the store's own
// words, the reason says why in the user's terms.
#include "FileTestSupport.h"

#include "Platform/ErrorNumbers.h"
#include "support/FileSizeLimit.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFileInfo>

using cvFile::File;
using Platform::ComError;

namespace {

using namespace FileTesting;
using TamselTest::writeFile;

// Runs loads and saves that must fail and compares the error number, description and reason with
// the expected wording. The two directions report differently: ReadFile returns normally and
// leaves its failure in the global Platform::Err, while WriteFile throws a ComError that the test
// catches. LambdaOwner stands for the caller's side, supplying the write callback and counting the
// read calls. Two tests walk a table of file names, and the other two make the failure happen
// inside the write callback.
const qint32 kErrorOpening = Platform::ErrorNumbers::objectError(513);

class FileFailureReasonTest : public TamselTest::EnvironmentTest {
protected:
    // The trailing slash matters, since the tests append bare file names to this string.
    QString folder = env->path(QStringLiteral("files/"));
};

TEST_F(FileFailureReasonTest, ReadFileRecordsWhyItCannotRead) {
    writeFile(folder + QStringLiteral("empty.bin"), QByteArray());
    writeFile(folder + QStringLiteral("plain"), "a file, not a folder");
    struct Case {
        const char* name;
        QString filename;
        QString description;
        QString reason;
    };
    // Four cases share the description "File not found" and differ in the reason alone. The empty
    // file has no description at all, yet still counts as an opening error. The long name is one
    // path component of 300 bytes, above the 255 that common Linux file systems accept.
    const Case cases[] = {
        {"missing", folder + QStringLiteral("missing.bin"), QStringLiteral("File not found"),
         QStringLiteral("The file does not exist.")},
        {"no name", QString(), QStringLiteral("File not found"), QStringLiteral("No file name was given.")},
        {"path through a file", folder + QStringLiteral("plain/x.bin"), QStringLiteral("File not found"),
         QStringLiteral("A part of the path is a file, not a folder.")},
        {"a 300-byte name", folder + QString(300, QLatin1Char('n')), QStringLiteral("File not found"),
         QStringLiteral("The file name is too long.")},
        {"empty", folder + QStringLiteral("empty.bin"), QString(), QStringLiteral("The file is empty.")},
        {"a folder", env->root(), QStringLiteral("Error opening file"),
         QStringLiteral("The name belongs to a folder, not to a file.")},
    };
    for (const Case& c : cases) {
        File file;
        file.setFilename(c.filename);
        LambdaOwner owner;
        file.ReadFile(owner);
        EXPECT_EQ(owner.readCalls, 0) << c.name;
        EXPECT_EQ(Platform::Err::Number(), kErrorOpening) << c.name;
        EXPECT_EQ(Platform::Err::Description().toStdString(), c.description.toStdString()) << c.name;
        // Err is not reset between cases and the number is the same in all of them, so a stale
        // error would pass the number check. The reasons are all different, which makes this line
        // catch it.
        EXPECT_EQ(Platform::Err::Reason().toStdString(), c.reason.toStdString()) << c.name;
    }
}

TEST_F(FileFailureReasonTest, WriteFileRaisesWithWhyItCannotWrite) {
    writeFile(folder + QStringLiteral("plain"), "a file, not a folder");
    struct Case {
        const char* name;
        QString filename;
        qint32 number;
        QString reason;
    };
    const Case cases[] = {
        {"path through a file", folder + QStringLiteral("plain/x.bin"), kErrorOpening,
         QStringLiteral("A part of the path is a file, not a folder.")},
        {"missing folder", folder + QStringLiteral("no/such/x.bin"), kErrorOpening,
         QStringLiteral("The folder of the file does not exist.")},
        {"no name", QString(), kErrorOpening, QStringLiteral("No file name was given.")},
        // The new file is named only when it is complete: the name is refused at that moment.
        {"a 300-byte name", folder + QString(300, QLatin1Char('n')),
         Platform::ErrorNumbers::BadFileNameOrNumber, QStringLiteral("The file name is too long.")},
    };
    for (const Case& c : cases) {
        File file;
        file.setFilename(c.filename);
        LambdaOwner owner;
        // The 300-byte case gets as far as this callback and fails afterwards, when the finished
        // file is to receive its name. That is why its expected number differs from the others.
        owner.onWrite = [](File& f) { f.WriteStr(QStringLiteral("header")); };
        try {
            file.WriteFile(owner);
            // ADD_FAILURE lets the loop go on to the remaining cases, where FAIL would leave the
            // test.
            ADD_FAILURE() << "no error raised for " << c.name;
        } catch (const ComError& e) {
            EXPECT_EQ(e.number(), c.number) << c.name;
            EXPECT_EQ(e.reason().toStdString(), c.reason.toStdString()) << c.name;
        }
    }
    // After four failed saves the listing holds just the file made at the start, so no partial
    // file stays behind.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList{QStringLiteral("plain")});
}

TEST_F(FileFailureReasonTest, AnEmbeddedFileThatCannotBeReadIsNamed) {
    File file;
    file.setFilename(folder + QStringLiteral("store.bin"));
    LambdaOwner owner;
    // The error arises inside the callback and must pass through WriteFile to the caller. Its
    // reason names the embedded file, not the store, and then repeats the sentence a direct
    // ReadFile of a folder gives.
    owner.onWrite = [&](File& f) { f.WriteFileData(env->root()); };
    try {
        file.WriteFile(owner);
        ADD_FAILURE() << "a folder was embedded";
    } catch (const ComError& e) {
        EXPECT_EQ(e.description(), QStringLiteral("Error writing file data"));
        EXPECT_EQ(e.reason().toStdString(),
                  (QStringLiteral("The file ") + env->root() +
                   QStringLiteral(" cannot be read: The name belongs to a folder, not to a file."))
                      .toStdString());
    }
}

TEST_F(FileFailureReasonTest, AFullDiskIsDiskFull) {
    // Where the call returns false there is nothing to test, so the body below runs only where it
    // returns true.
    if (!TamselTest::runInChildWithFileSizeLimit(100000))
        return;
    const QString source = folder + QStringLiteral("source.bin");
    // One copy of 60000 bytes stays under the limit of 100000, so the source itself can be
    // created. The second copy in the callback would bring the store to 120000 and has to fail.
    writeFile(source, QByteArray(60000, 's'));
    File file;
    file.setFilename(folder + QStringLiteral("store.bin"));
    LambdaOwner owner;
    owner.onWrite = [&](File& f) {
        f.WriteFileData(source);
        f.WriteFileData(source);
    };
    try {
        file.WriteFile(owner);
        ADD_FAILURE() << "the write went past the limit";
    } catch (const ComError& e) {
        EXPECT_EQ(e.number(), Platform::ErrorNumbers::DiskFull);
        EXPECT_EQ(e.reason().toStdString(),
                  "The disk is full: the file would grow past the largest size allowed.");
    }
    EXPECT_FALSE(QFileInfo::exists(folder + QStringLiteral("store.bin")));
}

} // namespace
