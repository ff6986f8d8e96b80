// The element HTML dialog from the View menu on a real page: its caption, the element's HTML,
// OK without an edit, an edited element, blanks, and HTML the page refuses.
#include "ElementDialogRun.h"

#include "Platform/Html/RichTextBox.h"
#include "Platform/Ui/CommandBand.h"
#include "Platform/Ui/CommandBar.h"
#include "Platform/Ui/CommandTool.h"
#include "Platform/Ui/ModalDialogs.h"
#include "core/BarTools.h"
#include "core/ToolIds.h"
#include "dialogs/element/frmElementHTML.h"
#include "editor/SelectedElement.h"
#include "mainwindow/frmMDIMain.h"
#include "support/ToolPrinting.h"

#include <QAction>

#include <QPushButton>
#include <QTextCursor>

namespace Tool = TamselCore::Tool;
using ElementDialogTesting::WhenShown;
using Platform::Html::ElementPtr;
using TamselCore::ToolOf;
using TamselDialogs::frmElementHTML;
using TamselEditor::SelectedElement;

namespace {

class ElementHTMLTest : public ElementDialogTesting::ElementDialogTest {
protected:
    // The two ids lead to different captions: "i" is a plain image, while "m" is an anchor whose
    // cvMerge type makes the dialog call it a merge variable.
    static constexpr const char* kPage = "<html><body><p id=p>text <img id=i src=\"a.gif\" width=\"20\"></p>"
                                         "<p><a id=m type=cvMerge name=Company>Company</a></p></body></html>";

    // View > element HTML on the element the user clicked, acting on the dialog once shown.
    // From the View menu, or from the page's context menu.
    void openOn(TamselEditor::frmDocument& page, const char* id, std::function<void(frmElementHTML&)> act,
                bool contextMenu = false) {
        HtmlTest::click(*page.docDHTMLEditor, HtmlTest::byId(*page.docDHTMLEditor, QString::fromLatin1(id)));
        // The click reaches the selection with a delay, so the menu must wait for it; otherwise
        // the command could act on the element chosen before. A timeout leaves openOn only, not
        // the test.
        ASSERT_TRUE(HtmlTest::waitUntil(
            [&] { return SelectedElement() && SelectedElement()->id() == QString::fromLatin1(id); }));
        // This has to exist before the command is triggered, because the modal dialog blocks that
        // call. Its timer runs act while the dialog is open, and rejecting a dialog that act left
        // open lets the call return.
        WhenShown<frmElementHTML> when([&](frmElementHTML& shown) {
            act(shown);
            if (shown.isVisible())
                shown.reject();
        });
        // The menu names the command after the element when it opens.
        if (contextMenu) {
            // The expected caption below is the image's, so this branch suits only an image
            // element.
            window->SetContextMenu(false);
            Platform::Ui::CommandTool& tool =
                ToolOf(window->barMain->band(QStringLiteral("mnuContext")), Tool::ElementHtml);
            EXPECT_TRUE(tool.enabled());
            EXPECT_EQ(tool.caption(), QStringLiteral("Image &HTML..."));
            tool.action()->trigger();
        } else {
            window->SetViewMenu();
            window->MenuView(Tool::ElementHtml);
        }
        // The checks inside act run only if the dialog appeared; without this line a command that
        // opened nothing would pass.
        EXPECT_TRUE(when.acted());
    }
    // Static, so that the lambdas without captures can call it.
    static void typeAtEnd(frmElementHTML& shown, const QString& text) {
        ASSERT_TRUE(ElementDialogTesting::focusOn(shown.txtHTML));
        shown.txtHTML->moveCursor(QTextCursor::End);
        QTest::keyClicks(QApplication::focusWidget(), text);
    }
};

TEST_F(ElementHTMLTest, OpensOnTheClickedElementAndWritesOnlyAnEdit) {
    TamselEditor::frmDocument& page = openHome(kPage);
    // Taken before the dialog opens, to compare the whole document after an OK without an edit.
    const QString before = page.docDHTMLEditor->DocumentHTML();
    openOn(page, "i", [](frmElementHTML& shown) {
        EXPECT_EQ(shown.windowTitle(), QStringLiteral("Image HTML"));
        EXPECT_TRUE(shown.txtHTML->Text().startsWith(QStringLiteral("<img")));
        EXPECT_TRUE(shown.cmdOK[0]->isEnabled());
        QTest::mouseClick(shown.cmdOK[0], Qt::LeftButton);
        EXPECT_FALSE(shown.isVisible());
    });
    EXPECT_EQ(page.docDHTMLEditor->DocumentHTML(), before);
    openOn(page, "m", [](frmElementHTML& shown) {
        EXPECT_EQ(shown.windowTitle(), QStringLiteral("Merge Variable HTML"));
        QTest::mouseClick(shown.cmdOK[1], Qt::LeftButton);
    });

    // The third run goes through the context menu and does edit: the width changes from 20 to 40.
    openOn(
        page, "i",
        [](frmElementHTML& shown) {
            shown.txtHTML->setText(QStringLiteral("<img id=i src=\"a.gif\" width=\"40\">"));
            QTest::mouseClick(shown.cmdOK[0], Qt::LeftButton);
        },
        true);
    // The element is looked up afresh, so the check reads what the page holds after OK.
    EXPECT_EQ(
        HtmlTest::byId(*page.docDHTMLEditor, QStringLiteral("i"))->getAttribute(QStringLiteral("width")),
        QStringLiteral("40"));
}

TEST_F(ElementHTMLTest, BlanksDisableOkAndRefusedHtmlKeepsTheDialogWithTheText) {
    TamselEditor::frmDocument& page = openHome(kPage);
    openOn(page, "i", [](frmElementHTML& shown) {
        ASSERT_TRUE(ElementDialogTesting::focusOn(shown.txtHTML));
        shown.txtHTML->selectAll();
        // Emptying the box first leaves only the two blanks typed next. Blanks alone count as no
        // HTML: OK is disabled and the default moves to the second button. One "x" after them
        // gives both back to OK.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Delete);
        typeAtEnd(shown, QStringLiteral("  "));
        EXPECT_FALSE(shown.cmdOK[0]->isEnabled());
        EXPECT_TRUE(shown.cmdOK[1]->isDefault());
        typeAtEnd(shown, QStringLiteral("x"));
        EXPECT_TRUE(shown.cmdOK[0]->isEnabled());
        EXPECT_TRUE(shown.cmdOK[0]->isDefault());
    });

    // The body cannot be replaced: the user is told, and the dialog keeps the text.
    const QString before = page.docDHTMLEditor->DocumentHTML();
    // The selection is set directly, without a click or the menu, and before the dialog is shown.
    SelectedElement() = page.docDHTMLEditor->DOM()->body();
    frmElementHTML dialog;
    // Announced before the click, since the message comes up while OK is being handled.
    responder.expectMessage(Platform::Ui::vbOK, QStringLiteral("Invalid HTML was entered."));
    ElementDialogTesting::runDialog<frmElementHTML>(dialog, [](frmElementHTML& shown) {
        // The added blank makes the text differ from the element's HTML. An unedited OK closes
        // without writing, as the test above shows, and would never reach the refusal.
        typeAtEnd(shown, QStringLiteral(" "));
        // Read after typing, so the comparison below proves that the refused text, including the
        // blank, is still there.
        const QString typed = shown.txtHTML->Text();
        QTest::mouseClick(shown.cmdOK[0], Qt::LeftButton);
        EXPECT_TRUE(shown.isVisible());
        EXPECT_EQ(shown.txtHTML->Text(), typed);
    });
    EXPECT_EQ(page.docDHTMLEditor->DocumentHTML(), before);
}

} // namespace
