// The Edit menu's Find and Replace dialog on a real page in the real main window, in the Normal
// view (the editing control's text ranges) and in the HTML view (the source box).
#include "ElementDialogFixture.h"
#include "Platform/Html/Document.h"
#include "Platform/Html/Element.h"
#include "Platform/Html/HtmlEditor.h"
#include "Platform/Html/RichTextBox.h"
#include "Platform/Html/Selection.h"
#include "Platform/Html/TextRange.h"
#include "Platform/Ui/ModalDialogs.h"
#include "core/ToolIds.h"
#include "dialogs/find/frmFindReplace.h"
#include "editor/frmDocument.h"
#include "mainwindow/frmMDIMain.h"
#include "project/ProjectItems.h"
#include "support/ActiveWindow.h"
#include "support/ToolPrinting.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

namespace Tool = TamselCore::Tool;

using Platform::Ui::vbOK;
using TamselDialogs::frmFindReplace;
using TamselEditor::frmDocument;

namespace {

constexpr int kFindNext = 0, kReplace = 1, kReplaceAll = 2;
const QString kMessage = QStringLiteral("Finished searching the page.");

class FindReplaceTest : public ElementDialogTesting::ElementDialogTest {
protected:
    void TearDown() override {
        if (frmFindReplace* dialog = frmFindReplace::Instance())
            dialog->close();
        deleteClosedWindows();
        ElementDialogTesting::ElementDialogTest::TearDown();
    }

    // The home page, open in the view.
    frmDocument& openIn(int view) {
        frmDocument& page = openHome("<html><body><p id=p>text</p></body></html>");
        if (view != 1)
            clickTab(page, view == 2 ? 1200 : 2000);
        EXPECT_EQ(page.CurrentViewState(), view);
        return page;
    }

    // Puts the text into the page: into its paragraph in the Normal view, into the source box
    // in the HTML view, as a user who typed it there.
    static void setText(frmDocument& page, const QString& text) {
        if (page.CurrentViewState() == 2)
            page.txtHTML->setText(text);
        else
            HtmlTest::byId(*page.docDHTMLEditor, QStringLiteral("p"))->setInnerText(text);
    }

    frmFindReplace& openDialog(TamselCore::ToolId tool, const QString& find) {
        window->MenuEdit(tool);
        frmFindReplace* dialog = frmFindReplace::Instance();
        EXPECT_NE(dialog, nullptr);
        EXPECT_TRUE(dialog->isVisible());
        dialog->activateWindow();
        dialog->txtFind->setFocus();
        QTest::keyClicks(dialog->txtFind, find);
        return *dialog;
    }

    // What the page shows selected, with the character that follows it ("" for no selection).
    static QString selectedMatch(frmDocument& page) {
        if (page.CurrentViewState() == 2) {
            const int start = page.txtHTML->SelStart();
            if (page.txtHTML->SelLength() == 0)
                return {};
            return page.txtHTML->Text().mid(start, page.txtHTML->SelLength() + 1);
        }
        const auto range = std::dynamic_pointer_cast<Platform::Html::TextRange>(
            page.docDHTMLEditor->DOM()->selection()->createRange());
        if (!range || range->text().isEmpty())
            return {};
        const auto wider = range->duplicate();
        wider->moveEnd(QStringLiteral("character"), 1);
        return wider->text();
    }

    // Presses the button; "MSG" when the press showed the end-of-search message, else the match.
    QString press(frmFindReplace& dialog, frmDocument& page, int button, bool messageExpected) {
        const auto asked = responder.asked().size();
        if (messageExpected)
            responder.expectMessage(vbOK, kMessage);
        QTest::mouseClick(dialog.cmdProcess[button], Qt::LeftButton);
        if (responder.asked().size() != asked)
            return QStringLiteral("MSG");
        return selectedMatch(page);
    }

    static QString pageText(frmDocument& page) {
        if (page.CurrentViewState() == 2)
            return page.txtHTML->Text();
        return HtmlTest::byId(*page.docDHTMLEditor, QStringLiteral("p"))->innerText();
    }
};

TEST_F(FindReplaceTest, FindNextWalksTheMatchesInBothViews) {
    // "cat" at the very start, at a line's start in the source, next to punctuation, and inside
    // a longer word.
    const QString text = QStringLiteral("cat. Cat,\ncat; concat!");
    struct Case {
        bool up, wholeWord, matchCase;
        QStringList walk;
    };
    const Case cases[] = {
        {false, false, false, {"cat.", "Cat,", "cat;", "cat!", "MSG", "cat."}},
        {true, false, false, {"cat!", "cat;", "Cat,", "cat.", "MSG", "cat!"}},
        {false, false, true, {"cat.", "cat;", "cat!", "MSG"}},
        {false, true, false, {"cat.", "Cat,", "cat;", "MSG", "cat."}},
        // Up after the match at the first character finds nothing more.
        {true, true, true, {"cat;", "cat.", "MSG", "cat;"}},
    };
    frmDocument& page = openIn(1);
    for (const int view : {1, 2}) {
        if (view == 2)
            clickTab(page, 1200);
        for (const Case& c : cases) {
            const std::string label = "view " + std::to_string(view) + ", up " + std::to_string(c.up) +
                                      ", whole " + std::to_string(c.wholeWord) + ", case " +
                                      std::to_string(c.matchCase);
            setText(page, text);
            frmFindReplace& dialog = openDialog(TamselCore::Tool::Find, QStringLiteral("cat"));
            dialog.cboDirection->setCurrentIndex(c.up ? 0 : 1);
            dialog.chkOption[0]->setChecked(c.wholeWord);
            dialog.chkOption[1]->setChecked(c.matchCase);
            QStringList walked;
            for (const QString& step : c.walk)
                walked << press(dialog, page, kFindNext, step == QLatin1String("MSG"));
            EXPECT_EQ(walked, c.walk) << label;
            EXPECT_EQ(pageText(page).simplified(), QString(text).simplified()) << label;
            dialog.close();
        }
    }
}

TEST_F(FindReplaceTest, ReplaceGoesOnBehindTheReplacementAndReplaceAllEnds) {
    frmDocument& page = openIn(1);
    for (const int view : {1, 2}) {
        const std::string label = "view " + std::to_string(view);
        if (view == 2)
            clickTab(page, 1200);
        // Replace without a match changes nothing in the Normal view; Find Next, Replace and Find
        // Next again skip what was written.
        setText(page, QStringLiteral("a, b. a!"));
        frmFindReplace& dialog = openDialog(TamselCore::Tool::Replace, QStringLiteral("a"));
        QTest::keyClicks(dialog.txtReplace, QStringLiteral("aa"));
        if (view == 1) {
            EXPECT_EQ(press(dialog, page, kReplace, false), QString()) << label;
            EXPECT_EQ(pageText(page), QStringLiteral("a, b. a!")) << label;
        }
        EXPECT_EQ(press(dialog, page, kFindNext, false), QStringLiteral("a,")) << label;
        press(dialog, page, kReplace, false);
        EXPECT_EQ(pageText(page).simplified(), QStringLiteral("aa, b. a!")) << label;
        EXPECT_EQ(press(dialog, page, kFindNext, false), QStringLiteral("a!")) << label;

        // Replace All doubles each "a" that was there once and ends: silently in the Normal view,
        // with the message in the HTML view, which it marks edited.
        dialog.txtFind->clear();
        QTest::keyClicks(dialog.txtFind, QStringLiteral("a"));
        press(dialog, page, kReplaceAll, view == 2);
        EXPECT_EQ(pageText(page).simplified(), QStringLiteral("aaaa, b. aa!")) << label;
        if (view == 2) {
            EXPECT_EQ(page.txtHTML->property("Tag").toString(), QStringLiteral("1"));
        }
        // It works again after a search reached the end.
        dialog.txtReplace->setText(QStringLiteral("x"));
        press(dialog, page, kReplaceAll, view == 2);
        EXPECT_EQ(pageText(page).simplified(), QStringLiteral("xxxx, b. xx!")) << label;
        dialog.close();
    }
}

TEST_F(FindReplaceTest, LayoutAndButtonsFollowTheCommandAndTheFindText) {
    openIn(1);
    window->MenuEdit(Tool::Find);
    frmFindReplace* dialog = frmFindReplace::Instance();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Find"));
    EXPECT_TRUE(dialog->txtReplace->isHidden());
    EXPECT_TRUE(dialog->cmdProcess[kReplaceAll]->isHidden());
    EXPECT_TRUE(dialog->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_EQ(dialog->parentWidget(), nullptr);
    EXPECT_EQ(dialog->cboDirection->currentText(), QStringLiteral("Down"));

    // Only blanks: nothing to search, Cancel is the default; a typed character enables the search.
    dialog->activateWindow();
    ASSERT_TRUE(TamselTest::makeActiveWindow(dialog));
    dialog->txtFind->setFocus();
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("  "));
    EXPECT_FALSE(dialog->cmdProcess[kFindNext]->isEnabled());
    EXPECT_FALSE(dialog->cmdProcess[kReplace]->isEnabled());
    EXPECT_TRUE(dialog->cmdProcess[3]->isDefault());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_T);
    EXPECT_TRUE(dialog->cmdProcess[kFindNext]->isEnabled());
    EXPECT_TRUE(dialog->cmdProcess[kReplaceAll]->isEnabled());
    EXPECT_TRUE(dialog->cmdProcess[kFindNext]->isDefault());

    // Replace on the open dialog brings the replace row back, on the same dialog.
    window->MenuEdit(Tool::Replace);
    EXPECT_EQ(frmFindReplace::Instance(), dialog);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Replace"));
    EXPECT_FALSE(dialog->txtReplace->isHidden());
    EXPECT_FALSE(dialog->cmdProcess[kReplaceAll]->isHidden());
    EXPECT_EQ(dialog->txtFind->text(), QStringLiteral("  t"));

    // Cancel closes it; the next command makes a fresh one.
    QTest::mouseClick(dialog->cmdProcess[3], Qt::LeftButton);
    EXPECT_TRUE(HtmlTest::waitUntil([] { return frmFindReplace::Instance() == nullptr; }));
    window->MenuEdit(Tool::Replace);
    ASSERT_NE(frmFindReplace::Instance(), nullptr);
    EXPECT_TRUE(frmFindReplace::Instance()->txtFind->text().isEmpty());
}

TEST_F(FindReplaceTest, PreviewNoPageAndAClosedSearchedPage) {
    // Two pages with the word; the search on the second page, then that page closed: the next
    // press starts over on the page that is active then.
    frmDocument& home = openIn(1);
    setText(home, QStringLiteral("two; and two"));
    addPage(QStringLiteral("W0001"), QStringLiteral("Menu"), QStringLiteral("menu.htm"),
            "<html><body><p>one two, two</p></body></html>");
    showProject();
    clickNode(QStringLiteral("W0001P0002"));
    frmDocument* menu = document(QStringLiteral("W0001P0002"));
    ASSERT_NE(menu, nullptr);
    menu->docDHTMLEditor->waitWhileBusy();
    frmFindReplace& dialog = openDialog(TamselCore::Tool::Find, QStringLiteral("two"));
    EXPECT_EQ(press(dialog, *menu, kFindNext, false), QStringLiteral("two,"));
    closeWindow(*menu);
    deleteClosedWindows();
    ASSERT_EQ(TamselProject::GetCurrentPageKey(), kHome);
    EXPECT_EQ(press(dialog, home, kFindNext, false), QStringLiteral("two;"));

    // The Preview view: the buttons do nothing (no message even though the search would end).
    clickTab(home, 2000);
    ASSERT_EQ(home.CurrentViewState(), 3);
    const auto asked = responder.asked().size();
    for (int i = 0; i < 3; ++i)
        press(dialog, home, kFindNext, false);
    press(dialog, home, kReplaceAll, false);
    EXPECT_EQ(responder.asked().size(), asked);
    clickTab(home, 0);
    EXPECT_EQ(pageText(home), QStringLiteral("two; and two"));

    // No page open: nothing either.
    closeWindow(home);
    deleteClosedWindows();
    ASSERT_TRUE(TamselProject::GetCurrentPageKey().isEmpty());
    for (const int button : {kFindNext, kReplace, kReplaceAll})
        QTest::mouseClick(dialog.cmdProcess[button], Qt::LeftButton);
    EXPECT_EQ(responder.asked().size(), asked);
    EXPECT_TRUE(errorLog().isEmpty()) << errorLog().toStdString();
}

} // namespace
