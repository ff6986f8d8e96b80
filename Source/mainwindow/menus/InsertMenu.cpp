/*
 * Runs the Insert menu's commands: MenuInsert sets the dialog mode and then opens a dialog or puts
 * a form or line break straight into the page. Text dialogs are picked from a table, the other
 * commands by a switch. Links have a path of their own, because the same command also changes an
 * existing link. Forms and line breaks need a current page and its document, and do nothing
 * without them.
 */
#include "InsertMenu.h"

#include "Platform/Html/EditCommands.h"
#include "Platform/Ui/CommandBand.h"
#include "Platform/Ui/CommandBar.h"
#include "Platform/Ui/CommandTool.h"
#include "core/BarTools.h"
#include "core/HelpTopics.h"
#include "core/Settings.h"
#include "core/ToolIds.h"
#include "mainwindow/EditingDialogs.h"
#include "mainwindow/GuardedCall.h"
#include "mainwindow/PageEditingServices.h"
#include "mainwindow/PageWindowServices.h"

#include <array>

namespace TamselMainWindow {

namespace Tool = TamselCore::Tool;

using TamselCore::ToolOf;

namespace Cmd = Platform::Html::Cmd;
namespace CmdStatus = Platform::Html::CmdStatus;

namespace {

// The text dialog's kind and help context of the Insert commands that open it.
struct TextDialogCommand {
    TamselCore::ToolId id;
    const char* tag;
    qint32 helpContextId;
};
// A tool listed here does not reach the switch in MenuInsert, because the loop returns after
// opening its dialog. Another text dialog needs a row here and a larger array size.
constexpr std::array<TextDialogCommand, 4> kTextDialogs{{
    {Tool::InsertCopyright, "4", TamselCore::HelpTopic::Copyright},
    {Tool::InsertDatestamp, "2", TamselCore::HelpTopic::Datestamp},
    {Tool::InsertHtml, "3", TamselCore::HelpTopic::HtmlText},
    {Tool::InsertComment, "1", TamselCore::HelpTopic::Comment},
}};

} // namespace

void InsertMenu::MenuInsert(TamselCore::ToolId tool) {
    // Set before any dialog can open. InsertLink changes the mode to 2 for an existing link, and
    // without this line a later insertion would start in that mode.
    m_editing.SetDialogMode(1);
    const QString page = m_pages.GetCurrentPageKey();
    for (const TextDialogCommand& text : kTextDialogs)
        if (text.id == tool) {
            m_dialogs.ShowTextDialog(QString::fromLatin1(text.tag), text.helpContextId);
            return;
        }
    switch (tool) {
    case Tool::InsertImage:
    case Tool::InsertVideo:
    case Tool::InsertLine:
    case Tool::InsertMarquee:
    case Tool::InsertAutoForm:
    case Tool::InsertActiveX:
    case Tool::InsertJavaApplet:
    case Tool::InsertPlugIn:
    case Tool::InsertScript:
    case Tool::InsertSpecialCharacters:
    case Tool::InsertTableOfContents:
        m_dialogs.ShowInsertDialog(tool);
        break;
    case Tool::InsertForm:
        if (page.isEmpty() || !m_pages.HasCurrentDocument())
            break;
        RunGuarded("MenuInsert", [&] {
            m_editing.InsertFormAtCursor(page,
                                         QStringLiteral("<form action=\"\"method=post><p>&nbsp;</p></form>"));
        });
        break;
    case Tool::InsertTextBox:
    case Tool::InsertScrollingTextBox:
    case Tool::InsertCheckBox:
    case Tool::InsertOptionButton:
    case Tool::InsertListBox:
    case Tool::InsertCommandButton:
        // The field dialogs open only while an element is selected in the page.
        if (m_editing.HasSelectedElement())
            m_dialogs.ShowFormItemDialog(tool, TamselCore::HelpTopic::FormFieldOf(tool));
        break;
    case Tool::InsertMergeVariables:
        m_dialogs.ShowVariables();
        break;
    case Tool::InsertBookmark:
        m_dialogs.ShowBookmarkDialog(QString());
        break;
    case Tool::InsertLink:
        InsertLink();
        break;
    // The entry named for the line break menu inserts a plain break itself, just as
    // InsertLineBreak does.
    case Tool::LineBreakMenu:
    case Tool::InsertLineBreak:
        PasteLineBreak(QStringLiteral("<BR>"));
        break;
    case Tool::InsertLineBreakClearLeft:
        PasteLineBreak(QStringLiteral("<BR clear=left>"));
        break;
    case Tool::InsertLineBreakClearRight:
        PasteLineBreak(QStringLiteral("<BR clear=right>"));
        break;
    case Tool::InsertLineBreakClearBoth:
        PasteLineBreak(QStringLiteral("<BR clear=all>"));
        break;
    default: // the entries that open a sub-menu
        break;
    }
}

// The break goes in over the selection and the caret goes after it.
void InsertMenu::PasteLineBreak(const QString& html) {
    const QString page = m_pages.GetCurrentPageKey();
    if (page.isEmpty() || !m_pages.HasCurrentDocument())
        return;
    // A result other than 0 ends the command, so the caret is not moved when the break did not go
    // in.
    if (m_editing.InsertHTMLAtCursor(page, html) != 0)
        return;
    RunGuarded("MenuInsert", [this] { m_editing.MoveCaretPastSelection(); });
}

void InsertMenu::SetInsertAdvancedMenu() {
    // Skill level 0 hides this entry, and any other level shows it.
    ToolOf(m_bar.band(QStringLiteral("mnuInsertAdvanced")), Tool::InsertHtml)
        .setVisible(TamselCore::Settings::instance().SkillLevel != 0);
}

// The address and the target come from the dialog as two values, so an address holding "|"
// stays whole.
void InsertMenu::InsertLink() {
    RunGuarded("InsertLink", [&] {
        if (m_pages.GetCurrentPageKey().isEmpty())
            return;
        QString existing;
        // Relies on the order of the status values: Enabled and above are treated as an existing
        // link, whose address is given to the dialog. A lower status other than Disabled goes on
        // as a new link with an empty address.
        if (m_editing.CurrentStatus(Cmd::Hyperlink) >= CmdStatus::Enabled) {
            m_editing.SetDialogMode(2);
            existing = m_editing.SelectedLinkAddress();
        } else {
            m_editing.SetDialogMode(1);
            if (m_editing.CurrentStatus(Cmd::Hyperlink) == CmdStatus::Disabled)
                return;
        }
        QString address;
        QString target;
        // Cancelling the dialog or leaving the address empty ends here, before the page is
        // changed.
        if (!m_dialogs.RunLinkDialog(existing, address, target) || address.isEmpty())
            return;
        m_editing.CurrentExec(Cmd::Hyperlink, Platform::Html::ExecOption::DontPromptUser, address);
        // The command takes only the address, so the target is set afterwards, once the link
        // exists.
        if (!target.isEmpty())
            m_editing.SetTargetOfNewLink(address, target);
    });
}

} // namespace TamselMainWindow
