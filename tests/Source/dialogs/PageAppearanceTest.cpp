// The page properties dialog's Appearance tab and page style on real pages: colours through the
// real picker, background image and sound, margins, and the frames step.
#include "PageDialogFixture.h"

#include "ElementDialogRun.h"

#include "Platform/Html/Document.h"
#include "Platform/Html/Element.h"
#include "Platform/Html/ElementCollection.h"
#include "Platform/Html/HtmlEditor.h"
#include "cvColor/Swatch.h"
#include "cvColor/frmColorPicker.h"
#include "cvProj/Page.h"
#include "dialogs/element/frmSource.h"
#include "dialogs/page/FramesetDesigner.h"
#include "editor/FrameBlock.h"
#include "editor/frmDocument.h"
#include "project/ProjectItems.h"
#include "support/TestEnvironment.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

using ElementDialogTesting::WhenShown;
using TamselProject::GetPage;

namespace {

using Kind = Platform::Ui::Request::Kind;

// The helpers write the news page's file, read its sound back and answer the colour picker.
// Results are read from the document in the editor, because OK changes the page there.
class PageAppearanceTest : public PageDialogTesting::PageDialogTest {
protected:
    // The news page with this BODY start tag and HEAD content, open in its editor.
    void writeNews(const char* bodyTag, const char* head = "") {
        // Writes the file and nothing more, so it has to run before openDialog(), which makes the
        // editor load it. bodyTag is a whole start tag; the end tags are added here.
        rewritePage(kNews, QByteArray("<HTML><HEAD><TITLE>News</TITLE>") + head + "</HEAD>" + bodyTag +
                               "<P>Text</P></BODY></HTML>");
    }
    // Two different answers tell two cases apart: "(no sound)" when the page has no BGSOUND
    // element, "(none)" when the element is there but lacks the attribute. The first BGSOUND is
    // the one read.
    QString soundAttribute(const char* name) {
        const auto sounds = documentOf(kNews)->all().tags(QStringLiteral("BGSOUND"));
        if (sounds.length() == 0)
            return QStringLiteral("(no sound)");
        return sounds.item(0)->getAttribute(QString::fromLatin1(name)).value_or(QStringLiteral("(none)"));
    }
    // Answers the real picker: a named colour, or Cancel.
    void pick(TamselDialogs::frmPage& d, int swatch, const QString& named) {
        // The answer has to be in place before the click on the colour, since the picker is dealt
        // with while that click is still being handled. acted() then proves that the picker really
        // came up.
        WhenShown<cvColor::frmColorPicker> answer([&](cvColor::frmColorPicker& p) {
            if (named.isEmpty()) {
                p.cmdProcess[1]->click();
                return;
            }
            p.tabMain->setCurrentIndex(cvColor::frmColorPicker::Named);
            p.chkColorName->setChecked(true);
            // The colour's name is cut out of the swatch's tool tip. When no swatch matches,
            // nothing is clicked and OK goes through all the same, so a misspelt name shows up in
            // the caller's check of ColorTag().
            for (cvColor::Swatch* s : p.lblSwatchNamed)
                if (cvColor::frmColorPicker::GetTextBetween(s->toolTip()) == named)
                    QTest::mouseClick(s, Qt::LeftButton);
            p.cmdProcess[0]->click();
        });
        QTest::mouseClick(d.optColor[swatch], Qt::LeftButton);
        EXPECT_TRUE(answer.acted());
    }
};

TEST_F(PageAppearanceTest, ColoursAreReadWrittenByNameAndRemovedWhenOff) {
    // The three colours cover three cases: a white background that counts as none, a text colour
    // given as a number and a link colour given by name. The vlink attribute is left out to see
    // that OK does not add it.
    writeNews("<BODY bgcolor=\"#ffffff\" text=\"#000080\" link=\"blue\">");
    auto& d = openDialog(kNews);
    EXPECT_FALSE(d.chkBackground[0]->isChecked()) << "white is no background colour";
    EXPECT_EQ(d.ColorTag(1), "#000080");
    EXPECT_EQ(d.ColorTag(2), "blue");
    // pick() clicks with the mouse, so the tab holding the colours is brought to the front first.
    d.tabMain->setCurrentIndex(1);
    d.tabAppearance->setCurrentIndex(1);
    pick(d, 2, QStringLiteral("Red"));
    EXPECT_EQ(d.ColorTag(2), "Red");
    // An empty name makes pick() press the picker's Cancel, so "#000080" has to survive both here
    // and in the page after OK.
    pick(d, 1, QString());
    EXPECT_EQ(d.ColorTag(1), "#000080") << "a cancelled picker changes nothing";
    ASSERT_TRUE(pressOK());
    // The page had bgcolor="#ffffff", but its box was off when the dialog opened, so OK takes the
    // attribute away.
    EXPECT_EQ(bodyAttribute(kNews, QStringLiteral("bgcolor")), "(none)");
    EXPECT_EQ(bodyAttribute(kNews, QStringLiteral("link")), "Red");
    EXPECT_EQ(bodyAttribute(kNews, QStringLiteral("text")), "#000080");
    EXPECT_EQ(bodyAttribute(kNews, QStringLiteral("vlink")), "(none)") << "an empty colour is not written";
}

TEST_F(PageAppearanceTest, ABackgroundImageIsCopiedOnlyWhenChosenHere) {
    // The space in the name matters: the copy made further down has to be called Sun_Set.gif, and
    // the page has to refer to it by that name.
    const QString outside = env->path(QStringLiteral("pictures/Sun Set.gif"));
    TamselTest::writeFile(outside, "GIF89a-sun");
    const QString elsewhere = env->path(QStringLiteral("pictures/wall.gif"));
    TamselTest::writeFile(elsewhere, "GIF89a-wall");
    // The temporary byte array lives until the end of this whole statement, so the pointer from
    // constData() stays valid throughout the call.
    writeNews(QByteArray("<BODY background=\"file://" + elsewhere.toUtf8() + "\" bgproperties=\"fixed\">")
                  .constData());
    const QString media = path(QStringLiteral("Products/media"));

    // Read from the page and left alone: written back as it was, nothing copied.
    auto& d = openDialog(kNews);
    EXPECT_TRUE(d.chkBackground[1]->isChecked());
    EXPECT_EQ(d.SourcePath(0), elsewhere);
    EXPECT_TRUE(d.chkWatermark->isChecked());
    ASSERT_TRUE(pressOK());
    EXPECT_EQ(bodyAttribute(kNews, QStringLiteral("background")), QStringLiteral("file://") + elsewhere);
    EXPECT_TRUE(QDir(media).isEmpty());

    // Chosen through the media source dialog: copied into the media folder under a safe name.
    auto& browse = reopenDialog();
    // Two answers are nested here. The browse button of the page dialog brings up the source
    // dialog, and the handler then presses that dialog's own browse button, which asks for a file.
    // Each answer is set up before the click that needs it.
    WhenShown<TamselDialogs::frmSource> source([&](TamselDialogs::frmSource& s) {
        responder.expectFileName(Kind::OpenFile, outside);
        QTest::mouseClick(s.cmdBrowse[0], Qt::LeftButton);
        QTest::mouseClick(s.cmdOK[0], Qt::LeftButton);
    });
    QTest::mouseClick(browse.cmdBrowse[0], Qt::LeftButton);
    EXPECT_TRUE(source.acted());
    // At this point the dialog still holds the path of the chosen file. The reference turns into
    // "media/Sun_Set.gif" when OK is pressed.
    EXPECT_EQ(browse.SourcePath(0), outside);
    ASSERT_TRUE(pressOK());
    EXPECT_EQ(bodyAttribute(kNews, QStringLiteral("background")), "media/Sun_Set.gif");
    EXPECT_EQ(bodyAttribute(kNews, QStringLiteral("bgproperties")), "fixed");
    // Comparing the bytes shows that the chosen picture itself was copied, and not merely that a
    // file of that name exists.
    EXPECT_EQ(TamselTest::readFile(media + QStringLiteral("/Sun_Set.gif")), "GIF89a-sun");

    // Unchecked: the image goes, the scrolling setting stays.
    auto& off = reopenDialog();
    // Clearing the box empties the path at once, before OK. The watermark box is separate, which
    // is why bgproperties="fixed" outlives the image it was set for.
    off.chkBackground[1]->click();
    EXPECT_TRUE(off.SourcePath(0).isEmpty());
    ASSERT_TRUE(pressOK());
    EXPECT_EQ(bodyAttribute(kNews, QStringLiteral("background")), "(none)");
    EXPECT_EQ(bodyAttribute(kNews, QStringLiteral("bgproperties")), "fixed");
}

// The source boxes show the background and the sound as the page names them, not where the
// working copy of the file lies; OK writes them back unchanged.
TEST_F(PageAppearanceTest, SourcesShowThePagesOwnReferences) {
    // The text box and SourcePath() give two views of one picture: the box keeps the page's
    // "media/wall.gif", while SourcePath() resolves it to the full path of this file.
    TamselTest::writeFile(path(QStringLiteral("Products/media/wall.gif")), "GIF89a-wall");
    writeNews("<BODY background=\"media/wall.gif\">");
    auto& d = openDialog(kNews);
    EXPECT_EQ(d.txtSource[0]->text(), QStringLiteral("media/wall.gif"));
    EXPECT_EQ(d.SourcePath(0), path(QStringLiteral("Products/media/wall.gif")));
    ASSERT_TRUE(pressOK());
    EXPECT_EQ(bodyAttribute(kNews, QStringLiteral("background")), QStringLiteral("media/wall.gif"));
}

// Unlike a colour, a margin that is switched off is not removed: the page keeps the value it had.
TEST_F(PageAppearanceTest, MarginsAreWrittenOnlyWhenChecked) {
    writeNews("<BODY leftmargin=\"5\">");
    auto& d = openDialog(kNews);
    EXPECT_TRUE(d.chkMargin[0]->isChecked());
    EXPECT_EQ(d.txtMargin[0]->text(), "5");
    EXPECT_FALSE(d.txtMargin[1]->isEnabled());
    // setText() reaches the box although it is disabled. It leaves the cursor behind the 7, so
    // once the box is enabled the keys "x2" lose the x and append the 2, giving "72".
    d.txtMargin[1]->setText(QStringLiteral("7"));
    d.chkMargin[0]->click();
    // The 30 is there to be ignored: its box has just been switched off, so after OK the page must
    // still say 5.
    d.txtMargin[0]->setText(QStringLiteral("30"));
    d.chkMargin[1]->click();
    QTest::keyClicks(d.txtMargin[1], QStringLiteral("x2"));
    EXPECT_EQ(d.txtMargin[1]->text(), "72") << "only digits reach a margin box";
    ASSERT_TRUE(pressOK());
    EXPECT_EQ(bodyAttribute(kNews, QStringLiteral("leftmargin")), "5")
        << "an unchecked margin is never written";
    EXPECT_EQ(bodyAttribute(kNews, QStringLiteral("topmargin")), "72");
}

// Follows one sound through three dialogs: added with a loop count of 3, then set to endless, then
// removed. Each step starts from what the previous OK left in the page.
TEST_F(PageAppearanceTest, ABackgroundSoundIsStoredAndReadBack) {
    const QString sound = env->path(QStringLiteral("sounds/chime.wav"));
    TamselTest::writeFile(sound, "RIFF-chime");
    auto& d = openDialog(kNews);
    EXPECT_FALSE(d.chkBackground[2]->isChecked());
    EXPECT_FALSE(d.txtLoop->isEnabled());
    d.chkBackground[2]->click();
    // Index 4 names the sound when a source is set, while SourcePath(1) reads the same sound back
    // below.
    d.SetMediaSource(4, sound);
    EXPECT_TRUE(d.chkSoundLoop->isChecked()) << "a new sound plays forever until told otherwise";
    // Switching endless play off makes the number in the loop box count, so OK writes loop="3".
    // With it on, OK writes "-1" instead.
    d.chkSoundLoop->click();
    d.txtLoop->setText(QStringLiteral("3"));
    ASSERT_TRUE(pressOK());
    EXPECT_EQ(soundAttribute("src"), "media/chime.wav");
    EXPECT_EQ(soundAttribute("loop"), "3");
    // The element belongs in the HEAD, so looking at BODY alone would miss it.
    EXPECT_EQ(documentOf(kNews)->all().tags(QStringLiteral("BGSOUND")).item(0)->parentElement()->tagName(),
              "HEAD");

    auto& again = reopenDialog();
    EXPECT_TRUE(again.chkBackground[2]->isChecked());
    // The page says "media/chime.wav" and the dialog resolves that to the full path. OK must turn
    // it back into the same short reference, as checked below.
    EXPECT_EQ(again.SourcePath(1), path(QStringLiteral("Products/media/chime.wav")));
    EXPECT_EQ(again.txtLoop->text(), "3");
    EXPECT_FALSE(again.chkSoundLoop->isChecked());
    again.chkSoundLoop->click();
    ASSERT_TRUE(pressOK());
    EXPECT_EQ(soundAttribute("loop"), "-1");
    EXPECT_EQ(soundAttribute("src"), "media/chime.wav") << "a sound read from the page is kept as it was";

    auto& endless = reopenDialog();
    // The loop="-1" written by the previous OK is read back as endless play. Switching the sound
    // off then removes the whole element, not just its src.
    EXPECT_TRUE(endless.chkSoundLoop->isChecked());
    endless.chkBackground[2]->click();
    EXPECT_FALSE(endless.txtLoop->isEnabled());
    ASSERT_TRUE(pressOK());
    EXPECT_EQ(soundAttribute("src"), "(no sound)");
}

TEST_F(PageAppearanceTest, PageStyleChangesOnlyOnOkAndTheDesignerBlockIsWritten) {
    const QString block = TamselEditor::FrameBlockStart +
                          QStringLiteral("\r\n<FRAMESET cols=\"50%,*\"><FRAME src=\"a.htm\"><FRAME "
                                         "src=\"b.htm\"></FRAMESET>\r\n") +
                          TamselEditor::FrameBlockEnd + QStringLiteral("\r\n");
    QStringList designed;
    // Stands in for the designer: it notes each call as "key|current block|style" and hands back a
    // fixed block. It is set for the whole program, not for one dialog, and refers to local
    // variables of this test, so TearDown() takes it out again.
    TamselDialogs::SetFramesetDesigner(
        [&](QWidget*, const QString& key, const QString& current, qint32 style) {
            designed << key + QLatin1Char('|') + current + QLatin1Char('|') + QString::number(style);
            return std::optional<QString>(block);
        });
    const auto page = GetPage(kNews);
    auto& d = openDialog(kNews);
    // The HTML is taken from the editor rather than typed out here, so the comparison does not
    // depend on how the editor writes its markup.
    const QString untouched = document(kNews)->docDHTMLEditor->DocumentHTML();
    EXPECT_FALSE(d.cmdSetFrameStyle->isEnabled());

    // Cancel after choosing frames, without and with the designer.
    for (const bool design : {false, true}) {
        // In the first round only the style is changed, in the second the designer runs as well.
        // cmdOK[1] is Cancel, and neither round may touch the page's style or its document.
        auto& cancel = reopenDialog();
        cancel.cboPageStyle->setCurrentIndex(1);
        EXPECT_TRUE(cancel.cmdSetFrameStyle->isEnabled());
        if (design)
            QTest::mouseClick(cancel.cmdSetFrameStyle, Qt::LeftButton);
        QTest::mouseClick(cancel.cmdOK[1], Qt::LeftButton);
        EXPECT_EQ(page->Style(), 0);
        EXPECT_EQ(document(kNews)->docDHTMLEditor->DocumentHTML(), untouched);
    }
    // One call, from the second round. The part between the bars is empty because no block existed
    // yet, and the 1 is the style picked in the list, although the page's own style is still 0.
    EXPECT_EQ(designed, QStringList{kNews + QStringLiteral("||1")});
    // The block is stored with the page as soon as the designer returns, so Cancel does not
    // discard it.
    EXPECT_EQ(page->FrameHTML(), block) << "the designer's block waits for the next OK";

    auto& frames = reopenDialog();
    frames.cboPageStyle->setCurrentIndex(1);
    QTest::mouseClick(frames.cmdSetFrameStyle, Qt::LeftButton);
    EXPECT_EQ(designed.last(), kNews + QLatin1Char('|') + block + QStringLiteral("|1"))
        << "the pending block goes back to the designer";
    // OK moves the pending block from the page object into the document, which is why FrameHTML()
    // is empty afterwards.
    ASSERT_TRUE(pressOK());
    const QString written = document(kNews)->docDHTMLEditor->DocumentHTML();
    EXPECT_TRUE(written.contains(TamselEditor::FrameBlockStart));
    EXPECT_TRUE(written.contains(QLatin1String("<!-- <frameset"), Qt::CaseInsensitive))
        << "in its editing form";
    EXPECT_TRUE(page->FrameHTML().isEmpty());
    EXPECT_EQ(page->Style(), 1);

    auto& normal = reopenDialog();
    EXPECT_EQ(normal.cboPageStyle->currentIndex(), 1);
    // Going back to a normal page resets the style alone. The block stays in the document.
    normal.cboPageStyle->setCurrentIndex(0);
    ASSERT_TRUE(pressOK());
    EXPECT_EQ(page->Style(), 0);
    EXPECT_TRUE(document(kNews)->docDHTMLEditor->DocumentHTML().contains(TamselEditor::FrameBlockStart))
        << "a page turned back keeps its frame block";
}

// A FlashPix picture typed into the background box is refused where pictures are copied, with the
// message the picture dialogs give: the page keeps its background and nothing is copied.
TEST_F(PageAppearanceTest, ATypedFlashPixPictureIsRefused) {
    const QString picture = env->path(QStringLiteral("scans/old.fpx"));
    TamselTest::writeFile(picture, "FlashPix bytes");
    writeNews("<BODY background=\"media/wall.gif\">");
    const QString media = path(QStringLiteral("Products/media"));
    // The list of files is taken before the dialog runs, so that any copy made by OK would show as
    // a difference.
    const QStringList before = QDir(media).entryList(QDir::Files);
    auto& d = openDialog(kNews);
    ASSERT_TRUE(d.chkBackground[1]->isChecked());
    // The path is typed key by key over the selected old one, so it takes the route of a typed
    // source and not that of the browse button.
    d.txtSource[0]->selectAll();
    QTest::keyClicks(d.txtSource[0], picture);
    // The expected message has to be registered before OK, which brings it up. The count below
    // then shows that the refusal is given once.
    responder.expectMessage(Platform::Ui::vbOK,
                            QStringLiteral("FlashPix pictures (.fpx) cannot be read by this program."));
    pressOK();
    EXPECT_EQ(responder.asked().size(), 1);
    EXPECT_EQ(bodyAttribute(kNews, QStringLiteral("background")), "media/wall.gif");
    EXPECT_EQ(QDir(media).entryList(QDir::Files), before);
}

} // namespace
