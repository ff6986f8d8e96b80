// The Insert menu opens each of these dialogs modally over the main window, in insert mode.
#include "ElementDialogRun.h"

#include "core/HelpTopics.h"
#include "core/ToolIds.h"
#include "dialogs/element/frmCharacter.h"
#include "dialogs/element/frmElementLine.h"
#include "dialogs/element/frmElementMarquee.h"
#include "dialogs/element/frmText.h"
#include "editor/SelectedElement.h"
#include "mainwindow/frmMDIMain.h"
#include "support/ToolPrinting.h"

#include <QPlainTextEdit>
#include <QPushButton>

namespace Tool = TamselCore::Tool;

using ElementDialogTesting::WhenShown;
using TamselDialogs::ElementDialog;

namespace {

class InsertEntryPointsTest : public ElementDialogTesting::ElementDialogTest {};

TEST_F(InsertEntryPointsTest, EachCommandOpensItsDialog) {
    openHome("<html><body><p>x</p></body></html>");
    // Four of the commands share the class frmText, so for them the class name proves little, and
    // the caption and help number tell them apart.
    const struct {
        TamselCore::ToolId tool;
        const char* className;
        const char* caption;
        qint16 help;
    } cases[] = {
        {Tool::InsertLine, "TamselDialogs::frmElementLine", "Line Properties", 10320},
        {Tool::InsertMarquee, "TamselDialogs::frmElementMarquee", "Marquee Properties", 10510},
        {Tool::InsertSpecialCharacters, "TamselDialogs::frmCharacter", "Special Characters", 10290},
        {Tool::InsertComment, "TamselDialogs::frmText", "Comment Properties", 10300},
        {Tool::InsertDatestamp, "TamselDialogs::frmText", "Datestamp Properties", 10270},
        {Tool::InsertHtml, "TamselDialogs::frmText", "HTML Properties", TamselCore::HelpTopic::HtmlText},
        {Tool::InsertCopyright, "TamselDialogs::frmText", "Copyright Properties", 10260},
    };
    for (const auto& c : cases) {
        // Starts each round in another mode, so the 1 expected at the end must have been set by
        // the command and cannot be left from the round before.
        TamselEditor::SetDialogMode(2);
        QString className;
        QString caption;
        qint16 help = -1;
        // Armed before the command, because MenuInsert returns only after the modal dialog has
        // closed. The values are copied out while the dialog exists and compared afterwards. The
        // class name comes from the meta-object, so it is that of the real dialog with its
        // namespace, although the handler sees only the base class.
        WhenShown<ElementDialog> when([&](ElementDialog& shown) {
            className = QString::fromLatin1(shown.metaObject()->className());
            caption = shown.windowTitle();
            help = shown.HelpContextID();
            EXPECT_EQ(shown.parentWidget(), window.get());
            // Closes the dialog so that MenuInsert can return and the next round can start.
            shown.reject();
        });
        window->MenuInsert(c.tool);
        EXPECT_TRUE(when.acted()) << c.tool;
        EXPECT_EQ(className, QString::fromLatin1(c.className)) << c.tool;
        EXPECT_EQ(caption, QString::fromLatin1(c.caption)) << c.tool;
        EXPECT_EQ(help, c.help) << c.tool;
        EXPECT_EQ(TamselEditor::GetDialogMode(), 1) << c.tool;
    }
}

} // namespace

namespace {

TEST_F(InsertEntryPointsTest, CommentCommandHandsTheTrimmedTextToTheCommentInsertion) {
    openHome("<html><body><p>x</p></body></html>");
    WhenShown<TamselDialogs::frmText> when([](TamselDialogs::frmText& shown) {
        ASSERT_TRUE(ElementDialogTesting::focusOn(shown.txtText));
        // The keys go to the widget that has the focus, as a user's would, so the focus is checked
        // first. Spaces at both ends show that both are trimmed.
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("  hello "));
        QTest::mouseClick(shown.cmdOK[0], Qt::LeftButton);
    });
    window->MenuInsert(Tool::InsertComment);
    EXPECT_TRUE(when.acted());
    // Comparing the whole list also shows that the comment was inserted exactly once.
    EXPECT_EQ(recording().comments, QStringList{QStringLiteral("hello")});
}

} // namespace
