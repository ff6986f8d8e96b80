#include "Platform/Ui/HelpKey.h"
#include "Platform/Ui/HelpViewer.h"
#include "support/ActiveWindow.h"

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QTest>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using Platform::Ui::HelpKeyScope;
using Platform::Ui::SetHelpKey;

namespace {

// Counts the presses of F1 that reach a widget.
class KeyCounter : public QObject {
public:
    explicit KeyCounter(QWidget* widget) { widget->installEventFilter(this); }
    int presses = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F1)
            ++presses;
        return false;
    }
};

// A dialog with a text box and a list, the help key set on the dialog.
class HelpKeyTest : public ::testing::Test {
protected:
    QDialog dialog;
    QLineEdit* text = new QLineEdit(&dialog);
    QTreeWidget* list = new QTreeWidget(&dialog);
    int shown = 0;

    void SetUp() override {
        auto* layout = new QVBoxLayout(&dialog);
        layout->addWidget(text);
        layout->addWidget(list);
        SetHelpKey(&dialog, [this] { ++shown; });
        dialog.show();
        ASSERT_TRUE(TamselTest::makeActiveWindow(&dialog));
    }
};

// F1 alone opens help wherever the focus is, and no control sees the key; with a modifier it is
// an ordinary key in every window, which the control with the focus gets.
TEST_F(HelpKeyTest, F1AloneOpensHelpFromEveryControlAndModifiedF1IsAnOrdinaryKey) {
    struct Case {
        const char* name;
        Qt::KeyboardModifiers modifiers;
        int shown;
    };
    const Case cases[] = {
        {"F1", Qt::NoModifier, 1},
        {"Ctrl+F1", Qt::ControlModifier, 0},
        {"Shift+F1", Qt::ShiftModifier, 0},
        {"Alt+F1", Qt::AltModifier, 0},
        {"Ctrl+Shift+F1", Qt::ControlModifier | Qt::ShiftModifier, 0},
    };
    for (QWidget* focus : std::initializer_list<QWidget*>{text, list}) {
        for (const Case& c : cases) {
            focus->setFocus();
            KeyCounter seen(focus);
            shown = 0;
            QTest::keyClick(focus, Qt::Key_F1, c.modifiers);
            EXPECT_EQ(shown, c.shown) << c.name << " in " << focus->metaObject()->className();
            EXPECT_EQ(seen.presses, 1 - c.shown) << c.name << ": the control sees only an ordinary key";
        }
    }
}

TEST_F(HelpKeyTest, F1WorksInAWindowWhereNoControlHasTheFocus) {
    text->setFocusPolicy(Qt::NoFocus);
    list->setFocusPolicy(Qt::NoFocus);
    text->clearFocus();
    list->clearFocus();
    ASSERT_EQ(QApplication::focusWidget(), nullptr);
    QTest::keyClick(&dialog, Qt::Key_F1);
    EXPECT_EQ(shown, 1);
}

// A widget's own help key (a page's editor inside the main window) works only while the focus
// is in it; elsewhere in the window the key goes on to the window.
TEST(HelpKeyScopeTest, AWidgetsHelpKeyWorksOnlyWhileTheFocusIsInIt) {
    QMainWindow window;
    auto* centre = new QWidget(&window);
    auto* editor = new QWidget(centre);
    auto* inEditor = new QLineEdit(editor);
    (new QVBoxLayout(editor))->addWidget(inEditor);
    auto* explorer = new QTreeWidget(centre);
    auto* layout = new QVBoxLayout(centre);
    layout->addWidget(editor);
    layout->addWidget(explorer);
    window.setCentralWidget(centre);
    int editorHelp = 0;
    SetHelpKey(
        editor, [&] { ++editorHelp; }, HelpKeyScope::Widget);
    KeyCounter windowKeys(&window);
    window.show();
    ASSERT_TRUE(TamselTest::makeActiveWindow(&window));

    inEditor->setFocus();
    QTest::keyClick(inEditor, Qt::Key_F1);
    EXPECT_EQ(editorHelp, 1);
    EXPECT_EQ(windowKeys.presses, 0);

    explorer->setFocus();
    QTest::keyClick(explorer, Qt::Key_F1);
    EXPECT_EQ(editorHelp, 1) << "the explorer is not the editor";
    EXPECT_EQ(windowKeys.presses, 1) << "the key goes on to the window's own handling";
}

// Libraries below the program show their topics in the viewer the program registers, and know
// when there is none.
TEST(HelpViewerTest, TopicsGoToTheRegisteredViewer) {
    QList<std::pair<qint16, QWidget*>> asked;
    QLabel owner;
    EXPECT_FALSE(Platform::Ui::showHelp(10230, &owner));
    Platform::Ui::setHelpViewer([&](qint16 id, QWidget* parent) { asked.append({id, parent}); });
    EXPECT_TRUE(Platform::Ui::showHelp(10230, &owner));
    Platform::Ui::setHelpViewer({});
    EXPECT_FALSE(Platform::Ui::showHelp(10250, &owner));
    EXPECT_EQ(asked, (QList<std::pair<qint16, QWidget*>>{{10230, &owner}}));
}

} // namespace
