/*
 * Applies character, colour, paragraph and layering formats to the current page and keeps the menu
 * entries in step with the toolbars. MenuFormat looks up a tool's editing command, picks a branch
 * by the tool's ID, and asks the editor for the command's status before running it. SetFormatMenu
 * works in the other direction, copying the state of toolbar buttons to the menu entries with the
 * same ID, so the buttons must be up to date before it is called.
 */
#include "FormatMenu.h"

#include "Platform/Html/EditCommands.h"
#include "Platform/Ui/CommandBand.h"
#include "Platform/Ui/CommandBar.h"
#include "Platform/Ui/CommandTool.h"
#include "core/BarTools.h"
#include "core/ToolIds.h"
#include "mainwindow/EditingDialogs.h"
#include "mainwindow/GuardedCall.h"
#include "mainwindow/PageEditingServices.h"
#include "mainwindow/PageWindowServices.h"

#include <array>
#include <string_view>
#include <utility>

namespace TamselMainWindow {

namespace Tool = TamselCore::Tool;
using Platform::Ui::CommandBand;
using Platform::Ui::CommandTool;
using TamselCore::FindTool;
using TamselCore::IdOf;
using TamselCore::ToolOf;
namespace Cmd = Platform::Html::Cmd;
namespace CmdStatus = Platform::Html::CmdStatus;

namespace {

// The editing command of each Format tool; 0 for the tools that run none.
qint32 formatCommandOf(TamselCore::ToolId tool) {
    // The size is part of the type: one more pair does not compile until 25 is raised, while one
    // pair fewer leaves a zero pair at the end.
    static const std::array<std::pair<TamselCore::ToolId, qint32>, 25> commands{{
        {Tool::BlockFormat, Cmd::SetBlockFmt},
        {Tool::FontName, Cmd::SetFontName},
        {Tool::FontSize, Cmd::SetFontSize},
        {Tool::Bold, Cmd::Bold},
        {Tool::Italic, Cmd::Italic},
        {Tool::Underline, Cmd::Underline},
        {Tool::ForegroundColor, Cmd::SetForeColor},
        {Tool::BackgroundColor, Cmd::SetBackColor},
        {Tool::AlignLeft, Cmd::JustifyLeft},
        {Tool::Center, Cmd::JustifyCenter},
        {Tool::AlignRight, Cmd::JustifyRight},
        {Tool::BulletedList, Cmd::UnorderList},
        {Tool::NumberedList, Cmd::OrderList},
        {Tool::Outdent, Cmd::Outdent},
        {Tool::Indent, Cmd::Indent},
        {Tool::AbsolutePositioning, Cmd::MakeAbsolute},
        {Tool::LockPosition, Cmd::LockElement},
        {Tool::BringToFront, Cmd::BringToFront},
        {Tool::SendToBack, Cmd::SendToBack},
        {Tool::BringForward, Cmd::BringForward},
        {Tool::SendBackward, Cmd::SendBackward},
        {Tool::BehindText, Cmd::SendBelowText},
        {Tool::FrontOfText, Cmd::BringAboveText},
        {Tool::RemoveFormatting, Cmd::RemoveFormat},
        {Tool::RemoveLink, Cmd::Unlink},
    }};
    for (const auto& [id, command] : commands)
        if (id == tool)
            return command;
    // Theme, for one, gets 0; its branch in MenuFormat opens a dialog and does not use the
    // command.
    return 0;
}

} // namespace

// Tools are grouped by ranges of IDs, so this depends on their order in ToolIds: an ID placed
// between Bold and Underline would be run as a character format.
void FormatMenu::MenuFormat(TamselCore::ToolId tool) {
    RunGuarded("MenuFormat", [&] {
        if (m_pages.GetCurrentPageKey().isEmpty())
            return;
        const qint32 command = formatCommandOf(tool);
        if (tool >= Tool::BlockFormat && tool <= Tool::FontSize) {
            // Either of the two low bits is enough: a status of 1 or 2 passes, while 0 or 4 leaves
            // 0 after the mask and nothing is applied.
            if ((m_editing.CurrentStatus(command) & 3) == 0)
                return;
            // The value is read from the box on the Format toolbar, which must therefore hold the
            // user's choice before the command arrives.
            QString text = ToolOf(m_bar.band(QStringLiteral("Format")), tool).text();
            if (tool == Tool::FontSize)
                text = QString::number(m_editing.PointSizeToFontSize(text));
            m_editing.CurrentExec(command, Platform::Html::ExecOption::DontPromptUser, text);
        } else if (tool >= Tool::Bold && tool <= Tool::Underline) {
            if (m_editing.CurrentStatus(command) != CmdStatus::Disabled)
                m_editing.CurrentExec(command, Platform::Html::ExecOption::DontPromptUser);
        } else if (tool == Tool::ForegroundColor || tool == Tool::BackgroundColor) {
            FormatColor(tool, command);
        } else if ((tool >= Tool::AlignLeft && tool <= Tool::Indent) || tool == Tool::RemoveFormatting ||
                   tool == Tool::RemoveLink) {
            FormatParagraph(tool, command);
        } else if (tool == Tool::Theme) {
            m_dialogs.ChooseTheme();
        } else if (tool >= Tool::AbsolutePositioning && tool <= Tool::FrontOfText) {
            if (m_editing.CurrentStatus(command) != CmdStatus::Disabled)
                m_editing.CurrentExec(command);
            // Runs even when the command was disabled and skipped.
            m_editing.UpdateDocumentUI(m_pages.GetCurrentPageKey());
        }
    });
}

// A named colour is applied by its name, any other by its value.
void FormatMenu::FormatColor(TamselCore::ToolId tool, qint32 command) {
    if (m_editing.CurrentStatus(command) == CmdStatus::Disabled)
        return;
    QString name;
    QString value;
    m_dialogs.PickColor(tool == Tool::ForegroundColor ? QStringLiteral("Text Foreground Color")
                                                      : QStringLiteral("Text Background Color"),
                        name, value);
    // With the name "Red" and the value "#FF0000" the command gets "Red". If both stay empty,
    // nothing is run and the text keeps its colour.
    const QString colour = name.isEmpty() ? value : name;
    if (!colour.isEmpty())
        m_editing.CurrentExec(command, Platform::Html::ExecOption::DoDefault, colour);
}

// A selected table is aligned through its own align attribute; the other paragraph commands
// leave a table alone.
void FormatMenu::FormatParagraph(TamselCore::ToolId tool, qint32 command) {
    // The list, indent and remove commands come here too; the return below keeps them from
    // reaching the editor while a table is selected. The alignment is written without asking for
    // the command's status.
    if (m_editing.SelectedTagName() == QLatin1String("TABLE")) {
        if (tool == Tool::AlignLeft)
            m_editing.SetSelectedAttribute(QStringLiteral("align"), QStringLiteral("left"));
        else if (tool == Tool::Center)
            m_editing.SetSelectedAttribute(QStringLiteral("align"), QStringLiteral("center"));
        else if (tool == Tool::AlignRight)
            m_editing.SetSelectedAttribute(QStringLiteral("align"), QStringLiteral("right"));
        return;
    }
    if (m_editing.CurrentStatus(command) != CmdStatus::Disabled)
        m_editing.CurrentExec(command);
}

void FormatMenu::SetFormatMenu() {
    // The document and its view are asked about only when there is a current page. If the result
    // is false, the entries handled below are disabled.
    const bool editing = !m_pages.GetCurrentPageKey().isEmpty() && m_pages.HasCurrentDocument() &&
                         m_pages.CurrentViewState() == 1;
    bool layering = false;
    for (const auto& [menu, toolbar] :
         {std::pair{"mnuFormatLayering", "Layering"}, {"mnuFormat", "Format"}}) {
        CommandBand& entries = m_bar.band(QString::fromLatin1(menu));
        const CommandBand& buttons = m_bar.band(QString::fromLatin1(toolbar));
        for (int i = 0; i < entries.toolCount(); ++i) {
            CommandTool& entry = entries.tool(i);
            const TamselCore::ToolId id = IdOf(entry);
            if (const CommandTool* button = FindTool(buttons, id)) {
                entry.setEnabled(editing && button->enabled());
                entry.setChecked(editing && button->checked());
                // The name is a plain character pointer, so string_view is used to compare the
                // text and not the addresses. One enabled entry in the layering band is enough to
                // set the flag.
                layering = layering || (menu == std::string_view("mnuFormatLayering") && entry.enabled());
            } else if (id != Tool::RemoveLink) {
                entry.setEnabled(editing);
            }
        }
    }
    CommandBand& format = m_bar.band(QStringLiteral("mnuFormat"));
    // Set after the loop, which may have given this entry the plain editing flag, and which has to
    // visit the sub-menu's entries before it is known whether one can be used.
    ToolOf(format, Tool::LayeringMenu).setEnabled(editing && layering);
    ToolOf(format, Tool::RemoveLink)
        .setEnabled(editing && m_editing.CurrentStatus(Cmd::Unlink) == CmdStatus::Enabled);
}

} // namespace TamselMainWindow
