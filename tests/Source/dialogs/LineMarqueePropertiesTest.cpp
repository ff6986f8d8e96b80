// View > Properties on a line or a marquee opens its dialog filled from the element, and OK
// rewrites that element in place.
#include "ElementDialogRun.h"

#include "Platform/Ui/CommandBand.h"
#include "Platform/Ui/CommandBar.h"
#include "Platform/Ui/CommandTool.h"
#include "core/BarTools.h"
#include "core/ToolIds.h"
#include "dialogs/element/frmElementLine.h"
#include "dialogs/element/frmElementMarquee.h"
#include "mainwindow/PaneState.h"
#include "mainwindow/frmMDIMain.h"
#include "support/ToolPrinting.h"

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>

namespace Tool = TamselCore::Tool;
using ElementDialogTesting::WhenShown;
using TamselCore::ToolOf;
using TamselDialogs::frmElementLine;
using TamselDialogs::frmElementMarquee;
using TamselEditor::SelectedElement;

namespace {

// Drives the command through the menu's own tool, with the element handed over as the current
// selection.
class LineMarqueePropertiesTest : public ElementDialogTesting::ElementDialogTest {
protected:
    // View > Properties on the element, as the user chooses it.
    void properties(TamselEditor::frmDocument& page, const char* id) {
        // Set before the menu is told that it opens, so that the command finds the editor as the
        // pane in use.
        TamselMainWindow::PaneState::SetFocusPane(TamselMainWindow::PaneState::Editor);
        SelectedElement() = HtmlTest::byId(*page.docDHTMLEditor, QString::fromLatin1(id));
        Platform::Ui::CommandBand& view = window->barMain->band(QStringLiteral("mnuView"));
        // The menu is not opened on screen, so its signal is sent by hand; whatever is connected
        // to it runs before the tool is triggered.
        emit view.menu()->aboutToShow();
        ToolOf(view, Tool::Properties).action()->trigger();
    }
};

TEST_F(LineMarqueePropertiesTest, PropertiesOpensTheFilledDialogAndOkRewritesTheElement) {
    // The class has no part in what the test changes, so it shows whether OK keeps attributes that
    // were left alone.
    TamselEditor::frmDocument& page = openHome("<html><body><hr id=line class=c width=200>"
                                               "<marquee id=m loop=3>moving</marquee></body></html>");
    WhenShown<frmElementLine> line([](frmElementLine& shown) {
        EXPECT_EQ(shown.txtSize[0]->text(), QStringLiteral("200"));
        shown.txtSize[0]->setText(QStringLiteral("300"));
        QTest::mouseClick(shown.cmdOK[0], Qt::LeftButton);
    });
    properties(page, "line");
    EXPECT_TRUE(line.acted());
    // Looked up again by id after OK, so the check holds whether the element was changed or
    // replaced, and the id itself must have survived.
    const Platform::Html::ElementPtr hr = HtmlTest::byId(*page.docDHTMLEditor, QStringLiteral("line"));
    EXPECT_EQ(hr->getAttribute(QStringLiteral("width")), QStringLiteral("300"));
    EXPECT_EQ(hr->getAttribute(QStringLiteral("class")), QStringLiteral("c"));

    WhenShown<frmElementMarquee> marquee([](frmElementMarquee& shown) {
        EXPECT_EQ(shown.txtText->toPlainText(), QStringLiteral("moving"));
        // A loop count of 3 means a limited number of passes, so the box for endless movement must
        // be off.
        EXPECT_FALSE(shown.chkContinuous->isChecked());
        EXPECT_EQ(shown.txtRepeat->text(), QStringLiteral("3"));
        shown.txtText->setPlainText(QStringLiteral("still"));
        QTest::mouseClick(shown.cmdOK[0], Qt::LeftButton);
    });
    properties(page, "m");
    EXPECT_TRUE(marquee.acted());
    const Platform::Html::ElementPtr m = HtmlTest::byId(*page.docDHTMLEditor, QStringLiteral("m"));
    EXPECT_EQ(m->innerText(), QStringLiteral("still"));
    // Just the text was edited; the count read into the dialog must come back unchanged.
    EXPECT_EQ(m->getAttribute(QStringLiteral("loop")), QStringLiteral("3"));
}

} // namespace
