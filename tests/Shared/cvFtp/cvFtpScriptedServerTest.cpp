#include "FtpTestSupport.h"
#include "cvFtp/FtpOutcome.h"
#include "cvFtp/cvFtpObj.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace FtpOutcome = cvFtp::FtpOutcome;
using cvFtp::cvFtpObj;
using TamselTest::readFile;
using TamselTest::writeFile;
using namespace FtpTest;

namespace {

bool anyCommandStartsWith(const QList<QByteArray>& commands, const QByteArray& start) {
    return std::any_of(commands.begin(), commands.end(),
                       [&](const QByteArray& command) { return command.startsWith(start); });
}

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
    void start(const QString& mode) {
        ASSERT_TRUE(m_server.start(mode, env->root() + QStringLiteral("/commands.log")))
            << m_server.errorText().toStdString();
    }
    qint32 open(cvFtpObj& ftp) {
        qint32 outcome = -1;
        ftp.Open(m_server.host(), QStringLiteral("user"), QStringLiteral("secret"), outcome);
        return outcome;
    }
    QString local(const QString& relative) const {
        return env->root() + QStringLiteral("/local/") + relative;
    }

    ScriptedServer m_server;
};

TEST_F(cvFtpScriptedServerTest, NamesThatWouldLeaveTheirFolderAreRefusedAndOthersEscaped) {
    start(QStringLiteral("hostile"));
    cvFtpObj ftp;
    ASSERT_EQ(open(ftp), 0);
    const QString target = local(QStringLiteral("download"));
    qint32 outcome = -1;
    ftp.GetTree(QStringLiteral("/"), target, outcome);
    EXPECT_EQ(outcome, FtpOutcome::InvalidName);
    EXPECT_EQ(everyPathBelow(local({})),
              (QStringList{"download", "download/good.txt", "download/nested", "download/nested/inner.txt",
                           "download/quo\"te<&>.txt"}));
    EXPECT_EQ(readFile(target + QStringLiteral("/good.txt")), QByteArray("evil"));
    EXPECT_FALSE(QFileInfo::exists(env->root() + QStringLiteral("/escape.txt")));

    QString text;
    ftp.GetFtpTreeStruct(QStringLiteral("/"), text, outcome);
    EXPECT_EQ(outcome, 0);
    EXPECT_EQ(treeItems(text),
              (QStringList{"root:/", "file:good.txt", "file:../escape.txt", "file:sub/evil.txt",
                           "file:back\\slash.txt", "file:quo\"te<&>.txt", "dir:nested"}));

    ftp.DeleteTree(QStringLiteral("/"), outcome);
    EXPECT_EQ(outcome, FtpOutcome::InvalidName);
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
    EventLog log(ftp);
    ftp.setShowProgress(1);
    const QString profile = local(QStringLiteral("profiles/current.cwh"));
    writeFile(profile, "the current profile");
    qint32 outcome = -1;
    ftp.GetFtpFileToFile(QStringLiteral("big.bin"), profile, outcome);
    EXPECT_EQ(outcome, FtpOutcome::ReadFault);
    EXPECT_EQ(readFile(profile), QByteArray("the current profile"));
    EXPECT_EQ(QDir(local(QStringLiteral("profiles"))).entryList(QDir::Files | QDir::Hidden),
              QStringList{"current.cwh"});
    EXPECT_EQ(log.summary(), (QStringList{"StartProgress(2,1,0)", "FileName(big.bin,1000000)",
                                          "Progress(300000)", "OperationComplete"}));

    ftp.GetFtpFileToFile(QStringLiteral("small.txt"), profile, outcome);
    EXPECT_EQ(outcome, 0);
    EXPECT_EQ(readFile(profile), QByteArray("small file\n"));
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
    ftp.GetFtpFileToFile(QStringLiteral("page.htm"), local(QStringLiteral("back.htm")), outcome);
    EXPECT_EQ(outcome, 0);
    EXPECT_EQ(readFile(local(QStringLiteral("back.htm"))), patternBytes(50000));
    const QList<QByteArray> commands = m_server.commands();
    EXPECT_TRUE(anyCommandStartsWith(commands, "EPSV") || anyCommandStartsWith(commands, "PASV"));
    EXPECT_TRUE(anyCommandStartsWith(commands, "EPRT") || anyCommandStartsWith(commands, "PORT"));
}

TEST_F(cvFtpScriptedServerTest, ReadsUnixAndDosListingsWhereThereIsNoMachineListing) {
    const std::pair<QString, QStringList> cases[] = {
        {QStringLiteral("list-unix"),
         {"root:/", "dir:docs", "file:index.htm", "file:name with  spaces.txt", "file:link.htm",
          QStringLiteral("file:café.txt")}},
        {QStringLiteral("list-dos"), {"root:/", "dir:docs", "file:index.htm", "file:name with spaces.txt"}},
    };
    for (const auto& [mode, items] : cases) {
        ScriptedServer server;
        ASSERT_TRUE(server.start(mode, env->root() + QLatin1Char('/') + mode + QStringLiteral(".log")));
        cvFtpObj ftp;
        qint32 outcome = -1;
        ftp.Open(server.host(), QStringLiteral("user"), QStringLiteral("secret"), outcome);
        ASSERT_EQ(outcome, 0) << mode.toStdString();
        QString text;
        ftp.GetFtpTreeStruct(QStringLiteral("/"), text, outcome);
        EXPECT_EQ(outcome, 0) << mode.toStdString();
        EXPECT_EQ(treeItems(text), items) << mode.toStdString();
    }
}

TEST_F(cvFtpScriptedServerTest, SendsNamesInTheAnsiCodePageWithoutUtf8) {
    start(QStringLiteral("list-unix"));
    cvFtpObj ftp;
    ASSERT_EQ(open(ftp), 0);
    writeFile(local(QStringLiteral("café.txt")), "c");
    writeFile(local(QStringLiteral("日本.txt")), "j");
    qint32 outcome = -1;
    ftp.CopyFile(local(QStringLiteral("café.txt")), QStringLiteral("/"), outcome);
    EXPECT_EQ(outcome, 0);
    ftp.CopyFile(local(QStringLiteral("日本.txt")), QStringLiteral("/"), outcome);
    EXPECT_EQ(outcome, FtpOutcome::InvalidName) << "a name the code page cannot hold is not sent mangled";
    const QList<QByteArray> commands = m_server.commands();
    EXPECT_TRUE(commands.contains("STOR caf\xe9.txt"));
    EXPECT_EQ(std::count_if(commands.begin(), commands.end(),
                            [](const QByteArray& command) { return command.startsWith("STOR"); }),
              1);
    EXPECT_FALSE(anyCommandStartsWith(commands, "OPTS UTF8"));
}

TEST_F(cvFtpScriptedServerTest, ASilentServerTimesOut) {
    start(QStringLiteral("silent"));
    cvFtpObj ftp;
    ftp.setTimeoutSeconds(1);
    EXPECT_EQ(open(ftp), FtpOutcome::TimedOut);
}
