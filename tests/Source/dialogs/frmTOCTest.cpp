// The table of contents dialog over a project of two web sites with folders, on a real page open
// in the real main window: which boxes follow a check, the buttons, and the list OK pastes.
#include "dialogs/element/frmTOC.h"
#include "Platform/Html/Document.h"
#include "Platform/Html/Element.h"
#include "Platform/Html/ElementCollection.h"
#include "Platform/Html/HtmlEditor.h"
#include "Platform/Ui/CommandBand.h"
#include "Platform/Ui/CommandBar.h"
#include "Platform/Ui/CommandTool.h"
#include "Platform/Ui/TreeWidgetView.h"
#include "core/BarTools.h"
#include "core/Settings.h"
#include "core/ToolIds.h"
#include "cvProj/Page.h"
#include "cvProj/Project.h"
#include "cvProj/Section.h"
#include "cvProj/Sections.h"
#include "cvProj/WebSite.h"
#include "cvProj/WebSites.h"
#include "editor/PageHtml.h"
#include "editor/frmDocument.h"
#include "mainwindow/frmMDIMain.h"
#include "project/ProjectItems.h"
#include "support/ActiveWindow.h"
#include "support/EditorFixture.h"
#include "support/HelpRecorder.h"
#include "support/HtmlTestSupport.h"
#include "support/ToolPrinting.h"
#include "support/WaitUntil.h"

#include <QApplication>
#include <QCheckBox>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <functional>
#include <gtest/gtest.h>

namespace Tool = TamselCore::Tool;
using Platform::Ui::TreeWidgetView;
using TamselCore::ToolOf;
using TamselDialogs::frmTOC;
using TamselEditor::frmDocument;

namespace {

// Tree positions: 1 the project, 2 the first web site, 3 Home, 4 "A & B", 5 Products, 6 Price
// List, 7 Sub, 8 "<x>", 9 Empty, 10 the second web site, 11 Contact.
const QString kRoot = QStringLiteral("R0000");
// A key spells out the path to its node: the parent's key followed by the node's own letter and
// number. W0001F0001F0001P0001 is page 1 of folder 1 of folder 1 of web site 1. Numbers start
// again under each parent, so P0001 alone names no page; compare whole keys.
const QString kSite = QStringLiteral("W0001");
const QString kHome = QStringLiteral("W0001P0001");
const QString kAandB = QStringLiteral("W0001P0002");
const QString kProducts = QStringLiteral("W0001F0001");
const QString kPriceList = QStringLiteral("W0001F0001P0001");
const QString kSub = QStringLiteral("W0001F0001F0001");
const QString kX = QStringLiteral("W0001F0001F0001P0001");
const QString kEmpty = QStringLiteral("W0001F0002");
const QString kSecond = QStringLiteral("W0002");
const QString kContact = QStringLiteral("W0002P0001");

// The title is joined in unescaped, so pass plain text. The titles differ from most page names on
// purpose: the page named "A & B" is titled "A", and since the expected lists show "A & B", the
// link texts must come from the project and not from the page's title.
QByteArray pageHtml(const char* title) {
    return QByteArray("<html><head><title>") + title +
           "</title></head><body><p id=\"p\">text</p></body></html>";
}

// Builds the project tree listed above on top of the base fixture, which already supplies the
// first web site, the main window and the helpers that add and open pages. Home is left open with
// the caret in its paragraph, because that is where OK pastes.
class TOCTest : public EditorTesting::EditorTest {
protected:
    // The order matters. A folder or web site is added before the pages whose keys start with its
    // key, the project is shown before a node can be clicked, and the editor has to finish loading
    // before a caret can be placed in it.
    void SetUp() override {
        EditorTest::SetUp();
        addPage(kSite, QStringLiteral("Home"), QStringLiteral("index.htm"), pageHtml("Home"));
        // Marked as changed, so this is the page the dialog opens with checked. The ampersand and
        // quotes in its file name test the escaping of the link: a&"b".htm has to appear as
        // a&amp;&quot;b&quot;.htm.
        addPage(kSite, QStringLiteral("A & B"), QStringLiteral("a&\"b\".htm"), pageHtml("A"))
            ->setIsDirty(true);
        addFolder(kSite, QStringLiteral("Products"));
        addPage(kProducts, QStringLiteral("Price List"), QStringLiteral("Products/page_3.htm"),
                pageHtml("P"));
        addSubFolder(kProducts, QStringLiteral("Sub"), QStringLiteral("Products/Sub"));
        addPage(kSub, QStringLiteral("<x>"), QStringLiteral("Products/Sub/page_4.htm"), pageHtml("X"));
        addFolder(kSite, QStringLiteral("Empty"));
        const auto second = project().WebSites()->Add();
        second->setName(QStringLiteral("Second"));
        addPage(kSecond, QStringLiteral("Contact"), QStringLiteral("contact.htm"), pageHtml("C"));
        showProject();
        clickNode(kHome);
        // A fatal failure in SetUp keeps the test body from running, so the tests may use editor()
        // without asking again whether Home opened.
        ASSERT_NE(home(), nullptr);
        editor().waitWhileBusy();
        HtmlTest::placeCaret(editor(), HtmlTest::byId(editor(), QStringLiteral("p")));
        // Cleared last, so that nothing done while opening Home or placing the caret leaves a mark
        // behind. Were Home still marked as changed, the dialog would open with two boxes checked
        // instead of one.
        TamselProject::GetPage(kHome)->setIsDirty(false);
        project().setIsDirty(false);
    }

    // Adds a folder inside a folder, one level deeper than addFolder is used for here. The path is
    // given relative to the preview folder and with forward slashes.
    void addSubFolder(const QString& parentKey, const QString& name, const QString& path) {
        const auto folder = TamselProject::GetFolder(parentKey)->Sections()->Add();
        // The new folder's own ID covers just its last step, so the parent's key is put in front:
        // W0001F0001 and F0001 give W0001F0001F0001, the value of kSub.
        folder->setID(parentKey + folder->ID());
        folder->setName(name);
        // The working folder is kept with backslashes and a leading one: Products/Sub becomes
        // \Products\Sub. The path is copied first because replace changes the string it is called
        // on.
        folder->setWorkingFolder(QStringLiteral("\\") +
                                 QString(path).replace(QLatin1Char('/'), QLatin1Char('\\')));
        // mkpath creates missing parents too, so this one call makes Products/Sub as well as its
        // media folder.
        QDir().mkpath(preview() + QLatin1Char('/') + path + QStringLiteral("/media"));
    }

    frmDocument* home() const { return document(kHome); }
    // Dereferences home() without a check and relies on the assertion in SetUp; do not call it
    // before Home is open.
    Platform::Html::HtmlEditor& editor() const { return *home()->docDHTMLEditor; }

    // The dialog, shown over the main window.
    std::unique_ptr<frmTOC> showDialog() {
        // Shown with show() and not exec(), so the call returns and the test keeps control. The
        // caller owns the dialog and it goes when the pointer leaves scope.
        auto dialog = std::make_unique<frmTOC>(window.get());
        dialog->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(dialog.get(), TamselTest::PatienceMs));
        // A node under a collapsed parent has no rectangle on screen, so without this clickBox
        // could not find the boxes of the deeper nodes.
        dialog->tvwProject->expandAll();
        return dialog;
    }

    // Looks a node up by key, not by text or position. A missing key is recorded as a failure and
    // gives null, because a fatal assertion cannot be used in a function that returns a value; the
    // caller has to check.
    static QTreeWidgetItem* nodeOf(const frmTOC& dialog, const QString& key) {
        // The iterator goes depth first, parent before children and in the order shown, whether or
        // not a node is expanded.
        for (QTreeWidgetItemIterator it(dialog.tvwProject); *it; ++it)
            if ((*it)->data(0, TreeWidgetView::KeyRole).toString() == key)
                return *it;
        ADD_FAILURE() << "no node " << key.toStdString();
        return nullptr;
    }

    // A real mouse click on the node's check box.
    static void clickBox(const frmTOC& dialog, const QString& key) {
        QTreeWidget* tree = dialog.tvwProject;
        QTreeWidgetItem* item = nodeOf(dialog, key);
        ASSERT_NE(item, nullptr);
        // visualItemRect below answers in viewport coordinates, so the row has to be scrolled into
        // view before its rectangle is taken, or the click could land outside the visible part.
        tree->scrollToItem(item);
        // Describes the row to the style by hand so that the style itself says where the check box
        // lies, which keeps the click right under any style. The features name the parts the row
        // holds, and the icon size falls back to 16 by 16 when the tree has no valid one.
        QStyleOptionViewItem option;
        option.initFrom(tree);
        option.rect = tree->visualItemRect(item);
        option.features = QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDisplay |
                          QStyleOptionViewItem::HasDecoration;
        option.decorationSize = tree->iconSize().isValid() ? tree->iconSize() : QSize(16, 16);
        const QRect box = tree->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, tree);
        const Qt::CheckState before = item->checkState(0);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, box.center());
        // Tells a click that missed from a dialog that reacted wrongly. A failure leaves this
        // function but not the calling test, which goes on with the box unchanged.
        ASSERT_NE(item->checkState(0), before) << "the click missed the box of " << key.toStdString();
    }

    // The keys come in tree order, not in the order of the clicks, so expected lists have to be
    // written in tree order too.
    static QStringList checkedKeys(const frmTOC& dialog) {
        QStringList keys;
        for (QTreeWidgetItemIterator it(dialog.tvwProject, QTreeWidgetItemIterator::Checked); *it; ++it)
            keys << (*it)->data(0, TreeWidgetView::KeyRole).toString();
        return keys;
    }

    // The lists of the page (UL and OL elements), as the engine writes them, one a line.
    QString listsOnPage() const {
        // Goes through all elements of the page, so a list nested in another would be reported
        // twice, once inside its parent and once alone. Two lists are parted by a line break, so
        // an expected text with a single list also proves that there is no second one. Without
        // lists the result is empty.
        QStringList lists;
        const Platform::Html::ElementCollection all = editor().DOM()->all();
        for (int i = 0; i < all.length(); ++i) {
            const QString tag = all.item(i)->tagName();
            // Tag names are compared in upper case, although outerHTML writes the same tags in
            // lower case, as the expected texts below show.
            if (tag == QLatin1String("UL") || tag == QLatin1String("OL"))
                lists << all.item(i)->outerHTML();
        }
        return lists.join(QLatin1Char('\n'));
    }
};

// cmdOK[0] is the OK button and cmdOK[1] is Cancel, here and in the tests below.
TEST_F(TOCTest, OpensOnTheProjectWithChangedPagesChecked) {
    const auto dialog = showDialog();
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Table of Contents Properties"));
    EXPECT_EQ(
        dialog->lblDesc->text(),
        QStringLiteral(
            "Select the pages and/or folders from which you would like to create a Table of Contents."));
    EXPECT_FALSE(dialog->chkNumber->isChecked());
    EXPECT_FALSE(dialog->chkParent->isChecked());
    QStringList order;
    for (QTreeWidgetItemIterator it(dialog->tvwProject); *it; ++it)
        order << (*it)->data(0, TreeWidgetView::KeyRole).toString();
    EXPECT_EQ(order, (QStringList{kRoot, kSite, kHome, kAandB, kProducts, kPriceList, kSub, kX, kEmpty,
                                  kSecond, kContact}));
    // "A & B" is the one page SetUp left marked as changed. Home is open but clean, so being the
    // current page does not check a box.
    EXPECT_EQ(checkedKeys(*dialog), QStringList{kAandB});
    EXPECT_TRUE(dialog->cmdOK[0]->isEnabled());
    EXPECT_TRUE(dialog->cmdOK[0]->isDefault());

    // Nothing checked: OK is off and Cancel is the default; a checked empty folder turns OK on.
    clickBox(*dialog, kAandB);
    EXPECT_FALSE(dialog->cmdOK[0]->isEnabled());
    EXPECT_TRUE(dialog->cmdOK[1]->isDefault());
    EXPECT_FALSE(dialog->cmdOK[0]->isDefault());
    clickBox(*dialog, kEmpty);
    EXPECT_TRUE(dialog->cmdOK[0]->isEnabled());
    EXPECT_TRUE(dialog->cmdOK[0]->isDefault());
}

// A check given to the root or the first web site reaches every node; one given to a folder or
// another web site reaches everything below it, to any depth, and nothing else.
TEST_F(TOCTest, ACheckReachesTheNodesBelow) {
    const QStringList everything{kRoot, kSite, kHome,  kAandB,  kProducts, kPriceList,
                                 kSub,  kX,    kEmpty, kSecond, kContact};
    struct Case {
        QString node;
        QStringList checked;
        QStringList unchecked;
    };
    // With kProducts, the dialog opens with "A & B" checked, the first click adds Products, Price
    // List, Sub and "<x>", and the second takes those four away again, leaving "A & B". Under the
    // root or the first web site the second click clears "A & B" as well, so nothing stays
    // checked.
    const Case cases[] = {
        {kRoot, everything, {}},
        {kSite, everything, {}},
        {kProducts, {kAandB, kProducts, kPriceList, kSub, kX}, {kAandB}},
        {kSecond, {kAandB, kSecond, kContact}, {kAandB}},
        {kEmpty, {kAandB, kEmpty}, {kAandB}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.node.toStdString());
        // A new dialog for each case, so that every case starts from the single check on "A & B"
        // and not from what the case before left.
        const auto dialog = showDialog();
        clickBox(*dialog, c.node);
        EXPECT_EQ(checkedKeys(*dialog), c.checked);
        clickBox(*dialog, c.node);
        EXPECT_EQ(checkedKeys(*dialog), c.unchecked);
        EXPECT_EQ(dialog->cmdOK[0]->isEnabled(), !c.unchecked.isEmpty());
    }
}

// The list holds the checked pages in tree order whatever the order of the checks, links as the
// page uses them and texts that stay text; the folder name comes first only when asked for.
TEST_F(TOCTest, OKPastesTheCheckedPagesInTreeOrder) {
    // block is the markup the dialog builds, with upper case tags; list is what the page holds
    // after the paste, written again by the engine in lower case. Both are kept so that a failure
    // shows on which side it lies.
    struct Case {
        const char* name;
        QStringList clicks;
        bool number;
        bool parent;
        QString block;
        QString list;
    };
    // In the first case the clicks on Contact, "<x>" and Home join "A & B", checked from the
    // start, and come out at tree positions 3, 4, 8 and 11. In the second, the clicks on two
    // parents bring in their pages; the parents give no entries of their own, only a prefix from
    // the nearest one, as in "Sub: <x>". Pages directly in the first web site get no prefix.
    const Case cases[] = {
        {"bulleted",
         {kContact, kX, kHome},
         false,
         false,
         QStringLiteral("<UL><LI><A href=\"index.htm\">Home</A></LI>"
                        "<LI><A href=\"a&amp;&quot;b&quot;.htm\">A &amp; B</A></LI>"
                        "<LI><A href=\"Products/Sub/page_4.htm\">&lt;x&gt;</A></LI>"
                        "<LI><A href=\"contact.htm\">Contact</A></LI></UL>"),
         QStringLiteral("<ul><li><a href=\"index.htm\">Home</a></li>"
                        "<li><a href=\"a&amp;&quot;b&quot;.htm\">A &amp; B</a></li>"
                        "<li><a href=\"Products/Sub/page_4.htm\">&lt;x&gt;</a></li>"
                        "<li><a href=\"contact.htm\">Contact</a></li></ul>")},
        {"numbered with folder names",
         {kSecond, kProducts},
         true,
         true,
         QStringLiteral("<OL><LI><A href=\"a&amp;&quot;b&quot;.htm\">A &amp; B</A></LI>"
                        "<LI><A href=\"Products/page_3.htm\">Products: Price List</A></LI>"
                        "<LI><A href=\"Products/Sub/page_4.htm\">Sub: &lt;x&gt;</A></LI>"
                        "<LI><A href=\"contact.htm\">Second: Contact</A></LI></OL>"),
         QStringLiteral("<ol><li><a href=\"a&amp;&quot;b&quot;.htm\">A &amp; B</a></li>"
                        "<li><a href=\"Products/page_3.htm\">Products: Price List</a></li>"
                        "<li><a href=\"Products/Sub/page_4.htm\">Sub: &lt;x&gt;</a></li>"
                        "<li><a href=\"contact.htm\">Second: Contact</a></li></ol>")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Replaces the page's content, so the list pasted by the case before is gone. The caret
        // goes with the old content and has to be placed again once the new one has loaded.
        editor().setDocumentHTML(QStringLiteral("<p id=\"p\">text</p>"));
        editor().waitWhileBusy();
        HtmlTest::placeCaret(editor(), HtmlTest::byId(editor(), QStringLiteral("p")));
        // The paste of the case before marks Home as changed. Left so, Home would open checked and
        // add an entry that the second case does not expect.
        TamselProject::GetPage(kHome)->setIsDirty(false);
        const auto dialog = showDialog();
        for (const QString& key : c.clicks)
            clickBox(*dialog, key);
        dialog->chkNumber->setChecked(c.number);
        dialog->chkParent->setChecked(c.parent);
        // Read while the dialog is still open, before OK closes it.
        EXPECT_EQ(dialog->TableOfContentsHTML(), c.block);
        QTest::mouseClick(dialog->cmdOK[0], Qt::LeftButton);
        EXPECT_FALSE(dialog->isVisible());
        EXPECT_EQ(dialog->result(), QDialog::Accepted);
        EXPECT_EQ(listsOnPage(), c.list);
    }
    // The links are those the page's own paths give.
    EXPECT_EQ(TamselEditor::GetVirtualPath(TamselProject::GetPage(kX)->Filename(), kHome),
              QStringLiteral("Products/Sub/page_4.htm"));
}

// A checked empty folder enables OK, yet there is no page to list. OK then closes the dialog as
// usual and must leave both the page and the changed marks alone.
TEST_F(TOCTest, AnEmptyFolderAloneInsertsNothing) {
    const QString before = editor().DocumentHTML();
    const auto dialog = showDialog();
    // "A & B" opens checked, so this click clears it; otherwise its link would be in the list.
    clickBox(*dialog, kAandB);
    clickBox(*dialog, kEmpty);
    EXPECT_EQ(dialog->TableOfContentsHTML(), QString());
    QTest::mouseClick(dialog->cmdOK[0], Qt::LeftButton);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(editor().DocumentHTML(), before);
    EXPECT_FALSE(project().IsDirty());
    EXPECT_FALSE(TamselProject::GetPage(kHome)->IsDirty());
}

// Insert > Table of Contents in the running program: the dialog is modal over the main window,
// and its list changes the page and the project as typing does.
TEST_F(TOCTest, TheInsertCommandPastesIntoTheCurrentPage) {
    Platform::Ui::CommandTool& command =
        ToolOf(window->barMain->band(QStringLiteral("mnuInsert")), Tool::InsertTableOfContents);
    // Triggering a disabled action does nothing, so without this check the test would fail later
    // with less to go on.
    ASSERT_TRUE(command.enabled());
    int shown = 0;
    // The command runs the dialog modally, so trigger() below does not return before the dialog
    // closes. The timer has to be running by then: it fires inside the dialog's own event loop and
    // works the dialog from there.
    QTimer watch;
    watch.setInterval(10);
    QObject::connect(&watch, &QTimer::timeout, &watch, [&] {
        auto* dialog = qobject_cast<frmTOC*>(QApplication::activeModalWidget());
        if (!dialog || dialog->property("seen").toBool())
            return;
        // Set before the clicks, so that a further tick arriving while the dialog is still up does
        // not work it a second time.
        dialog->setProperty("seen", true);
        ++shown;
        EXPECT_EQ(dialog->parentWidget(), window.get());
        dialog->tvwProject->expandAll();
        clickBox(*dialog, kContact);
        QTest::mouseClick(dialog->cmdOK[0], Qt::LeftButton);
    });
    watch.start();
    command.action()->trigger();
    watch.stop();
    // The expectations in the timer's handler run just when the dialog is found, so this count is
    // what fails if no dialog came up.
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(listsOnPage(), QStringLiteral("<ul><li><a href=\"a&amp;&quot;b&quot;.htm\">A &amp; B</a></li>"
                                            "<li><a href=\"contact.htm\">Contact</a></li></ul>"));
    // Polled, since the changed marks need not be set yet when trigger() returns.
    EXPECT_TRUE(
        HtmlTest::waitUntil([&] { return TamselProject::GetPage(kHome)->IsDirty() && project().IsDirty(); }));
}

// F1 anywhere in the dialog and its Help button open the dialog's topic; Cancel pastes nothing.
TEST_F(TOCTest, HelpAndCancel) {
    TamselCore::Settings::instance().HelpFile = TamselTest::dataDir() + QStringLiteral("/help/index.htm");
    TamselTest::HelpRecorder recorder;
    const QString before = editor().DocumentHTML();
    const auto dialog = showDialog();
    dialog->activateWindow();
    // Focus, and with it the widget that receives the F1 key, needs an active window; in an
    // inactive one focusWidget() could be null.
    ASSERT_TRUE(TamselTest::makeActiveWindow(dialog.get()));
    dialog->tvwProject->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F1);
    QTest::mouseClick(dialog->cmdHelp, Qt::LeftButton);
    // The same topic twice, once for F1 pressed in the tree and once for the Help button. Neither
    // closes the dialog, which the next line checks.
    EXPECT_EQ(recorder.fileNames(), (QStringList{QStringLiteral("10520.htm"), QStringLiteral("10520.htm")}));
    EXPECT_TRUE(dialog->isVisible());
    QTest::mouseClick(dialog->cmdOK[1], Qt::LeftButton);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(editor().DocumentHTML(), before);
}

} // namespace
