// The editing control's commands against the real engine: status values, formatting with undo,
// pasting at a caret placed by a click, table editing, links, layering and clipboard-free reads.
#include "Platform/ComError.h"
#include "Platform/Html/ControlRange.h"
#include "Platform/Html/Document.h"
#include "Platform/Html/Element.h"
#include "Platform/Html/ElementCollection.h"
#include "Platform/Html/HtmlErrors.h"
#include "Platform/Html/Selection.h"
#include "Platform/Html/TextRange.h"
#include "support/ErrorOf.h"
#include "support/HtmlTestSupport.h"
#include "support/TestEnvironment.h"

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>
#include <QWebEngineView>
#include <gtest/gtest.h>

using namespace Platform::Html;
using Platform::ComError;

namespace {

// Cell texts equal their ids, so an untouched table reads "a|b/c|d" in shape(), and the paragraph
// before it gives a caret position outside any cell. The rows stand without a tbody, which the
// HTML parser adds on loading, so an exact comparison needs a bodyHtml() reading of the loaded
// page, not this string.
const QString tablePage = QStringLiteral(
    "<html><head><title>T</title></head><body><p id=\"before\">Before the table</p>"
    "<table id=\"t\" border=\"1\"><tr><td id=\"a\">a</td><td id=\"b\">b</td></tr>"
    "<tr><td id=\"c\">c</td><td id=\"d\">d</td></tr></table><p id=\"after\">After</p></body></html>");

using TamselTest::errorOf;

// The table as rows of cell texts, "|" between cells, and spans shown as text*span.
QString shape(HtmlEditor& editor) {
    // The lookup is by the id "t", so a page or a command that makes a table must give it that id
    // to be readable here.
    const ElementPtr table = HtmlTest::byId(editor, QStringLiteral("t"));
    // A missing table is a result of its own, not a failure: deleting a table's last row is
    // expected to end in this text.
    if (!table)
        return QStringLiteral("(no table)");
    QStringList rows;
    // Rows are gathered from the whole document, not from the table found above. A page with a
    // second or a nested table would mix its rows in, so tests on such pages compare bodyHtml()
    // instead.
    const ElementCollection all = editor.DOM()->all();
    const ElementCollection trs = all.tags(QStringLiteral("TR"));
    for (const ElementPtr& tr : trs.toList()) {
        QStringList cells;
        // Direct children of the row are taken whatever their tag, so header cells would count
        // too, while elements inside a cell do not show up as cells.
        for (const ElementPtr& cell : tr->children().toList()) {
            QString text = cell->innerText().trimmed();
            // Only column spans above 1 are written out: cells a and b merged read "ab*2". Row
            // spans are not shown, so a change to them would go unnoticed here.
            const int span = cell->property(QStringLiteral("colSpan")).toInt();
            if (span > 1)
                text += QLatin1Char('*') + QString::number(span);
            // An empty cell needs a mark to be visible in the expected strings: a new row of two
            // cells reads "_|_". Text is trimmed first, so a cell holding nothing but a line break
            // counts as empty. An empty cell with a span reads "*2", since the span is already
            // appended.
            cells.append(text.isEmpty() ? QStringLiteral("_") : text);
        }
        rows.append(cells.join(QLatin1Char('|')));
    }
    return rows.join(QLatin1Char('/'));
}

// Adds nothing to the shared environment but the suite's name. Each test builds its own editor, so
// page, selection and undo history do not carry over from one test to the next; the clipboard is
// the one thing that is shared.
class EditorCommandTest : public TamselTest::EnvironmentTest {};

// Follows one format through the whole cycle: Enabled means the command can run on the selection,
// Latched that the selection already has the format. Undo and Redo are judged by the document's
// HTML, not by their status alone.
TEST_F(EditorCommandTest, BoldShowsAsLatchedAndUndoRestores) {
    auto editor =
        HtmlTest::editorWithHtml(QStringLiteral("<html><body><p id=\"p\">Hello world</p></body></html>"));
    const TextRangePtr range = editor->DOM()->body()->createTextRange();
    // findText narrows the range from the whole body to the match. The page's selection, which the
    // commands act on, follows only with select().
    ASSERT_TRUE(range->findText(QStringLiteral("world")));
    range->select();
    EXPECT_EQ(editor->QueryStatus(Cmd::Bold), CmdStatus::Enabled);
    editor->ExecCommand(Cmd::Bold, ExecOption::DontPromptUser);
    EXPECT_EQ(editor->QueryStatus(Cmd::Bold), CmdStatus::Latched);
    // The exact markup matters: bold is written as a b element around the selected word alone,
    // with the blank before it left outside.
    EXPECT_TRUE(editor->DocumentHTML().contains(QStringLiteral("<p id=\"p\">Hello <b>world</b></p>")));
    EXPECT_TRUE(editor->IsDirty());
    EXPECT_EQ(editor->QueryStatus(Cmd::Undo), CmdStatus::Enabled);

    editor->ExecCommand(Cmd::Undo);
    EXPECT_TRUE(editor->DocumentHTML().contains(QStringLiteral("<p id=\"p\">Hello world</p>")));
    EXPECT_EQ(editor->QueryStatus(Cmd::Redo), CmdStatus::Enabled);
    editor->ExecCommand(Cmd::Redo);
    EXPECT_TRUE(editor->DocumentHTML().contains(QStringLiteral("<b>world</b>")));
}

// A real click sets the caret, so this covers the way from mouse input through the page's
// selection to a paste in the right cell.
TEST_F(EditorCommandTest, PasteHtmlAtACaretClickedIntoACell) {
    auto editor = HtmlTest::editorWithHtml(tablePage);
    HtmlTest::click(*editor, HtmlTest::byId(*editor, QStringLiteral("d")));
    const SelectionPtr selection = editor->DOM()->selection();
    // The click reaches the page asynchronously, so the selection is polled with a new range each
    // time. Asking isControlRange() first guards the cast: the right-hand side is evaluated only
    // for a text range.
    ASSERT_TRUE(HtmlTest::waitUntil([&] {
        return selection->createRange()->isControlRange() == false &&
               std::static_pointer_cast<TextRange>(selection->createRange())->parentElement()->id() ==
                   QLatin1String("d");
    }));
    // A bare caret is of type "None", yet createRange() still gives a usable text range, and that
    // is what the paste below works on.
    EXPECT_EQ(selection->type(), QStringLiteral("None"));
    const auto range = std::static_pointer_cast<TextRange>(selection->createRange());
    range->pasteHTML(QStringLiteral("<b id=\"pasted\">X</b>"));
    const ElementPtr pasted = HtmlTest::byId(*editor, QStringLiteral("pasted"));
    ASSERT_TRUE(pasted);
    // Finding the element shows that the paste happened; its parent shows that it went into the
    // clicked cell and not beside the table.
    EXPECT_EQ(pasted->parentElement()->id(), QStringLiteral("d"));
    EXPECT_TRUE(editor->IsDirty());
}

// An editor without a page must still answer. The number is judged before the document: a known
// command is Disabled or fails with NoDocument, while an unknown one is reported as not supported
// in either call.
TEST_F(EditorCommandTest, StatusBeforeAnyDocumentAndForUnknownCommands) {
    HtmlEditor editor;
    EXPECT_EQ(editor.QueryStatus(Cmd::Bold), CmdStatus::Disabled);
    EXPECT_EQ(editor.QueryStatus(4999), CmdStatus::NotSupported);
    EXPECT_EQ(editor.QueryStatus(5001), CmdStatus::NotSupported);
    EXPECT_EQ(errorOf([&] { editor.ExecCommand(Cmd::Bold); }), Errors::NoDocument);
    EXPECT_EQ(errorOf([&] { editor.ExecCommand(6000); }), Errors::CommandNotSupported);
    EXPECT_EQ(editor.DocumentHTML(), QString());
    EXPECT_FALSE(editor.DOM());
}

// Guards against a command that is listed in the header but that the page's side does not know.
// Only NotSupported fails the test; a command that is merely Disabled at this caret passes.
TEST_F(EditorCommandTest, EveryListedCommandIsKnownToThePage) {
    auto editor = HtmlTest::editorWithHtml(tablePage);
    HtmlTest::placeCaret(*editor, HtmlTest::byId(*editor, QStringLiteral("a")));
// The command list calls this macro once for each entry with its name and number. The semicolon is
// part of the macro because the list is expanded as plain statements, and #name puts the command's
// name into the failure message.
#define TAMSEL_EDIT_COMMAND_CHECK(name, number)                                                              \
    EXPECT_NE(editor->QueryStatus(number), CmdStatus::NotSupported) << #name;
    TAMSEL_EDIT_COMMANDS(TAMSEL_EDIT_COMMAND_CHECK)
#undef TAMSEL_EDIT_COMMAND_CHECK
}

TEST_F(EditorCommandTest, TableCommandsNeedACaretInACell) {
    auto editor = HtmlTest::editorWithHtml(tablePage);
    HtmlTest::placeCaret(*editor, HtmlTest::byId(*editor, QStringLiteral("before")));
    // These commands take their target from the cell around the caret, so with the caret in a
    // paragraph each has to be Disabled.
    for (qint32 command : {Cmd::InsertRow, Cmd::DeleteRows, Cmd::InsertCol, Cmd::DeleteCols, Cmd::InsertCell,
                           Cmd::DeleteCells, Cmd::MergeCells, Cmd::SplitCell}) {
        SCOPED_TRACE(command);
        EXPECT_EQ(editor->QueryStatus(command), CmdStatus::Disabled);
        // Running a disabled command raises an error and is not silently ignored, so callers have
        // to ask for the status first or handle the error.
        EXPECT_EQ(errorOf([&] { editor->ExecCommand(command); }), Errors::CommandDisabled);
    }
    // Checked once after the loop: none of the refused commands may have touched the table on its
    // way to the error.
    EXPECT_EQ(shape(*editor), QStringLiteral("a|b/c|d"));
}

// One row of the list is one command on a fresh copy of the page. The results fix where things go:
// new rows, columns and cells come before the caret's own, so inserting a row from cell c gives
// "a|b/_|_/c|d".
TEST_F(EditorCommandTest, TableCommandsChangeTheTableAtTheCaret) {
    struct Case {
        const char* name;
        const char* caretIn;
        bool selectBoth; // a selection from cell a to cell b
        qint32 command;
        // Written in the notation of shape(): "|" between cells, "/" between rows, "_" for an
        // empty cell and "*2" for a span of two columns.
        const char* expected;
    };
    // Inserting or deleting a single cell changes its own row only and leaves the rows uneven:
    // from d, "c|d" becomes "c|_|d"; deleting c leaves "d" alone in the second row. Merging joins
    // the texts, a and b to "ab".
    const Case cases[] = {
        {"insert row above", "c", false, Cmd::InsertRow, "a|b/_|_/c|d"},
        {"insert column left", "b", false, Cmd::InsertCol, "a|_|b/c|_|d"},
        {"insert cell before", "d", false, Cmd::InsertCell, "a|b/c|_|d"},
        {"delete row", "a", false, Cmd::DeleteRows, "c|d"},
        {"delete column", "b", false, Cmd::DeleteCols, "a/c"},
        {"delete cell", "c", false, Cmd::DeleteCells, "a|b/d"},
        {"merge cells", "a", true, Cmd::MergeCells, "ab*2/c|d"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new editor for each case keeps the cases independent: every one starts from "a|b/c|d",
        // whatever the one before did.
        auto editor = HtmlTest::editorWithHtml(tablePage);
        const ElementPtr cell = HtmlTest::byId(*editor, QString::fromLatin1(c.caretIn));
        if (c.selectBoth) {
            const TextRangePtr range = editor->DOM()->body()->createTextRange();
            range->moveToElementText(HtmlTest::byId(*editor, QStringLiteral("a")));
            // The range covers the text of cell a only. Moving its end by one more character
            // carries it over the cell boundary into b, which makes it a selection of two cells
            // that can be merged.
            range->moveEnd(QStringLiteral("character"), 1);
            range->select();
        } else {
            HtmlTest::placeCaret(*editor, cell);
        }
        // The status is asked after the caret or selection is set, since it depends on it: the
        // same commands are Disabled outside a table.
        EXPECT_EQ(editor->QueryStatus(c.command), CmdStatus::Enabled);
        editor->ExecCommand(c.command);
        EXPECT_EQ(shape(*editor), QString::fromLatin1(c.expected));
    }
}

// Splitting needs a cell that spans columns. Cell x spans one, so the command is Disabled there;
// cell w spans two, so it is Enabled. After the split the text stays in the first cell and the
// second is empty: "wide|_".
TEST_F(EditorCommandTest, SplitCellUndoesAMerge) {
    auto editor = HtmlTest::editorWithHtml(
        QStringLiteral("<html><body><table id=\"t\"><tr><td id=\"w\" colspan=\"2\">wide</td></tr><tr><td "
                       "id=\"x\">x</td><td>y</td></tr>"
                       "</table></body></html>"));
    HtmlTest::placeCaret(*editor, HtmlTest::byId(*editor, QStringLiteral("x")));
    EXPECT_EQ(editor->QueryStatus(Cmd::SplitCell), CmdStatus::Disabled);
    HtmlTest::placeCaret(*editor, HtmlTest::byId(*editor, QStringLiteral("w")));
    EXPECT_EQ(editor->QueryStatus(Cmd::SplitCell), CmdStatus::Enabled);
    editor->ExecCommand(Cmd::SplitCell);
    EXPECT_EQ(shape(*editor), QStringLiteral("wide|_/x|y"));
}

// The parameters travel as one structure inside a QVariant. Three rows of two columns must give
// six empty cells, "_|_/_|_/_|_".
TEST_F(EditorCommandTest, InsertTableWithItsParameters) {
    auto editor = HtmlTest::editorWithHtml(QStringLiteral("<html><body><p id=\"p\">x</p></body></html>"));
    HtmlTest::placeCaret(*editor, HtmlTest::byId(*editor, QStringLiteral("p")));
    InsertTableParam param;
    param.NumRows = 3;
    param.NumCols = 2;
    // The text is taken over as attributes of the new table tag. The id given here is also what
    // lets shape() and byId() find the table afterwards.
    param.TableAttrs = QStringLiteral("id=t border=0");
    // The ampersand and the angle brackets are there on purpose: the caption has to read back as
    // this very text, so it must go in as text and not be parsed as markup.
    param.Caption = QStringLiteral("Prices & <terms>");
    editor->ExecCommand(Cmd::InsertTable, ExecOption::DoDefault, QVariant::fromValue(param));
    EXPECT_EQ(shape(*editor), QStringLiteral("_|_/_|_/_|_"));
    // An element-valued property comes back wrapped in a QVariant. value() gives a null pointer if
    // it holds something else, which is why the pointer is asserted before use.
    const ElementPtr caption =
        HtmlTest::byId(*editor, QStringLiteral("t"))->property(QStringLiteral("caption")).value<ElementPtr>();
    ASSERT_TRUE(caption);
    EXPECT_EQ(caption->innerText(), QStringLiteral("Prices & <terms>"));
}

// Takes a link through its life on one selection: refused at a bare caret, made around the word
// "home", found again through the selection, and removed.
TEST_F(EditorCommandTest, HyperlinkAndUnlinkOnATextSelection) {
    auto editor =
        HtmlTest::editorWithHtml(QStringLiteral("<html><body><p id=\"p\">Go home now</p></body></html>"));
    HtmlTest::placeCaret(*editor, HtmlTest::byId(*editor, QStringLiteral("p")));
    EXPECT_EQ(editor->QueryStatus(Cmd::Hyperlink), CmdStatus::Disabled); // nothing to link
    EXPECT_EQ(editor->QueryStatus(Cmd::Unlink), CmdStatus::Disabled);
    const TextRangePtr range = editor->DOM()->body()->createTextRange();
    ASSERT_TRUE(range->findText(QStringLiteral("home")));
    range->select();
    EXPECT_EQ(editor->DOM()->selection()->type(), QStringLiteral("Text"));
    EXPECT_EQ(editor->QueryStatus(Cmd::Hyperlink), CmdStatus::Enabled);
    // The address is passed as the argument and prompting is turned off, so the command runs
    // without asking the user for one.
    editor->ExecCommand(Cmd::Hyperlink, ExecOption::DontPromptUser, QStringLiteral("pages/home.htm"));
    const ElementPtr link = editor->DOM()->links().item(0);
    ASSERT_TRUE(link);
    EXPECT_EQ(link->innerText(), QStringLiteral("home"));
    // The address reads back as it was given, relative, and not resolved against the page's own
    // address.
    EXPECT_EQ(link->property(QStringLiteral("href")).toString(), QStringLiteral("pages/home.htm"));

    // The way the link command finds the new link: one character in, collapsed, its parent.
    const auto selected = std::static_pointer_cast<TextRange>(editor->DOM()->selection()->createRange());
    ASSERT_FALSE(selected->htmlText().isEmpty());
    // The selection's start may lie on the border between paragraph and link. One character in,
    // after the "h" of "home", it is surely inside, and collapsing to the start leaves a position
    // whose parent is the link. This moves the range object only; the page's selection stays as it
    // was for Unlink.
    selected->moveStart(QStringLiteral("character"), 1);
    selected->collapse(true);
    EXPECT_EQ(selected->parentElement()->tagName(), QStringLiteral("A"));

    EXPECT_EQ(editor->QueryStatus(Cmd::Unlink), CmdStatus::Enabled);
    editor->ExecCommand(Cmd::Unlink);
    EXPECT_EQ(editor->DOM()->links().length(), 0);
}

// Properties on a link leaves the caret in it with nothing selected: the link command gives that
// link the new address and adds no text and no second link.
TEST_F(EditorCommandTest, HyperlinkWithTheCaretInALinkChangesThatLink) {
    auto editor = HtmlTest::editorWithHtml(QStringLiteral(
        "<html><body><p id=\"p\">Go <a id=\"a\" href=\"old.htm\">home</a> now</p></body></html>"));
    // With no text selected the command is normally Disabled, as in the plain paragraph of the
    // test above. The caret inside a link is the exception, because the link itself is the target.
    HtmlTest::placeCaret(*editor, HtmlTest::byId(*editor, QStringLiteral("a")));
    EXPECT_EQ(editor->DOM()->selection()->type(), QStringLiteral("None"));
    EXPECT_EQ(editor->QueryStatus(Cmd::Hyperlink), CmdStatus::Enabled);
    editor->ExecCommand(Cmd::Hyperlink, ExecOption::DontPromptUser, QStringLiteral("pages/new.htm"));
    // Comparing the paragraph's whole inner HTML covers several rules at once: the link keeps its
    // id and its text, the text around it is unchanged, and no second link appears.
    EXPECT_EQ(HtmlTest::byId(*editor, QStringLiteral("p"))->innerHTML(),
              QStringLiteral("Go <a id=\"a\" href=\"pages/new.htm\">home</a> now"));
}

// Reading the formats changes nothing, so it reports no display change (a refresh that reads
// them on every display change would otherwise run for ever); a command that changes the page
// does report one. Several statuses asked at once are the ones asked one by one.
TEST_F(EditorCommandTest, ReadsReportNoDisplayChangeAndStatusesComeTogether) {
    auto editor = HtmlTest::editorWithHtml(
        QStringLiteral("<html><body><p id=\"p\"><b>Some</b> text</p></body></html>"));
    // The spy is attached before the caret is placed, so that the report of that move is counted
    // and can be waited for.
    QSignalSpy changes(editor.get(), &HtmlEditor::DisplayChanged);
    HtmlTest::placeCaret(*editor, HtmlTest::byId(*editor, QStringLiteral("p")), true);
    // The page reports the caret's move on its own time, and its report may come after a round
    // trip to the page: the count starts once that report is in and a round trip brings no other.
    ASSERT_TRUE(HtmlTest::waitUntil([&] {
        // Settled means that at least one report has come and that a query plus event processing
        // adds none. If the count goes from 1 to 2 during the round trip, the check fails and is
        // tried again; if it stays at 1, the wait ends.
        const qsizetype before = changes.count();
        editor->QueryStatus(Cmd::Bold);
        QCoreApplication::processEvents();
        return before > 0 && changes.count() == before;
    }));
    changes.clear();
    for (const qint32 read : {Cmd::GetBlockFmt, Cmd::GetFontName, Cmd::GetFontSize, Cmd::GetForeColor,
                              Cmd::GetBackColor, Cmd::GetBlockFmtNames})
        editor->ExecCommand(read, ExecOption::DontPromptUser);
    // Reports are delivered through the event loop. Without this call a count of zero could just
    // mean that a report had not been delivered yet.
    QCoreApplication::processEvents();
    EXPECT_EQ(changes.count(), 0);
    // The counterpart to the zero above: it shows that the spy does hear a change, and it leaves
    // Italic latched for the status comparison that follows.
    editor->ExecCommand(Cmd::Italic);
    EXPECT_TRUE(HtmlTest::waitUntil([&] { return changes.count() > 0; }));

    // The list mixes different answers: a latched format, a table command with the caret outside a
    // table, and an unknown number. The combined query must return them in the order asked,
    // unknown ones included, so that callers can match them by position.
    const QList<qint32> commands{Cmd::Bold, Cmd::Italic, Cmd::Undo, Cmd::InsertRow, Cmd::Paste, 4999};
    QList<qint32> oneByOne;
    for (const qint32 command : commands)
        oneByOne.append(editor->QueryStatus(command));
    EXPECT_EQ(editor->QueryStatuses(commands), oneByOne);
    EXPECT_EQ(oneByOne.at(1), CmdStatus::Latched);
    EXPECT_EQ(oneByOne.at(5), CmdStatus::NotSupported);
}

// Each value set on the text must come back from the matching read command, though not always in
// the form it went in: the font size is given as a string and read as a number, the colour as
// "#ff8000" and read as an integer.
TEST_F(EditorCommandTest, FormatValuesAreReadBack) {
    auto editor =
        HtmlTest::editorWithHtml(QStringLiteral("<html><body><p id=\"p\">Some text</p></body></html>"));
    HtmlTest::placeCaret(*editor, HtmlTest::byId(*editor, QStringLiteral("p")), true);
    editor->ExecCommand(Cmd::SetFontSize, ExecOption::DontPromptUser, QStringLiteral("6"));
    editor->ExecCommand(Cmd::SetFontName, ExecOption::DontPromptUser, QStringLiteral("Arial"));
    editor->ExecCommand(Cmd::SetForeColor, ExecOption::DoDefault, QStringLiteral("#ff8000"));
    EXPECT_EQ(editor->ExecCommand(Cmd::GetFontSize, ExecOption::DontPromptUser).toInt(), 6);
    EXPECT_EQ(editor->ExecCommand(Cmd::GetFontName, ExecOption::DontPromptUser).toString(),
              QStringLiteral("Arial"));
    // The string has red ff, green 80 and blue 00. The integer holds them in reverse order, blue
    // highest: 00, 80, ff.
    EXPECT_EQ(editor->ExecCommand(Cmd::GetForeColor).toInt(), 0x0080ff); // red in the lowest byte
    EXPECT_EQ(editor->ExecCommand(Cmd::GetBlockFmt).toString(), QStringLiteral("Normal"));
    // Block formats are set and read by their display names, not by tag names, so the same string
    // has to work in both directions.
    editor->ExecCommand(Cmd::SetBlockFmt, ExecOption::DontPromptUser, QStringLiteral("Heading 2"));
    EXPECT_EQ(editor->ExecCommand(Cmd::GetBlockFmt).toString(), QStringLiteral("Heading 2"));
    const QStringList names = editor->ExecCommand(Cmd::GetBlockFmtNames).toStringList();
    EXPECT_TRUE(names.contains(QStringLiteral("Formatted")));
    EXPECT_TRUE(names.contains(QStringLiteral("Bulleted List")));
    // A size that is no HTML font size changes nothing.
    editor->ExecCommand(Cmd::SetFontSize, ExecOption::DontPromptUser, QStringLiteral("0"));
    EXPECT_EQ(editor->ExecCommand(Cmd::GetFontSize).toInt(), 6);
    EXPECT_TRUE(editor->DocumentHTML().contains(QStringLiteral("<font ")));
}

// Clicking an image selects it as an object instead of placing a caret. The test then keeps that
// one selection and runs positioning, layering, locking and deletion on it in turn, each step
// building on the state the last one left.
TEST_F(EditorCommandTest, AClickedImageIsAControlSelection) {
    auto editor = HtmlTest::editorWithHtml(QStringLiteral(
        "<html><body><p>Text <img id=\"i\" width=\"40\" height=\"30\" style=\"background:red\"> more</p>"
        "</body></html>"));
    // The handle is kept for the whole test: it identifies the selected element, reads its styles
    // after each command, and at the end shows what becomes of a handle when its element is
    // deleted.
    const ElementPtr image = HtmlTest::byId(*editor, QStringLiteral("i"));
    HtmlTest::click(*editor, image);
    const SelectionPtr selection = editor->DOM()->selection();
    ASSERT_TRUE(HtmlTest::waitUntil([&] { return selection->type() == QLatin1String("Control"); }));
    const RangePtr range = selection->createRange();
    ASSERT_TRUE(range->isControlRange());
    // Safe only after the assertion above: the static cast does no check of its own, and a text
    // range here would be read as the wrong type.
    const auto controls = std::static_pointer_cast<ControlRange>(range);
    ASSERT_EQ(controls->length(), 1);
    // The selection hands out its own handle for the image, so the two are compared as elements of
    // the page and not as pointers.
    EXPECT_TRUE(controls->item(0)->isSameElement(*image));

    // Absolute positioning and the layers work on the selected control.
    EXPECT_EQ(editor->QueryStatus(Cmd::MakeAbsolute), CmdStatus::Enabled);
    // Layer order applies to positioned elements, so this is Disabled until the image has been
    // made absolute.
    EXPECT_EQ(editor->QueryStatus(Cmd::BringToFront), CmdStatus::Disabled);
    editor->ExecCommand(Cmd::MakeAbsolute);
    EXPECT_EQ(editor->QueryStatus(Cmd::MakeAbsolute), CmdStatus::Latched);
    EXPECT_EQ(image->style(QStringLiteral("position")), QStringLiteral("absolute"));
    // The two text layers are told apart by the sign of the z-index: -1 puts the element below the
    // text, 1 above it.
    editor->ExecCommand(Cmd::SendBelowText);
    EXPECT_EQ(image->style(QStringLiteral("zIndex")), QStringLiteral("-1"));
    EXPECT_EQ(editor->QueryStatus(Cmd::SendBelowText), CmdStatus::Latched);
    editor->ExecCommand(Cmd::BringAboveText);
    EXPECT_EQ(image->style(QStringLiteral("zIndex")), QStringLiteral("1"));
    editor->ExecCommand(Cmd::LockElement);
    EXPECT_EQ(editor->QueryStatus(Cmd::LockElement), CmdStatus::Latched);

    // Delete removes the selected control.
    editor->ExecCommand(Cmd::Delete);
    // The handle outlives its element. It has to report itself invalid once the element is gone,
    // so holders can check before using it.
    EXPECT_FALSE(image->isValid());
    EXPECT_EQ(editor->DOM()->images().length(), 0);
}

TEST_F(EditorCommandTest, CutCopyAndPasteGoThroughTheClipboard) {
    auto editor =
        HtmlTest::editorWithHtml(QStringLiteral("<html><body><p id=\"p\">Hello world</p></body></html>"));
    // The clipboard is shared beyond this editor. Text left over from earlier would make Paste
    // available and break the check for Disabled below.
    QGuiApplication::clipboard()->clear();
    HtmlTest::placeCaret(*editor, HtmlTest::byId(*editor, QStringLiteral("p")));
    EXPECT_EQ(editor->QueryStatus(Cmd::Copy), CmdStatus::Disabled);  // nothing selected
    EXPECT_EQ(editor->QueryStatus(Cmd::Paste), CmdStatus::Disabled); // nothing to paste
    const TextRangePtr range = editor->DOM()->body()->createTextRange();
    ASSERT_TRUE(range->findText(QStringLiteral("world")));
    range->select();
    EXPECT_EQ(editor->QueryStatus(Cmd::Copy), CmdStatus::Enabled);
    editor->ExecCommand(Cmd::Copy);
    // Copying reaches the application's clipboard with a delay. Waiting here, before Cut, also
    // keeps the two apart: Cut puts the same word there, so a copy that did nothing could no
    // longer be noticed afterwards.
    ASSERT_TRUE(
        HtmlTest::waitUntil([] { return QGuiApplication::clipboard()->text() == QLatin1String("world"); }));
    // Copy left the selection standing, so Cut still has "world" to remove. What remains is
    // "Hello" and perhaps a blank, hence the trimming in the check.
    editor->ExecCommand(Cmd::Cut);
    ASSERT_TRUE(HtmlTest::waitUntil([&] {
        return HtmlTest::byId(*editor, QStringLiteral("p"))->innerText().trimmed() == QLatin1String("Hello");
    }));
    HtmlTest::placeCaret(*editor, HtmlTest::byId(*editor, QStringLiteral("p")));
    EXPECT_EQ(editor->QueryStatus(Cmd::Paste), CmdStatus::Enabled);
    editor->ExecCommand(Cmd::Paste);
    EXPECT_TRUE(HtmlTest::waitUntil([&] {
        // The caret was put at the start of the paragraph, so the pasted word comes before the
        // remaining text.
        return HtmlTest::byId(*editor, QStringLiteral("p"))->innerText().trimmed() ==
               QLatin1String("worldHello");
    }));
}

TEST_F(EditorCommandTest, DraggedPositionedElementsSnapToTheGrid) {
    auto editor = HtmlTest::editorWithHtml(QStringLiteral(
        "<html><body><div id=\"box\" style=\"position: absolute; left: 13px; top: 17px; width: 60px; "
        "height: 40px; background: #ccc\">box</div></body></html>"));
    editor->setSnapToGrid(true);
    editor->setSnapToGridX(20);
    editor->setSnapToGridY(25);
    const ElementPtr box = HtmlTest::byId(*editor, QStringLiteral("box"));
    // The box covers 13 to 73 across and 17 to 57 down, so the point 40, 35 is well inside it.
    // Checking this first makes sure that the press below really hits the box.
    EXPECT_TRUE(editor->DOM()->elementFromPoint(40, 35)->isSameElement(*box));
    // The web view passes its input to an inner widget, its focus proxy. Mouse and key events have
    // to be sent there; the view itself would not hand them to the page.
    QWidget* target = editor->view()->focusProxy();
    const auto send = [&](QEvent::Type type, QPointF at, Qt::MouseButton button, Qt::MouseButtons buttons) {
        // Qt separates the button that caused an event from the buttons held during it. A move
        // therefore has no causing button but the left one held, and a release has the left one as
        // cause and none held.
        QMouseEvent event(type, at, target->mapToGlobal(at), button, buttons, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &event);
    };
    send(QEvent::MouseButtonPress, QPointF(40, 35), Qt::LeftButton, Qt::LeftButton);
    // Five steps of 10 and 7 pixels lead from 40, 35 to 90, 70, the point of the release. The
    // moves come one by one, as in a real drag.
    for (int step = 1; step <= 5; ++step)
        send(QEvent::MouseMove, QPointF(40 + step * 10, 35 + step * 7), Qt::NoButton, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, QPointF(90, 70), Qt::LeftButton, Qt::NoButton);
    // Moved by 50 and 35 pixels, from 13 and 17: 63 and 52 land on 60 and 50.
    ASSERT_TRUE(
        HtmlTest::waitUntil([&] { return box->style(QStringLiteral("left")) == QLatin1String("60px"); }));
    EXPECT_EQ(box->style(QStringLiteral("top")), QStringLiteral("50px"));
}

TEST_F(EditorCommandTest, LayerOrderAmongPositionedElements) {
    auto editor = HtmlTest::editorWithHtml(
        QStringLiteral("<html><body><div id=\"x\" style=\"position: absolute; z-index: 1\">x</div>"
                       "<div id=\"y\" style=\"position: absolute; z-index: 2\">y</div>"
                       "<div id=\"z\" style=\"position: absolute; z-index: 3\">z</div></body></html>"));
    // Looks the element up anew at each call and returns its z-index as a string, so three of them
    // can be joined and compared in one go.
    const auto z = [&](const char* id) {
        return HtmlTest::byId(*editor, QString::fromLatin1(id))->style(QStringLiteral("zIndex"));
    };
    // Selects the element directly, without a click. The four commands that follow all act on this
    // selection, each starting from the order the one before it left.
    HtmlTest::byId(*editor, QStringLiteral("x"))->createControlRange()->select();
    editor->ExecCommand(Cmd::BringToFront);
    // The names are joined from back to front, so "123" states both the order and that the indices
    // stay 1 to 3 without gaps. From x 1, y 2, z 3, bringing x to the front gives y 1, z 2, x 3.
    EXPECT_EQ(z("y") + z("z") + z("x"), QStringLiteral("123"));
    editor->ExecCommand(Cmd::SendBackward);
    // One step back changes places with the next lower element only: x goes from 3 to 2 and z from
    // 2 to 3, while y stays at 1.
    EXPECT_EQ(z("y") + z("x") + z("z"), QStringLiteral("123"));
    editor->ExecCommand(Cmd::SendToBack);
    EXPECT_EQ(z("x") + z("y") + z("z"), QStringLiteral("123"));
    editor->ExecCommand(Cmd::BringForward);
    EXPECT_EQ(z("y") + z("x") + z("z"), QStringLiteral("123"));
}

// The exact markup inside the body, as the page writes it out. The undo tests compare these
// strings, because a difference in blanks, attributes or line breaks would not show in shape().
QString bodyHtml(HtmlEditor& editor) {
    return editor.DOM()->body()->innerHTML();
}

// Selects the named cell and the start of the one after it in reading order. The one extra
// character is what carries the selection over the cell boundary, so the cell named must not be
// the last.
void selectCells(HtmlEditor& editor, const char* from) {
    const TextRangePtr range = editor.DOM()->body()->createTextRange();
    range->moveToElementText(HtmlTest::byId(editor, QString::fromLatin1(from)));
    range->moveEnd(QStringLiteral("character"), 1);
    range->select();
}

// Each table command must be recorded as a single step: one Undo has to bring back the exact
// earlier HTML, and one Redo the exact later one. A command recorded in several steps would stop
// at a state in between.
TEST_F(EditorCommandTest, TableCommandsUndoAndRedoAsOneStep) {
    // Laid out as in a file, with line breaks between the rows.
    const QString page = QStringLiteral(
        "<html><body><p id=\"before\">Before the table</p><table id=\"t\" border=\"1\">\n<tr><td "
        "id=\"a\">a</td>"
        "<td id=\"b\">b</td></tr>\n<tr><td id=\"c\">c</td><td id=\"d\">d</td></tr>\n</table>\n<p>After</p>"
        "</body></html>");
    const QString merged =
        QStringLiteral("<html><body><p>x</p><table id=\"t\"><tr><td id=\"w\" colspan=\"2\">wide</td></tr>"
                       "<tr><td id=\"x\">x</td><td>y</td></tr></table><p>y</p></body></html>");
    const QString oneRow = QStringLiteral(
        "<html><body><p>x</p>\n<table id=\"t\"><tr><td id=\"a\">a</td></tr></table>\n<p>y</p></body></html>");
    struct Case {
        const char* name;
        // A reference to one of the strings above, which therefore have to outlive the list. The
        // cases can then share pages, and the last one is recognised by comparing its page with
        // oneRow.
        const QString& page;
        const char* caretIn;
        bool selectToNext;
        qint32 command;
        const char* expected;
    };
    const Case cases[] = {
        {"insert row", page, "c", false, Cmd::InsertRow, "a|b/_|_/c|d"},
        {"insert column", page, "b", false, Cmd::InsertCol, "a|_|b/c|_|d"},
        {"insert cell", page, "d", false, Cmd::InsertCell, "a|b/c|_|d"},
        {"delete row", page, "a", false, Cmd::DeleteRows, "c|d"},
        {"delete column", page, "b", false, Cmd::DeleteCols, "a/c"},
        {"delete cell", page, "c", false, Cmd::DeleteCells, "a|b/d"},
        {"merge cells", page, "a", true, Cmd::MergeCells, "ab*2/c|d"},
        {"split cell", merged, "w", false, Cmd::SplitCell, "wide|_/x|y"},
        {"delete the last row", oneRow, "a", false, Cmd::DeleteRows, "(no table)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto editor = HtmlTest::editorWithHtml(c.page);
        if (c.selectToNext)
            selectCells(*editor, c.caretIn);
        else
            HtmlTest::placeCaret(*editor, HtmlTest::byId(*editor, QString::fromLatin1(c.caretIn)));
        // Taken from the loaded page, not from the source string, because the parser may have
        // completed the markup, as with a missing tbody.
        const QString before = bodyHtml(*editor);
        const QString beforeShape = shape(*editor);
        editor->ExecCommand(c.command);
        EXPECT_EQ(shape(*editor), QString::fromLatin1(c.expected));
        const QString after = bodyHtml(*editor);
        if (c.page == oneRow) {
            // The engine's removal leaves one of the two line breaks that stood around the table.
            EXPECT_EQ(after, QStringLiteral("<p>x</p>\n<p>y</p>"));
        }
        ASSERT_EQ(editor->QueryStatus(Cmd::Undo), CmdStatus::Enabled);
        editor->ExecCommand(Cmd::Undo);
        EXPECT_EQ(bodyHtml(*editor), before);
        EXPECT_EQ(shape(*editor), beforeShape);
        ASSERT_EQ(editor->QueryStatus(Cmd::Redo), CmdStatus::Enabled);
        editor->ExecCommand(Cmd::Redo);
        EXPECT_EQ(bodyHtml(*editor), after);
        // After Redo the step must be back on the undo side of the history, ready to be taken back
        // again.
        EXPECT_EQ(editor->QueryStatus(Cmd::Undo), CmdStatus::Enabled);
    }
}

// Where the table stands must not matter: the page changes by the new row only, and Undo takes
// back exactly that. Inside an inline element the change is made in place, where the engine's
// replacement would move the table out of the element, and so cannot be undone there.
TEST_F(EditorCommandTest, TableCommandsChangeOnlyTheTableWhereverItStands) {
    // What the engine might tidy away: a caption, a comment, text between rows, a form field and a
    // font the surrounding style already gives.
    const QString table = QStringLiteral(
        "<table id=\"t\" style=\"color: red;\"><caption>Prices</caption><tbody>\n<tr><td id=\"a\">a<!-- note "
        "--></td>"
        "<td><font face=\"Arial\">b</font> <input name=\"q\" value=\"v\"></td></tr>\n</tbody></table>");
    // The same table with one row added directly before the caret's row. Each new cell holds a
    // line break element, and everything else, from the comment to the blank between font and
    // input, must be unchanged to the character.
    const QString inserted =
        QStringLiteral("<table id=\"t\" style=\"color: "
                       "red;\"><caption>Prices</caption><tbody>\n<tr><td><br></td><td><br></td></tr>"
                       "<tr><td id=\"a\">a<!-- note --></td><td><font face=\"Arial\">b</font> <input "
                       "name=\"q\" value=\"v\"></td>"
                       "</tr>\n</tbody></table>");
    struct Case {
        const char* page;
        bool undoable;
    };
    // The contexts differ in what surrounds the table at %1. Standing in the body, a div or
    // another table's cell, the change can be undone; inside a font or b element it is made in
    // place and only the result is checked.
    const Case cases[] = {
        {"%1", true},
        {"<p>Before</p>%1", true},
        {"%1<p>After</p>", true},
        {"<div style=\"font-family: Arial; color: blue;\">%1</div>", true},
        {"<div style=\"font-family: Arial;\"><table><tbody><tr><td>cell%1</td></tr></tbody></table></div>",
         true},
        {"<font face=\"Arial\">%1</font>", false},
        {"<p>x</p><font face=\"Arial\">%1</font><p>y</p>", false},
        {"<b>bold %1</b>", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page);
        const QString page = QString::fromLatin1(c.page);
        auto editor =
            HtmlTest::editorWithHtml(QStringLiteral("<html><body>%1</body></html>").arg(page.arg(table)));
        // The page must survive loading unchanged, or a later difference could not be blamed on
        // the command. This is why the table is written with its tbody already in place.
        ASSERT_EQ(bodyHtml(*editor), page.arg(table));
        HtmlTest::placeCaret(*editor, HtmlTest::byId(*editor, QStringLiteral("a")));
        editor->ExecCommand(Cmd::InsertRow);
        EXPECT_EQ(bodyHtml(*editor), page.arg(inserted));
        if (!c.undoable)
            continue;
        editor->ExecCommand(Cmd::Undo);
        EXPECT_EQ(bodyHtml(*editor), page.arg(table));
        editor->ExecCommand(Cmd::Redo);
        EXPECT_EQ(bodyHtml(*editor), page.arg(inserted));
    }
}

// Removing the table that ends its block is a change in place: the engine's removal would leave
// a line break of its own there.
TEST_F(EditorCommandTest, RemovingTheTableThatEndsItsBlockAddsNothing) {
    // With a single row, deleting the rows at the caret deletes the whole table.
    const QString table =
        QStringLiteral("<table id=\"t\"><tbody><tr><td id=\"a\">a</td></tr></tbody></table>");
    for (const char* context : {"%1", "<p>x</p>%1", "<div style=\"color: blue;\">%1</div>"}) {
        SCOPED_TRACE(context);
        const QString page = QString::fromLatin1(context);
        auto editor =
            HtmlTest::editorWithHtml(QStringLiteral("<html><body>%1</body></html>").arg(page.arg(table)));
        HtmlTest::placeCaret(*editor, HtmlTest::byId(*editor, QStringLiteral("a")));
        editor->ExecCommand(Cmd::DeleteRows);
        // The expected page is the context with nothing in the table's place: "<p>x</p>%1" has to
        // come out as "<p>x</p>", without an added break or an empty paragraph.
        EXPECT_EQ(bodyHtml(*editor), page.arg(QString()));
    }
}

// Typing is recorded by the engine and the deleted row by a table command, yet both must share one
// history. The test stores the HTML after each stage and then walks back and forth through those
// stages.
TEST_F(EditorCommandTest, UndoAndRedoKeepTheOrderOfTypingAndTableCommands) {
    auto editor = HtmlTest::editorWithHtml(tablePage);
    const QString start = bodyHtml(*editor);
    QSignalSpy keyUp(editor.get(), &HtmlView::onkeyup);
    HtmlTest::click(*editor, HtmlTest::byId(*editor, QStringLiteral("c")));
    QWidget* input = editor->view()->focusProxy();
    // A click lands somewhere in the cell's text. End puts the caret behind it, so that the typed
    // letters give "cxy" wherever the click fell.
    QTest::keyClick(input, Qt::Key_End);
    QTest::keyClicks(input, QStringLiteral("xy"));
    // Keys are handled by the page asynchronously. Three key releases, for End, x and y, mean that
    // the typing has been processed.
    ASSERT_TRUE(HtmlTest::waitUntil([&] { return keyUp.count() >= 3; }));
    ASSERT_EQ(shape(*editor), QStringLiteral("a|b/cxy|d"));
    const QString typed = bodyHtml(*editor);

    editor->ExecCommand(Cmd::DeleteRows);
    ASSERT_EQ(shape(*editor), QStringLiteral("a|b"));
    const QString deleted = bodyHtml(*editor);

    editor->ExecCommand(Cmd::Undo);
    EXPECT_EQ(bodyHtml(*editor), typed);
    // The two letters were typed in one go and count as one step, so a single Undo leads back to
    // the page as it was loaded.
    editor->ExecCommand(Cmd::Undo);
    EXPECT_EQ(bodyHtml(*editor), start);
    editor->ExecCommand(Cmd::Redo);
    EXPECT_EQ(bodyHtml(*editor), typed);
    editor->ExecCommand(Cmd::Redo);
    EXPECT_EQ(bodyHtml(*editor), deleted);

    // The engine's own shortcut walks the same history.
    editor->view()->setFocus();
    // At this point the row is deleted again by Redo, so the shortcut has to restore it and end at
    // the typed state.
    QTest::keyClick(input, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(HtmlTest::waitUntil([&] { return bodyHtml(*editor) == typed; }));
}

// What a dialog pastes at the selection: the page holds exactly the HTML pasted in place (blanks,
// scripts, handlers and server blocks as they were built), and Undo and Redo take the paste back
// and forth as one step. A block pasted into a paragraph stands after it, as the page reads when
// it is opened again.
TEST_F(EditorCommandTest, APasteAtTheSelectionIsOneStepOfUndoAndKeepsItsHtml) {
    struct Case {
        const char* page;
        const char* select; // the text replaced by the paste
        const char* html;
        const char* expected;
    };
    // The cases pick HTML that an editor might tidy. In the second, the pasted text ends in a
    // blank and the text behind it starts with one, and both must remain. In the last, a form
    // cannot stand in a paragraph, so "put it " keeps its paragraph and the form follows it.
    const Case cases[] = {
        {"<p id=\"x\">one two</p>", "two", "<i>2</i>", "<p id=\"x\">one <i>2</i></p>"},
        {"<p id=\"x\">one two three</p>", "two", "a <b>bold</b> word ",
         "<p id=\"x\">one a <b>bold</b> word  three</p>"},
        {"<div><p>put it here</p></div><p>after</p>", "here",
         "<img src=\"a.gif\" onmouseover=\"swap(this)\" alt=\"a  b\">",
         "<div><p>put it <img src=\"a.gif\" onmouseover=\"swap(this)\" alt=\"a  b\"></p></div><p>after</p>"},
        {"<p>put it here</p>", "here", "<script language=\"JavaScript\">var a = 1;</script>",
         "<p>put it <script language=\"JavaScript\">var a = 1;</script></p>"},
        {"<p>put it here</p>", "here", "<%Response.Write(\"<b>hi</b>\")%>",
         "<p>put it <%Response.Write(\"<b>hi</b>\")%></p>"},
        {"<ul><li>item one</li></ul>", "one", "<a name=\"mark\"></a>",
         "<ul><li>item <a name=\"mark\"></a></li></ul>"},
        {"<table><tbody><tr><td>cell text</td></tr></tbody></table>", "text", "<hr width=\"50%\">",
         "<table><tbody><tr><td>cell <hr width=\"50%\"></td></tr></tbody></table>"},
        {"text in the body", "body", "<marquee>moving  text</marquee>",
         "text in the <marquee>moving  text</marquee>"},
        {"<p>put it here</p><p>next</p>", "here", "<form action=\"\" method=\"post\"><p>&nbsp;</p></form>",
         "<p>put it </p><form action=\"\" method=\"post\"><p>&nbsp;</p></form><p>next</p>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.html);
        auto editor = HtmlTest::editorWithHtml(
            QStringLiteral("<html><body>%1</body></html>").arg(QString::fromLatin1(c.page)));
        const TextRangePtr range = editor->DOM()->body()->createTextRange();
        ASSERT_TRUE(range->findText(QString::fromLatin1(c.select)));
        range->select();
        const QString before = bodyHtml(*editor);
        // The paste goes through a range newly made from the page's selection, as a dialog would
        // get it, and not through the range that did the search.
        std::dynamic_pointer_cast<TextRange>(editor->DOM()->selection()->createRange())
            ->pasteHTML(QString::fromLatin1(c.html));
        const QString after = bodyHtml(*editor);
        EXPECT_EQ(after, QString::fromLatin1(c.expected));
        ASSERT_EQ(editor->QueryStatus(Cmd::Undo), CmdStatus::Enabled);
        editor->ExecCommand(Cmd::Undo);
        EXPECT_EQ(bodyHtml(*editor), before);
        ASSERT_EQ(editor->QueryStatus(Cmd::Redo), CmdStatus::Enabled);
        editor->ExecCommand(Cmd::Redo);
        EXPECT_EQ(bodyHtml(*editor), after);
    }
}

// The elements the program holds beside a paste stay the page's elements after it, and after Undo
// and Redo take it back and forth, whether the paste stands in the paragraph or ends it.
TEST_F(EditorCommandTest, ElementsBesideAPasteStayKnown) {
    // The image can stand inside a paragraph. The rule cannot, so pasting it ends the paragraph;
    // this covers both ways a paste changes the page around it.
    for (const char* html : {"<img src=\"a.gif\">", "<hr>"}) {
        SCOPED_TRACE(html);
        auto editor = HtmlTest::editorWithHtml(QStringLiteral(
            "<html><body><p id=\"p\"><b id=\"b\">bold</b> text here</p><p>next</p></body></html>"));
        // Both handles are taken before the paste and not looked up again. They would go stale if
        // the paste or its Undo rebuilt the paragraph from HTML without keeping track of the
        // elements.
        const ElementPtr bold = HtmlTest::byId(*editor, QStringLiteral("b"));
        const ElementPtr paragraph = HtmlTest::byId(*editor, QStringLiteral("p"));
        const TextRangePtr range = editor->DOM()->body()->createTextRange();
        ASSERT_TRUE(range->findText(QStringLiteral("here")));
        range->select();
        std::dynamic_pointer_cast<TextRange>(editor->DOM()->selection()->createRange())
            ->pasteHTML(QString::fromLatin1(html));
        // Step 0 stands for no command: the first round checks the state right after the paste,
        // the next two after Undo and after Redo.
        for (const qint32 step : {0, Cmd::Undo, Cmd::Redo}) {
            if (step)
                editor->ExecCommand(step);
            EXPECT_EQ(bold->innerText(), QStringLiteral("bold")) << step;
            EXPECT_TRUE(paragraph->contains(bold)) << step;
        }
    }
}

// Typing, a paste, typing: Undo takes them back in the reverse order, Redo brings them again.
TEST_F(EditorCommandTest, UndoKeepsTheOrderOfTypingAndPastes) {
    auto editor = HtmlTest::editorWithHtml(QStringLiteral("<html><body><p id=\"p\">start</p></body></html>"));
    const QString start = bodyHtml(*editor);
    QSignalSpy keyUp(editor.get(), &HtmlView::onkeyup);
    HtmlTest::click(*editor, HtmlTest::byId(*editor, QStringLiteral("p")));
    QWidget* input = editor->view()->focusProxy();
    QTest::keyClick(input, Qt::Key_End);
    QTest::keyClicks(input, QStringLiteral(" ab"));
    // End, the blank, a and b make four key releases. The spy is not cleared, so after two more
    // letters the later wait counts up to six.
    ASSERT_TRUE(HtmlTest::waitUntil([&] { return keyUp.count() >= 4; }));
    const QString typed = bodyHtml(*editor);
    ASSERT_EQ(typed, QStringLiteral("<p id=\"p\">start ab</p>"));

    std::dynamic_pointer_cast<TextRange>(editor->DOM()->selection()->createRange())
        ->pasteHTML(QStringLiteral("<img src=\"x.gif\">"));
    const QString pasted = bodyHtml(*editor);
    ASSERT_EQ(pasted, QStringLiteral("<p id=\"p\">start ab<img src=\"x.gif\"></p>"));
    // The caret stands after the paste: typing goes on behind it.
    QTest::keyClicks(input, QStringLiteral("cd"));
    ASSERT_TRUE(HtmlTest::waitUntil([&] { return keyUp.count() >= 6; }));
    const QString more = bodyHtml(*editor);
    EXPECT_EQ(more, QStringLiteral("<p id=\"p\">start ab<img src=\"x.gif\">cd</p>"));

    // Three Undos for three stages: "cd" goes first, then the image, then " ab". The paste in
    // between keeps the two runs of typing apart as separate steps.
    for (const QString& expected : {pasted, typed, start}) {
        editor->ExecCommand(Cmd::Undo);
        EXPECT_EQ(bodyHtml(*editor), expected);
    }
    for (const QString& expected : {typed, pasted, more}) {
        editor->ExecCommand(Cmd::Redo);
        EXPECT_EQ(bodyHtml(*editor), expected);
    }
}

// Tab in a table cell goes to the next cell, Shift+Tab to the one before; the table's last cell
// keeps the caret, and a nested table's cells are a table of their own.
TEST_F(EditorCommandTest, TabMovesBetweenTheCellsOfATable) {
    // The nested table sits in cell b, and the second row has c alone. Moving on from b must
    // therefore pass over n, and c is the end of the outer table.
    auto editor = HtmlTest::editorWithHtml(QStringLiteral(
        "<html><body><table><tr><td id=\"a\">a</td><td id=\"b\">b<table><tr><td id=\"n\">n</td></tr>"
        "</table></td></tr><tr><td id=\"c\">c</td></tr></table></body></html>"));
    const QString start = bodyHtml(*editor);
    HtmlTest::click(*editor, HtmlTest::byId(*editor, QStringLiteral("a")));
    QWidget* input = editor->view()->focusProxy();
    // Names the cell by the element around the caret. The dynamic cast gives null if an object and
    // not text is selected, and the result is then an empty string, which matches no cell.
    const auto caretCell = [&] {
        const TextRangePtr range =
            std::dynamic_pointer_cast<TextRange>(editor->DOM()->selection()->createRange());
        const ElementPtr at = range ? range->parentElement() : nullptr;
        return at ? at->id() : QString();
    };
    ASSERT_TRUE(HtmlTest::waitUntil([&] { return caretCell() == QStringLiteral("a"); }));
    const struct {
        Qt::KeyboardModifiers modifiers;
        const char* cell;
    } steps[] = {
        {Qt::NoModifier, "b"},    {Qt::NoModifier, "c"},    {Qt::NoModifier, "c"},
        {Qt::ShiftModifier, "b"}, {Qt::ShiftModifier, "a"}, {Qt::ShiftModifier, "a"},
    };
    for (const auto& step : steps) {
        QTest::keyClick(input, Qt::Key_Tab, step.modifiers);
        EXPECT_TRUE(HtmlTest::waitUntil([&] { return caretCell() == QString::fromLatin1(step.cell); }))
            << step.cell << " is not " << caretCell().toStdString();
        // Tab is also Qt's key for moving the keyboard focus between widgets. The focus has to
        // stay on the page's input widget, or the next key would go elsewhere.
        EXPECT_EQ(QApplication::focusWidget(), input);
    }
    // Moving about must leave no trace in the page: no tab character typed and no row added at the
    // last cell.
    EXPECT_EQ(bodyHtml(*editor), start);
}

} // namespace
