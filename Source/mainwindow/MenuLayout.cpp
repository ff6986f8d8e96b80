/*
 * Describes the main window's menus and toolbars as constant tables and turns them into live bands
 * on a command bar. A row stands for one tool and a table for one band; kBands joins the tables to
 * band names and kinds in the order in which the bands are created. Build walks kBands, passes the
 * rows to addTool, then docks the toolbars in rows at the top of the window. Bands refer to one
 * another by name, so the same string must appear in kBands, in the rows that open the band and in
 * the docking rows. Separately, a bit mask numbers the toolbars by their place in ToolbarNames,
 * which gives a default set for a level, and a further function reads a mask from the registry.
 */
#include "MenuLayout.h"

#include "FunctionLibrary/RegistryFunctions.h"
#include "Platform/Ui/CommandBar.h"
#include "ToolPictures.h"
#include "core/BarTools.h"
#include "core/Settings.h"
#include "core/ToolIds.h"

#include <QMainWindow>
#include <QToolBar>
#include <span>

namespace TamselMainWindow {

namespace Tool = TamselCore::Tool;

using Platform::Ui::CommandBand;
using Platform::Ui::CommandBar;
using Platform::Ui::CommandTool;

namespace MenuLayout {
namespace {

// Each value is a separate bit, so flags combine with | and addTool tests them one at a time. For
// example, Group | Picture is 1 + 16 = 17. A new flag needs the next free power of two, 64, and a
// matching test in addTool, without which it has no effect.
enum Flags : unsigned {
    None = 0,
    Group = 1,       // a separator stands before the tool
    Disabled = 2,    // starts disabled
    DropDown = 4,    // a toolbar button whose arrow opens the sub-band
    IconCaption = 8, // a toolbar button showing picture and caption
    Picture = 16,    // the tool shows its 16-pixel picture
    Hidden = 32,     // starts hidden; the start-up shows it where it applies
};

// One row of a table. Rows are filled by position, so a later column can be reached only by
// writing nullptr (or None) for the ones skipped, and a new field belongs at the end, or the
// existing rows would shift. Trailing columns left out take the defaults given here.
struct ToolSpec {
    TamselCore::ToolId id;
    // UTF-8 text in which & marks the access key and && stands for a plain ampersand. Null gives
    // an empty caption, as for most toolbar buttons, except for the trial entry handled in
    // captionOf().
    const char* caption = nullptr;
    // Kept as unsigned rather than Flags, because combining two enumerators with | yields an
    // integer that does not convert back to the enum by itself.
    unsigned flags = None;
    // Name of the band that this tool opens, spelled exactly as in kBands. It may name a band
    // further down the list.
    const char* opens = nullptr;
    const char* tooltip = nullptr;
    // Key sequence in Qt's portable form, such as "Ctrl+O". A command on both a menu and a toolbar
    // repeats it in both rows, so a change has to be made twice.
    const char* shortcut = nullptr;
    const char* category = nullptr;
    // Any value above 0 also decides the kind of tool: addTool then makes a combo box, whatever
    // the flags say.
    int comboWidth = 0; // a combo box of that width
};

// Ties a table to the band built from it.
struct BandSpec {
    const char* name;
    CommandBand::Kind kind;
    // A view that does not own the rows. The tables are constants at namespace scope, so they
    // outlive it. An empty span is allowed and yields a band without tools, as for mnuDownload.
    std::span<const ToolSpec> tools;
};

// Short forms of the two most frequent flags, which keep a row on one line.
constexpr unsigned G = Group;
constexpr unsigned P = Picture;

// ---- Menu bar and pop-up menus ----

const ToolSpec kMenuBar[] = {
    {Tool::FileMenu, "&File", None, "mnuFile", "File"},
    {Tool::EditMenu, "&Edit", None, "mnuEdit", "Edit"},
    {Tool::ViewMenu, "&View", None, "mnuView", "View"},
    {Tool::InsertMenu, "&Insert", None, "mnuInsert", "Insert"},
    {Tool::FormatMenu, "F&ormat", None, "mnuFormat"},
    {Tool::ToolsMenu, "&Tools", None, "mnuTools", "Tools"},
    {Tool::TableMenu, "Ta&ble", None, "mnuTable"},
    {Tool::ServicesMenu, "e&Services", None, "mnuServices"},
    {Tool::WindowMenu, "&Window", None, "mnuWindow", "Window"},
    {Tool::HelpMenu, "&Help", None, "mnuHelp", "Help"},
};

// To read a row, take Save Project: its flags G | P are 17, so addTool makes a plain button with a
// separator before it and a picture, then sets Ctrl+S and the category "File". The opens column is
// null, so no sub-band is attached.
const ToolSpec kFile[] = {
    {Tool::FileNewMenu, " ", P, "mnuFileNew", nullptr, nullptr, "File"},
    {Tool::OpenProject, "&Open Project...", P, nullptr, nullptr, "Ctrl+O", "File"},
    {Tool::SaveProject, "Sa&ve Project", G | P, nullptr, nullptr, "Ctrl+S", "File"},
    {Tool::SaveProjectAs, "Sav&e Project As..."},
    {Tool::SavePageAs, "Save Page &As...", G},
    {Tool::ProjectProperties, "Project Propert&ies...", G},
    {Tool::CreateThumbnail, "Create &Thumbnail"},
    {Tool::SetDefaultTemplate, "Set &Default Template"},
    {Tool::PublishWebSite, "Pu&blish Web Site", G, "mnuFilePublish", nullptr, nullptr, "File"},
    {Tool::Print, "&Print...", P, nullptr, nullptr, "Ctrl+P", "File"},
    {Tool::Exit, "E&xit", G, nullptr, nullptr, nullptr, "File"},
};

// Shared by two openers: New on the File menu and the New button of the Standard toolbar. A row
// added here therefore shows up in both places.
const ToolSpec kFileNew[] = {
    {Tool::NewPage, "&Page...", P},
    {Tool::NewProject, "Project...", P},
    {Tool::NewFolder, "&Folder...", G | P},
    {Tool::NewTask, "&Task...", P},
};

// The trial entry's caption names the trial hosting service; see captionOf().
const ToolSpec kFilePublish[] = {
    {Tool::PublishTrialHost, nullptr, P},
    {Tool::PublishViaProvider, "via Web Hosting &Provider...", G | P, nullptr, nullptr, nullptr, "Insert"},
    {Tool::PublishViaFtp, "via &FTP Server...", P | Disabled},
    {Tool::PublishAsHtml, "as &HTML...", P},
};

// Cut, Copy, Paste and Delete have other ids here than in the context menu, which uses ContextCut
// and its companions. The Standard toolbar uses the same ids as this menu.
const ToolSpec kEdit[] = {
    {Tool::Undo, "U&ndo", P, nullptr, nullptr, "Ctrl+Z"},
    {Tool::Redo, "&Redo", P, nullptr, nullptr, "Ctrl+Y"},
    {Tool::Cut, "C&ut", G | P, nullptr, nullptr, "Ctrl+X", "Edit"},
    {Tool::Copy, "&Copy", P, nullptr, nullptr, "Ctrl+C", "Edit"},
    {Tool::Paste, "&Paste", P, nullptr, nullptr, "Ctrl+V", "Edit"},
    {Tool::Delete, "&Delete", P, nullptr, nullptr, "Del", "Edit"},
    {Tool::SelectAll, "Select &All", G, nullptr, nullptr, "Ctrl+A"},
    {Tool::Find, "&Find...", G | P, nullptr, nullptr, "Ctrl+F"},
    {Tool::Replace, "R&eplace...", None, nullptr, nullptr, "Ctrl+H"},
};

const ToolSpec kView[] = {
    {Tool::Properties, "Properties (set by app)", P, nullptr, nullptr, "F4", "View"},
    {Tool::ElementHtml, "Element HTML (set by app)", P},
    {Tool::ShowBorders, "Show &Borders", G | P},
    {Tool::ShowTags, "Show Ta&gs", P},
    {Tool::Refresh, "Re&fresh", G | P},
    {Tool::PreviewWithMenu, "Preview With", G, "mnuViewPreview", nullptr, nullptr, "View"},
    {Tool::ProjectExplorer, "&Project Explorer", G},
    {Tool::PageExplorer, "P&age Explorer"},
    {Tool::TaskExplorer, "Tas&k Explorer"},
    {Tool::ToolbarsMenu, "&Toolbars", G, "mnuViewToolbars", nullptr, nullptr, "View"},
};

const ToolSpec kViewPreview[] = {
    {Tool::PreviewWithFirstBrowser, "Internet &Explorer", P},
    {Tool::PreviewWithSecondBrowser, "Netscape &Navigator", P, nullptr, nullptr, nullptr, "Insert"},
};

// The rows stand in the same order as ToolbarNames(): Standard, for instance, is at index 5 in
// both. Keep the two in step when a toolbar is added.
const ToolSpec kViewToolbars[] = {
    {Tool::FormatToolbar, "&Format"},
    {Tool::FormsToolbar, "F&orms"},
    {Tool::InsertToolbar, "&Insert", None, nullptr, nullptr, nullptr, "File"},
    {Tool::InsertAdvancedToolbar, "Insert &Advanced"},
    {Tool::LayeringToolbar, "&Layering"},
    {Tool::StandardToolbar, "&Standard", None, nullptr, nullptr, nullptr, "View"},
    {Tool::TableToolbar, "&Table"},
};

// The AutoText, Forms, Advanced and Line Break rows open bands of their own. The Insert toolbar
// differs in that it carries the two AutoText commands directly and has no button for Forms or
// Advanced.
const ToolSpec kInsert[] = {
    {Tool::InsertImage, "&Image...", G | P, nullptr, nullptr, nullptr, "Insert"},
    {Tool::InsertVideo, "&Video...", P, nullptr, nullptr, nullptr, "Insert"},
    {Tool::InsertLine, "&Line...", P, nullptr, nullptr, nullptr, "Insert"},
    {Tool::InsertMarquee, "&Marquee...", G | P, nullptr, nullptr, nullptr, "Insert"},
    {Tool::AutoTextMenu, "Auto&Text", None, "mnuInsertAutoText", nullptr, nullptr, "Insert"},
    {Tool::FormsMenu, "F&orms", G, "mnuInsertFormFields"},
    {Tool::InsertAdvancedMenu, "A&dvanced", G, "mnuInsertAdvanced", nullptr, nullptr, "Insert"},
    {Tool::InsertBookmark, "&Bookmark...", G | P},
    {Tool::InsertLink, "Lin&k...", P},
    {Tool::LineBreakMenu, "Line Break", G | P, "mnuInsertLineBreaks"},
    {Tool::InsertSpecialCharacters, "&Special Characters...", P},
    {Tool::InsertComment, "&Comment...", P, nullptr, nullptr, nullptr, "Insert"},
    {Tool::InsertTableOfContents, "T&able of Contents...", G | P},
};

const ToolSpec kInsertAutoText[] = {
    {Tool::InsertCopyright, "Co&pyright Notice...", P, nullptr, nullptr, nullptr, "Insert"},
    {Tool::InsertDatestamp, "&Datestamp...", P, nullptr, nullptr, nullptr, "Insert"},
};

const ToolSpec kInsertFormFields[] = {
    {Tool::InsertAutoForm, "&AutoForm...", G | P, nullptr, nullptr, nullptr, "Insert"},
    {Tool::InsertForm, "&Form", P},
    {Tool::InsertTextBox, "&Text Box", G | P},
    {Tool::InsertScrollingTextBox, "&Scrolling Text Box", P},
    {Tool::InsertCheckBox, "&Check Box", P},
    {Tool::InsertOptionButton, "&Option Button", P},
    {Tool::InsertListBox, "&List Box", P},
    {Tool::InsertCommandButton, "Co&mmand Button", P},
};

const ToolSpec kInsertAdvanced[] = {
    {Tool::InsertActiveX, "&ActiveX Control...", P, nullptr, nullptr, nullptr, "Insert"},
    {Tool::InsertJavaApplet, "&Java Applet...", P, nullptr, nullptr, nullptr, "Insert"},
    {Tool::InsertPlugIn, "&Plug-In...", P, nullptr, nullptr, nullptr, "Insert"},
    {Tool::InsertScript, "&Script...", P, nullptr, nullptr, nullptr, "Insert"},
    {Tool::InsertHtml, "&HTML...", G | P},
    {Tool::InsertMergeVariables, "Merge &Variables...", P, nullptr, nullptr, nullptr, "View"},
};

// Opened both from the Insert menu and from the arrow of the toolbar's line break button. That
// button has the id of the first row, InsertLineBreak, so it shares its identity with Normal. The
// double && in the last caption shows as one ampersand.
const ToolSpec kInsertLineBreaks[] = {
    {Tool::InsertLineBreak, "Normal"},
    {Tool::InsertLineBreakClearLeft, "Clear Left Margin"},
    {Tool::InsertLineBreakClearRight, "Clear Right Margin"},
    {Tool::InsertLineBreakClearBoth, "Clear Left && Right Margins"},
};

// Bold to Theme appear in the same order on the Format toolbar; the layering sub-menu and the two
// Remove commands are found here alone.
const ToolSpec kFormat[] = {
    {Tool::Bold, "&Bold", P},
    {Tool::Italic, "&Italic", P},
    {Tool::Underline, "&Underline", P},
    {Tool::ForegroundColor, "&Foreground Color", G | P},
    {Tool::BackgroundColor, "Back&ground Color", P},
    {Tool::AlignLeft, "Align &Left", G | P},
    {Tool::Center, "&Center", P},
    {Tool::AlignRight, "Align &Right", P},
    {Tool::BulletedList, "Bulle&tted List", G | P},
    {Tool::NumberedList, "Numb&ered List", P},
    {Tool::Outdent, "&Outdent", G | P},
    {Tool::Indent, "I&ndent", P},
    {Tool::Theme, "T&heme", G | P},
    {Tool::LayeringMenu, "&Layering", G, "mnuFormatLayering"},
    {Tool::RemoveFormatting, "Re&move Formatting", G},
    {Tool::RemoveLink, "Remo&ve Link"},
};

// The Layering toolbar repeats these ids in the same order and grouping, with tooltips in place of
// captions.
const ToolSpec kFormatLayering[] = {
    {Tool::AbsolutePositioning, "&Absolute Positioning", G | P},
    {Tool::LockPosition, "Loc&k", P},
    {Tool::BringToFront, "Bring to &Front", G | P},
    {Tool::SendToBack, "Send to &Back", P},
    {Tool::BringForward, "B&ring Forward", G | P},
    {Tool::SendBackward, "&Send Backward", P},
    {Tool::BehindText, "Behind &Text", G | P},
    {Tool::FrontOfText, "Fr&ont of Text", P},
};

// Spelling has to carry Disabled here and again in the Standard toolbar's table, since flags
// belong to a row and not to the tool id.
const ToolSpec kTools[] = {
    {Tool::Spelling, "&Spelling...", P | Disabled, nullptr, nullptr, "F7", "Tools"},
    {Tool::VerifyLinks, "&Verify Links...", P, nullptr, nullptr, nullptr, "Insert"},
    {Tool::DomainName, "&Domain Name...", P},
    {Tool::SnapToGrid, "Snap to &Grid", G | P},
    {Tool::Options, "&Options...", G | P},
};

const ToolSpec kTable[] = {
    {Tool::InsertTable, "&Insert Table...", G | P, nullptr, nullptr, nullptr, "Insert"},
    {Tool::InsertRow, "Insert &Row", G | P},
    {Tool::DeleteRow, "Delete R&ow", P},
    {Tool::InsertColumn, "Insert &Column", G | P},
    {Tool::DeleteColumn, "Delete Col&umn", P},
    {Tool::InsertCell, "Insert Ce&ll", G | P},
    {Tool::DeleteCells, "D&elete Cells", P},
    {Tool::MergeCells, "&Merge Cells", G | P},
    {Tool::SplitCell, "&Split Cell", P},
};

const ToolSpec kServices[] = {
    {Tool::GetMoreServices, "&Get More eServices...", P},
    {Tool::BusinessServices, "&Business", G},
    {Tool::LifestyleServices, "&Lifestyle"},
    {Tool::MoneyMakingServices, "M&oney-Making"},
    {Tool::NewsServices, "&News and Information"},
    {Tool::WebSiteServices, "&Web Site Enhancements"},
};

// Built with a single tool, whose id is the first of ServiceItems.
const ToolSpec kServicesItems[] = {
    {Tool::ServiceItems.first, "set by app"},
};

const ToolSpec kWindow[] = {
    {Tool::Cascade, "&Cascade", P, nullptr, nullptr, nullptr, "Window"},
    {Tool::TileHorizontally, "Tile &Horizontally", P, nullptr, nullptr, nullptr, "Window"},
    {Tool::TileVertically, "Tile &Vertically", P, nullptr, nullptr, nullptr, "Window"},
    {Tool::CloseAllPages, "C&lose All Pages", P},
};

// The two provider rows open different bands: the first goes straight to mnuHelpWHPMaintain, while
// the second, which starts hidden, opens mnuHelpWHP, from which mnuHelpWHPMaintain is reached one
// level deeper.
const ToolSpec kHelp[] = {
    {Tool::HelpContents, "&Contents and Index", G | P, nullptr, "Help", "F1", "Help"},
    {Tool::TipOfTheDay, "Ti&p of the Day...", P, nullptr, nullptr, nullptr, "Insert"},
    {Tool::ProviderOnTheWeb, "Web Hosting Provider on the Web (CLOSED)", G, "mnuHelpWHPMaintain"},
    // Shown at start-up for the general installation only.
    {Tool::ProvidersOnTheWeb, "Web Hosting Providers on the Web", G | Hidden, "mnuHelpWHP"},
    {Tool::MakerOnTheWebMenu, "Corvana on the &Web", None, "mnuHelpCorvana"},
    {Tool::About, "&About", G, nullptr, nullptr, nullptr, "Help"},
};

const ToolSpec kHelpWHP[] = {
    {Tool::ProviderWebSite, "WHP Web Site", None, "mnuHelpWHPMaintain"},
};

// Named as sub-band by two rows, one in kHelp and one in kHelpWHP, so a change here affects both
// paths.
const ToolSpec kHelpWHPMaintain[] = {
    {Tool::MaintainAccount, "Maintain Account"},
};

const ToolSpec kHelpCorvana[] = {
    {Tool::MakerGallery, "&Gallery", P},
    {Tool::MakerNews, "&Product News && Updates", P},
    {Tool::MakerQuestions, "Frequently Asked &Questions", P},
    {Tool::MakerFeedback, "Send Feedbac&k", P},
    {Tool::MakerHomePage, "Corvana &Home Page", G | P},
};

// Collects entries for quite different targets: page elements, forms, tasks and panes. No row is
// marked Hidden or Disabled, so Build makes no choice between them. Element HTML shares its id
// with the View menu, unlike the Context entries.
const ToolSpec kContext[] = {
    {Tool::ContextCut, "Cut", G | P, nullptr, nullptr, nullptr, "Edit"},
    {Tool::ContextCopy, "Copy", P, nullptr, nullptr, nullptr, "Edit"},
    {Tool::ContextPaste, "Paste", P, nullptr, nullptr, nullptr, "Edit"},
    {Tool::ContextDelete, "Delete", P, nullptr, nullptr, nullptr, "Edit"},
    {Tool::ContextProperties, "Properties (set by app)", G | P, nullptr, nullptr, nullptr, "View"},
    {Tool::ElementHtml, "Element HTML (set by app)", P},
    {Tool::FormProperties, "Form Pr&operties...", P},
    {Tool::MarkTaskComplete, "Mark &Complete", G | P},
    {Tool::HidePane, "&Hide", G},
};

// ---- Toolbars ----

const ToolSpec kStandardBar[] = {
    {Tool::NewPage, "&New", DropDown | IconCaption | P, "mnuFileNew", "New Project", nullptr, "File"},
    {Tool::OpenProject, nullptr, P, nullptr, "Open Project", "Ctrl+O", "File"},
    {Tool::SaveProject, nullptr, P, nullptr, "Save Project", "Ctrl+S", "File"},
    {Tool::PublishWebSite, "&Publish", G | DropDown | IconCaption | P, "mnuFilePublish",
     "Publish Web Site via Web Hosting Provider", nullptr, "Insert"},
    {Tool::Spelling, nullptr, G | P | Disabled, nullptr, "Spell Check", "F7", "Tools"},
    {Tool::Print, nullptr, P, nullptr, "Print Web Page", "Ctrl+P", "File"},
    {Tool::Cut, nullptr, G | P, nullptr, "Cut Item", "Ctrl+X", "Edit"},
    {Tool::Copy, nullptr, P, nullptr, "Copy Item", "Ctrl+C", "Edit"},
    {Tool::Paste, nullptr, P, nullptr, "Paste Item", "Ctrl+V", "Edit"},
    {Tool::Delete, nullptr, P, nullptr, "Delete Item", "Del", "Edit"},
    {Tool::Undo, nullptr, G | P, nullptr, "Undo", "Ctrl+Z"},
    {Tool::Redo, nullptr, P, nullptr, "Redo", "Ctrl+Y"},
    {Tool::Properties, nullptr, G | P, nullptr, "View Properties", "F4", "View"},
    {Tool::ShowBorders, nullptr, G | P, nullptr, "Show Borders"},
    {Tool::ShowTags, nullptr, P, nullptr, "Show Tags"},
    {Tool::HelpContents, nullptr, G | P, nullptr, "Help", "F1", "Help"},
};

// The first three rows become combo boxes because their last column is above 0: 100, 125 and 30.
// They have neither caption nor picture, so the tooltip is the one text they get from this table.
const ToolSpec kFormatBar[] = {
    {Tool::BlockFormat, nullptr, None, nullptr, "Block Format", nullptr, nullptr, 100},
    {Tool::FontName, nullptr, None, nullptr, "Font Name", nullptr, nullptr, 125},
    {Tool::FontSize, nullptr, None, nullptr, "Font Size", nullptr, nullptr, 30},
    {Tool::Bold, nullptr, G | P, nullptr, "Bold"},
    {Tool::Italic, nullptr, P, nullptr, "Italic"},
    {Tool::Underline, nullptr, P, nullptr, "Underline"},
    {Tool::ForegroundColor, nullptr, G | P, nullptr, "Foreground Color"},
    {Tool::BackgroundColor, nullptr, P, nullptr, "Background Color"},
    {Tool::AlignLeft, nullptr, G | P, nullptr, "Align Left"},
    {Tool::Center, nullptr, P, nullptr, "Center"},
    {Tool::AlignRight, nullptr, P, nullptr, "Align Right"},
    {Tool::BulletedList, nullptr, G | P, nullptr, "Bulletted List"},
    {Tool::NumberedList, nullptr, P, nullptr, "Numbered List"},
    {Tool::Outdent, nullptr, G | P, nullptr, "Outdent"},
    {Tool::Indent, nullptr, P, nullptr, "Indent"},
    {Tool::Theme, nullptr, G | P, nullptr, "Theme"},
};

// The line break row combines G | DropDown | P, 1 + 4 + 16 = 21, which gives a button with an
// arrow opening mnuInsertLineBreaks. It lacks IconCaption, so the icon-and-caption style is not
// set.
const ToolSpec kInsertBar[] = {
    {Tool::InsertImage, nullptr, G | P, nullptr, "Insert Image", nullptr, "Insert"},
    {Tool::InsertVideo, nullptr, P, nullptr, "Insert Video", nullptr, "Insert"},
    {Tool::InsertLine, nullptr, P, nullptr, "Insert Line", nullptr, "Insert"},
    {Tool::InsertMarquee, nullptr, G | P, nullptr, "Insert Marquee", nullptr, "Insert"},
    {Tool::InsertCopyright, nullptr, P, nullptr, "Insert Copyright Notice", nullptr, "Insert"},
    {Tool::InsertDatestamp, nullptr, P, nullptr, "Insert Datestamp", nullptr, "Insert"},
    {Tool::InsertBookmark, nullptr, G | P, nullptr, "Insert Bookmark"},
    {Tool::InsertLink, nullptr, P, nullptr, "Insert Link"},
    {Tool::InsertLineBreak, nullptr, G | DropDown | P, "mnuInsertLineBreaks", "Insert Line Break"},
    {Tool::InsertSpecialCharacters, nullptr, P, nullptr, "Insert Special Characters"},
    {Tool::InsertComment, nullptr, P, nullptr, "Insert Comment", nullptr, "Insert"},
    {Tool::InsertTableOfContents, nullptr, G | P, nullptr, "Insert Table of Contents"},
};

const ToolSpec kInsertAdvancedBar[] = {
    {Tool::InsertActiveX, nullptr, G | P, nullptr, "Insert ActiveX", nullptr, "Insert"},
    {Tool::InsertJavaApplet, nullptr, P, nullptr, "Insert Java Applet", nullptr, "Insert"},
    {Tool::InsertPlugIn, nullptr, P, nullptr, "Insert Plug-In", nullptr, "Insert"},
    {Tool::InsertScript, nullptr, P, nullptr, "Insert Script", nullptr, "Insert"},
    {Tool::InsertHtml, nullptr, G | P, nullptr, "Insert HTML"},
    {Tool::InsertMergeVariables, nullptr, P, nullptr, "Insert Merge Variables", nullptr, "View"},
};

// Same ids, order and separators as the Table menu; a command added to one usually needs a row in
// the other.
const ToolSpec kTableBar[] = {
    {Tool::InsertTable, nullptr, G | P, nullptr, "Insert Table", nullptr, "Insert"},
    {Tool::InsertRow, nullptr, G | P, nullptr, "Insert Row"},
    {Tool::DeleteRow, nullptr, P, nullptr, "Delete Row"},
    {Tool::InsertColumn, nullptr, G | P, nullptr, "Insert Column"},
    {Tool::DeleteColumn, nullptr, P, nullptr, "Delete Column"},
    {Tool::InsertCell, nullptr, G | P, nullptr, "Insert Cell"},
    {Tool::DeleteCells, nullptr, P, nullptr, "Delete Cells"},
    {Tool::MergeCells, nullptr, G | P, nullptr, "Merge Cells"},
    {Tool::SplitCell, nullptr, P, nullptr, "Split Cell"},
};

const ToolSpec kFormsBar[] = {
    {Tool::InsertAutoForm, nullptr, G | P, nullptr, "Insert AutoForm", nullptr, "Insert"},
    {Tool::InsertForm, nullptr, P, nullptr, "Insert Form"},
    {Tool::InsertTextBox, nullptr, G | P, nullptr, "Insert Text Box"},
    {Tool::InsertScrollingTextBox, nullptr, P, nullptr, "Insert Scrolling Text Box"},
    {Tool::InsertCheckBox, nullptr, P, nullptr, "Insert Check Box"},
    {Tool::InsertOptionButton, nullptr, P, nullptr, "Insert Option Button"},
    {Tool::InsertListBox, nullptr, P, nullptr, "Insert List Box"},
    {Tool::InsertCommandButton, nullptr, P, nullptr, "Insert Command Button"},
};

const ToolSpec kLayeringBar[] = {
    {Tool::AbsolutePositioning, nullptr, G | P, nullptr, "Absolute Positioning"},
    {Tool::LockPosition, nullptr, P, nullptr, "Lock"},
    {Tool::BringToFront, nullptr, G | P, nullptr, "Bring to Front"},
    {Tool::SendToBack, nullptr, P, nullptr, "Send to Back"},
    {Tool::BringForward, nullptr, G | P, nullptr, "Bring Forward"},
    {Tool::SendBackward, nullptr, P, nullptr, "Send Backward"},
    {Tool::BehindText, nullptr, G | P, nullptr, "Behind Text"},
    {Tool::FrontOfText, nullptr, P, nullptr, "Front of Text"},
};

constexpr auto Popup = CommandBand::Kind::Popup;
constexpr auto Toolbar = CommandBand::Kind::Toolbar;

// The stored band order.
const BandSpec kBands[] = {
    {"Standard", Toolbar, kStandardBar},
    {"mnuFile", Popup, kFile},
    {"mnuEdit", Popup, kEdit},
    {"mnuView", Popup, kView},
    {"mnuInsert", Popup, kInsert},
    {"Menu Bar", CommandBand::Kind::MenuBar, kMenuBar},
    {"mnuWindow", Popup, kWindow},
    {"mnuHelp", Popup, kHelp},
    {"mnuTable", Popup, kTable},
    {"mnuTools", Popup, kTools},
    {"Insert", Toolbar, kInsertBar},
    {"mnuInsertAdvanced", Popup, kInsertAdvanced},
    {"mnuInsertAutoText", Popup, kInsertAutoText},
    {"mnuFilePublish", Popup, kFilePublish},
    {"mnuViewPreview", Popup, kViewPreview},
    {"mnuHelpCorvana", Popup, kHelpCorvana},
    {"Format", Toolbar, kFormatBar},
    {"mnuFormat", Popup, kFormat},
    {"mnuViewToolbars", Popup, kViewToolbars},
    {"Table", Toolbar, kTableBar},
    {"mnuInsertFormFields", Popup, kInsertFormFields},
    {"Forms", Toolbar, kFormsBar},
    {"mnuContext", Popup, kContext},
    {"mnuFormatLayering", Popup, kFormatLayering},
    {"Layering", Toolbar, kLayeringBar},
    {"mnuHelpWHP", Popup, kHelpWHP},
    {"mnuInsertLineBreaks", Popup, kInsertLineBreaks},
    {"mnuDownload", Popup, {}},
    {"mnuHelpWHPMaintain", Popup, kHelpWHPMaintain},
    {"mnuServices", Popup, kServices},
    {"mnuFileNew", Popup, kFileNew},
    {"mnuServicesItems", Popup, kServicesItems},
    {"Insert Advanced", Toolbar, kInsertAdvancedBar},
};

// Keeps null apart from a call on text: a null column becomes a null QString, so callers need no
// check of their own.
QString text(const char* value) {
    return value ? QString::fromUtf8(value) : QString();
}

// The trial entry's caption contains a name held in a constant, so it cannot be a literal in the
// table and is joined here. This applies only while its caption column is null; a caption written
// into the row would win. The & before the name makes its first letter the access key.
QString captionOf(const ToolSpec& spec) {
    if (spec.id == Tool::PublishTrialHost && !spec.caption)
        return QStringLiteral("via Trial Publish to &") + TrialHostingName;
    return text(spec.caption);
}

// Creates one tool at the end of the row's path from table to band. Caption, tooltip and category
// are set in all cases, empty where the column is null; the other properties are touched only when
// the row asks for them, so the tool otherwise keeps its defaults.
void addTool(CommandBand& band, const ToolSpec& spec) {
    // The width is tested first, so a row with both a combo width and DropDown becomes a combo
    // box. A row with only an opens name stays a Button, which is how menu entries with sub-menus
    // are made.
    const auto kind = spec.comboWidth > 0       ? CommandTool::Kind::ComboBox
                      : (spec.flags & DropDown) ? CommandTool::Kind::DropDown
                                                : CommandTool::Kind::Button;
    CommandTool& tool = TamselCore::AddTool(band, spec.id, kind);
    tool.setCaption(captionOf(spec));
    tool.setToolTip(text(spec.tooltip));
    tool.setCategory(text(spec.category));
    if (spec.comboWidth > 0)
        tool.setComboWidth(spec.comboWidth);
    if (spec.flags & IconCaption)
        tool.setStyle(CommandTool::Style::IconAndCaption);
    if (spec.flags & Group)
        tool.setBeginGroup(true);
    if (spec.flags & Disabled)
        tool.setEnabled(false);
    if (spec.flags & Hidden)
        tool.setVisible(false);
    // The picture is looked up by tool id, not by band, so a command gets its menu and toolbar
    // pictures from the same lookup.
    if (spec.flags & Picture)
        tool.setPicture(ToolPictures::Picture(spec.id));
    // PortableText makes the parse independent of the user's language; native text could expect
    // translated key names.
    if (spec.shortcut)
        tool.setShortcut(QKeySequence(text(spec.shortcut), QKeySequence::PortableText));
    // Passes a name and not a band, since the target may not exist yet: Standard is built first,
    // yet its New button opens mnuFileNew, which comes near the end of kBands.
    if (spec.opens)
        tool.setSubBand(text(spec.opens));
}

// Standard; Format; Insert, Forms and Insert Advanced; Table and Layering.
void placeToolbars(CommandBar& bar) {
    // The outer list gives the rows from top to bottom, the inner ones the toolbars from left to
    // right. The names must match Toolbar bands in kBands, because they are looked up there.
    const QList<QStringList> rows{
        {QStringLiteral("Standard")},
        {QStringLiteral("Format")},
        {QStringLiteral("Insert"), QStringLiteral("Forms"), QStringLiteral("Insert Advanced")},
        {QStringLiteral("Table"), QStringLiteral("Layering")}};
    QMainWindow& window = bar.window();
    bool first = true;
    for (const QStringList& row : rows) {
        // A break starts a new line of toolbars, so it goes between rows and not before the first:
        // four rows give three breaks.
        if (!first)
            window.addToolBarBreak(Qt::TopToolBarArea);
        first = false;
        for (const QString& name : row)
            window.addToolBar(Qt::TopToolBarArea, bar.band(name).toolBar());
    }
}

} // namespace

// The position of a name is its bit number in the toolbar masks: Format 0, Forms 1, Insert 2,
// Insert Advanced 3, Layering 4, Standard 5, Table 6. Reordering the list changes the meaning of
// masks made earlier, so a new toolbar is best appended. The list is built on the first call and
// lives until the program ends, so the reference may be kept.
const QStringList& ToolbarNames() {
    static const QStringList names{QStringLiteral("Format"),   QStringLiteral("Forms"),
                                   QStringLiteral("Insert"),   QStringLiteral("Insert Advanced"),
                                   QStringLiteral("Layering"), QStringLiteral("Standard"),
                                   QStringLiteral("Table")};
    return names;
}

// Returns the toolbars for a level as a mask. Level 0 or below gives Format, Insert and Standard,
// 1 + 4 + 32 = 37; level 1 and above adds Table, 64, for 101. Forms, Insert Advanced and Layering
// belong to no level.
quint32 ToolbarsOfLevel(qint32 level) {
    // The name must match an entry of ToolbarNames() exactly, including case. An unknown name has
    // index -1, and shifting by a negative count is undefined.
    const auto bit = [](const char* name) {
        return quint32(1) << ToolbarNames().indexOf(QString::fromLatin1(name));
    };
    quint32 mask = bit("Format") | bit("Insert") | bit("Standard");
    if (level >= 1)
        mask |= bit("Table");
    return mask;
}

// Reads the user's mask from the registry. A missing value gives 0, the same as a stored 0, so a
// caller cannot tell "nothing saved" from "no toolbars" by the result.
quint32 StoredToolbars() {
    const QVariant stored = FunctionLibrary::RegReadValue(
        FunctionLibrary::HKEY_CURRENT_USER, TamselCore::SettingsKey::SettingsSub, QStringLiteral("Toolbars"));
    // Going through a 64-bit integer keeps the low 32 bits whether the number arrives signed or
    // unsigned: -1 becomes 0xFFFFFFFF. A value that does not convert to a number gives 0.
    return stored.isValid() ? static_cast<quint32>(stored.toLongLong()) : 0;
}

// Fills the bar in two passes. Bands and their tools come first, in the order of kBands; docking
// follows, because placeToolbars fetches the toolbars by band name and needs them to exist.
void Build(CommandBar& bar) {
    for (const BandSpec& spec : kBands) {
        CommandBand& band = bar.addBand(QString::fromUtf8(spec.name), spec.kind);
        for (const ToolSpec& tool : spec.tools)
            addTool(band, tool);
    }
    placeToolbars(bar);
}

} // namespace MenuLayout

} // namespace TamselMainWindow
