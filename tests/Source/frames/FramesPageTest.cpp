// A frames page designed from the page properties dialog, in the real main window and editor.
#include "Source/dialogs/PageDialogFixture.h"

#include "Platform/Html/HtmlEditor.h"
#include "Platform/Ui/ModalDialogs.h"
#include "Platform/Ui/TreeWidgetView.h"
#include "cvProj/Page.h"
#include "dialogs/page/FramesetDesigner.h"
#include "dialogs/page/frmPage.h"
#include "editor/FrameBlock.h"
#include "editor/PageDocuments.h"
#include "editor/frmDocument.h"
#include "frames/FramesPreview.h"
#include "frames/FramesetModel.h"
#include "frames/frmFrameSource.h"
#include "frames/frmFrames.h"
#include "project/ExplorerHost.h"
#include "project/ProjectItems.h"
#include "support/WaitUntil.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <gtest/gtest.h>

using ElementDialogTesting::WhenShown;
using TamselFrames::FramesPreview;
using TamselFrames::frmFrames;
using TamselFrames::frmFrameSource;

namespace {

// Follows a designed frameset from the page properties dialog through the designer and the source
// chooser into the page, the editor and the saved file, then back into the designer. The fixture
// installs the designer for the page dialog, and design opens it and lets a callback work in it.
// The block has CR LF line ends in the page and LF in the editor, where it stands commented out,
// while the file holds it live. The second test replaces a frameset that fits no style and keeps
// the body inside its NOFRAMES.
const QString kCrLf = u"\r\n"_qs;

void chooseStyle(frmFrames& d, int style) {
    // Rows count from 0, so style 10 is row 9.
    QListWidgetItem* item = d.lstStyles->item(style - 1);
    QTest::mouseClick(d.lstStyles->viewport(), Qt::LeftButton, {},
                      d.lstStyles->visualItemRect(item).center());
}

void clickPreview(frmFrames& d, int x, int y) {
    // The point is given on the preview's 200 scale; the origin of the image is added because the
    // click is in widget coordinates.
    const FramesPreview& p = *d.Picture1;
    QTest::mouseClick(d.Picture1, Qt::LeftButton, {},
                      FramesPreview::ImageOrigin() + QPoint(p.PreviewToPixelX(x), p.PreviewToPixelY(y)));
}

class FramesPageTest : public PageDialogTesting::PageDialogTest {
protected:
    void SetUp() override {
        PageDialogTest::SetUp();
        // Gives the page dialog the function that runs the designer, which its frame style button
        // needs.
        TamselDialogs::SetFramesetDesigner(&TamselFrames::RunFramesetDesigner);
    }
    // This is the editor's text, which can differ from what the page holds until the properties
    // dialog is closed with OK.
    QString editorHtml(const QString& key) { return document(key)->docDHTMLEditor->DocumentHTML(); }
    // Opens the designer from the dialog with the frames style chosen, and lets act work on it.
    bool design(TamselDialogs::frmPage& dialog, std::function<void(frmFrames&)> act) {
        // Entry 1 is the frames style, the same number that the page's Style gives after OK.
        dialog.cboPageStyle->setCurrentIndex(1);
        // The callback has to be in place before the click that opens the designer.
        WhenShown<frmFrames> designer(std::move(act));
        QTest::mouseClick(dialog.cmdSetFrameStyle, Qt::LeftButton);
        // Tells whether the designer came up at all, so a test cannot succeed with a callback that
        // never ran.
        return designer.acted();
    }
};

TEST_F(FramesPageTest, ADesignedFramesetGoesIntoThePageAndComesBack) {
    // The expected block, compared character by character. Its name attribute carries the style,
    // by which the designer knows the frameset again, and "30%,*" comes from sizes 30 and -1 of
    // style 2.
    const QString golden =
        TamselEditor::FrameBlockStart + kCrLf +
        u"<frameset name=\"Contents\" borders=\"3\" frameborder=\"yes\" framespacing=\"3\" cols=\"30%,*\">"_qs +
        kCrLf +
        u"<frame src=\"Products/news.htm\" name=\"Index\" scrolling=\"yes\" marginheight=\"0\" marginwidth=\"10\" >"_qs +
        kCrLf +
        u"<frame src=\"http://example.com/\" name=\"Content\" scrolling=\"yes\" marginheight=\"0\" "
        u"marginwidth=\"10\" >"_qs +
        kCrLf + u"</frameset>"_qs + kCrLf + TamselEditor::FrameBlockEnd + kCrLf;
    auto& dialog = openDialog(kAbout);
    ASSERT_TRUE(design(dialog, [&](frmFrames& d) {
        // The style comes first, because applying one resets the records and would drop sources
        // chosen earlier.
        chooseStyle(d, 2);
        WhenShown<frmFrameSource> page([&](frmFrameSource& c) {
            // Opens every node first, since the news page lies in a folder and a hidden node has
            // no place to click.
            for (QTreeWidgetItemIterator it(c.tvwPages); *it; ++it)
                (*it)->setExpanded(true);
            QTreeWidgetItem* news = nullptr;
            for (QTreeWidgetItemIterator it(c.tvwPages); *it; ++it) {
                if ((*it)->data(0, Platform::Ui::TreeWidgetView::KeyRole).toString() == kNews)
                    news = *it;
            }
            ASSERT_NE(news, nullptr);
            QTest::mouseClick(c.tvwPages->viewport(), Qt::LeftButton, {},
                              c.tvwPages->visualItemRect(news).center());
            QTest::mouseClick(c.cmdOK[0], Qt::LeftButton);
        });
        QTest::mouseClick(d.cmdFrameSource, Qt::LeftButton);
        // 150 is right of the divider at 60, so frame 2 becomes the current one and takes the next
        // source.
        clickPreview(d, 150, 100);
        WhenShown<frmFrameSource> typed([](frmFrameSource& c) {
            QTabBar* bar = c.tabFrameSource->tabBar();
            QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(1).center());
            c.txtExternal->setFocus();
            c.txtExternal->end(false);
            QTest::keyClicks(c.txtExternal, u"example.com/"_qs);
            QTest::mouseClick(c.cmdOK[0], Qt::LeftButton);
        });
        QTest::mouseClick(d.cmdFrameSource, Qt::LeftButton);
        QTest::mouseClick(d.cmdOK[0], Qt::LeftButton);
    }));
    const auto page = TamselProject::GetPage(kAbout);
    // The page holds the block as soon as the designer closes with OK, before the properties
    // dialog itself is confirmed.
    EXPECT_EQ(page->FrameHTML(), golden);
    QTreeWidget* explorer = TamselProject::explorerHost().ProjectExplorer();
    ASSERT_NE(explorer->currentItem(), nullptr);
    EXPECT_EQ(explorer->currentItem()->data(0, Platform::Ui::TreeWidgetView::KeyRole).toString(), kAbout)
        << "the explorer shown anew keeps its selected node";
    ASSERT_TRUE(pressOK());
    EXPECT_EQ(page->Style(), 1);
    // The editor keeps its lines ended by LF alone.
    QString block = golden;
    // The expected block was written with CR LF and has to match the editor's line ends before it
    // can be searched for.
    block.replace(kCrLf, u"\n"_qs);
    const QString editing = editorHtml(kAbout);
    EXPECT_TRUE(editing.contains(TamselEditor::CommentFrameset(block))) << editing.toStdString();
    // Taking the comment off must give back the very block that went in.
    EXPECT_TRUE(TamselEditor::UncommentFrameset(editing).contains(block));
    ASSERT_TRUE(TamselEditor::SavePageDocument(page));
    // The file holds the live form, written anew by the engine: it reads back as the same block.
    QString file = EditorTesting::textOf(page->Filename());
    TamselFrames::FramesetModel written;
    // The text of the file may differ from the block, so it is compared by meaning: a fresh model
    // reads it without a problem and writes the same block again.
    EXPECT_EQ(written.SetHTML(TamselEditor::ExtractFrameset(file)), QStringList());
    EXPECT_EQ(written.GetHtml(written.FrameStyle()), golden) << file.toStdString();

    // Opened again, the designer shows the same records; Cancel changes nothing.
    auto& again = reopenDialog();
    ASSERT_TRUE(design(again, [](frmFrames& d) {
        EXPECT_EQ(d.FrameStyle(), 2);
        EXPECT_EQ(d.lstStyles->currentRow(), 1);
        // Each source must come back in the record it was chosen for, the page in frame 1 and the
        // typed address in frame 2.
        EXPECT_EQ(d.Model().Record(1).source, u"Products/news.htm"_qs);
        EXPECT_EQ(d.Model().Record(2).source, u"http://example.com/"_qs);
        EXPECT_EQ(d.txtPage->text(), u"Products/news.htm"_qs);
        QTest::mouseClick(d.cmdOK[1], Qt::LeftButton);
    }));
    // After Cancel no block waits in the page, so the OK below must leave the editor's text
    // exactly as it was.
    EXPECT_TRUE(page->FrameHTML().isEmpty());
    ASSERT_TRUE(pressOK());
    EXPECT_EQ(editorHtml(kAbout), editing);
}

TEST_F(FramesPageTest, AFramesetMadeElsewhereIsReplacedKeepingItsNoFramesBody) {
    // This frameset has no name attribute, so no style can be found for it, and its body sits
    // inside NOFRAMES.
    rewritePage(kLinks,
                "<HTML><HEAD><TITLE>Links</TITLE></HEAD>\r\n<FRAMESET cols=\"25%,*\"><FRAME src=\"a.htm\">"
                "<FRAME src=\"b.htm\">\r\n<NOFRAMES><BODY><P>Old body</P></BODY></NOFRAMES>\r\n</FRAMESET>"
                "</HTML>");
    auto& dialog = openDialog(kLinks);
    responder.expectMessage(Platform::Ui::vbOK, u"No FRAMESET carries the name of a frame style."_qs);
    ASSERT_TRUE(design(dialog, [&](frmFrames& d) {
        // The notice has to be answered before the designer is used.
        EXPECT_TRUE(TamselTest::waitUntil([&] { return responder.pending() == 0; })) << responder.pending();
        EXPECT_FALSE(d.cmdOK[0]->isEnabled());
        // OK is disabled until a style is chosen, so this click is what makes the next one count.
        chooseStyle(d, 10);
        QTest::mouseClick(d.cmdOK[0], Qt::LeftButton);
    }));
    ASSERT_TRUE(pressOK());
    const QString live = TamselEditor::UncommentFrameset(editorHtml(kLinks));
    // Exactly one frameset means that the new one took the place of the old one and was not added
    // beside it.
    EXPECT_EQ(live.count(u"<frameset"_qs, Qt::CaseInsensitive), 1) << live.toStdString();
    EXPECT_TRUE(live.contains(u"<frameset name=\"Vertical Split\""_qs));
    // 25% occurred in the old frameset alone; the new one splits at 50.
    EXPECT_FALSE(live.contains(u"25%"_qs));
    EXPECT_TRUE(live.contains(u"Old body"_qs));
}

} // namespace
