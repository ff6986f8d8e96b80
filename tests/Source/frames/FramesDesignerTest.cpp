// The frameset designer dialog offscreen: its controls, its layout preview and its buttons.
#include "frames/FrameStyles.h"
#include "frames/FramesPreview.h"
#include "frames/frmFrames.h"
#include "support/ActiveWindow.h"
#include "support/TestResponder.h"
#include "support/WaitUntil.h"

#include "Platform/Ui/ModalDialogs.h"
#include "dialogs/common/UpDown.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QToolTip>

#include <gtest/gtest.h>

#include <memory>

using TamselFrames::FramesPreview;
using TamselFrames::frmFrames;

namespace {

// Works the designer with mouse and key events and checks that its controls, the frame records in
// its model and the pixels of its preview agree. Points in the preview are given on a scale of 200
// and turned into pixels by the preview itself. The fixture owns the dialog and destroys it before
// the base teardown; a test that reads a page's frameset builds the dialog itself and calls
// SetHTML before show. Message boxes are answered by the responder, which has to be told of each
// expected message before the step that brings it up.
const QRgb kRed = qRgb(255, 0, 0);
// Black is the colour of the dividers, as red is the fill of the current frame.
const QRgb kBlack = qRgb(0, 0, 0);

class FramesDesignerTest : public TamselTest::GuiTest {
protected:
    // Each call replaces the dialog of the call before, so a reference kept from an earlier call
    // is no longer valid.
    frmFrames& open() {
        m_dialog = std::make_unique<frmFrames>();
        m_dialog->show();
        // Waits for the window to be exposed, not active; a test that depends on the focus calls
        // makeActiveWindow as well.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(m_dialog.get(), TamselTest::PatienceMs));
        return *m_dialog;
    }
    void TearDown() override {
        m_dialog.reset();
        GuiTest::TearDown();
    }

    // A real click on the style's entry in the list.
    static void chooseStyle(frmFrames& d, int style) {
        // Styles count from 1 and list rows from 0, so style 2 is row 1.
        QListWidgetItem* item = d.lstStyles->item(style - 1);
        QTest::mouseClick(d.lstStyles->viewport(), Qt::LeftButton, {},
                          d.lstStyles->visualItemRect(item).center());
    }
    // A real click on the preview at a point of its 200 scale.
    static void clickPreview(frmFrames& d, int x, int y) {
        // The conversions give a pixel of the image, and ImageOrigin shifts it to the widget's
        // coordinates, which the click needs.
        const FramesPreview& p = *d.Picture1;
        QTest::mouseClick(d.Picture1, Qt::LeftButton, {},
                          FramesPreview::ImageOrigin() + QPoint(p.PreviewToPixelX(x), p.PreviewToPixelY(y)));
    }
    static QRgb pixelAt(const frmFrames& d, int x, int y) {
        // Reads the image itself, so ImageOrigin is not added here as it is for a click.
        const FramesPreview& p = *d.Picture1;
        return p.Image().pixel(p.PreviewToPixelX(x), p.PreviewToPixelY(y));
    }

    std::unique_ptr<frmFrames> m_dialog;
};

TEST_F(FramesDesignerTest, OpensOnTheFirstStyleWithFrameOneShown) {
    frmFrames& d = open();
    EXPECT_EQ(d.windowTitle(), u"Frame Properties"_qs);
    EXPECT_EQ(d.lstStyles->count(), 10);
    EXPECT_EQ(d.lstStyles->currentRow(), 0);
    EXPECT_EQ(d.FrameStyle(), 1);
    EXPECT_EQ(d.CurrentFrame(), 1);
    EXPECT_EQ(d.txtPage->text(), QString());
    // The values from here on are those of record 1 under style 1: Banner, size 20, and unit 1
    // shown as "% of window".
    EXPECT_EQ(d.txtName->text(), u"Banner"_qs);
    EXPECT_EQ(d.txtSize->text(), u"20"_qs);
    EXPECT_EQ(d.cboSize->currentText(), u"% of window"_qs);
    EXPECT_EQ(d.txtBorders->text(), u"3"_qs);
    EXPECT_EQ(d.cboScrolling->currentText(), u"Yes"_qs);
    EXPECT_TRUE(d.chkResize->isChecked());
    EXPECT_EQ(d.txtMarginHeight->text(), u"0"_qs);
    EXPECT_EQ(d.txtMarginWidth->text(), u"10"_qs);
    // This is a pixel of the image, not a point of the 200 scale. It lies in the top left corner,
    // inside the banner.
    EXPECT_EQ(d.Picture1->Image().pixel(1, 1), kRed);
    EXPECT_NE(pixelAt(d, 100, 150), kRed) << "frame 2 is not filled";
    EXPECT_TRUE(d.cmdOK[0]->isEnabled());
}

// For every style and frame: a preview pixel is red exactly where the hit test finds the
// current frame (grid points lie 5 units away from every default divider).
TEST_F(FramesDesignerTest, ThePreviewFillsWhatTheHitTestSelects) {
    frmFrames& d = open();
    for (int style = 1; style <= 10; ++style) {
        chooseStyle(d, style);
        ASSERT_EQ(d.FrameStyle(), style);
        // The number of frames depends on the style: two for "Contents", four for "Header, Footer
        // and Contents".
        for (int frame = 1; frame <= TamselFrames::FrameCount(style); ++frame) {
            SCOPED_TRACE(testing::Message() << "style " << style << " frame " << frame);
            bool clicked = false;
            // Looks through the grid points 5, 15, up to 195 for the first one that the hit test
            // gives to this frame. The flag ends both loops, so just one click is made.
            for (int x = 5; x < 200 && !clicked; x += 10) {
                for (int y = 5; y < 200 && !clicked; y += 10) {
                    if (d.HitTestFramesPreview(x, y) == frame) {
                        clickPreview(d, x, y);
                        clicked = true;
                    }
                }
            }
            // A frame that no grid point reaches fails here, before the fill is compared with the
            // wrong frame.
            ASSERT_TRUE(clicked);
            ASSERT_EQ(d.CurrentFrame(), frame);
            EXPECT_EQ(d.txtName->text(), d.Model().Record(frame).name);
            // All 400 grid points are compared both ways: red inside the current frame, and not
            // red anywhere else.
            for (int x = 5; x < 200; x += 10) {
                for (int y = 5; y < 200; y += 10)
                    ASSERT_EQ(pixelAt(d, x, y) == kRed, d.HitTestFramesPreview(x, y) == frame)
                        << x << "," << y;
            }
        }
    }
}

TEST_F(FramesDesignerTest, DividersLieWhereTheSizesSay) {
    frmFrames& d = open();
    chooseStyle(d, 2); // "Contents": frame 1 at 30 percent
    // 30 percent of 200 is 60, so the divider is drawn there.
    EXPECT_EQ(pixelAt(d, 60, 100), kBlack);
    // A point on the divider belongs to the frame before it: 60 still gives frame 1, and 61 gives
    // frame 2.
    EXPECT_EQ(d.HitTestFramesPreview(60, 100), 1);
    EXPECT_EQ(d.HitTestFramesPreview(61, 100), 2);
    // 70 and 50 lie on either side of the divider, so the two clicks go to frame 2 and back to
    // frame 1.
    clickPreview(d, 70, 100);
    EXPECT_EQ(d.CurrentFrame(), 2);
    clickPreview(d, 50, 100);
    EXPECT_EQ(d.CurrentFrame(), 1);

    // 100 pixels count as half of the 200 scale; each keystroke redraws.
    d.cboSize->setCurrentIndex(0);
    // Marking the old text lets the typed digits replace it instead of joining it.
    d.txtSize->selectAll();
    QTest::keyClicks(d.txtSize, u"100"_qs);
    EXPECT_EQ(d.Model().Record(1).size, 100);
    EXPECT_EQ(d.Model().Record(1).unit, 0);
    EXPECT_EQ(pixelAt(d, 100, 100), kBlack);
    // The old divider at 60 must be gone, which shows that the image was drawn anew and not just
    // added to.
    EXPECT_NE(pixelAt(d, 60, 100), kBlack);
    EXPECT_EQ(d.HitTestFramesPreview(101, 100), 2);

    chooseStyle(d, 3); // "Footer": frame 2 at 20 percent, at the bottom
    // The footer's 20 percent are taken from the bottom edge: 200 less 40 puts the divider at 160.
    EXPECT_EQ(pixelAt(d, 100, 160), kBlack);
    EXPECT_EQ(d.HitTestFramesPreview(100, 160), 1);
    EXPECT_EQ(d.HitTestFramesPreview(100, 161), 2);
}

TEST_F(FramesDesignerTest, ControlsStoreEachChangeAtOnce) {
    frmFrames& d = open();
    // With the banner ending at 40 and the index at 60, the point 150, 150 lies in the content
    // frame.
    clickPreview(d, 150, 150); // frame 3, "*"
    ASSERT_EQ(d.CurrentFrame(), 3);
    // A frame that takes the rest has no size of its own to edit, so all three size controls are
    // disabled for it.
    EXPECT_FALSE(d.txtSize->isEnabled());
    EXPECT_FALSE(d.udSize->isEnabled());
    EXPECT_FALSE(d.cboSize->isEnabled());
    // The height 10 is above the divider at 40, so this is the banner, whose size can be edited
    // again.
    clickPreview(d, 100, 10);
    ASSERT_EQ(d.CurrentFrame(), 1);
    EXPECT_TRUE(d.txtSize->isEnabled() && d.udSize->isEnabled() && d.cboSize->isEnabled());

    d.txtName->setFocus();
    d.txtName->selectAll();
    // Key_T without Shift types a small letter, hence the "t" in the record.
    QTest::keyClick(d.txtName, Qt::Key_T);
    EXPECT_EQ(d.Model().Record(1).name, u"t"_qs);
    // A quotation mark is an ordinary character in a name and is stored as typed.
    QTest::keyClick(d.txtName, '"');
    EXPECT_EQ(d.Model().Record(1).name, u"t\""_qs);

    // Typing stops at three characters; the up-down steps the box.
    d.txtMarginWidth->selectAll();
    QTest::keyClicks(d.txtMarginWidth, u"1234"_qs);
    EXPECT_EQ(d.txtMarginWidth->text(), u"123"_qs);
    QTest::mouseClick(d.udMarginWidth->upButton(), Qt::LeftButton);
    // The step from 123 to 124 has to reach the record too, not just the box.
    EXPECT_EQ(d.Model().Record(1).marginWidth, 124);
    d.cboScrolling->setCurrentIndex(2);
    d.chkResize->click();
    EXPECT_EQ(d.Model().Record(1).scrolling, 2);
    EXPECT_FALSE(d.Model().Record(1).resizable);
    d.txtBorders->selectAll();
    // The refused letter still removes the marked text, so the box ends up empty while the record
    // keeps 3. The 7 typed next is a number again and is stored at once.
    QTest::keyClicks(d.txtBorders, u"x"_qs);
    EXPECT_EQ(d.txtBorders->text(), QString()) << "a letter is refused";
    EXPECT_EQ(d.Model().Record(1).borderWidth, 3) << "a box without a number leaves the frame's value";
    QTest::keyClicks(d.txtBorders, u"7"_qs);
    EXPECT_EQ(d.Model().Record(1).borderWidth, 7);
}

// The number boxes take digits alone; a value that may not stand is refused as it is committed
// (Return, Tab, a click elsewhere), naming the field and its range, and the frame keeps its
// value. Tab and Escape do what they do everywhere.
TEST_F(FramesDesignerTest, NumberBoxesRefuseWhatMayNotStandWhenCommitted) {
    // The ways to leave a box. Return, Tab and a click on the name box commit its value; Escape
    // closes the dialog without storing it.
    enum Commit { Return, Tab, ClickOnName, Escape };
    const struct {
        const char* what;
        // A pointer to a member lets each row name its box, though the dialog is made later, in
        // the loop.
        QLineEdit* frmFrames::*box;
        const char* typed; // after the box's text was selected; "" clears it
        Commit commit;
        const char* text; // the box's text afterwards
        int value;        // the frame's value afterwards
        const char* told; // the message or the tip that tells what was refused, "" for nothing
        int exitMode;     // -1: the dialog is still open
    } cases[] = {
        {"cleared, Return", &frmFrames::txtSize, "", Return, "20", 20,
         "The field 'Size' takes a whole number from 0 to 999. It keeps 20.", -1},
        {"cleared, Tab", &frmFrames::txtBorders, "", Tab, "3", 3,
         "The field 'Borders' takes a whole number from 0 to 999. It keeps 3.", -1},
        {"cleared, a click elsewhere", &frmFrames::txtMarginHeight, "", ClickOnName, "0", 0,
         "The field 'Margin Height' takes a whole number from 0 to 999. It keeps 0.", -1},
        // Characters and lengths are refused as they are typed, in a tip under the box.
        {"letters and a sign", &frmFrames::txtMarginWidth, "a-5", Tab, "5", 5,
         "The character \"-\" cannot be used here", -1},
        {"a fourth digit", &frmFrames::txtMarginWidth, "1234", Tab, "123", 123,
         "The field 'Margin Width' takes a whole number from 0 to 999.", -1},
        {"a number, Tab", &frmFrames::txtSize, "45", Tab, "45", 45, "", -1},
        {"a number, Return presses OK", &frmFrames::txtSize, "45", Return, "45", 45, "", 1},
        {"cleared, Escape cancels", &frmFrames::txtSize, "", Escape, "", 20, "", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A tip left by the row before would satisfy the wait for this row's tip.
        QToolTip::hideText();
        frmFrames& d = open();
        ASSERT_TRUE(TamselTest::makeActiveWindow(&d));
        QLineEdit* box = d.*c.box;
        box->setFocus();
        // The focus may arrive only after some events have run, and both the keys and the focus
        // checks at the end depend on it.
        ASSERT_TRUE(TamselTest::waitUntil([&] { return QApplication::focusWidget() == box; }));
        box->selectAll();
        // A value committed empty is refused in a message; what is typed, in a tip.
        const bool byMessage = !*c.typed && *c.told;
        if (byMessage)
            responder.expectMessage(Platform::Ui::vbOK, QString::fromLatin1(c.told));
        // With nothing to type, Delete clears the marked text and leaves an empty box to commit.
        if (*c.typed)
            QTest::keyClicks(box, QString::fromLatin1(c.typed));
        else
            QTest::keyClick(box, Qt::Key_Delete);
        if (*c.told && !byMessage) {
            EXPECT_TRUE(TamselTest::waitUntil([] { return QToolTip::isVisible(); }));
            // The last refusal counts: in "a-5" both the letter and the sign are refused, and the
            // tip then names the sign.
            EXPECT_TRUE(QToolTip::text().startsWith(QString::fromLatin1(c.told)))
                << QToolTip::text().toStdString();
        }
        if (c.commit != ClickOnName)
            QTest::keyClick(box, c.commit == Return ? Qt::Key_Return
                                 : c.commit == Tab  ? Qt::Key_Tab
                                                    : Qt::Key_Escape);
        else
            QTest::mouseClick(d.txtName, Qt::LeftButton);
        // Waits until the message has been answered, as the box's text and the focus are checked
        // after it.
        if (byMessage) {
            EXPECT_TRUE(TamselTest::waitUntil([&] { return responder.pending() == 0; }));
            // Guards the call of last below, which needs a list that is not empty.
            ASSERT_FALSE(responder.asked().isEmpty());
            EXPECT_EQ(responder.asked().last().title, u"Frame Properties"_qs);
        }
        // A refused empty box gets the frame's value back, such as 20 for the size. After Escape
        // it stays empty while the record still holds 20.
        EXPECT_EQ(box->text(), QString::fromLatin1(c.text));
        const TamselFrames::FrameRecord& frame = d.Model().Record(1);
        // Finds the field of the record that belongs to the box; what is left after the three
        // tests is the margin width.
        const int value = box == d.txtSize           ? frame.size
                          : box == d.txtBorders      ? frame.borderWidth
                          : box == d.txtMarginHeight ? frame.marginHeight
                                                     : frame.marginWidth;
        EXPECT_EQ(value, c.value);
        EXPECT_EQ(d.isVisible(), c.exitMode < 0);
        // A closed dialog is judged by its exit mode. In an open one a refused Return keeps the
        // focus in the box, while Tab and a click move on even when the value was refused.
        if (c.exitMode >= 0) {
            EXPECT_EQ(d.ExitMode(), c.exitMode);
        } else if (c.commit == Return) {
            EXPECT_EQ(QApplication::focusWidget(), box) << "the box keeps the focus";
        } else {
            EXPECT_NE(QApplication::focusWidget(), box) << "the focus moved on";
        }
        // The row that ends in OK typed 45 for the banner, so the size must also show in the HTML
        // as 45%.
        if (c.exitMode == 1) {
            EXPECT_TRUE(d.GetHtml(d.FrameStyle()).contains(u"rows=\"45%,*\""_qs))
                << d.GetHtml(d.FrameStyle()).toStdString();
        }
    }
    // Leaves no tip on the screen for the next test.
    QToolTip::hideText();
}

TEST_F(FramesDesignerTest, AValueReadFromAPageShowsWholeAndIsKept) {
    // Built here and not by open, because the frameset has to be read before the dialog is shown.
    m_dialog = std::make_unique<frmFrames>();
    m_dialog->SetHTML(u"<frameset name=\"Contents\" cols=\"1200,*\"><frame src=a name=one><frame src=b>"
                      u"</frameset>"_qs);
    frmFrames& d = *m_dialog;
    d.show();
    // The name "Contents" in the frameset selects style 2, which is row 1.
    EXPECT_EQ(d.lstStyles->currentRow(), 1);
    // 1200 is beyond the 999 that can be typed, yet a value that comes from a page is shown uncut.
    EXPECT_EQ(d.txtSize->text(), u"1200"_qs);
    // Changing another field must not send the size through the three-digit limit and store a
    // shortened number.
    d.txtName->setText(u"renamed"_qs);
    EXPECT_EQ(d.Model().Record(1).size, 1200);
    EXPECT_TRUE(d.GetHtml(d.FrameStyle()).contains(u"cols=\"1200,*\""_qs));
    // Neither the large size nor the second frame without a name is reported as a problem.
    EXPECT_TRUE(d.Problems().isEmpty());
}

TEST_F(FramesDesignerTest, ButtonsSetTheExitMode) {
    const struct {
        const char* what;
        int button; // -1: the window's close box
        int exitMode;
    } cases[] = {{"OK", 0, 1}, {"Cancel", 1, 0}, {"close box", -1, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        frmFrames& d = open();
        if (c.button < 0)
            d.close();
        else
            QTest::mouseClick(d.cmdOK[c.button], Qt::LeftButton);
        EXPECT_FALSE(d.isVisible());
        // Closing the window by its frame counts as Cancel, so both give 0.
        EXPECT_EQ(d.ExitMode(), c.exitMode);
    }
}

TEST_F(FramesDesignerTest, AnUnrecognisedFramesetIsToldAndNeedsAStyle) {
    // Set before the dialog is shown, as the notice comes up without any click.
    responder.expectMessage(Platform::Ui::vbOK, u"could not all be read:\n\nNo FRAMESET carries"_qs);
    m_dialog = std::make_unique<frmFrames>();
    frmFrames& d = *m_dialog;
    d.SetHTML(u"<frameset cols=\"25%,*\"><frame src=a.htm name=one><noframes><body>Old</body></noframes>"
              u"</frameset>"_qs);
    d.show();
    // The notice need not be there as soon as show returns, so the test waits for its answer
    // before it counts the messages.
    EXPECT_TRUE(TamselTest::waitUntil([&] { return responder.pending() == 0; })) << responder.pending();
    ASSERT_EQ(responder.asked().size(), 1);
    EXPECT_EQ(responder.asked().first().title, u"Frame Properties"_qs);
    EXPECT_TRUE(responder.asked().first().text.endsWith(
        u"Choose a frame style and check each frame before you click OK, or click Cancel to keep the "
        u"page's frames as they are."_qs));
    // -1 means that no style fits. The list then has no selection, and neither OK nor the
    // properties can be used.
    EXPECT_EQ(d.FrameStyle(), -1);
    EXPECT_TRUE(d.lstStyles->selectedItems().isEmpty());
    EXPECT_FALSE(d.cmdOK[0]->isEnabled());
    EXPECT_FALSE(d.fraProperties->isEnabled());
    EXPECT_EQ(d.Picture1->Image().pixel(1, 1), qRgb(255, 255, 255)) << "the preview is empty";
    // There is no frame to hit in an empty preview, so the click leaves the current frame at 1.
    clickPreview(d, 150, 150);
    EXPECT_EQ(d.CurrentFrame(), 1);

    // Choosing a style is the way out: it brings back OK and the properties.
    chooseStyle(d, 2);
    EXPECT_EQ(d.FrameStyle(), 2);
    EXPECT_TRUE(d.cmdOK[0]->isEnabled());
    EXPECT_TRUE(d.fraProperties->isEnabled());
    // Shows the same dialog a second time and lets waiting events run, so that a repeated notice
    // would be counted below.
    d.hide();
    d.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(responder.asked().size(), 1) << "the notice is shown once";
}

} // namespace
