#include "CommandAvailability.h"

#include "Platform/Ui/CommandBand.h"
#include "Platform/Ui/CommandBar.h"
#include "Platform/Ui/CommandTool.h"
#include "core/BarTools.h"
#include "core/ToolIds.h"

#include <algorithm>
#include <iterator>

namespace TamselMainWindow::CommandAvailability {

namespace Tool = TamselCore::Tool;

namespace {

// The built commands in runs of neighbouring numbers; between the runs lie the entries that
// open a sub-menu and Spelling.
constexpr Tool::Range kBuilt[] = {
    {Tool::NewPage, Tool::Exit},
    {Tool::Undo, Tool::Replace},
    {Tool::Properties, Tool::Refresh},
    {Tool::PreviewWithFirstBrowser, Tool::TaskExplorer},
    {Tool::FormatToolbar, Tool::TableToolbar},
    {Tool::InsertImage, Tool::InsertMarquee},
    {Tool::InsertCopyright, Tool::InsertDatestamp},
    {Tool::InsertAutoForm, Tool::InsertCommandButton},
    {Tool::InsertActiveX, Tool::InsertTableOfContents},
    {Tool::BlockFormat, Tool::Theme},
    {Tool::AbsolutePositioning, Tool::RemoveLink},
    {Tool::VerifyLinks, Tool::Options},
    {Tool::InsertTable, Tool::SplitCell},
    {Tool::GetMoreServices, Tool::ServicesRange.last}, // the categories and their add-ins too
    Tool::WindowRange,
    Tool::HelpRange,
    Tool::DownloadSpeedRange,
};

// The context menu's built entries: Form Properties, Mark Complete, the Edit commands,
// Properties and Hide.
constexpr Tool::Range kBuiltContext{Tool::FormProperties, Tool::HidePane};

// The menu titles of the menu bar lie outside every command range.
bool isMenuTitle(TamselCore::ToolId tool) {
    constexpr TamselCore::ToolId titles[] = {
        Tool::FileMenu,  Tool::EditMenu,  Tool::ViewMenu,     Tool::InsertMenu, Tool::FormatMenu,
        Tool::ToolsMenu, Tool::TableMenu, Tool::ServicesMenu, Tool::WindowMenu, Tool::HelpMenu};
    return std::find(std::begin(titles), std::end(titles), tool) != std::end(titles);
}

} // namespace

bool IsBuilt(TamselCore::ToolId tool) {
    if (Tool::ContextRange.contains(tool))
        return kBuiltContext.contains(tool);
    return std::any_of(std::begin(kBuilt), std::end(kBuilt),
                       [tool](const Tool::Range& built) { return built.contains(tool); });
}

void DisableUnbuilt(Platform::Ui::CommandBar& bar) {
    for (int b = 0; b < bar.bandCount(); ++b) {
        Platform::Ui::CommandBand& band = bar.band(b);
        for (int t = 0; t < band.toolCount(); ++t) {
            Platform::Ui::CommandTool& tool = band.tool(t);
            const TamselCore::ToolId id = TamselCore::IdOf(tool);
            if (isMenuTitle(id) || !tool.subBand().isEmpty())
                continue;
            if (!IsBuilt(id))
                tool.setEnabled(false);
        }
    }
}

} // namespace TamselMainWindow::CommandAvailability
