// Shortcut keys as a user presses them: real key events on the widget that has the keyboard
// focus in the shown, active main window.
#include "MainWindowFixture.h"
#include "Platform/Ui/TreeWidgetView.h"
#include "mainwindow/PaneState.h"
#include "support/WaitUntil.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QKeyEvent>
#include <QRegularExpression>
#include <QTest>
#include <QTreeWidget>

namespace PaneState = TamselMainWindow::PaneState;
namespace Tool = TamselCore::Tool;
using namespace MainWindowTesting;
using TamselCore::ToolId;

namespace {

class KeyboardTest : public MainWindowTest {
protected:
    RecordingWindow& openActive() {
        RecordingWindow& w = open();
        w.recordOnly = true;
        w.resize(1000, 700);
        w.show();
        w.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&w, TamselTest::PatienceMs));
        return w;
    }

    // Clicks into a control of the window, as a user does to work there; returns the widget
    // that has the keyboard focus afterwards.
    QWidget* clickInto(const char* name) {
        QWidget* target = child<QWidget>(name);
        auto* area = qobject_cast<QAbstractScrollArea*>(target);
        QTest::mouseClick(area ? area->viewport() : target, Qt::LeftButton, {}, QPoint(20, 20));
        return QApplication::focusWidget();
    }
};

quint8 paneOf(const char* name) {
    const QString widget = QString::fromLatin1(name);
    if (widget == QLatin1String("tvwProjectExplorer"))
        return PaneState::ProjectExplorer;
    if (widget == QLatin1String("tvwPageExplorer"))
        return PaneState::PageExplorer;
    if (widget == QLatin1String("lvwTasks"))
        return PaneState::TaskList;
    return PaneState::Editor;
}

struct KeyCase {
    const char* where;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    const char* handler;
    ToolId tool;
    quint8 editCommandPane;        // while the command runs
    const char* refresh = nullptr; // the menu's states brought up to date before the command
};

TEST_F(KeyboardTest, ShortcutKeysActOnTheKeyPressWhereverTheFocusIs) {
    RecordingWindow& w = openActive();
    // The commands of these keys, as they are once their handlers are built.
    for (const auto& [band, id] : {std::pair{"mnuFile", Tool::OpenProject},
                                   {"mnuFile", Tool::Print},
                                   {"mnuView", Tool::Properties},
                                   {"mnuTools", Tool::Spelling},
                                   {"mnuEdit", Tool::Copy},
                                   {"mnuEdit", Tool::Delete},
                                   {"mnuEdit", Tool::SelectAll}})
        tool(band, id).setEnabled(true);
    const Qt::KeyboardModifiers none = Qt::NoModifier;
    const Qt::KeyboardModifiers ctrl = Qt::ControlModifier;
    const KeyCase cases[] = {
        {"tvwProjectExplorer", Qt::Key_S, ctrl, "MenuFile", Tool::SaveProject, PaneState::Editor},
        {"tvwProjectExplorer", Qt::Key_O, ctrl, "MenuFile", Tool::OpenProject, PaneState::Editor},
        {"tvwProjectExplorer", Qt::Key_P, ctrl, "MenuFile", Tool::Print, PaneState::Editor},
        {"tvwProjectExplorer", Qt::Key_F1, none, "MenuHelp", Tool::HelpContents, PaneState::ProjectExplorer},
        {"tvwProjectExplorer", Qt::Key_F4, none, "MenuView", Tool::Properties, PaneState::ProjectExplorer,
         "SetViewMenu"},
        {"tvwProjectExplorer", Qt::Key_F7, none, "MenuTools", Tool::Spelling, PaneState::ProjectExplorer},
        {"tvwProjectExplorer", Qt::Key_Delete, none, "MenuEdit", Tool::Delete, PaneState::ProjectExplorer,
         "SetEditMenu"},
        {"tvwPageExplorer", Qt::Key_Delete, none, "MenuEdit", Tool::Delete, PaneState::PageExplorer,
         "SetEditMenu"},
        {"tvwPageExplorer", Qt::Key_C, ctrl, "MenuEdit", Tool::Copy, PaneState::Editor, "SetEditMenu"},
        {"lvwTasks", Qt::Key_Delete, none, "MenuEdit", Tool::Delete, PaneState::TaskList, "SetEditMenu"},
        {"lvwTasks", Qt::Key_A, ctrl, "MenuEdit", Tool::SelectAll, PaneState::Editor, "SetEditMenu"},
        {"mdiArea", Qt::Key_Delete, none, "MenuEdit", Tool::Delete, PaneState::Editor, "SetEditMenu"},
        {"mdiArea", Qt::Key_F1, none, "MenuHelp", Tool::HelpContents, PaneState::Editor},
        {"mdiArea", Qt::Key_S, ctrl, "MenuFile", Tool::SaveProject, PaneState::Editor},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.where << " " << c.handler << " " << c.tool);
        QWidget* focus = clickInto(c.where);
        ASSERT_EQ(focus, child<QWidget>(c.where));
        PaneState::SetFocusPane(PaneState::Editor); // the page editor was worked in last
        w.handled.clear();
        w.editCommandPanes.clear();

        QTest::keyPress(focus, c.key, c.modifiers);
        QStringList expected{TamselTest::toolCall(c.handler, c.tool)};
        if (c.refresh)
            expected.prepend(QString::fromLatin1(c.refresh));
        EXPECT_EQ(w.handled, expected);
        EXPECT_EQ(w.editCommandPanes, QList<quint8>{c.editCommandPane});
        EXPECT_EQ(PaneState::GetEditCommandPane(), PaneState::Editor);
        // A key in a pane makes it the focus pane; the work area leaves the focus pane alone.
        EXPECT_EQ(PaneState::GetFocusPane(), paneOf(c.where));
        // A quick key: Ctrl is let go before the key itself. The command ran once, on the press.
        QTest::keyRelease(focus, c.key, Qt::NoModifier);
        EXPECT_EQ(w.handled.size(), expected.size());
    }
}

TEST_F(KeyboardTest, KeysThatAreNoShortcutStayWithThePane) {
    RecordingWindow& w = openActive();
    QTreeWidget* tree = child<QTreeWidget>("tvwProjectExplorer");
    Platform::Ui::TreeWidgetView view(tree);
    view.Add(QString(), QStringLiteral("R0000"), QStringLiteral("Project"), 5);
    view.Add(QStringLiteral("R0000"), QStringLiteral("W0001"), QStringLiteral("Site"), 2);
    tree->expandAll();
    tree->setCurrentItem(tree->topLevelItem(0));
    QWidget* focus = clickInto("tvwProjectExplorer");
    ASSERT_EQ(focus, tree);
    QTest::keyClick(focus, Qt::Key_Down);
    EXPECT_EQ(tree->currentItem()->text(0), QStringLiteral("Site"));
    // Shift+Del is no tool's shortcut.
    QTest::keyClick(focus, Qt::Key_Delete, Qt::ShiftModifier);
    EXPECT_TRUE(w.handled.isEmpty());
}

// A node chosen with the keyboard acts as a click on it: the project explorer opens the page,
// the page explorer selects the element. Keys that leave the node where it was, a tool's
// shortcut, and the repeats of a held key do nothing of the kind.
// In the page explorer a node chosen with the keyboard acts as a click on it; in the project
// explorer moving opens nothing (the keyboard stays in the tree) and Return opens the node.
TEST_F(KeyboardTest, ANodeChosenWithTheKeyboardActsAsAClick) {
    RecordingWindow& w = openActive();
    struct Case {
        const char* pane;
        QStringList keys;
        const char* call;
    };
    const Case cases[] = {
        {"tvwProjectExplorer", {"R0000", "W0001", "W0001P0001", "W0001P0002"}, "OpenPageFromTreeNode(%1)"},
        {"tvwPageExplorer", {"E5", "E7", "E9"}, "SelectPageNode(%1)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pane);
        auto* tree = child<QTreeWidget>(c.pane);
        Platform::Ui::TreeWidgetView view(tree);
        QString parent;
        for (const QString& key : c.keys) {
            view.Add(parent, key, key, 0);
            parent = key;
        }
        tree->expandAll();
        QWidget* focus = clickInto(c.pane);
        ASSERT_EQ(focus, tree);
        tree->setCurrentItem(tree->topLevelItem(0));
        const auto callFor = [&](int row) { return QString::fromLatin1(c.call).arg(c.keys.at(row)); };

        const bool opensOnReturn = QLatin1String(c.pane) == QLatin1String("tvwProjectExplorer");
        const auto moved = [&](QStringList calls) { return opensOnReturn ? QStringList() : calls; };

        services.calls.clear();
        QTest::keyClick(focus, Qt::Key_Down);
        QTest::keyClick(focus, Qt::Key_End);
        EXPECT_EQ(services.calls.filter(QRegularExpression(QStringLiteral("^(Open|Select)"))),
                  moved(QStringList{callFor(1), callFor(static_cast<int>(c.keys.size()) - 1)}));
        EXPECT_EQ(QApplication::focusWidget(), focus);

        services.calls.clear();
        QTest::keyClick(focus, Qt::Key_End); // already there
        QTest::keyClick(focus, Qt::Key_S, Qt::ControlModifier);
        tree->setCurrentItem(tree->topLevelItem(0)); // moved by the program, not by a key
        QTest::keyClick(focus, Qt::Key_Shift);
        // A held key: the repeats move the node, only the last release acts.
        for (bool repeat : {false, true}) {
            QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier, QString(), repeat);
            QApplication::sendEvent(focus, &down);
            QKeyEvent up(QEvent::KeyRelease, Qt::Key_Down, Qt::NoModifier, QString(), true);
            QApplication::sendEvent(focus, &up);
        }
        EXPECT_TRUE(services.calls.filter(QRegularExpression(QStringLiteral("^(Open|Select)"))).isEmpty());
        QTest::keyRelease(focus, Qt::Key_Down);
        EXPECT_EQ(services.calls.filter(QRegularExpression(QStringLiteral("^(Open|Select)"))),
                  moved(QStringList{callFor(2)}));
        if (opensOnReturn) {
            QTest::keyClick(focus, Qt::Key_Return);
            EXPECT_EQ(services.calls.filter(QRegularExpression(QStringLiteral("^(Open|Select)"))),
                      QStringList{callFor(2)});
        }
    }
    const QString save = TamselTest::toolCall("MenuFile", Tool::SaveProject);
    EXPECT_EQ(w.handled, (QStringList{save, save}));
}

TEST_F(KeyboardTest, F1InAPaneOpensTheMainWindowsHelp) {
    RecordingWindow& w = openActive();
    w.recordOnly = false;
    QWidget* focus = clickInto("lvwTasks");
    QTest::keyClick(focus, Qt::Key_F1);
    EXPECT_EQ(services.callsOf(QStringLiteral("ShowHelp")), QStringList{"ShowHelp(0)"});
}

} // namespace
