/*
 * Runs the file, folder and text file functions on real files below the test environment's root
 * and checks both the returned code and what is left on disk. Copying, moving, renaming and
 * creating return 0 for success and another number for a refusal, and the tests pin down which
 * refusal gives which number. A few failures are thrown as ComError instead, and thrownNumber
 * turns these into numbers as well. Refused calls are followed by a look at the disk where a
 * half-done operation could have changed or left something.
 */
#include "FunctionLibrary/FileFunctions.h"
#include "FunctionLibrary/FolderFunctions.h"
#include "FunctionLibrary/PathFunctions.h"
#include "FunctionLibrary/TextFileFunctions.h"
#include "Platform/ComError.h"
#include "Platform/SaveFile.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace FunctionLibrary;
using TamselTest::readFile;
using TamselTest::writeFile;

namespace {

// setPermissions replaces the whole set, so the owner loses the write bit too.
void makeReadOnly(const QString& path) {
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);
}

// Turns a thrown ComError into its number so that it can be compared like a returned code. 0 means
// that nothing was thrown; an exception of another type passes through.
qint32 thrownNumber(const std::function<void()>& call) {
    try {
        call();
    } catch (const Platform::ComError& error) {
        return error.number();
    }
    return 0;
}

} // namespace

// at() only joins a path onto the root and touches nothing on disk. folder() creates that path
// with its missing parents and returns it.
class FileFunctionsTest : public TamselTest::EnvironmentTest {
protected:
    QString at(const QString& relative) const { return env->root() + QLatin1Char('/') + relative; }
    QString folder(const QString& relative) const {
        QDir().mkpath(at(relative));
        return at(relative);
    }
};

TEST_F(FileFunctionsTest, ExistenceSizeAndType) {
    writeFile(at(QStringLiteral("site/page.htm")), "<html><body>hello</body></html>");
    const QString page = at(QStringLiteral("site/page.htm"));
    const QString site = at(QStringLiteral("site"));
    // The target of this link does not exist, so FileExists has to look through the link and
    // answer no.
    QFile::link(at(QStringLiteral("site/nowhere")), at(QStringLiteral("site/broken")));

    EXPECT_TRUE(FileExists(page));
    EXPECT_FALSE(FileExists(site));
    EXPECT_FALSE(FileExists(at(QStringLiteral("site/missing.htm"))));
    EXPECT_FALSE(FileExists(at(QStringLiteral("site/broken"))));
    EXPECT_FALSE(FileExists(QString()));
    EXPECT_TRUE(FolderExists(site));
    EXPECT_TRUE(FolderExists(site + QLatin1Char('/')));
    EXPECT_FALSE(FolderExists(page));
    EXPECT_FALSE(FolderExists(QString()));

    // The tags and the word add up to 6 + 6 + 5 + 7 + 7 = 31 bytes.
    EXPECT_EQ(GetFileSize(page), 31);
    // A missing file and a folder both give 0, so the size alone does not tell them from an empty
    // file.
    EXPECT_EQ(GetFileSize(at(QStringLiteral("site/missing.htm"))), 0);
    EXPECT_EQ(GetFileSize(site), 0);
    EXPECT_TRUE(GetFileTypeText(page).contains(QStringLiteral("HTML"), Qt::CaseInsensitive))
        << GetFileTypeText(page).toStdString();
    EXPECT_EQ(GetFileTypeText(at(QStringLiteral("site/missing.htm"))), QString());

    EXPECT_GT(GetDiskFreeSpace(site), 0.0f);
    // A path not made yet counts by its nearest existing folder.
    EXPECT_GT(GetDiskFreeSpace(at(QStringLiteral("site/not/made/yet"))), 0.0f);
}

TEST_F(FileFunctionsTest, CopyFileToFolderReplacesAndNeedsTheFolder) {
    writeFile(at(QStringLiteral("src/a.gif")), "new picture");
    const QString source = at(QStringLiteral("src/a.gif"));
    const QString media = folder(QStringLiteral("site/media"));

    // A missing target folder is refused with -1 and is not created on the way.
    EXPECT_EQ(CopyFileToFolder(source, at(QStringLiteral("site/missing"))), -1);
    EXPECT_FALSE(QFileInfo::exists(at(QStringLiteral("site/missing"))));

    // The old content is longer than the 11 bytes that replace it, so leftovers past the new end
    // would show in the comparison.
    writeFile(at(QStringLiteral("site/media/a.gif")), "old picture, longer than the new one");
    // A copy only reads its source, so the missing write permission must not matter.
    makeReadOnly(source);
    EXPECT_EQ(CopyFileToFolder(source, media), 0);
    EXPECT_EQ(readFile(at(QStringLiteral("site/media/a.gif"))), "new picture");

    // A file address names the same file.
    QFile::remove(at(QStringLiteral("site/media/a.gif")));
    EXPECT_EQ(CopyFileToFolder(QStringLiteral(" file://") + source, media + QLatin1Char('/')), 0);
    EXPECT_EQ(readFile(at(QStringLiteral("site/media/a.gif"))), "new picture");

    // A missing source gives 53, which keeps it apart from the -1 for a missing target folder.
    EXPECT_EQ(CopyFileToFolder(at(QStringLiteral("src/missing.gif")), media), 53);
    // Copying a file onto itself is refused and leaves it whole.
    EXPECT_EQ(CopyFileToFolder(source, at(QStringLiteral("src"))), 70);
    EXPECT_EQ(readFile(source), "new picture");
}

TEST_F(FileFunctionsTest, CopyFileToAPath) {
    writeFile(at(QStringLiteral("a.txt")), "content");
    writeFile(at(QStringLiteral("out/b.txt")), "old");
    EXPECT_EQ(CopyFileTo(at(QStringLiteral("a.txt")), at(QStringLiteral("out/b.txt"))), 0);
    EXPECT_EQ(readFile(at(QStringLiteral("out/b.txt"))), "content");
    // The trailing slash marks the target as a folder, so the source's name is added and out/a.txt
    // appears. The same folder without the slash is taken as a file path and gives 70 below.
    EXPECT_EQ(CopyFileTo(at(QStringLiteral("a.txt")), at(QStringLiteral("out/"))), 0);
    EXPECT_EQ(readFile(at(QStringLiteral("out/a.txt"))), "content");

    // A missing folder in the target path gives 76 here, where CopyFileToFolder returns -1.
    EXPECT_EQ(CopyFileTo(at(QStringLiteral("a.txt")), at(QStringLiteral("nofolder/b.txt"))), 76);
    EXPECT_EQ(CopyFileTo(at(QStringLiteral("missing.txt")), at(QStringLiteral("out/c.txt"))), 53);
    EXPECT_EQ(CopyFileTo(at(QStringLiteral("a.txt")), at(QStringLiteral("out"))), 70);
    // The copy from the missing source must not leave an empty target behind.
    EXPECT_FALSE(QFileInfo::exists(at(QStringLiteral("out/c.txt"))));
}

TEST_F(FileFunctionsTest, MoveFileIntoAFolder) {
    writeFile(at(QStringLiteral("pkg/site.ctp")), "project");
    writeFile(at(QStringLiteral("pkg/site.log")), "log");
    const QString target = folder(QStringLiteral("target"));

    // The refusal leaves the file where it is, and the next call moves it.
    EXPECT_EQ(MoveFile(at(QStringLiteral("pkg/site.ctp")), at(QStringLiteral("none"))), -1);
    EXPECT_EQ(MoveFile(at(QStringLiteral("pkg/site.ctp")), target), 0);
    EXPECT_EQ(MoveFile(at(QStringLiteral("pkg/site.log")), target + QLatin1Char('/')), 0);
    EXPECT_EQ(readFile(target + QStringLiteral("/site.ctp")), "project");
    EXPECT_EQ(readFile(target + QStringLiteral("/site.log")), "log");
    EXPECT_FALSE(QFileInfo::exists(at(QStringLiteral("pkg/site.ctp"))));

    // A second site.ctp now meets the one moved earlier. Unlike the copy functions, MoveFile does
    // not replace: it returns 58 and both files keep their content.
    writeFile(at(QStringLiteral("pkg/site.ctp")), "second");
    EXPECT_EQ(MoveFile(at(QStringLiteral("pkg/site.ctp")), target), 58);
    EXPECT_EQ(readFile(at(QStringLiteral("pkg/site.ctp"))), "second");
    EXPECT_EQ(readFile(target + QStringLiteral("/site.ctp")), "project");
    EXPECT_EQ(MoveFile(at(QStringLiteral("pkg/gone.ctp")), target), 53);
}

TEST_F(FileFunctionsTest, MoveFileAcrossFileSystems) {
    struct stat here {};
    struct stat shm {};
    // The test needs two file systems, recognised by their different device numbers. It skips
    // itself when /dev/shm is absent, not writable or on the same device as the root.
    if (stat("/dev/shm", &shm) != 0 || stat(env->root().toLocal8Bit().constData(), &here) != 0 ||
        here.st_dev == shm.st_dev || access("/dev/shm", W_OK) != 0)
        GTEST_SKIP() << "needs a second writable file system at /dev/shm";
    QTemporaryDir other(QStringLiteral("/dev/shm/tamsel-move-XXXXXX"));
    ASSERT_TRUE(other.isValid());
    writeFile(at(QStringLiteral("big.bin")), QByteArray(300000, 'x'));
    // A plain rename cannot cross file systems, so the bytes have to be copied and the source
    // removed afterwards. Both halves are checked.
    EXPECT_EQ(MoveFile(at(QStringLiteral("big.bin")), other.path()), 0);
    EXPECT_EQ(readFile(other.path() + QStringLiteral("/big.bin")), QByteArray(300000, 'x'));
    EXPECT_FALSE(QFileInfo::exists(at(QStringLiteral("big.bin"))));
}

TEST_F(FileFunctionsTest, RenamingFilesAndFolders) {
    writeFile(at(QStringLiteral("site/page.htm")), "page");
    writeFile(at(QStringLiteral("site/taken.htm")), "taken");
    folder(QStringLiteral("site/Folder"));
    folder(QStringLiteral("site/Other"));
    struct Case {
        QString path;
        QString newName;
        qint32 expected;
        bool folder;
    };
    // The cases share the same files and run in order, so each sees what the earlier ones left:
    // page.htm has to keep its name through the refusals until it becomes home.htm. A taken name
    // gives 58, and an empty name, .. or one with a path in it gives 52. Renaming to the present
    // name succeeds, and a folder may be given with a trailing slash.
    const std::vector<Case> cases = {
        {at(QStringLiteral("site/missing.htm")), QStringLiteral("x.htm"), -1, false},
        {at(QStringLiteral("site/page.htm")), QStringLiteral("taken.htm"), 58, false},
        {at(QStringLiteral("site/page.htm")), QStringLiteral("../out.htm"), 52, false},
        {at(QStringLiteral("site/page.htm")), QStringLiteral(".."), 52, false},
        {at(QStringLiteral("site/page.htm")), QString(), 52, false},
        {at(QStringLiteral("site/page.htm")), QStringLiteral("page.htm"), 0, false},
        {at(QStringLiteral("site/page.htm")), QStringLiteral("home.htm"), 0, false},
        {at(QStringLiteral("site/Missing")), QStringLiteral("X"), -1, true},
        {at(QStringLiteral("site/page.htm")), QStringLiteral("X"), -1, true},
        {at(QStringLiteral("site/Folder")), QStringLiteral("Other"), 58, true},
        {at(QStringLiteral("site/Folder/")), QStringLiteral("Renamed"), 0, true},
    };
    for (const auto& c : cases) {
        const qint32 result = c.folder ? RenameFolder(c.path, c.newName) : RenameFile(c.path, c.newName);
        EXPECT_EQ(result, c.expected) << c.path.toStdString() << " -> " << c.newName.toStdString();
    }
    EXPECT_EQ(readFile(at(QStringLiteral("site/home.htm"))), "page");
    EXPECT_EQ(readFile(at(QStringLiteral("site/taken.htm"))), "taken");
    EXPECT_TRUE(FolderExists(at(QStringLiteral("site/Renamed"))));
    // ../out.htm would have put the page here, outside site.
    EXPECT_FALSE(QFileInfo::exists(at(QStringLiteral("out.htm"))));
}

TEST_F(FileFunctionsTest, DeleteFilesTakesOneFileOrEveryFileOfAFolder) {
    writeFile(at(QStringLiteral("work/a.htm")), "a");
    writeFile(at(QStringLiteral("work/.hidden")), "h");
    writeFile(at(QStringLiteral("work/noext")), "n");
    writeFile(at(QStringLiteral("work/media/pic.gif")), "p");
    writeFile(at(QStringLiteral("single/locked.txt")), "l");
    // The write bit of a file must not stop its deletion, neither through a pattern nor by its own
    // name.
    makeReadOnly(at(QStringLiteral("work/a.htm")));
    makeReadOnly(at(QStringLiteral("single/locked.txt")));

    // The pattern takes the files directly in work, including .hidden and noext, which has no dot
    // at all. It does not go down into media.
    DeleteFiles(at(QStringLiteral("work/*.*")));
    EXPECT_TRUE(QDir(at(QStringLiteral("work"))).entryList(QDir::Files | QDir::Hidden).isEmpty());
    EXPECT_TRUE(FileExists(at(QStringLiteral("work/media/pic.gif"))));

    DeleteFiles(at(QStringLiteral("single/locked.txt")));
    EXPECT_FALSE(QFileInfo::exists(at(QStringLiteral("single/locked.txt"))));

    // Nothing there: nothing happens and nothing is reported.
    DeleteFiles(at(QStringLiteral("single/missing.txt")));
    DeleteFiles(at(QStringLiteral("nofolder/*.*")));
    // Naming a folder without a pattern leaves the folder standing.
    DeleteFiles(at(QStringLiteral("work/media")));
    EXPECT_TRUE(FolderExists(at(QStringLiteral("work/media"))));
}

TEST_F(FileFunctionsTest, DeleteFolderRemovesTheTreeButNotWhatLinksPointTo) {
    writeFile(at(QStringLiteral("keep/important.txt")), "keep me");
    writeFile(at(QStringLiteral("tree/a/b/c.txt")), "c");
    writeFile(at(QStringLiteral("tree/a/locked.txt")), "l");
    makeReadOnly(at(QStringLiteral("tree/a/locked.txt")));
    // An ordinary user cannot remove entries from a folder without write permission, so
    // DeleteFolder has to give tree/a/b that permission back before c.txt can go.
    QFile::setPermissions(at(QStringLiteral("tree/a/b")), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    // The link lies inside the tree but points out of it. Only the link itself may be removed;
    // following it would delete the content of keep.
    ASSERT_TRUE(QFile::link(at(QStringLiteral("keep")), at(QStringLiteral("tree/link"))));

    EXPECT_EQ(DeleteFolder(at(QStringLiteral("tree"))), 0);
    EXPECT_FALSE(QFileInfo::exists(at(QStringLiteral("tree"))));
    EXPECT_EQ(readFile(at(QStringLiteral("keep/important.txt"))), "keep me");

    // A folder that is already gone counts as deleted. A path that names a file also gives 0, but
    // the file stays.
    EXPECT_EQ(DeleteFolder(at(QStringLiteral("tree"))), 0);
    EXPECT_EQ(DeleteFolder(at(QStringLiteral("keep/important.txt"))), 0);
    EXPECT_TRUE(FileExists(at(QStringLiteral("keep/important.txt"))));
}

TEST_F(FileFunctionsTest, CreateFolderIfMissingMakesOneLevelOnly) {
    // Both a and a/b are missing here, so nothing is created, yet the result is 0. A result of 0
    // therefore does not prove that the folder exists.
    EXPECT_EQ(CreateFolderIfMissing(at(QStringLiteral("a/b/c"))), 0);
    EXPECT_FALSE(QFileInfo::exists(at(QStringLiteral("a"))));
    folder(QStringLiteral("a"));
    EXPECT_EQ(CreateFolderIfMissing(at(QStringLiteral("a/b"))), 0);
    EXPECT_TRUE(FolderExists(at(QStringLiteral("a/b"))));
    EXPECT_EQ(CreateFolderIfMissing(at(QStringLiteral("a/b/"))), 0);
    writeFile(at(QStringLiteral("a/file")), "x");
    // An existing folder is accepted with 0, but a file that holds the name gives 58.
    EXPECT_EQ(CreateFolderIfMissing(at(QStringLiteral("a/file"))), 58);
}

TEST_F(FileFunctionsTest, CopyFolderCopiesTheContentIntoAnExistingFolder) {
    writeFile(at(QStringLiteral("preview/index.htm")), "new index");
    writeFile(at(QStringLiteral("preview/media/a.gif")), "gif");
    writeFile(at(QStringLiteral("preview/Folder/media/b.gif")), "b");
    // The target starts with one file that the source also has and one of its own. The first is
    // replaced and the second survives, because the copy merges into the folder and does not clear
    // it.
    writeFile(at(QStringLiteral("export/index.htm")), "old index");
    writeFile(at(QStringLiteral("export/extra.htm")), "extra");

    EXPECT_EQ(CopyFolder(at(QStringLiteral("preview")), at(QStringLiteral("nowhere"))), -1);
    EXPECT_FALSE(QFileInfo::exists(at(QStringLiteral("nowhere"))));

    EXPECT_EQ(CopyFolder(at(QStringLiteral("preview")), at(QStringLiteral("export"))), 0);
    EXPECT_EQ(readFile(at(QStringLiteral("export/index.htm"))), "new index");
    EXPECT_EQ(readFile(at(QStringLiteral("export/media/a.gif"))), "gif");
    EXPECT_EQ(readFile(at(QStringLiteral("export/Folder/media/b.gif"))), "b");
    EXPECT_EQ(readFile(at(QStringLiteral("export/extra.htm"))), "extra");

    // A destination inside the source is not copied into itself.
    folder(QStringLiteral("preview/backup"));
    // The walk through preview meets backup as one of its own entries; going down into it would
    // create backup/backup.
    EXPECT_EQ(CopyFolder(at(QStringLiteral("preview")), at(QStringLiteral("preview/backup"))), 0);
    EXPECT_EQ(readFile(at(QStringLiteral("preview/backup/media/a.gif"))), "gif");
    EXPECT_FALSE(QFileInfo::exists(at(QStringLiteral("preview/backup/backup"))));

    // A missing source is thrown with number 76, whereas the missing target above came back as -1.
    EXPECT_EQ(thrownNumber([&] { CopyFolder(at(QStringLiteral("missing")), at(QStringLiteral("export"))); }),
              76);
}

TEST_F(FileFunctionsTest, SpecialFoldersAndTemporaryNames) {
    EXPECT_EQ(GetTempFolder(), env->tempDir());
    EXPECT_TRUE(FolderExists(GetSystemFolder()));
    EXPECT_TRUE(FolderExists(GetWindowsFolder()));

    struct Case {
        QString prefix;
        QString extension;
        QString pattern;
    };
    // An empty prefix becomes rad and an empty extension becomes tmp. Five hexadecimal digits
    // follow the prefix, and a prefix of two characters is first filled up to three, as ~c becomes
    // ~cd. The prefix of twelve characters is used as the whole name, without digits.
    const std::vector<Case> cases = {
        {QString(), QString(), QStringLiteral("^rad[0-9A-F]{5}\\.tmp$")},
        {QStringLiteral("abc"), QStringLiteral("htm"), QStringLiteral("^abc[0-9A-F]{5}\\.htm$")},
        {QStringLiteral("~c"), QString(), QStringLiteral("^~cd[0-9A-F]{5}\\.tmp$")},
        {QString(), QStringLiteral("jpg"), QStringLiteral("^rad[0-9A-F]{5}\\.jpg$")},
        {QStringLiteral("abcdefghijkl"), QStringLiteral("htm"), QStringLiteral("^abcdefghijkl\\.htm$")},
    };
    for (const auto& c : cases) {
        const QString name = GetTempFileNameWithExt(c.prefix, c.extension);
        EXPECT_TRUE(QRegularExpression(c.pattern).match(name).hasMatch()) << name.toStdString();
        // Only a name is returned; no file of that name is created in the temporary folder.
        EXPECT_FALSE(QFileInfo::exists(BuildPath(GetTempFolder(), name)));
    }
    // Thirteen characters are one more than the longest prefix in the table, and they throw
    // instead of being cut.
    EXPECT_EQ(thrownNumber([] { GetTempFileNameWithExt(QStringLiteral("abcdefghijklm"), QString()); }), 5);
}

TEST_F(FileFunctionsTest, TextFilesAreAnsiWithCrLf) {
    const QString path = at(QStringLiteral("notes/log.txt"));
    QDir().mkpath(at(QStringLiteral("notes")));
    // The third argument chooses between appending (true) and replacing (false). Either way CR LF
    // is written after the text.
    EXPECT_EQ(WriteTextFile(QStringLiteral("Caf\u00E9 \u20AC"), path, true), 0);
    // In Windows-1252 the accented e is the single byte E9 and the euro sign is 80, where UTF-8
    // would need two and three bytes.
    EXPECT_EQ(readFile(path), QByteArray("Caf\xE9 \x80\r\n"));
    EXPECT_EQ(WriteTextFile(QStringLiteral("second"), path, true), 0);
    EXPECT_EQ(readFile(path), QByteArray("Caf\xE9 \x80\r\nsecond\r\n"));
    EXPECT_EQ(ReadTextFile(path), QStringLiteral("Caf\u00E9 \u20AC\r\nsecond\r\n"));

    makeReadOnly(path);
    // Being read-only does not protect the file from replacement, and both earlier lines are gone
    // afterwards.
    EXPECT_EQ(WriteTextFile(QStringLiteral("replaced"), path, false), 0);
    EXPECT_EQ(readFile(path), QByteArray("replaced\r\n"));

    // A missing folder gives 76 in both modes and is not a reason to create it.
    EXPECT_EQ(WriteTextFile(QStringLiteral("x"), at(QStringLiteral("nofolder/x.txt")), false), 76);
    EXPECT_EQ(WriteTextFile(QStringLiteral("x"), at(QStringLiteral("nofolder/x.txt")), true), 76);
    // Here the path names a folder, which gives 70 and must leave the folder in place.
    EXPECT_EQ(WriteTextFile(QStringLiteral("x"), at(QStringLiteral("notes")), false), 70);
    EXPECT_TRUE(FolderExists(at(QStringLiteral("notes"))));

    writeFile(at(QStringLiteral("notes/empty.txt")), QByteArray());
    // An empty file, a missing file and a folder all read as empty text, so the result does not
    // tell them apart.
    EXPECT_EQ(ReadTextFile(at(QStringLiteral("notes/empty.txt"))), QString());
    EXPECT_EQ(ReadTextFile(at(QStringLiteral("notes/missing.txt"))), QString());
    EXPECT_EQ(ReadTextFile(at(QStringLiteral("notes"))), QString());
}

TEST_F(FileFunctionsTest, CopiesAndTextFilesRemoveWhatTheirInterruptedSavesLeft) {
    writeFile(at(QStringLiteral("a.txt")), "content");
    // The lambdas bring both functions to one signature that takes only the target, so the same
    // checks can run on each.
    const std::vector<std::pair<const char*, std::function<qint32(const QString&)>>> writers = {
        {"CopyFileTo",
         [&](const QString& target) { return CopyFileTo(at(QStringLiteral("a.txt")), target); }},
        {"WriteTextFile",
         [](const QString& target) { return WriteTextFile(QStringLiteral("text"), target, false); }},
    };
    for (const auto& [name, write] : writers) {
        // Puts the function's name into a failure message, since the checks below are shared.
        SCOPED_TRACE(name);
        const QString target = at(QStringLiteral("out/b.txt"));
        writeFile(target, "old");
        // Builds a name of the kind an interrupted save leaves: SaveFile's prefix for b.txt
        // followed by six characters.
        const QString ours = at(QStringLiteral("out/")) +
                             Platform::SaveFile::temporaryPrefix(QStringLiteral("b.txt")) +
                             QStringLiteral("Ab12Cd");
        writeFile(ours, "left by a killed save");
        // This name resembles a leftover of b.txt but does not start with SaveFile's prefix. The
        // clean-up must pass it over, because a looser match would delete files that belong to
        // someone else.
        writeFile(at(QStringLiteral("out/b.txt.Ab12Cd")), "not ours");
        EXPECT_EQ(write(target), 0);
        EXPECT_FALSE(QFileInfo::exists(ours));
        EXPECT_EQ(readFile(at(QStringLiteral("out/b.txt.Ab12Cd"))), "not ours");
        // The two functions write different texts, so the shared check is only that the old
        // content has gone.
        EXPECT_NE(readFile(target), "old");
    }
}
