#include "CommandAvailability.h"

#include "Platform/Ui/CommandBand.h"
#include "Platform/Ui/CommandBar.h"
#include "Platform/Ui/CommandTool.h"
#include "core/ToolIds.h"

#include <array>
#include <utility>

namespace TamselMainWindow::CommandAvailability {

namespace Tool = TamselCore::Tool;

namespace {

// Ranges of built tool IDs, both ends included.
constexpr std::pair<qint32, qint32> kBuilt[] = {
    {2, 4},       // New Page, New Project, New Folder
    {5, 5},       // New Task
    {6, 6},       // Open Project
    {7, 8},       // Save Project, Save Project As
    {9, 9},       // Save Page As
    {10, 10},     // Project Properties
    {11, 12},     // Create Thumbnail, Set Default Template
    {13, 13},     // Publish Web Site
    {14, 14},     // Trial Publish
    {15, 16},     // Publish via a provider, to an FTP server
    {17, 17},     // Publish as HTML
    {18, 18},     // Print
    {19, 19},     // Exit
    {101, 107},   // Undo to Select All
    {108, 109},   // Find, Replace
    {201, 202},   // Properties, the element's HTML
    {203, 205},   // Show Borders, Show Tags, Refresh
    {207, 208},   // Preview With
    {209, 211},   // the panes
    {213, 219},   // the toolbars
    {301, 304},   // Image, Video, Line, Marquee
    {306, 307},   // Copyright Notice, Datestamp
    {309, 309},   // AutoForm
    {310, 310},   // Form
    {311, 316},   // the form fields
    {318, 321},   // ActiveX Control, Java Applet, Plug-In, Script
    {322, 322},   // HTML
    {323, 324},   // Merge Variables, Bookmark
    {325, 325},   // Link
    {326, 330},   // the line breaks
    {331, 333},   // Special Characters, Comment, Table of Contents
    {401, 415},   // the boxes, character, colour and paragraph formats
    {416, 416},   // Theme
    {418, 427},   // layering, Remove Formatting, Remove Link
    {502, 503},   // Verify Links, Domain Name
    {504, 505},   // Snap to Grid, Options
    {601, 601},   // Insert Table
    {602, 609},   // the table commands
    {701, 701},   // more add-ins on the maker's web site
    {702, 799},   // the add-in categories and their add-ins
    {901, 999},   // the Window menu
    {1001, 1298}, // the Help menu and the download speeds
};

// The context menu's built entries: Form Properties, Mark Complete, the Edit commands,
// Properties and Hide.
constexpr std::pair<qint32, qint32> kBuiltContext{1101, 1108};

// The menu titles of the menu bar lie outside every command range.
bool isMenuTitle(qint32 lToolID) {
    return lToolID % 100 == 0 && lToolID <= Tool::HelpMenu;
}

} // namespace

bool IsBuilt(qint32 lToolID) {
    if (lToolID >= Tool::FormProperties && lToolID <= 1199)
        return lToolID >= kBuiltContext.first && lToolID <= kBuiltContext.second;
    for (const auto& [low, high] : kBuilt)
        if (lToolID >= low && lToolID <= high)
            return true;
    return false;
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
