// The main window's editing menus on real pages in the real main window: formats, inserts, table
// commands, the Edit commands on the page and on the project explorer, the View, Tools and Window
// menus and the context menu's captions.
#include "Platform/Html/Bridge.h"
#include "Platform/Html/Document.h"
#include "Platform/Html/EditCommands.h"
#include "Platform/Html/Element.h"
#include "Platform/Html/ElementCollection.h"
#include "Platform/Html/HtmlEditor.h"
#include "Platform/Html/Selection.h"
#include "Platform/Ui/CommandBand.h"
#include "Platform/Ui/CommandBar.h"
#include "Platform/Ui/CommandTool.h"
#include "Platform/Ui/ModalDialogs.h"
#include "core/BarTools.h"
#include "core/Settings.h"
#include "core/ToolIds.h"
#include "cvProj/Page.h"
#include "cvProj/Pages.h"
#include "cvProj/Project.h"
#include "cvProj/Section.h"
#include "cvProj/Sections.h"
#include "cvProj/WebSite.h"
#include "cvProj/WebSites.h"
#include "editor/ElementInsertion.h"
#include "editor/ProjectClipboard.h"
#include "editor/SelectedElement.h"
#include "editor/frmDocument.h"
#include "mainwindow/PaneState.h"
#include "mainwindow/frmMDIMain.h"
#include "mainwindow/frmWindows.h"
#include "project/ProjectItems.h"
#include "startup/AppServices.h"
#include "support/EditorFixture.h"
#include "support/ToolPrinting.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QRegion>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <QWebEngineView>
#include <gtest/gtest.h>

namespace Tool = TamselCore::Tool;

using Platform::Ui::CommandTool;
using TamselEditor::frmDocument;
namespace PaneState = TamselMainWindow::PaneState;

namespace {

// The program's dialogs of the editing menus, answered and recorded.
class DialogServices : public TamselStartup::AppEditingDialogs {
public:
    // One entry for each dialog asked for, in order, with its argument in brackets where it has
    // one. A test that expects no dialog checks that the list is empty.
    QStringList calls;
    // The answer PickColor hands back. Both left empty stand for a dialog closed without a choice.
    QString colorName, colorValue;
    // The answer of the link dialog. An empty address makes RunLinkDialog return false, as if the
    // dialog had been cancelled.
    QString linkAddress, linkTarget;

    void PickColor(const QString& title, QString& name, QString& value) override {
        calls << QStringLiteral("PickColor(%1)").arg(title);
        name = colorName;
        value = colorValue;
    }
    // Both outputs are written even when the result is false, so a caller has to go by the result
    // and not by the strings.
    bool RunLinkDialog(const QString& existing, QString& address, QString& target) override {
        calls << QStringLiteral("RunLinkDialog(%1)").arg(existing);
        address = linkAddress;
        target = linkTarget;
        return !linkAddress.isEmpty();
    }
    void ShowProjectObjectDialog() override { calls << QStringLiteral("ShowProjectObjectDialog"); }
    void ShowElementDialog() override { calls << QStringLiteral("ShowElementDialog"); }
    // The entry is built by toolArgumentCall, and a test must build the expected text with the
    // same function for the two to match.
    void ShowInsertDialog(TamselCore::ToolId id) override {
        calls << TamselTest::toolArgumentCall("ShowInsertDialog", id);
    }
};

using EditorTesting::kHome;

// Runs the main window with DialogServices in place of the real dialogs, so that a command which
// would open one returns at once with a prepared answer. The focused pane, the pane of the Edit
// commands and the page file waiting to be pasted live outside the fixture object. They are
// therefore cleared both before and after each test, or one test's selection would steer the
// commands of the next.
class EditingMenusTest : public EditorTesting::EditorTest {
protected:
    // Sets the dialogs and leaves the other parts as Parts creates them. The cast in dialogs()
    // depends on the type chosen here.
    std::unique_ptr<TamselStartup::AppServices> makeServices() override {
        TamselStartup::AppServices::Parts parts;
        parts.dialogs = std::make_unique<DialogServices>();
        return std::make_unique<TamselStartup::AppServices>(std::move(parts));
    }
    void SetUp() override {
        // The base goes first here and last in TearDown, so the pane and clipboard state is reset
        // while the base fixture is set up.
        EditorTest::SetUp();
        PaneState::SetFocusPane(0);
        PaneState::SetEditCommandPane(0);
        TamselEditor::ClipboardPageFile().clear();
    }
    void TearDown() override {
        PaneState::SetFocusPane(0);
        PaneState::SetEditCommandPane(0);
        TamselEditor::ClipboardPageFile().clear();
        EditorTest::TearDown();
    }

    // The static cast is valid because makeServices puts a DialogServices there. Replace that part
    // with another type and this must change too.
    DialogServices& dialogs() { return static_cast<DialogServices&>(services->dialogs()); }
    // The same tool id can sit in several bands, as the properties command does in mnuContext and
    // mnuView, so the band has to be named as well.
    CommandTool& tool(const char* band, TamselCore::ToolId id) {
        return TamselCore::ToolOf(window->barMain->band(QString::fromLatin1(band)), id);
    }

    frmDocument& open(const QString& key) { return *openByClick(key); }
    // Adds the page to the project before the explorer is shown, so that there is a node for open
    // to click. Called first in a test, it makes the page that kHome names.
    frmDocument& openPage(const QByteArray& body) {
        addPage(QStringLiteral("W0001"), QStringLiteral("Home"), QStringLiteral("index.htm"),
                "<html><head><title>Home</title></head><body>" + body + "</body></html>");
        showProject();
        return open(kHome);
    }
    Platform::Html::HtmlEditor& editor(frmDocument& page) { return *page.docDHTMLEditor; }
    Platform::Html::ElementPtr byId(frmDocument& page, const char* id) {
        return HtmlTest::byId(editor(page), QString::fromLatin1(id));
    }
    // A missing attribute and a missing element give two different texts, so a failed comparison
    // shows which of them it was.
    QString attribute(frmDocument& page, const char* id, const char* name) {
        const auto element = byId(page, id);
        return element ? element->getAttribute(QString::fromLatin1(name)).value_or(QStringLiteral("<none>"))
                       : QStringLiteral("<no element>");
    }
    // Walks the whole document on each call, so a result taken before a command doesn't show what
    // the command added. The tag is compared exactly and must be given in capitals, as in "FORM".
    QList<Platform::Html::ElementPtr> elementsNamed(frmDocument& page, const char* tag) {
        QList<Platform::Html::ElementPtr> found;
        const Platform::Html::ElementCollection all = editor(page).DOM()->all();
        for (int i = 0; i < all.length(); ++i)
            if (all.item(i)->tagName() == QLatin1String(tag))
                found << all.item(i);
        return found;
    }
    void selectText(frmDocument& page, const char* id) {
        // The last argument makes it a selection of the element's text. Without it, the helper
        // leaves a plain caret, as the insert tests need.
        HtmlTest::placeCaret(editor(page), byId(page, id), true);
    }
    // Makes the node current and then gives the explorer the focus. The pane decides whether an
    // Edit or context command works on the project or on the page, so selecting the node alone
    // isn't enough.
    void selectNode(const QString& key) {
        window->ProjectExplorerTree()->setCurrentItem(node(key));
        PaneState::SetFocusPane(PaneState::ProjectExplorer);
    }
};

// ---- Format ----

TEST_F(EditingMenusTest, FormatCommandsReachThePage) {
    frmDocument& page = openPage("<p id=p>Some text</p><table id=t border=1><tr><td>x</td></tr></table>");

    selectText(page, "p");
    // The size is read from the tool's text, so it is set before the command runs. The 24 comes
    // out as size 6 on the font element's scale of 1 to 7.
    tool("Format", Tool::FontSize).setText(QStringLiteral("24"));
    window->MenuFormat(Tool::FontSize);
    EXPECT_TRUE(editor(page).DocumentHTML().contains(QLatin1String("size=\"6\"")))
        << editor(page).DocumentHTML().toStdString();

    // The name wins over the value: the engine writes red, not the value's blue.
    dialogs().colorName = QStringLiteral("red");
    dialogs().colorValue = QStringLiteral("#0000FF");
    selectText(page, "p");
    window->MenuFormat(Tool::ForegroundColor);
    EXPECT_TRUE(dialogs().calls.contains(QStringLiteral("PickColor(Text Foreground Color)")));
    EXPECT_TRUE(editor(page).DocumentHTML().contains(QLatin1String("color=\"#ff0000\"")))
        << editor(page).DocumentHTML().toStdString();

    // Taken after the earlier commands, so that the comparison covers the background color alone.
    const QString before = editor(page).DocumentHTML();
    dialogs().colorName.clear();
    dialogs().colorValue.clear();
    selectText(page, "p");
    window->MenuFormat(Tool::BackgroundColor); // nothing chosen: nothing applied
    EXPECT_EQ(editor(page).DocumentHTML(), before);

    // With a table as the selected element, alignment is written to that element's align
    // attribute, although the text selection is still in the paragraph.
    TamselEditor::SelectedElement() = byId(page, "t");
    window->MenuFormat(Tool::AlignRight);
    EXPECT_EQ(attribute(page, "t", "align"), QStringLiteral("right"));
}

// Takes commands from the Edit, View, Insert, Format, Tools and Table menus through Dispatch, the
// common entry point. None of them may ask for a dialog, write to the error log or leave a check
// mark that no editor stands behind.
TEST_F(EditingMenusTest, WithNoPageTheEditingCommandsDoNothing) {
    for (const TamselCore::ToolId id : {Tool::Undo, Tool::Cut, Tool::ShowBorders, Tool::Refresh,
                                        Tool::InsertForm, Tool::InsertLineBreakClearBoth, Tool::FontSize,
                                        Tool::Bold, Tool::AlignRight, Tool::SnapToGrid, Tool::InsertRow})
        window->Dispatch(id);
    EXPECT_TRUE(dialogs().calls.isEmpty()) << dialogs().calls.join(QLatin1Char(';')).toStdString();
    EXPECT_EQ(errorLog(), QString());
    EXPECT_FALSE(tool("mnuView", Tool::ShowBorders).checked());
}

// ---- Insert and Table ----

TEST_F(EditingMenusTest, FormAndLineBreakGoInAtTheCaret) {
    frmDocument& page = openPage("<p id=p>abcd</p>");
    HtmlTest::placeCaret(editor(page), byId(page, "p"));
    window->MenuInsert(Tool::InsertForm);
    const auto forms = elementsNamed(page, "FORM");
    ASSERT_EQ(forms.size(), 1);
    const auto form = forms.at(0);
    // The attribute has to be present and empty. An absent one would come back as an empty
    // optional, which doesn't equal an empty string.
    EXPECT_EQ(form->getAttribute(QStringLiteral("action")), QString());
    EXPECT_EQ(form->getAttribute(QStringLiteral("method")), QStringLiteral("post"));
    // The paragraph holds a non-breaking space because a paragraph with no content collapses to no
    // height, which would leave nothing to click in the new form.
    EXPECT_EQ(form->innerHTML(), QStringLiteral("<p>&nbsp;</p>"));

    // Replaces the whole document to get rid of the form. Elements fetched earlier belong to the
    // old document, so the paragraph is looked up again, and not before the load has finished.
    editor(page).setDocumentHTML(QStringLiteral("<p id=p>abcd</p>"));
    editor(page).waitWhileBusy();
    HtmlTest::placeCaret(editor(page), byId(page, "p"));
    window->MenuInsert(Tool::InsertLineBreakClearBoth);
    // Inserting a second piece shows where the first one left the caret: the X has to land
    // directly behind the break.
    TamselEditor::InsertHTMLAtCursor(kHome, QStringLiteral("<i>X</i>"));
    EXPECT_TRUE(byId(page, "p")->innerHTML().contains(QLatin1String("<br clear=\"all\"><i>X</i>")))
        << byId(page, "p")->innerHTML().toStdString();
}

// HTML pasted by a command changes the page as typing does: the page and the project are marked
// changed, so that the change is saved and asked about on closing.
TEST_F(EditingMenusTest, PastedHtmlMarksThePageAndTheProjectChanged) {
    frmDocument& page = openPage("<p id=p>abcd</p>");
    HtmlTest::placeCaret(editor(page), byId(page, "p"));
    const auto home = TamselProject::GetPage(kHome);
    // Cleared after the page is open and the caret is placed, so that a mark left by loading can't
    // pass for one made by the insertion.
    home->setIsDirty(false);
    project().setIsDirty(false);
    window->MenuInsert(Tool::InsertForm);
    ASSERT_EQ(elementsNamed(page, "FORM").size(), 1);
    // Waits instead of checking once, because the marks may be set some time after the command has
    // returned.
    EXPECT_TRUE(HtmlTest::waitUntil([&] { return home->IsDirty() && project().IsDirty(); }));
}

TEST_F(EditingMenusTest, InsertRowOnlyInACell) {
    frmDocument& page = openPage("<p id=p>text</p><table border=1><tr><td id=c>x</td></tr></table>");
    // Counts anew on each call, since the rows are compared before and after a command.
    const auto rows = [&] { return elementsNamed(page, "TR").size(); };
    HtmlTest::placeCaret(editor(page), byId(page, "p"));
    window->MenuTable(Tool::InsertRow);
    // Outside a cell the command does nothing: the table keeps its one row, and none is added
    // anywhere else.
    EXPECT_EQ(rows(), 1);
    HtmlTest::placeCaret(editor(page), byId(page, "c"));
    window->MenuTable(Tool::InsertRow);
    EXPECT_EQ(rows(), 2);
    // Unlike the row, which goes in directly, a new table is handed to the insert dialog together
    // with its tool id.
    window->MenuTable(Tool::InsertTable);
    EXPECT_TRUE(
        dialogs().calls.contains(TamselTest::toolArgumentCall("ShowInsertDialog", Tool::InsertTable)));
}

// A target is written on the new link both for selected text and for a selected image; the
// address keeps its "|".
TEST_F(EditingMenusTest, InsertLinkWritesTheTarget) {
    frmDocument& page =
        openPage("<p id=p>link me</p><p><img id=i src=\"media/x.gif\" width=40 height=40></p>");
    dialogs().linkAddress = QStringLiteral("http://example.com/a|b");
    dialogs().linkTarget = QStringLiteral("_blank");

    selectText(page, "p");
    window->MenuInsert(Tool::InsertLink);
    const auto links = elementsNamed(page, "A");
    ASSERT_EQ(links.size(), 1);
    EXPECT_EQ(links.at(0)->getAttribute(QStringLiteral("href")), dialogs().linkAddress);
    EXPECT_EQ(links.at(0)->getAttribute(QStringLiteral("target")), QStringLiteral("_blank"));

    // Clicking the picture gives a selection of type Control in place of a text range. It arrives
    // from the page with a delay, and the link command must not run before it is there.
    HtmlTest::click(editor(page), byId(page, "i"));
    ASSERT_TRUE(HtmlTest::waitUntil(
        [&] { return editor(page).DOM()->selection()->type() == QLatin1String("Control"); }));
    window->MenuInsert(Tool::InsertLink);
    // The picture is looked up again after the command, and its direct parent has to be the new
    // link.
    const auto parent = byId(page, "i")->parentElement();
    EXPECT_EQ(parent->tagName(), QStringLiteral("A"));
    EXPECT_EQ(parent->getAttribute(QStringLiteral("target")), QStringLiteral("_blank"));
}

// ---- Edit ----

TEST_F(EditingMenusTest, CutThenUndoOnThePage) {
    frmDocument& page = openPage("<p id=p>cut this</p>");
    selectText(page, "p");
    window->MenuEdit(Tool::Cut);
    // Trimmed, because the engine may leave white space in the emptied paragraph. After the undo
    // the text is compared untrimmed and has to be exact.
    EXPECT_EQ(byId(page, "p")->innerText().trimmed(), QString());
    window->MenuEdit(Tool::Undo);
    EXPECT_EQ(byId(page, "p")->innerText(), QStringLiteral("cut this"));
}

// Paste in the page follows what the clipboard holds: rich text alone is enough.
TEST_F(EditingMenusTest, PasteFollowsTheClipboard) {
    frmDocument& page = openPage("<p id=p>text</p>");
    // Puts data of one format on the clipboard, or data with no format at all when given null. The
    // clipboard takes ownership of the object, so it isn't deleted here.
    const auto holding = [](const char* format) {
        auto* data = new QMimeData;
        if (format)
            data->setData(QString::fromLatin1(format), QByteArrayLiteral("{\\rtf1 x}"));
        QGuiApplication::clipboard()->setMimeData(data);
    };
    holding("text/rtf");
    EXPECT_EQ(editor(page).QueryStatus(Platform::Html::Cmd::Paste), Platform::Html::CmdStatus::Enabled);
    holding(nullptr);
    EXPECT_EQ(editor(page).QueryStatus(Platform::Html::Cmd::Paste), Platform::Html::CmdStatus::Disabled);
    // These numbers must answer NotSupported and not Disabled: the second means a known command
    // that can't be used at the moment.
    for (const qint32 unsupported : {5001, 5008, 5009, 5017})
        EXPECT_EQ(editor(page).QueryStatus(unsupported), Platform::Html::CmdStatus::NotSupported)
            << unsupported;
}

TEST_F(EditingMenusTest, CopyAndPasteAPageIntoAFolder) {
    addPage(QStringLiteral("W0001"), QStringLiteral("Home"), QStringLiteral("index.htm"),
            "<html><head><title>Home</title></head><body><p>home</p></body></html>");
    // Keys are built from the parent's key: the first folder of W0001 is W0001F0001, and a first
    // page in it would be W0001F0001P0001.
    addFolder(QStringLiteral("W0001"), QStringLiteral("news"));
    showProject();

    selectNode(kHome);
    window->MenuContext(Tool::ContextCopy);
    // Copying a page keeps the path of its file in the program's own variable, and paste reads it
    // from there.
    EXPECT_EQ(TamselEditor::ClipboardPageFile(), preview() + QStringLiteral("/index.htm"));
    selectNode(QStringLiteral("W0001F0001"));
    window->MenuContext(Tool::ContextPaste);

    const auto folder = TamselProject::GetFolder(QStringLiteral("W0001F0001"));
    // The collections count from 1, so Item(1) is the first page.
    ASSERT_EQ(folder->Pages()->Count(), 1);
    const auto copy = folder->Pages()->Item(1);
    EXPECT_TRUE(copy->Name().startsWith(QLatin1String("Copy of"))) << copy->Name().toStdString();
    EXPECT_EQ(TamselProject::GetCurrentPageKey(), copy->ID());
    EXPECT_NE(document(copy->ID()), nullptr);
    // A paste that worked empties the waiting path, so the same copy isn't pasted twice, and it
    // gives the Edit commands back to pane 0. The failed paste in the next test keeps the path.
    EXPECT_EQ(TamselEditor::ClipboardPageFile(), QString());
    EXPECT_EQ(PaneState::GetEditCommandPane(), 0);
}

// A paste whose page cannot be added keeps the waiting page and the current page.
TEST_F(EditingMenusTest, AFailedPasteKeepsTheWaitingPage) {
    addPage(QStringLiteral("W0001"), QStringLiteral("Home"), QStringLiteral("index.htm"),
            "<html><head><title>Home</title></head><body><p>home</p></body></html>");
    showProject();
    TamselProject::SetCurrentPageKey(kHome);
    // The path points to a file that was never written, which makes the paste fail when it comes
    // to add the page.
    const QString missing = preview() + QStringLiteral("/gone.htm");
    TamselEditor::ClipboardPageFile() = missing;
    selectNode(QStringLiteral("W0001"));
    window->MenuContext(Tool::ContextPaste);
    EXPECT_EQ(TamselEditor::ClipboardPageFile(), missing);
    EXPECT_EQ(TamselProject::GetCurrentPageKey(), kHome);
    EXPECT_EQ(project().WebSites()->Item(1)->Pages()->Count(), 1);
}

TEST_F(EditingMenusTest, FolderDeleteAnsweredNoRemovesNothing) {
    addFolder(QStringLiteral("W0001"), QStringLiteral("news"));
    addPage(QStringLiteral("W0001F0001"), QStringLiteral("Story"), QStringLiteral("news/story.htm"),
            "<html><head><title>Story</title></head><body></body></html>");
    showProject();
    selectNode(QStringLiteral("W0001F0001"));
    // Has to be registered before the command, because the question is asked and answered while
    // MenuContext is still running.
    responder.expectMessage(Platform::Ui::vbNo, QStringLiteral("Deleting this folder"));
    window->MenuContext(Tool::ContextDelete);
    // Both levels are checked: the folder is still in the site, and its page is still in the
    // folder.
    EXPECT_EQ(project().WebSites()->Item(1)->Sections()->Count(), 1);
    EXPECT_EQ(TamselProject::GetFolder(QStringLiteral("W0001F0001"))->Pages()->Count(), 1);
}

// ---- Context menu captions ----

TEST_F(EditingMenusTest, ContextCaptionsFollowPaneAndKind) {
    frmDocument& page = openPage("<form><input id=field type=text></form><p id=p>text</p>");
    addFolder(QStringLiteral("W0001"), QStringLiteral("news"));
    showProject();
    struct Case {
        const char* name;
        // Run inside the loop, directly before the menu is filled, because each case overwrites
        // the pane or the selected element that the one before it left behind.
        std::function<void()> arrange;
        QString properties;
        // Empty where the target has no HTML to show, as with a folder or a task.
        QString html;
        bool formShown;
    };
    const std::vector<Case> cases{
        {"folder", [&] { selectNode(QStringLiteral("W0001F0001")); }, QStringLiteral("Folder P&roperties..."),
         QString(), false},
        {"page node", [&] { selectNode(kHome); }, QStringLiteral("Page P&roperties..."),
         QStringLiteral("Page &HTML..."), false},
        {"text box in a form",
         [&] {
             // With pane 0 the caption follows the selected element and falls back to the page
             // when there is none. In the explorer it follows the kind of the current node.
             PaneState::SetFocusPane(0);
             TamselEditor::SelectedElement() = byId(page, "field");
         },
         QStringLiteral("Text Box P&roperties..."), QStringLiteral("Text Box &HTML..."), true},
        {"nothing selected",
         [&] {
             PaneState::SetFocusPane(0);
             TamselEditor::SelectedElement().reset();
         },
         QStringLiteral("Page P&roperties..."), QStringLiteral("Page &HTML..."), false},
        {"task list", [&] { PaneState::SetFocusPane(3); }, QStringLiteral("Task P&roperties..."), QString(),
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.arrange();
        window->SetContextMenu(false);
        EXPECT_EQ(tool("mnuContext", Tool::ContextProperties).caption(), c.properties);
        // The same call also fills the View menu's properties entry, so the two captions can't
        // differ.
        EXPECT_EQ(tool("mnuView", Tool::Properties).caption(), c.properties);
        EXPECT_EQ(tool("mnuContext", Tool::ElementHtml).caption(), c.html);
        EXPECT_EQ(tool("mnuContext", Tool::FormProperties).visible(), c.formShown);
    }
    EXPECT_EQ(errorLog(), QString());
}

// A right click in the editor pops the context menu up, filled for the element under the pointer
// (also when it is not the one clicked last), without waiting for the page's answers while the
// engine still handles the click.
TEST_F(EditingMenusTest, ARightClickInTheEditorPopsTheMenuUp) {
    TamselCore::Settings::instance().SkillLevel = 1;
    frmDocument& page = openPage("<p id=p>text</p><table border=1><tr><td id=cell>cell</td>"
                                 "<td id=other>other</td></tr></table>"
                                 "<p><img id=picture src=\"media/x.gif\" width=40 height=40></p>");
    // The menu runs its own loop until closed: it is read and closed from a timer while it shows.
    QStringList captions;
    bool shown = false;
    QTimer watcher;
    // Ticks before the menu is up find no popup and return. The first tick that finds one reads
    // the entries in display order, leaving out hidden ones and separators, and then closes it,
    // which ends the menu's loop.
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu)
            return;
        for (const QAction* action : menu->actions())
            if (action->isVisible() && !action->isSeparator())
                captions << action->text();
        shown = true;
        menu->close();
    });
    watcher.start(20);
    const QStringList edits{"Cut", "Copy", "Paste", "Delete"};
    const QStringList image{"Image P&roperties...", "Image &HTML..."};
    // The order of the clicks matters. The second cell follows the first to show that the menu
    // names the new cell. The paragraph follows the picture to show that the picture isn't
    // remembered. The last case covers a picture that is already selected.
    const struct {
        const char* id;
        bool selectedFirst; // a left click selects it before the right click
        QStringList named;
    } clicks[] = {
        {"p", false, {"Page P&roperties...", "Page &HTML..."}},
        {"cell", false, {"Table Cell P&roperties...", "Table Cell &HTML..."}},
        {"other", false, {"Table Cell P&roperties...", "Table Cell &HTML..."}},
        {"picture", false, image},
        {"p", false, {"Page P&roperties...", "Page &HTML..."}},
        {"picture", true, image},
    };
    for (const auto& c : clicks) {
        SCOPED_TRACE(c.id);
        if (c.selectedFirst)
            HtmlTest::click(editor(page), byId(page, c.id));
        // Reset before the click, because the watcher may fill both while the click is still being
        // handled.
        captions.clear();
        shown = false;
        HtmlTest::click(editor(page), byId(page, c.id), Qt::RightButton);
        ASSERT_TRUE(HtmlTest::waitUntil([&] { return shown; }));
        // The whole list is compared, so an entry too many, as well as a wrong caption or order,
        // fails: the four edit commands first, then the two named for the element.
        EXPECT_EQ(captions, edits + c.named);
    }
    watcher.stop();
    EXPECT_EQ(errorLog(), QString());
}

// A right press on the picture that a click selected before pops the menu up while the button is
// still held, as on any other element: nothing waits for the release, nor for a call into the page
// to give up after the bridge's limit (made longer here than the test waits for the menu).
TEST_F(EditingMenusTest, ARightPressOnASelectedPicturePopsTheMenuUpAtOnce) {
    TamselCore::Settings::instance().SkillLevel = 1;
    frmDocument& page =
        openPage("<p id=p>text</p><p><img id=picture src=\"media/x.gif\" width=40 height=40></p>");
    bool shown = false;
    QTimer watcher;
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            shown = true;
            menu->close();
        }
    });
    watcher.start(20);
    editor(page).bridge()->setCallTimeout(2 * TamselTest::PatienceMs);
    HtmlTest::click(editor(page), byId(page, "picture"));
    // The left click reaches SelectedElement through the page and so with a delay. The press below
    // would otherwise test a picture that isn't selected yet.
    ASSERT_TRUE(HtmlTest::waitUntil([&] {
        return TamselEditor::SelectedElement() &&
               TamselEditor::SelectedElement()->id() == QLatin1String("picture");
    }));
    const QVariantMap rect = byId(page, "picture")->invoke(QStringLiteral("getBoundingClientRect")).toMap();
    // The rectangle is relative to the view, and the picture is 40 by 40, so adding 20 to its
    // corner gives the centre: a corner at 8, 50 is pressed at 28, 70.
    const QPoint centre(qRound(rect.value(QStringLiteral("x")).toDouble()) + 20,
                        qRound(rect.value(QStringLiteral("y")).toDouble()) + 20);
    // The web view takes its input through a child widget, its focus proxy. Mouse events sent to
    // the view itself wouldn't reach the page.
    QWidget* target = editor(page).view()->focusProxy();
    ASSERT_NE(target, nullptr);
    QTest::mousePress(target, Qt::RightButton, {}, centre);
    // Checked while the button is still down. A failure here doesn't end the test, so the release
    // and the reset of the bridge's limit below still run.
    EXPECT_TRUE(HtmlTest::waitUntil([&] { return shown; }));
    QTest::mouseRelease(target, Qt::RightButton, {}, centre);
    editor(page).bridge()->setCallTimeout(Platform::Html::Bridge::DefaultCallTimeoutMs);
    watcher.stop();
    EXPECT_EQ(errorLog(), QString());
}

// ---- View, Tools and Window ----

TEST_F(EditingMenusTest, ViewOptionsReadBackFromTheEditor) {
    frmDocument& page = openPage("<p>text</p>");
    struct Case {
        const char* band;
        TamselCore::ToolId id;
        // Reads the option from the editor itself, so that it can be compared with the check mark
        // separately.
        std::function<bool()> option;
    };
    const std::vector<Case> cases{
        {"mnuView", Tool::ShowBorders, [&] { return editor(page).ShowBorders(); }},
        {"mnuView", Tool::ShowTags, [&] { return editor(page).ShowDetails(); }},
        {"mnuTools", Tool::SnapToGrid, [&] { return editor(page).SnapToGrid(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        const bool before = c.option();
        // The check mark starts out equal to the option. If one command then flips just one of the
        // two, one of the checks below fails.
        tool(c.band, c.id).setChecked(before);
        window->Dispatch(c.id);
        EXPECT_EQ(c.option(), !before);
        EXPECT_EQ(tool(c.band, c.id).checked(), !before);
    }
}

TEST_F(EditingMenusTest, RefreshIsDisabledInTheHtmlView) {
    frmDocument& page = openPage("<p>text</p>");
    // The enabled state is worked out when the menu is filled, so SetViewMenu has to be called
    // again after each change of tab.
    window->SetViewMenu();
    EXPECT_TRUE(tool("mnuView", Tool::Refresh).enabled());
    clickTab(page, 1200);
    // Makes sure the click really changed the view. Otherwise the check below would be about the
    // wrong tab.
    ASSERT_EQ(page.CurrentViewState(), 2);
    window->SetViewMenu();
    EXPECT_FALSE(tool("mnuView", Tool::Refresh).enabled());
    clickTab(page, 2000);
    window->SetViewMenu();
    EXPECT_TRUE(tool("mnuView", Tool::Refresh).enabled());
}

// The browser gets the page's path as one argument, spaces and all.
TEST_F(EditingMenusTest, PreviewWithHandsTheBrowserOneArgument) {
    const QString out = env->projectsDir() + QStringLiteral("/browser.out");
    const QString browser = env->projectsDir() + QStringLiteral("/browser.sh");
    TamselEditor::frmDocument* page = nullptr;
    {
        QFile script(browser);
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        // The script writes the number of its arguments and then the first one, each on its own
        // line. It writes to a .part file and renames it at the end, so once the output file
        // exists, it is complete. Waiting for its existence is therefore enough.
        script.write("#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > \"" + out.toUtf8() + ".part\"\nmv \"" +
                     out.toUtf8() + ".part\" \"" + out.toUtf8() + "\"\n");
        script.close();
        // A file made by QFile isn't executable by default, and without this bit the script
        // couldn't be started.
        script.setPermissions(script.permissions() | QFileDevice::ExeOwner);
    }
    TamselCore::Settings::instance().IEFilename = browser;
    addFolder(QStringLiteral("W0001"), QStringLiteral("my pages"));
    addPage(QStringLiteral("W0001F0001"), QStringLiteral("Spaced"), QStringLiteral("my pages/a page.htm"),
            "<html><head><title>Spaced</title></head><body><p>x</p></body></html>");
    showProject();
    page = &open(QStringLiteral("W0001F0001P0001"));
    window->SetViewMenu();
    // An entry is enabled when a program is set for it: the test names a first browser and no
    // second.
    EXPECT_TRUE(tool("mnuViewPreview", Tool::PreviewWithFirstBrowser).enabled());
    EXPECT_FALSE(tool("mnuViewPreview", Tool::PreviewWithSecondBrowser).enabled());
    window->MenuView(Tool::PreviewWithFirstBrowser);
    ASSERT_TRUE(HtmlTest::waitUntil([&] { return QFileInfo::exists(out); }));
    const QStringList lines = EditorTesting::textOf(out).split(QLatin1Char('\n'));
    ASSERT_GE(lines.size(), 2);
    // An unquoted path would be split at its spaces: "my pages/a page.htm" would arrive as three
    // arguments, and the count would be 3 instead of 1.
    EXPECT_EQ(lines.at(0), QStringLiteral("1"));
    EXPECT_EQ(lines.at(1), page->docDHTMLEditor->CurrentDocumentPath());
    EXPECT_TRUE(lines.at(1).endsWith(QLatin1String("my pages/a page.htm"))) << lines.at(1).toStdString();
}

// Tiling fills the page area without overlap; cascading steps each window down from the last;
// Close All Pages closes every window and keeps what was typed in them.
TEST_F(EditingMenusTest, WindowMenuArrangesAndClosesThePages) {
    for (int i = 1; i <= 3; ++i)
        addPage(QStringLiteral("W0001"), QStringLiteral("Page %1").arg(i), QStringLiteral("p%1.htm").arg(i),
                "<html><head><title>t</title></head><body><p>x</p></body></html>");
    showProject();
    QList<frmDocument*> pages;
    for (int i = 1; i <= 3; ++i)
        pages << &open(QStringLiteral("W0001P000%1").arg(i));
    // The viewport is the space the page windows are laid out in, and its rectangle uses the same
    // coordinates as their geometry.
    const QRect area = window->MdiArea()->viewport()->rect();

    const struct {
        TamselCore::ToolId toolId;
        // Tiles stacked one above the other each take the full width. Tiles side by side each take
        // the full height.
        bool horizontally;
    } tiles[] = {{Tool::TileHorizontally, true}, {Tool::TileVertically, false}};
    for (const auto& c : tiles) {
        window->MenuWindow(c.toolId);
        QRegion covered;
        for (frmDocument* page : pages) {
            const QRect frame = page->subWindow()->geometry();
            // Each frame is tested against the union of the earlier ones before it is added, so
            // each pair of windows gets compared once.
            EXPECT_FALSE(covered.intersects(frame)) << c.toolId;
            covered += frame;
            EXPECT_EQ(c.horizontally ? frame.width() : frame.height(),
                      c.horizontally ? area.width() : area.height())
                << c.toolId;
        }
        EXPECT_TRUE(area.contains(covered.boundingRect())) << c.toolId;
        // three equal tiles leave at most two pixels of a division
        EXPECT_LE(area.width() - covered.boundingRect().width(), 2) << c.toolId;
        // With a height of 800, three tiles of 266 cover 798 and leave 2.
        EXPECT_LE(area.height() - covered.boundingRect().height(), 2) << c.toolId;
    }

    window->MenuWindow(Tool::Cascade);
    QList<QPoint> corners;
    for (QMdiSubWindow* frame : window->MdiArea()->subWindowList())
        corners << frame->geometry().topLeft();
    ASSERT_EQ(corners.size(), 3);
    for (int i = 1; i < corners.size(); ++i) {
        // Both coordinates have to grow from one window to the next, or a title bar would be
        // hidden behind the next window.
        EXPECT_GT(corners.at(i).x(), corners.at(i - 1).x());
        EXPECT_GT(corners.at(i).y(), corners.at(i - 1).y());
    }

    // The path is fetched while the page is still open, as the file is read after all the windows
    // have closed.
    const QString file = TamselProject::GetPage(QStringLiteral("W0001P0002"), project())->Filename();
    // A result of 0 means the HTML went in. Without it, the check of the saved file would say
    // nothing about saving.
    ASSERT_EQ(
        TamselEditor::InsertHTMLAtCursor(QStringLiteral("W0001P0002"), QStringLiteral("<b id=typed>new</b>")),
        0);
    window->MenuWindow(Tool::CloseAllPages);
    EXPECT_EQ(services->pages().OpenDocumentCount(), 0);
    EXPECT_TRUE(window->MdiArea()->subWindowList().isEmpty());
    // The text went in as id=typed without quotes, and the file has them, so what was saved is the
    // engine's own output of the edited page.
    EXPECT_TRUE(EditorTesting::textOf(file).contains(QLatin1String("id=\"typed\"")))
        << EditorTesting::textOf(file).toStdString();
}

TEST_F(EditingMenusTest, EightWindowsGiveSevenEntriesAndMoreWindows) {
    for (int i = 1; i <= 8; ++i)
        addPage(QStringLiteral("W0001"), QStringLiteral("Page %1").arg(i), QStringLiteral("p%1.htm").arg(i),
                "<html><head><title>t</title></head><body>x</body></html>");
    showProject();
    for (int i = 1; i <= 8; ++i)
        open(QStringLiteral("W0001P000%1").arg(i));
    window->SetWindowMenu();
    const Platform::Ui::CommandBand& band = window->barMain->band(QStringLiteral("mnuWindow"));
    // Four fixed commands, seven windows and More Windows make 12. The tools count from 0: 0 to 3
    // are the commands, 4 to 10 the windows and 11 is the last entry.
    ASSERT_EQ(band.toolCount(), 4 + 7 + 1);
    for (int n = 1; n <= 7; ++n) {
        const CommandTool& entry = band.tool(3 + n);
        EXPECT_EQ(TamselCore::IdOf(entry), Tool::WindowEntries.at(n - 1));
        // The tag of an entry holds the key of its page, which leads to the window's caption. The
        // & before the number makes the digit the entry's shortcut key.
        EXPECT_EQ(entry.caption(), QStringLiteral("&%1 %2").arg(n).arg(document(entry.tag())->Caption()));
        // The separator stands above the first window and nowhere else among the seven.
        EXPECT_EQ(entry.beginGroup(), n == 1);
        EXPECT_FALSE(entry.checked()); // the eighth page is the current one
    }
    EXPECT_EQ(TamselCore::IdOf(band.tool(11)), Tool::MoreWindows);
    EXPECT_EQ(band.tool(11).caption(), QStringLiteral("&More Windows..."));

    // Index 2 is the third entry and so the third page, W0001P0003.
    window->MenuWindow(Tool::WindowEntries.at(2));
    EXPECT_TRUE(HtmlTest::waitUntil(
        [&] { return TamselProject::GetCurrentPageKey() == QStringLiteral("W0001P0003"); }));
    window->SetWindowMenu();
    // Filling the menu again replaces the window entries and doesn't add to them, so the count
    // stays at 12.
    EXPECT_EQ(band.toolCount(), 12);
    // The third window is tool 4 + 2 = 6, and it is now the current one.
    EXPECT_TRUE(band.tool(6).checked());

    // More Windows lists all eight, the current page's line selected; OK brings the chosen one up.
    int listed = 0;
    int selectedRow = -1;
    // Queued before the command, because the dialog is modal and MenuWindow doesn't return until
    // it closes. The timer fires inside the dialog's own loop, where the dialog is the active
    // modal widget.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<TamselMainWindow::frmWindows*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        listed = dialog->lstWindows->count();
        selectedRow = dialog->lstWindows->currentRow();
        // Rows count from 0, so row 7 is the eighth page, one that has no entry of its own in the
        // menu.
        dialog->lstWindows->setCurrentRow(7);
        dialog->cmdOK[0]->click();
    });
    window->MenuWindow(Tool::MoreWindows);
    EXPECT_EQ(listed, 8);
    // Row 2 is the third page, which the entry above made current.
    EXPECT_EQ(selectedRow, 2);
    EXPECT_TRUE(HtmlTest::waitUntil(
        [&] { return TamselProject::GetCurrentPageKey() == QStringLiteral("W0001P0008"); }));
}

} // namespace
