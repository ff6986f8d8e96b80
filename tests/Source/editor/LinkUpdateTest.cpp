// The links of every page follow a page file that got a new name: closed pages in their file's
// own bytes, open pages in their editor, with the progress in the status bar.
#include "editor/LinkUpdate.h"
#include "Platform/Html/Browser.h"
#include "Platform/Html/Document.h"
#include "Platform/Html/HtmlEditor.h"
#include "cvProj/Page.h"
#include "cvProj/ProjectConstants.h"
#include "editor/FrameBlock.h"
#include "editor/PageDocuments.h"
#include "editor/frmDocument.h"
#include "mainwindow/frmMDIMain.h"
#include "project/PageEditorHost.h"
#include "startup/AppServices.h"
#include "support/EditorFixture.h"
#include "support/FileSizeLimit.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QProgressBar>
#include <QUrl>
#include <gtest/gtest.h>

using TamselEditor::frmDocument;

namespace {

// The program's status bar, with the status texts recorded.
class StatusRecordingBar : public TamselStartup::AppStatusBarHost {
public:
    // Each call is kept as "text|icon", so one string comparison covers both values, and it is
    // then passed to the base class so that the bar still acts as the program's own.
    void SetStatusText(const QString& text, qint16 icon) override {
        texts << QStringLiteral("%1|%2").arg(text).arg(icon);
        AppStatusBarHost::SetStatusText(text, icon);
    }
    QStringList texts;
};

// Builds a frame page whose file form comes from the program's own WriteFrameBlock: the block
// holds a "top" frame showing source and a fixed "main" frame, and noFramesBody becomes the body
// of the page around it. Both arguments are read as Latin-1 and the result is returned as UTF-8,
// so they should stay within ASCII if their bytes are to come out as given.
QByteArray framesPage(const QByteArray& source, const QByteArray& noFramesBody) {
    const QString block = TamselEditor::FrameBlockStart +
                          QStringLiteral("\r\n<frameset name=\"Top\" rows=\"30%,*\">\r\n") +
                          QStringLiteral("<frame name=\"top\" src=\"") + QString::fromLatin1(source) +
                          QStringLiteral("\">\r\n<frame name=\"main\" src=\"main.htm\">\r\n</frameset>\r\n") +
                          TamselEditor::FrameBlockEnd + QStringLiteral("\r\n");
    return TamselEditor::WriteFrameBlock(
               block, QStringLiteral("<html><head><title>Frames</title></head>\r\n<body>") +
                          QString::fromLatin1(noFramesBody) + QStringLiteral("</body>\r\n</html>"))
        .toUtf8();
}

class LinkUpdateTest : public EditorTesting::EditorTest {
protected:
    // Only the status bar is supplied here. recording() depends on it being a StatusRecordingBar.
    std::unique_ptr<TamselStartup::AppServices> makeServices() override {
        TamselStartup::AppServices::Parts parts;
        parts.statusBar = std::make_unique<StatusRecordingBar>();
        return std::make_unique<TamselStartup::AppServices>(std::move(parts));
    }
    // The cast is unchecked: it holds because makeServices() puts a StatusRecordingBar into the
    // services.
    StatusRecordingBar& recording() { return static_cast<StatusRecordingBar&>(services->statusBar()); }

    QString file(const QString& name) const { return preview() + QLatin1Char('/') + name; }
    // Renames the page's file on disk, then updates the links through the program's entry point,
    // then records the new name, as the page properties do.
    void move(const std::shared_ptr<cvProj::Page>& page, const QString& to) {
        // The old path is read first because the page gives it up only at the end. While the links
        // are updated the page still reports the old path, though its file already lies under the
        // new one, so the moved page's own text has to be found by the new name.
        const QString from = page->Filename();
        ASSERT_TRUE(QFile::rename(from, file(to)));
        TamselProject::pageEditorHost().UpdateLinksInProject(from, file(to));
        page->setFilename(file(to));
    }
};

TEST_F(LinkUpdateTest, ClosedPagesChangeOnlyTheirMatchingValues) {
    // The same file as an absolute file URL. A link written this way must also be recognised, and
    // it comes out as the plain relative name.
    const QString fileUrl = QUrl::fromLocalFile(file(QStringLiteral("index.htm"))).toString();
    const QByteArray doctype = "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">\r\n";
    // A lone \xe9 byte with no charset named, and both \n and \r\n as line ends: decoding and
    // encoding the page again, or evening out its line ends, would show in the byte comparison.
    const QByteArray home = doctype + "<html><head><title>Caf\xe9</title></head>\n<body>"
                                      "<a href=\"index.htm#top\">top</a> <a href=\"page_1.htm\">one</a>\r\n"
                                      "<p>caf\xe9</p></body></html>";
    // Links a to g all lead to index.htm, by another case, a fragment, a query, a file URL, single
    // quotes or no quotes, and must change. Links h to j only resemble it: a different page, a
    // longer extension, a web address. The area element, the comment and the script text do
    // contain the name, yet are expected to stay as they are.
    const QByteArray one =
        "<html><head><meta charset=\"utf-8\"><title>Caf\xc3\xa9</title></head><body>\n"
        "<a href=\"index.htm\">a</a><a href=\"INDEX.HTM\">b</a><a href=\"index.htm#top\">c</a>"
        "<a href=\"" +
        fileUrl.toUtf8() +
        "\">d</a><a href='index.htm'>e</a><a href=index.htm>f</a>"
        "<a href=\"index.htm?a=1&amp;b=2\">g</a>\r\n"
        "<a href=\"page_10.htm\">h</a><a href=\"index.html\">i</a>"
        "<a href=\"http://x.test/index.htm\">j</a><map><area href=\"index.htm\"></map>"
        "<!-- <a href=\"index.htm\"> --><script>var s = '<a href=\"index.htm\">';</script>"
        "<p>caf\xc3\xa9</p></body></html>";
    // Links only to itself, so the move of index.htm finds nothing to change here.
    const QByteArray ten = "<html><body><a href=\"page_10.htm\">me</a>\n</body></html>";
    // The name occurs three times: in the frame's src, in an image's src and in a link. The frame
    // and the link are expected to follow, the image is not.
    const QByteArray frames = framesPage("index.htm", "<img src=\"index.htm\"><a href=\"index.htm\">x</a>");
    // Seen from folder f, "../index.htm" is the page that moves, while "index.htm" is this page
    // itself. Comparing bare file names would wrongly change both.
    const QByteArray inFolder =
        "<html><body><a href=\"../index.htm\">up</a><a href=\"index.htm\">here</a></body></html>";

    const auto homePage =
        addPage(QStringLiteral("W0001"), QStringLiteral("Home"), QStringLiteral("index.htm"), home);
    const auto onePage =
        addPage(QStringLiteral("W0001"), QStringLiteral("One"), QStringLiteral("page_1.htm"), one);
    const auto tenPage =
        addPage(QStringLiteral("W0001"), QStringLiteral("Ten"), QStringLiteral("page_10.htm"), ten);
    const auto framesOfSite =
        addPage(QStringLiteral("W0001"), QStringLiteral("Frames"), QStringLiteral("page_2.htm"), frames);
    framesOfSite->setStyle(cvProj::PageStyleConstants::cvFrame);
    addFolder(QStringLiteral("W0001"), QStringLiteral("f"));
    // Has the same file name as the moved page but lies one folder down, so links must be resolved
    // against the folder of the page that holds them.
    const auto folderPage = addPage(QStringLiteral("W0001F0001"), QStringLiteral("In f"),
                                    QStringLiteral("f/index.htm"), inFolder);
    // Three days back, so that any write, even of identical bytes, would give the file a visibly
    // newer time.
    const QDateTime old = QDateTime::currentDateTime().addDays(-3);
    {
        // ReadWrite opens the file without emptying it, and the inner scope closes it before the
        // move starts.
        QFile touched(tenPage->Filename());
        ASSERT_TRUE(touched.open(QIODevice::ReadWrite));
        ASSERT_TRUE(touched.setFileTime(old, QFileDevice::FileModificationTime));
    }
    // Collects each change of the progress bar's value, from which the end value is checked below.
    QList<int> values;
    QObject::connect(window->ProgressBar(), &QProgressBar::valueChanged, [&](int value) { values << value; });

    move(homePage, QStringLiteral("page_3.htm"));

    // Each pattern carries its own quotes or surroundings so that it hits one link only. The first
    // one ends in the link text "a", which leaves the area element, the comment and the script
    // untouched. The fragment and the query behind the name are kept, with &amp; still escaped.
    QByteArray expectedOne = one;
    expectedOne.replace("<a href=\"index.htm\">a", "<a href=\"page_3.htm\">a")
        .replace("\"INDEX.HTM\"", "\"page_3.htm\"")
        .replace("\"index.htm#top\"", "\"page_3.htm#top\"")
        .replace("\"" + fileUrl.toUtf8() + "\"", "\"page_3.htm\"")
        .replace("'index.htm'", "'page_3.htm'")
        .replace("href=index.htm>", "href=page_3.htm>")
        .replace("\"index.htm?a=1&amp;b=2\"", "\"page_3.htm?a=1&amp;b=2\"");
    EXPECT_EQ(TamselTest::readFile(onePage->Filename()), expectedOne);
    // The page object receives the new text too, decoded by the charset the page names, so object
    // and file agree after the update.
    EXPECT_EQ(onePage->HTML(), QString::fromUtf8(expectedOne));
    // The moved page's own link follows it.
    QByteArray expectedHome = home;
    expectedHome.replace("index.htm#top", "page_3.htm#top");
    EXPECT_EQ(TamselTest::readFile(file(QStringLiteral("page_3.htm"))), expectedHome);
    // The first pattern reaches into the following frame line so that it matches the frame's src
    // and not the image's, which ends in the same src="index.htm">.
    QByteArray expectedFrames = frames;
    expectedFrames
        .replace("src=\"index.htm\">\r\n<frame name=\"main\"", "src=\"page_3.htm\">\r\n<frame name=\"main\"")
        .replace("<a href=\"index.htm\">", "<a href=\"page_3.htm\">");
    EXPECT_EQ(TamselTest::readFile(framesOfSite->Filename()), expectedFrames);
    // The object holds the frameset behind a comment opening, unlike the block that framesPage()
    // builds, where it starts a line of its own.
    EXPECT_TRUE(framesOfSite->HTML().contains(QStringLiteral("<!-- <frameset")))
        << framesOfSite->HTML().toStdString();
    QByteArray expectedFolder = inFolder;
    expectedFolder.replace("../index.htm", "../page_3.htm");
    EXPECT_EQ(TamselTest::readFile(folderPage->Filename()), expectedFolder);
    // A page without a match is not written.
    EXPECT_EQ(TamselTest::readFile(tenPage->Filename()), ten);
    // Compared in whole seconds, so a file system that stores less exact times does not fail the
    // test.
    EXPECT_EQ(QFileInfo(tenPage->Filename()).lastModified().toSecsSinceEpoch(), old.toSecsSinceEpoch());
    // The update also leaves no text behind in the object of a page it did not change.
    EXPECT_TRUE(tenPage->HTML().isEmpty());

    // Each page is announced once, in project order with the folder's page last, including the
    // moved page and "Ten", which has no match. The idle text with icon 0 ends the walk.
    EXPECT_EQ(recording().texts,
              (QStringList{"Updating links on page 'Home'|1", "Updating links on page 'One'|1",
                           "Updating links on page 'Ten'|1", "Updating links on page 'Frames'|1",
                           "Updating links on page 'In f'|1", "For Help, press F1|0"}));
    // The last change is to 100 and the bar is hidden afterwards, so it is not set back to a lower
    // value at the end of the walk.
    ASSERT_FALSE(values.isEmpty());
    EXPECT_EQ(values.last(), 100);
    EXPECT_FALSE(window->ProgressBar()->isVisible());

    // The second move: page_1.htm becomes page_9.htm, and the moved home page follows.
    move(onePage, QStringLiteral("page_9.htm"));
    // Found under page_3.htm because move() stored that name in the page after the first move.
    EXPECT_TRUE(
        TamselTest::readFile(file(QStringLiteral("page_3.htm"))).contains("<a href=\"page_9.htm\">one</a>"));
    EXPECT_TRUE(errorLog().isEmpty()) << errorLog().toStdString();
}

TEST_F(LinkUpdateTest, OpenPagesChangeInTheirEditorAndAreWrittenWithTheWindow) {
    // "page_10.htm" begins like "page_1.htm" without being the same file, and it must stay.
    const QByteArray home =
        "<html><head><title>Home</title></head><body><p><a href=\"page_1.htm#top\">one</a> "
        "<a href=\"page_10.htm\">ten</a></p></body></html>";
    const auto homePage =
        addPage(QStringLiteral("W0001"), QStringLiteral("Home"), QStringLiteral("index.htm"), home);
    const auto onePage = addPage(QStringLiteral("W0001"), QStringLiteral("One"), QStringLiteral("page_1.htm"),
                                 "<html><body>one</body></html>");
    const auto framesOfSite =
        addPage(QStringLiteral("W0001"), QStringLiteral("Frames"), QStringLiteral("page_2.htm"),
                framesPage("page_1.htm", "<p>No frames</p>"));
    framesOfSite->setStyle(cvProj::PageStyleConstants::cvFrame);
    showProject();
    frmDocument* homeWindow = openByClick(homePage->ID());
    ASSERT_NE(homeWindow, nullptr);
    // Leaves the window in view state 3, so the update meets an editor that is not in state 1.
    clickTab(*homeWindow, 2000);
    ASSERT_EQ(homeWindow->CurrentViewState(), 3);
    // Taken from the editor and not from the file, so the later comparison does not depend on how
    // the editor writes its markup.
    const QString homeBefore = homeWindow->docDHTMLEditor->DocumentHTML();
    frmDocument* framesWindow = openByClick(framesOfSite->ID());
    ASSERT_NE(framesWindow, nullptr);
    const QString framesBefore = framesWindow->docDHTMLEditor->DocumentHTML();

    move(onePage, QStringLiteral("page_9.htm"));

    // The update itself brings the window from state 3 back to state 1; nothing is clicked in
    // between.
    EXPECT_EQ(homeWindow->CurrentViewState(), 1);
    // replace() changes the string it is called on, hence the copy of the text taken before.
    EXPECT_EQ(
        homeWindow->docDHTMLEditor->DocumentHTML(),
        QString(homeBefore).replace(QStringLiteral("page_1.htm#top"), QStringLiteral("page_9.htm#top")));
    EXPECT_EQ(framesWindow->docDHTMLEditor->DocumentHTML(),
              QString(framesBefore)
                  .replace(QStringLiteral("src=\"page_1.htm\""), QStringLiteral("src=\"page_9.htm\"")));
    // The files change when the windows write their pages.
    EXPECT_EQ(TamselTest::readFile(homePage->Filename()), home);
    // Writes the open pages to their files. Until this call the home page's file still holds its
    // first bytes, though its editor already shows the new link.
    TamselEditor::UpdateOpenPageProperties();
    EXPECT_TRUE(TamselTest::readFile(homePage->Filename()).contains("href=\"page_9.htm#top\""));
    const QByteArray framesFile = TamselTest::readFile(framesOfSite->Filename());
    // In the file the frameset starts its own line and is not behind a comment opening.
    EXPECT_TRUE(framesFile.contains("\r\n<frameset name=\"Top\"")) << framesFile.constData();
    EXPECT_TRUE(framesFile.contains("src=\"page_9.htm\"")) << framesFile.constData();
    EXPECT_TRUE(errorLog().isEmpty()) << errorLog().toStdString();
}

TEST_F(LinkUpdateTest, APageThatCannotBeWrittenIsLoggedAndTheWalkGoesOn) {
    // Files cannot grow past the large page's size: its new text, one byte longer, cannot be
    // written.
    const QByteArray large =
        "<html><body><a href=\"index.htm\">home</a><p>" + QByteArray(1500, 'x') + "</p></body></html>";
    // Grows from 54 to 55 bytes, far below the limit, so its write succeeds.
    const QByteArray small = "<html><body><a href=\"index.htm\">home</a></body></html>";
    const auto homePage = addPage(QStringLiteral("W0001"), QStringLiteral("Home"),
                                  QStringLiteral("index.htm"), "<html><body>home</body></html>");
    const auto largePage =
        addPage(QStringLiteral("W0001"), QStringLiteral("Large"), QStringLiteral("large.htm"), large);
    const auto smallPage =
        addPage(QStringLiteral("W0001"), QStringLiteral("Small"), QStringLiteral("small.htm"), small);
    // The limit is the large page's present size, 1561 bytes; its new text needs 1562, as
    // page_3.htm has one character more than index.htm. The pages are created before this call,
    // and the steps below run only where it returns true.
    if (!TamselTest::runInChildWithFileSizeLimit(large.size()))
        return;
    move(homePage, QStringLiteral("page_3.htm"));
    // The failed write must leave the old file whole, neither cut short nor partly new.
    EXPECT_EQ(TamselTest::readFile(largePage->Filename()), large);
    // This page was added after the large one, so its new link shows that the walk went past the
    // failure.
    EXPECT_TRUE(TamselTest::readFile(smallPage->Filename()).contains("href=\"page_3.htm\""));
    EXPECT_TRUE(errorLog().contains(QStringLiteral("AppMain.UpdateLinksInPage"))) << errorLog().toStdString();
    // The bar and the status text return to idle after a failure just as after a full success.
    EXPECT_FALSE(window->ProgressBar()->isVisible());
    EXPECT_EQ(recording().texts.last(), QStringLiteral("For Help, press F1|0"));
}

} // namespace
