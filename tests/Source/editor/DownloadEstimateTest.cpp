// The download estimate: the seconds of the formula, the panel's text, and what a page's size
// counts, against pages in the real editing control.
#include "editor/DownloadEstimate.h"
#include "core/Settings.h"
#include "support/PageWindow.h"
#include "support/TestEnvironment.h"

#include <QFile>
#include <QUrl>
#include <gtest/gtest.h>

using TamselEditor::DownloadTimeText;
using TamselEditor::GetDownloadSeconds;
using TamselEditor::GetPageSize;
using TamselTest::PageWindow;
using TamselTest::writeFile;

namespace {

// Checks the three functions of the download estimate. The seconds and the panel text are plain
// calls that need no window. The page size needs a page in a live editor, so its tests write files
// of known length below the test's folder, load the page into a PageWindow under a page key and
// ask for the size by that key alone. The window must therefore exist and be loaded before the
// call. Settings are reset before each of those tests, and the shared program objects release
// their documents after it.
class DownloadEstimateTest : public TamselTest::EnvironmentTest {
protected:
    void SetUp() override { TamselCore::Settings::instance().reset(); }
    void TearDown() override { TamselProject::ProgramObjects::instance().releaseDocuments(); }

    // A file of that many bytes below the test's folder.
    QString sizedFile(const QString& relative, int bytes) {
        const QString path = env->path(relative);
        writeFile(path, QByteArray(bytes, 'x'));
        return path;
    }
};

// The cases at speed 1 imply a rate of 14400: 960 / 14400 * 7.5 is exactly 0.5. An exact half goes
// to the even neighbour, so 0.5 gives 0, 1.5 and 2.5 both give 2, and 4.5 gives 4.
TEST(DownloadSecondsTest, SizeOverRateTimesSevenAndAHalfRoundedHalfToEven) {
    const struct {
        qint64 size;
        qint32 speed;
        // Empty for a speed number outside 1 to 12. That differs from 0, which is a real answer
        // for a size of 0 or a time below half a second.
        std::optional<qint64> seconds;
    } cases[] = {
        {50000, 4, 7},              // 6.7
        {50000, 1, 26},             // 26.04
        {50000, 10, 0},             // 0.24
        {960, 1, 0},                // 0.5 exactly
        {2880, 1, 2},               // 1.5 exactly
        {4800, 1, 2},               // 2.5 exactly
        {8640, 1, 4},               // 4.5 exactly
        {0, 12, 0},                 //
        {5000000000LL, 1, 2604167}, // a size beyond 32 bits
        {50000, 0, std::nullopt},   // no such speed
        {50000, 13, std::nullopt},  //
        {50000, -1, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetDownloadSeconds(c.size, c.speed), c.seconds) << c.size << " at " << c.speed;
}

// A kilobyte is 1000 bytes here: 50000 prints as 50KB, where 1024 would give about 49. Zero
// seconds prints as "<1 second", and 1 takes the singular.
TEST(DownloadSecondsTest, PanelTextNamesTimeSpeedAndSize) {
    EXPECT_EQ(DownloadTimeText(7, QStringLiteral("56K Modem"), 50000),
              QStringLiteral("7 seconds over 56K Modem (50KB)"));
    EXPECT_EQ(DownloadTimeText(0, QStringLiteral("T1"), 50000), QStringLiteral("<1 second over T1 (50KB)"));
    EXPECT_EQ(DownloadTimeText(1, QStringLiteral("10M LAN"), 512),
              QStringLiteral("1 second over 10M LAN (512 byte(s))"));
}

// The HTML's characters, then every local file the body background and the images name, once.
TEST_F(DownloadEstimateTest, PageSizeCountsEachLocalFileOnce) {
    const QString other = sizedFile(QStringLiteral("elsewhere/photo one.png"), 4000);
    sizedFile(QStringLiteral("site/media/a.gif"), 100);
    sizedFile(QStringLiteral("site/media/b.gif"), 250);
    // The page has to write the space as %20 and the # as %23, because a bare # in an address
    // begins a fragment.
    sizedFile(QStringLiteral("site/media/a b#1.gif"), 30);
    sizedFile(QStringLiteral("site/back.jpg"), 1000);
    const QString page = env->path(QStringLiteral("site/page_1.htm"));
    writeFile(page,
              QStringLiteral("<html><body background=\"back.jpg\">"
                             "<img src=\"media/a.gif\"><img src=\"MEDIA/A.GIF\">"    // the same file
                             "<img src=\"media\\b.gif\"><img src=\"./media/b.gif\">" // again
                             "<img src=\"media/a%20b%231.gif\">"
                             "<img src=\"@FILE@\">"   // a file address
                             "<img src=\"back.jpg\">" // the background
                             "<img src=\"media/missing.gif\">"
                             "<img src=\"http://example.invalid/c.gif\">"
                             "<img src=\"data:image/gif;base64,R0lGODlhAQABAAAAACw=\">"
                             "<img src=\"\"></body></html>")
                  .replace(QStringLiteral("@FILE@"), QUrl::fromLocalFile(other).toString(QUrl::FullyEncoded))
                  .toUtf8());
    PageWindow window(QStringLiteral("W0001P0001"), QStringLiteral("Home [page_1.htm]"));
    window.load(page);
    // Taken from the editor and not from the file, because the engine may write the markup
    // differently. The files add 100 + 250 + 30 + 4000 + 1000 = 5380 to it.
    const qint64 html = window.editor->DocumentHTML().size();
    EXPECT_EQ(GetPageSize(QStringLiteral("W0001P0001")), html + 100 + 250 + 30 + 4000 + 1000);
    // The page key is matched without regard to case.
    EXPECT_EQ(GetPageSize(QStringLiteral("w0001p0001")), html + 100 + 250 + 30 + 4000 + 1000);
}

// The image exists and has 100 bytes, yet with an iframe on the page the result is the length of
// the HTML alone.
TEST_F(DownloadEstimateTest, PageWithFramesIsMeasuredByItsHtml) {
    sizedFile(QStringLiteral("site/media/a.gif"), 100);
    const QString page = env->path(QStringLiteral("site/frames.htm"));
    writeFile(page,
              "<html><body><img src=\"media/a.gif\"><iframe src=\"about:blank\"></iframe></body></html>");
    PageWindow window(QStringLiteral("W0001P0002"), QStringLiteral("Frames [frames.htm]"));
    window.load(page);
    EXPECT_EQ(GetPageSize(QStringLiteral("W0001P0002")), window.editor->DocumentHTML().size());
}

TEST_F(DownloadEstimateTest, PageThatIsNotOpenMeasuresNothing) {
    const QString page = env->path(QStringLiteral("site/page_1.htm"));
    writeFile(page, "<html><body>text</body></html>");
    PageWindow window(QStringLiteral("W0001P0001"), QStringLiteral("Home [page_1.htm]"));
    window.load(page);
    EXPECT_EQ(GetPageSize(QString()), 0);
    EXPECT_EQ(GetPageSize(QStringLiteral("W0001P0009")), 0);
    // The open page gives a size, so the zeros above come from the keys and not from a page that
    // failed to load.
    EXPECT_GT(GetPageSize(QStringLiteral("W0001P0001")), 0);
}

} // namespace
