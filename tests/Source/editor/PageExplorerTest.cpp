// The page explorer on a real page in the real main window: its nodes, their nesting, pictures and
// texts, comments on and off, real clicks on its nodes; and the element helpers the element
// dialogs share.
#include "editor/PageExplorer.h"
#include "Platform/Html/Document.h"
#include "Platform/Html/Element.h"
#include "Platform/Html/ElementCollection.h"
#include "Platform/Html/HtmlEditor.h"
#include "Platform/Html/Selection.h"
#include "Platform/Html/TextRange.h"
#include "Platform/Ui/TreeWidgetView.h"
#include "core/Settings.h"
#include "editor/CommandState.h"
#include "editor/ElementInsertion.h"
#include "editor/PageExplorerElements.h"
#include "editor/ProjectClipboard.h"
#include "editor/SelectedElement.h"
#include "editor/frmDocument.h"
#include "mainwindow/frmMDIMain.h"
#include "project/ProjectItems.h"
#include "project/ProjectLifeCycle.h"
#include "project/frmProjectOpen.h"
#include "support/EditorFixture.h"
#include "support/WaitUntil.h"

#include "Source/mainwindow/MenuClicks.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMenuBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QWebEngineView>
#include <gtest/gtest.h>

using Platform::Html::ElementPtr;
using TamselCore::Settings;
using TamselEditor::frmDocument;
using TamselEditor::SelectedElement;

namespace {

// Fixture that opens a page as W0001P0001 in the main window and reads the explorer tree back as
// text lines or by key. Keys have the form E plus the element's source index, so E7 is the element
// numbered 7 in document order. Tests that need no page call the helper functions directly and
// skip openPage.
class PageExplorerTest : public EditorTesting::EditorTest {
protected:
    // Runs the steps in the order they depend on each other: the page joins the project, the
    // project is shown, and a click on its node opens the window. Only then is there an editor to
    // wait for. It returns once the tree has its single root, so callers can read nodes at once.
    frmDocument& openPage(const QByteArray& html) {
        addPage(QStringLiteral("W0001"), QStringLiteral("Home"), QStringLiteral("index.htm"), html);
        showProject();
        clickNode(QStringLiteral("W0001P0001"));
        frmDocument* page = document(QStringLiteral("W0001P0001"));
        EXPECT_NE(page, nullptr);
        page->docDHTMLEditor->waitWhileBusy();
        // The page explorer lists the page once it has loaded.
        EXPECT_TRUE(HtmlTest::waitUntil([this] { return explorer()->topLevelItemCount() == 1; }));
        return *page;
    }

    QTreeWidget* explorer() const { return window->PageExplorerTree(); }

    // One line a node: its depth in blanks, key, text and picture number.
    QStringList nodes() const {
        // The iterator visits a parent before its children, so the lines come in the order the
        // tree shows them. Depth is found by climbing the parents: a node two levels down gets
        // four blanks.
        QStringList lines;
        for (QTreeWidgetItemIterator it(explorer()); *it; ++it) {
            int depth = 0;
            for (QTreeWidgetItem* up = (*it)->parent(); up; up = up->parent())
                ++depth;
            lines << QString(depth * 2, QLatin1Char(' ')) +
                         QStringLiteral("%1 %2 [%3]")
                             .arg((*it)->data(0, Platform::Ui::TreeWidgetView::KeyRole).toString(),
                                  (*it)->text(0))
                             .arg((*it)->data(0, TamselEditor::PageNodeImageRole).toInt());
        }
        return lines;
    }

    // Gives the first node with exactly this key, or null when the tree has none, so a caller can
    // also use it to check that an element is listed.
    QTreeWidgetItem* explorerNode(const QString& key) const {
        for (QTreeWidgetItemIterator it(explorer()); *it; ++it)
            if ((*it)->data(0, Platform::Ui::TreeWidgetView::KeyRole).toString() == key)
                return *it;
        return nullptr;
    }

    // The item is scrolled into sight first, because the click goes to a point in the viewport and
    // an item outside it could not be hit. A missing key fails the test and leaves only this
    // helper; the calling test runs on.
    void clickExplorerNode(const QString& key) {
        QTreeWidgetItem* item = explorerNode(key);
        ASSERT_NE(item, nullptr) << key.toStdString();
        explorer()->scrollToItem(item);
        QTest::mouseClick(explorer()->viewport(), Qt::LeftButton, {},
                          explorer()->visualItemRect(item).center());
    }
};

// The page of every kind the explorer names. Its elements in document order: HTML 0, HEAD 1,
// TITLE 2, SCRIPT 3, a comment 4, BODY 5, a comment 6, TABLE 7, TBODY 8, TR 9, TD 10, IMG 11,
// FORM 12, INPUT 13 to 15, SELECT 16, OPTION 17, TEXTAREA 18, A 19 to 22, DIV 23, IMG 24, P 25,
// SPAN 26.
QByteArray fixturePage(const QString& preview) {
    // The tests address elements by number, so an element or comment added here shifts every later
    // index. Comments take a number of their own, and so does the TBODY that the markup leaves
    // out. The argument is the preview folder, used for the link that points inside it.
    return QStringLiteral("<html><head><title>Shop</title><script language=\"JavaScript\">var a = 1;</script>"
                          "<!-- in the head --></head><body>\r\n"
                          "<!-- opening\r\nhours -->\r\n"
                          "<table id=\"prices\"><tr><td><img src=\"media/cake.jpg\"></td></tr></table>\r\n"
                          "<form name=\"order\"><input type=\"text\" name=\"qty\"><input type=\"checkbox\">"
                          "<input type=\"button\"><select name=\"size\"><option>S</option></select>"
                          "<textarea name=\"note\"></textarea></form>\r\n"
                          "<a href=\"file://%1\\sub\\page_2.htm\">inside</a>\r\n"
                          "<a href=\"http://example.com/shop\">outside</a>\r\n"
                          "<a name=\"top\"></a>\r\n"
                          "<a type=\"cvMerge\" name=\"Company\" href=\"x.htm\">ACME</a>\r\n"
                          "<div><img dynsrc=\"media/clip.avi\" "
                          "src=\"media/still.jpg\"><p><span>text</span></p></div>\r\n"
                          "</body></html>")
        .arg(preview)
        .toUtf8();
}

TEST_F(PageExplorerTest, ThePageIsListedWithKeysNestingPicturesAndTexts) {
    frmDocument& page = openPage(fixturePage(preview()));
    // Gaps in the keys are elements the explorer leaves out, such as TBODY 8, TD 10, OPTION 17 and
    // P 25. Their children move up to the nearest listed ancestor: image 11 sits under row 9, and
    // span 26 under DIV 23. The link into the preview folder is shown relative and with forward
    // slashes, while the outside link keeps its full address.
    const QStringList withoutComments{
        "E5 <BODY> [23]",
        "  E7 prices [50]",
        "    E9 <TR> [51]",
        "      E11 cake.jpg - media/ [41]",
        "  E12 order [28]",
        "    E13 qty [35]",
        "    E14 CHECKBOX [31]",
        "    E15 BUTTON [0]",
        "    E16 size [33]",
        "    E18 note [36]",
        "  E19 sub/page_2.htm [44]",
        "  E20 http://example.com/shop [44]",
        "  E21 top [24]",
        "  E22 Merge Variable 'Company' [20]",
        "  E23 DIV [27]",
        "    E24 still.jpg - media/ [53]",
        "    E26 <SPAN> [27]",
    };
    EXPECT_EQ(nodes(), withoutComments);
    for (const QString& key : {QStringLiteral("E5"), QStringLiteral("E9"), QStringLiteral("E23")})
        EXPECT_TRUE(explorerNode(key)->isExpanded()) << key.toStdString();

    // The tree is refreshed explicitly after the setting changes, and the same page then yields a
    // different list.
    Settings::instance().ShowCommentsInExplorer = true;
    TamselEditor::UpdatePageExplorer(QStringLiteral("W0001P0001"));
    QStringList withComments = withoutComments;
    // Only the comment inside the body appears; number 4 in the head stays out. Element 6 comes
    // before table 7, hence position 1, right after the body. The line break between its two words
    // is dropped from the text.
    withComments.insert(1, QStringLiteral("  E6 <!-- openinghours --> [25]"));
    EXPECT_EQ(nodes(), withComments);

    // A hidden explorer is left as it is.
    explorer()->hide();
    // The page changes while the explorer is already hidden, so the refresh that follows is one it
    // has to ignore. The list expected afterwards is therefore the old one.
    page.docDHTMLEditor->DOM()->body()->insertAdjacentHTML(QStringLiteral("beforeEnd"),
                                                           QStringLiteral("<hr>"));
    TamselEditor::UpdatePageExplorer(QStringLiteral("W0001P0001"));
    explorer()->show();
    EXPECT_EQ(nodes(), withComments);
    EXPECT_TRUE(errorLog().isEmpty()) << errorLog().toStdString();
}

TEST_F(PageExplorerTest, ANodeClickSelectsItsElementAndACommentOnlyScrolls) {
    // Set before the page opens, so that the first tree already holds the comment node E6 clicked
    // further down.
    Settings::instance().ShowCommentsInExplorer = true;
    frmDocument& page = openPage(fixturePage(preview()));
    Platform::Html::HtmlEditor& editor = *page.docDHTMLEditor;
    ASSERT_NE(explorerNode(QStringLiteral("E7")), nullptr);

    clickExplorerNode(QStringLiteral("E7"));
    ASSERT_TRUE(SelectedElement());
    EXPECT_EQ(SelectedElement()->sourceIndex(), 7);
    const Platform::Html::SelectionPtr selection = editor.DOM()->selection();
    // The table ends up selected as a text range whose parent is the table itself, so both the
    // selection type and the range are checked.
    EXPECT_EQ(selection->type(), QStringLiteral("Text"));
    const auto range = std::dynamic_pointer_cast<Platform::Html::TextRange>(selection->createRange());
    ASSERT_TRUE(range);
    EXPECT_EQ(range->parentElement()->tagName(), QStringLiteral("TABLE"));

    // The caret replaces the text selection left by the table click. Without this step the type
    // None below could not show that clicking a comment selects nothing in the page.
    HtmlTest::placeCaret(editor, editor.DOM()->all().item(20));
    clickExplorerNode(QStringLiteral("E6"));
    ASSERT_TRUE(SelectedElement());
    // The comment still becomes the shared selected element, recognised by its tag name "!",
    // although the page selection stays empty.
    EXPECT_EQ(SelectedElement()->tagName(), QStringLiteral("!"));
    EXPECT_EQ(editor.DOM()->selection()->type(), QStringLiteral("None"));

    // In the HTML view a click changes nothing.
    clickTab(page, 1200);
    // The form's node would make element 12 the selected one in the page view. Here the comment
    // from the previous click has to remain.
    clickExplorerNode(QStringLiteral("E12"));
    EXPECT_EQ(SelectedElement()->tagName(), QStringLiteral("!"));
}

TEST_F(PageExplorerTest, KindNamesOfElements) {
    frmDocument& page = openPage(fixturePage(preview()));
    const Platform::Html::ElementCollection all = page.docDHTMLEditor->DOM()->all();
    // Some pairs show which attribute decides. Anchor 22 has a name and an href, yet its type
    // makes it a merge variable, while 21 with only a name is a bookmark. Image 24 counts as video
    // through its dynsrc, unlike 11. An empty name is the expected answer for button 15 and DIV
    // 23.
    const struct {
        int index;
        const char* name;
    } cases[] = {{5, "Page"},
                 {6, "Comment"},
                 {7, "Table"},
                 {8, "Table"},
                 {9, "Table"},
                 {10, "Table Cell"},
                 {11, "Image"},
                 {12, "Form"},
                 {13, "Text Box"},
                 {14, "Checkbox"},
                 {15, ""},
                 {16, "List Box"},
                 {18, "Scrolling Textbox"},
                 {19, "Link"},
                 {21, "Bookmark"},
                 {22, "Merge Variable"},
                 {23, ""},
                 {24, "Video"},
                 {3, "Script"}};
    EXPECT_EQ(TamselEditor::GetElementTypeName(all.item(7)), QString()); // nothing selected yet
    // The function gives an empty name as long as no element is selected. The body stays selected
    // through the whole loop, so the names must come from the argument and not from the selection.
    SelectedElement() = all.item(5);
    for (const auto& c : cases)
        EXPECT_EQ(TamselEditor::GetElementTypeName(all.item(c.index)), QString::fromLatin1(c.name))
            << c.index;
}

TEST_F(PageExplorerTest, ElementLookUps) {
    frmDocument& page = openPage(fixturePage(preview()));
    Platform::Html::HtmlEditor& editor = *page.docDHTMLEditor;
    const Platform::Html::ElementCollection all = editor.DOM()->all();
    // Turns a null result into -1, which no element has as its index, so "not found" can be
    // compared like any other number.
    const auto indexOf = [](const ElementPtr& element) { return element ? element->sourceIndex() : -1; };

    // The explorer element before one, and the nearest of a tag at or before it.
    EXPECT_EQ(indexOf(TamselEditor::GetParentElement(editor, all.item(10))), 9);
    // From row 9 the answer is 7 and not 8, because TBODY is no explorer element and is passed
    // over.
    EXPECT_EQ(indexOf(TamselEditor::GetParentElement(editor, all.item(9))), 7);
    EXPECT_EQ(indexOf(TamselEditor::GetParentElement(editor, all.item(17), QStringLiteral("FORM"))), 12);
    // With a tag given, the search starts at the element itself, so a form is its own answer.
    EXPECT_EQ(indexOf(TamselEditor::GetParentElement(editor, all.item(12), QStringLiteral("FORM"))), 12);
    // The search runs backwards through document order, not up the ancestors: span 26 lies in no
    // link, yet the last anchor before it, 22, is found.
    EXPECT_EQ(indexOf(TamselEditor::GetParentElement(editor, all.item(26), QStringLiteral("A"))), 22);
    // The only table comes after the body, and the search does not look forward, so nothing is
    // found.
    EXPECT_EQ(indexOf(TamselEditor::GetParentElement(editor, all.item(5), QStringLiteral("TABLE"))), -1);
    EXPECT_EQ(indexOf(TamselEditor::GetParentElement(editor, nullptr)), -1);

    // The element a properties dialog acts on.
    editor.DOM()->body()->insertAdjacentHTML(
        QStringLiteral("beforeEnd"),
        QStringLiteral("<table><tr><td><p><b id=inner>x</b></p></td></tr></table>"
                       "<p id=outer>y</p>"));
    // The climb from the bold text passes its paragraph and stops at the table cell.
    const ElementPtr inner = HtmlTest::byId(editor, QStringLiteral("inner"));
    EXPECT_EQ(TamselEditor::GetValidElement(inner)->tagName(), QStringLiteral("TD"));
    // Three steps up from the bold text, through paragraph and cell, lead to the row. A row is not
    // accepted itself and gives its table.
    EXPECT_EQ(
        TamselEditor::GetValidElement(inner->parentElement()->parentElement()->parentElement())->tagName(),
        QStringLiteral("TABLE"));
    // This paragraph is in no table, so the climb ends at the root element.
    EXPECT_EQ(TamselEditor::GetValidElement(HtmlTest::byId(editor, QStringLiteral("outer")))->tagName(),
              QStringLiteral("HTML"));
    EXPECT_EQ(TamselEditor::GetValidElement(all.item(11)).get() == nullptr, false);
    EXPECT_EQ(TamselEditor::GetValidElement(nullptr), nullptr);
    EXPECT_TRUE(errorLog().isEmpty()) << errorLog().toStdString();
}

TEST_F(PageExplorerTest, InsertHTMLAtCursorPastesOverTheSelection) {
    frmDocument& page = openPage("<html><body><p id=p>one two</p></body></html>");
    Platform::Html::HtmlEditor& editor = *page.docDHTMLEditor;
    // findText narrows the range from the whole body to the word "two", and select makes that the
    // page's selection, which the insertion then replaces. The blank before the word is outside
    // the range and has to survive.
    const auto range = editor.DOM()->body()->createTextRange();
    ASSERT_TRUE(range->findText(QStringLiteral("two")));
    range->select();
    EXPECT_EQ(TamselEditor::InsertHTMLAtCursor(QStringLiteral("W0001P0001"), QStringLiteral("<b>2</b>")), 0);
    EXPECT_EQ(HtmlTest::byId(editor, QStringLiteral("p"))->innerHTML(), QStringLiteral("one <b>2</b>"));
    // No window for the key: nothing happens.
    EXPECT_EQ(TamselEditor::InsertHTMLAtCursor(QStringLiteral("W0001P0009"), QStringLiteral("<i>3</i>")), 0);
    // Zero came back for the unknown key just as for the successful insertion, so only the
    // unchanged page shows that nothing was inserted.
    EXPECT_EQ(HtmlTest::byId(editor, QStringLiteral("p"))->innerHTML(), QStringLiteral("one <b>2</b>"));
}

TEST_F(PageExplorerTest, SmallConversions) {
    // Only an empty key gives -1. A key without a readable number gives 0, the same as E0, so 0
    // alone does not prove that the key was well formed.
    for (const auto& [key, index] : {std::pair{"", -1}, {"E0", 0}, {"E12", 12}, {"Ex", 0}})
        EXPECT_EQ(TamselEditor::GetSourceIndexFromKey(QString::fromLatin1(key)), index) << key;
    // Sizes are matched as exact text: "8" gives 1, but "9" and " 8" with a leading blank both
    // give 0.
    for (const auto& [text, size] : {std::pair{"8", 1}, {"12", 3}, {"36", 7}, {"9", 0}, {" 8", 0}, {"", 0}})
        EXPECT_EQ(TamselEditor::PointSizeToFontSize(QString::fromLatin1(text)), size) << text;
    // Index 10 is the last one with a name; 11 and -1 lie outside the list and give an empty text.
    for (const auto& [index, name] :
         {std::pair{0, "Default"}, {1, "left"}, {10, "center"}, {11, ""}, {-1, ""}})
        EXPECT_EQ(TamselEditor::GetImageAlignName(static_cast<qint16>(index)), QString::fromLatin1(name))
            << index;
    // The tag comparison is case-sensitive, so "tr" is refused where "TR" is accepted. The "!"
    // stands for comments.
    for (const auto& [tag, listed] : {std::pair{"TR", true}, {"!", true}, {"TD", false}, {"tr", false}})
        EXPECT_EQ(TamselEditor::IsExplorerTag(QString::fromLatin1(tag)), listed) << tag;
}

TEST_F(PageExplorerTest, SourceCaptionsAreRelativeToTheCurrentPage) {
    // The folder is added before openPage, which shows the project, so it is part of the project
    // from the start.
    addFolder(QStringLiteral("W0001"), QStringLiteral("news"));
    openPage("<html><body></body></html>");
    // The file name comes first, then its folder as seen from index.htm in the preview root. A
    // file beside the page has no folder part, and an address outside the project keeps its full
    // path.
    const struct {
        QString source;
        const char* caption;
    } cases[] = {
        {preview() + QStringLiteral("/media/photo.jpg"), "photo.jpg - media/"},
        {preview() + QStringLiteral("/photo.jpg"), "photo.jpg"},
        {preview() + QStringLiteral("/news/media/a.gif"), "a.gif - news/media/"},
        {QStringLiteral("http://example.com/img/b.png"), "b.png - http://example.com/img/"},
        {QString(), ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TamselEditor::GetSourceCaption(c.source), QString::fromLatin1(c.caption))
            << c.source.toStdString();
}

TEST_F(PageExplorerTest, ANewProjectForgetsTheWaitingPageAndLeavesTheSystemClipboard) {
    QGuiApplication::clipboard()->setText(QStringLiteral("kept"));
    // Both clipboards are filled beforehand, so the checks can tell the one that is emptied from
    // the one that has to stay.
    TamselEditor::ClipboardPageFile() = preview() + QStringLiteral("/index.htm");
    TamselProject::InitNewProject(&project());
    EXPECT_TRUE(TamselEditor::ClipboardPageFile().isEmpty());
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("kept"));
}

TEST_F(PageExplorerTest, TheDialogModeIsOneByte) {
    TamselEditor::SetDialogMode(1);
    EXPECT_EQ(TamselEditor::GetDialogMode(), 1);
    // 255 is the largest value a byte holds, so 256 throws. The mode set before stays at 1, and a
    // later valid value is taken as usual.
    EXPECT_THROW(TamselEditor::SetDialogMode(256), Platform::ComError);
    EXPECT_EQ(TamselEditor::GetDialogMode(), 1);
    TamselEditor::SetDialogMode(2);
    EXPECT_EQ(TamselEditor::GetDialogMode(), 2);
}

// While keys come one after another the page explorer waits; once typing pauses it follows what
// the keys changed.
TEST_F(PageExplorerTest, KeyEditsReachTheExplorerOnceTypingPauses) {
    frmDocument& page = openPage("<html><head><title>Keys</title></head><body><p id=\"p\">Fresh bread "
                                 "<a href=\"menu.htm\">menu</a> daily</p>"
                                 "<p id=\"q\">Cakes</p></body></html>");
    Platform::Html::HtmlEditor& editor = *page.docDHTMLEditor;
    // Collects only the texts, without keys, so the comparison does not depend on source indexes.
    const auto texts = [this] {
        QStringList list;
        for (QTreeWidgetItemIterator it(explorer()); *it; ++it)
            list << (*it)->text(0);
        return list;
    };
    ASSERT_EQ(texts(), (QStringList{"<BODY>", "menu.htm"}));

    // The link goes with real keys: the caret behind it, Backspace until it is gone.
    QSignalSpy mouseUps(&editor, &Platform::Html::HtmlView::onmouseup);
    // The click gives the page keyboard focus. It goes to the other paragraph, and its mouse-up is
    // awaited through a spy created beforehand, so the signal cannot be missed.
    HtmlTest::click(editor, HtmlTest::byId(editor, QStringLiteral("q")));
    // The web view passes keyboard input to an inner widget, its focus proxy, so the key events
    // have to be sent there.
    QWidget* input = editor.view()->focusProxy();
    // The click has reached the page before the caret is placed, so it cannot move it after.
    ASSERT_TRUE(HtmlTest::waitUntil([&] { return mouseUps.count() > 0; }));
    HtmlTest::placeCaret(editor, HtmlTest::byId(editor, QStringLiteral("p")));
    QTest::keyClick(input, Qt::Key_End);
    // Ten presses are exactly enough: " daily" behind the link is six characters and "menu" is
    // four, which leaves "Fresh bread " in the paragraph.
    for (int i = 0; i < 10; ++i)
        QTest::keyClick(input, Qt::Key_Backspace);
    // The page is checked before the explorer, so a failure shows whether the keys or the refresh
    // went wrong.
    ASSERT_TRUE(HtmlTest::waitUntil([&] { return editor.DOM()->links().length() == 0; }));
    EXPECT_TRUE(HtmlTest::waitUntil([&] { return texts() == QStringList{"<BODY>"}; }));

    // Typed text changes nothing the explorer shows; the selected node follows the caret.
    QSignalSpy paused(page.findChild<QTimer*>(QStringLiteral("typingPause")), &QTimer::timeout);
    QTest::keyClicks(input, QStringLiteral("more"));
    EXPECT_TRUE(HtmlTest::waitUntil([&] {
        return HtmlTest::byId(editor, QStringLiteral("p"))->innerText().endsWith(QStringLiteral("more"));
    }));
    // The count is checked first because wait only notices signals that arrive after it is called,
    // and the pause may already be over by then.
    ASSERT_TRUE(paused.count() > 0 || paused.wait(TamselTest::PatienceMs))
        << "the refresh after typing paused ran";
    EXPECT_EQ(texts(), QStringList{"<BODY>"});
}

// File > New > Page with a blank page, while a page with elements is open: the page explorer
// shows the new page's tree once it has loaded, not the tree of the page before.
TEST_F(PageExplorerTest, ANewBlankPageShowsItsOwnTree) {
    openPage("<html><head><title>Shop</title></head><body><table id=\"prices\"><tr><td>Rye</td></tr>"
             "</table><a href=\"http://example.com/\">outside</a></body></html>");
    // The old tree must have more than one node, or the single node expected at the end would
    // prove nothing.
    ASSERT_GT(nodes().size(), 1);
    Settings::instance().TemplatesFolder = TamselTest::dataDir() + QStringLiteral("/templates");
    // The handler is set up before the menu is used, because the dialog is modal and has to be
    // answered while it is open. It finds the template by its text, so the order of the rows does
    // not matter.
    MenuClicks::WhenModal<TamselProject::frmProjectOpen> pick([](TamselProject::frmProjectOpen& dialog) {
        for (int row = 0; row < dialog.ItemCount(); ++row)
            if (dialog.ItemText(row) == QStringLiteral("Blank Page"))
                dialog.ClickItem(row);
        QTest::mouseClick(dialog.cmdOK[0], Qt::LeftButton);
    });
    ASSERT_TRUE(MenuClicks::choose(
        window->menuBar(), {QStringLiteral("&File"), QStringLiteral("&New"), QStringLiteral("&Page...")}));
    // Confirms that the dialog really appeared and was answered, before the test waits for the
    // page it creates.
    ASSERT_TRUE(pick.acted());
    ASSERT_TRUE(HtmlTest::waitUntil(
        [] { return TamselProject::GetCurrentPageKey() == QStringLiteral("W0001P0002"); }));
    frmDocument* blank = document(QStringLiteral("W0001P0002"));
    ASSERT_NE(blank, nullptr);
    blank->docDHTMLEditor->waitWhileBusy();
    // Counts all nodes and not just the top level: the previous page's tree also had a single
    // root, so a root count would be satisfied by the old tree.
    EXPECT_TRUE(HtmlTest::waitUntil([this] { return nodes().size() == 1; }))
        << nodes().join(QLatin1Char('\n')).toStdString();
    // Stops here if the wait ran out, since first() below needs a list that is not empty.
    ASSERT_EQ(nodes().size(), 1);
    EXPECT_TRUE(nodes().first().contains(QStringLiteral("<BODY>"))) << nodes().first().toStdString();
}

} // namespace
