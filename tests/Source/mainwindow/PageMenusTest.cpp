// The Edit, Format and Tools menus over a page in the real main window, chosen through the menu
// bar: in the HTML view the Edit commands act on the source box and the Format commands are
// disabled; Verify Links with nothing to verify says why.
#include "EditorPaneTest.h"
#include "Platform/Html/RichTextBox.h"
#include "Platform/Ui/CommandBand.h"
#include "Platform/Ui/CommandBar.h"
#include "Platform/Ui/CommandTool.h"
#include "core/BarTools.h"
#include "core/ToolIds.h"
#include "dialogs/links/frmVerifyLinks.h"
#include "editor/frmDocument.h"
#include "mainwindow/frmMDIMain.h"
#include "support/EditorFixture.h"
#include "support/HtmlTestSupport.h"
#include "support/ToolPrinting.h"

#include "MenuClicks.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>

namespace Tool = TamselCore::Tool;
using HtmlTest::waitUntil;
using TamselCore::FindTool;
using TamselEditor::frmDocument;

using MainWindowTesting::kHome;
using MainWindowTesting::kSite;

namespace {

// Fixture for the menu tests. It puts a page into the site, opens it in the main window and sets
// up the selection or caret in the source box with real mouse events, so that the menu commands
// meet the state a user would leave.
class PageMenusTest : public MainWindowTesting::EditorPaneTest {
protected:
    // The page is added before the project is shown, and only then opened by a click. The result
    // can be null as far as the callers know, so each asserts on it.
    frmDocument* openHome(const QByteArray& body) {
        addPage(kSite, QStringLiteral("Home"), QStringLiteral("index.htm"),
                "<html><head><title>Home</title></head>\r\n<body>" + body + "</body></html>");
        showProject();
        return openByClick(kHome);
    }

    // Selects the word in the source box with a double click on it.
    static void selectWord(Platform::Html::RichTextBox& box, const QString& word) {
        // The first match counts, so a word must not occur earlier in the source, markup included.
        const int at = static_cast<int>(box.toPlainText().indexOf(word));
        ASSERT_GE(at, 0) << word.toStdString();
        QTextCursor inWord(box.document());
        // One character in lies inside the word: for Rye in "<p>Rye</p>" the match is at 3 and the
        // click falls at 4, between R and y. At the match itself the double click would land on
        // the border with the tag.
        inWord.setPosition(at + 1);
        // cursorRect gives viewport coordinates, so the event goes to the viewport and not to the
        // box.
        QTest::mouseDClick(box.viewport(), Qt::LeftButton, {}, box.cursorRect(inWord).center());
        ASSERT_EQ(box.textCursor().selectedText(), word);
    }
    // Puts the caret before the word with a click.
    static void clickBefore(Platform::Html::RichTextBox& box, const QString& word) {
        const int at = static_cast<int>(box.toPlainText().indexOf(word));
        ASSERT_GE(at, 0) << word.toStdString();
        QTextCursor before(box.document());
        before.setPosition(at);
        QTest::mouseClick(box.viewport(), Qt::LeftButton, {}, box.cursorRect(before).center());
        // This also proves that a selection left by an earlier case is gone, which the disabled
        // Cut and Delete cases depend on.
        ASSERT_FALSE(box.textCursor().hasSelection());
    }
};

// Each Edit entry chosen from the menu bar over the HTML view, on a word of its own.
TEST_F(PageMenusTest, EditCommandsActOnTheSourceBoxInTheHtmlView) {
    frmDocument* page =
        openHome("<p>Rye</p>\r\n<p>Oat</p>\r\n<p>Spelt</p>\r\n<p>Wheat</p>\r\n<p>Barley</p>\r\n"
                 "<p>Millet</p>\r\n<p>Corn</p>");
    ASSERT_NE(page, nullptr);
    clickTab(*page, 1200);
    // The box is used only once the view state reads 2. Each case checks the same value at its
    // end, to show that the command did not leave this view.
    ASSERT_TRUE(waitUntil([&] { return page->CurrentViewState() == 2; }));
    Platform::Html::RichTextBox& box = *page->txtHTML;
    QClipboard& clipboard = *QGuiApplication::clipboard();

    enum Prepare { SelectWord, CaretOnly, TypeOverWord, TypeThenUndoKey };
    // The cases share one document and run in order, so each editing case has its own word. Barley
    // can serve twice because neither of its cases changes the source.
    const struct {
        const char* entry;
        const char* word;
        Prepare prepare;
        // Set anew for every case. Where "before" is still there afterwards, as with Delete, the
        // command left the clipboard alone.
        const char* clipboardBefore;
        bool enabled;
        const char* sourceAfter; // a line the source holds afterwards
        const char* clipboardAfter;
    } cases[] = {
        {"&Copy", "Rye", SelectWord, "before", true, "<p>Rye</p>", "Rye"},
        {"C&ut", "Oat", SelectWord, "before", true, "<p></p>", "Oat"},
        {"&Paste", "Spelt", SelectWord, "Emmer", true, "<p>Emmer</p>", "Emmer"},
        {"&Delete", "Wheat", SelectWord, "before", true, "<p></p>", "before"},
        {"C&ut", "Barley", CaretOnly, "before", false, "<p>Barley</p>", "before"},
        {"&Delete", "Barley", CaretOnly, "before", false, "<p>Barley</p>", "before"},
        {"U&ndo", "Millet", TypeOverWord, "before", true, "<p>Millet</p>", "before"},
        {"&Redo", "Corn", TypeThenUndoKey, "before", true, "<p>X</p>", "before"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.entry) + " " + c.word);
        clipboard.setText(QString::fromLatin1(c.clipboardBefore));
        const QString word = QString::fromLatin1(c.word);
        if (c.prepare == CaretOnly) {
            clickBefore(box, word);
        } else {
            selectWord(box, word);
        }
        if (c.prepare == TypeOverWord || c.prepare == TypeThenUndoKey) {
            // The word is still selected, so the X replaces it: "<p>Millet</p>" becomes
            // "<p>X</p>".
            QTest::keyClicks(&box, QStringLiteral("X"));
            ASSERT_TRUE(box.toPlainText().contains(QStringLiteral("<p>X</p>")));
        }
        if (c.prepare == TypeThenUndoKey) {
            // Undoing by key leaves something to redo, so the menu is used for Redo alone.
            QTest::keyClick(&box, Qt::Key_Z, Qt::ControlModifier);
            ASSERT_TRUE(box.toPlainText().contains(QStringLiteral("<p>Corn</p>")));
        }
        // Taken after the preparation, so that only the menu command can make a difference between
        // the two texts.
        const QString before = box.toPlainText();
        EXPECT_EQ(
            MenuClicks::choose(window->menuBar(), {QStringLiteral("&Edit"), QString::fromLatin1(c.entry)}),
            c.enabled);
        const QString after = box.toPlainText();
        EXPECT_TRUE(after.contains(QString::fromLatin1(c.sourceAfter))) << after.toStdString();
        EXPECT_EQ(clipboard.text(), QString::fromLatin1(c.clipboardAfter));
        // Finding the expected line is not enough here, since a change elsewhere in the source
        // would go unnoticed.
        if (!c.enabled || QLatin1String(c.entry) == QLatin1String("&Copy")) {
            EXPECT_EQ(after, before) << "the source is as it was";
        }
        EXPECT_EQ(page->CurrentViewState(), 2);
    }

    // Select All selects the whole source.
    clickBefore(box, QStringLiteral("Rye"));
    ASSERT_TRUE(
        MenuClicks::choose(window->menuBar(), {QStringLiteral("&Edit"), QStringLiteral("Select &All")}));
    const QTextCursor all = box.textCursor();
    EXPECT_EQ(all.selectionStart(), 0);
    // characterCount includes the final paragraph separator, which a cursor cannot pass. An empty
    // document counts 1 and its selection ends at 0.
    EXPECT_EQ(all.selectionEnd(), box.document()->characterCount() - 1);

    // The Format menu and toolbar offer nothing the source box could take.
    QMenu* format = MenuClicks::open(window->menuBar(), {QStringLiteral("F&ormat")});
    ASSERT_NE(format, nullptr);
    QStringList enabled;
    QList<QMenu*> menus{format};
    // Walks the submenus through a queue. Appending to it inside the loop is sound because the
    // loop runs over the list of actions, not over the queue. An entry that opens a submenu is not
    // collected itself, only the entries below it.
    while (!menus.isEmpty()) {
        for (QAction* action : menus.takeFirst()->actions()) {
            if (action->menu())
                menus << action->menu();
            else if (action->isVisible() && !action->isSeparator() && action->isEnabled())
                enabled << action->text();
        }
    }
    format->close();
    EXPECT_EQ(enabled, QStringList()) << "Format entries enabled in the HTML view";
    EXPECT_FALSE(FindTool(window->barMain->band(QStringLiteral("Format")), Tool::Bold)->enabled());
}

// Verify Links acts on the open pages: with none, or with pages that hold no link to a Web
// address, the dialog says why it has nothing to verify.
TEST_F(PageMenusTest, VerifyLinksWithNothingToVerifySaysWhy) {
    // Gives the about.htm link in the second case a page of the site to point to.
    addPage(kSite, QStringLiteral("About"), QStringLiteral("about.htm"),
            "<html><head><title>About</title></head><body><p>About</p></body></html>");
    showProject();
    const struct {
        bool pageOpen;
        const char* said;
    } cases[] = {
        {false,
         "There is nothing to verify: no page is open. Links are verified in the pages that are open."},
        {true, "There is nothing to verify: the open pages hold no links to Web addresses."},
    };
    // The order matters: the first case needs that no page is open, and the second opens one.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.said);
        if (c.pageOpen) {
            // One link is relative and the other is a fragment, so the page has links but none to
            // a Web address.
            ASSERT_NE(openHome("<p><a href=\"about.htm\">About</a> <a href=\"#top\">Top</a></p>"), nullptr);
        }
        QString said;
        // Starts as true so that the check below fails if the handler never runs.
        bool canVerify = true;
        // Set up before the menu is chosen, because a modal dialog holds up the caller until it
        // closes. The handler copies what the checks need and then clicks the second button to end
        // the dialog.
        MenuClicks::WhenModal<TamselDialogs::frmVerifyLinks> when([&](TamselDialogs::frmVerifyLinks& shown) {
            said = shown.lblDesc->text();
            canVerify = shown.cmdProcess[0]->isEnabled();
            QTest::mouseClick(shown.cmdProcess[1], Qt::LeftButton);
        });
        ASSERT_TRUE(MenuClicks::choose(window->menuBar(),
                                       {QStringLiteral("&Tools"), QStringLiteral("&Verify Links...")}));
        EXPECT_TRUE(when.acted());
        EXPECT_EQ(said, QString::fromLatin1(c.said));
        EXPECT_FALSE(canVerify);
    }
}

} // namespace
