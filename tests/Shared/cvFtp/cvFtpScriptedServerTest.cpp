/*
 * Drives cvFtpObj against a scripted server whose mode string picks one kind of awkward behaviour,
 * and judges the result from three sides: the outcome code, the files left on the local disk and
 * the commands the server recorded. Tests about one behaviour use the fixture's server and must
 * start it before they open the session. Tests that compare behaviours walk a table and give each
 * row a server, a log file and a client of its own, so no state passes between rows. Where a
 * transfer fails, a later call on the same client usually shows that the session is still usable.
 */
#include "FtpTestSupport.h"
#include "cvFtp/FtpOutcome.h"
#include "cvFtp/cvFtpObj.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <algorithm>
#include <gtest/gtest.h>

namespace FtpOutcome = cvFtp::FtpOutcome;
using cvFtp::cvFtpObj;
using TamselTest::readFile;
using TamselTest::writeFile;
using namespace FtpTest;

namespace {

// Matches the beginning only, with case, and gives false for an empty list. That suits checks
// where the rest of a command varies or does not matter.
bool anyCommandStartsWith(const QList<QByteArray>& commands, const QByteArray& start) {
    return std::any_of(commands.begin(), commands.end(),
                       [&](const QByteArray& command) { return command.startsWith(start); });
}

// Paths are relative to the folder, and hidden entries are included so that a leftover under a dot
// name cannot go unnoticed. The iterator promises no order, hence the sort before callers compare
// with a fixed list. A folder that does not exist gives an empty list.
QStringList everyPathBelow(const QString& folder) {
    QStringList paths;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        paths.append(QDir(folder).relativeFilePath(it.next()));
    paths.sort();
    return paths;
}

} // namespace

// A server that replies what a friendly one never would, one mode per test.
class cvFtpScriptedServerTest : public TamselTest::EnvironmentTest {
protected:
    // ASSERT_TRUE returns only from this function, not from the test that called it. The test goes
    // on after a failed start, so it needs its own ASSERT on open() to end there.
    void start(const QString& mode) {
        ASSERT_TRUE(m_server.start(mode, env->root() + QStringLiteral("/commands.log")))
            << m_server.errorText().toStdString();
    }
    // The outcome starts at -1, so a call that never set it could not pass for success, which is
    // 0. It is returned rather than asserted here because some tests expect the log-on to fail.
    qint32 open(cvFtpObj& ftp) {
        qint32 outcome = -1;
        ftp.Open(m_server.host(), QStringLiteral("user"), QStringLiteral("secret"), outcome);
        return outcome;
    }
    // Only builds the path and creates nothing. An empty argument gives the local folder itself.
    QString local(const QString& relative) const {
        return env->root() + QStringLiteral("/local/") + relative;
    }

    // As a fixture member it outlives each client a test body declares, so the server is still
    // there while the client is being destroyed.
    ScriptedServer m_server;
};

// A refused name does not end the work: the quoted file and the nested folder come after the
// refused names in the tree, yet both are fetched. InvalidName is still reported at the end, for
// the download as well as for the deletion.
TEST_F(cvFtpScriptedServerTest, NamesThatWouldLeaveTheirFolderAreRefusedAndOthersEscaped) {
    start(QStringLiteral("hostile"));
    cvFtpObj ftp;
    ASSERT_EQ(open(ftp), 0);
    const QString target = local(QStringLiteral("download"));
    qint32 outcome = -1;
    ftp.GetTree(QStringLiteral("/"), target, outcome);
    EXPECT_EQ(outcome, FtpOutcome::InvalidName);
    // Compares the whole local folder, not just the target. "../escape.txt" joined to
    // local/download would land in local/, beside the target, and would appear here as an extra
    // entry.
    EXPECT_EQ(everyPathBelow(local({})),
              (QStringList{"download", "download/good.txt", "download/nested", "download/nested/inner.txt",
                           "download/quo\"te<&>.txt"}));
    EXPECT_EQ(readFile(target + QStringLiteral("/good.txt")), QByteArray("evil"));
    // Looks one folder further up than the list above reaches.
    EXPECT_FALSE(QFileInfo::exists(env->root() + QStringLiteral("/escape.txt")));

    // The tree is only a description and writes no files, so the refused names appear in it and
    // the outcome is 0. The quoted name must come back with its special characters intact.
    QString text;
    ftp.GetFtpTreeStruct(QStringLiteral("/"), text, outcome);
    EXPECT_EQ(outcome, 0);
    EXPECT_EQ(treeItems(text),
              (QStringList{"root:/", "file:good.txt", "file:../escape.txt", "file:sub/evil.txt",
                           "file:back\\slash.txt", "file:quo\"te<&>.txt", "dir:nested"}));

    ftp.DeleteTree(QStringLiteral("/"), outcome);
    EXPECT_EQ(outcome, FtpOutcome::InvalidName);
    // The log covers the whole session, so these checks apply to the earlier download (RETR) as
    // well as to the deletion. The DELE for good.txt proves that the deletion really ran; without
    // it the negative checks would also pass if nothing had been sent.
    const QList<QByteArray> commands = m_server.commands();
    EXPECT_TRUE(commands.contains("DELE /good.txt"));
    EXPECT_FALSE(anyCommandStartsWith(commands, "DELE /.."));
    EXPECT_FALSE(anyCommandStartsWith(commands, "DELE /sub"));
    EXPECT_FALSE(anyCommandStartsWith(commands, "RETR ../"));
}

TEST_F(cvFtpScriptedServerTest, ADroppedDownloadKeepsTheCurrentFileAndTheSessionGoesOn) {
    start(QStringLiteral("drop-download"));
    cvFtpObj ftp;
    ASSERT_EQ(open(ftp), 0);
    // Attached after the log-on, so that only the events of the download are in the summary
    // compared below.
    EventLog log(ftp);
    ftp.setShowProgress(1);
    const QString profile = local(QStringLiteral("profiles/current.cwh"));
    writeFile(profile, "the current profile");
    qint32 outcome = -1;
    ftp.GetFtpFileToFile(QStringLiteral("big.bin"), profile, outcome);
    EXPECT_EQ(outcome, FtpOutcome::ReadFault);
    EXPECT_EQ(readFile(profile), QByteArray("the current profile"));
    // The folder holds the old profile and nothing else: no partial file stays behind, not even a
    // hidden one.
    EXPECT_EQ(QDir(local(QStringLiteral("profiles"))).entryList(QDir::Files | QDir::Hidden),
              QStringList{"current.cwh"});
    // The size told beforehand is 1000000 bytes and the last progress is 300000, the point where
    // the transfer broke off. OperationComplete comes after a failed transfer too. The summary is
    // taken before the next download, which could add events.
    EXPECT_EQ(log.summary(), (QStringList{"StartProgress(2,1,0)", "FileName(big.bin,1000000)",
                                          "Progress(300000)", "OperationComplete"}));

    // No second Open: the same client carries on, and now that a whole file has arrived the old
    // profile is replaced.
    ftp.GetFtpFileToFile(QStringLiteral("small.txt"), profile, outcome);
    EXPECT_EQ(outcome, 0);
    EXPECT_EQ(readFile(profile), QByteArray("small file\n"));
}

TEST_F(cvFtpScriptedServerTest, AFileTakesItsNameOnlyOnceAllOfItArrived) {
    struct Case {
        const char* mode;
        const char* file; // sent to the login folder, where small.txt is already
        qint32 outcome;
        // Compared for equality with the result of fileCommands, where a star stands in the
        // changing part of a temporary name.
        QList<QByteArray> commands;
        const char* refusal = nullptr; // the server's reply that the failure reports
    };
    // The two no-replace rows differ in whether the target exists. For small.txt the first rename
    // is refused and the detour makes eight commands; for new.txt nothing is in the way and three
    // are enough.
    const Case cases[] = {
        {"list-unix", "small.txt", 0, {"STOR ~tamsel-*.part", "RNFR /~tamsel-*.part", "RNTO /small.txt"}},
        // The rename's two commands go together; when the first is refused, its refusal is told
        // (not the second's "503"), the old file stays, and the session goes on.
        {"lose-upload",
         "small.txt",
         FtpOutcome::FileNotFound,
         {"STOR ~tamsel-*.part", "RNFR /~tamsel-*.part", "RNTO /small.txt", "DELE /~tamsel-*.part"},
         "550 No such file."},
        // A server that will not rename over a file: the old one moves aside, the new one takes
        // its name, and only then does the old one go.
        {"no-replace",
         "small.txt",
         0,
         {"STOR ~tamsel-*.part", "RNFR /~tamsel-*.part", "RNTO /small.txt", "RNFR /small.txt",
          "RNTO /~tamsel-*-small.txt.old", "RNFR /~tamsel-*.part", "RNTO /small.txt",
          "DELE /~tamsel-*-small.txt.old"}},
        {"no-replace", "new.txt", 0, {"STOR ~tamsel-*.part", "RNFR /~tamsel-*.part", "RNTO /new.txt"}},
        // Broken off: what arrived goes, the old file stays.
        {"drop-upload", "small.txt", FtpOutcome::Failure, {"STOR ~tamsel-*.part", "DELE /~tamsel-*.part"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.mode) + " " + c.file);
        ScriptedServer server;
        // The file name is part of the log name because no-replace occurs twice; the mode alone
        // would give both rows the same log.
        const QString log =
            env->root() + QStringLiteral("/%1-%2.log").arg(QLatin1String(c.mode), QLatin1String(c.file));
        ASSERT_TRUE(server.start(QLatin1String(c.mode), log)) << server.errorText().toStdString();
        cvFtpObj ftp;
        qint32 outcome = -1;
        ftp.Open(server.host(), QStringLiteral("user"), QStringLiteral("secret"), outcome);
        ASSERT_EQ(outcome, 0);
        // CopyFile is given only a remote folder and takes the remote name from the local file, so
        // the local file must already bear the name the row expects.
        const QString file = local(QLatin1String(c.mode) + QLatin1Char('/') + QLatin1String(c.file));
        writeFile(file, patternBytes(300000, 5));
        ftp.CopyFile(file, QStringLiteral("/"), outcome);
        EXPECT_EQ(outcome, c.outcome);
        EXPECT_EQ(fileCommands(server.commands()), c.commands);
        // Read before the download below, which brings server replies of its own.
        if (c.refusal) {
            EXPECT_EQ(ftp.LastReplyText(), QLatin1String(c.refusal));
        }
        const QString back = local(QStringLiteral("back.bin"));
        ftp.GetFtpFileToFile(QLatin1String(c.file), back, outcome);
        // The expected old content is that of small.txt, so a new row that fails has to use that
        // file or bring its own expectation.
        if (c.outcome == 0)
            EXPECT_EQ(readFile(back), patternBytes(300000, 5));
        else
            EXPECT_EQ(readFile(back), QByteArray("small file\n")) << "the old file is whole";
        QString text;
        // Both kinds of temporary name, the .part and the .old, begin with ~tamsel, so one search
        // covers them.
        ftp.GetFtpTreeStruct(QStringLiteral("/"), text, outcome);
        EXPECT_FALSE(text.contains(QStringLiteral("~tamsel"))) << text.toStdString();
        // Sends the same file again over the same session; this time the rename is expected to go
        // through.
        if (c.refusal) {
            ftp.CopyFile(file, QStringLiteral("/"), outcome);
            EXPECT_EQ(outcome, 0) << "the session goes on";
        }
    }
}

// A site's files go one by one into their folders, each renamed from its temporary name: the
// folders are looked at for the first file only, not again after every rename.
TEST_F(cvFtpScriptedServerTest, TheFoldersOfASiteAreLookedAtOnceForAllItsFiles) {
    start(QStringLiteral("list-unix"));
    cvFtpObj ftp;
    ASSERT_EQ(open(ftp), 0);
    qint32 outcome = -1;
    for (const char* name : {"a.htm", "b.htm", "c.htm"}) {
        const QString file = local(QLatin1String(name));
        writeFile(file, patternBytes(1000, 3));
        ftp.CopyFileToFile(file, QStringLiteral("site/sub/") + QLatin1String(name), outcome);
        ASSERT_EQ(outcome, 0) << name;
    }
    const QList<QByteArray> commands = m_server.commands();
    // Counts the exact command, so a change to /site/sub does not add to it.
    EXPECT_EQ(std::count(commands.begin(), commands.end(), QByteArray("CWD /site")), 1)
        << commands.join(' ').toStdString();
    // Three files at three commands each: STOR, RNFR and RNTO.
    EXPECT_EQ(fileCommands(commands).size(), 9) << "each file stored and renamed";
}

// The control connection changes folder when the next file goes to another folder, not for
// every file: neither the upload nor the rename after it moves it away from the file's folder.
TEST_F(cvFtpScriptedServerTest, FilesOfOneFolderCostOneChangeOfFolder) {
    start(QStringLiteral("list-unix"));
    cvFtpObj ftp;
    ASSERT_EQ(open(ftp), 0);
    struct Step {
        const char* remote;
        int changes; // of folder while the file is sent; -1: the folder is new (looked at, made)
    };
    // The rows share one session and each count depends on the row before it, so their order
    // matters. Going from e.htm to f.htm leaves site/other for site/sub, one change; g.htm stays
    // there, none; top.htm goes to the root and h.htm comes back, one each.
    const Step steps[] = {
        {"site/sub/a.htm", -1},   {"site/sub/b.htm", 0},   {"site/sub/c.htm", 0},
        {"site/other/d.htm", -1}, {"site/other/e.htm", 0}, {"site/sub/f.htm", 1},
        {"site/sub/g.htm", 0},    {"top.htm", 1},          {"site/sub/h.htm", 1},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.remote);
        const QString name = QFileInfo(QLatin1String(step.remote)).fileName();
        const QString file = local(name);
        writeFile(file, patternBytes(1000, 3));
        // Remembers how long the log was, so that mid() below yields only the commands of this
        // step.
        const qsizetype before = m_server.commands().size();
        qint32 outcome = -1;
        ftp.CopyFileToFile(file, QLatin1String(step.remote), outcome);
        ASSERT_EQ(outcome, 0);
        const QList<QByteArray> sent = m_server.commands().mid(before);
        const QByteArray target = '/' + QByteArray(step.remote);
        // STOR carries a bare name and so depends on the current folder, while both rename
        // commands carry full paths. For "/site/sub/a.htm" the folder part is "/site/sub/", for
        // "/top.htm" it is "/".
        EXPECT_EQ(fileCommands(sent),
                  (QList<QByteArray>{"STOR ~tamsel-*.part",
                                     "RNFR " + target.left(target.lastIndexOf('/') + 1) + "~tamsel-*.part",
                                     "RNTO " + target}))
            << "sent to a temporary name and renamed";
        if (step.changes >= 0) {
            EXPECT_EQ(std::count_if(sent.begin(), sent.end(),
                                    [](const QByteArray& command) { return command.startsWith("CWD "); }),
                      step.changes)
                << sent.join(' ').toStdString();
        }
    }
    // Every file arrived whole under its own name.
    for (const Step& step : steps) {
        const QString back = local(QStringLiteral("back.bin"));
        qint32 outcome = -1;
        ftp.GetFtpFileToFile(QLatin1String(step.remote), back, outcome);
        EXPECT_EQ(outcome, 0) << step.remote;
        EXPECT_EQ(readFile(back), patternBytes(1000, 3)) << step.remote;
    }
}

TEST_F(cvFtpScriptedServerTest, EveryWaitAsksWhetherToStopAndStopsAtOnce) {
    struct Case {
        const char* mode;
        const char* step;
        const char* activity; // the wait that is stopped
    };
    const Case cases[] = {
        {"silent", "log-on", "Connecting to "},        // never says a word
        {"trickle-list", "log-on", "Connecting to "},  // the log-on's listing comes at two bytes a second
        {"slow-upload", "upload", "Sending slow.bin"}, // takes its data slowly
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        ScriptedServer server;
        const QString log = env->root() + QStringLiteral("/wait-%1.log").arg(QLatin1String(c.mode));
        ASSERT_TRUE(server.start(QLatin1String(c.mode), log)) << server.errorText().toStdString();
        cvFtpObj ftp;
        // The limits are far away: only the stop can end the waits in time.
        ftp.setTimeoutSeconds(600);
        int asked = 0;
        bool stop = false;
        // The signal hands over its flag by reference and the answer is needed at once. A
        // connection without a receiver object calls the lambda directly, inside the emit.
        QObject::connect(&ftp, &cvFtpObj::AbortCheck, [&](bool& abort) {
            // Waits of another activity are neither counted nor stopped. In the upload row this
            // lets the log-on succeed before the stop is tried.
            if (!ftp.Activity().startsWith(QLatin1String(c.activity)))
                return;
            // The stop takes effect one call after it is decided: calls one to three answer false,
            // the third sets stop, and the fourth answers true. The wait must therefore keep
            // asking, not just ask once.
            abort = stop;
            stop = ++asked >= 3;
        });
        qint32 outcome = -1;
        ftp.Open(server.host(), QStringLiteral("user"), QStringLiteral("secret"), outcome);
        // A stopped log-on leaves no session to upload with, so these rows end here.
        if (QByteArray(c.step) == "log-on") {
            EXPECT_EQ(outcome, FtpOutcome::Aborted);
            EXPECT_GE(asked, 3);
            continue;
        }
        ASSERT_EQ(outcome, 0);
        const QString file = local(QStringLiteral("slow.bin"));
        writeFile(file, patternBytes(8 * 1024 * 1024));
        ftp.CopyFile(file, QStringLiteral("/"), outcome);
        EXPECT_EQ(outcome, FtpOutcome::Aborted);
        // Fewer bytes than the file's 8388608 show that the stop came in the middle of the upload
        // and not after it.
        EXPECT_LT(server.received(), 8 * 1024 * 1024);
        EXPECT_TRUE(fileCommands(server.commands()).contains("DELE /~tamsel-*.part"))
            << "what arrived is removed";
    }
}

TEST_F(cvFtpScriptedServerTest, ALogOnOrListingHasATimeLimitOfItsOwn) {
    start(QStringLiteral("trickle-list"));
    cvFtpObj ftp;
    // With the general timeout at 600 seconds, only the request limit of 2 seconds can end this
    // log-on soon. At two bytes a second just a few bytes of the listing have come by then. Both
    // are set before open(), since the log-on is what they limit.
    ftp.setTimeoutSeconds(600);
    ftp.setRequestLimitSeconds(2);
    EXPECT_EQ(open(ftp), FtpOutcome::TimedOut) << "bytes keep coming, but not the whole listing";
}

TEST_F(cvFtpScriptedServerTest, ADroppedUploadIsReportedAndTheSessionGoesOn) {
    start(QStringLiteral("drop-upload"));
    cvFtpObj ftp;
    ASSERT_EQ(open(ftp), 0);
    const QString file = local(QStringLiteral("package.ctp"));
    writeFile(file, patternBytes(4 * 1024 * 1024));
    qint32 outcome = -1;
    ftp.CopyFile(file, QStringLiteral("/"), outcome);
    EXPECT_EQ(outcome, FtpOutcome::Failure);
    QString text;
    // Runs on the same client without another Open. The outcome still holds Failure from the
    // upload, so 0 must come from this call, and small.txt shows that the listing was really read.
    ftp.GetFtpTreeStruct(QStringLiteral("/"), text, outcome);
    EXPECT_EQ(outcome, 0);
    EXPECT_TRUE(text.contains(QStringLiteral("small.txt")));
}

TEST_F(cvFtpScriptedServerTest, RefusedPassiveModeFallsBackToActive) {
    start(QStringLiteral("no-passive"));
    cvFtpObj ftp;
    ASSERT_EQ(open(ftp), 0);
    const QString file = local(QStringLiteral("page.htm"));
    writeFile(file, patternBytes(50000));
    qint32 outcome = -1;
    ftp.CopyFile(file, QStringLiteral("/"), outcome);
    EXPECT_EQ(outcome, 0);
    // Fetching the file back takes the fallback through both directions, sending and receiving.
    ftp.GetFtpFileToFile(QStringLiteral("page.htm"), local(QStringLiteral("back.htm")), outcome);
    EXPECT_EQ(outcome, 0);
    EXPECT_EQ(readFile(local(QStringLiteral("back.htm"))), patternBytes(50000));
    const QList<QByteArray> commands = m_server.commands();
    // Either form, extended or classic, is accepted for each kind. What counts is that passive
    // mode was tried and an active command was sent as well.
    EXPECT_TRUE(anyCommandStartsWith(commands, "EPSV") || anyCommandStartsWith(commands, "PASV"));
    EXPECT_TRUE(anyCommandStartsWith(commands, "EPRT") || anyCommandStartsWith(commands, "PORT"));
}

TEST_F(cvFtpScriptedServerTest, ReadsUnixAndDosListingsWhereThereIsNoMachineListing) {
    struct Case {
        QString mode;
        QStringList items;
        // The listing commands of Open and two listings: "-a" asks for the dot files, and a
        // server that refuses it is asked without from then on.
        QList<QByteArray> listCommands;
    };
    // In the DOS row Open accounts for two commands, the refused "LIST -a" and the plain "LIST",
    // and each of the two listings adds one, four in all. In the Unix row "-a" is accepted, so
    // there are three. The double space in the Unix name must survive the parsing.
    const Case cases[] = {
        {QStringLiteral("list-unix"),
         {"root:/", "file:.htaccess", "dir:docs", "file:index.htm", "file:name with  spaces.txt",
          "file:link.htm", QStringLiteral("file:café.txt")},
         {"LIST -a", "LIST -a", "LIST -a"}},
        {QStringLiteral("list-dos"),
         {"root:/", "dir:docs", "file:index.htm", "file:name with spaces.txt"},
         {"LIST -a", "LIST", "LIST", "LIST"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode.toStdString());
        ScriptedServer server;
        ASSERT_TRUE(server.start(c.mode, env->root() + QLatin1Char('/') + c.mode + QStringLiteral(".log")));
        cvFtpObj ftp;
        qint32 outcome = -1;
        ftp.Open(server.host(), QStringLiteral("user"), QStringLiteral("secret"), outcome);
        ASSERT_EQ(outcome, 0);
        QString text;
        ftp.GetFtpTreeStruct(QStringLiteral("/"), text, outcome);
        EXPECT_EQ(outcome, 0);
        EXPECT_EQ(treeItems(text), c.items);
        // Listing again shows that the answer to "-a" is remembered rather than tried anew each
        // time.
        ftp.GetFtpTreeStruct(QStringLiteral("/"), text, outcome);
        EXPECT_EQ(outcome, 0);
        EXPECT_EQ(treeItems(text), c.items);
        QList<QByteArray> listCommands;
        for (const QByteArray& command : server.commands())
            if (command.startsWith("LIST"))
                listCommands.append(command);
        EXPECT_EQ(listCommands, c.listCommands);
    }
}

TEST_F(cvFtpScriptedServerTest, SendsNamesInUtf8AlsoWhereTheServerDoesNotOfferIt) {
    start(QStringLiteral("list-unix"));
    cvFtpObj ftp;
    ASSERT_EQ(open(ftp), 0);
    writeFile(local(QStringLiteral("café.txt")), "c");
    writeFile(local(QStringLiteral("日本.txt")), "j");
    qint32 outcome = -1;
    ftp.CopyFile(local(QStringLiteral("café.txt")), QStringLiteral("/"), outcome);
    EXPECT_EQ(outcome, 0);
    ftp.CopyFile(local(QStringLiteral("日本.txt")), QStringLiteral("/"), outcome);
    EXPECT_EQ(outcome, 0);
    const QList<QByteArray> commands = m_server.commands();
    // The name is looked for in RNTO because the upload itself goes to a temporary name. The é
    // must be sent as the two bytes C3 A9.
    EXPECT_TRUE(commands.contains("RNTO /caf\xc3\xa9.txt"));
    EXPECT_TRUE(commands.contains(QStringLiteral("RNTO /日本.txt").toUtf8()));
    EXPECT_FALSE(anyCommandStartsWith(commands, "OPTS UTF8")) << "the server did not offer it";
}

TEST_F(cvFtpScriptedServerTest, AfterTheServerHungUpTheNextCallLogsInAgainWithTheSessionSetUp) {
    start(QStringLiteral("hang-up"));
    cvFtpObj ftp;
    ASSERT_EQ(open(ftp), 0);
    // There is no Open in the loop: each round has to log in again by itself, which with the first
    // log-on makes three.
    for (int i = 0; i < 2; ++i) {
        QString text;
        qint32 outcome = -1;
        ftp.GetFtpTreeStruct(QStringLiteral("/"), text, outcome);
        EXPECT_EQ(outcome, 0);
        EXPECT_TRUE(text.contains(QStringLiteral("small.txt")));
    }
    // Three logins, each followed by the request for UTF-8 names before any other request.
    QList<QByteArray> afterLogin;
    const QList<QByteArray> commands = m_server.commands();
    for (qsizetype i = 0; i < commands.size(); ++i)
        if (commands[i].startsWith("USER ")) {
            // Skips FEAT and PWD, which may come before the request for UTF-8, and takes the first
            // other command. USER, FEAT, PWD, OPTS UTF8 ON yields the last one. If the log ends
            // first, an empty entry is added, so the number of entries still equals the number of
            // logins.
            qsizetype next = i + 1;
            while (next < commands.size() && (commands[next] == "FEAT" || commands[next] == "PWD"))
                ++next;
            afterLogin.append(next < commands.size() ? commands[next] : QByteArray());
        }
    EXPECT_EQ(afterLogin, (QList<QByteArray>{"OPTS UTF8 ON", "OPTS UTF8 ON", "OPTS UTF8 ON"}));
}

TEST_F(cvFtpScriptedServerTest, ASilentServerTimesOut) {
    start(QStringLiteral("silent"));
    cvFtpObj ftp;
    // Must be set before open(), because the log-on is the wait that has to run out; one second
    // keeps the test short.
    ftp.setTimeoutSeconds(1);
    EXPECT_EQ(open(ftp), FtpOutcome::TimedOut);
}
