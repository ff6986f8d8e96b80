#pragma once

#include <QtGlobal>

namespace TamselCore {

// The menu and toolbar commands, each known by its tool ID. A toolbar button carries the ID of the
// menu entry it stands for; each hundred is one menu of the menu bar, whose own entry is the round
// hundred. The main window dispatches by these IDs and the availability rules enable by them; the
// menu layout (MenuLayout.cpp) gives each its caption and place.
//
// A tool is a type of its own: a number does not turn into a tool, nor a tool into a number, but
// through Tool::FromNumber and Tool::NumberOf, where a number comes from outside the program's
// commands: the command bar of Platform::Ui, which knows its tools by number (core/BarTools.h),
// and the runs of tools added at run time (Tool::Range).
enum class ToolId : qint32 {
    // File menu
    FileMenu = 0,
    FileNewMenu = 1,
    NewPage = 2,
    NewProject = 3,
    NewFolder = 4,
    NewTask = 5,
    OpenProject = 6,
    SaveProject = 7,
    SaveProjectAs = 8,
    SavePageAs = 9,
    ProjectProperties = 10,
    CreateThumbnail = 11,
    SetDefaultTemplate = 12,
    PublishWebSite = 13,
    PublishTrialHost = 14, // its caption names the trial hosting service
    PublishViaProvider = 15,
    PublishViaFtp = 16,
    PublishAsHtml = 17,
    Print = 18,
    Exit = 19,

    // Edit menu
    EditMenu = 100,
    Undo = 101,
    Redo = 102,
    Cut = 103,
    Copy = 104,
    Paste = 105,
    Delete = 106,
    SelectAll = 107,
    Find = 108,
    Replace = 109,

    // View menu
    ViewMenu = 200,
    Properties = 201, // captions name what the focus pane shows
    ElementHtml = 202,
    ShowBorders = 203,
    ShowTags = 204,
    Refresh = 205,
    PreviewWithMenu = 206,
    PreviewWithFirstBrowser = 207,
    PreviewWithSecondBrowser = 208,
    ProjectExplorer = 209,
    PageExplorer = 210,
    TaskExplorer = 211,
    ToolbarsMenu = 212,
    FormatToolbar = 213,
    FormsToolbar = 214,
    InsertToolbar = 215,
    InsertAdvancedToolbar = 216,
    LayeringToolbar = 217,
    StandardToolbar = 218,
    TableToolbar = 219,

    // Insert menu
    InsertMenu = 300,
    InsertImage = 301,
    InsertVideo = 302,
    InsertLine = 303,
    InsertMarquee = 304,
    AutoTextMenu = 305,
    InsertCopyright = 306,
    InsertDatestamp = 307,
    FormsMenu = 308,
    InsertAutoForm = 309,
    InsertForm = 310,
    InsertTextBox = 311,
    InsertScrollingTextBox = 312,
    InsertCheckBox = 313,
    InsertOptionButton = 314,
    InsertListBox = 315,
    InsertCommandButton = 316,
    InsertAdvancedMenu = 317,
    InsertActiveX = 318,
    InsertJavaApplet = 319,
    InsertPlugIn = 320,
    InsertScript = 321,
    InsertHtml = 322,
    InsertMergeVariables = 323,
    InsertBookmark = 324,
    InsertLink = 325,
    LineBreakMenu = 326,
    InsertLineBreak = 327,
    InsertLineBreakClearLeft = 328,
    InsertLineBreakClearRight = 329,
    InsertLineBreakClearBoth = 330,
    InsertSpecialCharacters = 331,
    InsertComment = 332,
    InsertTableOfContents = 333,

    // Format menu and toolbar
    FormatMenu = 400,
    BlockFormat = 401,
    FontName = 402,
    FontSize = 403,
    Bold = 404,
    Italic = 405,
    Underline = 406,
    ForegroundColor = 407,
    BackgroundColor = 408,
    AlignLeft = 409,
    Center = 410,
    AlignRight = 411,
    BulletedList = 412,
    NumberedList = 413,
    Outdent = 414,
    Indent = 415,
    Theme = 416,
    LayeringMenu = 417,
    AbsolutePositioning = 418,
    LockPosition = 419,
    BringToFront = 420,
    SendToBack = 421,
    BringForward = 422,
    SendBackward = 423,
    BehindText = 424,
    FrontOfText = 425,
    RemoveFormatting = 426,
    RemoveLink = 427,

    // Tools menu
    ToolsMenu = 500,
    Spelling = 501,
    VerifyLinks = 502,
    DomainName = 503,
    SnapToGrid = 504,
    Options = 505,

    // Table menu
    TableMenu = 600,
    InsertTable = 601,
    InsertRow = 602,
    DeleteRow = 603,
    InsertColumn = 604,
    DeleteColumn = 605,
    InsertCell = 606,
    DeleteCells = 607,
    MergeCells = 608,
    SplitCell = 609,

    // eServices menu
    ServicesMenu = 700,
    GetMoreServices = 701,
    BusinessServices = 702,
    LifestyleServices = 703,
    MoneyMakingServices = 704,
    NewsServices = 705,
    WebSiteServices = 706,

    // Window menu
    WindowMenu = 900,
    Cascade = 901,
    TileHorizontally = 902,
    TileVertically = 903,
    CloseAllPages = 904,
    // after the open pages (WindowEntries)
    MoreWindows = 913,

    // Help menu
    HelpMenu = 1000,
    HelpContents = 1001,
    TipOfTheDay = 1002,
    ProviderOnTheWeb = 1003,
    ProvidersOnTheWeb = 1004,
    MakerOnTheWebMenu = 1005,
    MakerGallery = 1006,
    MakerNews = 1007,
    MakerQuestions = 1008,
    MakerFeedback = 1009,
    MakerHomePage = 1010,
    About = 1011,
    // the first of the providers' sites (ProviderSites) and of the provider's entries (ProviderEntries)
    ProviderWebSite = 1012,
    MaintainAccount = 1075,

    // Context menu
    FormProperties = 1101,
    MarkTaskComplete = 1102,
    ContextCut = 1103,
    ContextCopy = 1104,
    ContextPaste = 1105,
    ContextDelete = 1106,
    ContextProperties = 1107,
    HidePane = 1108,

    // The status bar's menu of connection speeds (DownloadSpeedRange)
    DownloadSpeedMenu = 1200,
};

namespace Tool {

using enum ToolId;

constexpr qint32 NumberOf(ToolId tool) {
    return static_cast<qint32>(tool);
}

constexpr ToolId FromNumber(qint32 number) {
    return static_cast<ToolId>(number);
}

// A run of tools, both ends included; the tools a menu adds at run time are its places.
struct Range {
    ToolId first;
    ToolId last;
    constexpr bool contains(ToolId tool) const { return tool >= first && tool <= last; }
    // The tool at a place of the run, 0 for the first; and a tool's place.
    constexpr ToolId at(qint32 place) const { return FromNumber(NumberOf(first) + place); }
    constexpr qint32 placeOf(ToolId tool) const { return NumberOf(tool) - NumberOf(first); }
    constexpr qint32 size() const { return placeOf(last) + 1; }
};

// The eServices categories, Business to Web Site.
inline constexpr Range ServiceCategories{BusinessServices, WebSiteServices};
// The add-ins of the eServices category whose sub-menu opens, filled in afresh each time.
inline constexpr Range ServiceItems{FromNumber(707), FromNumber(799)};
// One entry for each of the first seven open pages of the Window menu; MoreWindows follows.
inline constexpr Range WindowEntries{FromNumber(906), FromNumber(912)};
// The installed hosting providers' sites, then the current provider's own entries; the layout
// holds the first of each until the Help menu is built.
inline constexpr Range ProviderSites{ProviderWebSite, FromNumber(1074)};
inline constexpr Range ProviderEntries{MaintainAccount, FromNumber(1099)};
// View > Toolbars, in the order of MenuLayout::ToolbarNames(); the explorers of the View menu.
inline constexpr Range ToolbarEntries{FormatToolbar, TableToolbar};
inline constexpr Range ExplorerEntries{ProjectExplorer, TaskExplorer};
// Insert > Forms: the fields, Text Box to Command Button.
inline constexpr Range FormFieldEntries{InsertTextBox, InsertCommandButton};
// Cut, Copy, Paste and Delete of the Edit menu, and the context menu's same commands.
inline constexpr Range EditEntries{Cut, Delete};
inline constexpr Range ContextEditEntries{ContextCut, ContextDelete};

// The Edit menu's command that a context menu entry stands for (Cut for ContextCut); any other
// tool is itself.
constexpr ToolId EditCommandOf(ToolId tool) {
    return ContextEditEntries.contains(tool) ? EditEntries.at(ContextEditEntries.placeOf(tool)) : tool;
}

// The context menu's entry of an Edit menu command (ContextCut for Cut).
constexpr ToolId ContextEntryOf(ToolId editCommand) {
    return ContextEditEntries.at(EditEntries.placeOf(editCommand));
}

// The tools the main window hands to each menu's handler: the menu's commands and the entries it
// adds at run time. The menu titles and 800 to 899 belong to none.
inline constexpr Range FileRange{FileNewMenu, FromNumber(99)};
inline constexpr Range EditRange{Undo, FromNumber(199)};
inline constexpr Range ViewRange{Properties, FromNumber(299)};
inline constexpr Range InsertRange{InsertImage, FromNumber(399)};
inline constexpr Range FormatRange{BlockFormat, FromNumber(499)};
inline constexpr Range ToolsRange{Spelling, FromNumber(599)};
inline constexpr Range TableRange{InsertTable, FromNumber(699)};
inline constexpr Range ServicesRange{GetMoreServices, FromNumber(799)};
inline constexpr Range WindowRange{Cascade, FromNumber(999)};
inline constexpr Range HelpRange{HelpContents, FromNumber(1099)};
inline constexpr Range ContextRange{FormProperties, FromNumber(1199)};
// The status bar's menu of connection speeds: speed n (1 to 12) is the tool at place n.
inline constexpr Range DownloadSpeedRange{DownloadSpeedMenu, FromNumber(1298)};

} // namespace Tool

} // namespace TamselCore
