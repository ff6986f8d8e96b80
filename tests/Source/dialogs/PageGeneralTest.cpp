// The page properties dialog's General tab on real pages: the file name rules, the default-page
// swap with its undo, the title, the summary and the help topics.
#include "PageDialogFixture.h"

#include "ElementDialogRun.h"

#include "FunctionLibrary/FileFunctions.h"
#include "FunctionLibrary/FormatFunctions.h"
#include "Platform/Html/Document.h"
#include "Platform/Html/HtmlEditor.h"
#include "Platform/Ui/ModalDialogs.h"
#include "Platform/Ui/TreeWidgetView.h"
#include "cvProj/Page.h"
#include "cvProj/Pages.h"
#include "cvProj/Project.h"
#include "cvProj/Section.h"
#include "dialogs/page/PageFileName.h"
#include "editor/frmDocument.h"
#include "mainwindow/frmMDIMain.h"
#include "project/ProjectItems.h"
#include "support/TestEnvironment.h"
#include "support/WaitUntil.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolTip>
#include <QTreeWidget>

using ElementDialogTesting::focusOn;
using Platform::Ui::vbOK;
using TamselProject::GetPage;

namespace {

class PageGeneralTest : public PageDialogTesting::PageDialogTest {
protected:
    // Seven is the length of "<TITLE>". In "<TITLE>News</TITLE>" the start is 0 and the end 11, so
    // four characters are taken from position 7: "News". If either tag is missing the result is
    // empty.
    QString titleInFile(const QString& file) {
        const QString text = EditorTesting::textOf(file);
        const qsizetype start = text.indexOf(QLatin1String("<TITLE>"), 0, Qt::CaseInsensitive);
        const qsizetype end = text.indexOf(QLatin1String("</TITLE>"), 0, Qt::CaseInsensitive);
        return start < 0 || end < 0 ? QString() : text.mid(start + 7, end - start - 7);
    }
    // Replaces the box's text through the clipboard and Ctrl+V, so that the box meets the text in
    // one piece, as from a user. A failed ASSERT leaves this helper but not the test that called
    // it.
    void paste(QLineEdit* box, const QString& text) {
        ASSERT_TRUE(focusOn(box));
        box->selectAll();
        QApplication::clipboard()->setText(text);
        QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
    }
    // Gives a list, not a single name, so that two default pages or none would show up in the
    // comparison. It looks at the first three page keys of the folder; a key without a page is
    // passed over.
    QStringList defaults(const QString& folderKey) {
        QStringList names;
        for (const QString& key : {QStringLiteral("P0001"), QStringLiteral("P0002"), QStringLiteral("P0003")})
            if (const auto page = GetPage(folderKey + key); page && page->Default())
                names << page->Name();
        return names;
    }
};

TEST_F(PageGeneralTest, DefaultPageSwapMovesTheOldDefaultAsideInEveryPlace) {
    // The two folders differ in two ways. In Products page_1.htm is already taken on disk, so the
    // old default becomes page_2.htm, while the root can use page_1.htm. The new title carries the
    // folder's name in Products but is plain "Home Page" in the root.
    const struct {
        QString current;
        QString previous;
        QString folder;
        const char* movedTo;
        const char* title;
    } cases[] = {
        {kNews, kProductsHome, kProducts, "Products/page_2.htm", "Products Home Page"},
        {kAbout, kRootHome, QStringLiteral("W0001"), "page_1.htm", "Home Page"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        // The recorder keeps adding to one list, so the first case's updates would otherwise turn
        // up in the second.
        recording().linkUpdates.clear();
        const auto current = GetPage(c.current);
        const auto previous = GetPage(c.previous);
        // Both paths are noted before OK, because the page objects change their file names during
        // the swap.
        const QString currentOld = current->Filename();
        const QString previousOld = previous->Filename();
        auto& d = openDialog(c.current);
        EXPECT_EQ(d.lblDefault[1]->text(), previous->Name());
        d.chkDefaultPage->click();
        // A default page has a fixed file name, so ticking the box fills it in and locks it.
        EXPECT_EQ(d.txtFileName->text(), "index.htm");
        EXPECT_FALSE(d.txtFileName->isEnabled());
        ASSERT_TRUE(pressOK());

        const QString moved = path(QString::fromLatin1(c.movedTo));
        EXPECT_EQ(previous->Filename(), moved);
        // Works out the expected name from the path: from ".../page_2.htm" the part after the last
        // underscore is "2.htm", and dropping four characters leaves "2", hence "Page 2".
        EXPECT_EQ(previous->Name(),
                  QStringLiteral("Page ") + moved.mid(moved.lastIndexOf('_') + 1).chopped(4));
        EXPECT_EQ(titleInFile(moved), previous->Name()) << "the closed page is retitled in its file";
        EXPECT_EQ(node(c.previous)->text(0), previous->Name());
        EXPECT_EQ(node(c.previous)->data(0, Platform::Ui::TreeWidgetView::TagRole).toString(), moved);
        // The new default page takes over the exact path that the old one gave up, and its own
        // former file must be gone: the swap renames and does not copy.
        EXPECT_EQ(current->Filename(), previousOld);
        EXPECT_EQ(current->Name(), c.title);
        EXPECT_EQ(documentOf(c.current)->title(), c.title);
        EXPECT_EQ(node(c.current)->text(0), c.title);
        EXPECT_EQ(defaults(c.folder), QStringList{c.title});
        EXPECT_FALSE(QFileInfo::exists(currentOld));
        // For news.htm the list is index.htm to page_2.htm, then news.htm to index.htm. In the
        // opposite order, links to the news page would first become index.htm and then be carried
        // on to page_2.htm with the old default's links.
        EXPECT_EQ(recording().linkUpdates,
                  (QList<QPair<QString, QString>>{{previousOld, moved}, {currentOld, previousOld}}))
            << "the link update follows both moves, the old default page first";
        EXPECT_TRUE(project().IsDirty());
    }
    EXPECT_TRUE(QFileInfo::exists(path(QStringLiteral("Products/page_1.htm"))))
        << "the stray page is left alone";
}

TEST_F(PageGeneralTest, AFailedSecondRenameUndoesTheFirstAndKeepsTheDialogOpen) {
    // Lets the first rename (index.htm to page_2.htm) go through for real and fails the second
    // one, that of news.htm, with a code other than 0. This leaves the swap half done, which is
    // the state the dialog has to undo.
    TamselDialogs::SetPageFileRename([](const QString& file, const QString& name) -> qint32 {
        return file.endsWith(QLatin1String("/news.htm")) ? 58 : FunctionLibrary::RenameFile(file, name);
    });
    const QByteArray before = TamselTest::readFile(path(QStringLiteral("Products/index.htm")));
    auto& d = openDialog(kNews);
    d.chkDefaultPage->click();
    responder.expectMessage(vbOK, QStringLiteral("'News'"));
    // The dialog stays open after the failure, so the user can choose otherwise.
    EXPECT_FALSE(pressOK());

    EXPECT_TRUE(d.isVisible());
    // Checks that the undo covers the files, the page objects, the open document and the default
    // flag. No link update may be recorded either, because in the end no file has moved.
    EXPECT_EQ(TamselTest::readFile(path(QStringLiteral("Products/index.htm"))), before);
    EXPECT_TRUE(QFileInfo::exists(path(QStringLiteral("Products/news.htm"))));
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("Products/page_2.htm"))));
    EXPECT_EQ(GetPage(kProductsHome)->Filename(), path(QStringLiteral("Products/index.htm")));
    EXPECT_EQ(GetPage(kProductsHome)->Name(), "Products");
    EXPECT_EQ(GetPage(kNews)->Filename(), path(QStringLiteral("Products/news.htm")));
    EXPECT_EQ(GetPage(kNews)->Name(), "News");
    EXPECT_EQ(documentOf(kNews)->title(), "News");
    EXPECT_TRUE(recording().linkUpdates.isEmpty());
    EXPECT_EQ(defaults(kProducts), QStringList{QStringLiteral("Products")});
}

TEST_F(PageGeneralTest, FileNamesAreCheckedWholeAndNeverOverwriteAFile) {
    // This folder has one page and no default page. Its index.htm is a file that the project knows
    // nothing of, so the clash must be found by looking at the disk and not just at the project's
    // pages.
    addFolder(QStringLiteral("W0001"), QStringLiteral("Loose"));
    addPage(QStringLiteral("W0001F0002"), QStringLiteral("Loose"), QStringLiteral("Loose/loose.htm"),
            "<HTML><HEAD><TITLE>Loose</TITLE></HEAD><BODY></BODY></HTML>");
    TamselTest::writeFile(path(QStringLiteral("Loose/index.htm")), "stray");
    showProject();
    enum How { Typed, Pasted, DefaultBox };
    // Some rows, traced: "contact" gets .htm added, and so does "contact.html", giving
    // "contact.html.htm", whereas "About.HTM" already ends in .htm if case is ignored. "News.htm"
    // differs from the page's own file by case alone and is allowed. "INDEX" becomes "INDEX.htm"
    // and clashes with index.htm. An empty box leaves the name alone.
    const struct {
        QString page;
        How how;
        QString input;
        QString result; // the page's file name afterwards
        QString message;
    } cases[] = {
        {kNews, Typed, QStringLiteral("contact"), QStringLiteral("contact.htm"), {}},
        {kNews, Typed, QStringLiteral("contact.html"), QStringLiteral("contact.html.htm"), {}},
        {kNews, Typed, QStringLiteral("About.HTM"), QStringLiteral("About.HTM"), {}},
        {kNews, Typed, QStringLiteral("News.htm"), QStringLiteral("News.htm"), {}},
        {kNews, Typed, QStringLiteral("INDEX"), QStringLiteral("news.htm"), QStringLiteral("'INDEX.htm'")},
        {QStringLiteral("W0001F0002P0001"),
         DefaultBox,
         {},
         QStringLiteral("loose.htm"),
         QStringLiteral("'index.htm'")},
        {kNews, Pasted, QStringLiteral("../x"), QStringLiteral("news.htm"), {}},
        {kNews, Pasted, QStringLiteral("a/b"), QStringLiteral("news.htm"), {}},
        {kNews, Typed, QStringLiteral("a#b"), QStringLiteral("news.htm"), QStringLiteral("\"#\"")},
        {kNews, Pasted, QStringLiteral("100%"), QStringLiteral("news.htm"), QStringLiteral("\"%\"")},
        {kNews, Typed, QString(), QStringLiteral("news.htm"), {}},
    };
    // Each row expects to find the page under its original name, so the end of the loop undoes a
    // successful rename.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input.toStdString());
        const auto page = GetPage(c.page);
        const QString original = page->Filename();
        auto& d = openDialog(c.page);
        if (c.how == DefaultBox) {
            d.chkDefaultPage->click();
        } else if (c.how == Pasted) {
            // "../x" and "a/b" are refused as they are pasted, so the box keeps "news.htm" and OK
            // closes without a message. "100%" gets into the box and is refused at OK.
            paste(d.txtFileName, c.input);
        } else {
            ASSERT_TRUE(focusOn(d.txtFileName));
            // The old text is deleted with a key of its own, because the row with empty input
            // sends no keys that would replace the selection.
            d.txtFileName->selectAll();
            QTest::keyClick(d.txtFileName, Qt::Key_Delete);
            QTest::keyClicks(d.txtFileName, c.input);
        }
        if (!c.message.isEmpty())
            responder.expectMessage(vbOK, c.message);
        // The dialog closes exactly when no message is expected. One that stays open is closed by
        // the next openDialog().
        EXPECT_EQ(pressOK(), c.message.isEmpty());
        EXPECT_EQ(QFileInfo(page->Filename()).fileName(), c.result);
        EXPECT_TRUE(QFileInfo::exists(page->Filename()));
        // The files that could have been overwritten are checked after each row, including the
        // rows that should not come near them.
        EXPECT_EQ(TamselTest::readFile(path(QStringLiteral("Loose/index.htm"))), "stray");
        EXPECT_EQ(TamselTest::readFile(path(QStringLiteral("Products/index.htm"))).contains("Products"),
                  true);
        if (page->Filename() != original) {
            // The file on disk and the page object are put back together. If just one were reset,
            // the next row would start with a page whose file does not exist.
            ASSERT_EQ(FunctionLibrary::RenameFile(page->Filename(), QFileInfo(original).fileName()), 0);
            page->setFilename(original);
        }
    }
    // A typed character that no file name holds never reaches the box.
    auto& typed = openDialog(kNews);
    ASSERT_TRUE(focusOn(typed.txtFileName));
    typed.txtFileName->selectAll();
    // The slash and the colon are dropped one by one as they are typed, and the letters around
    // them still arrive. The tip checked below names the colon, the last character refused.
    QTest::keyClicks(typed.txtFileName, QStringLiteral("a/b:c"));
    EXPECT_EQ(typed.txtFileName->text(), "abc");
    // ... and is named under it, with the reason.
    EXPECT_TRUE(TamselTest::waitUntil([&] { return QToolTip::isVisible(); }));
    EXPECT_EQ(QToolTip::text(),
              QStringLiteral("The character \":\" cannot be used here: a file name cannot hold "
                             "\\ / : * ? \" < > or |."));
    // A paste is not filtered like typing: one bad character and nothing is inserted, so the
    // selected "abc" stays instead of becoming "xy".
    paste(typed.txtFileName, QStringLiteral("x?y"));
    EXPECT_EQ(typed.txtFileName->text(), "abc") << "a paste with such a character is refused whole";
    EXPECT_TRUE(QToolTip::text().startsWith(QStringLiteral("The character \"?\" cannot be used here")));
}

// Return presses OK; a page without a title is refused with the title box shown.
TEST_F(PageGeneralTest, ReturnPressesOkAndAnEmptyTitleIsRefused) {
    auto& d = openDialog(kNews);
    // The focus is in a text box and not on the OK button, so Return has to reach OK from there.
    ASSERT_TRUE(focusOn(d.txtKeywords));
    QTest::keyClicks(d.txtKeywords, QStringLiteral("bread"));
    QTest::keyClick(d.txtKeywords, Qt::Key_Return);
    // The closed dialog is hidden but still held by the fixture, so reading it through this
    // reference is allowed until reopenDialog().
    EXPECT_FALSE(d.isVisible()) << "Return pressed OK";
    EXPECT_EQ(GetPage(kNews)->Keywords(), "bread");

    auto& again = reopenDialog();
    ASSERT_TRUE(focusOn(again.txtTitle));
    again.txtTitle->selectAll();
    QTest::keyClick(again.txtTitle, Qt::Key_Delete);
    // Two spaces, since a title made up of blanks counts as empty too.
    QTest::keyClicks(again.txtTitle, QStringLiteral("  "));
    // Another tab is brought forward so that the refusal has to switch back to the first tab and
    // put the focus in the title box by itself.
    again.tabMain->setCurrentIndex(2);
    responder.expectMessage(vbOK, QStringLiteral("The page needs a title"));
    QTest::keyClick(again.tabMain, Qt::Key_Return);
    responder.verifyAndReset();
    EXPECT_TRUE(again.isVisible());
    EXPECT_EQ(again.tabMain->currentIndex(), 0);
    EXPECT_EQ(again.focusWidget(), again.txtTitle);
    EXPECT_EQ(GetPage(kNews)->Name(), "News");
}

TEST_F(PageGeneralTest, GeneralFieldsReachThePageItsDocumentWindowAndNode) {
    openDialog(kNews);
    const QString untouched = document(kNews)->docDHTMLEditor->DocumentHTML();
    // Selects a different page in the tree. The new title must reach the node found by the page's
    // key, not whichever node happens to be selected.
    window->ProjectExplorerTree()->setCurrentItem(node(kAbout));
    // An unchanged title leaves the document as it was.
    ASSERT_TRUE(pressOK());
    // The document's HTML must stay the same to the letter when OK is pressed without a change.
    EXPECT_EQ(document(kNews)->docDHTMLEditor->DocumentHTML(), untouched);

    auto& again = reopenDialog();
    ASSERT_TRUE(focusOn(again.txtTitle));
    again.txtTitle->selectAll();
    // The quotation mark is refused as it is typed while the other letters go in, so N, e and w
    // make "New".
    QTest::keyClicks(again.txtTitle, QStringLiteral("N\"ew"));
    EXPECT_EQ(again.txtTitle->text(), "New") << "a typed quotation mark is refused";
    EXPECT_TRUE(TamselTest::waitUntil([&] { return QToolTip::isVisible(); }));
    EXPECT_TRUE(
        QToolTip::text().startsWith(QStringLiteral("The character \"\"\" cannot be used here: a page title")))
        << QToolTip::text().toStdString();
    paste(again.txtTitle, QStringLiteral("\"New\""));
    EXPECT_EQ(again.txtTitle->text(), "New") << "so is a pasted one";
    again.txtKeywords->setText(QStringLiteral("bread, rolls"));
    again.txtDesc->setText(QStringLiteral("What is new"));
    ASSERT_TRUE(pressOK());

    const auto page = GetPage(kNews);
    EXPECT_EQ(page->Name(), "New");
    EXPECT_EQ(page->Keywords(), "bread, rolls");
    EXPECT_EQ(page->Description(), "What is new");
    EXPECT_EQ(documentOf(kNews)->title(), "New");
    // The editor window's caption is put together from the page's title and its file name, so a
    // new title has to reach it as well.
    EXPECT_EQ(document(kNews)->Caption(), "New [news.htm]");
    EXPECT_EQ(node(kNews)->text(0), "New");
    EXPECT_EQ(node(kAbout)->text(0), "About") << "the selected node is not the page's";
    EXPECT_TRUE(project().IsDirty());

    // A title the project file cannot hold is refused with the dialog open.
    auto& unstorable = reopenDialog();
    // setText() puts in a character that the project file cannot store. The box takes it, so the
    // refusal comes from the check made at OK, whose message names the field.
    unstorable.txtTitle->setText(QStringLiteral("New \u65E5"));
    responder.expectMessage(vbOK, QStringLiteral("Title"));
    EXPECT_FALSE(pressOK());
    EXPECT_EQ(page->Name(), "New");

    // A page that is gone by the time of OK is not written.
    auto& gone = reopenDialog();
    gone.txtTitle->setText(QStringLiteral("Gone"));
    // Takes the page out of the project while the dialog is open; a result other than 0 means that
    // it was found. OK must then close without a message and leave the document and the tree node
    // as they were.
    ASSERT_NE(TamselProject::GetFolder(kNews)->Pages()->RemoveByID(kNews), 0);
    EXPECT_TRUE(pressOK());
    EXPECT_EQ(documentOf(kNews)->title(), "New");
    EXPECT_EQ(node(kNews)->text(0), "New");
}

TEST_F(PageGeneralTest, SummaryAndHelpFollowThePageAndTheTabShown) {
    const auto page = GetPage(kNews);
    // The values are set before the dialog opens, because it fills in the summary while loading.
    page->setCreated(45000.5);
    page->setModified(45001.25);
    page->setWordCount(12);
    page->setDocumentWeight(2500);
    auto& d = openDialog(kNews);
    // The expected texts come from the same formatting functions, so the test does not depend on
    // how dates and sizes are spelt. The values sit at the even indexes 0, 2, 4 and 6.
    EXPECT_EQ(d.lblSummaryVal[0]->text(), FunctionLibrary::FormatDateByName(45000.5, 12));
    EXPECT_EQ(d.lblSummaryVal[2]->text(), FunctionLibrary::FormatDateByName(45001.25, 12));
    EXPECT_EQ(d.lblSummaryVal[4]->text(), "12");
    EXPECT_EQ(d.lblSummaryVal[6]->text(), FunctionLibrary::FormatByteSize(static_cast<float>(page->Size())));
    EXPECT_EQ(d.lblDefault[1]->text(), "Products");
    EXPECT_FALSE(d.chkDefaultPage->isChecked());

    // The help topic depends on the tab shown. The order 3, 4, 0 gives 10210, 10220 and 10180, and
    // ends on the first tab for the click that follows.
    for (const int tab : {3, 4, 0}) {
        d.tabMain->setCurrentIndex(tab);
        ASSERT_TRUE(focusOn(d.cmdHelp));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F1);
    }
    // The Help button must ask for the same topic as F1 on the same tab, which is why 10180 stands
    // twice at the end of the list.
    QTest::mouseClick(d.cmdHelp, Qt::LeftButton);
    EXPECT_EQ(recording().help, (QList<qint16>{10210, 10220, 10180, 10180}));
}

} // namespace
