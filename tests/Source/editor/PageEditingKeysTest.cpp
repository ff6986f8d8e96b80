// The page editor in the real main window as the user works it with keys and clicks: inserts
// through the element dialogs and Undo/Redo from the keyboard, selections made with the keyboard,
// the caret after a new form, Properties after a view switch and after a page was opened.
#include "Platform/Html/Bridge.h"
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
#include "core/BarTools.h"
#include "core/Settings.h"
#include "core/ToolIds.h"
#include "cvProj/Page.h"
#include "cvProj/Project.h"
#include "dialogs/element/frmElementLine.h"
#include "dialogs/element/frmElementTable.h"
#include "dialogs/element/frmNameValue.h"
#include "dialogs/page/frmPage.h"
#include "editor/CommandState.h"
#include "editor/CurrentPageEditing.h"
#include "editor/DownloadEstimate.h"
#include "editor/MenuAvailability.h"
#include "editor/SelectedElement.h"
#include "editor/frmDocument.h"
#include "mainwindow/PaneState.h"
#include "mainwindow/frmMDIMain.h"
#include "project/ProjectItems.h"
#include "startup/AppServices.h"
#include "support/EditorFixture.h"
#include "support/ToolPrinting.h"
#include "support/WaitUntil.h"

#include <functional>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QWebEngineView>
#include <gtest/gtest.h>

namespace Tool = TamselCore::Tool;

using ElementDialogTesting::WhenShown;
using Platform::Ui::CommandTool;
using TamselEditor::frmDocument;
namespace PaneState = TamselMainWindow::PaneState;
using TamselTest::waitUntil;

namespace {

using EditorTesting::kHome;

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

// The tag of the program's selected element, "" when none is selected.
QString selectedTag() {
    const Platform::Html::ElementPtr& selected = TamselEditor::SelectedElement();
    return selected ? selected->tagName().toUpper() : QString();
}

// Waits until actual() gives the expected value; a failure names both.
template <typename Actual, typename Expected>
testing::AssertionResult becomes(Actual actual, const Expected& expected,
                                 int timeoutMs = TamselTest::PatienceMs) {
    if (waitUntil([&] { return actual() == expected; }, timeoutMs))
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << "still " << testing::PrintToString(actual()) << ", expected "
                                       << testing::PrintToString(expected);
}

// The program's page editor, with the page's properties recorded instead of shown.
class PagePropertiesRecorder : public TamselStartup::AppPageEditorHost {
public:
    void ShowPageProperties() override { pageProperties << TamselProject::GetCurrentPageKey(); }
    QStringList pageProperties;
};

class PageEditingKeysTest : public EditorTesting::EditorTest {
protected:
    std::unique_ptr<TamselStartup::AppServices> makeServices() override {
        TamselStartup::AppServices::Parts parts;
        parts.pageEditor = std::make_unique<PagePropertiesRecorder>();
        return std::make_unique<TamselStartup::AppServices>(std::move(parts));
    }
    PagePropertiesRecorder& recording() {
        return static_cast<PagePropertiesRecorder&>(services->pageEditor());
    }

    CommandTool& tool(const char* band, TamselCore::ToolId id) {
        return TamselCore::ToolOf(window->barMain->band(QString::fromLatin1(band)), id);
    }
    frmDocument& openPage(const QByteArray& body) {
        addPage(QStringLiteral("W0001"), QStringLiteral("Home"), QStringLiteral("index.htm"),
                "<html><head><title>Home</title></head><body>" + body + "</body></html>");
        showProject();
        window->show();
        window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window.get(), TamselTest::PatienceMs));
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
    // The caret at the end of the element's line, with a click and End; the page has had both
    // (the caret is in its place) before the test goes on.
    QWidget* clickToEnd(frmDocument& page, const char* id) {
        QSignalSpy keyUps(page.docDHTMLEditor, &Platform::Html::HtmlView::onkeyup);
        HtmlTest::click(*page.docDHTMLEditor, byId(page, id));
        QWidget* input = page.docDHTMLEditor->view()->focusProxy();
        QTest::keyClick(input, Qt::Key_End);
        EXPECT_TRUE(waitUntil([&] { return keyUps.count() > 0; })) << "the page never had the End key";
        return input;
    }
    void type(QWidget* input, const QString& text, frmDocument& page, const QString& expected) {
        QTest::keyClicks(input, text);
        ASSERT_TRUE(becomes([&] { return body(page); }, expected));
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
    window->MenuInsert(Tool::InsertLine);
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
    window->MenuInsert(Tool::InsertBookmark);
    ASSERT_TRUE(bookmark.acted());
    const QString withBookmark = body(page);
    ASSERT_TRUE(withBookmark.contains(QStringLiteral("<a name=\"mark\">two</a>")))
        << withBookmark.toStdString();

    page.docDHTMLEditor->view()->setFocus();
    for (const QString& expected : {withLine, typed, start}) {
        QTest::keyClick(input, Qt::Key_Z, Qt::ControlModifier);
        ASSERT_TRUE(becomes([&] { return body(page); }, expected));
        // Redo can take it back at once, without a click in between.
        ASSERT_TRUE(waitUntil([&] { return tool("mnuEdit", Tool::Redo).enabled(); }));
    }
    ASSERT_TRUE(waitUntil([&] { return !tool("mnuEdit", Tool::Undo).enabled(); }));
    for (const QString& expected : {typed, withLine, withBookmark}) {
        QTest::keyClick(input, Qt::Key_Y, Qt::ControlModifier);
        ASSERT_TRUE(becomes([&] { return body(page); }, expected));
        ASSERT_TRUE(waitUntil([&] { return tool("mnuEdit", Tool::Undo).enabled(); }));
    }
    ASSERT_TRUE(waitUntil([&] { return !tool("mnuEdit", Tool::Redo).enabled(); }));
    EXPECT_TRUE(errorLog().isEmpty()) << errorLog().toStdString();
}

// Table > Insert Table is one step of Undo after the typing before it: Ctrl+Z takes the table
// away and leaves the typing, Ctrl+Y brings it back. Text typed into a new cell takes the place of
// the space that keeps the cell open, so the page holds the text alone.
TEST_F(PageEditingKeysTest, AnInsertedTableUndoesAloneAndTextTypedIntoACellReplacesItsSpace) {
    frmDocument& page = openPage("<p id=p>one</p>");
    QWidget* input = clickToEnd(page, "p");
    type(input, QStringLiteral(" two"), page, QStringLiteral("<p id=\"p\">one two</p>"));
    const QString typed = body(page);

    WhenShown<TamselDialogs::frmElementTable> table(
        [](TamselDialogs::frmElementTable& shown) { QTest::mouseClick(shown.cmdOK[0], Qt::LeftButton); });
    tool("mnuTable", Tool::InsertTable).action()->trigger();
    ASSERT_TRUE(table.acted());
    const QString withTable = body(page);
    ASSERT_TRUE(withTable.startsWith(typed + QStringLiteral("<table"))) << withTable.toStdString();
    ASSERT_EQ(withTable.count(QStringLiteral("<td>&nbsp;</td>")), 4) << withTable.toStdString();

    page.docDHTMLEditor->view()->setFocus();
    QTest::keyClick(input, Qt::Key_Z, Qt::ControlModifier);
    ASSERT_TRUE(becomes([&] { return body(page); }, typed));
    QTest::keyClick(input, Qt::Key_Y, Qt::ControlModifier);
    ASSERT_TRUE(becomes([&] { return body(page); }, withTable));

    HtmlTest::click(*page.docDHTMLEditor,
                    page.docDHTMLEditor->DOM()->all().tags(QStringLiteral("TD")).item(0));
    QTest::keyClick(input, Qt::Key_End);
    QTest::keyClicks(input, QStringLiteral("Cell A1"));
    ASSERT_TRUE(waitUntil([&] { return body(page).contains(QStringLiteral("<td>Cell A1</td>")); }))
        << body(page).toStdString();
    const QString written = page.docDHTMLEditor->DocumentHTML();
    EXPECT_TRUE(written.contains(QStringLiteral("<td>Cell A1</td><td>&nbsp;</td>"))) << written.toStdString();
    EXPECT_EQ(written.count(QStringLiteral("<td>&nbsp;</td>")), 3) << written.toStdString();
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
        ASSERT_TRUE(waitUntil([&] { return !tool("mnuEdit", Tool::Copy).enabled(); }));
        QTest::keyClick(input, selection.key, selection.modifiers);
        // The Edit and Insert menus' states may be brought up to date one after the other.
        waitUntil([&] {
            return tool("mnuEdit", Tool::Copy).enabled() && tool("mnuEdit", Tool::Cut).enabled() &&
                   tool("mnuInsert", Tool::InsertLink).enabled() &&
                   tool("mnuInsert", Tool::InsertBookmark).enabled();
        });
        EXPECT_TRUE(tool("mnuEdit", Tool::Copy).enabled());
        EXPECT_TRUE(tool("mnuEdit", Tool::Cut).enabled());
        EXPECT_TRUE(tool("mnuInsert", Tool::InsertLink).enabled());
        EXPECT_TRUE(tool("mnuInsert", Tool::InsertBookmark).enabled());
    }
}

// A new form takes the caret: what is typed next goes into it.
TEST_F(PageEditingKeysTest, TheCaretGoesIntoANewForm) {
    frmDocument& page = openPage("<p id=p>one</p>");
    QWidget* input = clickToEnd(page, "p");
    window->MenuInsert(Tool::InsertForm);
    QTest::keyClicks(input, QStringLiteral("Name"));
    ASSERT_TRUE(
        becomes([&] { return body(page); },
                QStringLiteral("<p id=\"p\">one</p><form action=\"\" method=\"post\"><p>Name</p></form>")));
}

// ---- Properties from the keyboard ----

// F4 acts on its first press whenever Properties can act: right after the click that opened the
// page (no element chosen yet: the element at the caret), with the caret in an element without a
// dialog of its own (the page's properties open), and in the project explorer on a node reached
// with the keyboard after the View menu last opened where Properties could not act.
TEST_F(PageEditingKeysTest, F4ActsOnItsFirstPress) {
    frmDocument& page = openPage("<div id=block>block</div><ul><li id=item>item</li></ul>");
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F4);
    QStringList expected{kHome};
    ASSERT_TRUE(becomes([&] { return recording().pageProperties; }, expected));

    for (const char* id : {"block", "item"}) {
        SCOPED_TRACE(id);
        QWidget* input = clickToEnd(page, id);
        QTest::keyClick(input, Qt::Key_F4);
        expected << kHome;
        ASSERT_TRUE(becomes([&] { return recording().pageProperties; }, expected));
    }

    // The View menu opens with the web site's node selected: a web site has no properties. The
    // page's events from the clicks above are handled first, so none of them moves the focus back.
    QSignalSpy settled(page.docDHTMLEditor, &Platform::Html::HtmlView::eventsSettled);
    page.docDHTMLEditor->settleEvents();
    ASSERT_TRUE(settled.wait(TamselTest::PatienceMs));
    QTreeWidget* tree = window->ProjectExplorerTree();
    QTreeWidgetItem* site = node(QStringLiteral("W0001"));
    ASSERT_NE(site, nullptr);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(site).center());
    ASSERT_EQ(PaneState::GetFocusPane(), PaneState::ProjectExplorer);
    QMenuBar* bar = window->menuBar();
    QAction* viewMenu = nullptr;
    for (QAction* action : bar->actions())
        if (action->text() == QLatin1String("&View"))
            viewMenu = action;
    ASSERT_NE(viewMenu, nullptr);
    WhenMenuShown menu([](QMenu& shown) { shown.close(); });
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(viewMenu).center());
    ASSERT_TRUE(waitUntil([&] { return menu.shown(); }));
    ASSERT_FALSE(tool("mnuView", Tool::Properties).enabled());
    // Down to the page's node, and F4.
    tree->setFocus();
    QTest::keyClick(tree, Qt::Key_Down);
    ASSERT_EQ(tree->currentItem(), node(kHome));
    QTest::keyClick(tree, Qt::Key_F4);
    expected << kHome;
    ASSERT_TRUE(becomes([&] { return recording().pageProperties; }, expected));
    EXPECT_TRUE(errorLog().isEmpty()) << errorLog().toStdString();
}

// Source edited in the HTML view replaces the page's document: back in the Normal view,
// Properties acts on the element at the caret of the new document, not on the element chosen
// before the switch, which is gone.
TEST_F(PageEditingKeysTest, AfterHtmlEditsPropertiesActOnTheElementAtTheCaret) {
    frmDocument& page =
        openPage("<p id=p>text</p><p><img id=picture src=\"media/x.gif\" width=40 height=40></p>");
    HtmlTest::click(*page.docDHTMLEditor, byId(page, "picture"));
    ASSERT_TRUE(becomes([&] { return selectedTag(); }, QStringLiteral("IMG")));

    clickTab(page, 1200);
    ASSERT_EQ(page.CurrentViewState(), 2);
    page.txtHTML->setFocus();
    QTest::keyClick(page.txtHTML, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(page.txtHTML, QStringLiteral("<!-- edited -->"));
    clickTab(page, 0);
    ASSERT_EQ(page.CurrentViewState(), 1);
    ASSERT_TRUE(page.docDHTMLEditor->DocumentHTML().contains(QStringLiteral("<!-- edited -->")));

    EXPECT_NE(selectedTag(), QStringLiteral("IMG"));
    window->SetViewMenu();
    EXPECT_EQ(tool("mnuView", Tool::Properties).caption(), QStringLiteral("Page P&roperties..."));
    QWidget* input = page.docDHTMLEditor->view()->focusProxy();
    page.docDHTMLEditor->view()->setFocus();
    QTest::keyClick(input, Qt::Key_F4);
    ASSERT_TRUE(becomes([&] { return recording().pageProperties; }, QStringList{kHome}));
    EXPECT_TRUE(errorLog().isEmpty()) << errorLog().toStdString();
}

// A key with Alt is a command or nothing, never text: Alt with letters that no menu takes types
// nothing into the Normal or the HTML view, while AltGr (a group switch on X11, Ctrl with Alt where
// the system gives it so) types its character, and Alt with a menu's letter still opens the menu.
TEST_F(PageEditingKeysTest, AKeyWithAltTypesNothing) {
    struct Key {
        Qt::Key key;
        QString text;
        Qt::KeyboardModifiers modifiers;
    };
    const QList<Key> altKeys = {{Qt::Key_Q, QStringLiteral("q"), Qt::AltModifier},
                                {Qt::Key_Z, QStringLiteral("z"), Qt::AltModifier},
                                {Qt::Key_A, QStringLiteral("a"), Qt::AltModifier},
                                {Qt::Key_Q, QStringLiteral("Q"), Qt::AltModifier | Qt::ShiftModifier},
                                {Qt::Key_5, QStringLiteral("5"), Qt::AltModifier}};
    const Key altGr{Qt::Key_Q, QStringLiteral("@"), Qt::GroupSwitchModifier};
    const Key ctrlAlt{Qt::Key_E, QStringLiteral("€"), Qt::ControlModifier | Qt::AltModifier};
    const auto press = [](QWidget* widget, const Key& key) {
        QTest::sendKeyEvent(QTest::Click, widget, key.key, key.text, key.modifiers);
    };

    frmDocument& page = openPage("<p id=p>one</p>");
    QWidget* input = clickToEnd(page, "p");
    for (const Key& key : altKeys)
        press(input, key);
    press(input, altGr);
    QTest::keyClick(input, Qt::Key_X);
    // The page takes its keys in order: once the last is in, so is every key before it.
    ASSERT_TRUE(waitUntil([&] { return body(page).contains(QLatin1Char('x')); }));
    EXPECT_EQ(body(page), QStringLiteral("<p id=\"p\">one@x</p>"));

    clickTab(page, 1200);
    ASSERT_EQ(page.CurrentViewState(), 2);
    page.txtHTML->setFocus();
    QTest::keyClick(page.txtHTML, Qt::Key_End, Qt::ControlModifier);
    const QString source = page.txtHTML->toPlainText();
    for (const Key& key : altKeys)
        press(page.txtHTML, key);
    press(page.txtHTML, altGr);
    press(page.txtHTML, ctrlAlt);
    EXPECT_EQ(page.txtHTML->toPlainText(), source + QStringLiteral("@€"));

    // A menu's letter with Alt opens its menu.
    QTest::keyClick(page.txtHTML, Qt::Key_F, Qt::AltModifier);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->title(), QStringLiteral("&File"));
    menu->close();
    EXPECT_EQ(page.txtHTML->toPlainText(), source + QStringLiteral("@€"));
}

// ---- What the window shows follows the page ----

// The texts of a tree's nodes in order.
QStringList nodeTexts(QTreeWidget* tree) {
    QStringList texts;
    for (QTreeWidgetItemIterator it(tree); *it; ++it)
        texts << (*it)->text(0);
    return texts;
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
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get(), TamselTest::PatienceMs));
    }
    QString estimate() const { return window->Panel(3)->text(); }
    QStringList explorer() const { return nodeTexts(window->PageExplorerTree()); }
};

TEST_F(PageDisplaysTest, TheExplorerAndTheEstimateFollowTheActiveWindow) {
    addTwoPages();
    frmDocument* home = openByClick(kHome);
    ASSERT_NE(home, nullptr);
    ASSERT_TRUE(waitUntil([&] { return !explorer().isEmpty() && !estimate().isEmpty(); }));
    const QStringList homeExplorer = explorer();
    const QString homeEstimate = estimate();
    ASSERT_NE(openByClick(kOther), nullptr);
    ASSERT_TRUE(waitUntil([&] { return explorer() != homeExplorer && estimate() != homeEstimate; }));
    const QStringList otherExplorer = explorer();
    const QString otherEstimate = estimate();

    // The user brings the first window back.
    home->subWindow()->mdiArea()->setActiveSubWindow(home->subWindow());
    ASSERT_TRUE(becomes([&] { return TamselProject::GetCurrentPageKey(); }, kHome));
    ASSERT_TRUE(becomes([&] { return explorer(); }, homeExplorer));
    ASSERT_TRUE(becomes([&] { return estimate(); }, homeEstimate));

    // Close All Pages: no page, no page size.
    window->MenuWindow(Tool::CloseAllPages);
    ASSERT_TRUE(waitUntil([&] { return estimate().isEmpty(); }));
    EXPECT_TRUE(explorer().isEmpty());
    EXPECT_NE(otherExplorer, homeExplorer);
    EXPECT_NE(otherEstimate, homeEstimate);
}

// Typed text waits for the typing pause before anything that looks at the whole page runs (the
// page explorer and its element list, the command states, the page's HTML for the download
// estimate); once typing pauses the menus and the status bar show what a full refresh shows, and
// the page explorer still shows the element typed in.
TEST_F(PageDisplaysTest, TypedTextLeavesPageWideRefreshesToThePause) {
    addPage(QStringLiteral("W0001"), QStringLiteral("Home"), QStringLiteral("index.htm"),
            "<html><head><title>Home</title></head><body><p><a id=link href=\"menu.htm\">menu</a></p>"
            "<table border=1><tr><td><b id=bold>bold</b> cell</td></tr></table></body></html>");
    showProject();
    window->show();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get(), TamselTest::PatienceMs));
    frmDocument* page = openByClick(kHome);
    ASSERT_NE(page, nullptr);
    Platform::Html::HtmlEditor& editor = *page->docDHTMLEditor;
    const Platform::Html::ElementPtr bold = HtmlTest::byId(editor, QStringLiteral("bold"));

    // A click on the link, then on the bold text: a new selection.
    HtmlTest::click(editor, HtmlTest::byId(editor, QStringLiteral("link")));
    HtmlTest::click(editor, bold);
    QWidget* input = editor.view()->focusProxy();
    ASSERT_TRUE(waitUntil([&] { return tool("Format", Tool::Bold).checked() && !estimate().isEmpty(); }));

    // Keys come one after another (the pause is held off) ...
    auto* pause = page->findChild<QTimer*>(QStringLiteral("typingPause"));
    ASSERT_NE(pause, nullptr);
    const int pauseMs = pause->interval();
    pause->setInterval(3600 * 1000);
    QSignalSpy settled(&editor, &Platform::Html::HtmlView::eventsSettled);
    editor.settleEvents();
    ASSERT_TRUE(settled.wait(TamselTest::PatienceMs));
    // The first key after the click is the new selection's last display change that refreshes all;
    // its release has reached the window before the calls are counted.
    QSignalSpy keyUps(&editor, &Platform::Html::HtmlView::onkeyup);
    QTest::keyClick(input, Qt::Key_T);
    ASSERT_TRUE(waitUntil([&] { return bold->innerText().size() == 5 && keyUps.count() > 0; }));
    editor.settleEvents();
    ASSERT_TRUE(settled.wait(TamselTest::PatienceMs));
    const QString estimateBefore = estimate();
    tool("Format", Tool::Bold).setChecked(false);
    Platform::Html::Bridge::clearCallCounts();
    // Typed into the bold text where the click left the caret.
    const QString typed = QStringLiteral("ypedmanykeys");
    QTest::keyClicks(input, typed);
    // The test's own questions for the text are not the program's.
    int polls = 0;
    ASSERT_TRUE(waitUntil([&] {
        ++polls;
        return bold->innerText().size() == 5 + typed.size();
    }));
    editor.settleEvents();
    ASSERT_TRUE(settled.wait(TamselTest::PatienceMs));

    // ... and no call that looks at the whole page has run for each of them (the display change of
    // the press's new selection may still refresh once).
    QHash<QString, int> calls = Platform::Html::Bridge::callCounts();
    calls[QStringLiteral("getProperty")] -= polls;
    for (const char* wholePage :
         {"all", "outline", "collection", "propertyOfEach", "pageMedia", "writePage", "pageStatistics",
          "pageCharacters", "queryStatuses", "queryStatus", "commandStates"})
        EXPECT_LE(calls.value(QLatin1String(wholePage)), 1) << wholePage;
    // A key costs the page one question (the selected element's place and the number of
    // elements, together) for each display change it raises.
    int total = 0;
    for (const int count : calls)
        total += count;
    EXPECT_LE(total, 2 * typed.size()) << QStringList(calls.keys()).join(u' ').toStdString();
    EXPECT_EQ(calls.value(QStringLiteral("isDirty")), 0);
    EXPECT_LE(calls.value(QStringLiteral("getProperty")), 1);
    EXPECT_TRUE(page->docDHTMLEditor->IsDirty());
    EXPECT_TRUE(project().IsDirty());
    EXPECT_EQ(estimate(), estimateBefore);

    // Typing pauses: the refreshes run once.
    QSignalSpy paused(pause, &QTimer::timeout);
    pause->setInterval(pauseMs);
    pause->start();
    ASSERT_TRUE(paused.wait());
    EXPECT_TRUE(tool("Format", Tool::Bold).checked());
    const QString estimateAfter = estimate();
    const QStringList toolsAfter = toolStates();

    // A full refresh now changes nothing.
    TamselEditor::UpdateDocumentUI(kHome);
    services->pages().UpdateDownloadTime();
    EXPECT_EQ(toolStates(), toolsAfter);
    EXPECT_EQ(estimate(), estimateAfter);
    EXPECT_NE(estimateAfter, QString());
    // The size behind the estimate is the page's HTML as written (the page has no pictures).
    EXPECT_EQ(TamselEditor::GetPageSize(kHome), page->docDHTMLEditor->DocumentHTML().size());
}

// A new selection fills the page explorer again only when the page's outline changed since it was
// filled: a click on another element of the page just opened selects its node in the tree filled
// at the opening; after an element was added, the next click fills it again and shows the new one.
TEST_F(PageDisplaysTest, ANewSelectionRefillsTheExplorerOnlyAfterTheOutlineChanged) {
    addPage(QStringLiteral("W0001"), QStringLiteral("Home"), QStringLiteral("index.htm"),
            "<html><head><title>Home</title></head><body><p><a id=link href=\"menu.htm\">menu</a></p>"
            "<table id=prices border=1><tr id=row><td id=cell>cell</td></tr></table></body></html>");
    showProject();
    frmDocument* page = openByClick(kHome);
    ASSERT_NE(page, nullptr);
    Platform::Html::HtmlEditor& editor = *page->docDHTMLEditor;
    QTreeWidget* tree = window->PageExplorerTree();
    ASSERT_TRUE(waitUntil([&] { return explorer().contains(QStringLiteral("prices")); }));
    const auto selectedNode = [&] { return tree->currentItem() ? tree->currentItem()->text(0) : QString(); };

    // The first press only makes its element the selected one.
    HtmlTest::click(editor, HtmlTest::byId(editor, QStringLiteral("cell")));
    ASSERT_TRUE(becomes([] { return selectedTag(); }, QStringLiteral("TD")));
    Platform::Html::Bridge::clearCallCounts();
    HtmlTest::click(editor, HtmlTest::byId(editor, QStringLiteral("link")));
    ASSERT_TRUE(becomes(selectedNode, QStringLiteral("link")));
    HtmlTest::click(editor, HtmlTest::byId(editor, QStringLiteral("cell")));
    ASSERT_TRUE(becomes(selectedNode, QStringLiteral("row")));
    EXPECT_EQ(Platform::Html::Bridge::callCounts().value(QStringLiteral("outline")), 0);

    editor.DOM()->body()->insertAdjacentHTML(QStringLiteral("beforeEnd"),
                                             QStringLiteral("<p><img id=added></p>"));
    HtmlTest::click(editor, HtmlTest::byId(editor, QStringLiteral("link")));
    ASSERT_TRUE(becomes(selectedNode, QStringLiteral("link")));
    EXPECT_TRUE(explorer().contains(QStringLiteral("added")));
    EXPECT_EQ(Platform::Html::Bridge::callCounts().value(QStringLiteral("outline")), 1);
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
    ASSERT_TRUE(waitUntil([&] { return !explorer().isEmpty(); }));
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
    ASSERT_TRUE(waitUntil([&] { return menu.shown(); }));
    ASSERT_TRUE(becomes([&] { return recording().pageProperties; }, QStringList{kOther}));
}

// A right click on a page explorer node that is not selected selects that node's element first:
// the menu offers that element's properties, and Properties then acts on it.
TEST_F(PageDisplaysTest, ARightClickOnAnUnselectedExplorerNodeIsForItsElement) {
    addPage(QStringLiteral("W0001"), QStringLiteral("Home"), QStringLiteral("index.htm"),
            "<html><head><title>Home</title></head><body><p id=p>text</p>"
            "<p><img id=picture src=\"media/x.gif\" width=40 height=40></p>"
            "<table id=prices border=1><tr><td>cell</td></tr></table></body></html>");
    showProject();
    frmDocument* page = openByClick(kHome);
    ASSERT_NE(page, nullptr);
    HtmlTest::click(*page->docDHTMLEditor, byId(*page, "p"));
    ASSERT_TRUE(becomes([] { return selectedTag(); }, QStringLiteral("P")));
    QTreeWidget* tree = window->PageExplorerTree();
    const auto nodeNamed = [&](const QString& text) -> QTreeWidgetItem* {
        for (QTreeWidgetItemIterator it(tree); *it; ++it)
            if ((*it)->text(0) == text)
                return *it;
        return nullptr;
    };
    ASSERT_TRUE(waitUntil(
        [&] { return nodeNamed(QStringLiteral("prices")) && nodeNamed(QStringLiteral("picture")); }));

    const struct {
        const char* node;
        const char* tag;
        const char* properties;
    } clicks[] = {{"prices", "TABLE", "Table Properties..."}, {"picture", "IMG", "Image Properties..."}};
    for (const auto& c : clicks) {
        SCOPED_TRACE(c.node);
        QTreeWidgetItem* item = nodeNamed(QString::fromLatin1(c.node));
        ASSERT_NE(item, nullptr);
        ASSERT_NE(tree->currentItem(), item);
        QStringList entries;
        WhenMenuShown menu([&](QMenu& shown) {
            for (const QAction* action : shown.actions())
                if (action->isVisible() && !action->isSeparator())
                    entries << action->text().remove(QLatin1Char('&'));
            shown.close();
        });
        QTest::mouseClick(tree->viewport(), Qt::RightButton, {}, tree->visualItemRect(item).center());
        ASSERT_TRUE(waitUntil([&] { return menu.shown(); }));
        EXPECT_TRUE(entries.contains(QString::fromLatin1(c.properties))) << entries.join(u'|').toStdString();
        EXPECT_EQ(tree->currentItem(), item)
            << (tree->currentItem() ? tree->currentItem()->text(0).toStdString() : std::string("none"));
        EXPECT_EQ(selectedTag(), QString::fromLatin1(c.tag));
    }
    EXPECT_TRUE(errorLog().isEmpty()) << errorLog().toStdString();
}

// A page renamed from the project explorer (its Page Properties opened with F4 or from the
// node's context menu) shows its new name and file in its window's title at once.
class PageRenameTest : public EditorTesting::EditorTest {};

TEST_F(PageRenameTest, TheWindowTitleShowsTheNewName) {
    addPage(QStringLiteral("W0001"), QStringLiteral("Home"), QStringLiteral("index.htm"),
            "<html><head><title>Home</title></head><body><p>home</p></body></html>");
    addPage(QStringLiteral("W0001"), QStringLiteral("Other"), QStringLiteral("other.htm"),
            "<html><head><title>Other</title></head><body><p>other</p></body></html>");
    showProject();
    // Not the web site's default page, whose file name is fixed.
    const QString other = QStringLiteral("W0001P0002");
    frmDocument* page = openByClick(other);
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(page->Caption(), QStringLiteral("Other [other.htm]"));
    QTreeWidget* tree = window->ProjectExplorerTree();

    const struct {
        bool byKey; // F4 on the selected node, else the node's context menu
        const char* title;
        const char* file;
        const char* caption;
    } renames[] = {{true, "News", "", "News [other.htm]"},
                   {false, "Our Bread", "bread", "Our Bread [bread.htm]"}};
    for (const auto& r : renames) {
        SCOPED_TRACE(r.title);
        WhenShown<TamselDialogs::frmPage> dialog([&](TamselDialogs::frmPage& shown) {
            shown.txtTitle->setFocus();
            shown.txtTitle->selectAll();
            QTest::keyClicks(shown.txtTitle, QString::fromLatin1(r.title));
            if (*r.file) {
                shown.txtFileName->setFocus();
                shown.txtFileName->selectAll();
                QTest::keyClicks(shown.txtFileName, QString::fromLatin1(r.file));
            }
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        });
        QTreeWidgetItem* item = node(other);
        ASSERT_NE(item, nullptr);
        if (r.byKey) {
            tree->setFocus();
            tree->setCurrentItem(item);
            QTest::keyClick(tree, Qt::Key_F4);
        } else {
            WhenMenuShown menu([&](QMenu& shown) {
                QAction* entry = entryOf(shown, QStringLiteral("Page Properties"));
                EXPECT_NE(entry, nullptr);
                shown.close();
                if (entry)
                    entry->trigger();
            });
            QTest::mouseClick(tree->viewport(), Qt::RightButton, {}, tree->visualItemRect(item).center());
            ASSERT_TRUE(waitUntil([&] { return menu.shown(); }));
        }
        ASSERT_TRUE(waitUntil([&] { return dialog.acted(); }));
        ASSERT_TRUE(
            becomes([&] { return TamselProject::GetPage(other)->Name(); }, QString::fromLatin1(r.title)));
        page = document(other);
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->Caption(), QString::fromLatin1(r.caption));
        ASSERT_NE(page->subWindow(), nullptr);
        EXPECT_EQ(page->subWindow()->windowTitle(), QString::fromLatin1(r.caption));
        EXPECT_EQ(node(other)->text(0), QString::fromLatin1(r.title));
    }
    EXPECT_TRUE(errorLog().isEmpty()) << errorLog().toStdString();
}

} // namespace
