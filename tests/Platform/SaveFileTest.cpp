/*
 * Exercises SaveFile, which writes to a temporary file and puts it in the target's place on
 * commit, so that the old content survives a save that fails, is cancelled or is killed. For the
 * kill cases the test program starts itself again as a child: SaveChild passes orders through
 * environment variables, SavesAsTold carries them out, and the parent looks at the folder
 * afterwards. The temporary file is either unnamed, made with O_TMPFILE, or has a hidden name with
 * a fixed pattern, by which a later save finds leftovers.
 */
#include "Platform/SaveFile.h"
#include "support/TestEnvironment.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <iostream>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using Platform::SaveFile;
using TamselTest::readFile;
using TamselTest::writeFile;

namespace {

const char* const kChildTarget = "TAMSEL_SAVE_CHILD_TARGET";
const char* const kChildAction = "TAMSEL_SAVE_CHILD_ACTION";
const char* const kNoUnnamed = "TAMSEL_TEST_NO_UNNAMED_TEMPORARY";
const char* const kHolding = "holding";

// 1 << 20 is 1048576 bytes, followed by a closing text, so a file cut short differs in both size
// and ending.
QByteArray childContent() {
    return QByteArray(1 << 20, 'c') + QByteArrayLiteral("end of the child's save");
}

void say(const char* line) {
    std::fputs(line, stdout);
    std::fputs("\n", stdout);
    // Output to a pipe is held in a buffer. Unflushed, the line would stay in the child while it
    // waits for input and the parent waits for the line.
    std::fflush(stdout);
}

} // namespace

// Run only as the child process of the cases below: saves the target and, as told, is killed
// before the commit ("kill"), commits ("commit"), or holds the written temporary file until a
// line arrives on its input and then commits ("hold").
TEST(SaveFileChild, SavesAsTold) {
    const QString target = qEnvironmentVariable(kChildTarget);
    if (target.isEmpty())
        GTEST_SKIP() << "runs only as a child process";
    const QString action = qEnvironmentVariable(kChildAction);
    SaveFile file(target);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << file.errorString().toStdString();
    ASSERT_EQ(file.write(childContent()), childContent().size());
    // The bytes must have left the process's own buffer before the kill, because the parent
    // compares the size of the leftover with childContent().
    ASSERT_TRUE(file.flush());
    // SIGKILL cannot be caught, so no destructor gets to remove the temporary file.
    if (action == QLatin1String("kill"))
        std::raise(SIGKILL);
    if (action == QLatin1String("hold")) {
        say(kHolding);
        std::string line;
        std::getline(std::cin, line);
    }
    ASSERT_TRUE(file.commit()) << file.errorString().toStdString();
}

namespace {

enum class Temporary { Unnamed, Named };

// Runs SavesAsTold in a child process; a named temporary is forced by refusing O_TMPFILE there.
class SaveChild {
public:
    SaveChild(const QString& target, const char* action, Temporary temporary) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QString::fromLatin1(kChildTarget), target);
        environment.insert(QString::fromLatin1(kChildAction), QString::fromLatin1(action));
        if (temporary == Temporary::Named)
            environment.insert(QString::fromLatin1(kNoUnnamed), QStringLiteral("1"));
        m_process.setProcessEnvironment(environment);
        // The child is this same program; the filter keeps it from running the other tests, which
        // would start children in turn.
        m_process.start(QCoreApplication::applicationFilePath(),
                        {QStringLiteral("--gtest_filter=SaveFileChild.*")});
    }

    // Waits for the child to end; true when it was killed.
    bool killed() {
        EXPECT_TRUE(m_process.waitForFinished(60000));
        // An end by a signal counts as CrashExit. A failed assertion in the child is a normal exit
        // with a non-zero code, so it is not taken for a kill.
        return m_process.exitStatus() == QProcess::CrashExit;
    }

    // Needs the exit code as well, since a child whose assertions failed still exits normally; its
    // output is then shown in the message.
    bool endedWell() {
        EXPECT_TRUE(m_process.waitForFinished(60000));
        const bool well = m_process.exitStatus() == QProcess::NormalExit && m_process.exitCode() == 0;
        EXPECT_TRUE(well) << m_process.readAllStandardOutput().toStdString();
        return well;
    }

    bool waitFor(const char* line) {
        QByteArray output;
        // Output comes in pieces and googletest prints lines of its own first, so the pieces are
        // collected and searched as a whole. False means that the child ended or was silent for a
        // minute.
        while (!output.contains(line) && m_process.waitForReadyRead(60000))
            output += m_process.readAllStandardOutput();
        return output.contains(line);
    }

    void release() { m_process.write("go on\n"); }

private:
    QProcess m_process;
};

class SaveFileTest : public TamselTest::EnvironmentTest {
protected:
    QString folder() const { return env->path(QStringLiteral("site/")); }
    QString target() const { return folder() + QStringLiteral("site.ctp"); }

    // The plain files in the folder that are our temporary files for the target.
    QStringList leftovers() const {
        QStringList found;
        // The temporary names start with a dot, so without QDir::Hidden none would be listed.
        for (const QFileInfo& entry : QDir(folder()).entryInfoList(QDir::Files | QDir::Hidden))
            if (!entry.isSymLink() && SaveFile::isTemporaryFor(entry.fileName(), QStringLiteral("site.ctp")))
                found.append(entry.fileName());
        return found;
    }

    static bool unnamedFilesWorkIn(const QString& path) {
        // Support for O_TMPFILE depends on the file system, so it is tried out. The file has no
        // name and is gone once closed.
        const int fd = ::open(QFile::encodeName(path).constData(), O_TMPFILE | O_WRONLY, 0600);
        if (fd < 0)
            return false;
        ::close(fd);
        return true;
    }
};

} // namespace

TEST_F(SaveFileTest, KilledSavesLeaveOnlyOurNamedFilesAndTheNextSaveRemovesThem) {
    writeFile(target(), "previous");
    // Names that are not ours, or ours for another file, and entries of our pattern that no save
    // of ours made (a folder, a link).
    const QStringList foreign = {
        QStringLiteral("site.ctp.abc123"),
        QStringLiteral("site.ctp.bak"),
        QStringLiteral(".site.ctp.tamsel-save-ab12"),
        QStringLiteral(".site.ctp.tamsel-save-abc1234"),
        QStringLiteral(".site.ctp.tamsel-save-ab-12"),
        QStringLiteral(".other.ctp.tamsel-save-abc123"),
        QStringLiteral("site.ctp.tamsel-save-abc123"),
    };
    // Each file holds its own name, so a removed or overwritten one shows up at the end.
    for (const QString& name : foreign)
        writeFile(folder() + name, name.toUtf8());
    // folder and linked have six letters each, so both names fit the pattern and only the kind of
    // entry spares them.
    ASSERT_TRUE(QDir().mkpath(folder() + QStringLiteral(".site.ctp.tamsel-save-folder")));
    ASSERT_TRUE(QFile::link(folder() + QStringLiteral("site.ctp.bak"),
                            folder() + QStringLiteral(".site.ctp.tamsel-save-linked")));

    // Each killed save leaves its named temporary file; the next save of the file removes it, so
    // one is left however often saves are killed.
    QStringList earlier;
    for (int kill = 0; kill < 3; ++kill) {
        EXPECT_TRUE(SaveChild(target(), "kill", Temporary::Named).killed());
        EXPECT_EQ(readFile(target()), QByteArrayLiteral("previous"));
        const QStringList left = leftovers();
        ASSERT_EQ(left.size(), 1) << left.join(QLatin1Char(' ')).toStdString();
        EXPECT_EQ(QFileInfo(folder() + left.first()).size(), childContent().size());
        // A different name shows that this child removed the earlier leftover and made a new file.
        EXPECT_NE(left, earlier);
        earlier = left;
    }

    EXPECT_TRUE(SaveChild(target(), "commit", Temporary::Named).endedWell());
    EXPECT_EQ(readFile(target()), childContent());
    EXPECT_EQ(leftovers(), QStringList());
    for (const QString& name : foreign)
        EXPECT_EQ(readFile(folder() + name), name.toUtf8()) << name.toStdString();
    EXPECT_TRUE(QFileInfo(folder() + QStringLiteral(".site.ctp.tamsel-save-folder")).isDir());
    EXPECT_TRUE(QFileInfo(folder() + QStringLiteral(".site.ctp.tamsel-save-linked")).isSymLink());
}

TEST_F(SaveFileTest, ASaveStillWritingKeepsItsTemporaryFile) {
    writeFile(target(), "previous");
    SaveChild holder(target(), "hold", Temporary::Named);
    ASSERT_TRUE(holder.waitFor(kHolding));
    ASSERT_EQ(leftovers().size(), 1);

    // A second save runs in this process while the child's is open. By name the child's file looks
    // just like a leftover, so the name alone cannot decide its removal.
    SaveFile file(target());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("meanwhile");
    ASSERT_TRUE(file.commit());
    EXPECT_EQ(readFile(target()), QByteArrayLiteral("meanwhile"));
    EXPECT_EQ(leftovers().size(), 1) << "the running save's file was taken for a leftover";

    holder.release();
    EXPECT_TRUE(holder.endedWell());
    EXPECT_EQ(readFile(target()), childContent());
    EXPECT_EQ(leftovers(), QStringList());
}

TEST_F(SaveFileTest, KilledSaveWithAnUnnamedTemporaryLeavesNothing) {
    writeFile(target(), "previous");
    if (!unnamedFilesWorkIn(folder()))
        GTEST_SKIP() << "the file system of the test folder has no unnamed temporary files";
    // An unnamed file has no folder entry, and the kernel frees it when the process dies.
    EXPECT_TRUE(SaveChild(target(), "kill", Temporary::Unnamed).killed());
    EXPECT_EQ(readFile(target()), QByteArrayLiteral("previous"));
    EXPECT_EQ(QDir(folder()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("site.ctp")});
}

TEST_F(SaveFileTest, FailedOrCancelledSavesKeepThePreviousFile) {
    enum class How { Cancelled, NotCommitted, FileSizeLimit };
    for (const How how : {How::Cancelled, How::NotCommitted, How::FileSizeLimit}) {
        SCOPED_TRACE(static_cast<int>(how));
        writeFile(target(), "previous");
        {
            // The block ends the file's life before the folder is examined; for NotCommitted the
            // destructor is all that discards the data.
            SaveFile file(target());
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            if (how == How::FileSizeLimit) {
                // Writes beyond the limit fail with EFBIG instead of ending the process.
                rlimit saved{};
                ::getrlimit(RLIMIT_FSIZE, &saved);
                const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
                rlimit limit = saved;
                // Only the soft limit drops, so it can be raised again without privileges. The
                // write of 1048576 bytes goes far beyond 4096.
                limit.rlim_cur = 4096;
                ::setrlimit(RLIMIT_FSIZE, &limit);
                file.write(QByteArray(1 << 20, 'x'));
                // The result is kept and checked after the limit and handler are back, so that
                // googletest's own output is not bound by them.
                const bool committed = file.commit();
                ::setrlimit(RLIMIT_FSIZE, &saved);
                std::signal(SIGXFSZ, previousHandler);
                EXPECT_FALSE(committed);
                EXPECT_EQ(file.systemError(), EFBIG);
            } else {
                file.write("replacement");
                if (how == How::Cancelled) {
                    file.cancelWriting();
                    EXPECT_FALSE(file.commit());
                }
            }
        }
        EXPECT_EQ(readFile(target()), QByteArrayLiteral("previous"));
        EXPECT_EQ(QDir(folder()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                  QStringList{QStringLiteral("site.ctp")});
    }
}

TEST_F(SaveFileTest, TargetsThatCannotBeSavedAreRefusedWithTheReason) {
    SaveFile missingFolder(env->path(QStringLiteral("nowhere")) + QStringLiteral("/x/site.ctp"));
    EXPECT_FALSE(missingFolder.open(QIODevice::WriteOnly));
    EXPECT_EQ(missingFolder.systemError(), ENOENT);

    // This makes a folder with the target's name, and with it the parent folder, so the append
    // case below fails for its mode and not for a missing folder.
    QDir().mkpath(target());
    SaveFile folderTarget(target());
    EXPECT_FALSE(folderTarget.open(QIODevice::WriteOnly));
    EXPECT_EQ(folderTarget.systemError(), EISDIR);

    SaveFile appending(folder() + QStringLiteral("log.txt"));
    EXPECT_FALSE(appending.open(QIODevice::WriteOnly | QIODevice::Append));
}

TEST_F(SaveFileTest, ReplacedFileKeepsItsPermissionsAndLinksStayLinks) {
    const QString real = folder() + QStringLiteral("real.ctp");
    writeFile(real, "previous");
    const auto permissions = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup;
    ASSERT_TRUE(QFile::setPermissions(real, permissions));
    // The target is now a link to real.ctp: the save has to replace what it points to and leave
    // the link.
    ASSERT_TRUE(QFile::link(real, target()));

    SaveFile file(target());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("new");
    ASSERT_TRUE(file.commit());

    EXPECT_TRUE(QFileInfo(target()).isSymLink());
    EXPECT_EQ(readFile(real), QByteArrayLiteral("new"));
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(real).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0640u);
}

TEST(SaveFileNames, OnlyOurPatternForTheSameFileMatches) {
    struct Case {
        const char* entry;
        const char* file;
        bool ours;
    };
    // The suffix has to be exactly six letters or digits: aB3xY has five, aB3xY9z seven, and
    // aB3x.9 contains a dot. The file name before it must match in full.
    const Case cases[] = {
        {".site.ctp.tamsel-save-aB3xY9", "site.ctp", true},
        {".site.ctp.tamsel-save-aB3xY", "site.ctp", false},
        {".site.ctp.tamsel-save-aB3xY9z", "site.ctp", false},
        {".site.ctp.tamsel-save-aB3x.9", "site.ctp", false},
        {".site.ctp.tamsel-save-aB3xY9", "site", false},
        {".site.tamsel-save-aB3xY9", "site.ctp", false},
        {"site.ctp.aB3xY9", "site.ctp", false},
        {"site.ctp.bak", "site.ctp", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SaveFile::isTemporaryFor(QLatin1String(c.entry), QLatin1String(c.file)), c.ours) << c.entry;

    // A name so long that ours would not be a valid name is shortened, the same way every time.
    const QString longName = QString(250, QLatin1Char('n')) + QStringLiteral(".ctp");
    // The name has 250 + 4 = 254 characters. With the leading dot, the 13 of .tamsel-save- and a
    // suffix of 6 it would come to 274, over the limit of 255.
    const QString prefix = SaveFile::temporaryPrefix(longName);
    EXPECT_LE(QFile::encodeName(prefix).size() + 6, 255);
    EXPECT_TRUE(SaveFile::isTemporaryFor(prefix + QStringLiteral("Zz0099"), longName));
}
