// The frame source chooser over the project's pages, alone and from the designer's "..." button.
#include "Source/dialogs/PageDialogFixture.h"

#include "Platform/Ui/TreeWidgetView.h"
#include "core/HelpTopics.h"
#include "frames/frmFrameSource.h"
#include "frames/frmFrames.h"
#include "support/ActiveWindow.h"
#include "support/WaitUntil.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <gtest/gtest.h>

using ElementDialogTesting::WhenShown;
using Platform::Ui::TreeWidgetView;
using TamselFrames::frmFrames;
using TamselFrames::frmFrameSource;

namespace {

// Works a real chooser window with mouse and key events and checks what it hands back in its Tag:
// "0|" plus the source after OK, "1|" after Cancel or Esc, nothing when the window frame closes
// it. A chooser is given a frames page key and a starting source; tests find tree nodes by their
// key, click them, and compare the label, the OK button and the Tag. Later tests reach the same
// window through the designer's button, and a fixture of its own covers a project that holds
// nothing but the frames page.
QTreeWidgetItem* nodeOf(const frmFrameSource& chooser, const QString& key) {
    for (QTreeWidgetItemIterator it(chooser.tvwPages); *it; ++it) {
        if ((*it)->data(0, TreeWidgetView::KeyRole).toString() == key)
            return *it;
    }
    return nullptr;
}

// An ASSERT that fails in here leaves this helper alone, not the calling test, so callers still
// check the chooser afterwards.
void clickChooserNode(frmFrameSource& chooser, const QString& key) {
    QTreeWidgetItem* node = nodeOf(chooser, key);
    ASSERT_NE(node, nullptr) << key.toStdString();
    // A node under a closed parent has no rectangle to click, so its parents are opened all the
    // way up to the top level.
    for (QTreeWidgetItem* up = node->parent(); up; up = up->parent())
        up->setExpanded(true);
    // Scrolling moves the node within the viewport, so it has to come before the rectangle is
    // read.
    chooser.tvwPages->scrollToItem(node);
    // The rectangle is in viewport coordinates, which is why the click goes to the viewport and
    // not to the tree itself.
    QTest::mouseClick(chooser.tvwPages->viewport(), Qt::LeftButton, {},
                      chooser.tvwPages->visualItemRect(node).center());
}

void clickChooserTab(frmFrameSource& chooser, int index) {
    // tabRect counts from the corner of the tab bar, so the click is sent to the bar. Index 1 is
    // the tab with the typed address.
    QTabBar* bar = chooser.tabFrameSource->tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
}

class FrameSourceTest : public PageDialogTesting::PageDialogTest {
protected:
    // Prepare comes before show, so the window opens with its source in place. The caller owns the
    // chooser, which goes at the end of the test or of the loop pass.
    std::unique_ptr<frmFrameSource> openChooser(const QString& framesPage, const QString& source) {
        auto chooser = std::make_unique<frmFrameSource>(framesPage, window.get());
        chooser->Prepare(source);
        chooser->show();
        chooser->activateWindow();
        // Focus and key events depend on an active window, so the helper waits for it before a
        // test may type.
        EXPECT_TRUE(QTest::qWaitForWindowActive(chooser.get(), TamselTest::PatienceMs));
        return chooser;
    }
};

// A row's act may leave the window open, and the loop then clicks OK; the Cancel, Esc and window
// frame rows close it themselves.
TEST_F(FrameSourceTest, ChoosesAProjectPageOrATypedAddress) {
    const struct {
        const char* what;
        // An empty text means that no source was given, and the label then reads "[none]".
        const char16_t* source;
        void (*act)(frmFrameSource&);
        const char16_t* tag; // nullptr: closed by the window frame
    } cases[] = {
        {"a source kept by OK", u"a.htm", [](frmFrameSource&) {}, u"0|a.htm"},
        {"a page of a folder", u"",
         [](frmFrameSource& c) {
             // Without a source OK starts disabled; picking a page enables it.
             EXPECT_FALSE(c.cmdOK[0]->isEnabled());
             clickChooserNode(c, u"W0001F0001P0002"_qs);
             EXPECT_EQ(c.lblSource->text(), u"Products/news.htm"_qs);
             EXPECT_TRUE(c.cmdOK[0]->isEnabled());
         },
         u"0|Products/news.htm"},
        {"a folder after a page gives none", u"",
         [](frmFrameSource& c) {
             clickChooserNode(c, u"W0001P0001"_qs);
             EXPECT_EQ(c.lblSource->text(), u"index.htm"_qs);
             // A folder has no address, so it also takes back the page picked before it: index.htm
             // gives way to "[none]".
             clickChooserNode(c, u"W0001F0001"_qs);
             EXPECT_EQ(c.lblSource->text(), u"[none]"_qs);
             EXPECT_FALSE(c.cmdOK[0]->isEnabled());
             // OK is disabled while a folder is picked. On the address tab it can be pressed with
             // an empty source, which gives "0|".
             clickChooserTab(c, 1);
         },
         u"0|"},
        {"a completed address", u"old.htm",
         [](frmFrameSource& c) {
             clickChooserTab(c, 1);
             EXPECT_EQ(c.lblSource->text(), u"old.htm"_qs) << "the box's text counts only once edited";
             c.txtExternal->setFocus();
             // The cursor goes to the end without marking, so the keys add to the box's text
             // instead of replacing it.
             c.txtExternal->end(false);
             QTest::keyClicks(c.txtExternal, u"example.com/"_qs);
             EXPECT_EQ(c.lblSource->text(), u"http://example.com/"_qs);
         },
         u"0|http://example.com/"},
        {"an erased address clears the source", u"old.htm",
         [](frmFrameSource& c) {
             clickChooserTab(c, 1);
             c.txtExternal->setFocus();
             c.txtExternal->selectAll();
             QTest::keyClick(c.txtExternal, Qt::Key_Backspace);
             // Erasing counts as an edit, so old.htm gives way to an empty source and OK stays
             // available, unlike on the page tab with nothing picked.
             EXPECT_TRUE(c.cmdOK[0]->isEnabled());
         },
         u"0|"},
        {"Cancel", u"old.htm", [](frmFrameSource& c) { QTest::mouseClick(c.cmdOK[1], Qt::LeftButton); },
         u"1|"},
        {"Esc", u"old.htm",
         [](frmFrameSource& c) { QTest::keyClick(c.focusWidget() ? c.focusWidget() : &c, Qt::Key_Escape); },
         u"1|"},
        {"the window frame", u"old.htm", [](frmFrameSource& c) { c.close(); }, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto chooser = openChooser(kAbout, QString::fromUtf16(c.source));
        // The first character tells an empty source from a given one.
        EXPECT_EQ(chooser->lblSource->text(), c.source[0] ? QString::fromUtf16(c.source) : u"[none]"_qs);
        EXPECT_EQ(nodeOf(*chooser, kAbout), nullptr) << "the frames page is no frame of its own";
        // The project's node is the current one at the start, whichever source was given.
        EXPECT_EQ(chooser->tvwPages->currentItem(), nodeOf(*chooser, u"W0001"_qs));
        c.act(*chooser);
        // Only a window that act left open still needs its OK.
        if (chooser->isVisible())
            QTest::mouseClick(chooser->cmdOK[0], Qt::LeftButton);
        // A null and an empty QString compare equal, so a null tag in the table expects an empty
        // Tag. After Cancel the Tag is "1|" without old.htm.
        EXPECT_EQ(chooser->Tag(), c.tag ? QString::fromUtf16(c.tag) : QString());
    }
}

// The news page lies in the Products folder, so the way to about.htm leads up one folder first.
// Seen from about.htm the same pair gives Products/news.htm.
TEST_F(FrameSourceTest, APageIsGivenAsSeenFromTheFramesPage) {
    auto chooser = openChooser(kNews, QString());
    clickChooserNode(*chooser, kAbout);
    EXPECT_EQ(chooser->lblSource->text(), u"../about.htm"_qs);
}

// Each dialog is asked twice, by F1 and by its Help button, so four topics are recorded, the
// chooser's two before the designer's two.
TEST_F(FrameSourceTest, F1AndHelpOpenEachDialogsTopic) {
    auto chooser = openChooser(kNews, QString());
    ASSERT_TRUE(TamselTest::makeActiveWindow(chooser.get()));
    QTest::keyClick(chooser.get(), Qt::Key_F1);
    QTest::mouseClick(chooser->cmdHelp, Qt::LeftButton);
    chooser->close();
    frmFrames designer(window.get());
    designer.show();
    designer.activateWindow();
    ASSERT_TRUE(TamselTest::makeActiveWindow(&designer));
    QTest::keyClick(&designer, Qt::Key_F1);
    QTest::mouseClick(designer.cmdHelp, Qt::LeftButton);
    using namespace TamselCore::HelpTopic;
    // Comparing the whole list checks the order too, and that no further topic was opened.
    EXPECT_EQ(recording().help,
              (QList<qint16>{FrameSource, FrameSource, FramesetDesigner, FramesetDesigner}));
}

// The first pass takes the news page with OK. The second picks the links page but cancels, so both
// passes expect the news page.
TEST_F(FrameSourceTest, TheDesignersButtonTakesTheChosenSourceOnlyAfterOK) {
    frmFrames designer(window.get());
    designer.setTag(kAbout);
    designer.show();
    for (const bool ok : {true, false}) {
        // The handler must be set before the click that opens the chooser.
        WhenShown<frmFrameSource> choose([&](frmFrameSource& c) {
            clickChooserNode(c, ok ? kNews : kLinks);
            QTest::mouseClick(c.cmdOK[ok ? 0 : 1], Qt::LeftButton);
        });
        QTest::mouseClick(designer.cmdFrameSource, Qt::LeftButton);
        // Without this check the Cancel pass would also succeed if no chooser had opened at all.
        EXPECT_TRUE(choose.acted());
        EXPECT_EQ(designer.txtPage->text(), u"Products/news.htm"_qs);
        // A new designer stands on frame 1, so the source goes into record 1 as well as into the
        // box.
        EXPECT_EQ(designer.Model().Record(1).source, u"Products/news.htm"_qs);
    }
}

// A project whose only page is the frames page offers no page.
class FrameSourceAlonePageTest : public EditorTesting::EditorTest {};

TEST_F(FrameSourceAlonePageTest, OnlyTheFramesPageGivesTheNotice) {
    addPage(u"W0001"_qs, u"Home"_qs, u"index.htm"_qs, "<HTML><BODY>x</BODY></HTML>");
    showProject();
    // The page just added is itself the frames page, and leaving it out leaves nothing to offer.
    frmFrameSource chooser(u"W0001P0001"_qs, window.get());
    chooser.Prepare(QString());
    chooser.show();
    // Not even the project's node is listed, so the notice takes the place of the tree.
    EXPECT_EQ(chooser.tvwPages->topLevelItemCount(), 0);
    EXPECT_FALSE(chooser.tvwPages->isVisible());
    EXPECT_TRUE(chooser.picAvailable->isVisible());
    EXPECT_EQ(chooser.lblAvailable->text(), u"No Valid Pages Available..."_qs);
    EXPECT_FALSE(chooser.cmdOK[0]->isEnabled());
}

} // namespace
