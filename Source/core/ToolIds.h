#pragma once

#include <QtGlobal>

namespace TamselCore {

// The numbers of the menu and toolbar commands. A toolbar button carries the number of the menu
// entry it stands for; each hundred is one menu of the menu bar, whose own entry is the round
// number. The main window dispatches by these numbers and the availability rules enable by them;
// the menu layout gives each its caption and place.
namespace Tool {

// File menu
inline constexpr qint32 FileMenu = 0; // "File"
inline constexpr qint32 FileNewMenu = 1;
inline constexpr qint32 NewPage = 2;             // "Page..."
inline constexpr qint32 NewProject = 3;          // "Project..."
inline constexpr qint32 NewFolder = 4;           // "Folder..."
inline constexpr qint32 NewTask = 5;             // "Task..."
inline constexpr qint32 OpenProject = 6;         // "Open Project..."
inline constexpr qint32 SaveProject = 7;         // "Save Project"
inline constexpr qint32 SaveProjectAs = 8;       // "Save Project As..."
inline constexpr qint32 SavePageAs = 9;          // "Save Page As..."
inline constexpr qint32 ProjectProperties = 10;  // "Project Properties..."
inline constexpr qint32 CreateThumbnail = 11;    // "Create Thumbnail"
inline constexpr qint32 SetDefaultTemplate = 12; // "Set Default Template"
inline constexpr qint32 PublishWebSite = 13;     // "Publish Web Site"
inline constexpr qint32 PublishTrialHost = 14;
inline constexpr qint32 PublishViaProvider = 15; // "via Web Hosting Provider..."
inline constexpr qint32 PublishViaFtp = 16;      // "via FTP Server..."
inline constexpr qint32 PublishAsHtml = 17;      // "as HTML..."
inline constexpr qint32 Print = 18;              // "Print..."
inline constexpr qint32 Exit = 19;               // "Exit"

// Edit menu
inline constexpr qint32 EditMenu = 100;  // "Edit"
inline constexpr qint32 Undo = 101;      // "Undo"
inline constexpr qint32 Redo = 102;      // "Redo"
inline constexpr qint32 Cut = 103;       // "Cut"
inline constexpr qint32 Copy = 104;      // "Copy"
inline constexpr qint32 Paste = 105;     // "Paste"
inline constexpr qint32 Delete = 106;    // "Delete"
inline constexpr qint32 SelectAll = 107; // "Select All"
inline constexpr qint32 Find = 108;      // "Find..."
inline constexpr qint32 Replace = 109;   // "Replace..."

// View menu
inline constexpr qint32 ViewMenu = 200; // "View"
inline constexpr qint32 Properties = 201;
inline constexpr qint32 ElementHtml = 202;
inline constexpr qint32 ShowBorders = 203;              // "Show Borders"
inline constexpr qint32 ShowTags = 204;                 // "Show Tags"
inline constexpr qint32 Refresh = 205;                  // "Refresh"
inline constexpr qint32 PreviewWithMenu = 206;          // "Preview With"
inline constexpr qint32 PreviewWithFirstBrowser = 207;  // "Internet Explorer"
inline constexpr qint32 PreviewWithSecondBrowser = 208; // "Netscape Navigator"
inline constexpr qint32 ProjectExplorer = 209;          // "Project Explorer"
inline constexpr qint32 PageExplorer = 210;             // "Page Explorer"
inline constexpr qint32 TaskExplorer = 211;             // "Task Explorer"
inline constexpr qint32 ToolbarsMenu = 212;             // "Toolbars"
inline constexpr qint32 FormatToolbar = 213;            // "Format"
inline constexpr qint32 FormsToolbar = 214;             // "Forms"
inline constexpr qint32 InsertToolbar = 215;            // "Insert"
inline constexpr qint32 InsertAdvancedToolbar = 216;    // "Insert Advanced"
inline constexpr qint32 LayeringToolbar = 217;          // "Layering"
inline constexpr qint32 StandardToolbar = 218;          // "Standard"
inline constexpr qint32 TableToolbar = 219;             // "Table"

// Insert menu
inline constexpr qint32 InsertMenu = 300;                // "Insert"
inline constexpr qint32 InsertImage = 301;               // "Image..."
inline constexpr qint32 InsertVideo = 302;               // "Video..."
inline constexpr qint32 InsertLine = 303;                // "Line..."
inline constexpr qint32 InsertMarquee = 304;             // "Marquee..."
inline constexpr qint32 AutoTextMenu = 305;              // "AutoText"
inline constexpr qint32 InsertCopyright = 306;           // "Copyright Notice..."
inline constexpr qint32 InsertDatestamp = 307;           // "Datestamp..."
inline constexpr qint32 FormsMenu = 308;                 // "Forms"
inline constexpr qint32 InsertAutoForm = 309;            // "AutoForm..."
inline constexpr qint32 InsertForm = 310;                // "Form"
inline constexpr qint32 InsertTextBox = 311;             // "Text Box"
inline constexpr qint32 InsertScrollingTextBox = 312;    // "Scrolling Text Box"
inline constexpr qint32 InsertCheckBox = 313;            // "Check Box"
inline constexpr qint32 InsertOptionButton = 314;        // "Option Button"
inline constexpr qint32 InsertListBox = 315;             // "List Box"
inline constexpr qint32 InsertCommandButton = 316;       // "Command Button"
inline constexpr qint32 InsertAdvancedMenu = 317;        // "Advanced"
inline constexpr qint32 InsertActiveX = 318;             // "ActiveX Control..."
inline constexpr qint32 InsertJavaApplet = 319;          // "Java Applet..."
inline constexpr qint32 InsertPlugIn = 320;              // "Plug-In..."
inline constexpr qint32 InsertScript = 321;              // "Script..."
inline constexpr qint32 InsertHtml = 322;                // "HTML..."
inline constexpr qint32 InsertMergeVariables = 323;      // "Merge Variables..."
inline constexpr qint32 InsertBookmark = 324;            // "Bookmark..."
inline constexpr qint32 InsertLink = 325;                // "Link..."
inline constexpr qint32 LineBreakMenu = 326;             // "Line Break"
inline constexpr qint32 InsertLineBreak = 327;           // "Normal"
inline constexpr qint32 InsertLineBreakClearLeft = 328;  // "Clear Left Margin"
inline constexpr qint32 InsertLineBreakClearRight = 329; // "Clear Right Margin"
inline constexpr qint32 InsertLineBreakClearBoth = 330;  // "Clear Left  Right Margins"
inline constexpr qint32 InsertSpecialCharacters = 331;   // "Special Characters..."
inline constexpr qint32 InsertComment = 332;             // "Comment..."
inline constexpr qint32 InsertTableOfContents = 333;     // "Table of Contents..."

// Format menu and toolbar
inline constexpr qint32 FormatMenu = 400; // "Format"
inline constexpr qint32 BlockFormat = 401;
inline constexpr qint32 FontName = 402;
inline constexpr qint32 FontSize = 403;
inline constexpr qint32 Bold = 404;                // "Bold"
inline constexpr qint32 Italic = 405;              // "Italic"
inline constexpr qint32 Underline = 406;           // "Underline"
inline constexpr qint32 ForegroundColor = 407;     // "Foreground Color"
inline constexpr qint32 BackgroundColor = 408;     // "Background Color"
inline constexpr qint32 AlignLeft = 409;           // "Align Left"
inline constexpr qint32 Center = 410;              // "Center"
inline constexpr qint32 AlignRight = 411;          // "Align Right"
inline constexpr qint32 BulletedList = 412;        // "Bulletted List"
inline constexpr qint32 NumberedList = 413;        // "Numbered List"
inline constexpr qint32 Outdent = 414;             // "Outdent"
inline constexpr qint32 Indent = 415;              // "Indent"
inline constexpr qint32 Theme = 416;               // "Theme"
inline constexpr qint32 LayeringMenu = 417;        // "Layering"
inline constexpr qint32 AbsolutePositioning = 418; // "Absolute Positioning"
inline constexpr qint32 LockPosition = 419;        // "Lock"
inline constexpr qint32 BringToFront = 420;        // "Bring to Front"
inline constexpr qint32 SendToBack = 421;          // "Send to Back"
inline constexpr qint32 BringForward = 422;        // "Bring Forward"
inline constexpr qint32 SendBackward = 423;        // "Send Backward"
inline constexpr qint32 BehindText = 424;          // "Behind Text"
inline constexpr qint32 FrontOfText = 425;         // "Front of Text"
inline constexpr qint32 RemoveFormatting = 426;    // "Remove Formatting"
inline constexpr qint32 RemoveLink = 427;          // "Remove Link"

// Tools menu
inline constexpr qint32 ToolsMenu = 500;   // "Tools"
inline constexpr qint32 Spelling = 501;    // "Spelling..."
inline constexpr qint32 VerifyLinks = 502; // "Verify Links..."
inline constexpr qint32 DomainName = 503;  // "Domain Name..."
inline constexpr qint32 SnapToGrid = 504;  // "Snap to Grid"
inline constexpr qint32 Options = 505;     // "Options..."

// Table menu
inline constexpr qint32 TableMenu = 600;    // "Table"
inline constexpr qint32 InsertTable = 601;  // "Insert Table..."
inline constexpr qint32 InsertRow = 602;    // "Insert Row"
inline constexpr qint32 DeleteRow = 603;    // "Delete Row"
inline constexpr qint32 InsertColumn = 604; // "Insert Column"
inline constexpr qint32 DeleteColumn = 605; // "Delete Column"
inline constexpr qint32 InsertCell = 606;   // "Insert Cell"
inline constexpr qint32 DeleteCells = 607;  // "Delete Cells"
inline constexpr qint32 MergeCells = 608;   // "Merge Cells"
inline constexpr qint32 SplitCell = 609;    // "Split Cell"

// eServices menu
inline constexpr qint32 ServicesMenu = 700;        // "eServices"
inline constexpr qint32 GetMoreServices = 701;     // "Get More eServices..."
inline constexpr qint32 BusinessServices = 702;    // "Business"
inline constexpr qint32 LifestyleServices = 703;   // "Lifestyle"
inline constexpr qint32 MoneyMakingServices = 704; // "Money-Making"
inline constexpr qint32 NewsServices = 705;        // "News and Information"
inline constexpr qint32 WebSiteServices = 706;     // "Web Site Enhancements"
inline constexpr qint32 FirstServiceItem = 707;

// Window menu
inline constexpr qint32 WindowMenu = 900;       // "Window"
inline constexpr qint32 Cascade = 901;          // "Cascade"
inline constexpr qint32 TileHorizontally = 902; // "Tile Horizontally"
inline constexpr qint32 TileVertically = 903;   // "Tile Vertically"
inline constexpr qint32 CloseAllPages = 904;    // "Close All Pages"

// Help menu
inline constexpr qint32 HelpMenu = 1000;          // "Help"
inline constexpr qint32 HelpContents = 1001;      // "Contents and Index"
inline constexpr qint32 TipOfTheDay = 1002;       // "Tip of the Day..."
inline constexpr qint32 ProviderOnTheWeb = 1003;  // "Web Hosting Provider on the Web (CLOSED)"
inline constexpr qint32 ProvidersOnTheWeb = 1004; // "Web Hosting Providers on the Web"
inline constexpr qint32 MakerOnTheWebMenu = 1005; // "Corvana on the Web"
inline constexpr qint32 MakerGallery = 1006;      // "Gallery"
inline constexpr qint32 MakerNews = 1007;         // "Product News  Updates"
inline constexpr qint32 MakerQuestions = 1008;    // "Frequently Asked Questions"
inline constexpr qint32 MakerFeedback = 1009;     // "Send Feedback"
inline constexpr qint32 MakerHomePage = 1010;     // "Corvana Home Page"
inline constexpr qint32 About = 1011;             // "About"
inline constexpr qint32 ProviderWebSite = 1012;   // "WHP Web Site"
inline constexpr qint32 MaintainAccount = 1075;   // "Maintain Account"

// Context menus
inline constexpr qint32 FormProperties = 1101;   // "Form Properties..."
inline constexpr qint32 MarkTaskComplete = 1102; // "Mark Complete"
inline constexpr qint32 ContextCut = 1103;       // "Cut"
inline constexpr qint32 ContextCopy = 1104;      // "Copy"
inline constexpr qint32 ContextPaste = 1105;     // "Paste"
inline constexpr qint32 ContextDelete = 1106;    // "Delete"
inline constexpr qint32 ContextProperties = 1107;
inline constexpr qint32 HidePane = 1108; // "Hide"
} // namespace Tool

} // namespace TamselCore
