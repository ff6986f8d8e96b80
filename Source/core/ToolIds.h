#pragma once

#include <QtGlobal>

namespace TamselCore {

// The numbers of the menu and toolbar commands. A toolbar button carries the number of the menu
// entry it stands for; each hundred is one menu of the menu bar, whose own entry is the round
// number. The main window dispatches by these numbers and the availability rules enable by them;
// the menu layout (MenuLayout.cpp) gives each its caption and place.
namespace Tool {

// A run of tool numbers, both ends included.
struct Range {
    qint32 first;
    qint32 last;
    constexpr bool contains(qint32 id) const { return id >= first && id <= last; }
};

// File menu
inline constexpr qint32 FileMenu = 0;
inline constexpr qint32 FileNewMenu = 1;
inline constexpr qint32 NewPage = 2;
inline constexpr qint32 NewProject = 3;
inline constexpr qint32 NewFolder = 4;
inline constexpr qint32 NewTask = 5;
inline constexpr qint32 OpenProject = 6;
inline constexpr qint32 SaveProject = 7;
inline constexpr qint32 SaveProjectAs = 8;
inline constexpr qint32 SavePageAs = 9;
inline constexpr qint32 ProjectProperties = 10;
inline constexpr qint32 CreateThumbnail = 11;
inline constexpr qint32 SetDefaultTemplate = 12;
inline constexpr qint32 PublishWebSite = 13;
inline constexpr qint32 PublishTrialHost = 14; // its caption names the trial hosting service
inline constexpr qint32 PublishViaProvider = 15;
inline constexpr qint32 PublishViaFtp = 16;
inline constexpr qint32 PublishAsHtml = 17;
inline constexpr qint32 Print = 18;
inline constexpr qint32 Exit = 19;

// Edit menu
inline constexpr qint32 EditMenu = 100;
inline constexpr qint32 Undo = 101;
inline constexpr qint32 Redo = 102;
inline constexpr qint32 Cut = 103;
inline constexpr qint32 Copy = 104;
inline constexpr qint32 Paste = 105;
inline constexpr qint32 Delete = 106;
inline constexpr qint32 SelectAll = 107;
inline constexpr qint32 Find = 108;
inline constexpr qint32 Replace = 109;

// View menu
inline constexpr qint32 ViewMenu = 200;
inline constexpr qint32 Properties = 201; // captions name what the focus pane shows
inline constexpr qint32 ElementHtml = 202;
inline constexpr qint32 ShowBorders = 203;
inline constexpr qint32 ShowTags = 204;
inline constexpr qint32 Refresh = 205;
inline constexpr qint32 PreviewWithMenu = 206;
inline constexpr qint32 PreviewWithFirstBrowser = 207;
inline constexpr qint32 PreviewWithSecondBrowser = 208;
inline constexpr qint32 ProjectExplorer = 209;
inline constexpr qint32 PageExplorer = 210;
inline constexpr qint32 TaskExplorer = 211;
inline constexpr qint32 ToolbarsMenu = 212;
inline constexpr qint32 FormatToolbar = 213;
inline constexpr qint32 FormsToolbar = 214;
inline constexpr qint32 InsertToolbar = 215;
inline constexpr qint32 InsertAdvancedToolbar = 216;
inline constexpr qint32 LayeringToolbar = 217;
inline constexpr qint32 StandardToolbar = 218;
inline constexpr qint32 TableToolbar = 219;

// Insert menu
inline constexpr qint32 InsertMenu = 300;
inline constexpr qint32 InsertImage = 301;
inline constexpr qint32 InsertVideo = 302;
inline constexpr qint32 InsertLine = 303;
inline constexpr qint32 InsertMarquee = 304;
inline constexpr qint32 AutoTextMenu = 305;
inline constexpr qint32 InsertCopyright = 306;
inline constexpr qint32 InsertDatestamp = 307;
inline constexpr qint32 FormsMenu = 308;
inline constexpr qint32 InsertAutoForm = 309;
inline constexpr qint32 InsertForm = 310;
inline constexpr qint32 InsertTextBox = 311;
inline constexpr qint32 InsertScrollingTextBox = 312;
inline constexpr qint32 InsertCheckBox = 313;
inline constexpr qint32 InsertOptionButton = 314;
inline constexpr qint32 InsertListBox = 315;
inline constexpr qint32 InsertCommandButton = 316;
inline constexpr qint32 InsertAdvancedMenu = 317;
inline constexpr qint32 InsertActiveX = 318;
inline constexpr qint32 InsertJavaApplet = 319;
inline constexpr qint32 InsertPlugIn = 320;
inline constexpr qint32 InsertScript = 321;
inline constexpr qint32 InsertHtml = 322;
inline constexpr qint32 InsertMergeVariables = 323;
inline constexpr qint32 InsertBookmark = 324;
inline constexpr qint32 InsertLink = 325;
inline constexpr qint32 LineBreakMenu = 326;
inline constexpr qint32 InsertLineBreak = 327;
inline constexpr qint32 InsertLineBreakClearLeft = 328;
inline constexpr qint32 InsertLineBreakClearRight = 329;
inline constexpr qint32 InsertLineBreakClearBoth = 330;
inline constexpr qint32 InsertSpecialCharacters = 331;
inline constexpr qint32 InsertComment = 332;
inline constexpr qint32 InsertTableOfContents = 333;

// Format menu and toolbar
inline constexpr qint32 FormatMenu = 400;
inline constexpr qint32 BlockFormat = 401;
inline constexpr qint32 FontName = 402;
inline constexpr qint32 FontSize = 403;
inline constexpr qint32 Bold = 404;
inline constexpr qint32 Italic = 405;
inline constexpr qint32 Underline = 406;
inline constexpr qint32 ForegroundColor = 407;
inline constexpr qint32 BackgroundColor = 408;
inline constexpr qint32 AlignLeft = 409;
inline constexpr qint32 Center = 410;
inline constexpr qint32 AlignRight = 411;
inline constexpr qint32 BulletedList = 412;
inline constexpr qint32 NumberedList = 413;
inline constexpr qint32 Outdent = 414;
inline constexpr qint32 Indent = 415;
inline constexpr qint32 Theme = 416;
inline constexpr qint32 LayeringMenu = 417;
inline constexpr qint32 AbsolutePositioning = 418;
inline constexpr qint32 LockPosition = 419;
inline constexpr qint32 BringToFront = 420;
inline constexpr qint32 SendToBack = 421;
inline constexpr qint32 BringForward = 422;
inline constexpr qint32 SendBackward = 423;
inline constexpr qint32 BehindText = 424;
inline constexpr qint32 FrontOfText = 425;
inline constexpr qint32 RemoveFormatting = 426;
inline constexpr qint32 RemoveLink = 427;

// Tools menu
inline constexpr qint32 ToolsMenu = 500;
inline constexpr qint32 Spelling = 501;
inline constexpr qint32 VerifyLinks = 502;
inline constexpr qint32 DomainName = 503;
inline constexpr qint32 SnapToGrid = 504;
inline constexpr qint32 Options = 505;

// Table menu
inline constexpr qint32 TableMenu = 600;
inline constexpr qint32 InsertTable = 601;
inline constexpr qint32 InsertRow = 602;
inline constexpr qint32 DeleteRow = 603;
inline constexpr qint32 InsertColumn = 604;
inline constexpr qint32 DeleteColumn = 605;
inline constexpr qint32 InsertCell = 606;
inline constexpr qint32 DeleteCells = 607;
inline constexpr qint32 MergeCells = 608;
inline constexpr qint32 SplitCell = 609;

// eServices menu
inline constexpr qint32 ServicesMenu = 700;
inline constexpr qint32 GetMoreServices = 701;
inline constexpr qint32 BusinessServices = 702;
inline constexpr qint32 LifestyleServices = 703;
inline constexpr qint32 MoneyMakingServices = 704;
inline constexpr qint32 NewsServices = 705;
inline constexpr qint32 WebSiteServices = 706;
// The add-ins of the category whose sub-menu opens, filled in afresh each time.
inline constexpr Range ServiceItems{707, 799};

// Window menu
inline constexpr qint32 WindowMenu = 900;
inline constexpr qint32 Cascade = 901;
inline constexpr qint32 TileHorizontally = 902;
inline constexpr qint32 TileVertically = 903;
inline constexpr qint32 CloseAllPages = 904;
// One entry for each of the first seven open pages, then "More Windows..." for the rest.
inline constexpr Range WindowEntries{906, 912};
inline constexpr qint32 MoreWindows = 913;

// Help menu
inline constexpr qint32 HelpMenu = 1000;
inline constexpr qint32 HelpContents = 1001;
inline constexpr qint32 TipOfTheDay = 1002;
inline constexpr qint32 ProviderOnTheWeb = 1003;
inline constexpr qint32 ProvidersOnTheWeb = 1004;
inline constexpr qint32 MakerOnTheWebMenu = 1005;
inline constexpr qint32 MakerGallery = 1006;
inline constexpr qint32 MakerNews = 1007;
inline constexpr qint32 MakerQuestions = 1008;
inline constexpr qint32 MakerFeedback = 1009;
inline constexpr qint32 MakerHomePage = 1010;
inline constexpr qint32 About = 1011;
// The installed hosting providers' sites, then the current provider's own entries; the layout
// holds the first of each until the Help menu is built.
inline constexpr qint32 ProviderWebSite = 1012;
inline constexpr Range ProviderSites{ProviderWebSite, 1074};
inline constexpr qint32 MaintainAccount = 1075;
inline constexpr Range ProviderEntries{MaintainAccount, 1099};

// Context menu
inline constexpr qint32 FormProperties = 1101;
inline constexpr qint32 MarkTaskComplete = 1102;
inline constexpr qint32 ContextCut = 1103;
inline constexpr qint32 ContextCopy = 1104;
inline constexpr qint32 ContextPaste = 1105;
inline constexpr qint32 ContextDelete = 1106;
inline constexpr qint32 ContextProperties = 1107;
inline constexpr qint32 HidePane = 1108;
// Cut, Copy, Paste and Delete of the context menu are those of the Edit menu, this much higher.
inline constexpr qint32 ContextEditOffset = ContextCut - Cut;

// The status bar's menu of connection speeds: speed n (1 to 12) is the tool DownloadSpeedMenu + n.
inline constexpr qint32 DownloadSpeedMenu = 1200;

// The numbers the main window hands to each menu's handler: the menu's commands and the entries
// it adds at run time. The menu titles and 800 to 899 belong to none.
inline constexpr Range FileRange{1, 99};
inline constexpr Range EditRange{101, 199};
inline constexpr Range ViewRange{201, 299};
inline constexpr Range InsertRange{301, 399};
inline constexpr Range FormatRange{401, 499};
inline constexpr Range ToolsRange{501, 599};
inline constexpr Range TableRange{601, 699};
inline constexpr Range ServicesRange{701, 799};
inline constexpr Range WindowRange{901, 999};
inline constexpr Range HelpRange{1001, 1099};
inline constexpr Range ContextRange{1101, 1199};
inline constexpr Range DownloadSpeedRange{1200, 1298};

} // namespace Tool

} // namespace TamselCore
