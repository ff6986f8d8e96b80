// The hyperlink dialog through Insert > Link and Properties on a real two-page project in the real
// main window: page links with bookmarks and targets, external addresses, the presets of an
// existing link, Cancel, the frame targets.
#include "ElementDialogFixture.h"
#include "Platform/Html/Document.h"
#include "Platform/Html/Element.h"
#include "Platform/Html/ElementCollection.h"
#include "Platform/Html/HtmlEditor.h"
#include "Platform/TreeView.h"
#include "Platform/Ui/CommandBand.h"
#include "Platform/Ui/CommandBar.h"
#include "Platform/Ui/CommandTool.h"
#include "Platform/Ui/ModalDialogs.h"
#include "Platform/Ui/TreeWidgetView.h"
#include "core/BarTools.h"
#include "core/ToolIds.h"
#include "cvProj/Attachment.h"
#include "cvProj/Attachments.h"
#include "cvProj/Page.h"
#include "cvProj/WebSites.h"
#include "dialogs/element/frmLink.h"
#include "editor/CommandState.h"
#include "editor/SelectedElement.h"
#include "editor/frmDocument.h"
#include "mainwindow/PaneState.h"
#include "mainwindow/frmMDIMain.h"
#include "project/ProjectItems.h"
#include "support/ToolPrinting.h"

#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QWebEngineView>
#include <gtest/gtest.h>

namespace Tool = TamselCore::Tool;
using ElementDialogTesting::WhenShown;
using Platform::Ui::TreeWidgetView;
using TamselCore::ToolOf;
using TamselDialogs::frmLink;
using TamselEditor::frmDocument;

namespace {

// The key of the page that openProject adds second to the site W0001.
const QString kSecond = QStringLiteral("W0001P0002");

// Tests pair withDialog, which arms the answer, with insertLink or Properties, which opens the
// dialog. Most then read the resulting element back from the page by its id.
class LinkDialogTest : public ElementDialogTesting::ElementDialogTest {
protected:
    void TearDown() override {
        // The function is kept statically by frmLink and would outlive the test that set it, along
        // with the references to that test's local variables that it holds.
        frmLink::SetBuildTargetsList({});
        ElementDialogTest::TearDown();
    }

    // Home with a paragraph to link from; the second page with two bookmarks around a link.
    frmDocument& openProject() {
        // The order of the two calls matters, since the tests reach the pages by their keys.
        // Paragraph p has text to link; q holds a link for the Properties test.
        addPage(QStringLiteral("W0001"), QStringLiteral("Home"), QStringLiteral("index.htm"),
                "<html><body><p id=p>go there</p>"
                "<p id=q><a id=old href='HTTPS://y.test/a'>old link</a></p></body></html>");
        // The anchor away has an address as well as a name, so it must stay out of the bookmark
        // list; top and bottom have a name alone.
        addPage(QStringLiteral("W0001"), QStringLiteral("Second"), QStringLiteral("page2.htm"),
                "<html><body><a name=top>T</a><a name=away href='x.htm'>x</a><p>text</p>"
                "<a name=bottom></a></body></html>");
        // The tree has to show the project before the home page can be opened by a click in it.
        showProject();
        return *openByClick(kHome);
    }

    // Fetches the element anew from the page on each call, so a test sees the state after the
    // dialog and not an element held from before.
    Platform::Html::ElementPtr byId(frmDocument& page, const char* id) {
        return HtmlTest::byId(*page.docDHTMLEditor, QString::fromLatin1(id));
    }

    // Chooses Insert > Link once the menus follow the selection.
    void insertLink() {
        TamselEditor::UpdateDocumentUI(kHome);
        Platform::Ui::CommandTool& link =
            ToolOf(window->barMain->band(QStringLiteral("mnuInsert")), Tool::InsertLink);
        // The tool is enabled some time after the selection changes. If that doesn't happen, this
        // helper ends without opening a dialog, and withDialog then reports that its answer was
        // not used.
        ASSERT_TRUE(HtmlTest::waitUntil([&] { return link.enabled(); }));
        link.action()->trigger();
    }

    // Runs the command with the dialog handed to act once it is shown.
    void withDialog(const std::function<void()>& command, const std::function<void(frmLink&)>& act) {
        // Made before the command runs, because the dialog is shown and answered inside that call;
        // once it returns, acted() tells whether the answer ran.
        WhenShown<frmLink> shown(act);
        command();
        EXPECT_TRUE(shown.acted());
    }

    static void clickTreeNode(QTreeWidget* tree, const QString& key, bool twice = false) {
        QTreeWidgetItem* node = nullptr;
        // Searches at every depth of the tree by the key stored with the node, so captions that
        // occur twice don't matter.
        for (QTreeWidgetItemIterator it(tree); *it; ++it)
            if ((*it)->data(0, TreeWidgetView::KeyRole).toString() == key)
                node = *it;
        ASSERT_NE(node, nullptr) << key.toStdString();
        // Brings the row into the viewport first, as its rectangle is then used as the place to
        // click.
        tree->scrollToItem(node);
        const QPoint at = tree->visualItemRect(node).center();
        // A double click's first click arrives as a click of its own.
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, at);
        if (twice)
            QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, at);
    }

    // Chooses the entry of a list box with the keyboard, as the user does.
    static void choose(QComboBox* box, int index) {
        focus(box);
        // Each key moves one entry, so going from 0 to 2 passes through 1 and the dialog reacts to
        // it too. The index must be one the box has, because the loop ends when it is reached.
        while (box->currentIndex() != index)
            QTest::keyClick(QApplication::focusWidget(),
                            box->currentIndex() < index ? Qt::Key_Down : Qt::Key_Up);
    }

    // Gives the control the focus; the page's editor may still be taking it back from the last
    // dialog.
    static void focus(QWidget* control) {
        // Both calls are repeated on every try, since a focus gained once can be taken away again
        // before the check.
        ASSERT_TRUE(HtmlTest::waitUntil([&] {
            control->activateWindow();
            control->setFocus();
            return QApplication::focusWidget() == control;
        }));
    }

    static void clickCommonTarget(frmLink& dialog, const QString& caption) {
        // The list is on the second inner tab of the second outer tab; both must be in front, or
        // the click would go to a hidden list.
        dialog.tabMain->setCurrentIndex(1);
        dialog.tabTargets->setCurrentIndex(1);
        const QList<QListWidgetItem*> items = dialog.lstCommonTargets->findItems(caption, Qt::MatchExactly);
        // Exactly one entry must carry the caption, which makes the use of the first match below
        // unambiguous.
        ASSERT_EQ(items.size(), 1);
        QTest::mouseClick(dialog.lstCommonTargets->viewport(), Qt::LeftButton, {},
                          dialog.lstCommonTargets->visualItemRect(items[0]).center());
    }

    // Returns the texts in the order of the box, so comparisons check the order as well as the
    // content.
    static QStringList entries(const QComboBox* box) {
        QStringList texts;
        for (int i = 0; i < box->count(); ++i)
            texts << box->itemText(i);
        return texts;
    }

    static int webViews() {
        // Widgets given up with deleteLater() exist until their event is handled; handling those
        // events now keeps them out of the count.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        int count = 0;
        // The list holds hidden widgets and those without a parent too, so a view made just for
        // reading a page would be found.
        for (QWidget* widget : QApplication::allWidgets())
            count += qobject_cast<QWebEngineView*>(widget) != nullptr;
        return count;
    }
};

TEST_F(LinkDialogTest, APageAtABookmarkInANewWindow) {
    frmDocument& page = openProject();
    selectText(page, QStringLiteral("there"));
    // Taken before the dialog opens, as the number to return to once the closed page has been
    // read.
    const int viewsBefore = webViews();
    withDialog([&] { insertLink(); },
               [&](frmLink& dialog) {
                   clickTreeNode(dialog.tvwProject, kSecond);
                   // The closed page's anchors without an address, in page order.
                   EXPECT_EQ(entries(dialog.cboBookmark), (QStringList{"(none)", "top", "bottom"}));
                   EXPECT_EQ(webViews(), viewsBefore) << "the page read for its bookmarks is released";
                   EXPECT_TRUE(dialog.cmdOK[0]->isEnabled());
                   EXPECT_EQ(dialog.lblSource->text(), QStringLiteral("Second"));
                   // Entry 1 is top, after (none) at 0, which gives the #top at the end of the
                   // address checked below.
                   choose(dialog.cboBookmark, 1);
                   clickCommonTarget(dialog, QStringLiteral("New Window"));
                   EXPECT_EQ(dialog.lblTarget->text(), QStringLiteral("New Window"));
                   QTest::mouseClick(dialog.cmdOK[0], Qt::LeftButton);
               });
    // Children are elements, not text, so item 0 is the new link even though the words "go " stand
    // before it.
    const auto link = byId(page, "p")->children().item(0);
    ASSERT_TRUE(link);
    EXPECT_EQ(link->tagName(), QStringLiteral("A"));
    EXPECT_EQ(link->getAttribute(QStringLiteral("href")), QStringLiteral("page2.htm#top"));
    // The list shows New Window, while the page gets the target name that browsers know for it.
    EXPECT_EQ(link->getAttribute(QStringLiteral("target")), QStringLiteral("_blank"));
    EXPECT_TRUE(errorLog().isEmpty()) << errorLog().toStdString();
}

// The arrow keys choose each page they reach, as a click does, and pass folders and web sites
// without a message; Enter then confirms the link.
TEST_F(LinkDialogTest, TheArrowKeysChooseAPageAndEnterConfirmsIt) {
    frmDocument& page = openProject();
    selectText(page, QStringLiteral("there"));
    withDialog([&] { insertLink(); },
               [&](frmLink& dialog) {
                   focus(dialog.tvwProject);
                   // Stops at the page sought or after ten presses, so a tree that doesn't respond
                   // fails the next check instead of looping on.
                   for (int presses = 0; presses < 10 && dialog.lblSource->text() != QStringLiteral("Second");
                        ++presses)
                       QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
                   EXPECT_EQ(dialog.lblSource->text(), QStringLiteral("Second"));
                   EXPECT_EQ(entries(dialog.cboBookmark), (QStringList{"(none)", "top", "bottom"}));
                   EXPECT_TRUE(dialog.cmdOK[0]->isEnabled());
                   // With no source chosen the other button is the default, as the test of the
                   // fresh dialog shows; choosing a page hands that role to OK, which is why Enter
                   // confirms.
                   EXPECT_TRUE(dialog.cmdOK[0]->isDefault());
                   QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
               });
    const auto link = byId(page, "p")->children().item(0);
    ASSERT_TRUE(link);
    // The bookmark box was left at (none), so the address has no # part.
    EXPECT_EQ(link->getAttribute(QStringLiteral("href")), QStringLiteral("page2.htm"));
    EXPECT_TRUE(responder.asked().isEmpty()) << "no message on the way";
}

TEST_F(LinkDialogTest, AnExternalAddressIsKeptWholeAndCancelChangesNothing) {
    frmDocument& page = openProject();
    selectText(page, QStringLiteral("there"));
    withDialog([&] { insertLink(); },
               [&](frmLink& dialog) {
                   // Chosen, then cancelled: nothing happens to the page.
                   choose(dialog.cboLinkType, frmLink::ExternalSite);
                   QTest::mouseClick(dialog.cmdOK[1], Qt::LeftButton);
               });
    // The paragraph's whole markup is compared, so even an empty link left behind by Cancel would
    // show.
    EXPECT_EQ(byId(page, "p")->innerHTML(), QStringLiteral("go there"));
    // The text is selected again, so the second run doesn't rely on the selection having survived
    // the first dialog.
    selectText(page, QStringLiteral("there"));
    withDialog([&] { insertLink(); },
               [&](frmLink& dialog) {
                   choose(dialog.cboLinkType, frmLink::ExternalSite);
                   EXPECT_TRUE(dialog.cmdOK[0]->isEnabled()) << "the box holds the protocol";
                   EXPECT_EQ(dialog.HelpContextID(), frmLink::ExternalHelpContext);
                   focus(dialog.txtURL);
                   QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
                   QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("https://x.test/a|b"));
                   // The label has to follow the typing before OK is pressed, and the bar
                   // character must stay as typed there and in the href.
                   EXPECT_EQ(dialog.lblSource->text(), QStringLiteral("https://x.test/a|b"));
                   QTest::mouseClick(dialog.cmdOK[0], Qt::LeftButton);
               });
    const auto link = byId(page, "p")->children().item(0);
    ASSERT_TRUE(link);
    EXPECT_EQ(link->getAttribute(QStringLiteral("href")), QStringLiteral("https://x.test/a|b"));
    // No target was chosen, so the attribute must be absent and not merely empty.
    EXPECT_FALSE(link->getAttribute(QStringLiteral("target")));
}

// An address with blanks or angle brackets is no web address: OK names them and links nothing.
TEST_F(LinkDialogTest, AnAddressWithBlanksOrBracketsIsNamedAndNothingIsLinked) {
    frmDocument& page = openProject();
    selectText(page, QStringLiteral("there"));
    // Recorded inside the answer because the dialog is cancelled before withDialog returns, when
    // its state can no longer be asked.
    bool refused = false;
    withDialog([&] { insertLink(); },
               [&](frmLink& dialog) {
                   choose(dialog.cboLinkType, frmLink::ExternalSite);
                   focus(dialog.txtURL);
                   QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
                   QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("https://x.test/a b<c>"));
                   // Announced before Enter is pressed, since the message comes up during that
                   // key. The blank is named by its code because it could not be seen between
                   // quotes.
                   responder.expectMessage(
                       Platform::Ui::vbOK,
                       QStringLiteral("The field 'URL' holds 'https://x.test/a b<c>', which is "
                                      "not a web address: characters U+0020, \"<\" and \">\""));
                   QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
                   // Checked at once, so the message must have come from Enter and not from the
                   // Cancel that follows.
                   responder.verifyAndReset();
                   refused = dialog.isVisible();
                   // The refused dialog is still open and must be closed, or the command that
                   // opened it would not return.
                   QTest::mouseClick(dialog.cmdOK[1], Qt::LeftButton);
               });
    EXPECT_TRUE(refused) << "the dialog stayed open with the address";
    EXPECT_EQ(byId(page, "p")->innerHTML(), QStringLiteral("go there"));
}

// The dialog is built directly and not shown, so this checks the state set up on construction,
// before any link or selection is handed to it.
TEST_F(LinkDialogTest, AFreshDialogWaitsForASource) {
    openProject();
    frmLink dialog;
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Link Properties"));
    EXPECT_EQ(dialog.cboLinkType->currentText(), QStringLiteral("Page in this project"));
    EXPECT_EQ(dialog.lblSource->text(), QStringLiteral("[none]"));
    EXPECT_EQ(dialog.lblTarget->text(), QStringLiteral("[none]"));
    EXPECT_EQ(dialog.cboURL->currentText(), QStringLiteral("http://"));
    EXPECT_EQ(dialog.txtURL->text(), QStringLiteral("http://"));
    EXPECT_EQ(entries(dialog.cboBookmark), QStringList{"(none)"});
    EXPECT_FALSE(dialog.cmdOK[0]->isEnabled());
    // With OK disabled, Enter belongs to the second button, so pressing it too early makes no
    // link.
    EXPECT_TRUE(dialog.cmdOK[1]->isDefault());
    EXPECT_EQ(dialog.HelpContextID(), frmLink::PageHelpContext);
    // No frames page in the project: the label stands in for the target tree.
    EXPECT_FALSE(dialog.lblNoTargets->isHidden());
    // isHidden() tells what was set on the widget itself; isVisible() would be false for
    // everything here, as the dialog is not on screen.
    EXPECT_TRUE(dialog.tvwTargets->isHidden());
}

TEST_F(LinkDialogTest, PropertiesOnAnExistingLinkPresetsItsAddress) {
    frmDocument& page = openProject();
    TamselMainWindow::PaneState::SetFocusPane(TamselMainWindow::PaneState::Editor);
    const struct {
        const char* href;
        int type;
        const char* protocol;
        const char* url;
    } cases[] = {
        {"HTTPS://y.test/a", frmLink::ExternalSite, "https://", "HTTPS://y.test/a"},
        {"page2.htm", frmLink::ProjectPage, "http://", "http://"},
    };
    for (const auto& c : cases) {
        // Both cases use the same anchor with its address rewritten, so the second runs on a page
        // where the first dialog was cancelled.
        byId(page, "old")->setAttribute(QStringLiteral("href"), QString::fromLatin1(c.href));
        selectText(page, QStringLiteral("old link"));
        // Set after the text is selected, so that Properties acts on the link itself.
        TamselEditor::SelectedElement() = byId(page, "old");
        withDialog(
            [&] {
                Platform::Ui::CommandBand& view = window->barMain->band(QStringLiteral("mnuView"));
                emit view.menu()->aboutToShow();
                ToolOf(view, Tool::Properties).action()->trigger();
            },
            [&](frmLink& dialog) {
                EXPECT_EQ(dialog.cboLinkType->currentIndex(), c.type) << c.href;
                EXPECT_EQ(dialog.cboURL->currentText(), QString::fromLatin1(c.protocol)) << c.href;
                EXPECT_EQ(dialog.txtURL->text(), QString::fromLatin1(c.url)) << c.href;
                // Holds for page2.htm as well: the kind of link is preset, but no page is marked
                // in the tree.
                EXPECT_TRUE(dialog.tvwProject->selectedItems().isEmpty()) << c.href;
                EXPECT_EQ(dialog.lblTarget->text(), QStringLiteral("[none]")) << c.href;
                // Whichever kind it opened with, the page tree has its room when chosen.
                choose(dialog.cboLinkType, frmLink::ProjectPage);
                // The layout settles after the kind is changed, so the height is waited for
                // instead of being read once.
                EXPECT_TRUE(HtmlTest::waitUntil([&] {
                    return dialog.tvwProject->height() >= dialog.tvwProject->sizeHint().height();
                })) << c.href
                    << " " << dialog.tvwProject->height();
                QTest::mouseClick(dialog.cmdOK[1], Qt::LeftButton);
            });
        // Cancel must leave the address as it was, including the capitals of the first case.
        EXPECT_EQ(byId(page, "old")->getAttribute(QStringLiteral("href")), QString::fromLatin1(c.href));
    }
}

TEST_F(LinkDialogTest, AnOpenPagesBookmarksComeFromItsEditor) {
    frmDocument& home = openProject();
    // The second page, open and changed in its editor but not saved: the editor's anchors count.
    clickNode(kSecond);
    // Null unless the click really opened the page, which the rest of the test depends on.
    frmDocument* second = document(kSecond);
    ASSERT_NE(second, nullptr);
    // The page must be loaded before its body is changed, or the added anchor could be lost to the
    // load.
    second->docDHTMLEditor->waitWhileBusy();
    // Added at the end of the body, so it must come last in the list, after bottom. It exists just
    // in the editor, which tells this list from one read out of the stored page.
    second->docDHTMLEditor->DOM()->body()->insertAdjacentHTML(QStringLiteral("beforeEnd"),
                                                              QStringLiteral("<a name=fresh></a>"));
    clickNode(kHome);
    // insertLink updates the menus for the home page, so that page has to be the current one again
    // before the text is selected.
    ASSERT_TRUE(HtmlTest::waitUntil([&] { return TamselProject::GetCurrentPageKey() == kHome; }));
    selectText(home, QStringLiteral("there"));
    withDialog([&] { insertLink(); },
               [&](frmLink& dialog) {
                   clickTreeNode(dialog.tvwProject, kSecond);
                   EXPECT_EQ(entries(dialog.cboBookmark), (QStringList{"(none)", "top", "bottom", "fresh"}));
                   // A web site is no page: the user is told, and OK stays off.
                   responder.expectMessage(Platform::Ui::vbOK,
                                           QStringLiteral("Links can only be made to a page."));
                   // A page was chosen a moment ago; picking the site must drop that choice, so
                   // the label returns to [none] and OK goes off again.
                   clickTreeNode(dialog.tvwProject, QStringLiteral("W0001"));
                   EXPECT_FALSE(dialog.cmdOK[0]->isEnabled());
                   EXPECT_EQ(dialog.lblSource->text(), QStringLiteral("[none]"));
                   QTest::mouseClick(dialog.cmdOK[1], Qt::LeftButton);
               });
}

TEST_F(LinkDialogTest, AnAttachmentOfAPage) {
    frmDocument& page = openProject();
    // The blank in the name is there to show the difference between the label, which keeps it, and
    // the address, where it becomes %20.
    const QString file = preview() + QStringLiteral("/files/plan 1.pdf");
    TamselTest::writeFile(file, "%PDF-1.4");
    // The attachment hangs on the second page while the link is made on the home page, so the list
    // must cover the pages of the project and not just the current one.
    TamselProject::GetPage(kSecond)->Attachments()->Add()->setFilename(file);
    selectText(page, QStringLiteral("there"));
    withDialog([&] { insertLink(); },
               [&](frmLink& dialog) {
                   choose(dialog.cboLinkType, frmLink::Attachment);
                   // An attachment has no bookmarks to choose from, so that part of the dialog
                   // goes away.
                   EXPECT_TRUE(dialog.fraBookmark->isHidden());
                   EXPECT_EQ(dialog.HelpContextID(), frmLink::AttachmentHelpContext);
                   responder.expectMessage(Platform::Ui::vbOK,
                                           QStringLiteral("Links can only be made to an attachment."));
                   // In this tree a page is a mere parent: clicking it brings the message
                   // announced above and leaves OK off.
                   clickTreeNode(dialog.tvwAttachments, kSecond);
                   EXPECT_FALSE(dialog.cmdOK[0]->isEnabled());
                   // An attachment's key is its page's key with a part of its own added, here
                   // W0001P0002A0001.
                   clickTreeNode(dialog.tvwAttachments, kSecond + QStringLiteral("A0001"));
                   EXPECT_EQ(dialog.lblSource->text(), QStringLiteral("plan 1.pdf"));
                   QTest::mouseClick(dialog.cmdOK[0], Qt::LeftButton);
               });
    const auto link = byId(page, "p")->children().item(0);
    ASSERT_TRUE(link);
    // The address is relative to the page that holds the link, with the blank escaped.
    EXPECT_EQ(link->getAttribute(QStringLiteral("href")), QStringLiteral("files/plan%201.pdf"));
}

TEST_F(LinkDialogTest, AFrameFromTheTargetsListBecomesTheTarget) {
    frmDocument& page = openProject();
    QStringList builtFor;
    // Stands in for the code that fills the target tree. It holds builtFor by reference, and
    // TearDown removes it again.
    frmLink::SetBuildTargetsList([&](const std::shared_ptr<cvProj::WebSites>& sites,
                                     Platform::TreeView& tree) {
        // Notes the number of sites for each call, so the list at the end shows both how often it
        // ran and what it was given.
        builtFor << QString::number(sites->Count());
        tree.Add(QString(), QStringLiteral("W0001"), QStringLiteral("Web Site"), 1);
        // Each node names its parent by key, so a parent must be added before its children: site,
        // frames page, frame.
        tree.Add(QStringLiteral("W0001"), QStringLiteral("W0001P0003F"), QStringLiteral("frames.htm"), 2);
        tree.Add(QStringLiteral("W0001P0003F"), QStringLiteral("W0001P0003F1"), QStringLiteral("main"), 3);
        // The frame gets a tag and the page above it does not; the two clicks below must be told
        // apart, with the frame alone becoming the target.
        tree.SetTag(QStringLiteral("W0001P0003F1"), 1);
    });
    selectText(page, QStringLiteral("there"));
    withDialog([&] { insertLink(); },
               [&](frmLink& dialog) {
                   EXPECT_TRUE(dialog.lblNoTargets->isHidden());
                   dialog.tabMain->setCurrentIndex(1);
                   // The tree of frames is on the first inner tab, in front of the common targets
                   // used by clickCommonTarget.
                   dialog.tabTargets->setCurrentIndex(0);
                   clickTreeNode(dialog.tvwTargets, QStringLiteral("W0001P0003F"));
                   EXPECT_EQ(dialog.lblTarget->text(), QStringLiteral("[none]")) << "a page is no frame";
                   clickTreeNode(dialog.tvwTargets, QStringLiteral("W0001P0003F1"));
                   EXPECT_EQ(dialog.lblTarget->text(), QStringLiteral("main"));
                   // The project tree has to be in front again for the double click; the target
                   // chosen on the other tab must survive the change.
                   dialog.tabMain->setCurrentIndex(0);
                   clickTreeNode(dialog.tvwProject, kSecond, true); // a double click chooses and confirms
               });
    // One entry of "1" means that the tree was filled once, for a project with one site.
    EXPECT_EQ(builtFor, QStringList{"1"});
    EXPECT_TRUE(errorLog().isEmpty()) << errorLog().toStdString();
    const auto link = byId(page, "p")->children().item(0);
    ASSERT_TRUE(link);
    EXPECT_EQ(link->getAttribute(QStringLiteral("href")), QStringLiteral("page2.htm"));
    // The target is the frame's caption, not its key.
    EXPECT_EQ(link->getAttribute(QStringLiteral("target")), QStringLiteral("main"));
}

} // namespace
