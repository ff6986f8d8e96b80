// The main window's editing menus: Edit, View, Insert, Format, Table, Tools, Window and the
// context menu, and the states they are given just before they open.
#include "frmMDIMain.h"

#include "CommandAvailability.h"
#include "FunctionLibrary/PathFunctions.h"
#include "MainWindowServices.h"
#include "MenuLayout.h"
#include "Platform/ErrorNumbers.h"
#include "Platform/Html/EditCommands.h"
#include "Platform/Ui/CommandBand.h"
#include "Platform/Ui/CommandBar.h"
#include "Platform/Ui/CommandTool.h"
#include "Platform/Ui/ModalDialogs.h"
#include "Platform/Ui/TreeWidgetView.h"
#include "Platform/Ui/WaitCursor.h"
#include "core/CBrand.h"
#include "core/HelpTopics.h"
#include "core/LogError.h"
#include "core/Settings.h"
#include "cvProj/Page.h"
#include "cvProj/Pages.h"
#include "cvProj/Project.h"
#include "cvProj/Section.h"
#include "cvProj/Sections.h"
#include "cvProj/Task.h"
#include "cvProj/Tasks.h"
#include "cvProj/WebSite.h"
#include "cvProj/WebSites.h"
#include "editor/CommandState.h"
#include "editor/CurrentPageEditing.h"
#include "editor/ElementInsertion.h"
#include "editor/MenuAvailability.h"
#include "editor/PageDocuments.h"
#include "editor/ProjectClipboard.h"
#include "editor/SelectedElement.h"
#include "frmWindows.h"
#include "project/PageInsertion.h"
#include "project/ProjectFolders.h"
#include "project/ProjectItems.h"
#include "project/ProjectLifeCycle.h"

#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProcess>
#include <QTreeWidget>
#include <array>
#include <utility>

namespace TamselMainWindow {

using Platform::Ui::CommandBand;
using Platform::Ui::CommandBar;
using Platform::Ui::CommandTool;
using TamselCore::CBrand;
using TamselCore::LogError;
using TamselCore::Settings;
using TamselEditor::CurrentExec;
using TamselEditor::CurrentStatus;
using TamselEditor::IsEditPossible;
namespace Cmd = Platform::Html::Cmd;
namespace CmdStatus = Platform::Html::CmdStatus;

namespace {

CommandTool& toolOf(CommandBar& bar, const QString& band, qint32 id) {
    return bar.band(band).tool(QString::number(id));
}

// The kind letter of a project item key: the first letter of its last five characters.
QString kindOf(const QString& key) {
    return key.size() >= 5 ? QString(key.at(key.size() - 5)) : QString();
}

// The editing command of each Edit tool that acts on the page editor.
qint32 editCommandOf(qint32 lToolID) {
    static const std::array<std::pair<qint32, qint32>, 7> commands{{{101, Cmd::Undo},
                                                                    {102, Cmd::Redo},
                                                                    {103, Cmd::Cut},
                                                                    {104, Cmd::Copy},
                                                                    {105, Cmd::Paste},
                                                                    {106, Cmd::Delete},
                                                                    {107, Cmd::SelectAll}}};
    for (const auto& [id, command] : commands)
        if (id == lToolID)
            return command;
    return 0;
}

// The editing command of each Format tool; 0 for the tools that run none.
qint32 formatCommandOf(qint32 lToolID) {
    static const std::array<std::pair<qint32, qint32>, 25> commands{{
        {401, Cmd::SetBlockFmt},   {402, Cmd::SetFontName},    {403, Cmd::SetFontSize},
        {404, Cmd::Bold},          {405, Cmd::Italic},         {406, Cmd::Underline},
        {407, Cmd::SetForeColor},  {408, Cmd::SetBackColor},   {409, Cmd::JustifyLeft},
        {410, Cmd::JustifyCenter}, {411, Cmd::JustifyRight},   {412, Cmd::UnorderList},
        {413, Cmd::OrderList},     {414, Cmd::Outdent},        {415, Cmd::Indent},
        {418, Cmd::MakeAbsolute},  {419, Cmd::LockElement},    {420, Cmd::BringToFront},
        {421, Cmd::SendToBack},    {422, Cmd::BringForward},   {423, Cmd::SendBackward},
        {424, Cmd::SendBelowText}, {425, Cmd::BringAboveText}, {426, Cmd::RemoveFormat},
        {427, Cmd::Unlink},
    }};
    for (const auto& [id, command] : commands)
        if (id == lToolID)
            return command;
    return 0;
}

// The editing command of each Table tool from Insert Row on.
qint32 tableCommandOf(qint32 lToolID) {
    static const std::array<qint32, 8> commands{Cmd::InsertRow,  Cmd::DeleteRows, Cmd::InsertCol,
                                                Cmd::DeleteCols, Cmd::InsertCell, Cmd::DeleteCells,
                                                Cmd::MergeCells, Cmd::SplitCell};
    return lToolID >= 602 && lToolID <= 609 ? commands.at(static_cast<std::size_t>(lToolID - 602)) : 0;
}

// The text dialog's kind and help context of the Insert commands that open it.
struct TextDialogCommand {
    qint32 id;
    const char* tag;
    qint32 helpContextId;
};
constexpr std::array<TextDialogCommand, 4> kTextDialogs{{
    {306, "4", TamselCore::HelpTopic::Copyright},
    {307, "2", TamselCore::HelpTopic::Datestamp},
    {322, "3", TamselCore::HelpTopic::HtmlText},
    {332, "1", TamselCore::HelpTopic::Comment},
}};

} // namespace

// ---- Edit ----

void frmMDIMain::MenuEdit(qint32 lToolID) {
    runGuarded("MenuEdit", [&] {
        switch (PaneState::GetEditCommandPane()) {
        case PaneState::ProjectExplorer:
            EditProjectExplorer(lToolID);
            break;
        case PaneState::TaskList:
            EditTaskList();
            break;
        default:
            EditPage(lToolID);
            break;
        }
    });
    m_services.UpdateDownloadTime();
}

QString frmMDIMain::SelectedProjectKey() const {
    const QTreeWidgetItem* node = tvwProjectExplorer->currentItem();
    return node ? node->data(0, Platform::Ui::TreeWidgetView::KeyRole).toString() : QString();
}

void frmMDIMain::EditProjectExplorer(qint32 lToolID) {
    const QString key = SelectedProjectKey();
    const QString kind = kindOf(key);
    switch (lToolID) {
    case 103:
        if (m_services.OpenDocumentCount() > 0)
            TamselProject::CloseDocumentWindow(key);
        if (kind == QLatin1String("P")) {
            if (const auto page = TamselProject::GetPage(key))
                TamselEditor::ClipboardPageFile() = page->Filename();
            TamselProject::RemoveProjectItem(key);
        }
        m_services.RefreshProjectExplorer();
        MoveCurrentPageToFirst();
        break;
    case 104:
        if (kind == QLatin1String("P")) {
            const auto page = TamselProject::GetPage(key);
            if (!page)
                return;
            if (TamselProject::FindDocumentWindow(key))
                TamselEditor::SavePageDocument(page);
            TamselEditor::ClipboardPageFile() = page->Filename();
        }
        break;
    case 105:
        PasteProjectPage();
        break;
    case 106:
        if (kind == QLatin1String("F")) {
            const int answer = Platform::Ui::msgBox(
                QStringLiteral("Deleting this folder will also delete any pages or sub-folders contained in "
                               "it.\r\n\r\nDo you want to continue?"),
                Platform::Ui::vbYesNo | Platform::Ui::vbExclamation, CBrand::instance().FormCaption(), this);
            if (answer == Platform::Ui::vbYes)
                TamselProject::RemoveChildItems(key);
        } else {
            TamselProject::RemoveProjectItem(key);
        }
        m_services.RefreshProjectExplorer();
        MoveCurrentPageToFirst();
        break;
    default:
        break;
    }
}

// A page waiting on the project clipboard becomes a new page, a copy, in the selected web site or
// folder (a selected page's own). The waiting page is used up only when the copy was added.
void frmMDIMain::PasteProjectPage() {
    const QString file = TamselEditor::ClipboardPageFile();
    if (file.isEmpty())
        return;
    QString key = SelectedProjectKey();
    if (kindOf(key) == QLatin1String("P"))
        key.chop(5);
    TamselProject::PageParent target;
    std::shared_ptr<cvProj::Pages> pages;
    if (kindOf(key) == QLatin1String("W")) {
        const auto site = TamselProject::GetWebSite(key);
        if (site) {
            target = site;
            pages = site->Pages();
        }
    } else if (kindOf(key) == QLatin1String("F")) {
        const auto folder = TamselProject::GetFolder(key);
        if (folder) {
            target = folder;
            pages = folder->Pages();
        }
    }
    if (!pages)
        return;
    const qint32 before = pages->Count();
    QString copyName = FunctionLibrary::GetFileName(file);
    QString title;
    if (TamselProject::InsertPage(file, false, true, target, copyName, title) != 0 ||
        pages->Count() <= before)
        return;
    TamselProject::SetCurrentPageKey(pages->Item(pages->Count())->ID());
    TamselEditor::ClipboardPageFile().clear();
    m_services.RefreshProjectExplorer();
}

// After a Cut or Delete the current page is the first page of the first web site, or of its first
// folder; the page is not opened.
void frmMDIMain::MoveCurrentPageToFirst() {
    const auto site = m_services.ProgramProject().WebSites()->Item(1);
    if (!site)
        return;
    if (site->Pages()->Count() > 0) {
        TamselProject::SetCurrentPageKey(site->Pages()->Item(1)->ID());
        return;
    }
    if (site->Sections()->Count() > 0) {
        const auto folder = site->Sections()->Item(1);
        if (folder->Pages()->Count() > 0)
            TamselProject::SetCurrentPageKey(folder->Pages()->Item(1)->ID());
    }
}

void frmMDIMain::EditTaskList() {
    QTreeWidgetItem* row = lvwTasks->currentItem();
    if (!row)
        return;
    const QString key = row->data(0, Platform::Ui::TreeWidgetView::KeyRole).toString();
    delete row;
    if (m_services.ProgramProject().Tasks()->Item(key))
        m_services.ProgramProject().Tasks()->Remove(key);
}

void frmMDIMain::EditPage(qint32 lToolID) {
    if (lToolID == 108 || lToolID == 109) {
        m_services.ShowFindReplace(lToolID);
        return;
    }
    if (lToolID < 101 || lToolID > 107)
        return;
    if (m_services.OpenDocumentCount() == 0 || m_services.GetCurrentPageKey().isEmpty())
        return;
    if (TamselEditor::CurrentViewState() != 1) {
        TamselEditor::SelectAllSource();
        return;
    }
    const qint32 command = editCommandOf(lToolID);
    if (CurrentStatus(command) == CmdStatus::Enabled)
        CurrentExec(command);
}

void frmMDIMain::SetEditMenu() {
    SetEditMenuItems();
}

void frmMDIMain::SetEditMenuItems() {
    CommandBand& edit = barMain->band(QStringLiteral("mnuEdit"));
    const quint8 editPane = PaneState::GetEditCommandPane();
    if (editPane == PaneState::TaskList) {
        edit.tool(QStringLiteral("106")).setEnabled(lvwTasks->currentItem() != nullptr);
    } else {
        for (const qint16 id : {103, 104, 105, 106})
            edit.tool(QString::number(id)).setEnabled(IsEditPossible(id, editPane));
    }
    CommandBand& context = barMain->band(QStringLiteral("mnuContext"));
    const quint8 focusPane = PaneState::GetFocusPane();
    for (const qint16 id : {1103, 1104, 1105, 1106})
        context.tool(QString::number(id)).setEnabled(IsEditPossible(id, focusPane));
}

// ---- View and Tools ----

// Properties: the dialog of what the focused pane shows (the page's element, the project item, the
// task).
void frmMDIMain::showPropertiesOfFocusPane() {
    switch (PaneState::GetFocusPane()) {
    case PaneState::Editor:
    case PaneState::PageExplorer:
        m_services.ShowElementDialog();
        break;
    case PaneState::ProjectExplorer:
        m_services.ShowProjectObjectDialog();
        break;
    case PaneState::TaskList:
        m_services.ShowTaskDialog();
        break;
    default:
        break;
    }
}

void frmMDIMain::MenuView(qint32 lToolID) {
    Platform::Ui::WaitCursor wait;
    const bool pageOpen = !m_services.GetCurrentPageKey().isEmpty();
    CommandBand& view = barMain->band(QStringLiteral("mnuView"));
    switch (lToolID) {
    case 201:
        showPropertiesOfFocusPane();
        break;
    case 202:
        m_services.ShowElementHTML();
        break;
    case 203:
    case 204:
        if (!pageOpen)
            return;
        runGuarded("MenuView", [&] {
            using TamselEditor::EditorOption;
            const EditorOption option =
                lToolID == 203 ? EditorOption::ShowBorders : EditorOption::ShowDetails;
            TamselEditor::SetCurrentEditorOption(option, !view.tool(QString::number(lToolID)).checked());
            view.tool(QStringLiteral("203"))
                .setChecked(TamselEditor::CurrentEditorOption(EditorOption::ShowBorders));
            view.tool(QStringLiteral("204"))
                .setChecked(TamselEditor::CurrentEditorOption(EditorOption::ShowDetails));
        });
        break;
    case 205:
        if (m_services.OpenDocumentCount() > 0 && pageOpen)
            runGuarded("MenuView", [] { TamselEditor::RefreshCurrentPage(); });
        break;
    case 207:
    case 208:
        PreviewWith(lToolID);
        break;
    case 209:
    case 210:
    case 211:
        TogglePane(lToolID);
        break;
    default:
        if (lToolID >= 213 && lToolID <= 219)
            ToggleToolbar(lToolID);
        break;
    }
}

// Starts the browser on the current page's file, handed over as one argument so that a path with
// spaces stays whole.
void frmMDIMain::PreviewWith(qint32 lToolID) {
    const QString browser =
        lToolID == 207 ? Settings::instance().IEFilename : Settings::instance().NNFilename;
    if (m_services.GetCurrentPageKey().isEmpty() || browser.isEmpty() || !QFileInfo(browser).isFile())
        return;
    m_services.UpdateOpenPageProperties();
    runGuarded("MenuView", [&] {
        const QString path = TamselEditor::CurrentDocumentPath();
        if (!QProcess::startDetached(browser, {path}))
            LogError(Platform::ErrorNumbers::FileNotFound, QStringLiteral("MDIMain.MenuView"),
                     QStringLiteral("The browser %1 could not be started.").arg(browser));
    });
}

// The check marks of the panes and toolbars follow what is shown; Refresh and Preview With
// follow the open pages.
void frmMDIMain::SetViewMenu() {
    CommandBand& view = barMain->band(QStringLiteral("mnuView"));
    view.tool(QStringLiteral("209")).setChecked(!tvwProjectExplorer->isHidden());
    view.tool(QStringLiteral("210")).setChecked(!tvwPageExplorer->isHidden());
    view.tool(QStringLiteral("211")).setChecked(!barTask->isHidden());
    const bool windows = m_services.OpenDocumentCount() > 0;
    const bool pageOpen = !m_services.GetCurrentPageKey().isEmpty();
    view.tool(QStringLiteral("205"))
        .setEnabled(windows && pageOpen && TamselEditor::CurrentViewState() != 2 &&
                    TamselEditor::CurrentDocument() != nullptr);
    CommandBand& preview = barMain->band(QStringLiteral("mnuViewPreview"));
    const Settings& settings = Settings::instance();
    preview.tool(QStringLiteral("207")).setEnabled(windows && QFileInfo(settings.IEFilename).isFile());
    preview.tool(QStringLiteral("208")).setEnabled(windows && QFileInfo(settings.NNFilename).isFile());
    CommandBand& toolbars = barMain->band(QStringLiteral("mnuViewToolbars"));
    const QStringList& names = MenuLayout::ToolbarNames();
    for (int i = 0; i < names.size(); ++i)
        toolbars.tool(QString::number(213 + i)).setChecked(barMain->band(names[i]).visible());
    runGuarded("SetViewMenu", [&] {
        SetNodeMenuCaptions(PaneState::GetFocusPane() == PaneState::ProjectExplorer
                                ? kindOf(SelectedProjectKey())
                                : QString());
    });
}

void frmMDIMain::MenuTools(qint32 lToolID) {
    Platform::Ui::WaitCursor wait;
    switch (lToolID) {
    case 502:
        m_services.ShowVerifyLinks();
        break;
    case 503:
        m_services.ShowWhoIs();
        break;
    case 504:
        if (m_services.GetCurrentPageKey().isEmpty())
            return;
        runGuarded("MenuTools", [&] {
            using TamselEditor::EditorOption;
            CommandTool& snap = toolOf(*barMain, QStringLiteral("mnuTools"), 504);
            TamselEditor::SetCurrentEditorOption(EditorOption::SnapToGrid, !snap.checked());
            snap.setChecked(TamselEditor::CurrentEditorOption(EditorOption::SnapToGrid));
        });
        break;
    case 505:
        m_services.ShowOptions();
        break;
    default: // 501 Spelling does nothing
        break;
    }
}

// ---- Window ----

void frmMDIMain::MenuWindow(qint32 lToolID) {
    switch (lToolID) {
    case 901:
        mdiArea->cascadeSubWindows();
        break;
    case 902:
    case 903:
        TileWindows(lToolID == 902);
        break;
    case 904:
        TamselProject::HideAllDocuments(false);
        break;
    default:
        if (lToolID >= 906 && lToolID <= 912) {
            const CommandTool* entry = barMain->band(QStringLiteral("mnuWindow")).findTool(lToolID);
            if (entry)
                TamselEditor::BringWindowToFront(entry->tag());
        } else if (lToolID >= 913 && lToolID <= 999) {
            frmWindows dialog(this);
            dialog.exec();
        }
        break;
    }
}

// Horizontally: the windows one above the other across the whole width; otherwise side by side.
void frmMDIMain::TileWindows(bool horizontally) {
    QList<QMdiSubWindow*> windows;
    for (QMdiSubWindow* window : mdiArea->subWindowList())
        if (!window->isMinimized() && window->isVisible())
            windows.append(window);
    if (windows.isEmpty())
        return;
    const QRect area = mdiArea->viewport()->rect();
    const int count = static_cast<int>(windows.size());
    for (int i = 0; i < count; ++i) {
        windows[i]->showNormal();
        if (horizontally) {
            const int height = area.height() / count;
            windows[i]->setGeometry(0, i * height, area.width(), height);
        } else {
            const int width = area.width() / count;
            windows[i]->setGeometry(i * width, 0, width, area.height());
        }
    }
}

void frmMDIMain::SetWindowMenu() {
    CommandBand& band = barMain->band(QStringLiteral("mnuWindow"));
    while (band.toolCount() >= 5)
        band.removeTool(band.toolCount() - 1);
    const QString current = m_services.GetCurrentPageKey();
    const QList<TamselEditor::OpenWindowEntry> windows = TamselEditor::OpenWindowEntries();
    for (int n = 1; n <= windows.size(); ++n) {
        if (n == 8) {
            band.addTool(913).setCaption(QStringLiteral("&More Windows..."));
            break;
        }
        const TamselEditor::OpenWindowEntry& window = windows.at(n - 1);
        CommandTool& entry = band.addTool(905 + n);
        entry.setCaption(QStringLiteral("&%1 %2").arg(n).arg(window.caption));
        entry.setTag(window.key);
        entry.setDescription(QStringLiteral("Activate this page"));
        entry.setBeginGroup(band.toolCount() == 5);
        entry.setChecked(window.key == current);
    }
}

// ---- Insert ----

void frmMDIMain::MenuInsert(qint32 lToolID) {
    TamselEditor::SetDialogMode(1);
    const QString page = m_services.GetCurrentPageKey();
    for (const TextDialogCommand& text : kTextDialogs)
        if (text.id == lToolID) {
            m_services.ShowTextDialog(QString::fromLatin1(text.tag), text.helpContextId);
            return;
        }
    switch (lToolID) {
    case 301:
    case 302:
    case 303:
    case 304:
    case 309:
    case 318:
    case 319:
    case 320:
    case 321:
    case 331:
    case 333:
        m_services.ShowInsertDialog(lToolID);
        break;
    case 310:
        if (page.isEmpty() || !TamselEditor::CurrentDocument())
            break;
        runGuarded("MenuInsert", [&] {
            TamselEditor::InsertFormAtCursor(
                page, QStringLiteral("<form action=\"\"method=post><p>&nbsp;</p></form>"));
        });
        break;
    case 311:
    case 312:
    case 313:
    case 314:
    case 315:
    case 316:
        if (TamselEditor::SelectedElement())
            m_services.ShowFormItemDialog(lToolID, TamselCore::HelpTopic::FormFieldOf(lToolID));
        break;
    case 323:
        m_services.ShowVariables();
        break;
    case 324:
        m_services.ShowBookmarkDialog(QString());
        break;
    case 325:
        InsertLink();
        break;
    case 326:
    case 327:
        PasteLineBreak(QStringLiteral("<BR>"));
        break;
    case 328:
        PasteLineBreak(QStringLiteral("<BR clear=left>"));
        break;
    case 329:
        PasteLineBreak(QStringLiteral("<BR clear=right>"));
        break;
    case 330:
        PasteLineBreak(QStringLiteral("<BR clear=all>"));
        break;
    default: // the entries that open a sub-menu
        break;
    }
}

// The break goes in over the selection and the caret goes after it.
void frmMDIMain::PasteLineBreak(const QString& html) {
    const QString page = m_services.GetCurrentPageKey();
    if (page.isEmpty() || !TamselEditor::CurrentDocument())
        return;
    if (TamselEditor::InsertHTMLAtCursor(page, html) != 0)
        return;
    runGuarded("MenuInsert", [] { TamselEditor::MoveCaretPastSelection(); });
}

void frmMDIMain::SetInsertAdvancedMenu() {
    barMain->band(QStringLiteral("mnuInsertAdvanced"))
        .tool(QStringLiteral("322"))
        .setVisible(Settings::instance().SkillLevel != 0);
}

// The address and the target come from the dialog as two values, so an address holding "|"
// stays whole.
void frmMDIMain::InsertLink() {
    runGuarded("InsertLink", [&] {
        if (m_services.GetCurrentPageKey().isEmpty())
            return;
        QString existing;
        if (CurrentStatus(Cmd::Hyperlink) >= CmdStatus::Enabled) {
            TamselEditor::SetDialogMode(2);
            existing = TamselEditor::SelectedLinkAddress();
        } else {
            TamselEditor::SetDialogMode(1);
            if (CurrentStatus(Cmd::Hyperlink) == CmdStatus::Disabled)
                return;
        }
        QString address;
        QString target;
        if (!m_services.RunLinkDialog(existing, address, target) || address.isEmpty())
            return;
        CurrentExec(Cmd::Hyperlink, Platform::Html::ExecOption::DontPromptUser, address);
        if (!target.isEmpty())
            TamselEditor::SetTargetOfNewLink(address, target);
    });
}

// ---- Format ----

void frmMDIMain::MenuFormat(qint32 lToolID) {
    runGuarded("MenuFormat", [&] {
        if (m_services.GetCurrentPageKey().isEmpty())
            return;
        const qint32 command = formatCommandOf(lToolID);
        if (lToolID >= 401 && lToolID <= 403) {
            if ((CurrentStatus(command) & 3) == 0)
                return;
            QString text = toolOf(*barMain, QStringLiteral("Format"), lToolID).text();
            if (lToolID == 403)
                text = QString::number(TamselEditor::PointSizeToFontSize(text));
            CurrentExec(command, Platform::Html::ExecOption::DontPromptUser, text);
        } else if (lToolID >= 404 && lToolID <= 406) {
            if (CurrentStatus(command) != CmdStatus::Disabled)
                CurrentExec(command, Platform::Html::ExecOption::DontPromptUser);
        } else if (lToolID == 407 || lToolID == 408) {
            FormatColor(lToolID, command);
        } else if ((lToolID >= 409 && lToolID <= 415) || lToolID == 426 || lToolID == 427) {
            FormatParagraph(lToolID, command);
        } else if (lToolID == 416) {
            m_services.ChooseTheme();
        } else if (lToolID >= 418 && lToolID <= 425) {
            if (CurrentStatus(command) != CmdStatus::Disabled)
                CurrentExec(command);
            TamselEditor::UpdateDocumentUI(m_services.GetCurrentPageKey());
        }
    });
}

// A named colour is applied by its name, any other by its value.
void frmMDIMain::FormatColor(qint32 lToolID, qint32 command) {
    if (CurrentStatus(command) == CmdStatus::Disabled)
        return;
    QString name;
    QString value;
    m_services.PickColor(lToolID == 407 ? QStringLiteral("Text Foreground Color")
                                        : QStringLiteral("Text Background Color"),
                         name, value);
    const QString colour = name.isEmpty() ? value : name;
    if (!colour.isEmpty())
        CurrentExec(command, Platform::Html::ExecOption::DoDefault, colour);
}

// A selected table is aligned through its own align attribute; the other paragraph commands
// leave a table alone.
void frmMDIMain::FormatParagraph(qint32 lToolID, qint32 command) {
    if (TamselEditor::SelectedTagName() == QLatin1String("TABLE")) {
        if (lToolID == 409)
            TamselEditor::SetSelectedAttribute(QStringLiteral("align"), QStringLiteral("left"));
        else if (lToolID == 410)
            TamselEditor::SetSelectedAttribute(QStringLiteral("align"), QStringLiteral("center"));
        else if (lToolID == 411)
            TamselEditor::SetSelectedAttribute(QStringLiteral("align"), QStringLiteral("right"));
        return;
    }
    if (CurrentStatus(command) != CmdStatus::Disabled)
        CurrentExec(command);
}

void frmMDIMain::SetFormatMenu() {
    if (m_services.GetCurrentPageKey().isEmpty() || !TamselEditor::CurrentDocument())
        return;
    toolOf(*barMain, QStringLiteral("mnuFormat"), 427)
        .setEnabled(CurrentStatus(Cmd::Unlink) == CmdStatus::Enabled);
}

// ---- Table ----

void frmMDIMain::MenuTable(qint32 lToolID) {
    if (m_services.GetCurrentPageKey().isEmpty())
        return;
    TamselEditor::SetDialogMode(1);
    if (lToolID == 601) {
        m_services.ShowInsertDialog(601);
        return;
    }
    const qint32 command = tableCommandOf(lToolID);
    if (command == 0)
        return;
    runGuarded("MenuTable", [&] {
        if (CurrentStatus(command) == CmdStatus::Enabled)
            CurrentExec(command);
    });
}

// ---- Context menu ----

void frmMDIMain::MenuContext(qint32 lToolID) {
    switch (lToolID) {
    case 1101:
        m_services.ShowElementForm();
        break;
    case 1102:
        m_services.MarkTaskCompleted();
        break;
    case 1107:
        showPropertiesOfFocusPane();
        break;
    case 1108:
        switch (PaneState::GetFocusPane()) {
        case PaneState::ProjectExplorer:
            MenuView(209);
            break;
        case PaneState::PageExplorer:
            MenuView(210);
            break;
        case PaneState::TaskList:
            MenuView(211);
            break;
        default:
            break;
        }
        break;
    default:
        if (lToolID >= 1103 && lToolID <= 1106)
            MenuContextEdit(lToolID);
        break;
    }
}

void frmMDIMain::MenuContextEdit(qint32 lToolID) {
    PaneState::SetEditCommandPane(PaneState::GetFocusPane());
    MenuEdit(lToolID - 1000);
    PaneState::SetEditCommandPane(PaneState::Editor);
}

void frmMDIMain::SetNodeMenuCaptions(const QString& kind) {
    const quint8 pane = PaneState::GetFocusPane();
    QString properties;
    QString html;
    bool htmlShown = false;
    if (pane == PaneState::TaskList) {
        properties = QStringLiteral("Task P&roperties...");
    } else if (pane == PaneState::ProjectExplorer) {
        if (kind == QLatin1String("F"))
            properties = QStringLiteral("Folder P&roperties...");
        else if (kind == QLatin1String("R"))
            properties = QStringLiteral("Project P&roperties...");
        else if (kind == QLatin1String("P")) {
            properties = QStringLiteral("Page P&roperties...");
            html = QStringLiteral("Page &HTML...");
            htmlShown = true;
        }
    } else {
        const QString type =
            TamselEditor::SelectedElement() ? TamselEditor::SelectedElementTypeName().trimmed() : QString();
        if (!type.isEmpty()) {
            properties = type + QStringLiteral(" P&roperties...");
            html = type + QStringLiteral(" &HTML...");
        } else {
            properties = QStringLiteral("Page P&roperties...");
            html = QStringLiteral("Page &HTML...");
        }
        htmlShown = true;
    }
    const bool enabled = pane == PaneState::TaskList
                             ? lvwTasks->currentItem() != nullptr
                             : m_services.OpenDocumentCount() > 0 &&
                                   !m_services.GetCurrentPageKey().isEmpty() && !properties.isEmpty() &&
                                   TamselEditor::CurrentViewState() == 1;
    CommandBand& view = barMain->band(QStringLiteral("mnuView"));
    CommandBand& context = barMain->band(QStringLiteral("mnuContext"));
    CommandTool& viewProperties = view.tool(QStringLiteral("201"));
    viewProperties.setCaption(properties);
    viewProperties.setEnabled(true);
    viewProperties.setVisible(true);
    CommandTool& contextProperties = context.tool(QStringLiteral("1107"));
    contextProperties.setCaption(properties);
    contextProperties.setEnabled(enabled);
    CommandTool& viewHtml = view.tool(QStringLiteral("202"));
    viewHtml.setCaption(html);
    viewHtml.setEnabled(enabled);
    viewHtml.setVisible(htmlShown && Settings::instance().SkillLevel != 0);
    CommandTool& contextHtml = context.tool(QStringLiteral("202"));
    contextHtml.setCaption(viewHtml.caption());
    contextHtml.setEnabled(viewHtml.enabled());
}

void frmMDIMain::SetContextMenu(bool bShow) {
    runGuardedAs(QStringLiteral("AppMain.SetContextMenu"), [&] {
        CommandBand& context = barMain->band(QStringLiteral("mnuContext"));
        CommandBand& view = barMain->band(QStringLiteral("mnuView"));
        const quint8 pane = PaneState::GetFocusPane();
        bool popUp = true;
        bool insideForm = false;
        if (pane == PaneState::ProjectExplorer) {
            SetNodeMenuCaptions(kindOf(SelectedProjectKey()));
            for (const qint16 id : {1103, 1104, 1105, 1106})
                context.tool(QString::number(id)).setEnabled(IsEditPossible(id, pane));
        } else if (pane == PaneState::Editor || pane == PaneState::PageExplorer) {
            if (!m_services.GetCurrentPageKey().isEmpty()) {
                SetEditMenuItems();
                if (TamselEditor::CurrentViewState() == 1) {
                    if (TamselEditor::ValidateSelectedElement()) {
                        insideForm = TamselEditor::SelectedElementInsideForm();
                        SetNodeMenuCaptions(QString());
                    } else {
                        SetNodeMenuCaptions(QStringLiteral("P"));
                    }
                } else {
                    popUp = false;
                }
            }
        } else if (pane == PaneState::TaskList) {
            SetNodeMenuCaptions(QString());
            for (const qint16 id : {1103, 1104, 1105})
                context.tool(QString::number(id)).setVisible(false);
            CommandTool& remove = context.tool(QStringLiteral("1106"));
            remove.setVisible(true);
            remove.setEnabled(IsEditPossible(1106, pane));
            view.tool(QStringLiteral("202")).setVisible(false);
        }
        if (!popUp)
            return;
        SetEditMenuItems();
        const bool editorPane = pane == PaneState::Editor || pane == PaneState::PageExplorer;
        context.tool(QStringLiteral("202")).setVisible(editorPane && Settings::instance().SkillLevel != 0);
        context.tool(QStringLiteral("1108")).setVisible(pane != PaneState::Editor);
        CommandTool& markComplete = context.tool(QStringLiteral("1102"));
        markComplete.setVisible(pane == PaneState::TaskList);
        markComplete.setEnabled(pane == PaneState::TaskList && TaskNotCompleted());
        const bool selected = TamselEditor::SelectedElement() != nullptr;
        context.tool(QStringLiteral("1101"))
            .setVisible(selected && pane == PaneState::Editor && insideForm &&
                        TamselEditor::SelectedTagName() != QLatin1String("FORM"));
        CommandAvailability::DisableUnbuilt(*barMain);
        if (bShow)
            context.popupMenu();
        for (const qint16 id : {1103, 1104, 1105, 1106})
            context.tool(QString::number(id)).setVisible(true);
        view.tool(QStringLiteral("202")).setVisible(true);
        view.tool(QStringLiteral("201")).setVisible(true);
    });
}

// Mark Complete can be used on a selected task that is not complete yet.
bool frmMDIMain::TaskNotCompleted() const {
    const QTreeWidgetItem* row = lvwTasks->currentItem();
    if (!row)
        return false;
    const auto task = m_services.ProgramProject().Tasks()->Item(
        row->data(0, Platform::Ui::TreeWidgetView::KeyRole).toString());
    return task && task->Status() != 3;
}

} // namespace TamselMainWindow
