// The page editor window in the real main window, with the real browser engine: pages opened from
// the project explorer, edited, viewed and written back, as a user does it.
#include "Platform/Html/Browser.h"
#include "Platform/Html/Document.h"
#include "Platform/Html/DomEvent.h"
#include "Platform/Html/Element.h"
#include "Platform/Html/ElementCollection.h"
#include "Platform/Html/Engine.h"
#include "Platform/Html/HtmlEditor.h"
#include "Platform/Html/RichTextBox.h"
#include "Platform/Ui/ModalDialogs.h"
#include "core/Settings.h"
#include "core/ToolIds.h"
#include "cvProj/Page.h"
#include "cvProj/Pages.h"
#include "cvProj/Project.h"
#include "cvProj/ProjectConstants.h"
#include "cvProj/WebSite.h"
#include "cvProj/WebSites.h"
#include "editor/FrameBlock.h"
#include "editor/PageDocuments.h"
#include "editor/PageHtml.h"
#include "editor/frmDocument.h"
#include "mainwindow/frmMDIMain.h"
#include "project/PageInsertion.h"
#include "project/ProgramObjects.h"
#include "project/ProjectItems.h"
#include "project/ProjectLifeCycle.h"
#include "project/frmProjectOpen.h"
#include "support/EditorFixture.h"
#include "support/HtmlTestSupport.h"
#include "support/ToolPrinting.h"
#include "support/WaitUntil.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QTreeWidgetItem>
#include <QUrl>
#include <QWebEngineView>
#include <gtest/gtest.h>

namespace Tool = TamselCore::Tool;

using namespace TamselEditor;
using EditorTesting::textOf;
using HtmlTest::byId;
using HtmlTest::waitUntil;
using TamselCore::Settings;
using TamselProject::GetCurrentPageKey;
using TamselProject::GetPage;
using TamselProject::ProgramObjects;
using TamselTest::writeFile;

namespace {

using EditorTesting::kHome;
// The key of the second page added directly to web site W0001; the tests that use it add Home
// first and Menu second.
const QString kMenu = QStringLiteral("W0001P0002");

// The helpers open pages by clicking their nodes and type with real key events, so the tests pass
// through the same handlers as a user's input. The engine answers later, which is why most results
// are waited for and not read at once.
class DocumentWindowTest : public EditorTesting::EditorTest {
protected:
    // A picture of 13 by 7 pixels under the name the page uses.
    void writePicture(const QString& relative) {
        // The width of 13 is what showsPicture looks for. The bytes are PNG whatever extension the
        // name has, so a .gif name still gives a picture that can be shown.
        QImage image(13, 7, QImage::Format_RGB32);
        image.fill(Qt::darkRed);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        writeFile(preview() + QLatin1Char('/') + relative, bytes);
    }

    // Clicking a node opens the page's window or, if there is one already, goes back to it. EXPECT
    // is used because the ASSERT macros need a function that returns void.
    frmDocument& open(const QString& key) {
        clickNode(key);
        frmDocument* window = document(key);
        EXPECT_NE(window, nullptr) << key.toStdString();
        return *window;
    }

    // Types at the end of the element's text, with real keys.
    void typeInto(frmDocument& window, const QString& id, const QString& text) {
        // The click puts the caret into the element and End moves it to the end of the line, so
        // the element's text should fit on one line. Keys go to the view's focus proxy, the widget
        // that takes input for the web view.
        HtmlTest::click(*window.docDHTMLEditor, byId(*window.docDHTMLEditor, id));
        QWidget* input = window.docDHTMLEditor->view()->focusProxy();
        QTest::keyClick(input, Qt::Key_End);
        QTest::keyClicks(input, text);
        ASSERT_TRUE(waitUntil([&] { return byId(*window.docDHTMLEditor, id)->innerText().endsWith(text); }));
    }

    // The width the element is shown with, once its picture has loaded (0 while it has not).
    static bool showsPicture(Platform::Html::HtmlView& view, const QString& id) {
        // Asks again until the box is 13 pixels wide or the waiting time is over, so false means
        // that the picture did not appear in time. Pictures used with this helper must have that
        // width.
        return waitUntil([&] {
            const auto element = byId(view, id);
            return element && element->invoke(QStringLiteral("getBoundingClientRect"))
                                      .toMap()
                                      .value(QStringLiteral("width"))
                                      .toInt() == 13;
        });
    }

    QString file(const QString& relative) const { return preview() + QLatin1Char('/') + relative; }
    // Counts the program's own list of documents, not the subwindows of the work area.
    int openWindows() const { return ProgramObjects::instance().Documents().Count(); }
};

// Follows one page through the three views and back to its file. The tab clicks at 0, 1200 and
// 2000 lead to view states 1, 2 and 3: Normal, HTML and preview. Each stage builds on the text and
// title left by the one before.
TEST_F(DocumentWindowTest, APageIsEditedInItsViewsAndWrittenBackWhenItCloses) {
    // The space and the hash sign must be written as %20 and %23 in the page's source; a bare hash
    // would start a fragment and cut the name short.
    writePicture(QStringLiteral("media/a b#1.gif"));
    const auto home = addPage(QStringLiteral("W0001"), QStringLiteral("Home"), QStringLiteral("page_1.htm"),
                              "<html><head><title>Home</title></head><body><p id=\"p\">Hello</p>"
                              "<img id=\"pic\" src=\"media/a%20b%231.gif\"></body></html>");
    // Gives the page object a text that differs from its file. Opening has to load the file, and
    // this text must be gone afterwards.
    home->setHTML(QStringLiteral("<p>stale</p>"));
    addPage(QStringLiteral("W0001"), QStringLiteral("Menu"), QStringLiteral("page_2.htm"),
            "<html><head><title>Menu</title></head><body><p>Bread</p></body></html>");
    showProject();

    frmDocument& window = open(kHome);
    Platform::Html::HtmlEditor& editor = *window.docDHTMLEditor;
    EXPECT_EQ(window.Caption(), QStringLiteral("Home [page_1.htm]"));
    EXPECT_EQ(GetCurrentPageKey(), kHome);
    EXPECT_EQ(ProgramObjects::instance().currentPage, home);
    EXPECT_EQ(home->HTML(), QString()); // the page's content is in its window now
    const QString address = QUrl::fromLocalFile(file(QStringLiteral("page_1.htm"))).toString();
    // The base address is the page file itself, which lets the relative picture source resolve
    // into the preview folder.
    EXPECT_EQ(editor.BaseURL(), address);
    EXPECT_TRUE(showsPicture(editor, QStringLiteral("pic")));

    // Typing marks the page and the project changed.
    project().setIsDirty(false);
    // The paragraph now reads Helloabc, the text looked for later in the source, in the written
    // file and in the page object.
    typeInto(window, QStringLiteral("p"), QStringLiteral("abc"));
    // The change is reported after the text itself has changed, so both flags are waited for.
    EXPECT_TRUE(waitUntil([&] { return home->IsDirty() && project().IsDirty(); }));

    // Clicking the page's node again neither opens nor loads anything.
    QSignalSpy loads(&editor, &Platform::Html::HtmlView::DocumentComplete);
    // The spy is set up after the page has loaded, so a count above 0 would mean that the click
    // loaded it again.
    clickNode(kHome);
    EXPECT_EQ(openWindows(), 1);
    EXPECT_EQ(loads.count(), 0);

    // The HTML view: the page's source as it is stored, coloured.
    clickTab(window, 1200);
    ASSERT_EQ(window.CurrentViewState(), 2);
    EXPECT_FALSE(window.txtHTML->isHidden());
    EXPECT_TRUE(editor.isHidden());
    // The stored source has CRLF line ends and the text box has LF. The replace in the next
    // statement changes this variable itself, so the checks after it look at the LF form.
    QString stored = UpdateHTML(editor);
    EXPECT_EQ(window.txtHTML->Text(), stored.replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    // The stored source has its tags in upper case, which is why this check may be exact, while
    // the one on the written file ignores case.
    EXPECT_TRUE(stored.contains(QStringLiteral("<TITLE>Home</TITLE>")));
    EXPECT_TRUE(stored.contains(QStringLiteral("Helloabc")));
    EXPECT_TRUE(stored.contains(QStringLiteral("src=\"media/a%20b%231.gif\"")));
    const QByteArray rtf = window.txtHTML->TextRTF();
    EXPECT_TRUE(rtf.contains("\\red0\\green0\\blue128;")) << rtf.toStdString(); // the tag colour
    // The Tag property records whether the source was edited: 0 after the view is filled, 1 once
    // its text is changed.
    EXPECT_EQ(window.txtHTML->property("Tag").toString(), QStringLiteral("0"));

    // A new title typed into the source reaches the preview, the caption and the page's node.
    QString edited = window.txtHTML->Text();
    edited.replace(QStringLiteral("<TITLE>Home</TITLE>"), QStringLiteral("<TITLE>New Title</TITLE>"));
    // Setting the text counts as an edit just as typing does, which the change of Tag confirms.
    window.txtHTML->setText(edited);
    EXPECT_EQ(window.txtHTML->property("Tag").toString(), QStringLiteral("1"));
    // Leaving the HTML view is what carries the edited source over. The caption, the node and the
    // page's name take the new title at this moment, not while the text is being edited.
    clickTab(window, 2000);
    ASSERT_EQ(window.CurrentViewState(), 3);
    EXPECT_EQ(window.Caption(), QStringLiteral("New Title [page_1.htm]"));
    EXPECT_EQ(node(kHome)->text(0), QStringLiteral("New Title"));
    EXPECT_EQ(home->Name(), QStringLiteral("New Title"));
    // The preview loads on its own time; its title means nothing until it has finished.
    window.docBrowser->waitWhileBusy();
    EXPECT_EQ(window.docBrowser->DocumentTitle(), QStringLiteral("New Title"));
    EXPECT_TRUE(showsPicture(*window.docBrowser, QStringLiteral("pic")));

    // Back in the Normal view the editor has the page's address again.
    clickTab(window, 0);
    ASSERT_EQ(window.CurrentViewState(), 1);
    EXPECT_FALSE(editor.isHidden());
    // The edited source was loaded as text, which has no address of its own, so the page's address
    // must be in place again for relative sources to work.
    EXPECT_EQ(editor.BaseURL(), address);
    EXPECT_EQ(editor.DocumentTitle(), QStringLiteral("New Title"));

    // With a second page open, closing the first writes it back; the last close leaves no
    // current page.
    frmDocument& menu = open(kMenu);
    EXPECT_EQ(GetCurrentPageKey(), kMenu);
    closeWindow(window);
    deleteClosedWindows();
    EXPECT_EQ(document(kHome), nullptr);
    EXPECT_EQ(openWindows(), 1);
    const QString written = textOf(file(QStringLiteral("page_1.htm")));
    // The written file holds both edits: the title from the HTML view and the letters typed in the
    // Normal view.
    EXPECT_TRUE(written.contains(QStringLiteral("<title>New Title</title>"), Qt::CaseInsensitive))
        << written.toStdString();
    EXPECT_TRUE(written.contains(QStringLiteral("Helloabc")));
    EXPECT_TRUE(written.contains(QStringLiteral("src=\"media/a%20b%231.gif\"")));
    EXPECT_FALSE(home->Visible());
    // While the window was open this text was empty; closing hands the content back to the page
    // object.
    EXPECT_TRUE(home->HTML().contains(QStringLiteral("Helloabc")));
    // Some other open page has to take over as the current one. With Menu as the last window,
    // closing that leaves an empty key.
    EXPECT_FALSE(GetCurrentPageKey().isEmpty());
    closeWindow(menu);
    deleteClosedWindows();
    EXPECT_EQ(openWindows(), 0);
    EXPECT_EQ(GetCurrentPageKey(), QString());
}

// The frameset has two forms: live in the file, the HTML view and the preview, and inside a
// comment in the editor. The test checks the form at each change from one to the other, including
// the way back to the file.
TEST_F(DocumentWindowTest, AFramesPageIsEditedWithItsFramesetCommentedOut) {
    // Both frames get real files, so that the preview has something to load into them.
    writeFile(file(QStringLiteral("top.htm")), "<html><body>top frame</body></html>");
    writeFile(file(QStringLiteral("main.htm")), "<html><body>main frame</body></html>");
    const QString block = FrameBlockStart +
                          QStringLiteral("\r\n<frameset name=\"Top\" rows=\"30%,*\">\r\n<frame name=\"top\" "
                                         "src=\"top.htm\">\r\n<frame name=\"main\" src=\"main.htm\">\r\n"
                                         "</frameset>\r\n") +
                          FrameBlockEnd + QStringLiteral("\r\n");
    // The body text is what browsers without frames show. It is also the part the user edits in
    // the Normal view, so its paragraph gets an id.
    const QString page = WriteFrameBlock(
        block, QStringLiteral("<html><head><title>Frames</title></head>\r\n<body><p id=\"nf\">"
                              "For browsers without frames</p></body>\r\n</html>"));
    const auto frames = addPage(QStringLiteral("W0001"), QStringLiteral("Frames"),
                                QStringLiteral("page_1.htm"), page.toUtf8());
    // The style is set before the page is opened, so the window meets it as a frames page from the
    // start.
    frames->setStyle(cvProj::PageStyleConstants::cvFrame);
    showProject();

    frmDocument& window = open(kHome);
    Platform::Html::HtmlEditor& editor = *window.docDHTMLEditor;
    const QString editing = editor.DocumentHTML();
    EXPECT_TRUE(editing.contains(QStringLiteral("<!-- <frameset name=\"Top\""))) << editing.toStdString();
    EXPECT_TRUE(editing.contains(QStringLiteral("</frameset> -->")));
    // With the frameset commented out the body is ordinary content, so the paragraph can be found
    // and edited.
    ASSERT_TRUE(byId(editor, QStringLiteral("nf")));
    EXPECT_EQ(editor.BaseURL(), QUrl::fromLocalFile(frames->Filename()).toString());

    clickTab(window, 2000);
    window.docBrowser->waitWhileBusy();
    // Two frames, top.htm and main.htm, show that the preview was given the live frameset; a
    // commented one would give none.
    EXPECT_EQ(window.docBrowser->DOM()->frames().length(), 2);

    clickTab(window, 1200);
    QString source = window.txtHTML->Text();
    EXPECT_TRUE(source.contains(QStringLiteral("\n<frameset name=\"Top\" rows=\"30%,*\">")))
        << source.toStdString();
    EXPECT_FALSE(source.contains(QStringLiteral("<!-- <frameset")));
    // The text handed to WriteFrameBlock has no such tag around its body, but the source shown to
    // the user does.
    EXPECT_TRUE(source.contains(QStringLiteral("<noFrames>")));

    // An edit of the source reaches the editor, which keeps the commented form.
    source.replace(QStringLiteral("For browsers without frames"), QStringLiteral("No frames here"));
    // The edit is made in the live form. Going back to the Normal view has to comment the frameset
    // out again, or the editor would load frames in place of the body.
    window.txtHTML->setText(source);
    clickTab(window, 0);
    EXPECT_EQ(byId(editor, QStringLiteral("nf"))->innerText(), QStringLiteral("No frames here"));
    EXPECT_TRUE(editor.DocumentHTML().contains(QStringLiteral("<!-- <frameset")));

    closeWindow(window);
    deleteClosedWindows();
    const QString written = textOf(frames->Filename());
    // The start marker must be followed directly by the live frameset, the same layout the page
    // had before it was opened.
    EXPECT_TRUE(written.contains(FrameBlockStart + QStringLiteral("\r\n<frameset name=\"Top\"")))
        << written.toStdString();
    EXPECT_FALSE(written.contains(QStringLiteral("<!-- <frameset")));
    EXPECT_TRUE(written.contains(QStringLiteral("<noFrames>")));
    EXPECT_TRUE(written.contains(QStringLiteral("No frames here")));
    EXPECT_TRUE(frames->HTML().contains(QStringLiteral("<!-- <frameset"))); // the editing form
}

// A window can outlive its page. The edited source must then still reach the editor, though there
// is no page left to take the new title.
TEST_F(DocumentWindowTest, EditedSourceReachesTheEditorAlsoWhenThePageIsGone) {
    addPage(QStringLiteral("W0001"), QStringLiteral("Home"), QStringLiteral("page_1.htm"),
            "<html><head><title>Home</title></head><body><p id=\"p\">Hello</p></body></html>");
    showProject();
    frmDocument& window = open(kHome);
    clickTab(window, 1200);
    // The collection counts from 1, so this takes away Home while its window stays open in the
    // HTML view.
    project().WebSites()->Item(1)->Pages()->Remove(1);
    QString source = window.txtHTML->Text();
    source.replace(QStringLiteral("Hello"), QStringLiteral("Still here"));
    source.replace(QStringLiteral("<TITLE>Home</TITLE>"), QStringLiteral("<TITLE>Orphan</TITLE>"));
    window.txtHTML->setText(source);
    clickTab(window, 0);
    EXPECT_EQ(byId(*window.docDHTMLEditor, QStringLiteral("p"))->innerText(), QStringLiteral("Still here"));
    // The title comes from the edited source, and the file name is still shown although the page
    // has left the project.
    EXPECT_EQ(window.Caption(), QStringLiteral("Orphan [page_1.htm]"));
}

// Clicks three links in turn: one that runs a script, one to a missing file and one to another
// page. Only the last may write the open pages, so the file of the edited Menu page serves as the
// sign of whether that happened.
TEST_F(DocumentWindowTest, ALinkInThePreviewWritesTheOpenPagesAndIsFollowed) {
    writePicture(QStringLiteral("media/a b#1.gif"));
    addPage(QStringLiteral("W0001"), QStringLiteral("Home"), QStringLiteral("page_1.htm"),
            "<html><head><title>Home</title></head><body><a href=\"javascript:void(0)\"><img id=\"rollover\" "
            "src=\"media/a%20b%231.gif\"></a><p><a id=\"next\" href=\"page_2.htm\">Menu</a></p>"
            "<p><a id=\"gone\" href=\"gone.htm\">Gone</a></p></body></html>");
    addPage(QStringLiteral("W0001"), QStringLiteral("Menu"), QStringLiteral("page_2.htm"),
            "<html><head><title>Menu</title></head><body><p id=\"m\">Bread</p></body></html>");
    showProject();
    frmDocument& menu = open(kMenu);
    typeInto(menu, QStringLiteral("m"), QStringLiteral(" and cakes"));
    // The typed words exist in the Menu window alone at this point; these bytes are the file
    // without them.
    const QByteArray before = TamselTest::readFile(file(QStringLiteral("page_2.htm")));

    frmDocument& window = open(kHome);
    clickTab(window, 2000);
    Platform::Html::Browser& preview = *window.docBrowser;
    preview.waitWhileBusy();
    ASSERT_TRUE(showsPicture(preview, QStringLiteral("rollover")));
    // The two spies count different things: clicks is any click in the preview, followed is a
    // click on a link that leads somewhere.
    QSignalSpy clicks(&preview, &Platform::Html::HtmlView::onclick);
    QSignalSpy followed(&preview, &Platform::Html::Browser::linkClicked);

    // A link that only runs a script does nothing.
    HtmlTest::click(preview, byId(preview, QStringLiteral("rollover")));
    // Waits until the preview has reported the click. Without this the file could be compared
    // before the click had any effect.
    ASSERT_TRUE(waitUntil([&] { return clicks.count() == 1; }));
    EXPECT_EQ(TamselTest::readFile(file(QStringLiteral("page_2.htm"))), before);

    // A link to a page file that is not there says so and leaves the preview as it was.
    responder.expectMessage(Platform::Ui::vbOK, QStringLiteral("'gone.htm' can not be shown"));
    HtmlTest::click(preview, byId(preview, QStringLiteral("gone")));
    ASSERT_TRUE(waitUntil([&] { return !responder.asked().isEmpty(); }));
    // An idle preview that still has the link shows that no navigation replaced the page.
    EXPECT_FALSE(preview.Busy());
    EXPECT_NE(byId(preview, QStringLiteral("gone")), nullptr);
    EXPECT_EQ(TamselTest::readFile(file(QStringLiteral("page_2.htm"))), before);
    EXPECT_EQ(errorLog(), QString());

    // A link to another page writes the open pages first, then shows that page.
    HtmlTest::click(preview, byId(preview, QStringLiteral("next")));
    // Both conditions are needed: right after the click the preview may still be idle with the old
    // page, so not being busy proves nothing alone.
    ASSERT_TRUE(waitUntil([&] {
        return !preview.Busy() && preview.CurrentDocumentPath() == file(QStringLiteral("page_2.htm"));
    }));
    // The links to gone.htm and page_2.htm make two; the script link does not count as followed.
    ASSERT_EQ(followed.count(), 2);
    EXPECT_EQ(followed.last().at(0).toUrl().fileName(), QStringLiteral("page_2.htm"));
    EXPECT_TRUE(textOf(file(QStringLiteral("page_2.htm"))).contains(QStringLiteral("Bread and cakes")));
    // The preview shows the words typed in the other window, so the file was written before it was
    // loaded.
    EXPECT_EQ(byId(preview, QStringLiteral("m"))->innerText(), QStringLiteral("Bread and cakes"));
    EXPECT_TRUE(GetPage(kMenu)->Visible());
}

// With no file to load, the window is empty and must not create one on closing, until the user
// puts something in it.
TEST_F(DocumentWindowTest, AMissingPageFileGivesAnEmptyWindowThatWritesNothing) {
    // The null byte array leaves the page without a file, as the check after the first close
    // confirms.
    const auto ghost =
        addPage(QStringLiteral("W0001"), QStringLiteral("Ghost"), QStringLiteral("ghost.htm"), QByteArray());
    showProject();
    frmDocument& window = open(kHome);
    EXPECT_EQ(window.Caption(), QStringLiteral("Ghost [ghost.htm]"));
    // HoldsPage tells whether the window has content worth writing; closing and updating both
    // leave the file alone while it is false.
    EXPECT_FALSE(window.HoldsPage());
    EXPECT_TRUE(UpdateOpenPageProperties().isEmpty());
    closeWindow(window);
    deleteClosedWindows();
    EXPECT_EQ(openWindows(), 0);
    EXPECT_FALSE(QFileInfo::exists(ghost->Filename()));
    EXPECT_TRUE(responder.asked().isEmpty());

    // Something the user writes into it is kept.
    frmDocument& again = open(kHome);
    QWidget* input = again.docDHTMLEditor->view()->focusProxy();
    // An empty page has no element to click by id, so a point near the top left corner gives the
    // editor the caret.
    QTest::mouseClick(input, Qt::LeftButton, {}, QPoint(30, 20));
    QTest::keyClicks(input, QStringLiteral("boo"));
    // Typing turns HoldsPage on, and closing then creates the file that was missing.
    ASSERT_TRUE(waitUntil([&] { return again.HoldsPage(); }));
    closeWindow(again);
    deleteClosedWindows();
    EXPECT_TRUE(textOf(ghost->Filename()).contains(QStringLiteral("boo")));
}

// Each page opened after another gets its own window wholly inside the work area, none on top of
// the one before.
TEST_F(DocumentWindowTest, NewWindowsCascadeInsideTheWorkArea) {
    // Keeps the keys in the order of creation, so that each window is compared with the one opened
    // just before it.
    QStringList keys;
    for (int i = 1; i <= 8; ++i)
        keys << addPage(QStringLiteral("W0001"), QStringLiteral("Page %1").arg(i),
                        QStringLiteral("page_%1.htm").arg(i), QByteArray())
                    ->ID();
    showProject();
    QMdiArea* area = window->MdiArea();
    // Subwindows are placed in the viewport's coordinates, so the room starts at 0,0 and not at
    // the area's position on the screen.
    const QRect room(QPoint(0, 0), area->viewport()->size());
    // No window inside the room can stand at -1,-1, so the first comparison holds by itself.
    QPoint previous(-1, -1);
    for (const QString& key : keys) {
        SCOPED_TRACE(key.toStdString());
        frmDocument& page = open(key);
        // The page's form sits inside an MDI subwindow; it is this outer frame, borders included,
        // that has to fit.
        const auto* frame = qobject_cast<QMdiSubWindow*>(page.parentWidget());
        ASSERT_NE(frame, nullptr);
        EXPECT_TRUE(room.contains(frame->geometry()))
            << frame->geometry().x() << "," << frame->geometry().y();
        // Just the window before is compared. A later one may return to an earlier place when the
        // cascade runs out of room.
        EXPECT_NE(frame->pos(), previous);
        previous = frame->pos();
    }
}

// File > New > Page: the template the user picks in the dialog becomes a new page of the web site,
// its file written, shown in its own editor window as the current page.
TEST_F(DocumentWindowTest, NewPageAddsTheChosenTemplateOpened) {
    // The dialog offers the templates of this folder, which has to be set before the command runs.
    Settings::instance().TemplatesFolder = TamselTest::dataDir() + QStringLiteral("/templates");
    showProject();
    // The command does not return while its modal dialog is open, so the dialog must be answered
    // from inside its own event loop. The timer looks for it every 10 milliseconds.
    QTimer answer;
    answer.setInterval(10);
    bool picked = false;
    QObject::connect(&answer, &QTimer::timeout, &answer, [&] {
        auto* dialog = qobject_cast<TamselProject::frmProjectOpen*>(QApplication::activeModalWidget());
        // The timer goes on ticking after the answer; picked keeps a later tick from clicking in
        // the dialog again.
        if (!dialog || picked)
            return;
        picked = true;
        for (int row = 0; row < dialog->ItemCount(); ++row)
            if (dialog->ItemText(row) == QStringLiteral("Business"))
                dialog->ClickItem(row);
        // OK is pressed even when no row is named Business, so a missing template shows up in the
        // checks that follow.
        dialog->cmdOK[0]->click();
    });
    answer.start();
    window->Dispatch(Tool::NewPage);
    answer.stop();
    // Makes sure that the dialog did appear; without it the checks on the new page would say
    // little about the choice.
    ASSERT_TRUE(picked);

    const auto pages = project().WebSites()->Item(1)->Pages();
    ASSERT_EQ(pages->Count(), 1);
    const auto page = pages->Item(1);
    EXPECT_TRUE(textOf(page->Filename()).contains(QStringLiteral("Our services")));
    EXPECT_EQ(GetCurrentPageKey(), page->ID());
    frmDocument* shown = document(page->ID());
    ASSERT_NE(shown, nullptr);
    // The file has its text as soon as the command is done, but the editor may still be loading
    // it.
    ASSERT_TRUE(waitUntil(
        [&] { return shown->docDHTMLEditor->DocumentHTML().contains(QStringLiteral("Our services")); }));
    EXPECT_TRUE(project().IsDirty());
}

// A failed write must not lose the user's text: the window stays, the project save is refused, and
// once the obstacle is gone the same window closes and writes everything.
TEST_F(DocumentWindowTest, APageThatCannotBeWrittenKeepsItsWindowAndFailsTheSave) {
    addFolder(QStringLiteral("W0001"), QStringLiteral("news"));
    const auto story =
        addPage(QStringLiteral("W0001F0001"), QStringLiteral("Story"), QStringLiteral("news/story.htm"),
                "<html><head><title>Story</title></head><body><p id=\"s\">Old news</p></body></html>");
    showProject();
    // The key names the path to the page: web site W0001, folder F0001 in it, page P0001 in that
    // folder.
    frmDocument& window = open(QStringLiteral("W0001F0001P0001"));
    typeInto(window, QStringLiteral("s"), QStringLiteral(" and new"));

    // A plain file stands where the page's folder was.
    const QString folder = file(QStringLiteral("news"));
    // The folder has to be removed before a file can take its name. With the file there,
    // news/story.htm cannot be written or created.
    ASSERT_TRUE(QDir(folder).removeRecursively());
    writeFile(folder, "not a folder");
    responder.expectMessage(Platform::Ui::vbOK,
                            QStringLiteral("Page 'Story' can not be saved to 'story.htm'."));
    closeWindow(window);
    deleteClosedWindows();
    // The same window object must still be listed, not one opened anew, because it holds the text
    // that was not written.
    ASSERT_EQ(document(QStringLiteral("W0001F0001P0001")), &window);
    EXPECT_EQ(openWindows(), 1);
    ASSERT_EQ(responder.asked().size(), 1);
    EXPECT_FALSE(responder.asked().first().detail.isEmpty());
    // Clears the recorded messages, so the count of 1 after the project save refers to that save
    // alone.
    responder.verifyAndReset();

    // The project is not saved either, and says which page stopped it.
    const QString projectFile = env->projectsDir() + QStringLiteral("/bakery.ctp");
    Settings::instance().ProjectFilename = projectFile;
    // One message for the whole project; the page that stopped the save is named in its detail,
    // with its title and file name.
    responder.expectMessage(Platform::Ui::vbOK, QStringLiteral("Project 'Bakery' can not be saved."));
    EXPECT_FALSE(TamselProject::SaveProject(true, false));
    ASSERT_EQ(responder.asked().size(), 1);
    EXPECT_TRUE(responder.asked().first().detail.contains(QStringLiteral("'Story' (story.htm): ")))
        << responder.asked().first().detail.toStdString();
    // The project stays marked as changed and no project file is left behind, so nothing suggests
    // that the save went through.
    EXPECT_TRUE(project().IsDirty());
    EXPECT_FALSE(QFileInfo::exists(projectFile));
    responder.verifyAndReset();

    // Once the folder is back, the window closes and its page is written.
    QFile::remove(folder);
    QDir().mkpath(folder);
    closeWindow(window);
    deleteClosedWindows();
    EXPECT_EQ(openWindows(), 0);
    // The words typed before the two failed attempts are in the file.
    EXPECT_TRUE(textOf(story->Filename()).contains(QStringLiteral("Old news and new")));
}

// A page in windows-1252 cannot hold every character. The save must then stop and name the
// character, not put something else in its place.
TEST_F(DocumentWindowTest, CharactersThePageCannotHoldAreNamedAndNothingIsWritten) {
    const QByteArray original = "<html><head><title>Home</title></head><body><p>Hi</p></body></html>";
    addPage(QStringLiteral("W0001"), QStringLiteral("Home"), QStringLiteral("page_1.htm"), original);
    showProject();
    frmDocument& window = open(kHome);
    clickTab(window, 1200);
    QString source = window.txtHTML->Text();
    // U+65E5 is not in windows-1252. In ordinary text it could be written as a character
    // reference, but references are not decoded inside a script, so there is no way to write it
    // here.
    source.replace(QStringLiteral("<p>Hi</p>"),
                   QStringLiteral("<p>Hi</p><script>var day = \"\u65e5\";</script>"));
    window.txtHTML->setText(source);
    // Going back to the Normal view puts the script into the editor, from where closing tries to
    // write it.
    clickTab(window, 0);

    responder.expectMessage(Platform::Ui::vbOK,
                            QStringLiteral("Page 'Home' can not be saved to 'page_1.htm'."));
    closeWindow(window);
    deleteClosedWindows();
    EXPECT_EQ(document(kHome), &window);
    ASSERT_EQ(responder.asked().size(), 1);
    const QString detail = responder.asked().first().detail;
    // The detail shows the character with its code point and names the encoding, so the user can
    // find what to change.
    EXPECT_TRUE(detail.contains(QStringLiteral("\u65e5 (U+65E5)"))) << detail.toStdString();
    EXPECT_TRUE(detail.contains(QStringLiteral("windows-1252"))) << detail.toStdString();
    // The file is compared byte by byte: a refused save must not leave it shortened or partly
    // written.
    EXPECT_EQ(TamselTest::readFile(file(QStringLiteral("page_1.htm"))), original);
}

// A shortcut typed in the page can reach both the web view and the main window. The project's
// revision number shows how often the save ran.
TEST_F(DocumentWindowTest, AShortcutTypedInTheEditorRunsItsCommandOnce) {
    addPage(QStringLiteral("W0001"), QStringLiteral("Home"), QStringLiteral("page_1.htm"),
            "<html><head><title>Home</title></head><body><p id=\"p\">Hi</p></body></html>");
    showProject();
    // The project gets a file name beforehand, so that the save has a place to write to.
    Settings::instance().ProjectFilename = env->projectsDir() + QStringLiteral("/bakery.ctp");
    frmDocument& window = open(kHome);
    typeInto(window, QStringLiteral("p"), QStringLiteral("!"));
    // One save adds 1 to the revision; a command run twice would add 2.
    const qint32 revision = project().VersionRevision();
    QSignalSpy keyUps(window.docDHTMLEditor, &Platform::Html::HtmlView::onkeyup);

    QTest::keyClick(window.docDHTMLEditor->view()->focusProxy(), Qt::Key_S, Qt::ControlModifier);
    // The key-up of S comes after its key-down, so the editor has seen the whole keystroke by
    // then. Earlier key-ups, such as that of the exclamation mark, are passed over.
    ASSERT_TRUE(waitUntil([&] {
        for (const QList<QVariant>& call : keyUps)
            if (call.at(0).value<Platform::Html::DomEvent>().keyCode == 'S')
                return true;
        return false;
    }));
    // Lets events that are still queued run, so a second save would have happened before the
    // revision is compared.
    QCoreApplication::processEvents();
    EXPECT_EQ(project().VersionRevision(), revision + 1);
    // The save covers the open page as well: the editor is no longer marked changed and the typed
    // mark is in the file.
    EXPECT_FALSE(window.docDHTMLEditor->IsDirty());
    EXPECT_TRUE(textOf(file(QStringLiteral("page_1.htm"))).contains(QStringLiteral("Hi!")));
}

// Only a real change marks the page and the project changed: clicks on text, a picture and a
// link, and keys that move the caret, change nothing.
TEST_F(DocumentWindowTest, ClicksAndCaretMovesLeaveThePageUnchangedTypingChangesIt) {
    writePicture(QStringLiteral("media/dot.png"));
    const auto home = addPage(QStringLiteral("W0001"), QStringLiteral("Home"), QStringLiteral("page_1.htm"),
                              "<html><head><title>Home</title></head><body><p id=\"p\">Hello there</p>"
                              "<p id=\"q\">Second <a id=\"link\" href=\"page_2.htm\">line</a></p>"
                              "<img id=\"pic\" src=\"media/dot.png\"></body></html>");
    showProject();
    frmDocument& window = open(kHome);
    Platform::Html::HtmlEditor& editor = *window.docDHTMLEditor;
    // The picture must have its size before it is clicked; until then it may have no area to hit
    // and the text around it may still move.
    ASSERT_TRUE(showsPicture(editor, QStringLiteral("pic")));
    // What opening the page started is over: the page's events up to now have been handled.
    QSignalSpy settled(&editor, &Platform::Html::HtmlView::eventsSettled);
    editor.settleEvents();
    ASSERT_TRUE(settled.wait(TamselTest::PatienceMs));
    // The flags are cleared after the page has settled. Done earlier, a late event from opening
    // the page could set them again and be taken for the effect of a click.
    project().setIsDirty(false);
    home->setIsDirty(false);

    QWidget* input = editor.view()->focusProxy();
    QSignalSpy mouseUps(&editor, &Platform::Html::HtmlView::onmouseup);
    for (const char* id : {"p", "pic", "link", "q", "pic", "p"}) {
        // The count is taken before each click, so each wait ends with the mouse-up of its own
        // click and the next one does not overtake it.
        const qsizetype before = mouseUps.count();
        HtmlTest::click(editor, byId(editor, QLatin1String(id)));
        ASSERT_TRUE(QTest::qWaitFor([&] { return mouseUps.count() > before; }, TamselTest::PatienceMs)) << id;
    }
    // The window's timer is found by its object name. Work that waits for a pause in typing runs
    // when it fires, and that work must not mark the page either, so the flags are read after it.
    QSignalSpy paused(window.findChild<QTimer*>(QStringLiteral("typingPause")), &QTimer::timeout);
    for (const Qt::Key key : {Qt::Key_Right, Qt::Key_Down, Qt::Key_End, Qt::Key_Home, Qt::Key_Up})
        QTest::keyClick(input, key);
    ASSERT_TRUE(paused.wait(TamselTest::PatienceMs)) << "the refreshes that wait for typing to pause ran";
    EXPECT_FALSE(editor.IsDirty());
    EXPECT_FALSE(project().IsDirty());
    EXPECT_FALSE(home->IsDirty());

    // The counterpart to the checks above: a single typed letter does set the flags, so their
    // staying clear was not due to changes going unnoticed.
    typeInto(window, QStringLiteral("q"), QStringLiteral("x"));
    EXPECT_TRUE(waitUntil([&] { return home->IsDirty() && project().IsDirty(); }));
}

// A page made from an HTML file and shown is loaded once, by its window: its pictures come into the
// media folder, the window shows them from there under the page's title, and the page file holds
// what the window holds.
TEST_F(DocumentWindowTest, AnHtmlFileAddedAsAShownPageIsLoadedOnceByItsWindow) {
    showProject();
    const QString sources = env->path(QStringLiteral("sources"));
    // Again 13 pixels wide, the width showsPicture waits for. This picture is outside the preview
    // folder, so it has to be brought in.
    QImage image(13, 7, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    // Saving an image does not create folders, so the path is made first.
    QDir().mkpath(sources + QStringLiteral("/pics"));
    ASSERT_TRUE(image.save(sources + QStringLiteral("/pics/sun.png")));
    const QString source = sources + QStringLiteral("/Sunny Days.htm");
    writeFile(source, "<html><head><title>Sunny</title></head><body><p>Warm</p>"
                      "<img id=\"pic\" src=\"pics/sun.png\"></body></html>");

    // The engine's counter covers loads in any view, shown or hidden. Taking the difference leaves
    // just those started by InsertPage; a separate load to read the title or the pictures would
    // make it 2.
    const unsigned long long loads = Platform::Html::Engine::loadsStarted();
    // A parent that names nothing puts the page into the first web site, where it is looked up
    // below.
    TamselProject::PageParent none;
    QString copyName;
    QString title;
    ASSERT_EQ(TamselProject::InsertPage(source, false, true, none, copyName, title), 0)
        << errorLog().toStdString();
    EXPECT_EQ(Platform::Html::Engine::loadsStarted() - loads, 1u);

    const auto page = project().WebSites()->Item(1)->Pages()->Item(1);
    ASSERT_TRUE(page);
    // The name is the title from the HTML, not the file name Sunny Days, and the page's own file
    // becomes index.htm.
    EXPECT_EQ(page->Name(), QStringLiteral("Sunny"));
    EXPECT_EQ(page->Filename(), file(QStringLiteral("index.htm")));
    // This local variable hides the fixture's main window of the same name for the rest of the
    // test.
    frmDocument* window = document(page->ID());
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->Caption(), QStringLiteral("Sunny [index.htm]"));
    EXPECT_EQ(node(page->ID())->text(0), QStringLiteral("Sunny"));
    Platform::Html::HtmlEditor& editor = *window->docDHTMLEditor;
    EXPECT_EQ(editor.BaseURL(), QUrl::fromLocalFile(page->Filename()).toString());
    EXPECT_TRUE(showsPicture(editor, QStringLiteral("pic")));
    // Moving the picture and changing its source are part of adding the page, so they must not
    // count as an edit by the user.
    EXPECT_FALSE(editor.IsDirty());
    EXPECT_TRUE(QFileInfo::exists(file(QStringLiteral("media/sun.png"))));
    const QString written = textOf(page->Filename());
    // The source changes from pics/sun.png to media/sun.png in the file too, so the page no longer
    // depends on the folder it came from.
    EXPECT_TRUE(written.contains(QStringLiteral("src=\"media/sun.png\""))) << written.toStdString();
    EXPECT_TRUE(written.contains(QStringLiteral("<title>Sunny</title>"), Qt::CaseInsensitive));
}

} // namespace
