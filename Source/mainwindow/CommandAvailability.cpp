#include "CommandAvailability.h"

#include "Platform/Ui/CommandBand.h"
#include "Platform/Ui/CommandBar.h"
#include "Platform/Ui/CommandTool.h"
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
bool isMenuTitle(qint32 lToolID) {
    return lToolID % 100 == 0 && lToolID <= Tool::HelpMenu;
}

} // namespace

bool IsBuilt(qint32 lToolID) {
    if (Tool::ContextRange.contains(lToolID))
        return kBuiltContext.contains(lToolID);
    return std::any_of(std::begin(kBuilt), std::end(kBuilt),
                       [lToolID](const Tool::Range& built) { return built.contains(lToolID); });
}

void DisableUnbuilt(Platform::Ui::CommandBar& bar) {
    for (int b = 0; b < bar.bandCount(); ++b) {
        Platform::Ui::CommandBand& band = bar.band(b);
        for (int t = 0; t < band.toolCount(); ++t) {
            Platform::Ui::CommandTool& tool = band.tool(t);
            if (isMenuTitle(tool.id()) || !tool.subBand().isEmpty())
                continue;
            if (!IsBuilt(tool.id()))
                tool.setEnabled(false);
        }
    }
}

} // namespace TamselMainWindow::CommandAvailability
