// The marquee dialog on a real page: the MARQUEE it builds, its text as text, the controls it
// fills from a marquee, and an edit that changes the text only when the user did.
#include "ElementDialogRun.h"

#include "Platform/Ui/ModalDialogs.h"
#include "dialogs/element/frmElementMarquee.h"
#include "editor/SelectedElement.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

using ElementDialogTesting::elementsOf;
using ElementDialogTesting::runDialog;
using Platform::Html::ElementPtr;
using TamselDialogs::frmElementMarquee;
using TamselEditor::SelectedElement;
using TamselEditor::SetDialogMode;

namespace {

class ElementMarqueeTest : public ElementDialogTesting::ElementDialogTest {
protected:
    // Being static, it can be passed by name to runDialog as well as called from inside another
    // function.
    static void clickOK(frmElementMarquee& shown) { QTest::mouseClick(shown.cmdOK[0], Qt::LeftButton); }
};

// These rows check the string from HTML() only. Loop is written just when Continuous is unticked,
// and the text is escaped on its way into the string.
TEST_F(ElementMarqueeTest, BuildsTheMarqueeFromItsControls) {
    const struct {
        const char* what;
        std::function<void(frmElementMarquee&)> set;
        const char* html;
    } cases[] = {
        {"defaults", [](frmElementMarquee&) {},
         "<MARQUEE behavior=Scroll direction=Left scrolldelay=90 scrollamount=5 width=100% height=20>Hello"
         "</MARQUEE>\r\n"},
        {"ten times", [](frmElementMarquee& d) { d.chkContinuous->setChecked(false); },
         "<MARQUEE behavior=Scroll direction=Left scrolldelay=90 scrollamount=5 width=100% height=20 loop=10>"
         "Hello</MARQUEE>\r\n"},
        {"no height, text with markup characters",
         [](frmElementMarquee& d) {
             // The second size box is the height. Emptying it leaves the attribute out, as an
             // empty width does for the line.
             d.txtSize[1]->clear();
             d.txtText->setPlainText(QStringLiteral("a<b & c"));
         },
         "<MARQUEE behavior=Scroll direction=Left scrolldelay=90 scrollamount=5 width=100%>a&lt;b &amp; c"
         "</MARQUEE>\r\n"},
    };
    for (const auto& c : cases) {
        frmElementMarquee dialog;
        // The text is set before the row's own changes, so the last row can replace Hello with its
        // own.
        dialog.txtText->setPlainText(QStringLiteral("Hello"));
        c.set(dialog);
        EXPECT_EQ(dialog.HTML(), QString::fromLatin1(c.html)) << c.what;
    }
    frmElementMarquee dialog;
    // The repeat box follows the Continuous tick: it is off while the marquee runs without end,
    // and unticking makes it usable with 10 already in it.
    EXPECT_FALSE(dialog.txtRepeat->isEnabled());
    dialog.chkContinuous->setChecked(false);
    EXPECT_TRUE(dialog.txtRepeat->isEnabled());
    EXPECT_EQ(dialog.txtRepeat->text(), QStringLiteral("10"));
}

// An amount above 100 is named with its range at OK, never cut to 100 behind the user's back.
TEST_F(ElementMarqueeTest, InsertedTextReachesThePageAsTextAndAnAmountOutOfRangeIsNamed) {
    TamselEditor::frmDocument& page = openHome("<html><body><p id=p>one two</p></body></html>");
    selectText(page, QStringLiteral("two"));
    SetDialogMode(1);
    frmElementMarquee dialog;
    EXPECT_EQ(
        runDialog<frmElementMarquee>(
            dialog,
            [this](frmElementMarquee& shown) {
                // The second movement box is the amount, which the page receives as scrollamount;
                // the first is the delay.
                ASSERT_TRUE(ElementDialogTesting::focusOn(shown.txtMovement[1]));
                shown.txtMovement[1]->selectAll();
                // Only the digits get in, so "2-5,0" becomes 250. That is above the limit of 100
                // and sets up the refusal at OK.
                QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("2-5,0"));
                // Leaving the box must not correct the number: 250 is still there after Tab, and
                // the range is checked only at OK.
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                EXPECT_EQ(shown.txtMovement[1]->text(), QStringLiteral("250"));
                ASSERT_TRUE(ElementDialogTesting::focusOn(shown.txtText));
                QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("a<b"));
                responder.expectMessage(
                    Platform::Ui::vbOK,
                    QStringLiteral("The field 'Amount' in 'Movement' takes a whole number from 1 to 100."));
                clickOK(shown);
                responder.verifyAndReset();
                ASSERT_TRUE(shown.isVisible());
                // The focus goes back to the field that was named, although the text box had it
                // last.
                EXPECT_EQ(shown.focusWidget(), shown.txtMovement[1]);
                // Nothing is selected by hand here. The typed 100 can only replace the 250 if the
                // refusal left the old number selected; otherwise the scrollamount checked below
                // would not be 100.
                QTest::keyClicks(shown.txtMovement[1], QStringLiteral("100"));
                clickOK(shown);
            }),
        QDialog::Accepted);
    const QList<ElementPtr> marquees = elementsOf(page, "MARQUEE");
    ASSERT_EQ(marquees.size(), 1);
    EXPECT_EQ(marquees[0]->innerText(), QStringLiteral("a<b"));
    // No child element means that "a<b" arrived as plain characters and did not open a B tag.
    EXPECT_EQ(marquees[0]->children().length(), 0);
    EXPECT_EQ(marquees[0]->getAttribute(QStringLiteral("scrollamount")), QStringLiteral("100"));
}

TEST_F(ElementMarqueeTest, EditFillsFromTheMarquee) {
    TamselEditor::frmDocument& page =
        openHome("<html><body><marquee id=a width=50% height=\"\" loop=-1 behavior=SLIDE direction=sideways>"
                 "x</marquee><marquee id=b width=30 loop=3 scrolldelay=7>y</marquee></body></html>");
    // The unit columns are list positions: 0 for a plain number, 1 for per cent. Marquee a has an
    // empty height and b has none, and both show 100 with unit 0, not the 20 of a new marquee. A
    // loop of -1 ticks Continuous and leaves the repeat box empty, while 3 unticks it and is
    // shown. SLIDE finds the entry Slide whatever its case, and a missing behavior stays at
    // Scroll. A missing delay gives an empty box instead of the usual 90.
    const struct {
        const char* id;
        const char* width;
        int widthUnit;
        const char* height;
        int heightUnit;
        bool continuous;
        const char* repeat;
        const char* behavior;
        const char* delay;
    } cases[] = {
        {"a", "50", 1, "100", 0, true, "", "Slide", ""},
        {"b", "30", 0, "100", 0, false, "3", "Scroll", "7"},
    };
    for (const auto& c : cases) {
        frmElementMarquee dialog;
        dialog.FillFrom(HtmlTest::byId(*page.docDHTMLEditor, QString::fromLatin1(c.id)));
        EXPECT_EQ(dialog.txtSize[0]->text(), QString::fromLatin1(c.width)) << c.id;
        EXPECT_EQ(dialog.cboUnits[0]->currentIndex(), c.widthUnit) << c.id;
        EXPECT_EQ(dialog.txtSize[1]->text(), QString::fromLatin1(c.height)) << c.id;
        EXPECT_EQ(dialog.cboUnits[1]->currentIndex(), c.heightUnit) << c.id;
        EXPECT_EQ(dialog.chkContinuous->isChecked(), c.continuous) << c.id;
        EXPECT_EQ(dialog.txtRepeat->isEnabled(), !c.continuous) << c.id;
        EXPECT_EQ(dialog.txtRepeat->text(), QString::fromLatin1(c.repeat)) << c.id;
        EXPECT_EQ(dialog.cboBehavior->currentText(), QString::fromLatin1(c.behavior)) << c.id;
        // A direction that is no entry keeps the loaded one.
        EXPECT_EQ(dialog.cboDirection->currentText(), QStringLiteral("Left")) << c.id;
        EXPECT_EQ(dialog.txtMovement[0]->text(), QString::fromLatin1(c.delay)) << c.id;
    }
}

TEST_F(ElementMarqueeTest, EditChangesTheTextOnlyWhenTheUserDid) {
    TamselEditor::frmDocument& page = openHome("<html><body><marquee id=k class=c>keep <b>bold</b></marquee>"
                                               "<marquee id=t>old</marquee></body></html>");
    // Mode 2 holds for both edits below; each one sets its own selected element before filling a
    // dialog.
    SetDialogMode(2);
    // Untouched text: the markup inside stays; the attributes are set, the others kept.
    SelectedElement() = HtmlTest::byId(*page.docDHTMLEditor, QStringLiteral("k"));
    frmElementMarquee keep;
    keep.FillFrom(SelectedElement());
    // This changes an attribute and leaves the text box alone, so the attributes have to be
    // written without the content being written too.
    keep.chkContinuous->setChecked(false);
    EXPECT_EQ(runDialog<frmElementMarquee>(keep, clickOK), QDialog::Accepted);
    const ElementPtr kept = HtmlTest::byId(*page.docDHTMLEditor, QStringLiteral("k"));
    // The text box holds plain text, so writing it back would have lost the bold element. The
    // markup survives only because an unchanged text is not written.
    EXPECT_EQ(kept->innerHTML(), QStringLiteral("keep <b>bold</b>"));
    EXPECT_EQ(kept->getAttribute(QStringLiteral("class")), QStringLiteral("c"));
    EXPECT_EQ(kept->getAttribute(QStringLiteral("loop")), QStringLiteral("10"));
    // The marquee had no behavior of its own; OK writes the one that the dialog shows.
    EXPECT_EQ(kept->getAttribute(QStringLiteral("behavior")), QStringLiteral("Scroll"));
    // A new text reaches the page, as text.
    SelectedElement() = HtmlTest::byId(*page.docDHTMLEditor, QStringLiteral("t"));
    frmElementMarquee change;
    change.FillFrom(SelectedElement());
    // Setting the text from code counts as a change just as typing does.
    change.txtText->setPlainText(QStringLiteral("new <i>"));
    EXPECT_EQ(runDialog<frmElementMarquee>(change, clickOK), QDialog::Accepted);
    const ElementPtr changed = HtmlTest::byId(*page.docDHTMLEditor, QStringLiteral("t"));
    EXPECT_EQ(changed->innerText(), QStringLiteral("new <i>"));
    // The "<i>" stays as characters; had it been read as markup, there would be a child element
    // here.
    EXPECT_EQ(changed->children().length(), 0);
    // Continuous was left ticked, and after the edit loop reads -1, the same value that FillFrom
    // takes as continuous for marquee a above. The string from HTML() has no loop at all in that
    // state.
    EXPECT_EQ(changed->getAttribute(QStringLiteral("loop")), QStringLiteral("-1"));
}

} // namespace
