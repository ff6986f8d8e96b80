/*
 * Drives a command bar on a real main window through its bands (menu bar, pop-up menus, toolbar)
 * and the tools in them. The tests change tools through the bar's own interface and then look at
 * the Qt actions, menus and buttons behind them; in the other direction they trigger those Qt
 * objects as a user would and watch the bar's signals with spies or handlers. The fixture puts
 * Save in both the File menu and the toolbar, which many tests use to tell the two tools apart.
 */
#include "Platform/Ui/CommandBar.h"
#include "Platform/ComError.h"

#include <QLineEdit>
#include <QMainWindow>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

using Platform::Ui::CommandBand;
using Platform::Ui::CommandBar;
using Platform::Ui::CommandTool;

namespace {

// A window with a menu bar, two pop-up menus and a toolbar, like a small main window.
class CommandBarTest : public ::testing::Test {
protected:
    QMainWindow window;
    // The bar is built from the window and the bands are references the bar hands out, so these
    // members must stay declared in this order.
    CommandBar* bar = new CommandBar(window);
    CommandBand& tools = bar->addBand(QStringLiteral("Standard"), CommandBand::Kind::Toolbar);
    CommandBand& file = bar->addBand(QStringLiteral("mnuFile"), CommandBand::Kind::Popup);
    CommandBand& menuBar = bar->addBand(QStringLiteral("Menu Bar"), CommandBand::Kind::MenuBar);
    // The order of the addBand calls is the bands' order: "Standard" is position 0 and
    // "mnuFileNew" position 3. The lookup and shortcut tests depend on it.
    CommandBand& fileNew = bar->addBand(QStringLiteral("mnuFileNew"), CommandBand::Kind::Popup);

    void SetUp() override {
        menuBar.addTool(0).setCaption(QStringLiteral("&File"));
        menuBar.tool(0).setSubBand(QStringLiteral("mnuFile"));
        CommandTool& newEntry = file.addTool(1);
        newEntry.setCaption(QStringLiteral("&New"));
        newEntry.setSubBand(QStringLiteral("mnuFileNew"));
        file.addTool(7).setCaption(QStringLiteral("Sa&ve Project"));
        file.tool(QStringLiteral("7")).setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
        file.addTool(19).setCaption(QStringLiteral("E&xit"));
        fileNew.addTool(2).setCaption(QStringLiteral("&Page..."));
        // The id and the shortcut are those of the Save entry in the File menu, but this tool has
        // a tooltip and no caption, which the icon text test relies on.
        tools.addTool(7).setToolTip(QStringLiteral("Save Project"));
        tools.tool(0).setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
        window.resize(640, 480);
    }

    // The toolbar makes the widget for an action itself. The result is null when the action is not
    // on the toolbar or its widget is not a QToolButton, so callers check it first.
    QToolButton* buttonOf(const CommandTool& tool) {
        return qobject_cast<QToolButton*>(tools.toolBar()->widgetForAction(tool.action()));
    }
};

TEST_F(CommandBarTest, FindsBandsAndToolsByNameIdAndPosition) {
    ASSERT_EQ(bar->bandCount(), 4);
    EXPECT_EQ(bar->band(0).name(), QStringLiteral("Standard"));
    EXPECT_EQ(&bar->band(QStringLiteral("mnuFile")), &file);
    EXPECT_EQ(bar->findBand(QStringLiteral("mnufile")), nullptr); // names compare exactly
    EXPECT_THROW(bar->band(QStringLiteral("mnuNone")), Platform::ComError);
    EXPECT_THROW(bar->band(4), Platform::ComError);

    EXPECT_EQ(file.toolCount(), 3);
    // A string is looked up as the id written in digits, a number as the position from 0: "19" and
    // 2 both give Exit. A string that is no number, like "x", raises the same error as an unknown
    // id.
    EXPECT_EQ(file.tool(QStringLiteral("19")).caption(), QStringLiteral("E&xit"));
    EXPECT_EQ(file.tool(2).id(), 19);
    EXPECT_THROW(file.tool(QStringLiteral("20")), Platform::ComError);
    EXPECT_THROW(file.tool(QStringLiteral("x")), Platform::ComError);
    EXPECT_EQ(&file.toolById(19), &file.tool(2));
    EXPECT_THROW(file.toolById(20), Platform::ComError);
    EXPECT_THROW(file.tool(3), Platform::ComError);
    EXPECT_THROW(file.removeTool(-1), Platform::ComError);

    // Position 1 is Save, so Exit moves from position 2 to 1, and the menu must lose the matching
    // action as well.
    file.removeTool(1);
    EXPECT_EQ(file.toolCount(), 2);
    EXPECT_EQ(file.tool(1).id(), 19);
    EXPECT_EQ(file.menu()->actions().size(), 2);
    file.removeAllTools();
    EXPECT_EQ(file.toolCount(), 0);
    EXPECT_TRUE(file.menu()->actions().isEmpty());
}

TEST_F(CommandBarTest, TheSameIdInTwoBandsKeepsSeparateState) {
    CommandTool& menuSave = file.tool(QStringLiteral("7"));
    CommandTool& buttonSave = tools.tool(QStringLiteral("7"));
    // Each change is made on one of the two tools and looked for on the other, in the tool's own
    // state and in its Qt action.
    buttonSave.setEnabled(false);
    buttonSave.setChecked(true);
    menuSave.setDescription(QStringLiteral("Saves the project"));
    EXPECT_TRUE(menuSave.enabled());
    EXPECT_FALSE(menuSave.checked());
    EXPECT_TRUE(buttonSave.description().isEmpty());
    EXPECT_FALSE(buttonSave.action()->isEnabled());
    EXPECT_TRUE(menuSave.action()->isEnabled());
}

TEST_F(CommandBarTest, ClicksArriveWithTheToolAndLeaveTheCheckMarkAlone) {
    QSignalSpy clicks(bar, &CommandBar::toolClick);
    CommandTool& exit = file.tool(QStringLiteral("19"));
    exit.setChecked(true);
    // Triggering a checkable QAction flips its check mark. Here the mark belongs to the program,
    // so it has to be unchanged after the click.
    exit.action()->trigger();
    ASSERT_EQ(clicks.size(), 1);
    EXPECT_EQ(clicks[0][0].value<CommandTool*>(), &exit);
    EXPECT_TRUE(exit.checked());
    EXPECT_TRUE(exit.action()->isChecked());

    exit.setChecked(false);
    exit.action()->trigger();
    EXPECT_FALSE(exit.action()->isChecked());
    EXPECT_FALSE(exit.action()->isCheckable()); // an unchecked entry shows no box
}

TEST_F(CommandBarTest, SubBandsOpenTheirMenuEvenWhenNamedBeforeTheyExist) {
    EXPECT_EQ(file.tool(0).action()->menu(), fileNew.menu());
    EXPECT_EQ(menuBar.tool(0).action()->menu(), file.menu());

    CommandTool& publish = file.addTool(13);
    // The band of this name does not exist yet, so the entry has no menu; adding the band below
    // must connect the two without another setSubBand.
    publish.setSubBand(QStringLiteral("mnuFilePublish"));
    EXPECT_EQ(publish.action()->menu(), nullptr);
    CommandBand& filePublish = bar->addBand(QStringLiteral("mnuFilePublish"), CommandBand::Kind::Popup);
    EXPECT_EQ(publish.action()->menu(), filePublish.menu());

    // Without its sub-band the entry becomes a command of its own.
    publish.setSubBand(QString());
    EXPECT_EQ(publish.action()->menu(), nullptr);
    QSignalSpy clicks(bar, &CommandBar::toolClick);
    publish.action()->trigger();
    EXPECT_EQ(clicks.size(), 1);

    // A drop-down toolbar button opens the sub-band from its arrow.
    CommandTool& newButton = tools.addTool(2, CommandTool::Kind::DropDown);
    newButton.setStyle(CommandTool::Style::IconAndCaption);
    newButton.setSubBand(QStringLiteral("mnuFileNew"));
    QToolButton* button = buttonOf(newButton);
    ASSERT_NE(button, nullptr);
    // MenuButtonPopup splits the button: the arrow opens the menu while the button itself still
    // clicks.
    EXPECT_EQ(button->popupMode(), QToolButton::MenuButtonPopup);
    EXPECT_EQ(button->toolButtonStyle(), Qt::ToolButtonTextBesideIcon);
    EXPECT_EQ(button->defaultAction()->menu(), fileNew.menu());
}

TEST_F(CommandBarTest, GroupsStartWithASeparatorThatHidesWithTheTool) {
    CommandTool& exit = file.tool(QStringLiteral("19"));
    exit.setBeginGroup(true);
    const QList<QAction*> actions = file.menu()->actions();
    const qsizetype at = actions.indexOf(exit.action());
    // The check below reads the action just before this one, so Exit must be neither missing (-1)
    // nor first (0).
    ASSERT_GT(at, 0);
    EXPECT_TRUE(actions[at - 1]->isSeparator());
    exit.setVisible(false);
    // The separator shows only while its tool is visible and also begins a group. Hiding the tool
    // hides it here; ending the group hides it further down although the tool is visible again.
    EXPECT_FALSE(exit.separator()->isVisible());
    exit.setVisible(true);
    exit.setBeginGroup(false);
    EXPECT_FALSE(exit.separator()->isVisible());
}

TEST_F(CommandBarTest, AToolbarButtonWithoutPictureShowsItsCaptionOrTooltip) {
    EXPECT_EQ(tools.tool(0).action()->iconText(), QStringLiteral("Save Project"));
    CommandTool& publish = tools.addTool(13);
    publish.setCaption(QStringLiteral("&Publish && Go"));
    // The icon text drops the single ampersand that marks the access key and turns the doubled one
    // into a plain "&", while the action's text keeps both for the menu.
    EXPECT_EQ(publish.action()->iconText(), QStringLiteral("Publish & Go"));
    EXPECT_EQ(publish.action()->text(), QStringLiteral("&Publish && Go"));
}

TEST_F(CommandBarTest, ComboTextSetByCodeRaisesNoChangeButTheUsersChoiceDoes) {
    CommandTool& size = tools.addTool(403, CommandTool::Kind::ComboBox);
    QSignalSpy changes(bar, &CommandBar::comboChange);
    for (const char* item : {"8", "10", "12"})
        size.addItem(QString::fromLatin1(item));
    size.setText(QStringLiteral("10"));
    size.setText(QStringLiteral("11")); // not in the list: still shown
    EXPECT_EQ(size.comboBox()->currentText(), QStringLiteral("11"));
    // "11" matches none of the three items, so there is no list index although the text is shown.
    EXPECT_EQ(size.listIndex(), -1);
    // List positions count from 0, so 2 selects "12".
    size.setListIndex(2);
    EXPECT_EQ(size.text(), QStringLiteral("12"));
    size.clearItems();
    size.addItem(QStringLiteral("8"));
    size.addItem(QStringLiteral("10"));
    // Setting the text, choosing by index, clearing and refilling have all run by now, and none of
    // them may count as a change by the user.
    EXPECT_EQ(changes.size(), 0);

    // Qt sends activated only for a choice made by the user, so emitting it by hand stands for a
    // pick from the list.
    emit size.comboBox()->activated(1); // the user picks "10" from the list
    ASSERT_EQ(changes.size(), 1);
    EXPECT_EQ(changes[0][0].value<CommandTool*>(), &size);
    EXPECT_EQ(size.text(), QStringLiteral("10"));

    size.comboBox()->setEditText(QStringLiteral("14")); // the user types and presses Enter
    QTest::keyClick(size.comboBox()->lineEdit(), Qt::Key_Return);
    // Typing and pressing Enter together add exactly one report.
    ASSERT_EQ(changes.size(), 2);
    EXPECT_EQ(size.text(), QStringLiteral("14"));
}

TEST_F(CommandBarTest, AMenuAboutToOpenIsReportedAndMayStillChange) {
    QObject::connect(bar, &CommandBar::bandOpen, [&](CommandBand* band) {
        if (band->name() == QStringLiteral("mnuFile"))
            band->tool(QStringLiteral("19")).setEnabled(false);
    });
    QSignalSpy opened(bar, &CommandBar::bandOpen);
    window.show();
    // popupMenu blocks until the menu closes, so the close is queued beforehand and runs from the
    // menu's event loop; without it the test would hang.
    QTimer::singleShot(0, file.menu(), [this] { file.menu()->close(); });
    file.popupMenu(); // returns once the menu has closed
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0][0].value<CommandBand*>(), &file);
    EXPECT_FALSE(file.tool(QStringLiteral("19")).action()->isEnabled());
}

TEST_F(CommandBarTest, APopupChoiceArrivesAsAClickBeforePopupReturns) {
    QSignalSpy clicks(bar, &CommandBar::toolClick);
    window.show();
    // The choice is made while popupMenu is still waiting, so the click has to be counted by the
    // time it returns.
    QTimer::singleShot(0, file.menu(), [this] {
        file.tool(QStringLiteral("19")).action()->trigger();
        file.menu()->close();
    });
    file.popupMenu();
    ASSERT_EQ(clicks.size(), 1);
    EXPECT_EQ(clicks[0][0].value<CommandTool*>()->id(), 19);
}

TEST_F(CommandBarTest, AToolbarClosedByTheUserIsReportedWhileStillShown) {
    window.show();
    bool shownDuringReport = false;
    QObject::connect(bar, &CommandBar::bandClose, [&](CommandBand* band) {
        // Reading the state before hiding the band proves that the report comes first. The handler
        // must hide the band itself, since the user's action alone leaves it shown.
        shownDuringReport = band->visible();
        band->setVisible(false);
    });
    // This is the action behind the toolbar's entry in the window's own menu, so triggering it
    // equals the user unticking that entry.
    tools.toolBar()->toggleViewAction()->trigger();
    EXPECT_TRUE(shownDuringReport);
    EXPECT_FALSE(tools.visible());
    EXPECT_FALSE(tools.toolBar()->toggleViewAction()->isChecked());

    // Chosen again from the window's toolbar menu, it shows.
    tools.toolBar()->toggleViewAction()->trigger();
    EXPECT_TRUE(tools.visible());
}

TEST_F(CommandBarTest, AToolbarStaysWhenNobodyHidesIt) {
    window.show();
    QSignalSpy closes(bar, &CommandBar::bandClose);
    // Nobody answers the report by hiding the band, so the toolbar stays, and the tick that the
    // trigger took away must be back.
    tools.toolBar()->toggleViewAction()->trigger();
    EXPECT_EQ(closes.size(), 1);
    EXPECT_TRUE(tools.visible());
    EXPECT_TRUE(tools.toolBar()->toggleViewAction()->isChecked());
}

TEST_F(CommandBarTest, ToolbarVisibilityIsKeptBeforeTheWindowShows) {
    // Qt calls every child of an unshown window invisible, so visible() has to answer with the
    // state that was asked for, not with what is on the screen.
    tools.setVisible(false);
    EXPECT_FALSE(tools.visible());
    tools.setVisible(true);
    EXPECT_TRUE(tools.visible());
    window.show();
    EXPECT_TRUE(tools.toolBar()->isVisible());
}

TEST_F(CommandBarTest, ThePointerEnteringAndLeavingToolsIsReported) {
    QList<QString> events;
    QObject::connect(bar, &CommandBar::toolHover,
                     [&](CommandTool* t) { events << QStringLiteral("enter %1").arg(t->id()); });
    QObject::connect(bar, &CommandBar::toolLeave,
                     [&](CommandTool* t) { events << QStringLiteral("leave %1").arg(t->id()); });
    // Menu tools are followed through the menu's signals: hovering 7 enters it, hovering 19 leaves
    // 7 before entering 19, and hiding the menu leaves 19.
    emit file.menu()->hovered(file.tool(1).action());
    emit file.menu()->hovered(file.tool(2).action());
    emit file.menu()->aboutToHide();

    window.show();
    QToolButton* save = buttonOf(tools.tool(0));
    ASSERT_NE(save, nullptr);
    QEvent enter(QEvent::Enter);
    QEvent leave(QEvent::Leave);
    // Toolbar tools are followed through the enter and leave events of their buttons; these two
    // give the last pair in the expected list.
    QCoreApplication::sendEvent(save, &enter);
    QCoreApplication::sendEvent(save, &leave);

    EXPECT_EQ(events, (QList<QString>{"enter 7", "leave 7", "enter 19", "leave 19", "enter 7", "leave 7"}));
}

TEST_F(CommandBarTest, ShortcutKeysFireTheFirstEnabledToolInBandOrder) {
    QSignalSpy clicks(bar, &CommandBar::toolClick);
    // The result tells whether a tool took the key.
    EXPECT_TRUE(bar->keyHook(Qt::Key_S, CommandBar::CtrlMask));
    ASSERT_EQ(clicks.size(), 1);
    EXPECT_EQ(clicks[0][0].value<CommandTool*>(), &tools.tool(0)); // "Standard" comes first

    tools.tool(0).setEnabled(false);
    // With the toolbar's Save disabled, the same key passes on to the next enabled tool that
    // carries it, the menu's Save.
    EXPECT_TRUE(bar->keyHook(Qt::Key_S, CommandBar::CtrlMask));
    EXPECT_EQ(clicks[1][0].value<CommandTool*>(), &file.tool(QStringLiteral("7")));

    file.tool(QStringLiteral("7")).setEnabled(false);
    EXPECT_FALSE(bar->keyHook(Qt::Key_S, CommandBar::CtrlMask));
    // Modifiers have to match exactly: S alone and Ctrl+Shift+S are different keys from Ctrl+S.
    EXPECT_FALSE(bar->keyHook(Qt::Key_S, 0));
    EXPECT_FALSE(bar->keyHook(Qt::Key_S, CommandBar::CtrlMask | CommandBar::ShiftMask));
    EXPECT_EQ(clicks.size(), 2);
}

// Before a key chooses its tool, each band holding a tool that carries it is reported once, so
// that a state refreshed only when a menu opens is current: a tool enabled then takes the key.
TEST_F(CommandBarTest, AShortcutBringsTheStatesOfItsBandsUpToDateFirst) {
    QSignalSpy clicks(bar, &CommandBar::toolClick);
    QStringList reported;
    QObject::connect(bar, &CommandBar::shortcutPending, [&](CommandBand* band) {
        reported << band->name();
        if (band == &file)
            file.tool(QStringLiteral("7")).setEnabled(true);
    });
    tools.tool(0).setEnabled(false);
    file.tool(QStringLiteral("7")).setEnabled(false);
    // Both Save tools start disabled. The report for "mnuFile" enables the menu's Save, so the
    // search that follows finds it and the key is taken; "Standard" is reported too, but its tool
    // stays disabled.
    EXPECT_TRUE(bar->keyHook(Qt::Key_S, CommandBar::CtrlMask));
    EXPECT_EQ(reported, (QStringList{"Standard", "mnuFile"}));
    ASSERT_EQ(clicks.size(), 1);
    EXPECT_EQ(clicks[0][0].value<CommandTool*>(), &file.tool(QStringLiteral("7")));

    // A key no tool carries asks for nothing.
    reported.clear();
    EXPECT_FALSE(bar->keyHook(Qt::Key_Q, CommandBar::CtrlMask));
    EXPECT_TRUE(reported.isEmpty());
    EXPECT_TRUE(bar->carriesShortcut(QKeySequence(Qt::CTRL | Qt::Key_S)));
    EXPECT_FALSE(bar->carriesShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q)));
}

TEST_F(CommandBarTest, AKeyThatReachesTheWindowUnhandledFiresItsTool) {
    QSignalSpy clicks(bar, &CommandBar::toolClick);
    window.show();
    QTest::keyClick(&window, Qt::Key_S, Qt::ControlModifier);
    // Two enabled tools carry Ctrl+S, yet one key press must give one click.
    EXPECT_EQ(clicks.size(), 1);
    QTest::keyClick(&window, Qt::Key_Q, Qt::ControlModifier);
    EXPECT_EQ(clicks.size(), 1);
}

} // namespace
