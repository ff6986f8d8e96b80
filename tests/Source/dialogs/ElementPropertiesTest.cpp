// The Properties command on a real page in the real main window: the entry point each element
// reaches, through View > Properties and the context menu's Properties.
#include "dialogs/common/ElementProperties.h"
#include "ElementDialogFixture.h"
#include "Platform/ComError.h"
#include "Platform/Html/Element.h"
#include "Platform/Ui/CommandBand.h"
#include "Platform/Ui/CommandBar.h"
#include "Platform/Ui/CommandTool.h"
#include "core/BarTools.h"
#include "core/ToolIds.h"
#include "editor/SelectedElement.h"
#include "editor/frmDocument.h"
#include "mainwindow/PaneState.h"
#include "mainwindow/frmMDIMain.h"
#include "project/ProjectItems.h"
#include "support/ToolPrinting.h"

#include <QAction>
#include <QMenu>
#include <QStringList>
#include <gtest/gtest.h>
#include <map>

namespace Tool = TamselCore::Tool;
using TamselCore::ToolOf;
using TamselDialogs::PropertiesEntry;
using TamselDialogs::PropertiesHandler;
using TamselDialogs::PropertiesRequest;
using TamselEditor::GetDialogMode;
using TamselEditor::SelectedElement;
using TamselEditor::SetDialogMode;

namespace {

// SetUp walks this map to replace the handlers, so it is more than a list of names: an entry point
// that is not listed here would keep its real handler and could open a dialog in the middle of a
// test.
const std::map<PropertiesEntry, const char*> kEntryNames{
    {PropertiesEntry::Link, "Link"},         {PropertiesEntry::MergeVariable, "MergeVariable"},
    {PropertiesEntry::Bookmark, "Bookmark"}, {PropertiesEntry::Page, "Page"},
    {PropertiesEntry::Form, "Form"},         {PropertiesEntry::Line, "Line"},
    {PropertiesEntry::Image, "Image"},       {PropertiesEntry::FormField, "FormField"},
    {PropertiesEntry::Marquee, "Marquee"},   {PropertiesEntry::Table, "Table"},
    {PropertiesEntry::Applet, "Applet"},     {PropertiesEntry::ActiveX, "ActiveX"},
};

// Each id names one case. The anchors differ in what decides their kind: an href, the type
// CVMERGE, a name, or nothing. The two images differ in that picture has both src and dynsrc,
// while video has dynsrc alone. The bold elements inside a paragraph and inside a cell test the
// climb to an enclosing element.
constexpr const char* kPage = R"(<html><body>
<p id=para>plain <b id=loose>bold</b></p>
<a id=link href="page2.htm#top">go</a>
<a id=merge type="CVMERGE" href="page2.htm">merged</a>
<a id=named name="top">here</a>
<a id=bare>nothing</a>
<form id=form><input id=check type=checkbox><input id=secret type=password><input id=send type=Submit>
<input id=button type=button><select id=list><option>1</option></select><textarea id=area>t</textarea></form>
<hr id=line>
<img id=picture src="media/sun.gif" dynsrc="media/clip.avi"><img id=video dynsrc="media/clip.avi">
<marquee id=marquee>moving</marquee>
<table id=table><tr id=row><td id=cell><b id=inbold>x</b></td><th id=head>h</th></tr></table>
<div id=div>d</div><span id=span>s</span>
<applet id=applet code="A.class"></applet><object id=object></object>
</body></html>)";

// The fixture swaps each listed entry point for a recorder before a test and puts the old ones
// back afterwards. Tests choose Properties through properties() and then read calls.
class ElementPropertiesTest : public ElementDialogTesting::ElementDialogTest {
protected:
    void SetUp() override {
        // The base class goes first here and last in TearDown, so the handlers are swapped only
        // while its setup is in place.
        ElementDialogTest::SetUp();
        // Every entry point records what it was given instead of opening its dialog.
        for (const auto& [entry, name] : kEntryNames)
            m_saved[entry] =
                TamselDialogs::SetPropertiesHandler(entry, [this, name](const PropertiesRequest& r) {
                    // The four strings are filled in by a single call, and the mode, a number,
                    // takes the remaining %5 in a second one. A request without a tool is written
                    // as "-".
                    calls << QStringLiteral("%1 %2 %3 %4 mode %5")
                                 .arg(QLatin1String(name), r.tag, r.element->id(),
                                      r.tool ? TamselTest::toolText(*r.tool) : QStringLiteral("-"))
                                 .arg(GetDialogMode());
                    // The name is added only when there is one, so the anchor named top ends in
                    // "name top" and the bare anchor in the mode.
                    if (!r.name.isEmpty())
                        calls.last() += QStringLiteral(" name ") + r.name;
                });
    }
    void TearDown() override {
        // The recorders hold a pointer to this fixture, and the handlers are kept outside it.
        // Without this step a later call would reach an object that is already gone.
        for (auto& [entry, handler] : m_saved)
            TamselDialogs::SetPropertiesHandler(entry, std::move(handler));
        ElementDialogTest::TearDown();
    }

    // Opens the View menu or the context menu as the user does and chooses Properties.
    void properties(TamselCore::ToolId tool) {
        Platform::Ui::CommandBand& view = window->barMain->band(QStringLiteral("mnuView"));
        if (tool == Tool::Properties) {
            // The menu is never really opened, so the signal that comes before opening is sent by
            // hand; the tool is then triggered as a click would do.
            emit view.menu()->aboutToShow();
            ToolOf(view, Tool::Properties).action()->trigger();
            return;
        }
        // The context menu is set up for the current selection first, and only then is its own
        // Properties tool triggered.
        window->SetContextMenu(false);
        ToolOf(window->barMain->band(QStringLiteral("mnuContext")), Tool::ContextProperties)
            .action()
            ->trigger();
    }

    // There is one text per handler call, in order. The tests join them with semicolons, so a
    // command that reached two handlers would fail the comparison.
    QStringList calls;

private:
    // The handlers that SetPropertiesHandler gave back when they were replaced, kept for TearDown.
    std::map<PropertiesEntry, PropertiesHandler> m_saved;
};

TEST_F(ElementPropertiesTest, EachElementReachesItsEntryPointInEditMode) {
    TamselEditor::frmDocument& page = openHome(kPage);
    TamselMainWindow::PaneState::SetFocusPane(TamselMainWindow::PaneState::Editor);
    // What the entry point is given: its name, the tag and id, the tool ("-" for none), the mode.
    const struct {
        const char* id;
        QString call;
    } cases[] = {
        {"link", "Link A link - mode 2"},
        {"merge", "MergeVariable A merge - mode 2"},
        {"named", "Bookmark A named - mode 2 name top"},
        {"bare", "Bookmark A bare - mode 2"},
        {"para", "Page HTML  - mode 2"},
        {"loose", "Page HTML  - mode 2"},
        {"form", "Form FORM form - mode 2"},
        {"check", "FormField INPUT check " + TamselTest::toolText(Tool::InsertCheckBox) + " mode 2"},
        {"secret", "FormField INPUT secret " + TamselTest::toolText(Tool::InsertTextBox) + " mode 2"},
        {"send", "FormField INPUT send " + TamselTest::toolText(Tool::InsertCommandButton) + " mode 2"},
        {"button", "FormField INPUT button - mode 2"},
        {"list", "FormField SELECT list " + TamselTest::toolText(Tool::InsertListBox) + " mode 2"},
        {"area", "FormField TEXTAREA area " + TamselTest::toolText(Tool::InsertScrollingTextBox) + " mode 2"},
        {"line", "Line HR line - mode 2"},
        {"picture", "Image IMG picture " + TamselTest::toolText(Tool::InsertImage) + " mode 2"},
        {"video", "Image IMG video " + TamselTest::toolText(Tool::InsertVideo) + " mode 2"},
        {"marquee", "Marquee MARQUEE marquee - mode 2"},
        {"table", "Table TABLE table - mode 2"},
        {"row", "Table TABLE table - mode 2"},
        {"cell", "Table TD cell - mode 2"},
        {"inbold", "Table TD cell - mode 2"},
        {"head", "Table TH head - mode 2"},
        {"applet", "Applet APPLET applet - mode 2"},
        {"object", "ActiveX OBJECT object - mode 2"},
        // Without a dialog of its own an element stands for the page.
        {"div", "Page DIV div - mode 2"},
        {"span", "Page SPAN span - mode 2"},
    };
    // Both menus have to give the same result, so each row runs once for each of them.
    for (const TamselCore::ToolId tool : {Tool::Properties, Tool::ContextProperties}) {
        for (const auto& c : cases) {
            SelectedElement() = HtmlTest::byId(*page.docDHTMLEditor, QString::fromLatin1(c.id));
            ASSERT_TRUE(SelectedElement()) << c.id;
            // Starting from insert mode makes the later check mean something: the 2 can only come
            // from the command itself.
            SetDialogMode(1);
            // Cleared for each row, because the comparison below takes the whole list.
            calls.clear();
            properties(tool);
            EXPECT_EQ(calls.join(QLatin1Char(';')).toStdString(), c.call.toStdString())
                << c.id << " " << tool;
            // The mode is edit before the tag is looked at, also where nothing opens.
            EXPECT_EQ(GetDialogMode(), 2) << c.id;
        }
    }
    // Checked once at the end: none of the commands above may have logged an error on the way.
    EXPECT_TRUE(errorLog().isEmpty()) << errorLog().toStdString();
}

// With a page in the Normal view Properties takes the element at the caret when none is selected;
// without a current page there is nothing to act on, with or without a selected element.
TEST_F(ElementPropertiesTest, WithoutAPageNothingHappensAndTheModeStays) {
    TamselEditor::frmDocument& page = openHome(kPage);
    TamselMainWindow::PaneState::SetFocusPane(TamselMainWindow::PaneState::Editor);
    // From here on there is no current page, but the document is still open, so the line can still
    // be looked up and selected below.
    TamselProject::SetCurrentPageKey(QString());
    for (const bool selected : {false, true}) {
        SetDialogMode(1);
        SelectedElement().reset();
        if (selected)
            SelectedElement() = HtmlTest::byId(*page.docDHTMLEditor, QStringLiteral("line"));
        properties(Tool::Properties);
        // The mode staying at 1 shows that the command gave up before it switched to editing, not
        // merely that no handler was called.
        EXPECT_EQ(GetDialogMode(), 1) << "selected " << selected;
    }
    EXPECT_TRUE(calls.isEmpty()) << calls.join(QLatin1Char(';')).toStdString();
}

TEST_F(ElementPropertiesTest, AnErrorInAHandlerIsLoggedAndEndsTheCommand) {
    TamselEditor::frmDocument& page = openHome(kPage);
    // This replaces the fixture's recorder for lines. It is put back before the checks, so that
    // TearDown finds things as SetUp left them.
    const PropertiesHandler saved =
        TamselDialogs::SetPropertiesHandler(PropertiesEntry::Line, [](const PropertiesRequest&) {
            throw Platform::ComError(380, QStringLiteral("frmElementLine"),
                                     QStringLiteral("Invalid property value"));
        });
    SelectedElement() = HtmlTest::byId(*page.docDHTMLEditor, QStringLiteral("line"));
    // Called directly, without a menu in between. The error has to be caught inside: if it came
    // out, the handler would not be put back and the test would fail here.
    TamselDialogs::ShowElementDialog();
    TamselDialogs::SetPropertiesHandler(PropertiesEntry::Line, saved);
    EXPECT_TRUE(errorLog().contains(QStringLiteral("AppMain.ShowElementDialog"))) << errorLog().toStdString();
    // The switch to edit mode comes before the handler runs, so an error in the handler does not
    // undo it.
    EXPECT_EQ(GetDialogMode(), 2);
}

} // namespace
