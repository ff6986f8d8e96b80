// The page editor in the real main window as the user works it with keys and clicks: inserts
// through the element dialogs and Undo/Redo from the keyboard, selections made with the keyboard,
// the caret after a new form, Properties after a view switch and after a page was opened.
#include "Platform/Html/Document.h"
#include "Platform/Html/Element.h"
#include "Platform/Html/ElementCollection.h"
#include "Platform/Html/HtmlEditor.h"
#include "Platform/Html/RichTextBox.h"
#include "Platform/Html/Selection.h"
#include "Platform/Html/TextRange.h"
#include "Platform/Ui/CommandBand.h"
#include "Platform/Ui/CommandBar.h"
#include "Platform/Ui/CommandTool.h"
#include "Platform/Ui/TreeWidgetView.h"
#include "Source/dialogs/ElementDialogFixture.h"
#include "core/Settings.h"
#include "dialogs/element/frmElementLine.h"
#include "dialogs/element/frmNameValue.h"
#include "editor/MenuAvailability.h"
#include "editor/SelectedElement.h"
#include "editor/frmDocument.h"
#include "mainwindow/PaneState.h"
#include "mainwindow/frmMDIMain.h"
#include "project/ProjectItems.h"
#include "startup/AppServices.h"
#include "support/EditorFixture.h"

#include <functional>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QWebEngineView>
#include <gtest/gtest.h>

using ElementDialogTesting::WhenShown;
using Platform::Ui::CommandTool;
using TamselEditor::frmDocument;
namespace PaneState = TamselMainWindow::PaneState;

namespace {

const QString kHome = QStringLiteral("W0001P0001");

// The program's services, with the page's properties recorded instead of shown.
class RecordingServices : public TamselStartup::AppServices {
public:
    void ShowPageProperties() override { pageProperties << TamselProject::GetCurrentPageKey(); }
    QStringList pageProperties;
};

class PageEditingKeysTest : public EditorTesting::EditorTest {
protected:
    std::unique_ptr<TamselStartup::AppServices> makeServices() override {
        return std::make_unique<RecordingServices>();
    }
    RecordingServices& recording() { return static_cast<RecordingServices&>(*services); }

    CommandTool& tool(const char* band, qint32 id) {
        return window->barMain->band(QString::fromLatin1(band)).tool(QString::number(id));
    }
    frmDocument& openPage(const QByteArray& body) {
        addPage(QStringLiteral("W0001"), QStringLiteral("Home"), QStringLiteral("index.htm"),
                "<html><head><title>Home</title></head><body>" + body + "</body></html>");
        showProject();
        window->show();
        window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
        frmDocument* page = openByClick(kHome);
        EXPECT_NE(page, nullptr);
        return *page;
    }
    Platform::Html::ElementPtr byId(frmDocument& page, const char* id) {
        return HtmlTest::byId(*page.docDHTMLEditor, QString::fromLatin1(id));
    }
    frmDocument& windowOf(const QString& key) { return *document(key); }
    QString body(frmDocument& page) { return page.docDHTMLEditor->DOM()->body()->innerHTML(); }
    // A real click into the element, then the caret to the end of its line with the End key;
    // gives the widget that takes the keys.
    QWidget* clickToEnd(frmDocument& page, const char* id) {
        HtmlTest::click(*page.docDHTMLEditor, byId(page, id));
        QWidget* input = page.docDHTMLEditor->view()->focusProxy();
        QTest::keyClick(input, Qt::Key_End);
        return input;
    }
    void type(QWidget* input, const QString& text, frmDocument& page, const QString& expected) {
        QTest::keyClicks(input, text);
        QTRY_COMPARE_WITH_TIMEOUT(body(page), expected, 5000);
    }
};

// Inserts through the dialogs are steps of the editor's undo in order with typing, and Ctrl+Z and
// Ctrl+Y from the keyboard leave Undo and Redo showing what can be done next at once.
TEST_F(PageEditingKeysTest, DialogInsertsUndoInOrderWithTypingFromTheKeyboard) {
    frmDocument& page = openPage("<p id=p>one</p>");
    QWidget* input = clickToEnd(page, "p");
    const QString start = body(page);
    type(input, QStringLiteral(" two"), page, QStringLiteral("<p id=\"p\">one two</p>"));
    const QString typed = body(page);

    WhenShown<TamselDialogs::frmElementLine> line(
        [](TamselDialogs::frmElementLine& shown) { QTest::mouseClick(shown.cmdOK[0], Qt::LeftButton); });
    window->MenuInsert(303);
    ASSERT_TRUE(line.acted());
    const QString withLine = body(page);
    ASSERT_TRUE(withLine.contains(QStringLiteral("<hr"))) << withLine.toStdString();

    // The bookmark goes around the selected word.
    const Platform::Html::TextRangePtr word = page.docDHTMLEditor->DOM()->body()->createTextRange();
    ASSERT_TRUE(word->findText(QStringLiteral("two")));
    word->select();
    WhenShown<TamselDialogs::frmNameValue> bookmark([](TamselDialogs::frmNameValue&) {
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("mark"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    });
    window->MenuInsert(324);
    ASSERT_TRUE(bookmark.acted());
    const QString withBookmark = body(page);
    ASSERT_TRUE(withBookmark.contains(QStringLiteral("<a name=\"mark\">two</a>")))
        << withBookmark.toStdString();

    page.docDHTMLEditor->view()->setFocus();
    for (const QString& expected : {withLine, typed, start}) {
        QTest::keyClick(input, Qt::Key_Z, Qt::ControlModifier);
        QTRY_COMPARE_WITH_TIMEOUT(body(page), expected, 20000);
        // Redo can take it back at once, without a click in between.
        QTRY_VERIFY_WITH_TIMEOUT(tool("mnuEdit", 102).enabled(), 20000);
    }
    QTRY_VERIFY_WITH_TIMEOUT(!tool("mnuEdit", 101).enabled(), 20000);
    for (const QString& expected : {typed, withLine, withBookmark}) {
        QTest::keyClick(input, Qt::Key_Y, Qt::ControlModifier);
        QTRY_COMPARE_WITH_TIMEOUT(body(page), expected, 20000);
        QTRY_VERIFY_WITH_TIMEOUT(tool("mnuEdit", 101).enabled(), 20000);
    }
    QTRY_VERIFY_WITH_TIMEOUT(!tool("mnuEdit", 102).enabled(), 20000);
    EXPECT_TRUE(errorLog().isEmpty()) << errorLog().toStdString();
}

// A selection made with the keyboard can be linked, bookmarked, cut and copied at once.
TEST_F(PageEditingKeysTest, AKeyboardSelectionEnablesLinkBookmarkCutAndCopy) {
    frmDocument& page = openPage("<p id=p>one two</p><p id=q>three</p>");
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    } selections[] = {{Qt::Key_Left, Qt::ShiftModifier | Qt::ControlModifier},
                      {Qt::Key_Home, Qt::ShiftModifier}};
    for (const auto& selection : selections) {
        SCOPED_TRACE(selection.key);
        QWidget* input = clickToEnd(page, "p");
        // A caret alone: nothing to link or copy.
        QTRY_VERIFY_WITH_TIMEOUT(!tool("mnuEdit", 104).enabled(), 5000);
        QTest::keyClick(input, selection.key, selection.modifiers);
        QTRY_VERIFY_WITH_TIMEOUT(tool("mnuEdit", 104).enabled(), 5000);
        EXPECT_TRUE(tool("mnuEdit", 103).enabled());
        EXPECT_TRUE(tool("mnuInsert", 325).enabled());
        EXPECT_TRUE(tool("mnuInsert", 324).enabled());
    }
}

// A new form takes the caret: what is typed next goes into it.
TEST_F(PageEditingKeysTest, TheCaretGoesIntoANewForm) {
    frmDocument& page = openPage("<p id=p>one</p>");
    QWidget* input = clickToEnd(page, "p");
    window->MenuInsert(310);
    QTest::keyClicks(input, QStringLiteral("Name"));
    QTRY_COMPARE_WITH_TIMEOUT(
        body(page), QStringLiteral("<p id=\"p\">one</p><form action=\"\" method=\"post\"><p>Name</p></form>"),
        5000);
}

// ---- What the window shows follows the page ----

// The texts of a tree's nodes in order.
QStringList nodeTexts(QTreeWidget* tree) {
    QStringList texts;
    for (QTreeWidgetItemIterator it(tree); *it; ++it)
        texts << (*it)->text(0);
    return texts;
}

// Runs act on the first pop-up menu once it shows (a context menu runs its own event loop);
// act closes it or triggers one of its entries.
class WhenMenuShown {
public:
    explicit WhenMenuShown(std::function<void(QMenu&)> act) : m_act(std::move(act)) {
        QObject::connect(&m_poll, &QTimer::timeout, &m_poll, [this] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu || !menu->isVisible())
                return;
            m_poll.stop();
            m_shown = true;
            m_act(*menu);
        });
        m_poll.start(10);
    }
    bool shown() const { return m_shown; }

private:
    std::function<void(QMenu&)> m_act;
    QTimer m_poll;
    bool m_shown = false;
};

QAction* entryOf(QMenu& menu, const QString& text) {
    for (QAction* action : menu.actions())
        if (action->isVisible() && action->text().remove(QLatin1Char('&')).contains(text))
            return action;
    return nullptr;
}

class PageDisplaysTest : public PageEditingKeysTest {
protected:
    static inline const QString kOther = QStringLiteral("W0001P0002");

    // Two pages of different size and elements; Home opened first, Other second.
    void addTwoPages() {
        addPage(QStringLiteral("W0001"), QStringLiteral("Home"), QStringLiteral("index.htm"),
                "<html><head><title>Home</title></head><body><p id=p>home</p></body></html>");
        addPage(QStringLiteral("W0001"), QStringLiteral("Other"), QStringLiteral("other.htm"),
                "<html><head><title>Other</title></head><body><h1>Other</h1><hr><p>" +
                    QByteArray(200000, 'x') + "</p></body></html>");
        showProject();
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }
    QString estimate() const { return window->Panel(3)->text(); }
    QStringList explorer() const { return nodeTexts(window->PageExplorerTree()); }
};

TEST_F(PageDisplaysTest, TheExplorerAndTheEstimateFollowTheActiveWindow) {
    addTwoPages();
    frmDocument* home = openByClick(kHome);
    ASSERT_NE(home, nullptr);
    QTRY_VERIFY_WITH_TIMEOUT(!explorer().isEmpty() && !estimate().isEmpty(), 5000);
    const QStringList homeExplorer = explorer();
    const QString homeEstimate = estimate();
    ASSERT_NE(openByClick(kOther), nullptr);
    QTRY_VERIFY_WITH_TIMEOUT(explorer() != homeExplorer && estimate() != homeEstimate, 5000);
    const QStringList otherExplorer = explorer();
    const QString otherEstimate = estimate();

    // The user brings the first window back.
    home->subWindow()->mdiArea()->setActiveSubWindow(home->subWindow());
    QTRY_COMPARE_WITH_TIMEOUT(TamselProject::GetCurrentPageKey(), kHome, 5000);
    QTRY_COMPARE_WITH_TIMEOUT(explorer(), homeExplorer, 5000);
    QTRY_COMPARE_WITH_TIMEOUT(estimate(), homeEstimate, 5000);

    // Close All Pages: no page, no page size.
    window->MenuWindow(904);
    QTRY_VERIFY_WITH_TIMEOUT(estimate().isEmpty(), 5000);
    EXPECT_TRUE(explorer().isEmpty());
    EXPECT_NE(otherExplorer, homeExplorer);
    EXPECT_NE(otherEstimate, homeEstimate);
}

// A beginner sees no page explorer; once the level is raised it shows the open page.
TEST_F(PageDisplaysTest, ThePageExplorerShowsThePageAfterASwitchToAHigherLevel) {
    addTwoPages();
    TamselCore::Settings::instance().SkillLevel = 0;
    window->SetupToolbars();
    ASSERT_TRUE(window->PageExplorerTree()->isHidden());
    ASSERT_NE(openByClick(kHome), nullptr);
    TamselCore::Settings::instance().SkillLevel = 2;
    window->SetupToolbars();
    ASSERT_FALSE(window->PageExplorerTree()->isHidden());
    QTRY_VERIFY_WITH_TIMEOUT(!explorer().isEmpty(), 5000);
}

// Properties from the context menu of a page's node are that page's, not the active page's.
TEST_F(PageDisplaysTest, PagePropertiesOfAnotherPageNodeAreThatPages) {
    addTwoPages();
    ASSERT_NE(openByClick(kHome), nullptr);
    QTreeWidget* tree = window->ProjectExplorerTree();
    QTreeWidgetItem* other = node(kOther);
    ASSERT_NE(other, nullptr);
    WhenMenuShown menu([&](QMenu& shown) {
        QAction* entry = entryOf(shown, QStringLiteral("Properties"));
        EXPECT_NE(entry, nullptr);
        shown.close();
        if (entry)
            entry->trigger();
    });
    QTest::mouseClick(tree->viewport(), Qt::RightButton, {}, tree->visualItemRect(other).center());
    QTRY_VERIFY_WITH_TIMEOUT(menu.shown(), 5000);
    QTRY_COMPARE_WITH_TIMEOUT(recording().pageProperties, QStringList{kOther}, 5000);
}

} // namespace
