// Every insert of the Insert and Table menus, through the real main window with the caret put by
// a click and the End key: it lands once, where a user expects it. At the end of a link it goes
// after the link (as typed text does), and a block goes after the paragraph it would break;
// inside a list item or a table cell it goes at the caret. The page reads the same when it is
// opened again, and one Undo takes the insert back.
#include "ElementDialogFixture.h"
#include "ElementDialogRun.h"

#include "Platform/Html/Document.h"
#include "Platform/Html/Element.h"
#include "Platform/Html/HtmlEditor.h"
#include "Platform/Html/Selection.h"
#include "Platform/Html/TextRange.h"
#include "Platform/Ui/CommandBand.h"
#include "Platform/Ui/CommandBar.h"
#include "Platform/Ui/CommandTool.h"
#include "Platform/Ui/ModalDialogs.h"
#include "Platform/Ui/TreeWidgetView.h"
#include "core/BarTools.h"
#include "core/Settings.h"
#include "core/ToolIds.h"
#include "dialogs/element/frmCharacter.h"
#include "dialogs/element/frmElementActiveX.h"
#include "dialogs/element/frmElementJava.h"
#include "dialogs/element/frmElementLine.h"
#include "dialogs/element/frmElementMarquee.h"
#include "dialogs/element/frmElementPlugIn.h"
#include "dialogs/element/frmElementScript.h"
#include "dialogs/element/frmElementTable.h"
#include "dialogs/element/frmNameValue.h"
#include "dialogs/element/frmTOC.h"
#include "dialogs/element/frmText.h"
#include "dialogs/element/frmVariables.h"
#include "dialogs/forms/frmAutoForms.h"
#include "dialogs/forms/frmElementFormItems.h"
#include "dialogs/media/frmElementImage.h"
#include "dialogs/page/frmPage.h"
#include "editor/frmDocument.h"
#include "support/HtmlTestSupport.h"

#include <QAction>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTabBar>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QWebEngineView>
#include <functional>

using ElementDialogTesting::WhenShown;
using TamselEditor::frmDocument;
namespace Tool = TamselCore::Tool;

namespace {

// A paragraph of links in a font, a list and a table, as the pages of a small site hold them.
const QByteArray kPlacementPage =
    "<html><head><title>Home</title></head><body>\r\n"
    "<p><font face=\"Tahoma\"><a href=\"index.htm\">Services</a> | <a id=\"c\" href=\"index.htm\">Contact</a>"
    "</font></p>\r\n"
    "<ul><li id=\"l\">One</li><li>Two</li></ul>\r\n"
    "<table border=\"1\"><tbody><tr><td id=\"t\">A1</td><td>B1</td></tr></tbody></table>\r\n"
    "</body></html>";

// Where the caret is put: the element clicked, and what the page holds before the insert when
// it lands at the caret, or, for a block, where it lands.
struct Place {
    // Goes into the trace of insertAt together with the insert's own label, so a failure reads
    // like "a line in a list item".
    const char* what;
    // The id is looked up in the page for the click, and afterwards it must also be the id of the
    // element that holds the caret.
    const char* id;
    // The markup that ends exactly where the caret stands, so appending the expected insert to it
    // gives the text to look for.
    const char* inline_;
    // Differs from inline_ where the caret stands inside a paragraph, which a block may not be put
    // into; elsewhere both strings are the same.
    const char* block;
};

// The block string runs on through the closing font and paragraph tags. A line is therefore looked
// for as ...Contact</a></font></p><hr, while a line break is looked for directly after </a>.
const Place kEndOfLink{"at the end of a link", "c", "id=\"c\" href=\"index.htm\">Contact</a>",
                       "id=\"c\" href=\"index.htm\">Contact</a></font></p>"};
// A list item may hold blocks, so both landings are the caret itself: a table is expected right
// after One, inside the item.
const Place kListItem{"in a list item", "l", "<li id=\"l\">One", "<li id=\"l\">One"};
const Place kTableCell{"in a table cell", "t", "<td id=\"t\">A1", "<td id=\"t\">A1"};

// One test walks the whole table of inserts at one place. Each insert starts from a freshly set
// page, gets its caret, runs the real menu tool with its dialog answered, and is then checked and
// undone by insertAt.
class InsertPlacementTest : public ElementDialogTesting::ElementDialogTest {
protected:
    // The base fixture goes first because the window and the project helpers used here belong to
    // it.
    void SetUp() override {
        ElementDialogTest::SetUp();
        // The level is set before the window is told to set its advanced Insert menu; several
        // entries of the table look up their tool on the mnuInsertAdvanced band.
        TamselCore::Settings::instance().SkillLevel = 2;
        window->SetInsertAdvancedMenu();
        // A second page gives the table of contents something to list: that entry ticks this page
        // and expects a link to contact.htm.
        addPage(QStringLiteral("W0001"), QStringLiteral("Contact"), QStringLiteral("contact.htm"),
                "<html><body><p>Call us</p></body></html>");
        // The reference stays valid through the test; insertAt puts new HTML into this same
        // document instead of opening another one.
        m_page = &openHome(kPlacementPage);
    }

    // One entry of a menu: the band and the tool, the dialog's answer (none for an entry without
    // a dialog), and the start of what it puts into the page, as the page is written.
    struct Insert {
        const char* what;
        const char* band;
        TamselCore::ToolId tool;
        // An empty function means that no dialog is awaited, as for the plain form and the line
        // break, where the tool acts at once.
        std::function<void(QDialog&)> answer;
        // Must be specific enough to occur once in the whole page after the insert, because
        // insertAt counts it as well as looking for its position.
        QString written;
        // Chooses between the two landings of Place; it has no effect on an entry that brings its
        // own landing function.
        bool block;
        // Wraps the word selected before the caret; where it lands at each place.
        bool wrapsSelection = false;
        // When null, the expected text is the place's string followed by written. A function is
        // needed where the insert goes around existing text, since its start then stands before
        // the word and not after it.
        std::function<QString(const Place&)> landing = nullptr;
    };

    // A key pressed in the page, waited for.
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
        Platform::Html::HtmlEditor& editor = *m_page->docDHTMLEditor;
        // The spy has to exist before the key is sent, or a quick answer from the page could be
        // missed and the wait would run out.
        QSignalSpy keyUp(&editor, &Platform::Html::HtmlView::onkeyup);
        // A web view takes its input through its focus proxy, so keys sent to the view widget
        // itself would not reach the page.
        QTest::keyClick(editor.view()->focusProxy(), key, modifiers);
        // The page handles keys in its own time, so the next step waits for the key to come back
        // from it. ASSERT needs a void function, and it leaves only that function.
        ASSERT_TRUE(HtmlTest::waitUntil([&] { return !keyUp.isEmpty(); }));
    }

    // Puts the caret at the end of the element's line with a click and End, or selects the word
    // before it with Ctrl+Shift+Left too.
    void placeInto(const char* id, bool selectWord) {
        // The click may land anywhere in the element's text; it settles the line, and End then
        // settles the position on it.
        HtmlTest::click(*m_page->docDHTMLEditor,
                        HtmlTest::byId(*m_page->docDHTMLEditor, QString::fromLatin1(id)));
        press(Qt::Key_End);
        if (selectWord)
            press(Qt::Key_Left, Qt::ControlModifier | Qt::ShiftModifier);
        // The cast gives null when the selection is no text range, for instance a selected object.
        // A bare caret counts as an empty range, so one check serves both with and without a
        // selected word.
        const auto caret = std::dynamic_pointer_cast<Platform::Html::TextRange>(
            m_page->docDHTMLEditor->DOM()->selection()->createRange());
        ASSERT_TRUE(caret);
        // Guards the starting point: after End the caret must still belong to the clicked element.
        // At the end of the link that means inside the a element, which is the case where inserts
        // could split or extend the link.
        ASSERT_EQ(caret->parentElement()->id(), QString::fromLatin1(id));
    }

    // Reads the page as the editor writes it out, so comparisons cover the whole document and not
    // just the part around the caret.
    QString pageText() { return m_page->docDHTMLEditor->DocumentHTML(); }

    // Inserts at the place and checks where it landed, that the page reads the same when opened
    // again and that Ctrl+Z takes it back.
    void insertAt(const Insert& insert, const Place& place) {
        // One test runs the whole table, so the trace is what tells which insert at which place a
        // failure belongs to.
        SCOPED_TRACE(std::string(insert.what) + " " + place.what);
        Platform::Html::HtmlEditor& editor = *m_page->docDHTMLEditor;
        // Starting from the same page each time keeps one insert's result, or a failed undo, from
        // reaching the next. The load must be finished before the click, as the element is looked
        // up in the page.
        editor.setDocumentHTML(QString::fromLatin1(kPlacementPage));
        editor.waitWhileBusy();
        placeInto(place.id, insert.wrapsSelection);
        // Taken after the caret is placed and before the tool runs; it serves both to notice the
        // insert and to check that Undo restores everything.
        const QString before = pageText();
        // Armed before the tool is triggered, because the dialog is answered while trigger() is
        // still running. The pointer stays empty for an entry without a dialog, so nothing waits
        // for one.
        std::unique_ptr<WhenShown<QDialog>> when;
        if (insert.answer)
            when = std::make_unique<WhenShown<QDialog>>(insert.answer);
        TamselCore::ToolOf(window->barMain->band(QString::fromLatin1(insert.band)), insert.tool)
            .action()
            ->trigger();
        if (when) {
            ASSERT_TRUE(when->acted());
        }
        // The change may show up in the page's text after trigger() has returned, so the checks
        // wait for a first difference from the earlier text.
        ASSERT_TRUE(HtmlTest::waitUntil([&] { return pageText() != before; }));

        const QString after = pageText();
        // Exactly one occurrence: zero means that something else changed, two that the insert was
        // made twice.
        EXPECT_EQ(after.count(insert.written), 1) << after.toStdString();
        // For the line at the end of the link, block is true, so the text sought is id="c"
        // href="index.htm">Contact</a></font></p><hr with its trailing blank. For a marquee there
        // it is id="c" href="index.htm">Contact</a><marquee.
        const QString landing =
            insert.landing ? insert.landing(place)
                           : QString::fromLatin1(insert.block ? place.block : place.inline_) + insert.written;
        // The joined string proves position and content together: any stray tag or blank between
        // the place and the insert makes it fail.
        EXPECT_TRUE(after.contains(landing))
            << "expected " << landing.toStdString() << "\n in " << after.toStdString();
        // The links are whole: each once, none empty.
        EXPECT_EQ(after.count(QStringLiteral("href=\"index.htm\">Services</a>")), 1) << after.toStdString();
        // An insert that broke the link in two would leave a piece such as Cont</a>, and this full
        // match would no longer be found.
        EXPECT_EQ(after.count(QStringLiteral("href=\"index.htm\">Contact</a>")), 1) << after.toStdString();
        // The pattern asks for an href inside the tag, so the empty bookmark <a name="mark"></a>
        // is allowed while a leftover empty link is caught.
        EXPECT_FALSE(after.contains(QRegularExpression(QStringLiteral("<a [^>]*href=[^>]*></a>"))))
            << after.toStdString();
        // A fresh editor parses the result and writes it out again. Markup that the parser has to
        // move or close, such as a block inside a paragraph, would come back different.
        EXPECT_EQ(HtmlTest::editorWithHtml(after)->DocumentHTML(), after);

        // The dialog may have left the focus elsewhere, and Ctrl+Z has to arrive in the page.
        m_page->docDHTMLEditor->view()->setFocus();
        QTest::keyClick(editor.view()->focusProxy(), Qt::Key_Z, Qt::ControlModifier);
        // The key is sent once, so an insert made of several undo steps would leave part of itself
        // behind and fail here. The wait is on the text, which is why press() with its key-up wait
        // isn't needed.
        EXPECT_TRUE(HtmlTest::waitUntil([&] { return pageText() == before; })) << pageText().toStdString();
    }

    // Runs the table in order in one window; the error log is read once at the end, so an entry
    // there may come from any of the inserts.
    void insertEverywhere(const Place& place) {
        for (const Insert& insert : inserts())
            insertAt(insert, place);
        EXPECT_TRUE(errorLog().isEmpty()) << errorLog().toStdString();
    }

    std::vector<Insert> inserts();

    // Set in SetUp from the page that openHome returns; the fixture does not own or delete it.
    frmDocument* m_page = nullptr;
};

// Answers receive a plain QDialog, and this turns it into the type the entry expects. If a
// different dialog came up, the failure message names its class.
template <typename Dialog> Dialog& as(QDialog& shown) {
    auto* dialog = qobject_cast<Dialog*>(&shown);
    EXPECT_NE(dialog, nullptr) << "another dialog: " << shown.metaObject()->className();
    return *dialog;
}

// A mouse event instead of a direct call means that a button which is disabled ignores it, as it
// would for a user.
void clickButton(QPushButton* button) {
    QTest::mouseClick(button, Qt::LeftButton);
}

// The keys add to what the box already holds, at its caret; nothing is cleared first. The focus is
// checked beforehand because typing depends on it.
void typeInto(QWidget* box, const QString& text) {
    ASSERT_TRUE(ElementDialogTesting::focusOn(box));
    QTest::keyClicks(box, text);
}

// A real click on the check box of the project node with the key.
void tickNode(QTreeWidget* tree, const QString& key) {
    // Stays null when no node has the key, which the assertion below reports with the key itself.
    QTreeWidgetItem* item = nullptr;
    for (QTreeWidgetItemIterator it(tree); *it; ++it)
        if ((*it)->data(0, Platform::Ui::TreeWidgetView::KeyRole).toString() == key)
            item = *it;
    ASSERT_NE(item, nullptr) << key.toStdString();
    // The item's rectangle is given in viewport coordinates, so the row has to be scrolled into
    // view before it is measured and clicked.
    tree->scrollToItem(item);
    // The tree doesn't say where a check box is drawn, so the style is asked, with an option
    // filled much as the view fills it when painting the row.
    QStyleOptionViewItem option;
    option.initFrom(tree);
    option.rect = tree->visualItemRect(item);
    // The style lays out box, icon and text together, so it has to be told about the parts the row
    // shows.
    option.features = QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDisplay |
                      QStyleOptionViewItem::HasDecoration;
    // An item view has no valid icon size until one is set; 16 by 16 stands in for it then.
    option.decorationSize = tree->iconSize().isValid() ? tree->iconSize() : QSize(16, 16);
    const QRect box = tree->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, tree);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, box.center());
    // Proves that the click hit the box: on the label it would just select the row. The node has
    // to start unticked, since one click toggles it.
    ASSERT_EQ(item->checkState(0), Qt::Checked);
}

// Compares the whole text of one column and returns the first match. A missing row is recorded as
// a failure with its text, and the caller gets null.
QTreeWidgetItem* rowWithText(QTreeWidget* list, int column, const QString& text) {
    for (QTreeWidgetItemIterator it(list); *it; ++it)
        if ((*it)->text(column) == text)
            return *it;
    ADD_FAILURE() << "no row " << text.toStdString();
    return nullptr;
}

// Builds the table anew on each call. An entry added here is run at all three places, so its
// landing must hold for the link, the list item and the cell alike.
std::vector<InsertPlacementTest::Insert> InsertPlacementTest::inserts() {
    using namespace TamselDialogs;
    return {
        {"a picture", "mnuInsert", Tool::InsertImage,
         [](QDialog& shown) {
             // The expected start has alt before src and the file name as the alternative text,
             // although the answer sets just the source.
             auto& dialog = as<frmElementImage>(shown);
             dialog.SetMediaSource(0, QStringLiteral("media/logo.gif"));
             dialog.PreviewImage(false);
             clickButton(dialog.cmdOK[0]);
         },
         QStringLiteral("<img alt=\"logo.gif\" src=\"media/logo.gif\""), false},
        {"a line", "mnuInsert", Tool::InsertLine,
         [](QDialog& shown) { clickButton(as<frmElementLine>(shown).cmdOK[0]); }, QStringLiteral("<hr "),
         true},
        {"a marquee", "mnuInsert", Tool::InsertMarquee,
         [](QDialog& shown) {
             auto& dialog = as<frmElementMarquee>(shown);
             // The text goes inside the element, so the check on the start of the tag alone is
             // enough for the position.
             typeInto(dialog.txtText, QStringLiteral("News"));
             clickButton(dialog.cmdOK[0]);
         },
         QStringLiteral("<marquee"), false},
        {"a copyright notice", "mnuInsertAutoText", Tool::InsertCopyright,
         [](QDialog& shown) { clickButton(as<frmText>(shown).cmdOK[0]); }, QStringLiteral("Copyright "),
         false},
        {"an AutoForm", "mnuInsertFormFields", Tool::InsertAutoForm,
         [](QDialog& shown) {
             auto& dialog = as<frmAutoForms>(shown);
             // The first row must be the form whose markup begins with name="CallBack", so the
             // order of the list matters to this entry.
             dialog.lvwAutoForms->setCurrentItem(dialog.lvwAutoForms->topLevelItem(0));
             clickButton(dialog.cmdOK[0]);
         },
         QStringLiteral("<form name=\"CallBack\""), true},
        {"a form", "mnuInsertFormFields", Tool::InsertForm, nullptr,
         QStringLiteral("<form action=\"\" method=\"post\">"), true},
        {"a text box", "mnuInsertFormFields", Tool::InsertTextBox,
         [](QDialog& shown) {
             auto& dialog = as<frmElementFormItems>(shown);
             // The expected text is a form, not an input: a text box put outside any form arrives
             // with one around it, which makes this entry a block.
             typeInto(dialog.txtName, QStringLiteral("q"));
             clickButton(dialog.cmdOK[0]);
         },
         QStringLiteral("<form"), true},
        {"an ActiveX control", "mnuInsertAdvanced", Tool::InsertActiveX,
         [](QDialog& shown) {
             auto& dialog = as<frmElementActiveX>(shown);
             // Continue is clicked before the fields are filled and OK is pressed, so this dialog
             // takes two steps.
             clickButton(dialog.cmdContinue);
             dialog.txtControlName->setText(QStringLiteral("Clock"));
             dialog.txtClassID->setText(QStringLiteral("ABC-1"));
             clickButton(dialog.cmdOK[0]);
         },
         QStringLiteral("<object"), false},
        {"a Java applet", "mnuInsertAdvanced", Tool::InsertJavaApplet,
         [this](QDialog& shown) {
             auto& dialog = as<frmElementJava>(shown);
             dialog.txtSource->setText(QStringLiteral("Clock.class"));
             // Clicking OK here brings up a message and then another dialog. Both answers are
             // prepared before the click, because it does not return until they have been dealt
             // with.
             responder.expectMessage(Platform::Ui::vbOK,
                                     QStringLiteral("Please choose dependant classes inorder to enable java "
                                                    "applet."));
             // The page dialog is turned down, and the applet is still expected in the page.
             WhenShown<frmPage> attachments([](frmPage& page) { page.reject(); });
             clickButton(dialog.cmdOK[0]);
             EXPECT_TRUE(attachments.acted());
         },
         QStringLiteral("<applet"), false},
        {"a plug-in", "mnuInsertAdvanced", Tool::InsertPlugIn,
         [](QDialog& shown) {
             auto& dialog = as<frmElementPlugIn>(shown);
             dialog.txtSource->setText(QStringLiteral("/media/tune.mid"));
             clickButton(dialog.cmdOK[0]);
         },
         QStringLiteral("<embed"), false},
        {"a script", "mnuInsertAdvanced", Tool::InsertScript,
         [](QDialog& shown) {
             auto& dialog = as<frmElementScript>(shown);
             // A line break is expected in front of the script element, and the two together are
             // what must occur once.
             typeInto(dialog.txtScript, QStringLiteral("x = 1"));
             clickButton(dialog.cmdOK[0]);
         },
         QStringLiteral("<br><script"), false},
        {"HTML holding a heading", "mnuInsertAdvanced", Tool::InsertHtml,
         [](QDialog& shown) {
             auto& dialog = as<frmText>(shown);
             // The user's own HTML starts with a block element, so at the end of the link it has
             // to go after the paragraph, like a line or a table.
             typeInto(dialog.txtText, QStringLiteral("<h3>Opening hours</h3>"));
             clickButton(dialog.cmdOK[0]);
         },
         QStringLiteral("<h3>Opening hours</h3>"), true},
        {"a merge variable", "mnuInsertAdvanced", Tool::InsertMergeVariables,
         [](QDialog& shown) {
             auto& dialog = as<frmVariables>(shown);
             // The row is chosen first, since the button clicked next acts on the current
             // variable.
             dialog.lvwVariables[0]->setCurrentItem(
                 rowWithText(dialog.lvwVariables[0], 0, QStringLiteral("Project Name")));
             clickButton(dialog.cmdVariable[0]);
             clickButton(dialog.cmdProcess);
         },
         QStringLiteral("<a type=\"cvMerge\""), false},
        {"a bookmark of the word before the caret", "mnuInsert", Tool::InsertBookmark,
         [](QDialog& shown) {
             auto& dialog = as<frmNameValue>(shown);
             typeInto(dialog.txtName, QStringLiteral("mark"));
             // Enter in the name box confirms this dialog instead of a click on OK.
             QTest::keyClick(dialog.txtName, Qt::Key_Return);
         },
         QStringLiteral("<a name=\"mark\">"), false, true,
         [](const Place& place) {
             // The text of a link keeps its link: the bookmark stands before it.
             if (place.id == kEndOfLink.id)
                 return QStringLiteral("<a name=\"mark\"></a><a id=\"c\" href=\"index.htm\">Contact</a>");
             // The ids are compared as pointers, which works because place is one of the constants
             // above; a Place with its own copy of the text would not match.
             if (place.id == kListItem.id)
                 return QStringLiteral("<li id=\"l\"><a name=\"mark\">One</a></li>");
             // Ctrl+Shift+Left has selected A1, the whole content of the cell, so the bookmark
             // encloses all of it.
             return QStringLiteral("<td id=\"t\"><a name=\"mark\">A1</a></td>");
         }},
        {"a line break", "mnuInsertLineBreaks", Tool::InsertLineBreak, nullptr, QStringLiteral("<br>"),
         false},
        {"a special character", "mnuInsert", Tool::InsertSpecialCharacters,
         [](QDialog& shown) {
             auto& dialog = as<frmCharacter>(shown);
             dialog.lvwCharacters->setCurrentItem(
                 rowWithText(dialog.lvwCharacters, 1, QStringLiteral("Copyright")));
             clickButton(dialog.cmdOK[0]);
             clickButton(dialog.cmdOK[1]);
         },
         QStringLiteral("\u00a9"), false},
        {"a table of contents", "mnuInsert", Tool::InsertTableOfContents,
         [](QDialog& shown) {
             auto& dialog = as<frmTOC>(shown);
             dialog.tvwProject->expandAll();
             // The key belongs to the Contact page added in SetUp; the expected list begins with a
             // link to its file.
             tickNode(dialog.tvwProject, QStringLiteral("W0001P0002"));
             clickButton(dialog.cmdOK[0]);
         },
         QStringLiteral("<ul><li><a href=\"contact.htm\">"), true},
        {"a table", "mnuTable", Tool::InsertTable,
         [](QDialog& shown) { clickButton(as<frmElementTable>(shown).cmdOK[0]); },
         QStringLiteral("<table cellpadding=\"0\""), true},
    };
}

// The one place where inline inserts and blocks land differently, so here the block flag of each
// entry matters.
TEST_F(InsertPlacementTest, AtTheEndOfALinkEachInsertGoesAfterTheLinkABlockAfterItsParagraph) {
    insertEverywhere(kEndOfLink);
}

// A block such as a table must stay inside the item, directly after One, and not end the list.
TEST_F(InsertPlacementTest, InAListItemEachInsertGoesAtTheCaret) {
    insertEverywhere(kListItem);
}

// The neighbouring cell and the table around it are covered too, by the reopening check and the
// comparison after Undo.
TEST_F(InsertPlacementTest, InATableCellEachInsertGoesAtTheCaret) {
    insertEverywhere(kTableCell);
}

} // namespace
