// The page commands: statistics, comments and scripts at the caret, and Save Page As.
#include "editor/PageCommands.h"
#include "FunctionLibrary/TextFunctions.h"
#include "Platform/Html/Document.h"
#include "Platform/Html/Element.h"
#include "Platform/Html/ElementCollection.h"
#include "Platform/Html/HtmlEditor.h"
#include "Platform/Html/Selection.h"
#include "Platform/Html/TextRange.h"
#include "Platform/OleDate.h"
#include "Platform/Ui/ModalDialogs.h"
#include "core/Settings.h"
#include "cvProj/Attachment.h"
#include "cvProj/Attachments.h"
#include "cvProj/Page.h"
#include "cvProj/Pages.h"
#include "cvProj/Project.h"
#include "cvProj/ProjectConstants.h"
#include "cvProj/WebSite.h"
#include "cvProj/WebSites.h"
#include "editor/FrameBlock.h"
#include "editor/PageDocuments.h"
#include "editor/PageStatistics.h"
#include "editor/frmDocument.h"
#include "mainwindow/frmMDIMain.h"
#include "startup/AppServices.h"
#include "support/EditorFixture.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QTreeWidget>
#include <gtest/gtest.h>

using HtmlTest::byId;
using HtmlTest::placeCaret;

using TamselCore::Settings;
using TamselEditor::frmDocument;

namespace {

using EditorTesting::kHome;

// Runs the page commands against a page opened in a real editor window and then checks what they
// left behind: the page object's counts, the editor's document, the files on disk and the error
// log. Most tests start with openHome, which adds the page, shows the project and opens the page
// by a click, in that order, and keeps the page in home so that its file and counts can be read
// later. Commands that ask the user something get their answers from the responder, so each answer
// has to be queued before the command that asks for it.
class PageCommandsTest : public EditorTesting::EditorTest {
protected:
    frmDocument& openHome(const QByteArray& html) {
        home = addPage(QStringLiteral("W0001"), QStringLiteral("Home"), QStringLiteral("index.htm"), html);
        showProject();
        frmDocument* window = openByClick(kHome);
        EXPECT_NE(window, nullptr);
        return *window;
    }
    // This is the live document written back as markup, so attribute values come out quoted even
    // where a test's source left the quotes off.
    QString bodyHtml(frmDocument& window) { return window.docDHTMLEditor->DOM()->body()->innerHTML(); }

    std::shared_ptr<cvProj::Page> home;
};

TEST_F(PageCommandsTest, StatisticsCountTheDocumentsTextAndElements) {
    // The embeds column is checked against two counts, ActiveXCount and PlugInCount. In the last
    // case the text is "two words", which gives 9 characters and 2 words; the script's "var x;"
    // adds nothing to either.
    const struct {
        const char* html;
        qint32 characters, words, embeds, forms, images, applets, scripts;
    } cases[] = {
        {"<html><body><embed src=a.swf><embed src=b.swf></body></html>", 0, 0, 2, 0, 0, 0, 0},
        {"<html><body></body></html>", 0, 0, 0, 0, 0, 0, 0},
        {"<html><body><p>two words</p><img src=a.gif><img src=b.gif><form></form><script>var x;</script>"
         "<applet code=A.class></applet><video src=v.mp4></video></body></html>",
         9, 2, 0, 1, 2, 1, 1},
    };
    // The second of slack lets a stamp that loses its fraction of a second still compare as not
    // earlier than the start.
    const double before = Platform::OleDate::fromDateTime(QDateTime::currentDateTime().addSecs(-1));
    frmDocument& window = openHome(cases[0].html);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.html);
        window.docDHTMLEditor->setDocumentHTML(QString::fromLatin1(c.html));
        // The new document has to be in place before it is counted, or the counts could be those
        // of the case before.
        window.docDHTMLEditor->waitWhileBusy();
        // Stale values are put in first, so that a count which is left alone cannot pass for one
        // that was written. The 5 has to become 0, also in the case that holds a video element.
        home->setVideoCount(5);
        home->setDocumentWeight(-1);
        TamselEditor::UpdatePageStatistics(window.docDHTMLEditor, home);
        EXPECT_EQ(home->CharacterCount(), c.characters);
        EXPECT_EQ(home->WordCount(), c.words);
        EXPECT_EQ(home->ActiveXCount(), c.embeds);
        EXPECT_EQ(home->PlugInCount(), c.embeds);
        EXPECT_EQ(home->FormCount(), c.forms);
        EXPECT_EQ(home->ImageCount(), c.images);
        EXPECT_EQ(home->JavaCount(), c.applets);
        EXPECT_EQ(home->ScriptCount(), c.scripts);
        EXPECT_EQ(home->VideoCount(), 0);
        // The weight has only a lower bound because the markup may be written differently from the
        // source. The first case is 60 characters long, so its weight must be at least 20 and the
        // -1 set above would fail.
        EXPECT_GE(home->DocumentWeight(), static_cast<qint32>(qstrlen(c.html)) - 40);
        EXPECT_GE(home->Modified(), before);
        // Only the backslash is checked, as in the Windows form of a machine or domain name
        // followed by the user, because the names differ from one machine to the next.
        EXPECT_TRUE(home->ModifiedBy().contains(QLatin1Char('\\'))) << home->ModifiedBy().toStdString();
    }
    // Nothing to count without an editor or a page.
    home->setWordCount(77);
    TamselEditor::UpdatePageStatistics(nullptr, home);
    TamselEditor::UpdatePageStatistics(window.docDHTMLEditor, nullptr);
    // The last case left 2 here, so a 77 that survives shows that neither call wrote to the page.
    EXPECT_EQ(home->WordCount(), 77);
}

// The characters and words are those of the body's text as its text range reads it, counted by
// CountWords, also where the text drops blanks before line breaks and at its end, and keeps tabs
// and carriage returns of preformatted text.
TEST_F(PageCommandsTest, StatisticsCountTheTextOfTheBodysTextRange) {
    const char* const pages[] = {
        "<html><body><p>one  two</p><table><tr><td>a</td><td>b</td></tr></table><p> </p></body></html>",
        "<html><body><pre>x \t\ny&#13;z  \n</pre><div>last word  </div><br><br></body></html>",
        "<html><body><h1> Head </h1><!-- c --><pre>   </pre>&nbsp;tail&#13;</body></html>",
    };
    frmDocument& window = openHome(pages[0]);
    for (const char* html : pages) {
        SCOPED_TRACE(html);
        window.docDHTMLEditor->setDocumentHTML(QString::fromLatin1(html));
        window.docDHTMLEditor->waitWhileBusy();
        // The expected text is read from the same document just before the count, so the test
        // holds the statistics to the text range and to CountWords rather than to fixed numbers.
        const QString text = window.docDHTMLEditor->DOM()->body()->createTextRange()->text();
        TamselEditor::UpdatePageStatistics(window.docDHTMLEditor, home);
        EXPECT_EQ(home->CharacterCount(), text.size());
        EXPECT_EQ(home->WordCount(), FunctionLibrary::CountWords(text));
        // Guards against an empty agreement: if the range gave no text, both sides of the checks
        // above would be 0 and still match.
        EXPECT_GT(home->WordCount(), 1);
    }
}

TEST_F(PageCommandsTest, ACommentLandsAfterTheElementAtTheCaretAndStaysOneComment) {
    frmDocument& window =
        openHome("<html><body><p id=a>one <b id=bold>bold</b></p><p id=b>two</p></body></html>");
    Platform::Html::HtmlEditor& editor = *window.docDHTMLEditor;
    // The local window is the page's window and hides the fixture's member of the same name, so
    // the main window has to be reached through this.
    QTreeWidget* explorer = this->window->PageExplorerTree();

    // No caret: nothing is inserted.
    editor.DOM()->selection()->empty();
    // The result is 0 here although nothing is inserted, so 0 means no error and not that a
    // comment was added; the body has to be compared as well.
    EXPECT_EQ(services->dialogs().InsertComment(QStringLiteral("none")), 0);
    EXPECT_EQ(bodyHtml(window),
              QStringLiteral("<p id=\"a\">one <b id=\"bold\">bold</b></p><p id=\"b\">two</p>"));

    // The comment follows the innermost element holding the caret; the explorer, which shows no
    // comments, is left alone.
    placeCaret(editor, byId(editor, QStringLiteral("a")));
    EXPECT_EQ(TamselEditor::GetElementAtCaret(kHome)->id(), QStringLiteral("a"));
    // The tree is emptied first, so that a rebuild by the command would show up as new items.
    explorer->clear();
    Settings::instance().ShowCommentsInExplorer = false;
    // HTML ends a comment at the first "-->", which here would be right after the b. Neighbouring
    // hyphens are therefore set apart with blanks: "--" becomes "- -", "-->" becomes "- ->" and
    // "---" becomes "- - -".
    EXPECT_EQ(services->dialogs().InsertComment(QStringLiteral("a -- b --> c---d")), 0);
    EXPECT_EQ(bodyHtml(window), QStringLiteral("<p id=\"a\">one <b id=\"bold\">bold</b></p>"
                                               "<!--a - - b - -> c- - -d--><p id=\"b\">two</p>"));
    EXPECT_EQ(explorer->topLevelItemCount(), 0);

    // With comments shown the explorer is rebuilt.
    placeCaret(editor, byId(editor, QStringLiteral("bold")));
    Settings::instance().ShowCommentsInExplorer = true;
    EXPECT_EQ(services->dialogs().InsertComment(QStringLiteral("x")), 0);
    EXPECT_TRUE(bodyHtml(window).contains(QStringLiteral("<b id=\"bold\">bold</b><!--x--></p>")));
    // The tree is still empty from the clear above, so its items can only come from this insert.
    EXPECT_GT(explorer->topLevelItemCount(), 0);

    // Written and read back, the first comment is still one comment with its text.
    ASSERT_TRUE(TamselEditor::SavePageDocument(home));
    // A fresh editor parses the saved file, so a comment that ended too early would show here as a
    // shorter comment with the rest of it as page text.
    const auto reread = HtmlTest::editorWithFile(home->Filename());
    QStringList comments;
    for (const Platform::Html::ElementPtr& node : reread->DOM()->all().toList())
        if (node->tagName() == QLatin1String("!"))
            comments << node->property(QStringLiteral("text")).toString();
    // The order is that of the document, not of the inserts: x went in second but stands inside
    // the first paragraph.
    EXPECT_EQ(comments, (QStringList{"<!--x-->", "<!--a - - b - -> c- - -d-->"}));
    EXPECT_TRUE(errorLog().isEmpty()) << errorLog().toStdString();
}

TEST_F(PageCommandsTest, ScriptsGoIntoTheOpenPageAtTheCaretOrBeforeTheBody) {
    frmDocument& window = openHome("<html><head><title>t</title></head><body><p id=a>one</p><p id=b>two</p>"
                                   "</body></html>");
    Platform::Html::HtmlEditor& editor = *window.docDHTMLEditor;
    placeCaret(editor, byId(editor, QStringLiteral("a")));
    // The second argument chooses the place: false puts the script after the element at the caret,
    // true puts it directly before the body. The paragraph is not split; the script follows it as
    // a sibling.
    EXPECT_EQ(TamselEditor::InsertScript(kHome, false, QStringLiteral("map.js"), QString(),
                                         QStringLiteral("text/javascript"), true, QStringLiteral("s1"),
                                         project()),
              0);
    EXPECT_EQ(bodyHtml(window),
              QStringLiteral("<p id=\"a\">one</p><script src=\"map.js\" type=\"text/javascript\" "
                             "defer=\"\" id=\"s1\"></script><p id=\"b\">two</p>"));
    // Arguments left empty or false give no attribute at all: with no source, type or defer, the
    // tag carries only its id.
    EXPECT_EQ(TamselEditor::InsertScript(kHome, true, QString(), QStringLiteral("var w = 1;"), QString(),
                                         false, QStringLiteral("s2"), project()),
              0);
    // The whole document is read because this script stands outside the body, where bodyHtml would
    // not show it. It may end up inside the head or right after it; both are accepted as long as
    // the body follows directly.
    const QString html = editor.DocumentHTML();
    EXPECT_TRUE(html.contains(QStringLiteral("<script id=\"s2\">var w = 1;</script><body>")) ||
                html.contains(QStringLiteral("<script id=\"s2\">var w = 1;</script></head><body>")))
        << html.toStdString();

    // A page of an ordinary project without an editor window: the error is logged and returned.
    addPage(QStringLiteral("W0001"), QStringLiteral("News"), QStringLiteral("news.htm"),
            "<html><body><p>n</p></body></html>");
    EXPECT_NE(TamselEditor::InsertScript(QStringLiteral("W0001P0002"), true, QStringLiteral("x.js"),
                                         QString(), QString(), false, QString(), project()),
              0);
    EXPECT_TRUE(errorLog().contains(QStringLiteral("AppMain.InsertScript"))) << errorLog().toStdString();
    // The failed insert must leave the file of the unopened page as it was.
    EXPECT_EQ(EditorTesting::textOf(preview() + QStringLiteral("/news.htm")),
              QStringLiteral("<html><body><p>n</p></body></html>"));
}

TEST_F(PageCommandsTest, ScriptsGoIntoTheFileOfAQuickStartPage) {
    cvProj::Project wizardProject;
    // This flag is what sets the project apart from the ordinary one in the test above: the page
    // has no editor window here either, yet the script is written straight into its file.
    wizardProject.setIsCreatedByStartwell(true);
    const auto site = wizardProject.WebSites()->Add();
    const auto page = site->Pages()->Add();
    // The page is looked up by its full key, W0001P0001, so the site's key has to stand in front
    // of the ID that Add gave it.
    page->setID(QStringLiteral("W0001") + page->ID());
    page->setFilename(env->path(QStringLiteral("wizard.htm")));
    const QByteArray doctype = "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">\r\n";
    TamselTest::writeFile(page->Filename(), doctype + "<html><head><title>w</title></head><body><p>one</p>"
                                                      "</body></html>");

    // Both inserts go into the same file, and the second must keep what the first wrote. With no
    // caret to go by, the script that is not for the head goes to the end of the body.
    for (const bool inHead : {true, false})
        EXPECT_EQ(TamselEditor::InsertScript(
                      QStringLiteral("W0001P0001"), inHead, QString(),
                      inHead ? QStringLiteral("var h;") : QStringLiteral("var e;"), QString(), false,
                      inHead ? QStringLiteral("head") : QStringLiteral("end"), wizardProject),
                  0);
    const QByteArray written = TamselTest::readFile(page->Filename());
    // The document type has to survive the rewriting of the file byte for byte, its line break
    // included.
    EXPECT_TRUE(written.startsWith(doctype)) << written.constData();
    EXPECT_TRUE(written.contains("<script id=\"head\">var h;</script><body>") ||
                written.contains("<script id=\"head\">var h;</script></head><body>"))
        << written.constData();
    EXPECT_TRUE(written.contains("<p>one</p><script id=\"end\">var e;</script></body>"))
        << written.constData();
    // A page that is not there: nothing.
    EXPECT_EQ(TamselEditor::InsertScript(QStringLiteral("W0001P0009"), true, QString(), QString(), QString(),
                                         false, QString(), wizardProject),
              0);
    EXPECT_TRUE(errorLog().isEmpty()) << errorLog().toStdString();
}

TEST_F(PageCommandsTest, SavePageAsWritesThePageAndItsMediaAndAsksBeforeReplacing) {
    using Kind = TamselTest::TestResponder::Kind;
    // The media lie beside the page in the preview folder, so that the relative addresses in its
    // images lead to them.
    TamselTest::writeFile(preview() + QStringLiteral("/media/a.gif"), "GIF89a a");
    TamselTest::writeFile(preview() + QStringLiteral("/media/b.gif"), "GIF89a b");
    frmDocument& window =
        openHome("<html><body><p id=p>one</p><img src=\"media/a.gif\"><img src=\"media/b.gif\">"
                 "</body></html>");
    const QByteArray original = TamselTest::readFile(home->Filename());
    // The change is made in the open document only; the file still holds the original, which shows
    // later whether the command saved the page.
    byId(*window.docDHTMLEditor, QStringLiteral("p"))->setInnerText(QStringLiteral("changed"));
    const QString exportDir = env->path(QStringLiteral("Export"));
    QDir().mkpath(exportDir);
    const QString target = exportDir + QStringLiteral("/about.htm");

    // Cancelled: nothing is written, the open page neither.
    responder.expectFileName(Kind::SaveFile, QString());
    services->pages().SavePageAs();
    EXPECT_EQ(TamselTest::readFile(home->Filename()), original);
    EXPECT_FALSE(QFileInfo::exists(target));

    responder.expectFileName(Kind::SaveFile, target);
    services->pages().SavePageAs();
    // Saving under another name also saves the open page to its own file, so the change turns up
    // in both places.
    EXPECT_TRUE(EditorTesting::textOf(home->Filename()).contains(QStringLiteral("changed")));
    EXPECT_TRUE(EditorTesting::textOf(target).contains(QStringLiteral("<p id=\"p\">changed</p>")));
    EXPECT_EQ(TamselTest::readFile(exportDir + QStringLiteral("/media/a.gif")), "GIF89a a");
    EXPECT_EQ(TamselTest::readFile(exportDir + QStringLiteral("/media/b.gif")), "GIF89a b");
    // The editor stays with the project's own file; the target is a copy and does not become the
    // open page.
    EXPECT_EQ(window.docDHTMLEditor->CurrentDocumentPath(), QDir::toNativeSeparators(home->Filename()));

    // No to replacing the page: the file stays.
    byId(*window.docDHTMLEditor, QStringLiteral("p"))->setInnerText(QStringLiteral("again"));
    responder.expectFileName(Kind::SaveFile, target);
    responder.expectMessage(Platform::Ui::vbNo, QStringLiteral("about.htm already exists"));
    services->pages().SavePageAs();
    EXPECT_TRUE(EditorTesting::textOf(target).contains(QStringLiteral("changed")));

    // Yes to the page, No to the differing media: the page is replaced, the media kept; a media
    // file with the same content needs no question.
    TamselTest::writeFile(exportDir + QStringLiteral("/media/a.gif"), "GIF89a theirs");
    responder.expectFileName(Kind::SaveFile, target);
    responder.expectMessage(Platform::Ui::vbYes, QStringLiteral("about.htm already exists"));
    responder.expectMessage(Platform::Ui::vbNo, QStringLiteral("a.gif"));
    services->pages().SavePageAs();
    EXPECT_TRUE(EditorTesting::textOf(target).contains(QStringLiteral("again")));
    EXPECT_EQ(TamselTest::readFile(exportDir + QStringLiteral("/media/a.gif")), "GIF89a theirs");

    // Yes to the media as well: they are replaced.
    responder.expectFileName(Kind::SaveFile, target);
    // The No of the last run left a.gif different from the page's own, so the same question comes
    // up again.
    responder.expectMessage(Platform::Ui::vbYes, QStringLiteral("about.htm already exists"));
    responder.expectMessage(Platform::Ui::vbYes, QStringLiteral("a.gif"));
    services->pages().SavePageAs();
    EXPECT_EQ(TamselTest::readFile(exportDir + QStringLiteral("/media/a.gif")), "GIF89a a");

    // A save that fails (a folder where the file must go) says so and copies no media.
    const QString blocked = env->path(QStringLiteral("Blocked"));
    // A folder that bears the file's name makes the write fail. The one message expected is the
    // failure, not a question about replacing.
    QDir().mkpath(blocked + QStringLiteral("/page.htm"));
    responder.expectFileName(Kind::SaveFile, blocked + QStringLiteral("/page.htm"));
    responder.expectMessage(Platform::Ui::vbOK, QStringLiteral("could not be saved"));
    services->pages().SavePageAs();
    EXPECT_FALSE(QFileInfo::exists(blocked + QStringLiteral("/media")));
    EXPECT_TRUE(errorLog().contains(QStringLiteral("AppMain.SavePageAs"))) << errorLog().toStdString();
}

TEST_F(PageCommandsTest, SavePageAsWritesAFramesPageLive) {
    using Kind = TamselTest::TestResponder::Kind;
    // The frameset stands as plain markup between the two markers; the check at the end looks for
    // the start marker, a line break and the frameset in exactly this sequence.
    const QString block = TamselEditor::FrameBlockStart +
                          QStringLiteral("\r\n<frameset name=\"Top\" rows=\"30%,*\">\r\n<frame name=\"top\" "
                                         "src=\"top.htm\">\r\n<frame name=\"main\" src=\"main.htm\">\r\n"
                                         "</frameset>\r\n") +
                          TamselEditor::FrameBlockEnd + QStringLiteral("\r\n");
    const QString live = TamselEditor::WriteFrameBlock(
        block, QStringLiteral(
                   "<html><head><title>Frames</title></head>\r\n<body><p>No frames</p></body>\r\n</html>"));
    // The page is set up by hand and not through openHome, because its style has to be set before
    // the project is shown and the page is opened.
    home = addPage(QStringLiteral("W0001"), QStringLiteral("Frames"), QStringLiteral("index.htm"),
                   live.toUtf8());
    home->setStyle(cvProj::PageStyleConstants::cvFrame);
    showProject();
    ASSERT_NE(openByClick(kHome), nullptr);

    const QString target = env->path(QStringLiteral("frames.htm"));
    responder.expectFileName(Kind::SaveFile, target);
    services->pages().SavePageAs();
    const QString written = EditorTesting::textOf(target);
    EXPECT_TRUE(
        written.contains(TamselEditor::FrameBlockStart + QStringLiteral("\r\n<frameset name=\"Top\"")))
        << written.toStdString();
    // The frameset must not be written in its commented-out form, in which a browser would show no
    // frames.
    EXPECT_FALSE(written.contains(QStringLiteral("<!-- <frameset")));
    // The markup spelled out above has no noframes element, so it is added on the way to the file;
    // the case of the tag is left open.
    EXPECT_TRUE(written.contains(QStringLiteral("<noframes>"), Qt::CaseInsensitive));
}

} // namespace
