/*
 * Carries out the View menu's commands and keeps its entries in step with the pages, panes and
 * toolbars. MenuView acts on a chosen tool; SetViewMenu works out enabled states and check marks
 * and finishes with SetNodeMenuCaptions, which names the Properties and HTML entries. Both sides
 * rest on the same shared state: the focus pane in PaneState, the current page key, which is empty
 * when there is no current page, and the browser paths in Settings.
 */
#include "ViewMenu.h"

#include "Platform/Ui/CommandBand.h"
#include "Platform/Ui/CommandBar.h"
#include "Platform/Ui/CommandTool.h"
#include "Platform/Ui/WaitCursor.h"
#include "core/BarTools.h"
#include "core/Settings.h"
#include "core/ToolIds.h"
#include "core/WebPages.h"
#include "mainwindow/EditingDialogs.h"
#include "mainwindow/GuardedCall.h"
#include "mainwindow/MenuLayout.h"
#include "mainwindow/NodeKeys.h"
#include "mainwindow/PageEditingServices.h"
#include "mainwindow/PageWindowServices.h"
#include "mainwindow/PaneState.h"
#include "mainwindow/ProjectServices.h"
#include "mainwindow/TaskServices.h"
#include "mainwindow/frmMDIMain.h"

#include <QFileInfo>
#include <QTreeWidget>

namespace TamselMainWindow {

namespace Tool = TamselCore::Tool;
using Platform::Ui::CommandBand;
using Platform::Ui::CommandTool;
using TamselCore::Settings;
using TamselCore::ToolOf;

void ViewMenu::ShowPropertiesOfFocusPane() {
    switch (PaneState::GetFocusPane()) {
    case PaneState::Editor:
    case PaneState::PageExplorer:
        // Comes before the dialog opens, so that the dialog has an element to work on even when
        // the user only placed the caret.
        RunGuarded("MenuView", [this] { m_editing.SelectElementAtCaretWhenNone(); });
        m_dialogs.ShowElementDialog();
        break;
    case PaneState::ProjectExplorer:
        m_dialogs.ShowProjectObjectDialog();
        break;
    case PaneState::TaskList:
        m_tasks.ShowTaskDialog();
        break;
    default:
        break;
    }
}

void ViewMenu::MenuView(TamselCore::ToolId tool) {
    Platform::Ui::WaitCursor wait;
    // Worked out once here, before the tool is known; the cases that act on a page test it.
    const bool pageOpen = !m_pages.GetCurrentPageKey().isEmpty();
    CommandBand& view = m_window.barMain->band(QStringLiteral("mnuView"));
    switch (tool) {
    case Tool::Properties:
        ShowPropertiesOfFocusPane();
        break;
    case Tool::ElementHtml:
        m_dialogs.ShowElementHTML();
        break;
    case Tool::ShowBorders:
    case Tool::ShowTags:
        if (!pageOpen)
            return;
        RunGuarded("MenuView", [&] {
            // The Show Tags entry is bound to the page option named ShowDetails; the same pairing
            // is used when the marks are read back below.
            const PageViewOption option =
                tool == Tool::ShowBorders ? PageViewOption::ShowBorders : PageViewOption::ShowDetails;
            m_pages.SetCurrentViewOption(option, !ToolOf(view, tool).checked());
            // Both marks are read back from the page, whichever of the two was chosen, so they
            // follow its real options and not the request.
            ToolOf(view, Tool::ShowBorders)
                .setChecked(m_pages.CurrentViewOption(PageViewOption::ShowBorders));
            ToolOf(view, Tool::ShowTags).setChecked(m_pages.CurrentViewOption(PageViewOption::ShowDetails));
        });
        break;
    case Tool::Refresh:
        if (m_pages.OpenDocumentCount() > 0 && pageOpen)
            RunGuarded("MenuView", [this] { m_pages.RefreshCurrentPage(); });
        break;
    case Tool::PreviewWithFirstBrowser:
    case Tool::PreviewWithSecondBrowser:
        PreviewWith(tool);
        break;
    case Tool::ProjectExplorer:
    case Tool::PageExplorer:
    case Tool::TaskExplorer:
        TogglePane(tool);
        break;
    default:
        // The toolbar entries form a set of tools, not single case labels, so they are tested
        // here; a tool outside the set is ignored.
        if (Tool::ToolbarEntries.contains(tool))
            ToggleToolbar(tool);
        break;
    }
}

// Starts the browser on the current page's file, handed over as one argument so that a path with
// spaces stays whole, and waits for its verdict.
void ViewMenu::PreviewWith(TamselCore::ToolId tool) {
    const QString browser = tool == Tool::PreviewWithFirstBrowser ? Settings::instance().IEFilename
                                                                  : Settings::instance().NNFilename;
    // The settings may hold no browser path or one whose file is gone, so this is checked again
    // here and not left to the menu's enabled state.
    if (m_pages.GetCurrentPageKey().isEmpty() || browser.isEmpty() || !QFileInfo(browser).isFile())
        return;
    // Done before the browser is started, so that the project's page properties are brought up to
    // date ahead of the preview.
    m_project.UpdateOpenPageProperties();
    RunGuarded("MenuView", [&] {
        // A browser that cannot show the page (the desktop's opener finding no web browser) says so.
        TamselCore::ShowPageInBrowser(&m_window, browser, m_pages.CurrentDocumentPath());
    });
}

void ViewMenu::TogglePane(TamselCore::ToolId tool) {
    CommandTool& entry = ToolOf(m_window.barMain->band(QStringLiteral("mnuView")), tool);
    // The check mark itself holds the pane's state: it is flipped first, and its new value then
    // decides whether the pane is shown or hidden.
    entry.setChecked(!entry.checked());
    const bool shown = entry.checked();
    // MenuView passes only the three pane tools, so whatever is not one of the two explorers is
    // the task list.
    const PaneState::Pane pane = tool == Tool::ProjectExplorer ? PaneState::ProjectExplorer
                                 : tool == Tool::PageExplorer  ? PaneState::PageExplorer
                                                               : PaneState::TaskList;
    m_window.ShowPane(pane, shown);
    // An explorer is refilled only when it becomes visible; hiding one needs no refresh, and the
    // task list gets none here.
    if (shown && tool == Tool::ProjectExplorer)
        m_project.RefreshProjectExplorer();
    else if (shown && tool == Tool::PageExplorer)
        m_pages.UpdatePageExplorer(m_pages.GetCurrentPageKey());
    // The containers and toolbar bands are laid out after the pane has changed, since the space
    // left for them depends on which panes are shown.
    m_window.SetPaneContainers();
    m_window.ArrangeToolbarBands();
    m_pages.ResetUI();
}

void ViewMenu::ToggleToolbar(TamselCore::ToolId tool) {
    // Toolbar names and toolbar entries are parallel lists: the entry at place 2 switches the band
    // whose name is at place 2. SetViewMenu relies on the same pairing, so both lists must keep
    // the same order and length.
    CommandBand& toolbar =
        m_window.barMain->band(MenuLayout::ToolbarNames().at(Tool::ToolbarEntries.placeOf(tool)));
    toolbar.setVisible(!toolbar.visible());
    m_window.barMain->recalcLayout();
}

void ViewMenu::SetViewMenu() {
    m_window.CheckPaneEntries();
    CommandBand& view = m_window.barMain->band(QStringLiteral("mnuView"));
    const bool windows = m_pages.OpenDocumentCount() > 0;
    const bool pageOpen = !m_pages.GetCurrentPageKey().isEmpty();
    // Refresh is offered in every view except 2, the HTML view, and only when the current page has
    // a document.
    ToolOf(view, Tool::Refresh)
        .setEnabled(windows && pageOpen && m_pages.CurrentViewState() != 2 && m_pages.HasCurrentDocument());
    // Borders and tags show in the Normal view of a page.
    const bool normalView =
        windows && pageOpen && m_pages.HasCurrentDocument() && m_pages.CurrentViewState() == 1;
    for (const TamselCore::ToolId id : {Tool::ShowBorders, Tool::ShowTags})
        ToolOf(view, id).setEnabled(normalView);
    CommandBand& preview = m_window.barMain->band(QStringLiteral("mnuViewPreview"));
    const Settings& settings = Settings::instance();
    // A preview entry needs an open page window and a browser path that names an existing file; an
    // empty path fails the file test as well.
    ToolOf(preview, Tool::PreviewWithFirstBrowser)
        .setEnabled(windows && QFileInfo(settings.IEFilename).isFile());
    ToolOf(preview, Tool::PreviewWithSecondBrowser)
        .setEnabled(windows && QFileInfo(settings.NNFilename).isFile());
    // Reads the enabled states set just above, so it has to follow them: the sub-menu stays open
    // to the user as long as one of the two browsers can be used.
    ToolOf(view, Tool::PreviewWithMenu)
        .setEnabled(ToolOf(preview, Tool::PreviewWithFirstBrowser).enabled() ||
                    ToolOf(preview, Tool::PreviewWithSecondBrowser).enabled());
    CommandBand& toolbars = m_window.barMain->band(QStringLiteral("mnuViewToolbars"));
    const QStringList& names = MenuLayout::ToolbarNames();
    for (qint32 place = 0; place < names.size(); ++place)
        ToolOf(toolbars, Tool::ToolbarEntries.at(place))
            .setChecked(m_window.barMain->band(names[place]).visible());
    RunGuarded("SetViewMenu", [&] {
        // Properties names what it acts on: in the page, the element at the caret when none was
        // chosen yet.
        const bool projectExplorer = PaneState::GetFocusPane() == PaneState::ProjectExplorer;
        // Must come before the captions are set, because SetNodeMenuCaptions asks whether an
        // element is selected. The page's selection is left alone while the project explorer has
        // the focus.
        if (!projectExplorer)
            m_editing.SelectElementAtCaretWhenNone();
        SetNodeMenuCaptions(projectExplorer ? KindOfKey(CurrentKeyOf(m_window.ProjectExplorerTree()))
                                            : QString());
    });
}

void ViewMenu::SetNodeMenuCaptions(const QString& kind) {
    const quint8 pane = PaneState::GetFocusPane();
    // These stay empty or false unless a branch below sets them, and an empty properties caption
    // is what later disables the Properties entry.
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
            // A page is the only project item that also gets an HTML entry.
            properties = QStringLiteral("Page P&roperties...");
            html = QStringLiteral("Page &HTML...");
            htmlShown = true;
        }
    } else {
        // The caption is built from the element's type name, so a type "Table" gives "Table
        // P&roperties..." and "Table &HTML...". Without a selected element, or with a blank type
        // name, the entries refer to the page.
        const QString type =
            m_editing.HasSelectedElement() ? m_editing.SelectedElementTypeName().trimmed() : QString();
        if (!type.isEmpty()) {
            properties = type + QStringLiteral(" P&roperties...");
            html = type + QStringLiteral(" &HTML...");
        } else {
            properties = QStringLiteral("Page P&roperties...");
            html = QStringLiteral("Page &HTML...");
        }
        htmlShown = true;
    }
    // In the task list a current row is enough. Elsewhere there must be a current page in view 1,
    // the Normal view, and a caption to show.
    const bool enabled = pane == PaneState::TaskList
                             ? m_window.TaskListTree()->currentItem() != nullptr
                             : m_pages.OpenDocumentCount() > 0 && !m_pages.GetCurrentPageKey().isEmpty() &&
                                   !properties.isEmpty() && m_pages.CurrentViewState() == 1;
    CommandBand& view = m_window.barMain->band(QStringLiteral("mnuView"));
    CommandBand& context = m_window.barMain->band(QStringLiteral("mnuContext"));
    CommandTool& viewProperties = ToolOf(view, Tool::Properties);
    // A web site or no node at all has no properties: the entry keeps a caption and is disabled.
    viewProperties.setCaption(properties.isEmpty() ? QStringLiteral("P&roperties...") : properties);
    // In the project explorer a caption alone enables this entry, so a folder's properties can be
    // reached from the View menu with no page open. The context menu's twin below uses the
    // stricter condition.
    viewProperties.setEnabled(!properties.isEmpty() && (pane == PaneState::ProjectExplorer || enabled));
    viewProperties.setVisible(true);
    CommandTool& contextProperties = ToolOf(context, Tool::ContextProperties);
    contextProperties.setCaption(properties);
    contextProperties.setEnabled(enabled);
    CommandTool& viewHtml = ToolOf(view, Tool::ElementHtml);
    viewHtml.setCaption(html);
    viewHtml.setEnabled(enabled);
    // Skill level 0 hides the HTML entry even where the focus pane would offer it.
    viewHtml.setVisible(htmlShown && Settings::instance().SkillLevel != 0);
    CommandTool& contextHtml = ToolOf(context, Tool::ElementHtml);
    // Taken from the View menu's entry, so that the two cannot differ in caption or enabled state.
    contextHtml.setCaption(viewHtml.caption());
    contextHtml.setEnabled(viewHtml.enabled());
}

} // namespace TamselMainWindow
