#include "cvFtp/cvFtpObj.h"
#include "FtpTestSupport.h"
#include "cvFtp/FtpOutcome.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <gtest/gtest.h>

namespace FtpOutcome = cvFtp::FtpOutcome;
using cvFtp::cvFtpObj;
using TamselTest::readFile;
using TamselTest::writeFile;
using namespace FtpTest;

namespace {

const QString Empty;

} // namespace

class cvFtpObjTest : public RealServerTest {};

TEST_F(cvFtpObjTest, UploadsListsRenamesDownloadsAndDeletesATree) {
    const QString source = localPath(QStringLiteral("site"));
    const QByteArray big = patternBytes(10 * 1024 * 1024);
    const QMap<QString, QByteArray> files = {
        {QStringLiteral(".htaccess"), "Options -Indexes\n"},
        {QStringLiteral("big.bin"), big},
        {QStringLiteral("docs/a.txt"), "alpha"},
        {QStringLiteral("docs/deep/b.txt"), "beta"},
        {QStringLiteral("empty.txt"), ""},
        {QStringLiteral("index.htm"), "<html>home</html>"},
    };
    qint64 total = 0;
    for (auto it = files.begin(); it != files.end(); ++it) {
        writeFile(source + QLatin1Char('/') + it.key(), it.value());
        total += it.value().size();
    }
    writeFile(source + QStringLiteral("/.git/config"), "folders whose names begin with a dot stay home");

    cvFtpObj ftp;
    open(ftp);
    EventLog log(ftp);
    ftp.setShowProgress(1);
    qint32 outcome = -1;

    ftp.CreateFolder(QStringLiteral("site/2024/x"), outcome);
    EXPECT_EQ(outcome, 0);
    EXPECT_TRUE(QFileInfo(serverPath(QStringLiteral("site/2024/x"))).isDir());

    ftp.CopyTree(source, QStringLiteral("/site/2024"), outcome);
    ASSERT_EQ(outcome, 0);
    QStringList expected = {QStringLiteral("StartProgress(1,6,%1)").arg(total)};
    for (auto it = files.begin(); it != files.end(); ++it) {
        const QString path = source + QLatin1Char('/') + it.key();
        expected.append(QStringLiteral("FileName(%1,%2)").arg(path).arg(it.value().size()));
        if (!it.value().isEmpty())
            expected.append(QStringLiteral("Progress(%1)").arg(it.value().size()));
        expected.append(QStringLiteral("FileComplete"));
    }
    expected.append(QStringLiteral("OperationComplete"));
    EXPECT_EQ(log.summary(), expected);
    qint64 previous = 0;
    for (const qint64 bytes : log.progress()) {
        if (bytes < previous)
            previous = 0;
        EXPECT_LE(bytes - previous, 4096);
        previous = bytes;
    }
    EXPECT_EQ(filesBelow(serverPath(QStringLiteral("site/2024"))), files);

    QString text;
    EXPECT_EQ(treeText(ftp, QStringLiteral("site/2024"), &text), 0);
    EXPECT_EQ(sortedItems(text), (QStringList{"root:site/2024", "dir:docs", "dir:x", "file:.htaccess",
                                              "file:big.bin", "file:empty.txt", "file:index.htm"}));

    ftp.RenameFtpFile(QStringLiteral("site/2024/index.htm"), QStringLiteral("home.htm"), outcome);
    EXPECT_EQ(outcome, 0);

    log.clear();
    const QString copy = localPath(QStringLiteral("copy"));
    ftp.GetTree(QStringLiteral("site/2024"), copy, outcome);
    EXPECT_EQ(outcome, 0);
    QMap<QString, QByteArray> renamed = files;
    renamed.insert(QStringLiteral("home.htm"), renamed.take(QStringLiteral("index.htm")));
    EXPECT_EQ(filesBelow(copy), renamed);
    EXPECT_TRUE(QFileInfo(copy + QStringLiteral("/x")).isDir());
    const QStringList events = log.summary();
    ASSERT_FALSE(events.isEmpty());
    EXPECT_EQ(events.first(), QStringLiteral("StartProgress(2,0,0)"));
    EXPECT_EQ(events.last(), QStringLiteral("OperationComplete"));
    EXPECT_EQ(events.count(QStringLiteral("FileComplete")), 6);
    EXPECT_TRUE(events.contains(QStringLiteral("FileName(big.bin,%1)").arg(big.size())));

    ftp.DeleteTree(QStringLiteral("site/2024"), outcome);
    EXPECT_EQ(outcome, 0);
    EXPECT_TRUE(QFileInfo(serverPath(QStringLiteral("site/2024"))).isDir());
    EXPECT_TRUE(entriesOf(serverPath(QStringLiteral("site/2024"))).isEmpty());

    ftp.Close(outcome);
    EXPECT_EQ(outcome, 0);
    EXPECT_EQ(treeText(ftp, QStringLiteral("site")), FtpOutcome::Unexpected);
}

TEST_F(cvFtpObjTest, MembersThatNeedASessionAnswerUnexpectedWithoutOneAndFireNothing) {
    const QString file = localPath(QStringLiteral("f.txt"));
    writeFile(file, "x");
    QVariant table = QVariantList{QVariantList{"txt", 0, 0, 0, 0}, QVariantList{0, 0, 0, 0, 0},
                                  QVariantList{0, 0, 0, 0, 0}};
    using Call = std::function<void(cvFtpObj&, qint32&)>;
    QString out;
    qint32 attributes = 0;
    const std::pair<const char*, Call> calls[] = {
        {"CopyFile", [&](cvFtpObj& f, qint32& r) { f.CopyFile(file, Empty, r); }},
        {"CopyFileToFile",
         [&](cvFtpObj& f, qint32& r) { f.CopyFileToFile(file, QStringLiteral("f.txt"), r); }},
        {"CopyTree", [&](cvFtpObj& f, qint32& r) { f.CopyTree(localPath({}), Empty, r); }},
        {"DeleteFile", [&](cvFtpObj& f, qint32& r) { f.DeleteFile(QStringLiteral("f.txt"), 3, r); }},
        {"DeleteTree", [&](cvFtpObj& f, qint32& r) { f.DeleteTree(Empty, r); }},
        {"GetFtpFile",
         [&](cvFtpObj& f, qint32& r) { f.GetFtpFile(QStringLiteral("f.txt"), localPath({}), r); }},
        {"GetFtpFileToFile",
         [&](cvFtpObj& f, qint32& r) { f.GetFtpFileToFile(QStringLiteral("f.txt"), file, r); }},
        {"GetTree", [&](cvFtpObj& f, qint32& r) { f.GetTree(Empty, localPath({}), r); }},
        {"CreateFolder", [&](cvFtpObj& f, qint32& r) { f.CreateFolder(QStringLiteral("a"), r); }},
        {"RenameFtpFile",
         [&](cvFtpObj& f, qint32& r) { f.RenameFtpFile(QStringLiteral("ab"), QStringLiteral("c"), r); }},
        {"GetFtpDirInfo", [&](cvFtpObj& f, qint32& r) { f.GetFtpDirInfo(QStringLiteral("/"), table, r); }},
        {"GetFtpTreeStruct", [&](cvFtpObj& f, qint32& r) { f.GetFtpTreeStruct(Empty, out, r); }},
        {"FindFirstFtpFile",
         [&](cvFtpObj& f, qint32& r) {
             f.FindFirstFtpFile(Empty, QStringLiteral("*.*"), out, attributes, r);
         }},
        {"FindNextFtpFile", [&](cvFtpObj& f, qint32& r) { f.FindNextFtpFile(out, attributes, r); }},
        {"FtpFindClose", [&](cvFtpObj& f, qint32& r) { f.FtpFindClose(r); }},
    };
    cvFtpObj ftp;
    EventLog log(ftp);
    ftp.setShowProgress(1);
    for (const char* phase : {"before Open", "after Close"}) {
        if (QByteArray(phase) == "after Close") {
            open(ftp);
            qint32 closed = -1;
            ftp.Close(closed);
            EXPECT_EQ(closed, 0);
        }
        for (const auto& [name, call] : calls) {
            qint32 outcome = -1;
            call(ftp, outcome);
            EXPECT_EQ(outcome, FtpOutcome::Unexpected) << name << " " << phase;
        }
        EXPECT_TRUE(log.empty()) << phase;
        qint32 outcome = -1;
        ftp.GetTreeStruct(localPath({}), out, outcome);
        EXPECT_EQ(outcome, 0) << "local listing needs no session, " << phase;
        ftp.GetDirInfo(localPath({}), table, outcome);
        EXPECT_EQ(outcome, 0) << "local counting needs no session, " << phase;
    }
}

TEST_F(cvFtpObjTest, OpenReportsEachKindOfFailureAndTheObjectStaysUsable) {
    writeFile(serverPath(QStringLiteral("welcome.txt")), "hi");
    const TamselTest::RefusingPort refusing;
    const QString nobodyListens = QStringLiteral("127.0.0.1:%1").arg(refusing.port());
    struct Case {
        QString host;
        QString user;
        QString password;
        qint32 outcome;
        bool connectedAfter;
    };
    const Case cases[] = {
        {m_host, m_user, m_password, 0, true},
        // The placeholder host does nothing at all, so the open session stays open.
        {QStringLiteral("EmptyIPAddress"), Empty, Empty, 1, true},
        {QStringLiteral("emptyIPaddress"), m_user, m_password, 1, true},
        {m_host, m_user, QStringLiteral("wrong"), FtpOutcome::LoginRefused, false},
        {m_host, QStringLiteral("nobody"), m_password, FtpOutcome::LoginRefused, false},
        {nobodyListens, m_user, m_password, FtpOutcome::CannotConnect, false},
        {Empty, m_user, m_password, FtpOutcome::Failure, false},
        {QStringLiteral("bad/host"), m_user, m_password, FtpOutcome::HostNotFound, false},
        {QStringLiteral("user@127.0.0.1"), m_user, m_password, FtpOutcome::HostNotFound, false},
        {QStringLiteral("127.0.0.1:0"), m_user, m_password, FtpOutcome::HostNotFound, false},
        {QStringLiteral("127.0.0.1:70000"), m_user, m_password, FtpOutcome::HostNotFound, false},
        {QStringLiteral("[::1"), m_user, m_password, FtpOutcome::HostNotFound, false},
        {m_host, m_user, m_password, 0, true},
    };
    cvFtpObj ftp;
    for (const Case& c : cases) {
        qint32 outcome = -1;
        ftp.Open(c.host, c.user, c.password, outcome);
        EXPECT_EQ(outcome, c.outcome) << c.host.toStdString() << " " << c.user.toStdString();
        EXPECT_EQ(treeText(ftp, Empty), c.connectedAfter ? 0 : FtpOutcome::Unexpected)
            << c.host.toStdString();
    }
}

TEST_F(cvFtpObjTest, OpensOnAnEmptyLoginFolder) {
    cvFtpObj ftp;
    open(ftp);
    QString text;
    EXPECT_EQ(treeText(ftp, Empty, &text), FtpOutcome::NoMoreFiles);
    EXPECT_EQ(text, QStringLiteral("<root name=\"/\"></root>"));
}

TEST_F(cvFtpObjTest, CreatesRenamesAndDeletesByThePathRules) {
    writeFile(serverPath(QStringLiteral("dir/old.htm")), "old");
    writeFile(serverPath(QStringLiteral("top.htm")), "top");
    QDir().mkpath(serverPath(QStringLiteral("only/empty/folders")));
    QDir().mkpath(serverPath(QStringLiteral("only/second")));
    QDir().mkpath(serverPath(QStringLiteral("void")));
    cvFtpObj ftp;
    open(ftp);
    const auto call = [&](auto member, auto... arguments) {
        qint32 outcome = -1;
        (ftp.*member)(arguments..., outcome);
        return outcome;
    };

    EXPECT_EQ(call(&cvFtpObj::CreateFolder, QStringLiteral("/a/b")), FtpOutcome::Failure);
    EXPECT_EQ(call(&cvFtpObj::CreateFolder, QStringLiteral("a\\b//c/")), 0);
    EXPECT_TRUE(QFileInfo(serverPath(QStringLiteral("a/b/c"))).isDir());
    EXPECT_EQ(call(&cvFtpObj::CreateFolder, QStringLiteral("a/b")), 0) << "existing folders count as made";
    EXPECT_EQ(call(&cvFtpObj::CreateFolder, Empty), FtpOutcome::InvalidArgument);

    EXPECT_EQ(call(&cvFtpObj::RenameFtpFile, QStringLiteral("dir/old.htm"), QStringLiteral("new.htm")), 0);
    EXPECT_EQ(readFile(serverPath(QStringLiteral("dir/new.htm"))), QByteArray("old"));
    EXPECT_EQ(call(&cvFtpObj::RenameFtpFile, QStringLiteral("top.htm"), QStringLiteral("first.htm")), 0);
    EXPECT_TRUE(QFileInfo::exists(serverPath(QStringLiteral("first.htm"))));
    EXPECT_EQ(call(&cvFtpObj::RenameFtpFile, QStringLiteral("/first.htm"), QStringLiteral("x")),
              FtpOutcome::Failure);
    EXPECT_EQ(call(&cvFtpObj::RenameFtpFile, QStringLiteral("x"), QStringLiteral("y")),
              FtpOutcome::Unexpected);
    EXPECT_EQ(call(&cvFtpObj::RenameFtpFile, QStringLiteral("missing.htm"), QStringLiteral("y")),
              FtpOutcome::FileNotFound);

    EXPECT_EQ(call(&cvFtpObj::DeleteFile, QStringLiteral("dir/new.htm"), 3), FtpOutcome::InvalidArgument);
    EXPECT_EQ(call(&cvFtpObj::DeleteFile, QStringLiteral("dir/new.htm"), 1), 0);
    EXPECT_FALSE(QFileInfo::exists(serverPath(QStringLiteral("dir/new.htm"))));
    EXPECT_EQ(call(&cvFtpObj::DeleteFile, QStringLiteral("dir/new.htm"), 1), FtpOutcome::FileNotFound);
    EXPECT_EQ(call(&cvFtpObj::DeleteFile, QStringLiteral("dir"), 2), 0);
    EXPECT_FALSE(QFileInfo::exists(serverPath(QStringLiteral("dir"))));

    EXPECT_EQ(call(&cvFtpObj::DeleteTree, QStringLiteral("void")), FtpOutcome::NoMoreFiles);
    EXPECT_EQ(call(&cvFtpObj::DeleteTree, QStringLiteral("only")), 0);
    EXPECT_TRUE(entriesOf(serverPath(QStringLiteral("only"))).isEmpty());
    EXPECT_EQ(call(&cvFtpObj::DeleteTree, QStringLiteral("missing")), FtpOutcome::PathNotFound);
}

TEST_F(cvFtpObjTest, FindsEntriesOfAFolderOneByOne) {
    writeFile(serverPath(QStringLiteral("pages/a.htm")), "a");
    writeFile(serverPath(QStringLiteral("pages/B.HTM")), "b");
    writeFile(serverPath(QStringLiteral("pages/c.txt")), "c");
    QDir().mkpath(serverPath(QStringLiteral("pages/media")));
    cvFtpObj ftp;
    open(ftp);
    const auto findAll = [&](const QString& pattern, qint32& firstOutcome) {
        QMap<QString, qint32> found;
        QString name;
        qint32 attributes = 0;
        ftp.FindFirstFtpFile(QStringLiteral("pages"), pattern, name, attributes, firstOutcome);
        qint32 outcome = firstOutcome;
        while (outcome == 0) {
            found.insert(name, attributes);
            ftp.FindNextFtpFile(name, attributes, outcome);
        }
        EXPECT_EQ(outcome, 1) << "a search ends with 1";
        return found;
    };
    qint32 first = -1;
    EXPECT_EQ(findAll(QStringLiteral("*.htm"), first), (QMap<QString, qint32>{{"a.htm", 1}, {"B.HTM", 1}}));
    EXPECT_EQ(first, 0);
    EXPECT_EQ(findAll(QStringLiteral("*.*"), first),
              (QMap<QString, qint32>{{"a.htm", 1}, {"B.HTM", 1}, {"c.txt", 1}, {"media", 2}}));
    EXPECT_TRUE(findAll(QStringLiteral("*.gif"), first).isEmpty());
    EXPECT_EQ(first, 1);

    QString name;
    qint32 attributes = 0;
    qint32 outcome = -1;
    ftp.FindNextFtpFile(name, attributes, outcome);
    EXPECT_EQ(outcome, FtpOutcome::Unexpected) << "no search is active";
    ftp.FtpFindClose(outcome);
    EXPECT_EQ(outcome, FtpOutcome::Unexpected);
    ftp.FindFirstFtpFile(QStringLiteral("pages"), Empty, name, attributes, outcome);
    EXPECT_EQ(outcome, FtpOutcome::InvalidArgument);

    // While a search runs its folder is the current one; closing it goes back.
    ftp.FindFirstFtpFile(QStringLiteral("pages"), QStringLiteral("c.*"), name, attributes, outcome);
    ASSERT_EQ(outcome, 0);
    QString text;
    EXPECT_EQ(treeText(ftp, QStringLiteral("/"), &text), 0);
    EXPECT_TRUE(text.contains(QStringLiteral("<file name=\"c.txt\">")));
    ftp.FtpFindClose(outcome);
    EXPECT_EQ(outcome, 0);
    EXPECT_EQ(treeText(ftp, QStringLiteral("/"), &text), 0);
    EXPECT_EQ(treeItems(text), (QStringList{"root:/", "dir:pages"}));
}

TEST_F(cvFtpObjTest, MovesSingleFilesWithTheirEvents) {
    const QString empty = localPath(QStringLiteral("empty.txt"));
    const QString page = localPath(QStringLiteral("page.htm"));
    const QByteArray content = patternBytes(10000);
    writeFile(empty, "");
    writeFile(page, content);
    cvFtpObj ftp;
    open(ftp);
    EventLog log(ftp);
    ftp.setShowProgress(1);
    qint32 outcome = -1;

    ftp.CopyFile(empty, QStringLiteral("/"), outcome);
    EXPECT_EQ(outcome, 0);
    EXPECT_EQ(log.summary(), (QStringList{"StartProgress(1,1,0)", QStringLiteral("FileName(%1,0)").arg(empty),
                                          "FileComplete", "OperationComplete"}));
    EXPECT_EQ(readFile(serverPath(QStringLiteral("empty.txt"))), QByteArray());

    log.clear();
    ftp.CopyFile(localPath(QStringLiteral("missing.txt")), Empty, outcome);
    EXPECT_EQ(outcome, FtpOutcome::FileNotFound);
    ftp.CopyFile(QStringLiteral("relative/page.htm"), Empty, outcome);
    EXPECT_EQ(outcome, FtpOutcome::InvalidArgument);
    EXPECT_TRUE(log.empty()) << "a copy that fails before sending fires nothing";

    ftp.CopyFileToFile(page, QStringLiteral("/deep/er/renamed.htm"), outcome);
    EXPECT_EQ(outcome, 0);
    EXPECT_EQ(readFile(serverPath(QStringLiteral("deep/er/renamed.htm"))), content);
    EXPECT_EQ(log.progress().size(), 3) << "10000 bytes move in chunks of 4096";

    log.clear();
    const QString folder = localPath(QStringLiteral("downloads"));
    ftp.GetFtpFile(QStringLiteral("deep\\er\\renamed.htm"), folder, outcome);
    EXPECT_EQ(outcome, 0);
    EXPECT_EQ(readFile(folder + QStringLiteral("/renamed.htm")), content);
    EXPECT_EQ(log.summary(), (QStringList{"StartProgress(2,1,0)", "FileName(deep/er/renamed.htm,10000)",
                                          "Progress(10000)", "FileComplete", "OperationComplete"}));
    ftp.GetFtpFile(QStringLiteral("deep/er/renamed.htm"), Empty, outcome);
    EXPECT_EQ(outcome, FtpOutcome::InvalidArgument) << "an empty local folder has no meaning here";
    ftp.GetFtpFile(QStringLiteral("deep/er/"), folder, outcome);
    EXPECT_EQ(outcome, FtpOutcome::Unexpected);

    // A failed download leaves the file it would have replaced as it was, and nothing beside it.
    const QString profile = localPath(QStringLiteral("profiles/current.cwh"));
    writeFile(profile, "the current profile");
    ftp.GetFtpFileToFile(QStringLiteral("no/such/profile.cwh"), profile, outcome);
    EXPECT_EQ(outcome, FtpOutcome::Failure);
    EXPECT_EQ(readFile(profile), QByteArray("the current profile"));
    EXPECT_EQ(entriesOf(localPath(QStringLiteral("profiles"))), QStringList{"current.cwh"});
    ftp.GetFtpFileToFile(QStringLiteral("empty.txt"), profile, outcome);
    EXPECT_EQ(outcome, 0);
    EXPECT_EQ(readFile(profile), QByteArray());
}

TEST_F(cvFtpObjTest, AbortStopsALargeUploadAndTheNextCallStartsClean) {
    const QString large = localPath(QStringLiteral("large.bin"));
    writeFile(large, patternBytes(16 * 1024 * 1024));
    const QString small = localPath(QStringLiteral("small.txt"));
    writeFile(small, "small");
    cvFtpObj ftp;
    open(ftp);
    EventLog log(ftp);
    ftp.setShowProgress(1);
    log.onProgress = [&](qint64 bytes) {
        if (bytes >= 10 * 4096)
            ftp.setAbort(1);
    };
    qint32 outcome = -1;
    ftp.CopyFile(large, QStringLiteral("up"), outcome);
    EXPECT_EQ(outcome, FtpOutcome::Aborted);
    const QStringList events = log.summary();
    EXPECT_EQ(events.last(), QStringLiteral("OperationComplete"));
    EXPECT_FALSE(events.contains(QStringLiteral("FileComplete")));
    EXPECT_LT(log.progress().last(), 16 * 1024 * 1024);

    log.onProgress = nullptr;
    ftp.CopyFile(small, QStringLiteral("up"), outcome);
    EXPECT_EQ(outcome, 0);
    EXPECT_EQ(readFile(serverPath(QStringLiteral("up/small.txt"))), QByteArray("small"));
}

TEST_F(cvFtpObjTest, CloseFromAProgressHandlerEndsTheUploadAndTheSession) {
    const QString large = localPath(QStringLiteral("large.bin"));
    writeFile(large, patternBytes(8 * 1024 * 1024));
    cvFtpObj ftp;
    open(ftp);
    EventLog log(ftp);
    ftp.setShowProgress(1);
    qint32 nestedOutcome = -1;
    qint32 closeOutcome = -1;
    log.onProgress = [&](qint64 bytes) {
        if (bytes == 4096) {
            // Another member from inside a running one is refused, the transfer goes on.
            QString text;
            ftp.GetFtpTreeStruct(Empty, text, nestedOutcome);
        } else if (bytes == 3 * 4096) {
            ftp.Close(closeOutcome);
        }
    };
    qint32 outcome = -1;
    ftp.CopyFile(large, Empty, outcome);
    EXPECT_EQ(nestedOutcome, FtpOutcome::Unexpected);
    EXPECT_EQ(closeOutcome, 0);
    EXPECT_EQ(outcome, FtpOutcome::Aborted);
    EXPECT_EQ(log.summary().last(), QStringLiteral("OperationComplete"))
        << "the caller's end event still comes";
    EXPECT_EQ(log.progress().last(), 3 * 4096);

    log.clear();
    ftp.CopyFile(large, Empty, outcome);
    EXPECT_EQ(outcome, FtpOutcome::Unexpected);
    EXPECT_TRUE(log.empty());
    open(ftp);
}

TEST_F(cvFtpObjTest, AbortOrCloseFromFileCompleteStopsATreeDownload) {
    for (int i = 0; i < 10; ++i)
        writeFile(serverPath(QStringLiteral("tree/f%1.txt").arg(i)), "file");
    for (const bool close : {false, true}) {
        SCOPED_TRACE(close ? "Close" : "Abort");
        cvFtpObj ftp;
        open(ftp);
        ftp.setShowProgress(1);
        int completed = 0;
        QObject::connect(&ftp, &cvFtpObj::FileComplete, [&] {
            ++completed;
            qint32 ignored = -1;
            if (close)
                ftp.Close(ignored);
            else
                ftp.setAbort(1);
        });
        const QString target = localPath(close ? QStringLiteral("closed") : QStringLiteral("aborted"));
        qint32 outcome = -1;
        ftp.GetTree(QStringLiteral("tree"), target, outcome);
        EXPECT_EQ(outcome, FtpOutcome::Aborted);
        EXPECT_EQ(completed, 1);
        EXPECT_EQ(filesBelow(target).size(), 1);
    }
}

TEST_F(cvFtpObjTest, AServerThatHasGoneAwayCannotBeConnected) {
    writeFile(localPath(QStringLiteral("page.htm")), "page");
    cvFtpObj ftp;
    open(ftp);
    m_server.stop();
    EXPECT_EQ(treeText(ftp, Empty), FtpOutcome::CannotConnect);
    qint32 outcome = -1;
    ftp.CopyFile(localPath(QStringLiteral("page.htm")), QStringLiteral("/"), outcome);
    EXPECT_EQ(outcome, FtpOutcome::CannotConnect);
}

TEST_F(cvFtpObjTest, CountsFilesByExtensionOnBothSides) {
    const QString folder = localPath(QStringLiteral("count"));
    writeFile(folder + QStringLiteral("/a.htm"), QByteArray(1024 * 1024, 'a'));
    writeFile(folder + QStringLiteral("/sub/b.HTM"), QByteArray(512 * 1024, 'b'));
    writeFile(folder + QStringLiteral("/report.final.htm"), "r");
    writeFile(folder + QStringLiteral("/README"), "r");
    writeFile(folder + QStringLiteral("/notes.txt"), "t");
    writeFile(folder + QStringLiteral("/.hidden/skipped.txt"), "s");
    cvFtpObj ftp;
    open(ftp);
    qint32 outcome = -1;
    ftp.CopyTree(folder, QStringLiteral("count"), outcome);
    ASSERT_EQ(outcome, 0);

    const auto blankTable = [] {
        const QVariantList blank{0, 0, 0, 0, 0};
        // Four rows: the last two are never read.
        return QVariant(
            QVariantList{QVariantList{"htm", 0, 0, 0, 0}, QVariantList{"gif", 0, 0, 0, 0}, blank, blank});
    };
    const auto row = [](const QVariant& table, int r) { return table.toList().at(r).toList(); };
    for (const bool remote : {false, true}) {
        QVariant table = blankTable();
        if (remote)
            ftp.GetFtpDirInfo(QStringLiteral("count"), table, outcome);
        else
            ftp.GetDirInfo(folder, table, outcome);
        ASSERT_EQ(outcome, 0) << (remote ? "remote" : "local");
        // Unmatched files go to the first row too, and into the list of other extensions.
        EXPECT_EQ(row(table, 0).at(1).toInt(), 5);
        EXPECT_DOUBLE_EQ(row(table, 0).at(2).toDouble(), 1.5 + 3.0 / (1024 * 1024));
        EXPECT_EQ(row(table, 0).at(3).toInt(), -1);
        EXPECT_EQ(row(table, 1).at(1).toInt(), 0);
        QStringList others = row(table, 0).at(4).toString().split(QLatin1Char('|'), Qt::SkipEmptyParts);
        others.sort();
        EXPECT_EQ(others, (QStringList{"Other,1,0.000001", "final.htm,1,0.000001", "txt,1,0.000001"}));
        EXPECT_EQ(row(table, 2).at(1).toInt(), 0) << "rows past the read ones stay as they were";
    }
    QVariant notATable = QStringLiteral("htm");
    ftp.GetDirInfo(folder, notATable, outcome);
    EXPECT_EQ(outcome, FtpOutcome::InvalidArgument);
}

TEST_F(cvFtpObjTest, ListsOneLocalLevelAsTreeText) {
    const QString folder = localPath(QStringLiteral("level"));
    writeFile(folder + QStringLiteral("/.profile"), "p");
    writeFile(folder + QStringLiteral("/index.htm"), "i");
    writeFile(folder + QStringLiteral("/docs/a.htm"), "a");
    writeFile(folder + QStringLiteral("/.cache/c"), "c");
    writeFile(folder + QStringLiteral("/say \"hi\" & <go>.txt"), "q");
    cvFtpObj ftp;
    QString text;
    qint32 outcome = -1;
    ftp.GetTreeStruct(folder, text, outcome);
    EXPECT_EQ(outcome, 0);
    EXPECT_EQ(treeItems(text), (QStringList{"root:" + folder, "file:.profile", "dir:docs", "file:index.htm",
                                            "file:say \"hi\" & <go>.txt"}));
    ftp.GetTreeStruct(folder + QStringLiteral("/missing"), text, outcome);
    EXPECT_EQ(outcome, FtpOutcome::LocalFolderUnreadable);
    ftp.GetTreeStruct(Empty, text, outcome);
    EXPECT_EQ(outcome, FtpOutcome::InvalidArgument);
}
