/*
 * Tests the sending of files by FTP together with the progress window that accompanies it. The
 * window's bar arithmetic and time estimates are checked first, without a network. FileTransfer
 * then sends single files, "|" lists, folder trees and whole sites to real, misbehaving and
 * scripted servers. The tests watch a running transfer through its FileProgress and
 * ProgressWindowClosing signals, because the window is gone once a copy call has returned.
 * Afterwards they compare the files in the server's folder and what LastFailure reports. The last
 * test checks the wording of failures without a server.
 */
#include "publishing/transfer/FileTransfer.h"
#include "Shared/cvFtp/FtpTestSupport.h"
#include "core/Settings.h"
#include "cvFtp/FtpOutcome.h"
#include "cvFtp/cvFtpObj.h"
#include "publishing/transfer/OpenFtpSession.h"
#include "publishing/transfer/TimeLeftEstimate.h"
#include "publishing/transfer/frmProgress.h"
#include "support/TestResponder.h"
#include "support/WaitUntil.h"

#include <QDir>
#include <QDirIterator>
#include <QLabel>
#include <QMovie>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <limits>
#include <optional>

using FtpTest::FtpServer;
using FtpTest::patternBytes;
using TamselPublishing::Transfer::FileTransfer;
using TamselPublishing::Transfer::frmProgress;
using TamselTest::readFile;
using TamselTest::writeFile;

namespace {

// The 64-bit type matters for the multiples: 5 * GiB would overflow a 32-bit int.
constexpr qint64 GiB = qint64(1) << 30;

struct ScaleCase {
    qint64 bytes;
    // Bytes that one unit of the bar stands for; maximum is then the byte count divided by this
    // and rounded.
    qint64 scale;
    int maximum;
};

// The scale keeps large counts within an int's range while small ones keep a unit for each byte.
// For 98301 bytes the scale is 3, and 98301 / 3 gives 32767 units. For 5 GiB it is 163845, again
// giving 32767.
TEST(ProgressWindowTest, BarsKeepTheirRangeNear32767ForCountsOfAnySize) {
    const ScaleCase cases[] = {
        {0, 1, 0},         {32767, 1, 32767},       {65535, 2, 32768}, // 32767.5 rounds to the even 32768
        {98301, 3, 32767}, {2 * GiB, 65538, 32767}, {5 * GiB, 163845, 32767},
    };
    frmProgress window;
    for (const ScaleCase& c : cases) {
        SCOPED_TRACE(c.bytes);
        EXPECT_EQ(frmProgress::BarScale(c.bytes), c.scale);
        EXPECT_EQ(frmProgress::BarUnits(c.bytes, c.scale), c.maximum);
        window.StartFile(QStringLiteral("f"), c.bytes);
        // An empty file still gets a maximum of 1, because a QProgressBar whose range is 0 to 0
        // shows a busy indicator instead of a position.
        EXPECT_EQ(window.prgFile->maximum(), std::max(c.maximum, 1));
        window.SetFileBytes(c.bytes);
        EXPECT_EQ(window.prgFile->value(), c.maximum);
        window.StartOperation(c.bytes);
        window.SetOperationBytes(c.bytes / 2);
        // The operation bar takes its scale from the operation's total, so half the bytes are
        // converted with the scale of the full count.
        EXPECT_EQ(window.prgOperation->value(), frmProgress::BarUnits(c.bytes / 2, c.scale));
    }
}

TEST(ProgressWindowTest, TimeLeftFollowsTheRateSoFar) {
    struct Case {
        double done, total;
        qint64 elapsedMs;
        QString text;
    };
    // The time left is the elapsed time multiplied by what remains and divided by what is done. In
    // the first case 75 units remain after 25 took 10 s, which gives 30 s. In the second, 99 times
    // 61 s is 6039 s, or 01:40:39.
    const Case cases[] = {
        {25, 100, 10000, QStringLiteral("00:00:30 to complete operation.")},
        {1, 100, 61000, QStringLiteral("01:40:39 to complete operation.")},
        {double(GiB), double(5 * GiB), 3600000, QStringLiteral("04:00:00 to complete operation.")},
        {100, 100, 5000, QStringLiteral("00:00:00 to complete operation.")},
        {0, 100, 5000, QString()}, // nothing done yet: no estimate
    };
    for (const Case& c : cases)
        EXPECT_EQ(frmProgress::TimeLeftText(c.done, c.total, c.elapsedMs), c.text)
            << c.done << "/" << c.total;
}

TEST(ProgressWindowTest, TheEstimateFollowsTheRecentRate) {
    struct Case {
        const char* what;
        QList<std::pair<qint64, qint64>> samples; // milliseconds, bytes done
        qint64 remaining;
        // No value means that no estimate can be given, which differs from 0, the estimate for
        // finished work.
        std::optional<qint64> seconds;
    };
    QList<std::pair<qint64, qint64>> slowThenFast;
    // 1000 bytes a second up to second 10, then 10000 in each of the last two seconds, which
    // brings the total to 30000 at second 12.
    for (qint64 s = 0; s <= 10; ++s)
        slowThenFast.append({s * 1000, s * 1000});
    slowThenFast.append({11000, 20000});
    slowThenFast.append({12000, 30000});
    // In "faster lately" the window reaches back to second 7, where 7000 bytes were done. 23000
    // bytes in 5 s is 4600 a second, so 46000 bytes take 10 s. In "stalled lately" the last five
    // seconds brought no bytes, so there is no rate to divide by, although the average since the
    // start is above zero.
    const Case cases[] = {
        {"nothing yet", {}, 1000, std::nullopt},
        {"too short a time", {{0, 0}, {500, 1000}}, 1000, std::nullopt},
        {"steady", {{0, 0}, {1000, 1000}, {2000, 2000}}, 5000, 5},
        // The last five seconds count: 23000 bytes in 5 s, not 30000 in 12 s.
        {"faster lately", slowThenFast, 46000, 10},
        {"stalled lately", {{0, 0}, {1000, 1000}, {7000, 1000}}, 1000, std::nullopt},
        {"done", {{0, 0}, {1000, 1000}}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TamselPublishing::Transfer::TimeLeftEstimate estimate;
        for (const auto& [ms, bytes] : c.samples)
            estimate.add(ms, bytes);
        EXPECT_EQ(estimate.secondsLeft(c.remaining), c.seconds);
    }
    // This overload takes whole seconds: 3725 is one hour, two minutes and five seconds.
    EXPECT_EQ(frmProgress::TimeLeftText(qint64(3725)), QStringLiteral("01:02:05 to complete operation."));
}

TEST(ProgressWindowTest, ItPlaysItsAnimationAndFitsItsContent) {
    frmProgress window;
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Copying Files ..."));
    ASSERT_TRUE(window.movie()->isValid());
    EXPECT_EQ(window.movie()->frameCount(), 17);
    EXPECT_EQ(window.movie()->state(), QMovie::Running);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, TamselTest::PatienceMs));
    // The width is taken once the window is exposed, so that it is the laid-out width that the
    // long path is compared with.
    const int width = window.width();
    window.StartFile(
        QStringLiteral("/home/ada/") + QString(300, QLatin1Char('x')) + QStringLiteral("/end.htm"), 10);
    // adjustSize would widen the window if the label asked for room for its full text. The path
    // must be shortened instead, and at its front or middle, since the file name at its end has to
    // stay readable.
    window.adjustSize();
    EXPECT_EQ(window.width(), width);
    EXPECT_TRUE(window.lblFile->text().endsWith(QStringLiteral("end.htm")));
    // Each widget must lie inside the window and be at least as high as its size hint, or its text
    // would be cut off. The casts give the list one element type.
    for (QWidget* child : {static_cast<QWidget*>(window.lblFile), static_cast<QWidget*>(window.cmdCancel)}) {
        EXPECT_TRUE(window.rect().contains(child->geometry())) << child->objectName().toStdString();
        EXPECT_GE(child->height(), child->sizeHint().height()) << child->objectName().toStdString();
    }
}

// The program's own files below a server folder: those whose names begin with "~tamsel-".
QStringList programFilesBelow(const QString& folder) {
    QStringList found;
    QDirIterator it(folder, {QStringLiteral("~tamsel-*")}, QDir::AllEntries | QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        found.append(QDir(folder).relativeFilePath(it.next()));
    // QDirIterator promises no order, so the names are sorted to make the result comparable.
    found.sort();
    return found;
}

// A transfer against a real FTP server, with local files in the test's environment.
class FileTransferTest : public TamselTest::GuiTest {
protected:
    void SetUp() override {
        m_serverRoot = env->root() + QStringLiteral("/server");
        ASSERT_TRUE(QDir().mkpath(m_serverRoot));
        ASSERT_TRUE(m_server.start(FtpTest::ServerKind::Pyftpdlib, m_serverRoot))
            << m_server.errorText().toStdString();
    }
    // The server stops before the base class takes down the environment that holds its folder. The
    // settings are reset because some tests lower FtpRequestLimit.
    void TearDown() override {
        m_server.stop();
        TamselCore::Settings::instance().reset();
        GuiTest::TearDown();
    }

    // Writes a file below the environment's local folder and returns its full path, ready to be
    // put into a list for CopyFile or into a FileToSend.
    QString local(const QString& relative, const QByteArray& bytes) const {
        const QString path = env->root() + QStringLiteral("/local/") + relative;
        writeFile(path, bytes);
        return path;
    }
    qint32 copyFile(FileTransfer& transfer, QWidget* owner, const QString& list, const QString& folder) {
        return transfer.CopyFile(owner, m_server.host(), m_server.user(), m_server.password(), list, folder);
    }
    QString onServer(const QString& relative) const { return m_serverRoot + QLatin1Char('/') + relative; }

    FtpServer m_server;
    QString m_serverRoot;
};

// The list may begin with a caption, set off from the first path by "~". The window then shows the
// caption instead of the file's name.
TEST_F(FileTransferTest, AFileGoesUpUnderItsCaptionWhileTheOwnerStaysShown) {
    QWidget owner;
    owner.resize(300, 200);
    owner.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&owner, TamselTest::PatienceMs));
    const QByteArray bytes = patternBytes(3 * 1024 * 1024);
    const QString file = local(QStringLiteral("page.ctp"), bytes);

    FileTransfer transfer;
    QStringList seen;
    QObject::connect(&transfer, &FileTransfer::FileProgress, [&] {
        frmProgress* window = transfer.ProgressWindow();
        // The window is examined at the first signal that finds it open. Later signals return
        // early, so seen holds one set of four entries.
        if (!window || !seen.isEmpty())
            return;
        seen << window->lblFile->text();
        seen << QString::number(window->isVisible()) + QString::number(owner.isVisible());
        seen << QString::number(window->parentWidget() == &owner) + QString::number(window->windowModality());
        // With a single file the operation bar and its label stay hidden, since they would only
        // repeat the file bar.
        seen << QString::number(window->prgOperation->isVisible()) +
                    QString::number(window->lblOperation->isVisible());
    });
    EXPECT_EQ(
        copyFile(transfer, &owner, QStringLiteral("Sending the bakery~") + file, QStringLiteral("up/load")),
        0);
    EXPECT_EQ(seen,
              (QStringList{QStringLiteral("Sending the bakery"), QStringLiteral("11"),
                           QStringLiteral("1") + QString::number(Qt::WindowModal), QStringLiteral("00")}));
    EXPECT_EQ(readFile(onServer(QStringLiteral("up/load/page.ctp"))), bytes);
    EXPECT_EQ(transfer.ProgressWindow(), nullptr);
    EXPECT_TRUE(owner.isVisible());

    // Without a caption the window names the file.
    const QString second = local(QStringLiteral("second.log"), patternBytes(2 * 1024 * 1024, 7));
    QString label;
    // The first lambda is still connected but does nothing now, because seen is already filled.
    QObject::connect(&transfer, &FileTransfer::FileProgress, [&] {
        if (transfer.ProgressWindow())
            label = transfer.ProgressWindow()->lblFile->text();
    });
    // An empty folder name puts the file straight into the server's root folder.
    EXPECT_EQ(copyFile(transfer, nullptr, second, QString()), 0);
    EXPECT_EQ(label, QStringLiteral("second.log"));
    EXPECT_EQ(readFile(onServer(QStringLiteral("second.log"))), readFile(second));
}

TEST_F(FileTransferTest, AListStopsAtItsFirstFailingFile) {
    struct Case {
        QString name;
        QStringList entries; // "-" a file that does not exist, "" an empty entry
        bool trailingBar;
        // Names found on the server afterwards. Files sent before the failing entry stay there;
        // those after it are not tried.
        QStringList arrived;
        bool succeeds;
    };
    // A bar at the end of the list is allowed, but an empty entry anywhere else is a failing file.
    // "a||c" sends a and stops, and "|a" sends nothing at all.
    const Case cases[] = {
        {QStringLiteral("all"),
         {QStringLiteral("a"), QStringLiteral("b")},
         true,
         {QStringLiteral("a"), QStringLiteral("b")},
         true},
        {QStringLiteral("missing"),
         {QStringLiteral("a"), QStringLiteral("-"), QStringLiteral("c")},
         false,
         {QStringLiteral("a")},
         false},
        {QStringLiteral("leading"), {QString(), QStringLiteral("a")}, false, {}, false},
        {QStringLiteral("double"),
         {QStringLiteral("a"), QString(), QStringLiteral("c")},
         false,
         {QStringLiteral("a")},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        QStringList paths;
        for (const QString& entry : c.entries) {
            if (entry.isEmpty())
                paths << QString();
            else if (entry == QLatin1String("-"))
                paths << env->root() + QStringLiteral("/local/none.bin");
            else
                paths << local(c.name + QLatin1Char('/') + entry,
                               patternBytes(100000, entry.front().unicode()));
        }
        // Each case uploads to a server folder named after it, so the files of one case cannot be
        // counted in another.
        FileTransfer transfer;
        const qint32 code = copyFile(
            transfer, nullptr,
            paths.join(QLatin1Char('|')) + (c.trailingBar ? QStringLiteral("|") : QString()), c.name);
        EXPECT_EQ(code == 0, c.succeeds) << code;
        EXPECT_EQ(QDir(onServer(c.name)).entryList(QDir::Files), c.arrived);
        EXPECT_EQ(transfer.ProgressWindow(), nullptr);
    }
}

TEST_F(FileTransferTest, CancelMidFileFailsTheTransferAndClosesTheWindow) {
    const std::pair<QString, std::function<void(frmProgress&)>> presses[] = {
        {QStringLiteral("click"), [](frmProgress& w) { QTest::mouseClick(w.cmdCancel, Qt::LeftButton); }},
        {QStringLiteral("Esc"), [](frmProgress& w) { QTest::keyClick(&w, Qt::Key_Escape); }},
    };
    // Large enough that the transfer is still in progress when the first progress signal leads to
    // the press.
    const QString file = local(QStringLiteral("big.bin"), patternBytes(24 * 1024 * 1024));
    for (const auto& [name, press] : presses) {
        SCOPED_TRACE(name.toStdString());
        FileTransfer transfer;
        bool pressed = false;
        QObject::connect(&transfer, &FileTransfer::FileProgress, [&] {
            // Progress signals keep coming after the press, so the flag limits the test to one
            // press for each transfer.
            if (!pressed && transfer.ProgressWindow()) {
                pressed = true;
                // The Esc key is sent to the window itself, so the window is made active first.
                transfer.ProgressWindow()->activateWindow();
                press(*transfer.ProgressWindow());
            }
        });
        EXPECT_NE(copyFile(transfer, nullptr, file + QStringLiteral("|") + file, name), 0);
        EXPECT_TRUE(pressed);
        EXPECT_TRUE(transfer.LastFailure().cancelled);
        // The same file is listed twice and the press comes during the first, so both entries
        // count as not updated.
        EXPECT_EQ(transfer.LastFailure().notUpdated, (QStringList{"big.bin", "big.bin"}));
        EXPECT_EQ(transfer.ProgressWindow(), nullptr);
        // Neither a part under the file's name nor the temporary file stays.
        EXPECT_EQ(QDir(onServer(name)).entryList(QDir::Files | QDir::Hidden), QStringList());
    }
}

TEST_F(FileTransferTest, ATreeArrivesByteForByteWithTheOperationBarFilled) {
    // The tree has nested folders, a file of 10 bytes and an empty one. A map is used so that it
    // can be compared directly with what filesBelow finds on the server.
    QMap<QString, QByteArray> files;
    files.insert(QStringLiteral("index.htm"), patternBytes(70000, 1));
    files.insert(QStringLiteral("media/logo.gif"), patternBytes(1500000, 2));
    files.insert(QStringLiteral("media/deep/er/note.txt"), patternBytes(10, 3));
    files.insert(QStringLiteral("menu/empty.htm"), QByteArray());
    for (auto it = files.cbegin(); it != files.cend(); ++it)
        local(QStringLiteral("site/") + it.key(), it.value());

    FileTransfer transfer;
    qint64 tick = 0;
    // A made-up clock that moves on one second at each reading, so the time-left text does not
    // depend on how fast the machine is.
    transfer.setTickSource([&] { return tick += 1000; });
    QStringList atClose;
    // This signal is the last chance to look at the window. isVisibleTo tells whether the bar
    // itself was hidden, whatever the state of the window around it.
    QObject::connect(&transfer, &FileTransfer::ProgressWindowClosing, [&](frmProgress* window) {
        atClose << QString::number(window->prgOperation->value()) + QLatin1Char('/') +
                       QString::number(window->prgOperation->maximum());
        atClose << window->lblOperation->text();
        atClose << QString::number(window->prgOperation->isVisibleTo(window));
    });
    // The empty file adds nothing to the total. The range is worked out with the window's own
    // functions, so the check is that value and maximum both reach it.
    const qint64 total = 70000 + 1500000 + 10;
    const QString range = QString::number(frmProgress::BarUnits(total, frmProgress::BarScale(total)));
    EXPECT_EQ(transfer.CopyTree(nullptr, m_server.host(), m_server.user(), m_server.password(),
                                env->root() + QStringLiteral("/local/site"), QStringLiteral("www/site")),
              0);
    EXPECT_EQ(FtpTest::filesBelow(onServer(QStringLiteral("www/site"))), files);
    EXPECT_EQ(atClose, (QStringList{range + QLatin1Char('/') + range,
                                    QStringLiteral("00:00:00 to complete operation."), QStringLiteral("1")}));
}

// The log-on comes before any file is sent, so a wrong password must end the call without a single
// progress signal.
TEST_F(FileTransferTest, ARefusedLogOnIsReturnedWithoutAWindow) {
    FileTransfer transfer;
    bool shown = false;
    QObject::connect(&transfer, &FileTransfer::FileProgress, [&] { shown = true; });
    const qint32 code = transfer.CopyFile(nullptr, m_server.host(), m_server.user(), QStringLiteral("wrong"),
                                          local(QStringLiteral("a.txt"), "a"), QString());
    EXPECT_NE(code, 0);
    EXPECT_FALSE(shown);
    EXPECT_EQ(transfer.ProgressWindow(), nullptr);
}

TEST_F(FileTransferTest, OpenFtpSessionOpensTheProgramsFtpObject) {
    // No FTP object has been set for the program yet, and the call reports that with -1 instead of
    // connecting.
    EXPECT_EQ(
        TamselPublishing::Transfer::OpenFtpSession(m_server.host(), m_server.user(), m_server.password()),
        -1);
    cvFtp::cvFtpObj ftp;
    TamselPublishing::Transfer::SetProgramFtpObject(&ftp);
    EXPECT_EQ(
        TamselPublishing::Transfer::OpenFtpSession(m_server.host(), m_server.user(), m_server.password()), 0);
    QString tree;
    qint32 code = -1;
    // Listing through the same object shows that OpenFtpSession connected this object and not one
    // of its own.
    ftp.GetFtpTreeStruct(QStringLiteral("/"), tree, code);
    // Either code is accepted for the server's folder. The literal is unsigned and does not fit a
    // qint32, hence the cast.
    EXPECT_TRUE(code == 0 || code == static_cast<qint32>(0x80070012u)) << code;
    EXPECT_NE(
        TamselPublishing::Transfer::OpenFtpSession(m_server.host(), m_server.user(), QStringLiteral("wrong")),
        0);
    // The object is local to this test, so the program's pointer to it has to be cleared before it
    // is destroyed.
    TamselPublishing::Transfer::SetProgramFtpObject(nullptr);
}

// A site already on a real vsftpd is published again and the transfer stops in the middle of
// its large file: every file on the server is the whole old one or the whole new one.
TEST_F(FileTransferTest, ARepublishThatStopsLeavesEveryOldFileWhole) {
    enum class Stop { Cancel, ServerKilled, DiskFull };
    struct Case {
        const char* what;
        // How the transfer is broken off. The number of the value also names the server folder, so
        // each case starts from its own old site.
        Stop stop;
        QString reasonContains;
    };
    const Case cases[] = {
        {"cancel", Stop::Cancel, QStringLiteral("You cancelled the transfer.")},
        {"server killed", Stop::ServerKilled,
         QStringLiteral("was lost while 'media/big.bin' was being sent")},
        {"disk full", Stop::DiskFull,
         QStringLiteral("has no room left (its disk is full), so 'media/big.bin'")},
    };
    // The old and new contents differ in size and pattern, so a file that mixes the two, or is cut
    // short, equals neither.
    const QByteArray oldBig = patternBytes(2 * 1024 * 1024, 1);
    const QByteArray newBig = patternBytes(64 * 1024 * 1024, 2);
    // The order matters: index.htm arrives before the stop, media/big.bin is under way at the
    // stop, and news/story.htm has not been reached.
    QList<FileTransfer::FileToSend> site;
    for (const auto& [path, bytes] : {std::pair{QStringLiteral("index.htm"), QByteArray("new home")},
                                      std::pair{QStringLiteral("media/big.bin"), newBig},
                                      std::pair{QStringLiteral("news/story.htm"), QByteArray("new story")}})
        site.append({local(QStringLiteral("site/") + path, bytes), path});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString root = env->root() + QStringLiteral("/vsftpd-") + QString::number(int(c.stop));
        writeFile(root + QStringLiteral("/index.htm"), "old home");
        writeFile(root + QStringLiteral("/media/big.bin"), oldBig);
        writeFile(root + QStringLiteral("/news/story.htm"), "old story");
        FtpServer vsftpd;
        // Only the disk-full case passes a limit here, 1 MiB, which the new file of 64 MiB is
        // certain to exceed. The other cases pass -1.
        ASSERT_TRUE(
            vsftpd.start(FtpTest::ServerKind::Vsftpd, root, 300, c.stop == Stop::DiskFull ? 1024 * 1024 : -1))
            << vsftpd.errorText().toStdString();
        FileTransfer transfer;
        bool stopped = false;
        QObject::connect(&transfer, &FileTransfer::FileProgress, [&](qint64 bytes) {
            frmProgress* window = transfer.ProgressWindow();
            // Waits until the large file is the one shown and some of its bytes have gone, so that
            // the stop falls within that file and not between two files.
            if (stopped || !window || window->lblFile->text() != QStringLiteral("media/big.bin") ||
                bytes == 0)
                return;
            stopped = true;
            if (c.stop == Stop::Cancel)
                QTest::mouseClick(window->cmdCancel, Qt::LeftButton);
            else if (c.stop == Stop::ServerKilled)
                vsftpd.stop();
        });
        EXPECT_NE(
            transfer.CopyFiles(nullptr, vsftpd.host(), vsftpd.user(), vsftpd.password(), site, QString()), 0);
        // In the disk-full case the server ends the transfer by itself, possibly before a signal
        // meets the conditions above, so stopped may still be false.
        EXPECT_TRUE(stopped || c.stop == Stop::DiskFull);
        EXPECT_EQ(readFile(root + QStringLiteral("/index.htm")), QByteArray("new home"));
        EXPECT_EQ(readFile(root + QStringLiteral("/media/big.bin")), oldBig);
        EXPECT_EQ(readFile(root + QStringLiteral("/news/story.htm")), QByteArray("old story"));
        const TamselPublishing::Transfer::FtpFailure& failure = transfer.LastFailure();
        EXPECT_EQ(failure.cancelled, c.stop == Stop::Cancel);
        EXPECT_TRUE(failure.reason().contains(c.reasonContains)) << failure.reason().toStdString();
        // The file that was broken off counts as not updated, along with the one behind it;
        // index.htm is not listed because it was already replaced.
        EXPECT_EQ(failure.notUpdated, (QStringList{"media/big.bin", "news/story.htm"}));
        EXPECT_EQ(transfer.ProgressWindow(), nullptr);
        // A server that is still there keeps nothing of the broken-off file.
        if (c.stop != Stop::ServerKilled) {
            // Hidden files are included, so a temporary file left beside big.bin would be found.
            EXPECT_EQ(QDir(root + QStringLiteral("/media")).entryList(QDir::Files | QDir::Hidden),
                      QStringList{"big.bin"});
            continue;
        }
        // What the server that went away kept of it goes with the next publish.
        ASSERT_TRUE(vsftpd.start(FtpTest::ServerKind::Vsftpd, root)) << vsftpd.errorText().toStdString();
        FileTransfer again;
        EXPECT_EQ(again.CopyFiles(nullptr, vsftpd.host(), vsftpd.user(), vsftpd.password(), site, QString()),
                  0);
        EXPECT_EQ(readFile(root + QStringLiteral("/media/big.bin")), newBig);
        EXPECT_EQ(readFile(root + QStringLiteral("/news/story.htm")), QByteArray("new story"));
        EXPECT_EQ(programFilesBelow(root), QStringList());
    }
}

// A site already on a server that misbehaves as hosting servers do is published again. Whatever
// the server does, every file on it is the whole old one or the whole new one, and nothing of the
// program's stays (a user's file named like it does).
TEST_F(FileTransferTest, ARepublishToAMisbehavingServerKeepsEveryLiveFileWhole) {
    struct Case {
        const char* behaviour;
        int updated;       // files of the site that are new afterwards, in the order they go
        QString reason;    // what the failure says; "" when the publish succeeds
        bool publishAgain; // a publish that follows, to a server that behaves, succeeds
    };
    // The site goes up as index.htm, media/logo.gif and news/story.htm, so "updated" is also the
    // position at which the publish stopped. A rename that is refused for index.htm leaves 0
    // updated. With "die-mid-upload" index.htm is through and the logo is not, which gives 1.
    // "no-replace" must still succeed with 3.
    const Case cases[] = {
        {"refuse-rnto", 0, QStringLiteral("refused to store 'index.htm': \"553 Rename refused.\"."), false},
        {"rnto-451-once", 0,
         QStringLiteral("refused to store 'index.htm': \"451 Local error in processing.\"."), true},
        {"no-replace", 3, QString(), false},
        {"endless-rename", 0, QStringLiteral("did not answer in time while 'index.htm' was being sent."),
         false},
        {"no-rename", 0,
         QStringLiteral("does not allow files to be renamed (\"550 Not enough privileges.\"), so 'index.htm' "
                        "was not updated"),
         false},
        {"stall-list", 0, QStringLiteral("did not answer in time."), false},
        {"die-mid-upload", 1, QStringLiteral("while 'media/logo.gif' was being sent"), true},
    };
    const QList<std::pair<QString, QByteArray>> oldSite{{QStringLiteral("index.htm"), "old home"},
                                                        {QStringLiteral("media/logo.gif"), "old logo"},
                                                        {QStringLiteral("news/story.htm"), "old story"}};
    const QList<std::pair<QString, QByteArray>> newSite{
        {QStringLiteral("index.htm"), "new home"},
        {QStringLiteral("media/logo.gif"), patternBytes(300000, 4)},
        {QStringLiteral("news/story.htm"), "new story"}};
    QList<FileTransfer::FileToSend> site;
    for (const auto& [path, bytes] : newSite)
        site.append({local(QStringLiteral("site/") + path, bytes), path});
    // The name begins like the program's own temporary files, so a clean-up that went by the
    // prefix alone would delete it.
    const QString usersFile = QStringLiteral("www/media/~tamsel-notes.part");
    // A low limit lets the cases end soon in which the server never answers. TearDown puts the
    // settings back.
    TamselCore::Settings::instance().FtpRequestLimit = 2;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.behaviour);
        const QString root = env->root() + QStringLiteral("/misbehaving-") + QLatin1String(c.behaviour);
        for (const auto& [path, bytes] : oldSite)
            writeFile(root + QStringLiteral("/www/") + path, bytes);
        writeFile(root + QLatin1Char('/') + usersFile, "the user's own");
        FtpServer server;
        // The log lies beside the server's folder and not in it, so it is no part of the site that
        // is checked.
        ASSERT_TRUE(server.startMisbehaving(root, QLatin1String(c.behaviour), root + QStringLiteral(".log")))
            << server.errorText().toStdString();
        FileTransfer transfer;
        const qint32 code = transfer.CopyFiles(nullptr, server.host(), server.user(), server.password(), site,
                                               QStringLiteral("www"));
        EXPECT_EQ(code == 0, c.reason.isEmpty()) << code;
        EXPECT_EQ(transfer.LastFailure().failed(), !c.reason.isEmpty());
        const QString reason = transfer.LastFailure().reason();
        EXPECT_TRUE(c.reason.isEmpty() || reason.contains(c.reason)) << reason.toStdString();
        // Files before position c.updated must have the new bytes and the rest the old ones. With
        // 1, index.htm is new while the logo and the story are still old.
        for (int i = 0; i < oldSite.size(); ++i)
            EXPECT_EQ(readFile(root + QStringLiteral("/www/") + oldSite[i].first),
                      i < c.updated ? newSite[i].second : oldSite[i].second)
                << oldSite[i].first.toStdString();
        // A server that behaves takes over the same folder, including what the broken-off publish
        // left in it, and has to bring the whole site up to date.
        if (c.publishAgain) {
            FtpServer plain;
            ASSERT_TRUE(plain.start(FtpTest::ServerKind::Pyftpdlib, root)) << plain.errorText().toStdString();
            FileTransfer again;
            EXPECT_EQ(again.CopyFiles(nullptr, plain.host(), plain.user(), plain.password(), site,
                                      QStringLiteral("www")),
                      0);
            for (const auto& [path, bytes] : newSite)
                EXPECT_EQ(readFile(root + QStringLiteral("/www/") + path), bytes) << path.toStdString();
        }
        // The user's file must be the one name with the prefix that is left. A forgotten temporary
        // file would lengthen the joined text, and a deleted user's file would leave it empty.
        EXPECT_EQ(programFilesBelow(root).join(QLatin1Char(' ')).toStdString(), usersFile.toStdString());
        EXPECT_EQ(readFile(root + QLatin1Char('/') + usersFile), QByteArray("the user's own"));
    }
}

// The clean-up before each folder lists each folder that was there once, however many files go
// into it; a first publish, to folders that are not there yet, lists none.
TEST_F(FileTransferTest, TheCleanUpListsEachFolderThatWasThereOnce) {
    const QString root = env->root() + QStringLiteral("/listed");
    ASSERT_TRUE(QDir().mkpath(root));
    // With www itself the paths span four folders: www, www/media, www/news and www/news/media.
    // Two files go into www/news, which shows whether a folder is listed once for itself or once
    // for each file.
    QList<FileTransfer::FileToSend> site;
    for (const QString& path :
         {QStringLiteral("index.htm"), QStringLiteral("media/logo.gif"), QStringLiteral("news/story.htm"),
          QStringLiteral("news/media/photo.jpg"), QStringLiteral("news/old.htm")})
        site.append({local(QStringLiteral("listed/") + path, path.toUtf8()), path});
    FtpServer server;
    ASSERT_TRUE(server.startMisbehaving(root, QString(), root + QStringLiteral(".log")))
        << server.errorText().toStdString();
    // Counts both listing commands, MLSD and LIST, so the result does not depend on which of them
    // the client picks.
    const auto listings = [&] {
        const QList<QByteArray> commands = server.commands();
        return std::count_if(commands.begin(), commands.end(), [](const QByteArray& command) {
            return command.startsWith("MLSD") || command.startsWith("LIST");
        });
    };
    for (int publish = 1; publish <= 2; ++publish) {
        SCOPED_TRACE(publish);
        // The server's record of commands runs on over both publishes, so each one is measured by
        // the difference.
        const qsizetype before = listings();
        FileTransfer transfer;
        EXPECT_EQ(transfer.CopyFiles(nullptr, server.host(), server.user(), server.password(), site,
                                     QStringLiteral("www")),
                  0);
        // The log-on's listing, then, the second time, one for each of the four folders.
        EXPECT_EQ(listings() - before, publish == 1 ? 1 : 5);
    }
    // Both publishes send the same five files, so anything beyond site.size() would be a leftover.
    EXPECT_EQ(FtpTest::filesBelow(root + QStringLiteral("/www")).size(), site.size());
}

// A server whose folders cannot be listed still takes the site: the clean-up before each folder
// is given up after the first listing that never came.
TEST_F(FileTransferTest, ACleanUpThatFailsIsNotTriedAgainAndTheSiteGoesUp) {
    const QString root = env->root() + QStringLiteral("/stalling");
    QList<FileTransfer::FileToSend> site;
    for (const QString& path :
         {QStringLiteral("index.htm"), QStringLiteral("media/logo.gif"), QStringLiteral("news/story.htm")}) {
        // The old files make sure that the folders exist before the publish. Folders that are not
        // there yet are not listed, and the stall would never come about.
        writeFile(root + QStringLiteral("/www/") + path, "old");
        site.append({local(QStringLiteral("stalling/") + path, path.toUtf8()), path});
    }
    FtpServer server;
    ASSERT_TRUE(
        server.startMisbehaving(root, QStringLiteral("stall-sub-list"), root + QStringLiteral(".log")))
        << server.errorText().toStdString();
    // The one listing that gets no answer has to run into this limit, so it is set low to keep the
    // test short.
    TamselCore::Settings::instance().FtpRequestLimit = 2;
    FileTransfer transfer;
    EXPECT_EQ(transfer.CopyFiles(nullptr, server.host(), server.user(), server.password(), site,
                                 QStringLiteral("www")),
              0);
    // Each file holds its own path as text, so a file stored under another's name would be
    // noticed.
    for (const FileTransfer::FileToSend& file : site)
        EXPECT_EQ(readFile(root + QStringLiteral("/www/") + file.remotePath), file.remotePath.toUtf8());
    // Two listings for a site with three folders show that the clean-up was dropped after its
    // first failure and not tried again for media and news.
    QStringList listings;
    for (const QByteArray& command : server.commands())
        if (command.startsWith("MLSD") || command.startsWith("LIST"))
            listings.append(QString::fromUtf8(command));
    EXPECT_EQ(listings.size(), 2) << "the log-on's and the first folder's: "
                                  << listings.join(' ').toStdString();
}

// A site's files go up folder by folder, each folder in the order its first file comes; the
// window, which shows small files only a few times a second, closes on the last of them with
// both bars full.
TEST_F(FileTransferTest, ASiteGoesUpFolderByFolderAndClosesOnItsLastFile) {
    QList<FileTransfer::FileToSend> site;
    QMap<QString, QByteArray> expected;
    for (int i = 0; i < 40; ++i) {
        // Pages and pictures alternate in the list, so sending them in list order would switch
        // folders with each file. Grouped by folder the pages go first, which makes
        // media/picture39.gif the last file.
        for (const QString& path :
             {QStringLiteral("page%1.htm").arg(i), QStringLiteral("media/picture%1.gif").arg(i)}) {
            // Size and pattern both depend on i, so two pictures or two pages that were swapped
            // would not compare equal.
            const QByteArray bytes = patternBytes(3000 + i, i);
            site.append({local(QStringLiteral("site/") + path, bytes), path});
            expected.insert(path, bytes);
        }
    }
    FileTransfer transfer;
    QStringList atClose;
    // The window is read as it closes, since updates for small files are held back while the site
    // goes up and the last state must still be shown.
    QObject::connect(&transfer, &FileTransfer::ProgressWindowClosing, [&](frmProgress* window) {
        atClose << window->lblFile->text();
        atClose << QString::number(window->prgFile->value() == window->prgFile->maximum());
        atClose << QString::number(window->prgOperation->value() == window->prgOperation->maximum());
    });
    EXPECT_EQ(transfer.CopyFiles(nullptr, m_server.host(), m_server.user(), m_server.password(), site,
                                 QStringLiteral("www")),
              0);
    EXPECT_EQ(FtpTest::filesBelow(onServer(QStringLiteral("www"))), expected);
    EXPECT_EQ(atClose,
              (QStringList{QStringLiteral("media/picture39.gif"), QStringLiteral("1"), QStringLiteral("1")}));

    // A file that fails stops the site where it comes in that order.
    const QList<FileTransfer::FileToSend> broken{
        {local(QStringLiteral("broken/a.htm"), "a"), QStringLiteral("a.htm")},
        {local(QStringLiteral("broken/media/a.gif"), "A"), QStringLiteral("media/a.gif")},
        {env->root() + QStringLiteral("/local/none.htm"), QStringLiteral("b.htm")},
        {local(QStringLiteral("broken/media/b.gif"), "B"), QStringLiteral("media/b.gif")}};
    FileTransfer second;
    EXPECT_NE(second.CopyFiles(nullptr, m_server.host(), m_server.user(), m_server.password(), broken,
                               QStringLiteral("broken")),
              0);
    EXPECT_EQ(FtpTest::filesBelow(onServer(QStringLiteral("broken"))).keys(), QStringList{"a.htm"});
    // The names are given in sending order and not in the order of the list, beginning with the
    // file that failed.
    EXPECT_EQ(second.LastFailure().notUpdated, (QStringList{"b.htm", "media/a.gif", "media/b.gif"}));
}

// The bar shows what the server has taken, not what was handed to this computer's network.
TEST_F(FileTransferTest, TheFileBarFollowsTheBytesTheServerHasTaken) {
    FtpTest::ScriptedServer slow;
    ASSERT_TRUE(slow.start(QStringLiteral("slow-upload"), env->root() + QStringLiteral("/slow.log")))
        << slow.errorText().toStdString();
    const QString file = local(QStringLiteral("large.bin"), patternBytes(8 * 1024 * 1024));
    FileTransfer transfer;
    // Starts at the lowest value so that the first sample replaces it, even if the bar is behind
    // the server and the difference is negative.
    qint64 furthestAhead = std::numeric_limits<qint64>::min();
    int samples = 0;
    QObject::connect(&transfer, &FileTransfer::FileProgress, [&](qint64 shown) {
        const qint64 received = slow.received();
        furthestAhead = std::max(furthestAhead, shown - received);
        // Samples count once the server has more than 256 KiB, when the buffers in between have
        // had time to fill. The 20th ends the transfer, so the slow server need not take all 8
        // MiB.
        if (received > 256 * 1024 && ++samples == 20)
            transfer.Abort();
    });
    EXPECT_EQ(transfer.CopyFile(nullptr, slow.host(), QStringLiteral("user"), QStringLiteral("secret"), file,
                                QStringLiteral("/")),
              cvFtp::FtpOutcome::Aborted);
    // A higher number would mean that progress signals still came after Abort.
    EXPECT_EQ(samples, 20);
    // The server's small receive buffer and its last chunk are all the bar may be ahead by.
    EXPECT_LE(furthestAhead, 64 * 1024);
}

// A wait for a server that never answers ends with Cancel, and the window says what it waits for.
TEST_F(FileTransferTest, CancelEndsTheWaitForAServerThatNeverAnswers) {
    FtpTest::ScriptedServer silent;
    ASSERT_TRUE(silent.start(QStringLiteral("silent"), env->root() + QStringLiteral("/silent.log")))
        << silent.errorText().toStdString();
    FileTransfer transfer;
    QString waitingFor;
    // A server that never answers causes no progress signals, so a timer looks for the window. It
    // fires only because the transfer keeps handling events while it waits.
    QTimer press;
    press.setInterval(20);
    QObject::connect(&press, &QTimer::timeout, [&] {
        // The text is stored before the click, and a text already stored keeps later timeouts from
        // clicking again.
        if (frmProgress* window = transfer.ProgressWindow(); window && waitingFor.isEmpty()) {
            waitingFor = window->lblFile->text();
            QTest::mouseClick(window->cmdCancel, Qt::LeftButton);
        }
    });
    press.start();
    const QList<FileTransfer::FileToSend> files{
        {local(QStringLiteral("a.htm"), "a"), QStringLiteral("a.htm")}};
    EXPECT_EQ(transfer.CopyFiles(nullptr, silent.host(), QStringLiteral("user"), QStringLiteral("secret"),
                                 files, QString()),
              cvFtp::FtpOutcome::Aborted);
    // The window is already open while the connection is being made and names the host, so the
    // user can see what Cancel would end.
    EXPECT_EQ(waitingFor, QStringLiteral("Connecting to %1…").arg(silent.host()));
    EXPECT_TRUE(transfer.LastFailure().cancelled);
    // No file was ever started, yet the file still has to be reported as not updated.
    EXPECT_EQ(transfer.LastFailure().notUpdated, QStringList{"a.htm"});
}

// Which failure it was, in the message's words.
TEST_F(FileTransferTest, AFailureSaysWhichItWas) {
    // Lives as long as the test, so that the port refuses connections when its case is reached.
    // The port becomes part of the host's name and so also of the expected message.
    TamselTest::RefusingPort refusing;
    const QString refusingHost = QStringLiteral("127.0.0.1:%1").arg(refusing.port());
    struct Case {
        const char* what;
        QString host;
        QString password;
        QString reason;
        QString advice;
    };
    // Both failures happen before any file is sent, but the advice differs: one sends the user to
    // the log-on data, the other to the Internet connection.
    const Case cases[] = {
        {"wrong password", m_server.host(), QStringLiteral("wrong"),
         QStringLiteral("The FTP server '%1' did not accept the user name or the password.")
             .arg(m_server.host()),
         QStringLiteral("Please check the user name and the password and try again.")},
        {"refused connection", refusingHost, m_server.password(),
         QStringLiteral("The FTP server '%1' refused the connection.").arg(refusingHost),
         QStringLiteral("Please check your Internet connection and try again.")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FileTransfer transfer;
        const QList<FileTransfer::FileToSend> files{
            {local(QStringLiteral("a.htm"), "a"), QStringLiteral("a.htm")}};
        EXPECT_NE(transfer.CopyFiles(nullptr, c.host, m_server.user(), c.password, files, QString()), 0);
        EXPECT_EQ(transfer.LastFailure().reason(), c.reason);
        EXPECT_EQ(transfer.LastFailure().advice(), c.advice);
        // A failure on the server's side must not be mistaken for a transfer that the user gave
        // up.
        EXPECT_FALSE(transfer.LastFailure().cancelled);
    }
}

// Refusals that no test server gives on demand: the reply decides what is said.
TEST(FtpFailureTest, RefusalsOfSpaceAndOthersByTheirReply) {
    struct Case {
        qint32 replyCode;
        QString replyText;
        QString reason;
    };
    const QString noRoom =
        QStringLiteral("The FTP server 'ftp.bakery.test' has no room left (its disk is full), so "
                       "'media/logo.gif' could not be stored.");
    // The reply code alone does not decide. Two replies have code 552, and the one whose text
    // speaks of the quota blames the account's space instead of the disk. The line break in the
    // 553 reply becomes a single space, and its tags are quoted as plain characters.
    const Case cases[] = {
        {452, QStringLiteral("452 Insufficient storage space."), noRoom},
        {552, QStringLiteral("552 Exceeded storage allocation."), noRoom},
        {552, QStringLiteral("552 Disk quota exceeded."),
         QStringLiteral("The space of your account on the FTP server 'ftp.bakery.test' is used up (the disk "
                        "quota is exceeded), so 'media/logo.gif' could not be stored.")},
        // A 451 is a full disk only when the server could not store an upload.
        {451, QStringLiteral("451 Local error in processing."),
         QStringLiteral(
             "The FTP server 'ftp.bakery.test' refused to store 'media/logo.gif': \"451 Local error "
             "in processing.\".")},
        {553, QStringLiteral("553 Could not create file.\r\n<b>bold</b>"),
         QStringLiteral("The FTP server 'ftp.bakery.test' refused to store 'media/logo.gif': \"553 Could not "
                        "create file. <b>bold</b>\".")},
    };
    for (const Case& c : cases) {
        TamselPublishing::Transfer::FtpFailure failure;
        // The failure is filled in by hand as it would stand after a refused upload: logged on,
        // with the server's reply and the file concerned. reason() works from these fields alone,
        // so no server is needed.
        failure.code = cvFtp::FtpOutcome::ServerRefused;
        failure.loggedOn = true;
        failure.replyCode = c.replyCode;
        failure.replyText = c.replyText;
        failure.server = QStringLiteral("ftp.bakery.test");
        failure.file = QStringLiteral("media/logo.gif");
        EXPECT_EQ(failure.reason(), c.reason) << c.replyText.toStdString();
    }
}

} // namespace
