// File > Set Default Template: the current page becomes the project's default page template,
// with its picture, its media and its attachments.
#include "editor/DefaultTemplate.h"
#include "core/Settings.h"
#include "core/ToolIds.h"
#include "cvProj/Attachment.h"
#include "cvProj/Attachments.h"
#include "cvProj/Page.h"
#include "cvProj/Project.h"
#include "cvProj/ProjectConstants.h"
#include "editor/FrameBlock.h"
#include "mainwindow/frmMDIMain.h"
#include "project/ProjectLifeCycle.h"
#include "support/EditorFixture.h"
#include "support/ToolPrinting.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QUrl>
#include <gtest/gtest.h>

namespace Tool = TamselCore::Tool;

using TamselCore::Settings;

namespace {

using EditorTesting::kHome;
// The letters are upper case so that two spellings of the same id can be told apart: the picture's
// file name keeps them as they stand here, the template's file name has them in lower case.
const QString kGuid = QStringLiteral("{A1B2C3D4-0000-4000-8000-ABCDEF012345}");

// The fixture works out beforehand where the template page and its picture must land, so the tests
// compare the program's results with paths built independently of it.
class DefaultTemplateTest : public EditorTesting::EditorTest {
protected:
    // The base class goes first, because project() and preview() are used right after it. The GUID
    // has to be set before any template is made, since both file names are built from it.
    void SetUp() override {
        EditorTest::SetUp();
        project().setGuid(kGuid);
        picture = preview() + QStringLiteral("/tmp") + kGuid + QStringLiteral(".jpg");
        // Only the GUID part is lowered. On a file system that tells case apart, a template
        // written with the upper-case letters would not be found under this path.
        templateFile = preview() + QStringLiteral("/tmp") + kGuid.toLower() + QStringLiteral(".htm");
    }

    // Lists names directly inside the preview folder and does not go into its subfolders, so the
    // copy of the picture in media is not counted.
    QStringList previewFiles(const QString& pattern) const {
        return QDir(preview()).entryList({pattern}, QDir::Files);
    }

    QString picture;
    QString templateFile;
};

// Runs the command four times on one fixture: with no page open, twice with a page open, and once
// when the picture cannot be written. Each stage relies on the files and the template left by the
// one before.
TEST_F(DefaultTemplateTest, TheCurrentPageBecomesTheTemplateWithItsPictureAndMedia) {
    // No page open: nothing is made.
    EXPECT_EQ(TamselEditor::SetDefaultTemplate(), -1);
    EXPECT_EQ(project().DefaultTemplate(), nullptr);

    // This folder lies outside the preview folder, so the pictures have to be copied to become
    // part of the template.
    const QString pictures = env->path(QStringLiteral("Pics"));
    // The plus sign does not survive the copy: logo+1.gif is expected as media/logo_1.gif.
    TamselTest::writeFile(pictures + QStringLiteral("/logo+1.gif"), "GIF89a logo");
    TamselTest::writeFile(pictures + QStringLiteral("/taken.gif"), "GIF89a ours");
    // A different file already has this name in the media folder. It must not be overwritten, so
    // the page's own taken.gif has to become taken_1.gif.
    TamselTest::writeFile(preview() + QStringLiteral("/media/taken.gif"), "GIF89a someone else's");
    // The four pictures cover the kinds of source: an encoded file URL, a web address, a relative
    // name with no file behind it, and a plain path. The first and last are copied and their
    // sources rewritten; the middle two must stay as written.
    const QByteArray html = "<html><head><title>Template Page</title></head><body><p>text</p>"
                            "<img id=\"logo\" src=\"" +
                            QUrl::fromLocalFile(pictures + QStringLiteral("/logo+1.gif")).toEncoded() +
                            "\"><img src=\"http://x.test/a.gif\"><img src=\"missing.gif\">"
                            "<img src=\"" +
                            pictures.toUtf8() + "/taken.gif\"></body></html>";
    addPage(QStringLiteral("W0001"), QStringLiteral("Home"), QStringLiteral("index.htm"), html);
    showProject();
    ASSERT_NE(openByClick(kHome), nullptr);

    // This run goes through the menu handler instead of calling SetDefaultTemplate directly, so
    // the way from the command id to the function is tested too.
    window->MenuFile(Tool::SetDefaultTemplate);
    const std::shared_ptr<cvProj::Page> made = project().DefaultTemplate();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->Filename(), templateFile);
    const QString text = EditorTesting::textOf(templateFile);
    EXPECT_TRUE(text.contains(QStringLiteral("src=\"media/logo_1.gif\""))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("src=\"http://x.test/a.gif\"")));
    EXPECT_TRUE(text.contains(QStringLiteral("src=\"missing.gif\"")));
    EXPECT_TRUE(text.contains(QStringLiteral("src=\"media/taken_1.gif\"")));
    EXPECT_EQ(TamselTest::readFile(preview() + QStringLiteral("/media/logo_1.gif")), "GIF89a logo");
    EXPECT_EQ(TamselTest::readFile(preview() + QStringLiteral("/media/taken.gif")), "GIF89a someone else's");
    EXPECT_EQ(TamselTest::readFile(preview() + QStringLiteral("/media/taken_1.gif")), "GIF89a ours");

    // Decoding the file proves that a complete JPEG was written, which its name alone would not.
    QImageReader reader(picture);
    EXPECT_EQ(reader.format(), "jpeg");
    EXPECT_FALSE(reader.read().isNull());
    EXPECT_EQ(TamselTest::readFile(preview() + QStringLiteral("/media/tmp") + kGuid + QStringLiteral(".jpg")),
              TamselTest::readFile(picture));

    // The name comes from the page's title; the project knows the page as Home.
    EXPECT_EQ(made->Name(), QStringLiteral("Template Page"));
    EXPECT_EQ(made->Style(), cvProj::PageStyleConstants::cvHTML);
    EXPECT_GT(made->Created(), 0.0);
    EXPECT_EQ(made->Modified(), made->Created());
    EXPECT_TRUE(made->CreatedBy().contains(QLatin1Char('\\')));
    // The picture and logo_1.gif are the least there must be. Items count from 1, and the picture
    // has to be the first.
    ASSERT_GE(made->Attachments()->Count(), 2);
    const auto first = made->Attachments()->Item(1);
    EXPECT_EQ(first->Filename(), picture);
    EXPECT_EQ(first->Mode(), cvProj::AttachmentModeConstants::cvUser);
    EXPECT_EQ(first->Save(), cvProj::AttachmentSaveConstants::cvSave);
    EXPECT_EQ(first->Size(), QFileInfo(picture).size());
    // Apart from the picture's first place the order does not matter, so the names are collected
    // and searched.
    QStringList attached;
    for (const auto& attachment : *made->Attachments())
        attached << QFileInfo(attachment->Filename()).fileName();
    EXPECT_TRUE(attached.contains(QStringLiteral("logo_1.gif"))) << attached.join(u',').toStdString();

    // A second run: the same names, one template.
    window->MenuFile(Tool::SetDefaultTemplate);
    // The variable made still holds the first template, so its address cannot be reused and the
    // comparison really shows a new object.
    EXPECT_NE(project().DefaultTemplate(), made);
    // The two files are the .jpg and the .htm; a numbered copy from the second run would raise the
    // count.
    EXPECT_EQ(previewFiles(QStringLiteral("tmp*")).size(), 2)
        << previewFiles(QStringLiteral("tmp*")).join(u',').toStdString();
    const std::shared_ptr<cvProj::Page> second = project().DefaultTemplate();
    const QByteArray secondText = TamselTest::readFile(templateFile);

    // No picture can be written (a folder where it must go): the template and its files stay.
    QFile::remove(picture);
    // The old picture has to go first, as a folder cannot be made where a file of that name
    // exists. With the folder there, no file can be written under the picture's path.
    QDir().mkpath(picture);
    EXPECT_EQ(TamselEditor::SetDefaultTemplate(), -1);
    EXPECT_EQ(project().DefaultTemplate(), second);
    EXPECT_EQ(TamselTest::readFile(templateFile), secondText);
}

TEST_F(DefaultTemplateTest, AFramesPageGivesAFramesTemplateInLiveForm) {
    const QString block = TamselEditor::FrameBlockStart +
                          QStringLiteral("\r\n<frameset name=\"Top\" rows=\"30%,*\">\r\n<frame name=\"top\" "
                                         "src=\"top.htm\">\r\n<frame name=\"main\" src=\"main.htm\">\r\n"
                                         "</frameset>\r\n") +
                          TamselEditor::FrameBlockEnd + QStringLiteral("\r\n");
    // The file on disk holds the frameset as live markup. The editor works with a commented form,
    // and the test makes sure that this form does not leak into the template.
    const QString live = TamselEditor::WriteFrameBlock(
        block, QStringLiteral(
                   "<html><head><title>Frames</title></head>\r\n<body><p>No frames</p></body>\r\n</html>"));
    const auto page = addPage(QStringLiteral("W0001"), QStringLiteral("Frames"), QStringLiteral("index.htm"),
                              live.toUtf8());
    page->setStyle(cvProj::PageStyleConstants::cvFrame);
    showProject();
    ASSERT_NE(openByClick(kHome), nullptr);

    EXPECT_EQ(TamselEditor::SetDefaultTemplate(), 0);
    ASSERT_NE(project().DefaultTemplate(), nullptr);
    EXPECT_EQ(project().DefaultTemplate()->Style(), cvProj::PageStyleConstants::cvFrame);
    const QString text = EditorTesting::textOf(templateFile);
    EXPECT_TRUE(text.contains(QStringLiteral("<frameset"), Qt::CaseInsensitive)) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("<!-- <frameset"), Qt::CaseInsensitive));
}

// Saves the project, empties it and opens it again, then compares the template page and its
// picture with the bytes read before the save.
TEST_F(DefaultTemplateTest, TheTemplateComesBackWithTheProject) {
    addPage(QStringLiteral("W0001"), QStringLiteral("Home"), QStringLiteral("index.htm"),
            "<html><head><title>Kept</title></head><body><p>x</p></body></html>");
    showProject();
    ASSERT_NE(openByClick(kHome), nullptr);
    ASSERT_EQ(TamselEditor::SetDefaultTemplate(), 0);
    const QByteArray text = TamselTest::readFile(templateFile);
    const QByteArray image = TamselTest::readFile(picture);

    const QString projectFile = env->path(QStringLiteral("Bakery.ctp"));
    // SaveProject is given no path, so the file name has to be in the settings before the call.
    Settings::instance().ProjectFilename = projectFile;
    ASSERT_TRUE(TamselProject::SaveProject(true, true));
    // Clears the project in memory, so that the template found after opening can be credited to
    // the project file.
    TamselProject::InitNewProject(&project());
    TamselProject::OpenProject(projectFile, true);

    const std::shared_ptr<cvProj::Page> loaded = project().DefaultTemplate();
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->Name(), QStringLiteral("Kept"));
    EXPECT_EQ(loaded->Filename(), templateFile);
    EXPECT_EQ(TamselTest::readFile(templateFile), text);
    ASSERT_GE(loaded->Attachments()->Count(), 1);
    // The picture comes back where the project puts the attachments of its pages: the media folder.
    const auto first = loaded->Attachments()->Item(1);
    // Just the file names are compared, because the folder differs from the one the picture was
    // first written to.
    EXPECT_EQ(QFileInfo(first->Filename()).fileName(), QFileInfo(picture).fileName());
    EXPECT_EQ(first->Mode(), cvProj::AttachmentModeConstants::cvUser);
    EXPECT_EQ(TamselTest::readFile(first->Filename()), image);
}

} // namespace
