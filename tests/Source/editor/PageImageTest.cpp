// The project thumbnail: a picture of the view the current page's window shows.
#include "editor/PageImage.h"
#include "FunctionLibrary/WindowFunctions.h"
#include "Platform/Html/HtmlEditor.h"
#include "Platform/Html/RichTextBox.h"
#include "core/Settings.h"
#include "core/ToolIds.h"
#include "cvProj/Project.h"
#include "editor/frmDocument.h"
#include "mainwindow/frmMDIMain.h"
#include "project/ProjectLifeCycle.h"
#include "support/EditorFixture.h"
#include "support/ToolPrinting.h"
#include "support/WaitUntil.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QTest>
#include <gtest/gtest.h>

namespace Tool = TamselCore::Tool;

using TamselEditor::frmDocument;

namespace {

using EditorTesting::kHome;
// The same colour as the #3060c0 block in the test page: 0x30 is 48, 0x60 is 96 and 0xC0 is 192.
const QColor kBlock(48, 96, 192);

// JPEG is lossy, so colours are compared with a tolerance: every channel must differ by less than
// 24. Against a red of 48, 71 still matches and 72 doesn't.
bool near(const QColor& a, const QColor& b) {
    return std::abs(a.red() - b.red()) < 24 && std::abs(a.green() - b.green()) < 24 &&
           std::abs(a.blue() - b.blue()) < 24;
}

// The frame header of a JPEG file: whether it is baseline, its sample precision and its number
// of components.
struct JpegFrame {
    bool baseline = false;
    int precision = 0;
    int components = 0;
};

JpegFrame frameOf(const QByteArray& bytes) {
    JpegFrame frame;
    // Starts after the two bytes of the start-of-image marker. The bound keeps the component
    // count, nine bytes past the 0xFF, inside the data.
    for (qsizetype i = 2; i + 9 < bytes.size(); ++i) {
        if (static_cast<quint8>(bytes[i]) != 0xFF)
            continue;
        const auto marker = static_cast<quint8>(bytes[i + 1]);
        // C0 is a baseline frame, C1 extended sequential and C2 progressive. The marker is
        // followed by two bytes of length, one of precision, two each of height and width, then
        // the number of components, which puts precision at offset 4 and components at 9.
        if (marker >= 0xC0 && marker <= 0xC2) {
            frame.baseline = marker == 0xC0;
            frame.precision = static_cast<quint8>(bytes[i + 4]);
            frame.components = static_cast<quint8>(bytes[i + 9]);
            return frame;
        }
    }
    // Without a frame header the defaults remain, and the checks in readJpeg fail on them.
    return frame;
}

class PageImageTest : public EditorTesting::EditorTest {
protected:
    void SetUp() override {
        // The base set-up comes first, as the project and preview folder are used next. A fixed
        // GUID makes the thumbnail's name predictable, since it is built from "~ct" and the GUID.
        EditorTest::SetUp();
        project().setGuid(QStringLiteral("{6F1C2A3B-1111-4222-8333-444455556666}"));
        thumbnail = preview() + QStringLiteral("/~ct{6F1C2A3B-1111-4222-8333-444455556666}.jpg");
    }

    QImage readJpeg(const QString& file) {
        QImageReader reader(file);
        EXPECT_EQ(reader.format(), "jpeg");
        // Checks the raw header before decoding: the file has to be a baseline JPEG with 8 bits
        // per sample and three components.
        const JpegFrame frame = frameOf(TamselTest::readFile(file));
        EXPECT_TRUE(frame.baseline);
        EXPECT_EQ(frame.precision, 8);
        EXPECT_EQ(frame.components, 3);
        return reader.read();
    }

    QString thumbnail;
};

TEST_F(PageImageTest, TheThumbnailIsThePictureOfTheShownViewWithoutItsEdgesAndScrollBars) {
    // No page: nothing is written, the name is set all the same.
    this->window->MenuFile(Tool::CreateThumbnail);
    EXPECT_EQ(project().ThumbnailFilename(), thumbnail);
    EXPECT_FALSE(QFileInfo::exists(thumbnail));
    // The direct call reports the missing page as -2.
    EXPECT_EQ(TamselEditor::CreateThumbnail(), -2);

    addPage(QStringLiteral("W0001"), QStringLiteral("Home"), QStringLiteral("index.htm"),
            "<html><body style=\"margin:0\"><div style=\"background:#3060c0;height:3000px\">x</div>"
            "</body></html>");
    showProject();
    frmDocument* page = openByClick(kHome);
    ASSERT_NE(page, nullptr);
    QWidget* normal = page->docDHTMLEditor;
    // The page may not be painted yet when its window opens, so the view is grabbed repeatedly
    // until its middle shows the block's colour. A picture taken earlier could be blank.
    ASSERT_TRUE(HtmlTest::waitUntil([&] {
        return near(normal->grab().toImage().pixelColor(normal->width() / 2, normal->height() / 2), kBlock);
    }));
    // The room of the scroll bars that the picture leaves out: the first is taken off the width,
    // the second off the height. The page is 3000 pixels high, so it has to scroll.
    const int s = FunctionLibrary::GetSystemMetric(2);
    const int t = FunctionLibrary::GetSystemMetric(3);

    // Another window in front changes nothing: the picture comes from the view itself.
    QWidget cover;
    // Covers the whole main window. Waiting for its exposure makes sure it really is on screen
    // before the picture is taken.
    cover.setGeometry(this->window->geometry());
    cover.show();
    cover.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&cover, TamselTest::PatienceMs));
    this->window->MenuFile(Tool::CreateThumbnail);
    EXPECT_EQ(project().ThumbnailFilename(), thumbnail);
    QImage picture = readJpeg(thumbnail);
    // With a view of 800 by 600 and scroll bars of 16, the picture would be 780 by 580.
    EXPECT_EQ(picture.size(), QSize(normal->width() - s - 4, normal->height() - t - 4));
    EXPECT_TRUE(near(picture.pixelColor(picture.width() / 2, picture.height() / 2), kBlock))
        << picture.pixelColor(picture.width() / 2, picture.height() / 2).name().toStdString();
    cover.hide();

    // The HTML view, under the same name: its own inset, no horizontal scroll bar taken off.
    clickTab(*page, 1200);
    ASSERT_TRUE(page->txtHTML->isVisible());
    this->window->MenuFile(Tool::CreateThumbnail);
    picture = readJpeg(thumbnail);
    EXPECT_EQ(picture.size(), QSize(page->txtHTML->width() - s - 8, page->txtHTML->height() - 8));
    // The second picture replaced the first one under the same name.
    EXPECT_EQ(QFileInfo(thumbnail).dir().entryList({QStringLiteral("~ct*")}, QDir::Files).size(), 1);
    EXPECT_TRUE(errorLog().isEmpty()) << errorLog().toStdString();
}

TEST_F(PageImageTest, APictureThatCannotBeWrittenLeavesTheOldOneAndGivesTheError) {
    addPage(QStringLiteral("W0001"), QStringLiteral("Home"), QStringLiteral("index.htm"),
            "<html><body><p>x</p></body></html>");
    showProject();
    ASSERT_NE(openByClick(kHome), nullptr);
    const QString blocked = env->path(QStringLiteral("blocked.jpg"));
    // A folder that already bears the picture's name keeps a file from being written there.
    QDir().mkpath(blocked);
    EXPECT_NE(TamselEditor::CreatePageImage(blocked), 0);
    EXPECT_TRUE(QFileInfo(blocked).isDir());
    EXPECT_TRUE(errorLog().contains(QStringLiteral("AppMain.CreatePageImage"))) << errorLog().toStdString();
}

TEST_F(PageImageTest, TheThumbnailComesBackWithTheProject) {
    addPage(QStringLiteral("W0001"), QStringLiteral("Home"), QStringLiteral("index.htm"),
            "<html><body><p>x</p></body></html>");
    showProject();
    ASSERT_NE(openByClick(kHome), nullptr);
    this->window->MenuFile(Tool::CreateThumbnail);
    // Kept to compare byte for byte after reopening, which shows that the picture was stored with
    // the project and not drawn anew.
    const QByteArray picture = TamselTest::readFile(thumbnail);
    ASSERT_FALSE(picture.isEmpty());

    const QString projectFile = env->path(QStringLiteral("Bakery.ctp"));
    // SaveProject is given no file name, so the target is set in the settings first.
    TamselCore::Settings::instance().ProjectFilename = projectFile;
    ASSERT_TRUE(TamselProject::SaveProject(true, true));
    // Starting a new project removes the thumbnail from disk. Checking that it is gone matters, as
    // otherwise the old file could pass for the restored one.
    TamselProject::InitNewProject(&project());
    EXPECT_FALSE(QFileInfo::exists(thumbnail));
    TamselProject::OpenProject(projectFile, true);
    EXPECT_EQ(project().ThumbnailFilename(), thumbnail);
    EXPECT_EQ(TamselTest::readFile(thumbnail), picture);
}

} // namespace
