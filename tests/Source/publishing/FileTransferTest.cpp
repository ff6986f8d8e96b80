/*
 * Covers the upload window's arithmetic and layout, and then whole transfers to an FTP server
 * started for each transfer case. The transfer cases call CopyFile or CopyTree, which return a
 * code once the upload is over, 0 meaning success. What happens in between is observed from
 * handlers on FileProgress and ProgressWindowClosing, because the progress window exists just for
 * the length of the transfer and ProgressWindow() is null afterwards. Expected files are read
 * straight from the server's root folder on disk.
 */
#include "publishing/FileTransfer.h"
#include "Shared/cvFtp/FtpTestSupport.h"
#include "cvFtp/cvFtpObj.h"
#include "publishing/OpenFtpSession.h"
#include "publishing/frmProgress.h"
#include "support/TestResponder.h"

#include <QDir>
#include <QLabel>
#include <QMovie>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <functional>

using FtpTest::FtpServer;
using FtpTest::patternBytes;
using TamselPublishing::FileTransfer;
using TamselPublishing::frmProgress;
using TamselTest::readFile;
using TamselTest::writeFile;

namespace {

constexpr qint64 GiB = qint64(1) << 30;

// A byte count with the divisor expected for it and the bar maximum that results.
struct ScaleCase {
    qint64 bytes;
    qint64 scale;
    int maximum;
};

// Byte counts are divided so that a bar's int range holds them: 2 GiB / 65538 is just above 32767
// and rounds to it. Small counts use a scale of 1, which also keeps an empty file from dividing by
// zero.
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
        // A progress bar with minimum and maximum both 0 shows a busy animation in Qt, so an empty
        // file gets a maximum of 1.
        EXPECT_EQ(window.prgFile->maximum(), std::max(c.maximum, 1));
        window.SetFileBytes(c.bytes);
        EXPECT_EQ(window.prgFile->value(), c.maximum);
        window.StartOperation(c.bytes);
        window.SetOperationBytes(c.bytes / 2);
        // Half the bytes are converted with the scale of the full count, since value and maximum
        // must share one unit.
        EXPECT_EQ(window.prgOperation->value(), frmProgress::BarUnits(c.bytes / 2, c.scale));
    }
}

// The estimate is elapsed time times remaining work over finished work. In the first case 75 of
// 100 units remain after 25 took 10 s, giving 30 s; in the second 99 x 61 s is 6039 s, or
// 01:40:39. The third has counts beyond 32 bits.
TEST(ProgressWindowTest, TimeLeftFollowsTheRateSoFar) {
    struct Case {
        double done, total;
        qint64 elapsedMs;
        QString text;
    };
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

TEST(ProgressWindowTest, ItPlaysItsAnimationAndFitsItsContent) {
    frmProgress window;
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Copying Files ..."));
    ASSERT_TRUE(window.movie()->isValid());
    EXPECT_EQ(window.movie()->frameCount(), 17);
    EXPECT_EQ(window.movie()->state(), QMovie::Running);
    window.show();
    // Sizes are compared from here on, so the window must really be on screen first.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const int width = window.width();
    // A path of over 300 characters must not widen the window, and the label still has to end with
    // the file's name.
    window.StartFile(
        QStringLiteral("/home/ada/") + QString(300, QLatin1Char('x')) + QStringLiteral("/end.htm"), 10);
    window.adjustSize();
    EXPECT_EQ(window.width(), width);
    EXPECT_TRUE(window.lblFile->text().endsWith(QStringLiteral("end.htm")));
    for (QWidget* child : {static_cast<QWidget*>(window.lblFile), static_cast<QWidget*>(window.cmdCancel)}) {
        EXPECT_TRUE(window.rect().contains(child->geometry())) << child->objectName().toStdString();
        // A child squeezed below its size hint would cut off its text although it lies inside the
        // window.
        EXPECT_GE(child->height(), child->sizeHint().height()) << child->objectName().toStdString();
    }
}

// A transfer against a real FTP server, with local files in the test's environment.
class FileTransferTest : public TamselTest::GuiTest {
protected:
    void SetUp() override {
        m_serverRoot = env->root() + QStringLiteral("/server");
        ASSERT_TRUE(QDir().mkpath(m_serverRoot));
        // ASSERT in SetUp makes the test body be skipped when the server does not start, with the
        // server's own message as the reason.
        ASSERT_TRUE(m_server.start(FtpTest::ServerKind::Pyftpdlib, m_serverRoot))
            << m_server.errorText().toStdString();
    }
    void TearDown() override {
        // The server goes first because its root folder lies inside the environment the base class
        // looks after.
        m_server.stop();
        GuiTest::TearDown();
    }

    // Writes a file below the local folder and returns its full path, ready to be put into a
    // transfer list.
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

// A list entry may carry a caption before a "~", which the window shows in place of the file name.
// The target folder "up/load" does not exist beforehand, so the transfer has to create both
// levels.
TEST_F(FileTransferTest, AFileGoesUpUnderItsCaptionWhileTheOwnerStaysShown) {
    QWidget owner;
    owner.resize(300, 200);
    owner.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&owner));
    const QByteArray bytes = patternBytes(3 * 1024 * 1024);
    const QString file = local(QStringLiteral("page.ctp"), bytes);

    FileTransfer transfer;
    QStringList seen;
    QObject::connect(&transfer, &FileTransfer::FileProgress, [&] {
        frmProgress* window = transfer.ProgressWindow();
        // Keeps the first signal that comes with a window and ignores the rest, so seen has
        // exactly four entries. Its values are compared after the call, outside the handler.
        if (!window || !seen.isEmpty())
            return;
        seen << window->lblFile->text();
        seen << QString::number(window->isVisible()) + QString::number(owner.isVisible());
        seen << QString::number(window->parentWidget() == &owner) + QString::number(window->windowModality());
        // The operation bar and its label belong to tree transfers, so both are expected to be
        // hidden for a plain list, hence "00".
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
    // The earlier handler is still connected but does nothing more, as seen is already filled.
    QObject::connect(&transfer, &FileTransfer::FileProgress, [&] {
        if (transfer.ProgressWindow())
            label = transfer.ProgressWindow()->lblFile->text();
    });
    EXPECT_EQ(copyFile(transfer, nullptr, second, QString()), 0);
    EXPECT_EQ(label, QStringLiteral("second.log"));
    EXPECT_EQ(readFile(onServer(QStringLiteral("second.log"))), readFile(second));
}

// Entries are separated by "|". One bar at the end is allowed, so "a|b|" sends two files, but an
// empty entry before or between names fails like a missing file: "a||c" delivers a, not c. Files
// that arrived before the failure stay on the server.
TEST_F(FileTransferTest, AListStopsAtItsFirstFailingFile) {
    struct Case {
        QString name;
        QStringList entries; // "-" a file that does not exist, "" an empty entry
        bool trailingBar;
        QStringList arrived;
        bool succeeds;
    };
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
        FileTransfer transfer;
        const qint32 code = copyFile(
            transfer, nullptr,
            paths.join(QLatin1Char('|')) + (c.trailingBar ? QStringLiteral("|") : QString()), c.name);
        EXPECT_EQ(code == 0, c.succeeds) << code;
        // Each case uploads into a folder named after itself, so files from earlier cases cannot
        // appear here. A folder that was not created lists as empty, which suits the case that
        // fails at once.
        EXPECT_EQ(QDir(onServer(c.name)).entryList(QDir::Files), c.arrived);
        EXPECT_EQ(transfer.ProgressWindow(), nullptr);
    }
}

// Both ways of cancelling are pressed from inside a progress signal, in the middle of the upload.
TEST_F(FileTransferTest, CancelMidFileFailsTheTransferAndClosesTheWindow) {
    const std::pair<QString, std::function<void(frmProgress&)>> presses[] = {
        {QStringLiteral("click"), [](frmProgress& w) { QTest::mouseClick(w.cmdCancel, Qt::LeftButton); }},
        {QStringLiteral("Esc"), [](frmProgress& w) { QTest::keyClick(&w, Qt::Key_Escape); }},
    };
    const QString file = local(QStringLiteral("big.bin"), patternBytes(24 * 1024 * 1024));
    for (const auto& [name, press] : presses) {
        SCOPED_TRACE(name.toStdString());
        FileTransfer transfer;
        bool pressed = false;
        QObject::connect(&transfer, &FileTransfer::FileProgress, [&] {
            if (!pressed && transfer.ProgressWindow()) {
                // Set before the press, because handling the press may bring further progress
                // signals into this same handler.
                pressed = true;
                transfer.ProgressWindow()->activateWindow();
                press(*transfer.ProgressWindow());
            }
        });
        // The file is listed twice, so the cancel has to end the whole list and not just the
        // current entry.
        EXPECT_NE(copyFile(transfer, nullptr, file + QStringLiteral("|") + file, name), 0);
        EXPECT_TRUE(pressed);
        EXPECT_EQ(transfer.ProgressWindow(), nullptr);
        // A size below the full one shows the upload was cut short. QFileInfo reports 0 for a file
        // that is not there, so the check also holds if the partial file is gone.
        EXPECT_LT(QFileInfo(onServer(name + QStringLiteral("/big.bin"))).size(), 24 * 1024 * 1024);
    }
}

TEST_F(FileTransferTest, ATreeArrivesByteForByteWithTheOperationBarFilled) {
    QMap<QString, QByteArray> files;
    files.insert(QStringLiteral("index.htm"), patternBytes(70000, 1));
    files.insert(QStringLiteral("media/logo.gif"), patternBytes(1500000, 2));
    files.insert(QStringLiteral("media/deep/er/note.txt"), patternBytes(10, 3));
    // Adds nothing to the byte total but still has to arrive, which a transfer driven by byte
    // counts alone could miss.
    files.insert(QStringLiteral("menu/empty.htm"), QByteArray());
    for (auto it = files.cbegin(); it != files.cend(); ++it)
        local(QStringLiteral("site/") + it.key(), it.value());

    FileTransfer transfer;
    qint64 tick = 0;
    // Each reading of the clock is one second later than the last, so the time estimate does not
    // depend on how fast the machine is.
    transfer.setTickSource([&] { return tick += 1000; });
    QStringList atClose;
    QObject::connect(&transfer, &FileTransfer::ProgressWindowClosing, [&](frmProgress* window) {
        atClose << QString::number(window->prgOperation->value()) + QLatin1Char('/') +
                       QString::number(window->prgOperation->maximum());
        atClose << window->lblOperation->text();
        // isVisibleTo() tells whether the bar would show when its window does, so the answer does
        // not depend on the window itself being visible at this moment.
        atClose << QString::number(window->prgOperation->isVisibleTo(window));
    });
    // Sum of the four sizes, 1570010 bytes, with the empty file left out.
    const qint64 total = 70000 + 1500000 + 10;
    const QString range = QString::number(frmProgress::BarUnits(total, frmProgress::BarScale(total)));
    EXPECT_EQ(transfer.CopyTree(nullptr, m_server.host(), m_server.user(), m_server.password(),
                                env->root() + QStringLiteral("/local/site"), QStringLiteral("www/site")),
              0);
    // Compares the complete map of relative paths and contents, so an extra file on the server
    // fails the test as well as a missing one.
    EXPECT_EQ(FtpTest::filesBelow(onServer(QStringLiteral("www/site"))), files);
    EXPECT_EQ(atClose, (QStringList{range + QLatin1Char('/') + range,
                                    QStringLiteral("00:00:00 to complete operation."), QStringLiteral("1")}));
}

// The window belongs to the copying, not to the log-on: a wrong password gives a code other than 0
// and no progress signal.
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

// The session opens on an object the program registers beforehand. Without one the result is -1
// before any log-on can succeed.
TEST_F(FileTransferTest, OpenFtpSessionOpensTheProgramsFtpObject) {
    EXPECT_EQ(TamselPublishing::OpenFtpSession(m_server.host(), m_server.user(), m_server.password()), -1);
    cvFtp::cvFtpObj ftp;
    TamselPublishing::SetProgramFtpObject(&ftp);
    EXPECT_EQ(TamselPublishing::OpenFtpSession(m_server.host(), m_server.user(), m_server.password()), 0);
    QString tree;
    qint32 code = -1;
    ftp.GetFtpTreeStruct(QStringLiteral("/"), tree, code);
    // Nothing was uploaded in this case, so the listing runs on an empty root, and either code is
    // accepted. The cast is needed because the constant exceeds the positive range of qint32.
    EXPECT_TRUE(code == 0 || code == static_cast<qint32>(0x80070012u)) << code;
    EXPECT_NE(TamselPublishing::OpenFtpSession(m_server.host(), m_server.user(), QStringLiteral("wrong")), 0);
    // ftp is a local object, so the program's pointer has to be cleared before it goes out of
    // scope. The -1 expected at the start also relies on no object being registered.
    TamselPublishing::SetProgramFtpObject(nullptr);
}

} // namespace
