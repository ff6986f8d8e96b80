// The editing menus' commands that open a dialog reach it with what it needs, by the focus pane
// where that decides; the Insert commands leave the element dialog mode at "insert".
#include "MainWindowFixture.h"
#include "Platform/Ui/CommandBand.h"
#include "Platform/Ui/CommandTool.h"
#include "core/BarTools.h"
#include "core/ToolIds.h"
#include "support/ToolPrinting.h"

#include <QTreeWidget>

namespace Tool = TamselCore::Tool;

using TamselCore::ToolId;
using TamselCore::ToolOf;
using TamselTest::toolArgumentCall;

namespace PaneState = TamselMainWindow::PaneState;
using namespace MainWindowTesting;

namespace {

using EditingMenusDispatchTest = MainWindowTest;

TEST_F(EditingMenusDispatchTest, CommandsOpenTheirDialogs) {
    RecordingWindow& w = open();
    // Some rows depend on a current page: without one, Theme and InsertTable open nothing, as a
    // later test shows.
    services.currentPageKey = QStringLiteral("W0001P0001");
    // For Properties the focus pane picks the dialog: panes 0 and 2 lead to the element dialog, 1
    // to the project object dialog and 3 to the task dialog. ContextProperties makes the same
    // choice for panes 1 to 3.
    const struct {
        quint8 focusPane;
        ToolId id;
        QString call;
    } cases[] = {
        {0, Tool::Properties, "ShowElementDialog"},
        {2, Tool::Properties, "ShowElementDialog"},
        {1, Tool::Properties, "ShowProjectObjectDialog"},
        {3, Tool::Properties, "ShowTaskDialog"},
        {2, Tool::ContextProperties, "ShowElementDialog"},
        {1, Tool::ContextProperties, "ShowProjectObjectDialog"},
        {3, Tool::ContextProperties, "ShowTaskDialog"},
        {0, Tool::ElementHtml, "ShowElementHTML"},
        {0, Tool::InsertCopyright, "ShowTextDialog(4,10260)"},
        {0, Tool::InsertDatestamp, "ShowTextDialog(2,10270)"},
        {0, Tool::InsertHtml, "ShowTextDialog(3,11030)"},
        {0, Tool::InsertComment, "ShowTextDialog(1,10300)"},
        {0, Tool::InsertImage, toolArgumentCall("ShowInsertDialog", Tool::InsertImage)},
        {0, Tool::InsertTableOfContents, toolArgumentCall("ShowInsertDialog", Tool::InsertTableOfContents)},
        {0, Tool::InsertMergeVariables, "ShowVariables"},
        {0, Tool::InsertBookmark, "ShowBookmarkDialog()"},
        {0, Tool::Find, toolArgumentCall("ShowFindReplace", Tool::Find)},
        {0, Tool::Replace, toolArgumentCall("ShowFindReplace", Tool::Replace)},
        {0, Tool::Theme, "ChooseTheme"},
        {0, Tool::VerifyLinks, "ShowVerifyLinks"},
        {0, Tool::DomainName, "ShowWhoIs"},
        {0, Tool::InsertTable, toolArgumentCall("ShowInsertDialog", Tool::InsertTable)},
        {0, Tool::FormProperties, "ShowElementForm"},
        {3, Tool::MarkTaskComplete, "MarkTaskCompleted"},
    };
    for (const auto& c : cases) {
        PaneState::SetFocusPane(c.focusPane);
        // Calls of the row before would otherwise stay at the front of the list, where the check
        // looks.
        services.calls.clear();
        w.Dispatch(c.id);
        // value(0) gives an empty string when nothing was recorded, so a command that opened
        // nothing fails on its own row and the loop goes on.
        EXPECT_EQ(services.calls.value(0), c.call) << c.id << " pane " << int(c.focusPane);
    }
    // The focus pane lives in PaneState, outside the fixture, so the last row's pane 3 is put back
    // to 0 before another test runs.
    PaneState::SetFocusPane(0);
}

TEST_F(EditingMenusDispatchTest, InsertCommandsSetTheInsertModeAndFormFieldsNeedAnElement) {
    RecordingWindow& w = open();
    ASSERT_FALSE(services.HasSelectedElement());
    for (const ToolId id :
         {Tool::AutoTextMenu, Tool::FormsMenu, Tool::InsertTextBox, Tool::InsertAdvancedMenu}) {
        // Starting from 2 makes the change visible: a command that left the mode alone would still
        // show 2 instead of 1.
        services.dialogMode = 2;
        services.calls.clear();
        w.Dispatch(id);
        EXPECT_EQ(services.dialogMode, 1) << id;
        EXPECT_TRUE(services.calls.isEmpty()) << id;
    }
}

TEST_F(EditingMenusDispatchTest, WithNoPageTheTableAndThemeCommandsOpenNothing) {
    // Unlike the first test, this one sets no current page key, so both commands have to stop
    // before their dialog.
    RecordingWindow& w = open();
    for (const ToolId id : {Tool::Theme, Tool::InsertTable})
        w.Dispatch(id);
    EXPECT_TRUE(services.calls.isEmpty()) << services.calls.join(QLatin1Char(';')).toStdString();
}

TEST_F(EditingMenusDispatchTest, TheHtmlEntryFollowsTheSkillLevel) {
    RecordingWindow& w = open();
    for (const qint32 level : {0, 1, 2}) {
        TamselCore::Settings::instance().SkillLevel = level;
        // The level takes effect when the menu is set up, so this runs again after each change;
        // level 0 hides InsertHtml, 1 and 2 show it.
        w.SetInsertAdvancedMenu();
        EXPECT_EQ(ToolOf(w.barMain->band(QStringLiteral("mnuInsertAdvanced")), Tool::InsertHtml).visible(),
                  level != 0)
            << level;
    }
}

// Hide in a pane's context menu hides that pane through the View menu.
TEST_F(EditingMenusDispatchTest, HideHidesThePaneOfTheFocus) {
    RecordingWindow& w = open();
    w.show();
    w.ApplyToolbarMenuChecks(); // as start-up does
    ASSERT_TRUE(w.IsPaneShown(PaneState::PageExplorer));
    PaneState::SetFocusPane(PaneState::PageExplorer);
    w.Dispatch(Tool::HidePane);
    EXPECT_FALSE(w.IsPaneShown(PaneState::PageExplorer));
    EXPECT_TRUE(w.IsPaneShown(PaneState::ProjectExplorer));
    // The recorded MenuView call shows that HidePane went by way of the View menu's PageExplorer
    // command and did not hide the pane directly.
    EXPECT_TRUE(w.handled.contains(TamselTest::toolCall("MenuView", Tool::PageExplorer)));
    PaneState::SetFocusPane(0);
}

} // namespace
