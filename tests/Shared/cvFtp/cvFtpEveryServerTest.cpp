// What servers do differently: pyftpdlib offers MLSD and UTF8; vsftpd offers neither, lists
// dot files only when asked, and hangs up after its idle time-out like pyftpdlib.
#include "FtpTestSupport.h"
#include "cvFtp/FtpOutcome.h"
#include "cvFtp/cvFtpObj.h"

#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace FtpOutcome = cvFtp::FtpOutcome;
using cvFtp::cvFtpObj;
using TamselTest::readFile;
using TamselTest::writeFile;
using namespace FtpTest;

namespace {

const QString NoText;

void writeAll(const QString& folder, const QMap<QString, QByteArray>& files) {
    for (auto it = files.begin(); it != files.end(); ++it)
        writeFile(folder + QLatin1Char('/') + it.key(), it.value());
}

} // namespace

class cvFtpEveryServerTest : public EveryServerTest {};

INSTANTIATE_TEST_SUITE_P(Servers, cvFtpEveryServerTest,
                         ::testing::Values(ServerKind::Pyftpdlib, ServerKind::Vsftpd));

TEST_P(cvFtpEveryServerTest, DotFilesAreListedFetchedAndDeletedSoAPublishedFolderCanBeRemoved) {
    writeAll(serverPath(QStringLiteral("site")), {
                                                     {QStringLiteral(".htaccess"), "Options -Indexes\n"},
                                                     {QStringLiteral("index.htm"), "<html>home</html>"},
                                                     {QStringLiteral("docs/.htaccess"), "Deny from all\n"},
                                                     {QStringLiteral("docs/a.htm"), "a"},
                                                     {QStringLiteral(".well-known/acme/token"), "t"},
                                                 });
    cvFtpObj ftp;
    open(ftp);
    QString text;
    EXPECT_EQ(treeText(ftp, QStringLiteral("site"), &text), 0);
    EXPECT_EQ(sortedItems(text), (QStringList{"root:site", "dir:docs", "file:.htaccess", "file:index.htm"}));

    qint32 outcome = -1;
    const QString copy = localPath(QStringLiteral("copy"));
    ftp.GetTree(QStringLiteral("site"), copy, outcome);
    EXPECT_EQ(outcome, 0);
    EXPECT_EQ(filesBelow(copy).keys(),
              (QStringList{".htaccess", "docs/.htaccess", "docs/a.htm", "index.htm"}));

    ftp.DeleteTree(QStringLiteral("site"), outcome);
    EXPECT_EQ(outcome, 0);
    EXPECT_EQ(entriesOf(serverPath(QStringLiteral("site"))), QStringList());
    ftp.DeleteFile(QStringLiteral("site"), 2, outcome);
    EXPECT_EQ(outcome, 0);
    EXPECT_FALSE(QFileInfo::exists(serverPath(QStringLiteral("site"))));
}

TEST_P(cvFtpEveryServerTest, ACallAfterTheServersIdleTimeOutLogsInAgainAndRuns) {
    startServer(2);
    writeFile(serverPath(QStringLiteral("page.htm")), "page");
    writeFile(localPath(QStringLiteral("new.htm")), "new");
    cvFtpObj ftp;
    open(ftp);
    qint32 outcome = -1;

    ASSERT_TRUE(m_server.waitForHangUp());
    QString text;
    EXPECT_EQ(treeText(ftp, NoText, &text), 0);
    EXPECT_EQ(treeItems(text), (QStringList{"root:/", "file:page.htm"}));

    ASSERT_TRUE(m_server.waitForHangUp());
    ftp.CopyFile(localPath(QStringLiteral("new.htm")), QStringLiteral("up"), outcome);
    EXPECT_EQ(outcome, 0);
    EXPECT_EQ(readFile(serverPath(QStringLiteral("up/new.htm"))), QByteArray("new"));

    ASSERT_TRUE(m_server.waitForHangUp());
    ftp.GetFtpFileToFile(QStringLiteral("page.htm"), localPath(QStringLiteral("back.htm")), outcome);
    EXPECT_EQ(outcome, 0);
    EXPECT_EQ(readFile(localPath(QStringLiteral("back.htm"))), QByteArray("page"));
}

TEST_P(cvFtpEveryServerTest, NamesGoInUtf8AndNoneIsRefusedForItsCharacters) {
    // A Windows-1252 name, one that code page cannot hold, and one that needs escaping.
    QMap<QString, QByteArray> files;
    for (const QString& name :
         {QStringLiteral("Grüße.htm"), QStringLiteral("日本.htm"), QStringLiteral("café & <b>.htm")})
        files.insert(name, name.toUtf8());
    writeAll(localPath(QStringLiteral("site")), files);
    cvFtpObj ftp;
    open(ftp);
    qint32 outcome = -1;
    ftp.CopyTree(localPath(QStringLiteral("site")), QStringLiteral("ünï"), outcome);
    EXPECT_EQ(outcome, 0);
    // The names on the server are the UTF-8 names a web link reaches.
    EXPECT_EQ(filesBelow(serverPath(QStringLiteral("ünï"))), files);

    QString text;
    EXPECT_EQ(treeText(ftp, QStringLiteral("ünï"), &text), 0);
    QStringList expected{QStringLiteral("root:ünï")};
    for (const QString& name : files.keys())
        expected.append(QStringLiteral("file:") + name);
    EXPECT_EQ(sortedItems(text), expected);

    ftp.GetTree(QStringLiteral("ünï"), localPath(QStringLiteral("back")), outcome);
    EXPECT_EQ(outcome, 0);
    EXPECT_EQ(filesBelow(localPath(QStringLiteral("back"))), files);
}

// A folder renamed in the session is no longer there: the next file for that folder makes it
// again instead of taking it for known.
TEST_P(cvFtpEveryServerTest, AFolderRenamedInTheSessionIsMadeAgainForTheNextFile) {
    cvFtpObj ftp;
    open(ftp);
    const QString file = localPath(QStringLiteral("page.htm"));
    writeFile(file, QByteArray("<p>page</p>"));
    qint32 outcome = -1;
    ftp.CopyFileToFile(file, QStringLiteral("site/sub/a.htm"), outcome);
    ASSERT_EQ(outcome, 0);
    ftp.RenameFtpFile(QStringLiteral("site/sub"), QStringLiteral("old"), outcome);
    ASSERT_EQ(outcome, 0);
    ftp.CopyFileToFile(file, QStringLiteral("site/sub/b.htm"), outcome);
    EXPECT_EQ(outcome, 0);
    EXPECT_EQ(readFile(serverPath(QStringLiteral("site/sub/b.htm"))), QByteArray("<p>page</p>"));
    EXPECT_EQ(readFile(serverPath(QStringLiteral("site/old/a.htm"))), QByteArray("<p>page</p>"));
}

// What broken-off uploads left in a folder goes, and nothing else: a user's files named like the
// program's own temporary files, but not exactly so, stay.
TEST_P(cvFtpEveryServerTest, RemovingTemporaryFilesTakesExactlyTheProgramsOwn) {
    const QMap<QString, QByteArray> kept{
        {QStringLiteral("index.htm"), "the new home"},
        {QStringLiteral("about.htm"), "the old about"}, // put back from where it was moved aside
        {QStringLiteral("~tamsel-0123abc.part"), "seven digits"},
        {QStringLiteral("~tamsel-0123abcde.part"), "nine digits"},
        {QStringLiteral("~tamsel-0123ABCD.part"), "upper case"},
        {QStringLiteral("~tamsel-0123abcd.part.bak"), "a copy"},
        {QStringLiteral("my~tamsel-0123abcd.part"), "a prefix"},
        {QStringLiteral("~tamsel-0123abcd.old"), "no name"},
        {QStringLiteral("~tamsel-0123abcd-.old"), "an empty name"},
        {QStringLiteral("~tamsel-0123abcd-notes.txt"), "not old"},
        {QStringLiteral("~tamsel-7654321-a.htm.old"), "seven digits"},
        {QStringLiteral("~tamsel-76543210.part/inside.txt"), "a folder's file"},
        {QStringLiteral("sub/~tamsel-11111111.part"), "below the folder"},
    };
    writeAll(serverPath(QStringLiteral("site")), kept);
    writeAll(serverPath(QStringLiteral("site")),
             {{QStringLiteral("~tamsel-0123abcd.part"), "half an upload"},
              {QStringLiteral("~tamsel-89abcdef-index.htm.old"), "the old home"},
              {QStringLiteral("~tamsel-00c0ffee-about.htm.old"), "the old about"}});
    ASSERT_TRUE(QFile::remove(serverPath(QStringLiteral("site/about.htm"))));
    cvFtpObj ftp;
    open(ftp);
    qint32 outcome = -1;
    ftp.RemoveTemporaryFiles(QStringLiteral("site"), outcome);
    EXPECT_EQ(outcome, 0);
    EXPECT_EQ(filesBelow(serverPath(QStringLiteral("site"))), kept);

    ftp.RemoveTemporaryFiles(QStringLiteral("none"), outcome);
    EXPECT_EQ(outcome, FtpOutcome::PathNotFound);
}
