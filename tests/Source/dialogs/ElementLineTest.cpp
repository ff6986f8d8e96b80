// The horizontal line dialog on a real page: the HR it builds, the controls it fills from a line,
// and a rewrite that keeps what it does not own.
#include "ElementDialogRun.h"

#include "dialogs/element/frmElementLine.h"
#include "editor/SelectedElement.h"

#include "Platform/Ui/ModalDialogs.h"
#include "support/WaitUntil.h"
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QToolTip>

using ElementDialogTesting::elementsOf;
using ElementDialogTesting::runDialog;
using Platform::Html::ElementPtr;
using TamselDialogs::frmElementLine;
using TamselEditor::SelectedElement;
using TamselEditor::SetDialogMode;

namespace {

// A picker that answers with a fixed colour and records that it was asked.
struct FixedPicker {
    QString name;
    QString value;
    // One title is added for each call, so an empty list proves that the picker was never asked.
    QStringList titles;
    // The returned function holds a pointer to this picker, so the picker must outlive the dialog
    // it is handed to. The tests declare the picker first, which means it is destroyed last.
    frmElementLine::ColorPick pick() {
        return [this](const QString& title, QString& n, QString& v) {
            titles << title;
            n = name;
            v = value;
        };
    }
};

class ElementLineTest : public ElementDialogTesting::ElementDialogTest {};

// HTML() is read straight from the controls, so no dialog is shown and no page is needed here.
// Each row gets a fresh dialog, so one row's settings cannot leak into the next.
TEST_F(ElementLineTest, BuildsTheLineFromItsControls) {
    const struct {
        const char* what;
        std::function<void(frmElementLine&)> set;
        const char* html;
    } cases[] = {
        {"defaults", [](frmElementLine&) {}, "<HR noshade width=100% size=3>\r\n"},
        {"centred, red by value, 50 pixels",
         [](frmElementLine& d) {
             d.cboAlignment->setCurrentIndex(2);
             // The tick has to come before the click: the swatch is disabled until then, and
             // click() on a disabled button does nothing. Applying a colour also drops noshade
             // from the expected line.
             d.chkApplyColor->setChecked(true);
             d.optColor->click();
             d.txtSize[0]->setText(QStringLiteral("50"));
             // Unit 0 is pixels, so 50 is written as width=50. The default unit, 1, adds the per
             // cent sign, as in width=100%.
             d.cboUnits->setCurrentIndex(0);
         },
         "<HR align=center color=#FF0000 width=50 size=3>\r\n"},
        {"shaded, no width",
         [](frmElementLine& d) {
             d.chkShade->setChecked(true);
             // An empty width box leaves the whole attribute out instead of writing an empty
             // width. The ticked shading does the same to noshade, so only size is left.
             d.txtSize[0]->clear();
         },
         "<HR size=3>\r\n"},
    };
    for (const auto& c : cases) {
        // With no name from the picker, the dialog falls back on the value and writes
        // color=#FF0000.
        FixedPicker picker{QString(), QStringLiteral("#FF0000"), {}};
        frmElementLine dialog(picker.pick());
        c.set(dialog);
        EXPECT_EQ(dialog.HTML(), QString::fromLatin1(c.html)) << c.what;
    }
    // A colour the picker names is written by its name.
    FixedPicker named{QStringLiteral("red"), QStringLiteral("#FF0000"), {}};
    frmElementLine dialog(named.pick());
    dialog.optColor->click();
    EXPECT_TRUE(named.titles.isEmpty()) << "the swatch is disabled until Apply Color is ticked";
    dialog.chkApplyColor->setChecked(true);
    // Colour and 3D shading exclude each other: ticking Apply Color disables the shading box, and
    // unticking it further down enables the box again.
    EXPECT_FALSE(dialog.chkShade->isEnabled());
    dialog.optColor->click();
    EXPECT_EQ(named.titles, QStringList{QStringLiteral("Table Background Color")});
    EXPECT_EQ(dialog.HTML(), QStringLiteral("<HR color=red width=100% size=3>\r\n"));
    // Unticking resets the swatch and leaves 3D Shading enabled but cleared.
    dialog.chkApplyColor->setChecked(false);
    // The picked red is forgotten here, not just hidden: no colour tag remains once the box is
    // unticked.
    EXPECT_TRUE(dialog.ColorTag().isEmpty());
    EXPECT_TRUE(dialog.chkShade->isEnabled());
    EXPECT_FALSE(dialog.chkShade->isChecked());
}

TEST_F(ElementLineTest, InsertPutsTheLineAtTheCursor) {
    TamselEditor::frmDocument& page = openHome("<html><body><p id=p>one two</p></body></html>");
    selectText(page, QStringLiteral("two"));
    // Mode 1 makes OK insert a new line. The edit test below sets mode 2, in which OK rewrites the
    // selected element.
    SetDialogMode(1);
    // No picker is passed because this test never clicks the swatch.
    frmElementLine dialog(nullptr);
    // The function given to runDialog acts on the dialog while it is shown, and runDialog hands
    // back the dialog's result.
    EXPECT_EQ(runDialog<frmElementLine>(
                  dialog, [](frmElementLine& shown) { QTest::mouseClick(shown.cmdOK[0], Qt::LeftButton); }),
              QDialog::Accepted);
    const QList<ElementPtr> lines = elementsOf(page, "HR");
    // This must be an ASSERT, since lines[0] is read next and an empty list would have no such
    // entry.
    ASSERT_EQ(lines.size(), 1);
    // An attribute without a value reads as an empty string, while a missing one tests false, as
    // the edit test below checks. This line therefore proves that noshade is there.
    EXPECT_EQ(lines[0]->getAttribute(QStringLiteral("noshade")), QString());
    EXPECT_EQ(lines[0]->getAttribute(QStringLiteral("width")), QStringLiteral("100%"));
    EXPECT_EQ(lines[0]->getAttribute(QStringLiteral("size")), QStringLiteral("3"));
}

TEST_F(ElementLineTest, EditFillsFromTheLineAndKeepsWhatTheDialogDoesNotOwn) {
    TamselEditor::frmDocument& page =
        openHome("<html><body><hr id=g class=c style=\"margin:2px\" color=#00FF00 width=75% size=2>"
                 "<hr id=p width=200 noshade><hr id=n align=CENTER></body></html>");
    // Width 75% is split into "75" and unit 1, and width 200 into "200" and unit 0. Line g has no
    // noshade, yet its shading is off and disabled because it has a colour. Line n has neither
    // colour nor noshade and so counts as shaded; its missing width empties the box but leaves the
    // unit at per cent. CENTER still finds the entry "center", so case does not matter.
    const struct {
        const char* id;
        bool colored;
        bool shadeEnabled;
        bool shaded;
        const char* width;
        int unit;
        const char* align;
    } cases[] = {
        {"g", true, false, false, "75", 1, "Default"},
        {"p", false, true, false, "200", 0, "Default"},
        {"n", false, true, true, "", 1, "center"},
    };
    for (const auto& c : cases) {
        frmElementLine dialog(nullptr);
        dialog.FillFrom(HtmlTest::byId(*page.docDHTMLEditor, QString::fromLatin1(c.id)));
        EXPECT_EQ(dialog.chkApplyColor->isChecked(), c.colored) << c.id;
        EXPECT_EQ(dialog.chkShade->isEnabled(), c.shadeEnabled) << c.id;
        EXPECT_EQ(dialog.chkShade->isChecked(), c.shaded) << c.id;
        EXPECT_EQ(dialog.txtSize[0]->text(), QString::fromLatin1(c.width)) << c.id;
        EXPECT_EQ(dialog.cboUnits->currentIndex(), c.unit) << c.id;
        EXPECT_EQ(dialog.cboAlignment->currentText(), QString::fromLatin1(c.align)) << c.id;
    }

    // OK in edit mode on the green line: its colour stays, no noshade, id, class and style survive.
    SetDialogMode(2);
    ElementPtr green = HtmlTest::byId(*page.docDHTMLEditor, QStringLiteral("g"));
    // SelectedElement() gives access to shared state that outlives the dialog, so each edit sets
    // it anew, to the same element that FillFrom reads.
    SelectedElement() = green;
    frmElementLine dialog(nullptr);
    dialog.FillFrom(green);
    // Only the number changes. The unit is still the per cent taken from 75%, so the page ends up
    // with 60%.
    dialog.txtSize[0]->setText(QStringLiteral("60"));
    EXPECT_EQ(runDialog<frmElementLine>(
                  dialog, [](frmElementLine& shown) { QTest::mouseClick(shown.cmdOK[0], Qt::LeftButton); }),
              QDialog::Accepted);
    // The element is looked up again so that the checks read what the page holds after OK. Finding
    // it by its id also proves that the id survived.
    green = HtmlTest::byId(*page.docDHTMLEditor, QStringLiteral("g"));
    ASSERT_TRUE(green);
    EXPECT_EQ(green->getAttribute(QStringLiteral("class")), QStringLiteral("c"));
    EXPECT_EQ(green->getAttribute(QStringLiteral("style")), QStringLiteral("margin:2px"));
    EXPECT_EQ(green->getAttribute(QStringLiteral("color")), QStringLiteral("#00FF00"));
    EXPECT_FALSE(green->getAttribute(QStringLiteral("noshade")));
    EXPECT_EQ(green->getAttribute(QStringLiteral("width")), QStringLiteral("60%"));
    // The 2 comes from the line itself; a size of 3 here would mean that the dialog's default had
    // overwritten it.
    EXPECT_EQ(green->getAttribute(QStringLiteral("size")), QStringLiteral("2"));

    // The line without width keeps none and gains nothing it did not have.
    ElementPtr plain = HtmlTest::byId(*page.docDHTMLEditor, QStringLiteral("n"));
    SelectedElement() = plain;
    frmElementLine plainDialog(nullptr);
    plainDialog.FillFrom(plain);
    runDialog<frmElementLine>(
        plainDialog, [](frmElementLine& shown) { QTest::mouseClick(shown.cmdOK[0], Qt::LeftButton); });
    plain = HtmlTest::byId(*page.docDHTMLEditor, QStringLiteral("n"));
    // A new dialog starts with width 100%, size 3 and noshade. That none of them turns up here
    // shows that FillFrom replaced the defaults instead of leaving them to be written on OK.
    EXPECT_FALSE(plain->getAttribute(QStringLiteral("width")));
    EXPECT_FALSE(plain->getAttribute(QStringLiteral("size")));
    EXPECT_FALSE(plain->getAttribute(QStringLiteral("noshade")));
    // The page said CENTER; the lower case shows that the value was written from the dialog's list
    // entry.
    EXPECT_EQ(plain->getAttribute(QStringLiteral("align")), QStringLiteral("center"));
}

TEST_F(ElementLineTest, SizeBoxesTakeOnlyDigitsTypedOrPasted) {
    openHome("<html><body><p>x</p></body></html>");
    frmElementLine dialog(nullptr);
    runDialog<frmElementLine>(dialog, [](frmElementLine& shown) {
        QLineEdit* width = shown.txtSize[0];
        // An ASSERT that fails inside the function leaves only that function, not the test around
        // it. Focus is checked first because the keys below go to whichever widget has it.
        ASSERT_TRUE(ElementDialogTesting::focusOn(width));
        width->selectAll();
        // The letter and the point are dropped one by one as they are typed, which leaves 4 and 5.
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("4a.5"));
        EXPECT_EQ(width->text(), QStringLiteral("45"));
        // A paste keeps its digits and names what it refused.
        width->selectAll();
        QApplication::clipboard()->setText(QStringLiteral("7 size=1"));
        // The paste is cut to three characters before it is filtered: "7 size=1" becomes "7 s",
        // and of that only the 7 stays. The tooltip therefore names the space and the s, but
        // nothing from the rest of the text.
        QTest::keyClick(width, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(width->text(), QStringLiteral("7")) << "the box holds three characters: \"7 s\" came in";
        EXPECT_TRUE(TamselTest::waitUntil([&] { return QToolTip::isVisible(); }));
        EXPECT_TRUE(QToolTip::text().startsWith(
            QStringLiteral("The characters U+0020 and \"s\" cannot be used here")))
            << QToolTip::text().toStdString();
    });
}

// A width in per cent of the window goes up to 100, in pixels up to 999: a width out of range
// is named with its range where it was typed and nothing is inserted until it is mended.
TEST_F(ElementLineTest, AWidthOutOfItsRangeIsNamedAndNothingIsInserted) {
    TamselEditor::frmDocument& page = openHome("<html><body><p id=p>one two</p></body></html>");
    selectText(page, QStringLiteral("two"));
    SetDialogMode(1);
    frmElementLine dialog(nullptr);
    const int result = runDialog<frmElementLine>(dialog, [this, &page](frmElementLine& shown) {
        ASSERT_EQ(shown.cboUnits->currentText(), QStringLiteral("% of window"));
        ASSERT_TRUE(ElementDialogTesting::focusOn(shown.txtSize[0]));
        shown.txtSize[0]->selectAll();
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("999"));
        // The expected message is registered before the key press, because the message comes up
        // while that key is being handled.
        responder.expectMessage(
            Platform::Ui::vbOK,
            QStringLiteral("The field 'Width' in 'Size' takes a whole number from 1 to 100."));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        responder.verifyAndReset();
        ASSERT_TRUE(shown.isVisible());
        EXPECT_TRUE(elementsOf(page, "HR").isEmpty());
        EXPECT_EQ(shown.focusWidget(), shown.txtSize[0]);
        // The same 999 is now read as pixels, where it is the highest width allowed, so the second
        // Return goes through without the text being touched.
        shown.cboUnits->setCurrentIndex(0);
        QTest::keyClick(shown.txtSize[0], Qt::Key_Return);
    });
    EXPECT_EQ(result, QDialog::Accepted);
    const QList<ElementPtr> lines = elementsOf(page, "HR");
    ASSERT_EQ(lines.size(), 1);
    EXPECT_EQ(lines[0]->getAttribute(QStringLiteral("width")), QStringLiteral("999"));
}

} // namespace
