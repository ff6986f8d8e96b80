// The editing menus' commands that open a dialog reach it with what it needs, by the focus pane
// where that decides; the Insert commands leave the element dialog mode at "insert".
#include "MainWindowFixture.h"
#include "Platform/Ui/CommandBand.h"
#include "Platform/Ui/CommandTool.h"
#include "core/ToolIds.h"

#include <QTreeWidget>

namespace Tool = TamselCore::Tool;

namespace PaneState = TamselMainWindow::PaneState;
using namespace MainWindowTesting;

namespace {

using EditingMenusDispatchTest = MainWindowTest;

TEST_F(EditingMenusDispatchTest, CommandsOpenTheirDialogs) {
    RecordingWindow& w = open();
    services.currentPageKey = QStringLiteral("W0001P0001");
    const struct {
        quint8 focusPane;
        qint32 id;
        const char* call;
    } cases[] = {
        {0, 201, "ShowElementDialog"},
        {2, 201, "ShowElementDialog"},
        {1, 201, "ShowProjectObjectDialog"},
        {3, 201, "ShowTaskDialog"},
        {2, 1107, "ShowElementDialog"},
        {1, 1107, "ShowProjectObjectDialog"},
        {3, 1107, "ShowTaskDialog"},
        {0, 202, "ShowElementHTML"},
        {0, 306, "ShowTextDialog(4,10260)"},
        {0, 307, "ShowTextDialog(2,10270)"},
        {0, 322, "ShowTextDialog(3,11030)"},
        {0, 332, "ShowTextDialog(1,10300)"},
        {0, 301, "ShowInsertDialog(301)"},
        {0, 333, "ShowInsertDialog(333)"},
        {0, 323, "ShowVariables"},
        {0, 324, "ShowBookmarkDialog()"},
        {0, 108, "ShowFindReplace(108)"},
        {0, 109, "ShowFindReplace(109)"},
        {0, 416, "ChooseTheme"},
        {0, 502, "ShowVerifyLinks"},
        {0, 503, "ShowWhoIs"},
        {0, 601, "ShowInsertDialog(601)"},
        {0, 1101, "ShowElementForm"},
        {3, 1102, "MarkTaskCompleted"},
    };
    for (const auto& c : cases) {
        PaneState::SetFocusPane(c.focusPane);
        services.calls.clear();
        w.Dispatch(c.id);
        EXPECT_EQ(services.calls.value(0), QString::fromLatin1(c.call))
            << c.id << " pane " << int(c.focusPane);
    }
    PaneState::SetFocusPane(0);
}

TEST_F(EditingMenusDispatchTest, InsertCommandsSetTheInsertModeAndFormFieldsNeedAnElement) {
    RecordingWindow& w = open();
    ASSERT_FALSE(services.HasSelectedElement());
    for (const qint32 id : {305, 308, 311, 317}) {
        services.dialogMode = 2;
        services.calls.clear();
        w.Dispatch(id);
        EXPECT_EQ(services.dialogMode, 1) << id;
        EXPECT_TRUE(services.calls.isEmpty()) << id;
    }
}

TEST_F(EditingMenusDispatchTest, WithNoPageTheTableAndThemeCommandsOpenNothing) {
    RecordingWindow& w = open();
    for (const qint32 id : {416, 601})
        w.Dispatch(id);
    EXPECT_TRUE(services.calls.isEmpty()) << services.calls.join(QLatin1Char(';')).toStdString();
}

TEST_F(EditingMenusDispatchTest, TheHtmlEntryFollowsTheSkillLevel) {
    RecordingWindow& w = open();
    for (const qint32 level : {0, 1, 2}) {
        TamselCore::Settings::instance().SkillLevel = level;
        w.SetInsertAdvancedMenu();
        EXPECT_EQ(w.barMain->band(QStringLiteral("mnuInsertAdvanced")).toolById(Tool::InsertHtml).visible(),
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
    EXPECT_TRUE(w.handled.contains(QStringLiteral("MenuView 210")));
    PaneState::SetFocusPane(0);
}

} // namespace
