// The special characters dialog on a real page: its two tables, characters going in as text,
// and the caret after what was inserted once the dialog is closed.
#include "ElementDialogRun.h"

#include "dialogs/element/frmCharacter.h"
#include "support/WaitUntil.h"

#include <QPushButton>
#include <QTabBar>
#include <QTreeWidget>

using ElementDialogTesting::runDialog;
using TamselDialogs::frmCharacter;
using TamselEditor::SetDialogMode;

namespace {

class CharacterDialogTest : public ElementDialogTesting::ElementDialogTest {
protected:
    // Picks a row by its description in column 1; column 0 holds the character itself. A failed
    // assertion leaves only this helper, and the caller goes on.
    static void selectRow(frmCharacter& dialog, const QString& description) {
        const QList<QTreeWidgetItem*> rows =
            dialog.lvwCharacters->findItems(description, Qt::MatchExactly, 1);
        ASSERT_EQ(rows.size(), 1) << description.toStdString();
        dialog.lvwCharacters->setCurrentItem(rows[0]);
    }
};

TEST_F(CharacterDialogTest, TabsShowTheirTablesWithoutAccumulating) {
    frmCharacter dialog;
    // The first tab comes up twice, so rows left over from an earlier visit would show: the third
    // case must again give 29 rows, not 29 more on top of the 62.
    const struct {
        int tab;
        int rows;
        const char* first;
        const char* last;
    } cases[] = {
        {0, 29, "\xc2\xa1", "\xc2\xa6"},
        {1, 62, "\xc3\x80", "\xc3\xbf"},
        {0, 29, "\xc2\xa1", "\xc2\xa6"},
    };
    for (const auto& c : cases) {
        dialog.tabsMain->setCurrentIndex(c.tab);
        // Ends the test on a wrong count, because the last row is then looked up by that number
        // and would be null if the table were shorter.
        ASSERT_EQ(dialog.lvwCharacters->topLevelItemCount(), c.rows) << c.tab;
        EXPECT_EQ(dialog.lvwCharacters->topLevelItem(0)->text(0), QString::fromUtf8(c.first));
        EXPECT_EQ(dialog.lvwCharacters->topLevelItem(c.rows - 1)->text(0), QString::fromUtf8(c.last));
    }
    // The trade mark sign comes from the Windows-1252 code page.
    EXPECT_EQ(dialog.lvwCharacters->findItems(QStringLiteral("Trademark"), Qt::MatchExactly, 1)[0]->text(0),
              QString(QChar(0x2122)));
}

// Replaces the selected "b" with three characters in one run of the dialog, then types in the page
// to find where the caret is.
TEST_F(CharacterDialogTest, InsertsAsTextAndLeavesTheCaretAfterTheLastCharacter) {
    TamselEditor::frmDocument& page = openHome("<html><body><p id=p>ab</p></body></html>");
    selectText(page, QStringLiteral("b"));
    SetDialogMode(1);
    frmCharacter dialog;
    runDialog<frmCharacter>(dialog, [](frmCharacter& shown) {
        // The less-than sign comes first because it would be taken for markup if it were inserted
        // as HTML.
        selectRow(shown, QStringLiteral("Less Than"));
        QTest::mouseClick(shown.cmdOK[0], Qt::LeftButton);
        selectRow(shown, QStringLiteral("Copyright"));
        QTest::mouseClick(shown.cmdOK[0], Qt::LeftButton);
        EXPECT_TRUE(shown.isVisible());
        // A double click inserts too.
        const QTreeWidgetItem* row = shown.lvwCharacters->currentItem();
        QWidget* viewport = shown.lvwCharacters->viewport();
        // The row's rectangle is in viewport coordinates, so the mouse events go to the viewport
        // and not to the list.
        const QPoint at = shown.lvwCharacters->visualItemRect(row).center();
        QTest::mouseClick(viewport, Qt::LeftButton, Qt::NoModifier, at);
        QTest::mouseDClick(viewport, Qt::LeftButton, Qt::NoModifier, at);
        // Two button clicks and one double click make 3; the single click before the double click
        // only selects.
        EXPECT_EQ(shown.InsertCount(), 3);
        QTest::mouseClick(shown.cmdOK[1], Qt::LeftButton);
    });
    const Platform::Html::ElementPtr paragraph = HtmlTest::byId(*page.docDHTMLEditor, QStringLiteral("p"));
    EXPECT_EQ(paragraph->innerText(), QStringLiteral("a<\u00a9\u00a9"));
    EXPECT_EQ(paragraph->children().length(), 0);
    // The page has the focus back and typing goes on after the third character.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get(), TamselTest::PatienceMs));
    // The focus may sit on the editor's view or on a widget inside it, and it returns some time
    // after the dialog closes. The key press below needs a focused widget, so the test stops here
    // without one.
    ASSERT_TRUE(HtmlTest::waitUntil([&] {
        QWidget* view = page.docDHTMLEditor->view();
        QWidget* focus = QApplication::focusWidget();
        return focus && (focus == view || view->isAncestorOf(focus));
    }));
    // Sent to whatever has the focus, not to the view directly, so it also proves that the user
    // could go on typing.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_X);
    // The paragraph is looked up afresh on each try until the typed letter has reached the page.
    EXPECT_TRUE(HtmlTest::waitUntil([&] {
        return HtmlTest::byId(*page.docDHTMLEditor, QStringLiteral("p"))->innerText() ==
               QStringLiteral("a<\u00a9\u00a9x");
    }));
}

} // namespace
