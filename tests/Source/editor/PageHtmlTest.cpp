/*
 * Checks the helpers that turn a page's files, addresses and live document into the HTML that is
 * stored, and the colouring of its source. The fixture starts each test with one web site, a page
 * at its root and a second page inside a folder, so the same file can be asked for from two
 * depths. The path and title tests run tables of input and expected output and open no window.
 * Tests that need a live document first write the page's file, then open it through show() and
 * read the results from that window's editor or browser. The colouring tests need only a bare text
 * box.
 */
#include "editor/PageHtml.h"
#include "Platform/AnsiCodec.h"
#include "Platform/Html/Browser.h"
#include "Platform/Html/Document.h"
#include "Platform/Html/Element.h"
#include "Platform/Html/HtmlEditor.h"
#include "Platform/Html/RichTextBox.h"
#include "Platform/Html/RtfText.h"
#include "core/Settings.h"
#include "cvProj/Page.h"
#include "cvProj/ProjectConstants.h"
#include "cvSupp/ColorHTML.h"
#include "editor/PageDocuments.h"
#include "editor/frmDocument.h"
#include "project/ProjectItems.h"
#include "support/EditorFixture.h"
#include "support/HtmlTestSupport.h"

#include <QDir>
#include <QFile>
#include <QUrl>
#include <gtest/gtest.h>

using namespace TamselEditor;
using TamselCore::Settings;
using TamselTest::writeFile;

namespace {

class PageHtmlTest : public EditorTesting::ProjectTest {
protected:
    // The order of these calls gives the keys that the tests spell out: the first page is
    // W0001P0001, the folder is W0001F0001 and the page inside it is W0001F0001P0001. The folder
    // has to exist before a page can be added under its key. Both pages start empty, and tests
    // that need content write the page's file before showing it.
    void SetUp() override {
        ProjectTest::SetUp();
        addPage(QStringLiteral("W0001"), QStringLiteral("Home"), QStringLiteral("page_1.htm"), QByteArray());
        addFolder(QStringLiteral("W0001"), QStringLiteral("news"));
        addPage(QStringLiteral("W0001F0001"), QStringLiteral("Story"), QStringLiteral("news/story.htm"),
                QByteArray());
    }

    // Gives the address form of a file in the preview folder. QUrl escapes # and % in the name, so
    // "a b#1.gif" carries %23 there and the # doesn't start a fragment. disk() gives the same file
    // as a plain path with nothing escaped.
    QString url(const QString& relative) const {
        return QUrl::fromLocalFile(preview() + QLatin1Char('/') + relative).toString();
    }
    QString disk(const QString& relative) const { return preview() + QLatin1Char('/') + relative; }

    // Shows the page in a window of its own (there is no main window) and gives the window.
    frmDocument& show(const QString& key) {
        // The key must be that of a page already in the project, since the name, file and style
        // passed to ShowPage are read from its project item. The window is then looked up again by
        // the same key.
        const auto page = TamselProject::GetPage(key);
        ShowPage(key, page->Name(), page->Filename(), page->Style());
        frmDocument* window = FindDocument(key);
        EXPECT_NE(window, nullptr);
        return *window;
    }
};

// The result depends on where the using page lies. The story page is in news, so news/media is its
// own media folder and "news/media/photo 100%.gif" becomes media/photo%20100%25.gif. The site's
// media/logo.gif lies one level up from it and becomes ../media/logo.gif. A file is placed the
// same way whether it comes as an address or as a disk path.
TEST_F(PageHtmlTest, FilesBecomeThePathsAPageUses) {
    const QString home = QStringLiteral("W0001P0001");
    const QString story = QStringLiteral("W0001F0001P0001");
    // Each row pairs a path with the key of the page that uses it. Escaping is applied only to
    // files that are placed: the web address with a blank in it keeps the blank, and a relative
    // path that already holds %20 isn't escaped a second time. A backslash in a relative path
    // still turns into a slash.
    const struct {
        QString path;
        QString key;
        QString expected;
    } cases[] = {
        // In the page's own media folder: below the page's folder, written as an address.
        {url(QStringLiteral("media/a b#1.gif")), home, QStringLiteral("media/a%20b%231.gif")},
        {disk(QStringLiteral("media/a b#1.gif")), home, QStringLiteral("media/a%20b%231.gif")},
        {url(QStringLiteral("news/media/photo 100%.gif")), story, QStringLiteral("media/photo%20100%25.gif")},
        // Elsewhere in the working folders: from the web site's folder, up one level per folder.
        {disk(QStringLiteral("media/logo.gif")), story, QStringLiteral("../media/logo.gif")},
        {url(QStringLiteral("media/a b#1.gif")), story, QStringLiteral("../media/a%20b%231.gif")},
        {disk(QStringLiteral("news/story.htm")), home, QStringLiteral("news/story.htm")},
        {disk(QStringLiteral("page_1.htm")), story, QStringLiteral("../page_1.htm")},
        // Anything else as it is.
        {QStringLiteral("media/a%20b%231.gif"), home, QStringLiteral("media/a%20b%231.gif")},
        {QStringLiteral("media\\old.gif"), home, QStringLiteral("media/old.gif")},
        {QStringLiteral("http://example.org/a b.gif"), home, QStringLiteral("http://example.org/a b.gif")},
        {QStringLiteral("file:///elsewhere/a%20b.gif"), home, QStringLiteral("file:///elsewhere/a%20b.gif")},
        {QStringLiteral("/elsewhere/pic.gif"), story, QStringLiteral("/elsewhere/pic.gif")},
        // No page, or nothing to place.
        {disk(QStringLiteral("media/logo.gif")), QStringLiteral("W0001"), QString()},
        {QString(), home, QString()},
    };
    for (const auto& c : cases) {
        // Names the row in a failure message, since all rows share one check.
        SCOPED_TRACE(c.path.toStdString() + " on " + c.key.toStdString());
        EXPECT_EQ(GetVirtualPath(c.path, c.key), c.expected);
    }
}

TEST_F(PageHtmlTest, FileAddressesAndPathsBecomeDiskPaths) {
    const struct {
        QString text;
        QString expected;
    } urls[] = {
        {QStringLiteral("file:///tmp/a%20b%231.gif"), QStringLiteral("/tmp/a b#1.gif")},
        {QStringLiteral("FILE:///tmp/x.gif"), QStringLiteral("/tmp/x.gif")},
        {QStringLiteral("/tmp/x.gif"), QStringLiteral("/tmp/x.gif")},
        {QStringLiteral("media/x.gif"), QStringLiteral("media/x.gif")},
    };
    for (const auto& c : urls)
        EXPECT_EQ(FileURLToPath(c.text), c.expected) << c.text.toStdString();

    // A relative path is found below the folder given, never below the working directory.
    const QString folder = env->path(QStringLiteral("site"));
    // This folder becomes the working directory and is the only one that holds only-here.gif. A
    // lookup that fell back on the working directory would find the file there, while the expected
    // answer is the path below the site folder, although no such file exists there.
    const QString elsewhere = env->path(QStringLiteral("elsewhere"));
    writeFile(elsewhere + QStringLiteral("/only-here.gif"), "x");
    writeFile(folder + QStringLiteral("/media/a b#1.gif"), "x");
    // The working directory belongs to the whole process, so it is kept here and put back at the
    // end for the tests that follow.
    const QString previous = QDir::currentPath();
    QDir::setCurrent(elsewhere);
    // The escaped and the plain spelling of "a b#1.gif" have to lead to the same file on disk. An
    // absolute path or a file address ignores the folder given.
    const struct {
        QString path;
        QString expected;
    } paths[] = {
        {QStringLiteral("only-here.gif"), folder + QStringLiteral("/only-here.gif")},
        {QStringLiteral("media\\x.gif"), folder + QStringLiteral("/media/x.gif")},
        {QStringLiteral("media/a%20b%231.gif"), folder + QStringLiteral("/media/a b#1.gif")},
        {QStringLiteral("media/a b#1.gif"), folder + QStringLiteral("/media/a b#1.gif")},
        {elsewhere + QStringLiteral("/only-here.gif"), elsewhere + QStringLiteral("/only-here.gif")},
        {QUrl::fromLocalFile(folder + QStringLiteral("/media/a b#1.gif")).toString(),
         folder + QStringLiteral("/media/a b#1.gif")},
    };
    for (const auto& c : paths)
        EXPECT_EQ(ResolveLocalPath(folder, c.path), c.expected) << c.path.toStdString();
    // The folder itself may also come as a file address.
    EXPECT_EQ(ResolveLocalPath(QUrl::fromLocalFile(folder).toString(), QStringLiteral("only-here.gif")),
              folder + QStringLiteral("/only-here.gif"));
    QDir::setCurrent(previous);
}

// The title is plain text, so its markup characters are escaped: a title that already reads "&lt;"
// is stored as "&amp;lt;" and shows as typed. Without a complete title element the HTML comes back
// untouched and none is added. The replacement works on the text of the first element, so an
// identical copy inside a script changes too.
TEST_F(PageHtmlTest, TheTitleElementIsRewritten) {
    const struct {
        const char* what;
        QString html;
        QString title;
        QString expected;
    } cases[] = {
        {"no title element", QStringLiteral("<html><head></head></html>"), QStringLiteral("T"),
         QStringLiteral("<html><head></head></html>")},
        {"a title without its end", QStringLiteral("<title>Old"), QStringLiteral("T"),
         QStringLiteral("<title>Old")},
        {"lower case becomes upper case", QStringLiteral("<head><title>Old</title></head>"),
         QStringLiteral("New"), QStringLiteral("<head><TITLE>New</TITLE></head>")},
        {"every copy of the first one", QStringLiteral("<title>A</title><script>'<title>A</title>'</script>"),
         QStringLiteral("B"), QStringLiteral("<TITLE>B</TITLE><script>'<TITLE>B</TITLE>'</script>")},
        {"markup characters stay text", QStringLiteral("<title>x</title>"),
         QStringLiteral("Tom & <Jerry> &lt;"),
         QStringLiteral("<TITLE>Tom &amp; &lt;Jerry&gt; &amp;lt;</TITLE>")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(SetHTMLTitle(c.html, c.title), c.expected);
    }
}

TEST_F(PageHtmlTest, TheHtmlToStoreHasSiteRelativeImagesItsTitleAndCrLfLineEnds) {
    writeFile(disk(QStringLiteral("media/a b#1.gif")), "x");
    const QByteArray source = url(QStringLiteral("media/a b#1.gif")).toUtf8();
    // Three image elements with two distinct sources: the local file twice and a web address once.
    // The counts checked below rest on this.
    const QByteArray image = "<img id=\"pic\" src=\"" + source + "\"><img id=\"again\" src=\"" + source +
                             "\"><img id=\"web\" src=\"http://example.org/x.gif\">";
    // Builds the same page with either line end, so both files must lead to the same stored text.
    const auto page = [&](const QByteArray& lineEnd) {
        return "<html><head><title>Home</title></head>" + lineEnd + "<body>" + lineEnd + "<p>one</p>" +
               lineEnd + image + lineEnd + "</body></html>";
    };
    // The first page was added empty by SetUp, so its file is overwritten here, before a window
    // loads it. The second page gets its content as it is added.
    writeFile(disk(QStringLiteral("page_1.htm")), page("\n"));
    addPage(QStringLiteral("W0001"), QStringLiteral("Two"), QStringLiteral("page_2.htm"), page("\r\n"));
    for (const QString& key : {QStringLiteral("W0001P0001"), QStringLiteral("W0001P0002")}) {
        SCOPED_TRACE(key.toStdString());
        frmDocument& window = show(key);
        // The images read beforehand (as a page's write-back reads them once) serve as well.
        const PageImages images = ReadPageImages(*window.docDHTMLEditor);
        EXPECT_EQ(images.media.images, 3);
        EXPECT_EQ(images.media.sources.size(), 2); // each source once
        // Only the second page hands over the images read beforehand; the first passes nullptr.
        // Both have to pass the same checks.
        const QString html =
            UpdateHTML(*window.docDHTMLEditor, key.endsWith(QLatin1Char('2')) ? &images : nullptr);
        EXPECT_TRUE(html.contains(QStringLiteral("<TITLE>Home</TITLE></head>\r\n<body>\r\n<p>one</p>")))
            << html.toStdString();
        // Equal numbers of CR, LF and CR LF pairs mean that neither character stands alone and
        // none is doubled. A page that already had CR LF and was converted again would hold
        // "\r\r\n" and have more CRs than LFs.
        EXPECT_EQ(html.count(QLatin1Char('\r')), html.count(QLatin1Char('\n')));
        EXPECT_EQ(html.count(QStringLiteral("\r\n")), html.count(QLatin1Char('\n')));
        EXPECT_TRUE(html.contains(QStringLiteral("src=\"media/a%20b%231.gif\""))) << html.toStdString();
        // UpdateHTML changes the live document as well as the text it returns: both elements that
        // share the source now carry the relative address.
        for (const char* id : {"pic", "again"})
            EXPECT_EQ(HtmlTest::byId(*window.docDHTMLEditor, QLatin1String(id))
                          ->getAttribute(QStringLiteral("src")),
                      QStringLiteral("media/a%20b%231.gif"));
        // An image from the web keeps its address.
        EXPECT_EQ(HtmlTest::byId(*window.docDHTMLEditor, QStringLiteral("web"))
                      ->getAttribute(QStringLiteral("src")),
                  QStringLiteral("http://example.org/x.gif"));
    }
}

TEST_F(PageHtmlTest, TheSourceIsColouredByTagPropertyAndValue) {
    Platform::Html::RichTextBox box;
    // Hidden beforehand so that the test can tell whether the colouring showed the box: an empty
    // box stays hidden with its Tag at 1, a filled one is shown and its Tag set to 0.
    box.hide();
    box.setProperty("Tag", QStringLiteral("1"));
    ColorCodeHTML(box);
    EXPECT_TRUE(box.isHidden()); // an empty box stays as it is
    EXPECT_EQ(box.property("Tag").toString(), QStringLiteral("1"));

    const QString source = QStringLiteral("<p class=\"a b\">caf\u00e9 \u65e5</p>\n<br>");
    box.setText(source);
    // Puts the caret away from the start, so that finding it at 0 afterwards shows that the
    // colouring moved it.
    box.setSelStart(5);
    ColorCodeHTML(box);
    // Colouring must not alter the text itself, including the characters outside ASCII.
    EXPECT_EQ(box.Text(), source);
    EXPECT_EQ(box.BackColor(), QColor(0xF0, 0xF0, 0xF0));
    const QByteArray rtf = box.TextRTF();
    // The colour table holds the tag, property and value colours (red in the settings' lowest byte).
    for (const char* colour :
         {"\\red0\\green0\\blue128;", "\\red128\\green0\\blue0;", "\\red0\\green128\\blue0;"})
        EXPECT_TRUE(rtf.contains(colour)) << colour << "\n" << rtf.toStdString();
    EXPECT_EQ(box.SelStart(), 0);
    EXPECT_EQ(box.property("Tag").toString(), QStringLiteral("0"));
    EXPECT_FALSE(box.isHidden());
}

// The box shows the colours that the HTML colouring gives the RTF of the same source, also where
// the source is odd: tags over several lines, tabs, quotes outside tags, RTF's own characters.
TEST_F(PageHtmlTest, SourceColoursAreThoseOfTheHtmlColouring) {
    const Settings& settings = Settings::instance();
    const cvSupp::ColorHTML colouring;
    for (const QString& source :
         {QStringLiteral("<p class=\"a b\">caf\u00e9 \u65e5</p>\n<br>"),
          QStringLiteral("<a href=x title=\"one = two\">link</a> a=b <b>"),
          QStringLiteral("<img\nsrc=\"a.gif\"\n\twidth=3 alt='x y'>\n\n<p>after</p>\n"),
          QStringLiteral("He said \"hi <b class=x> there\" <i lang=en>"),
          QStringLiteral("<script>var s = \"\\cf1 {x}\\par\";</script>")}) {
        SCOPED_TRACE(source.toStdString());
        Platform::Html::RichTextBox plain;
        plain.setText(source);
        // Builds the reference from an uncoloured box: its RTF is stripped of colours, then
        // coloured by ColorHTML with the colours from the settings. Both steps hand on text, which
        // is encoded to ANSI bytes before it is read again.
        const QByteArray expected = Platform::AnsiCodec::encode(colouring.Colorize(
            Platform::AnsiCodec::encode(colouring.DeColorize(plain.TextRTF())), settings.HTMLValueColor,
            settings.HTMLPropertyColor, settings.HTMLTagColor, 0));
        Platform::Html::RichTextBox box;
        box.setText(source);
        ColorCodeHTML(box);
        EXPECT_EQ(box.Text(), QString(source).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
        // Both sides are compared as the runs read from the RTF, not as raw bytes, so a different
        // way of writing the same formatting doesn't count as a difference.
        EXPECT_EQ(Platform::Html::RtfText::read(box.TextRTF()), Platform::Html::RtfText::read(expected));
        // Text typed into it is coloured as it goes.
        box.moveCursor(QTextCursor::End);
        box.insertPlainText(QStringLiteral("<em id=\"n\">"));
        const QList<Platform::Html::RtfText::Run> runs = Platform::Html::RtfText::read(box.TextRTF());
        // Has to stop the test here, because the next check indexes the second run from the end.
        ASSERT_GE(runs.size(), 3);
        // The typed tag ends in the value "n" followed by the closing bracket. The value is
        // therefore the last run but one, and it is a run of its own only if the new text was
        // coloured.
        EXPECT_EQ(runs.at(runs.size() - 2).text, QStringLiteral("\"n\""));
    }
}

TEST_F(PageHtmlTest, PageTextAndHtmlComeFromTheOpenWindow) {
    writeFile(disk(QStringLiteral("page_1.htm")),
              "<html><head><title>Home</title></head><body bgcolor=\"#ffeedd\" text=\"#112233\">"
              "<p>Fresh bread</p></body></html>");
    // The checks before show() need the page to have no window yet: its text is then empty, while
    // ReadPageHTML falls back on the HTML kept in the project item.
    EXPECT_EQ(GetPageText(QStringLiteral("W0001P0001")), QString()); // no window
    TamselProject::GetPage(QStringLiteral("W0001P0001"))->setHTML(QStringLiteral("<p>kept</p>"));
    EXPECT_EQ(ReadPageHTML(QStringLiteral("W0001P0001")), QStringLiteral("<p>kept</p>"));
    // A web site's key names no page and gives empty text.
    EXPECT_EQ(GetPageText(QStringLiteral("W0001")), QString());

    frmDocument& window = show(QStringLiteral("W0001P0001"));
    EXPECT_TRUE(GetPageText(QStringLiteral("W0001P0001")).contains(QStringLiteral("Fresh bread")));
    // With a window open, its content wins over the "kept" HTML set above.
    EXPECT_TRUE(ReadPageHTML(QStringLiteral("W0001P0001")).contains(QStringLiteral("Fresh bread")));

    // Takes no key and works on the page just shown. A result of 0 means that the title and body
    // colours were copied to the window's preview browser, which the following checks read from
    // its document.
    EXPECT_EQ(CopyPagePropertiesToPreview(), 0);
    const Platform::Html::DocumentPtr preview = window.docBrowser->DOM();
    ASSERT_TRUE(preview);
    EXPECT_EQ(preview->title(), QStringLiteral("Home"));
    EXPECT_EQ(preview->body()->getAttribute(QStringLiteral("text")), QStringLiteral("#112233"));
    EXPECT_EQ(preview->body()->getAttribute(QStringLiteral("bgcolor")), QStringLiteral("#ffeedd"));
}

} // namespace
