/*
 * Builds the program's command bar in a bare QMainWindow and compares it with a layout written
 * down as text. MenuLayout::Build makes the bands, MainMenus::InitMainMenus then fits them to the
 * installation described by a Context, and InitToolbarImages afterwards copies toolbar pictures
 * into an image list. parseLayout turns the text into expected bands, override swaps single rows
 * for a provider's installation, and expectLayout compares the result with the bar position by
 * position. The remaining tests look at the rows of toolbars, the pictures, the connection speeds
 * and the number ranges by which tools reach their handlers.
 */
#include "mainwindow/MenuLayout.h"
#include "Platform/Ui/CommandBar.h"
#include "core/ImageList.h"
#include "cvWHP/WHP.h"
#include "mainwindow/MainMenus.h"

#include "core/BarTools.h"
#include "core/ToolIds.h"
#include "support/TestEnvironment.h"
#include "support/TextPrinting.h"
#include "support/ToolPrinting.h"

#include <QMainWindow>
#include <QToolBar>
#include <algorithm>
#include <gtest/gtest.h>
#include <iterator>

namespace Tool = TamselCore::Tool;
using TamselCore::IdOf;
using TamselCore::ImageList;
using TamselCore::ToolOf;
namespace MainMenus = TamselMainWindow::MainMenus;
namespace MenuLayout = TamselMainWindow::MenuLayout;

using Platform::Ui::CommandBand;
using Platform::Ui::CommandBar;
using Platform::Ui::CommandTool;

namespace {

// The whole command layout after the start-up set-up for the general installation (client
// type 0), co-brand caption "Corvana Tamsel", no provider, connection speed 4. One band per
// block: "# name", then one tool per line:
//   ID | caption | description | shortcut | flags | opens | tooltip
// flags: G starts a group, D disabled, H hidden, C checked. A "-" tooltip is not checked.
const char* const kGeneralLayout = R"(
# Standard
2|&New|Add a new page|||mnuFileNew|New Project
6||Opens an existing project|Ctrl+O|||Open Project
7||Saves the project|Ctrl+S|||Save Project
13|&Publish|||G|mnuFilePublish|Publish Web Site via Web Hosting Provider
501||Checks the spelling in the project|F7|GD||Spell Check
18||Print the current page|Ctrl+P|||Print Web Page
103||Cut the selection and put it on the Clipboard|Ctrl+X|G||Cut Item
104||Copy the selection and put it on the Clipboard|Ctrl+C|||Copy Item
105||Insert Clipboard contents|Ctrl+V|||Paste Item
106||Delete the selected object|Del|||Delete Item
101||Reverses the last action|Ctrl+Z|G||Undo
102||Redoes the last action that was undone|Ctrl+Y|||Redo
201||View the selected elements properties|F4|G||View Properties
203||Show or hide the DIV and table borders on the current page||G||Show Borders
204||Show or hide the page tags on the current page||||Show Tags
1001||Display the Help contents and index|F1|G||Help
# mnuFile
1|&New|Creates a new project, page, folder or task|||mnuFileNew|-
6|&Open Project...|Opens an existing project|Ctrl+O|||-
7|Sa&ve Project|Saves the project|Ctrl+S|G||-
8|Sav&e Project As...|Saves the project with a new name||||-
9|Save Page &As...|Saves the current page as an HTML file||G||-
10|Project Propert&ies...|Changes project properties||G||-
11|Create &Thumbnail|Creates a thumbnail image of the current document in your project||||-
12|Set &Default Template|Sets the current page as the project's default page template||||-
13|Pu&blish Web Site|||G|mnuFilePublish|-
18|&Print...|Print the current page|Ctrl+P|||-
19|E&xit|Exit Corvana Tamsel; prompts to save changes||G||-
# mnuEdit
101|U&ndo|Reverses the last action|Ctrl+Z|||-
102|&Redo|Redoes the last action that was undone|Ctrl+Y|||-
103|C&ut|Cut the selection and put it on the Clipboard|Ctrl+X|G||-
104|&Copy|Copy the selection and put it on the Clipboard|Ctrl+C|||-
105|&Paste|Insert Clipboard contents|Ctrl+V|||-
106|&Delete|Delete the selected object|Del|||-
107|Select &All|Select the entire page|Ctrl+A|G||-
108|&Find...|Finds the specified text in the current page|Ctrl+F|G||-
109|R&eplace...||Ctrl+H|||-
# mnuView
201|Properties (set by app)|View the selected elements properties|F4|||-
202|Element HTML (set by app)|View the selected elements HTML||||-
203|Show &Borders|Show or hide the DIV and table borders on the current page||G||-
204|Show Ta&gs|Show or hide the page tags on the current page||||-
205|Re&fresh|Refresh the current page||G||-
206|Preview With|||G|mnuViewPreview|-
209|&Project Explorer|View the project explorer||G||-
210|P&age Explorer|View the page explorer||||-
211|Tas&k Explorer|View the tasks explorer||||-
212|&Toolbars|||G|mnuViewToolbars|-
# mnuInsert
301|&Image...|Insert Image on current page||G||-
302|&Video...|Insert Video on current page||||-
303|&Line...|Insert Line on current page||||-
304|&Marquee...|Insert Marquee on current page||G||-
305|Auto&Text||||mnuInsertAutoText|-
308|F&orms|||G|mnuInsertFormFields|-
317|A&dvanced|||G|mnuInsertAdvanced|-
324|&Bookmark...|Insert Bookmark on current page||G||-
325|Lin&k...|Insert Link on current page||||-
326|Line Break|||G|mnuInsertLineBreaks|-
331|&Special Characters...|Insert Special Characters on current page||||-
332|&Comment...|Insert Comment on current page||||-
333|T&able of Contents...|Insert Table of Contents on current page||G||-
# Menu Bar
0|&File||||mnuFile|File
100|&Edit||||mnuEdit|Edit
200|&View||||mnuView|View
300|&Insert||||mnuInsert|Insert
400|F&ormat||||mnuFormat|
500|&Tools||||mnuTools|Tools
600|Ta&ble||||mnuTable|
700|e&Services||||mnuServices|
900|&Window||||mnuWindow|Window
1000|&Help||||mnuHelp|Help
# mnuWindow
901|&Cascade|Arrange windows so they overlap||||-
902|Tile &Horizontally|Arrange windows as non-overlapping horizontal tiles||||-
903|Tile &Vertically|Arrange windows as non-overlapping vertical tiles||||-
904|C&lose All Pages|Close all open pages||||-
# mnuHelp
1001|&Contents and Index|Display the Help contents and index|F1|G||Help
1002|Ti&p of the Day...|Display application tips||||-
1003| on the Web| on the Web||GDH|mnuHelpWHPMaintain|-
1004|Web Hosting Providers on the Web|||G|mnuHelpWHP|-
1005|Corvana on the &Web|||G|mnuHelpCorvana|-
1011|&About Corvana Tamsel...|Display version number and copyright information||G||-
# mnuTable
601|&Insert Table...|Insert a table||G||-
602|Insert &Row|Inserts a row into the table||G||-
603|Delete R&ow|Deletes the selected rows from the table||||-
604|Insert &Column|Inserts a column into the table||G||-
605|Delete Col&umn|Deletes the selected columns from the table||||-
606|Insert Ce&ll|Inserts a cell into the table||G||-
607|D&elete Cells|Deletes the selected cells from the table||||-
608|&Merge Cells|Merge the selected cells into a single cell||G||-
609|&Split Cell|Splits the selected cells||||-
# mnuTools
501|&Spelling...|Checks the spelling in the project|F7|D||-
502|&Verify Links...|Verifies the hyperlinks in a project||||-
503|&Domain Name...|Checks for domain name information||||-
504|Snap to &Grid|Turns snap-to-grid mode on or off||G||-
505|&Options...|Changes application options||G||-
# Insert
301||Insert Image on current page||G||Insert Image
302||Insert Video on current page||||Insert Video
303||Insert Line on current page||||Insert Line
304||Insert Marquee on current page||G||Insert Marquee
306||Insert Copyright Notice on current page||||Insert Copyright Notice
307||Insert Datestamp on current page||||Insert Datestamp
324||Insert Bookmark on current page||G||Insert Bookmark
325||Insert Link on current page||||Insert Link
327||Inserts a normal line break||G|mnuInsertLineBreaks|Insert Line Break
331||Insert Special Characters on current page||||Insert Special Characters
332||Insert Comment on current page||||Insert Comment
333||Insert Table of Contents on current page||G||Insert Table of Contents
# mnuInsertAdvanced
318|&ActiveX Control...|Insert ActiveX Control on current page||||-
319|&Java Applet...|Insert Java Applet on current page||||-
320|&Plug-In...|Insert Plug-In on current page||||-
321|&Script...|Insert Script on current page||||-
322|&HTML...|Insert HTML on current page||G||-
323|Merge &Variables...|Insert Merge Variables on current page||||-
# mnuInsertAutoText
306|Co&pyright Notice...|Insert Copyright Notice on current page||||-
307|&Datestamp...|Insert Datestamp on current page||||-
# mnuFilePublish
14|via Trial Publish to &CorvanaSites.com|Publishes the Web site for a FREE trial period to CorvanaSites.com||||-
15|via Web Hosting &Provider...|Publishes the Web site via a Web Hosting Provider||G||-
16|via &FTP Server...|Publishes the Web site to a FTP server||D||-
17|as &HTML...|Publishes the Web site as HTML files||||-
# mnuViewPreview
207|Internet &Explorer|Preview the current page with Microsoft Internet Explorer||||-
208|Netscape &Navigator|Preview the current page with Netscape Navigator||||-
# mnuHelpCorvana
1006|&Gallery|Visit the add-ons gallery||||-
1007|&Product News && Updates|Show the latest product news||||-
1008|Frequently Asked &Questions|Show frequently asked questions||||-
1009|Send Feedbac&k|Provide feedback||||-
1010|Corvana &Home Page|Visit the Corvana home page||G||-
# Format
401||Select new block format for the selection||||Block Format
402||Select new font for the selection||||Font Name
403||Select new font size for the selection||||Font Size
404||Makes the selection bold||G||Bold
405||Makes the selection italic||||Italic
406||Makes the selection underline||||Underline
407||Formats the selection with a color||G||Foreground Color
408||Formats the selection with a background color||||Background Color
409||Aligns the selection at the left margin||G||Align Left
410||Centers the selection between the margins||||Center
411||Aligns the selection at the right margin||||Align Right
412||Create a bulleted list from the selection||G||Bulletted List
413||Create a numbered list from the selection||||Numbered List
414||Outdent the selection||G||Outdent
415||Indent selection||||Indent
416||Apply or remove the page theme||G||Theme
# mnuFormat
404|&Bold|Bold text||||-
405|&Italic|Italicize text||||-
406|&Underline|Underline text||||-
407|&Foreground Color|Set text foreground color||G||-
408|Back&ground Color|Set text background color||||-
409|Align &Left|Aligns the selection at the left margin||G||-
410|&Center|Centers the selection between the margins||||-
411|Align &Right|Aligns the selection at the right margin||||-
412|Bulle&tted List|Makes the text a bulleted list||G||-
413|Numb&ered List|Makes the text a numbered list||||-
414|&Outdent|Outdent the selection||G||-
415|I&ndent|Indent the selection||||-
416|T&heme|Apply or remove a page theme||G||-
417|&Layering|||G|mnuFormatLayering|-
426|Re&move Formatting|Removes the selections formatting||G||-
427|Remo&ve Link|Removes the selections link||||-
# mnuViewToolbars
213|&Format|Show or hide the Format toolbar||||-
214|F&orms|Show or hide the Form Fields toolbar||||-
215|&Insert|Show or hide the Insert toolbar||||-
216|Insert &Advanced|||||-
217|&Layering|Show or hide the Layering toolbar||||-
218|&Standard|Show or hide the Standard toolbar||||-
219|&Table|Show or hide the Table toolbar||||-
# Table
601||Insert a table||G||Insert Table
602||Insert a row in the table||G||Insert Row
603||Delete selected row in the table||||Delete Row
604||Insert a column in the table||G||Insert Column
605||Delete selected column in the table||||Delete Column
606||Insert a cell to the left of the selected cell in the table||G||Insert Cell
607||Delete selected cells||||Delete Cells
608||Merge selected cells||G||Merge Cells
609||Split selected cell||||Split Cell
# mnuInsertFormFields
309|&AutoForm...|Insert AutoForm on current page||G||-
310|&Form|Insert Form on current page||||-
311|&Text Box|Insert Text Box on current page||G||-
312|&Scrolling Text Box|Insert Scrolling Text Box on current page||||-
313|&Check Box|Insert Check Box on current page||||-
314|&Option Button|Insert Option Button on current page||||-
315|&List Box|Insert List Box on current page||||-
316|Co&mmand Button|Insert Command Button on current page||||-
# Forms
309||Insert AutoForm on current page||G||Insert AutoForm
310||Insert Form on current page||||Insert Form
311||Insert Text Box on current page||G||Insert Text Box
312||Insert Scrolling Text Box on current page||||Insert Scrolling Text Box
313||Insert Check Box on current page||||Insert Check Box
314||Insert Option Button on current page||||Insert Option Button
315||Insert List Box on current page||||Insert List Box
316||Insert Command Button on current page||||Insert Command Button
# mnuContext
1103|Cut|Cut the selection and put it on the Clipboard||G||-
1104|Copy|Copy the selection and put it on the Clipboard||||-
1105|Paste|Insert Clipboard contents||||-
1106|Delete|Delete the selected object||||-
1107|Properties (set by app)|View the selected elements properties||G||-
202|Element HTML (set by app)|View the selected elements HTML||||-
1101|Form Pr&operties...|View the selected forms properties||||-
1102|Mark &Complete|||G||-
1108|&Hide|||G||-
# mnuFormatLayering
418|&Absolute Positioning|Toggles the selected element between static positioning and absolute positioning||G||-
419|Loc&k|Toggles between locking and unlocking the movement and sizing of an absolutely positioned element||||-
420|Bring to &Front|Moves an absolutely positioned element to the front of the document or container||G||-
421|Send to &Back|Moves an absolutely positioned element to the back of the document or container||||-
422|B&ring Forward|Moves an absolutely positioned element one layer toward the front of the document or container||G||-
423|&Send Backward|Moves an absolutely positioned element one layer toward the back of the document or container||||-
424|Behind &Text|Moves an absolutely positioned element behind text||G||-
425|Fr&ont of Text|Moves an absolutely positioned element in front of text||||-
# Layering
418||||G||Absolute Positioning
419||||||Lock
420||||G||Bring to Front
421||||||Send to Back
422||||G||Bring Forward
423||||||Send Backward
424||||G||Behind Text
425||||||Front of Text
# mnuHelpWHP
1012|WHP Web Site||||mnuHelpWHPMaintain|-
# mnuInsertLineBreaks
327|Normal|Inserts a normal line break||||-
328|Clear Left Margin|Inserts a line break that clears the left margin||||-
329|Clear Right Margin|Inserts a line break that clears the right margin||||-
330|Clear Left && Right Margins|Inserts a line break that clears the left & right margins||||-
# mnuDownload
1201|14.4K Modem|Set download speed to 14.4K Modem||||-
1202|28.8K Modem|Set download speed to 28.8K Modem||||-
1203|33.6K Modem|Set download speed to 33.6K Modem||||-
1204|56K Modem|Set download speed to 56K Modem||C||-
1205|56K Single ISDN|Set download speed to 56K Single ISDN||||-
1206|112K Dual ISDN|Set download speed to 112K Dual ISDN||||-
1207|256K DSL/Cable|Set download speed to 256K DSL/Cable||||-
1208|300K DSL/Cable|Set download speed to 300K DSL/Cable||||-
1209|512K DSL/Cable|Set download speed to 512K DSL/Cable||||-
1210|T1|Set download speed to T1||||-
1211|T3|Set download speed to T3||||-
1212|10M LAN|Set download speed to 10M LAN||||-
# mnuHelpWHPMaintain
1075|Maintain Account|||||-
# mnuServices
701|&Get More eServices...|Get more eServices from CorvanaSites.com||||-
702|&Business|Business eServices||G||-
703|&Lifestyle|Lifestyle eServices||||-
704|M&oney-Making|Money-making eServices||||-
705|&News and Information|News and information eServices||||-
706|&Web Site Enhancements|Web site enhancement eServices||||-
# mnuFileNew
2|&Page...|Add a new page||||-
3|Project...|Create a new project||||-
4|&Folder...|Add a new folder||G||-
5|&Task...|Add a new task||||-
# mnuServicesItems
707|set by app|||||-
# Insert Advanced
318||Insert ActiveX Control on current page||G||Insert ActiveX
319||Insert Java Applet on current page||||Insert Java Applet
320||Insert Plug-In on current page||||Insert Plug-In
321||Insert Script on current page||||Insert Script
322||Insert HTML on current page||G||Insert HTML
323||Insert Merge Variables on current page||||Insert Merge Variables
)";

// One row of the layout text. The members stand in the order of the columns because rows are built
// by position: six of them are strings, so swapping two would still compile and compare the wrong
// things. The row "501|&Spelling...|Checks the spelling in the project|F7|D||-" gives tool 501
// with shortcut F7, flag D, no band to open and an unchecked tooltip.
struct ExpectedTool {
    TamselCore::ToolId id = Tool::FileMenu;
    QString caption, description, shortcut, flags, opens, tooltip;
};

// A band with its tools in the order of the text. That order is part of the expectation, as the
// comparison goes by index and not by ID.
struct ExpectedBand {
    QString name;
    QList<ExpectedTool> tools;
};

// Turns the layout text into bands, each row joining the band named by the last heading above it.
// Empty lines are dropped, which takes care of the line breaks right after the opening and before
// the closing of the raw string.
QList<ExpectedBand> parseLayout(const char* text) {
    QList<ExpectedBand> bands;
    for (const QString& line : QString::fromUtf8(text).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        // The first two characters are cut off, so "# mnuFile" names the band mnuFile and "# Menu
        // Bar" keeps the space inside its name.
        if (line.startsWith(QLatin1String("# "))) {
            bands.append({line.mid(2), {}});
            continue;
        }
        // Empty columns are kept by the split, so a row needs exactly six bars to give seven
        // fields, even when most are blank. No column can contain a bar itself.
        const QStringList f = line.split(QLatin1Char('|'));
        EXPECT_EQ(f.size(), 7) << line.toStdString();
        // A row with the wrong number of fields has been reported above and is left out, since
        // reading f[6] would run past its end. A row before the first heading has no band to join,
        // and last() must not be called on an empty list.
        if (f.size() != 7 || bands.isEmpty())
            continue;
        // The layout is written down with each tool's number, which the tool keeps.
        bands.last().tools.append({Tool::FromNumber(f[0].toInt()), f[1], f[2], f[3], f[4], f[5], f[6]});
    }
    return bands;
}

// Replaces the expected tools of one band by ID.
void override(QList<ExpectedBand>& bands, const QString& band, const ExpectedTool& tool) {
    // Looks for the band as well as the ID, because a tool can stand in several bands with
    // different texts: 13 is "&Publish" in Standard and "Pu&blish Web Site" in mnuFile. The whole
    // row is replaced in its place, so the new row must repeat the columns that stay the same. A
    // band or ID that is not found changes nothing.
    for (ExpectedBand& b : bands) {
        if (b.name != band)
            continue;
        for (ExpectedTool& t : b.tools) {
            if (t.id == tool.id)
                t = tool;
        }
    }
}

// Writes the state as letters in the fixed order G, D, H, C, and the layout text has to keep that
// order: a disabled, hidden tool that starts a group is "GDH", never "HDG". An ordinary tool,
// enabled, visible and unchecked, gives an empty string.
QString flagsOf(const CommandTool& tool) {
    QString flags;
    if (tool.beginGroup())
        flags += QLatin1Char('G');
    if (!tool.enabled())
        flags += QLatin1Char('D');
    if (!tool.visible())
        flags += QLatin1Char('H');
    if (tool.checked())
        flags += QLatin1Char('C');
    return flags;
}

// Compares bar and expectation side by side. Counts and band names are asserted, because the
// indexes below rely on both sides having the same length; a failure there ends this function,
// though not the test that called it. The columns use EXPECT, so one run shows each column that
// differs.
void expectLayout(const CommandBar& bar, const QList<ExpectedBand>& expected) {
    ASSERT_EQ(bar.bandCount(), expected.size());
    for (int b = 0; b < bar.bandCount(); ++b) {
        const CommandBand& band = bar.band(b);
        const ExpectedBand& want = expected[b];
        ASSERT_EQ(band.name(), want.name) << "band " << b;
        ASSERT_EQ(band.toolCount(), want.tools.size()) << band.name().toStdString();
        for (int t = 0; t < band.toolCount(); ++t) {
            const CommandTool& tool = band.tool(t);
            const ExpectedTool& w = want.tools[t];
            // Names the place by the expected number, for example "mnuTools tool 501", so that a
            // message still points to the row of the text when the bar holds another tool there.
            const std::string where =
                band.name().toStdString() + " tool " + std::to_string(Tool::NumberOf(w.id));
            EXPECT_EQ(IdOf(tool), w.id) << where;
            EXPECT_EQ(tool.caption(), w.caption) << where;
            EXPECT_EQ(tool.description(), w.description) << where;
            // The portable form spells keys as "Ctrl+O" on every platform, while the native form
            // can differ, so the text needs one spelling. A tool without a shortcut gives an empty
            // string.
            EXPECT_EQ(tool.shortcut().toString(QKeySequence::PortableText), w.shortcut) << where;
            EXPECT_EQ(flagsOf(tool), w.flags) << where;
            EXPECT_EQ(tool.subBand(), w.opens) << where;
            // A dash leaves the tooltip unchecked, while an empty last column is a real
            // expectation: the title F&ormat of the menu bar must have an empty tooltip.
            if (w.tooltip != QLatin1String("-")) {
                EXPECT_EQ(tool.toolTip(), w.tooltip) << where;
            }
        }
    }
}

// Gives each test a window with a freshly built bar. InitMainMenus is left to the tests, because
// they differ in the context they pass and one of them looks at the bar without it.
class MenuLayoutTest : public ::testing::Test {
protected:
    QMainWindow window;
    // Takes the window in its initializer, so window has to stay declared above it.
    CommandBar* bar = new CommandBar(window);
    // Loaded anew for each test, as InitToolbarImages adds keys to the list and a list that
    // already holds them makes it throw.
    ImageList images = ImageList::Various16();

    void SetUp() override { MenuLayout::Build(*bar); }

    // Describes an installation to InitMainMenus. The defaults are those of the layout text: no
    // provider name, no provider entries, speed 4, which checks entry 1204, and the caption that
    // appears in "E&xit" and "&About".
    MainMenus::Context context(qint32 clientType, const QString& whpName = QString(), qint32 items = 0) {
        MainMenus::Context c;
        c.clientType = clientType;
        c.connectionSpeed = 4;
        c.formCaption = QStringLiteral("Corvana Tamsel");
        c.whpName = whpName;
        c.whpMenuItemCount = items;
        // Passes a pointer to the fixture's list and not a copy, so the context must not be used
        // after the test has ended.
        c.various16 = &images;
        return c;
    }
};

// Client type 0 without a provider must give the text row by row. The missing name is visible
// there: entry 1003 consists of " on the Web" alone and is disabled and hidden.
TEST_F(MenuLayoutTest, TheGeneralInstallationHasTheWholeLayout) {
    MainMenus::InitMainMenus(*bar, context(0));
    expectLayout(*bar, parseLayout(kGeneralLayout));
}

// A single-provider installation, with the provider read from a real profile file.
class ProviderLayoutTest : public MenuLayoutTest, public ::testing::WithParamInterface<int> {
protected:
    // Supplies the path at which the provider's profile is written.
    TamselTest::TestEnvironment env;

    // Writes a profile with the given number of menu entries, loads it into a second object and
    // builds the context from that one. The name and the count therefore come from the file and
    // not from the values set here. The name contains a colon, an ampersand and a full stop on
    // purpose of the caption checks below.
    MainMenus::Context providerContext(int menuItems) {
        cvWHP::WHP written;
        written.setGuid(QStringLiteral("{6B1D2C60-7A52-4C55-9E0A-0C4B3F1E2A11}"));
        written.setName(QStringLiteral("Acme: Hosting & Co."));
        // Adds "Entry 1", "Entry 2" and so on; for 0 the loop does not run and the profile has no
        // entries.
        for (int i = 0; i < menuItems; ++i)
            written.MenuItems()->Add()->setCaption(QStringLiteral("Entry %1").arg(i + 1));
        const QString file = env.path(QStringLiteral("whp/") + written.Guid() + QStringLiteral(".cwh"));
        // Save and Load both report success as 0. A failure is noted but the test goes on, so a
        // later mismatch in the layout can be a consequence of it.
        EXPECT_EQ(written.Save(file), 0);
        cvWHP::WHP provider;
        EXPECT_EQ(provider.Load(file), 0);
        // Client type 1 together with a name is the single-provider case.
        return context(1, provider.Name(), provider.MenuItems()->Count());
    }
};

// Runs once for each entry count. It starts from the general layout and replaces five rows, so it
// also shows that a provider leaves the remaining rows of the bar as they are.
TEST_P(ProviderLayoutTest, FollowsTheProvidersNameAndMenuEntries) {
    const int items = GetParam();
    MainMenus::InitMainMenus(*bar, providerContext(items));
    QList<ExpectedBand> expected = parseLayout(kGeneralLayout);
    // The two forms of one text. The menu entry keeps the provider's name as it is, whereas the
    // description loses the ampersands, the colon and the full stop. The spaces around the removed
    // ampersand both stay, hence the two spaces between "Hosting" and "Co".
    const QString caption = QStringLiteral("Pu&blish Web Site to Acme: Hosting & Co.");
    const QString stripped = QStringLiteral("Publish Web Site to Acme Hosting  Co");
    // The column for the opened band is empty here: with a single provider the entry in the File
    // menu is a plain command and no longer leads to mnuFilePublish. It still starts a group.
    override(expected, QStringLiteral("mnuFile"),
             {Tool::PublishWebSite, caption, stripped, {}, QStringLiteral("G"), {}, {"-"}});
    // The toolbar button differs from the menu entry: it keeps its short caption and still opens
    // mnuFilePublish. The provider shows in the description and in the tooltip, both in the
    // stripped form.
    override(expected, QStringLiteral("Standard"),
             {Tool::PublishWebSite,
              QStringLiteral("&Publish"),
              stripped,
              {},
              QStringLiteral("G"),
              QStringLiteral("mnuFilePublish"),
              stripped});
    // Used for the caption and the description alike, and here the punctuation of the name is kept
    // in both.
    const QString onTheWeb = QStringLiteral("Acme: Hosting & Co. on the Web");
    // Compared with the general layout the H is gone, so the provider's entry is visible. It stays
    // disabled when the profile has no menu entries: 0 gives "GD" and 3 gives "G".
    override(expected, QStringLiteral("mnuHelp"),
             {Tool::ProviderOnTheWeb,
              onTheWeb,
              onTheWeb,
              {},
              items > 0 ? QStringLiteral("G") : QStringLiteral("GD"),
              QStringLiteral("mnuHelpWHPMaintain"),
              {"-"}});
    // The list of providers gives way to the one provider: the same row as in the general layout,
    // with H added.
    override(expected, QStringLiteral("mnuHelp"),
             {Tool::ProvidersOnTheWeb,
              QStringLiteral("Web Hosting Providers on the Web"),
              {},
              {},
              QStringLiteral("GH"),
              QStringLiteral("mnuHelpWHP"),
              {"-"}});
    // Loses its G. The provider's entry above it already starts the group, so the two stand
    // together without a separator between them.
    override(expected, QStringLiteral("mnuHelp"),
             {Tool::MakerOnTheWebMenu,
              QStringLiteral("Corvana on the &Web"),
              {},
              {},
              {},
              QStringLiteral("mnuHelpCorvana"),
              {"-"}});
    // Passes over all bands again, including those without a replaced row.
    expectLayout(*bar, expected);
}

// The two values stand on either side of the condition items > 0 that decides whether the
// provider's entry is enabled.
INSTANTIATE_TEST_SUITE_P(WithAndWithoutMenuEntries, ProviderLayoutTest, ::testing::Values(0, 3));

// Covers the two ways of having no usable provider: the right type without a name, and a name with
// a type other than 0 and 1. Both provider rows of the Help menu must then be hidden.
TEST_F(MenuLayoutTest, OtherClientTypesShowNeitherProviderEntry) {
    for (qint32 clientType : {1, 2}) {
        // Each pass gets its own window and bar, so the second type is not applied on top of what
        // the first one changed.
        QMainWindow other;
        CommandBar* fresh = new CommandBar(other);
        MenuLayout::Build(*fresh);
        // Type 1 without a provider name, and an unknown type with one.
        MainMenus::InitMainMenus(*fresh,
                                 context(clientType, clientType == 2 ? QStringLiteral("Acme") : QString()));
        CommandBand& help = fresh->band(QStringLiteral("mnuHelp"));
        EXPECT_FALSE(ToolOf(help, Tool::ProviderOnTheWeb).visible()) << clientType;
        EXPECT_FALSE(ToolOf(help, Tool::ProvidersOnTheWeb).visible()) << clientType;
        // With both entries above it hidden, this one has to start the group itself, unlike in the
        // single-provider layout where it has no G.
        EXPECT_TRUE(ToolOf(help, Tool::MakerOnTheWebMenu).beginGroup()) << clientType;
    }
}

// The speeds 1 to 12 belong to the twelve entries 1201 to 1212 of mnuDownload. 0 and 13 lie just
// outside at either end and must be accepted without an error and without checking an entry.
TEST_F(MenuLayoutTest, ConnectionSpeedsOutsideTheRangeCheckNoEntry) {
    for (qint32 speed : {0, 13}) {
        // A fresh bar for each speed, so a check mark cannot be left over from the pass before.
        QMainWindow other;
        CommandBar* fresh = new CommandBar(other);
        MenuLayout::Build(*fresh);
        MainMenus::Context c = context(0);
        // Replaces the 4 that context() fills in; the rest of the context stays that of the
        // general installation.
        c.connectionSpeed = speed;
        MainMenus::InitMainMenus(*fresh, c);
        const CommandBand& download = fresh->band(QStringLiteral("mnuDownload"));
        for (int i = 0; i < download.toolCount(); ++i)
            EXPECT_FALSE(download.tool(i).checked()) << speed;
    }
    // The name lookup keeps the same limits: an empty name on both sides of the range, and for 10
    // the caption of entry 1210.
    EXPECT_EQ(MainMenus::GetConnectionSpeedName(0), QString());
    EXPECT_EQ(MainMenus::GetConnectionSpeedName(13), QString());
    EXPECT_EQ(MainMenus::GetConnectionSpeedName(10), QStringLiteral("T1"));
}

TEST_F(MenuLayoutTest, ToolbarPicturesGoIntoTheImageListUnderTheirKeys) {
    MainMenus::InitMainMenus(*bar, context(0));
    // Taken after InitMainMenus, so that the difference below belongs to InitToolbarImages alone.
    const int before = images.Count();
    MainMenus::InitToolbarImages(*bar, images);
    // The 36 agrees with the layout text: 12 buttons in Insert, 8 in Forms, 6 in Insert Advanced
    // and 9 in Table, plus the New picture under I3. A button added to one of these toolbars with
    // a picture of its own would be expected to change this number.
    EXPECT_EQ(images.Count(), before + 36);
    for (const char* key : {"I3", "I301", "I327", "I333", "I309", "I316", "I318", "I323", "I601", "I609"})
        EXPECT_TRUE(images.Exists(QString::fromLatin1(key))) << key;
    // The New picture is picture 70 of the list, under I3 as well.
    EXPECT_EQ(images.Item(QStringLiteral("I3")).cacheKey(), images.Item(70).cacheKey());
    // A second run would repeat the keys: the list refuses them.
    EXPECT_THROW(MainMenus::InitToolbarImages(*bar, images), Platform::ComError);
}

// InitMainMenus is not called here, so the rows and the two sampled pictures come from Build
// alone. The rows are Standard, then Format, then Insert with Forms and Insert Advanced, then
// Table with Layering.
TEST_F(MenuLayoutTest, ToolbarsStandInFourRowsAndButtonsShowPictures) {
    // The window has to be shown before positions are read, because the toolbars get their final
    // geometry when the window lays itself out.
    window.resize(1200, 700);
    window.show();
    // Gives the upper edge of a toolbar within the window. Equal values mean the same row, and a
    // smaller value means a row further up.
    const auto top = [&](const char* name) {
        return bar->band(QString::fromLatin1(name)).toolBar()->geometry().top();
    };
    // The comparisons chain from the top row down, so together they fix the order of the rows
    // without depending on the height of a toolbar.
    EXPECT_LT(top("Standard"), top("Format"));
    EXPECT_LT(top("Format"), top("Insert"));
    EXPECT_EQ(top("Insert"), top("Forms"));
    EXPECT_EQ(top("Insert"), top("Insert Advanced"));
    EXPECT_LT(top("Insert"), top("Table"));
    EXPECT_EQ(top("Table"), top("Layering"));
    // Pictures come from the installed icon theme.
    EXPECT_FALSE(ToolOf(bar->band(QStringLiteral("mnuEdit")), Tool::Copy).picture().isNull());
    EXPECT_FALSE(ToolOf(bar->band(QStringLiteral("Format")), Tool::Bold).picture().isNull());
}

// Every button of the toolbars but the combo boxes shows its picture at the size the toolbar
// shows it, enabled and disabled; among them the tools whose pictures the theme has only as
// symbolic drawings (Theme, Show Borders, the layering tools).
TEST_F(MenuLayoutTest, EveryToolbarButtonShowsItsPicture) {
    MainMenus::InitMainMenus(*bar, context(0));
    for (const char* name :
         {"Standard", "Format", "Insert", "Insert Advanced", "Table", "Forms", "Layering"}) {
        const CommandBand& toolbar = bar->band(QString::fromLatin1(name));
        // Asks the toolbar for its size instead of assuming one, so the check follows the style in
        // use.
        const QSize shown = toolbar.toolBar()->iconSize();
        for (int i = 0; i < toolbar.toolCount(); ++i) {
            const CommandTool& tool = toolbar.tool(i);
            // A tool with a combo width is shown as a combo box and has no button that would need
            // a picture.
            if (tool.comboWidth() > 0)
                continue;
            // A null pixmap means that the icon has nothing to draw in that mode. Asking for the
            // disabled mode as well catches a button that would go blank once its command is not
            // available.
            for (const QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled})
                EXPECT_FALSE(tool.picture().pixmap(shown, mode).isNull()) << name << ' ' << IdOf(tool);
        }
    }
}

// The main window hands a tool to the handler of the one range its number lies in: every tool
// of the layout and every entry added at run time lies in one, save the menu bar's titles, so
// none is silently inert.
TEST_F(MenuLayoutTest, EveryToolLiesInTheRangeOfOneHandler) {
    // The set-up runs first, so the tools are checked as they stand after start-up.
    MainMenus::InitMainMenus(*bar, context(0));
    // Their order does not matter, as the ranges are counted and not searched for the first match.
    // A new range with a handler of its own has to be added here, or its tools are counted as
    // having none.
    const Tool::Range ranges[] = {Tool::FileRange,   Tool::EditRange,     Tool::ViewRange,
                                  Tool::InsertRange, Tool::FormatRange,   Tool::ToolsRange,
                                  Tool::TableRange,  Tool::ServicesRange, Tool::WindowRange,
                                  Tool::HelpRange,   Tool::ContextRange,  Tool::DownloadSpeedRange};
    // Counts the ranges that contain the number. 0 means that no handler would get the tool, and 2
    // or more that ranges overlap and the choice is not clear; the test wants exactly 1 for a
    // command.
    const auto handlersOf = [&](TamselCore::ToolId id) {
        return std::count_if(std::begin(ranges), std::end(ranges),
                             [id](const Tool::Range& range) { return range.contains(id); });
    };
    // Goes by the ID and not by the band, so a tool in two bands is checked twice with the same
    // result. Element HTML, 202, stands in both mnuView and mnuContext and still has to lie in a
    // single range.
    for (int b = 0; b < bar->bandCount(); ++b) {
        const CommandBand& band = bar->band(b);
        for (int t = 0; t < band.toolCount(); ++t) {
            const TamselCore::ToolId id = IdOf(band.tool(t));
            // The titles of the menu bar open menus and run no command. Expecting 0 for them also
            // keeps the ranges from starting too early: 100 is the title Edit, while 101 is
            // already the command Undo.
            const bool menuTitle = band.kind() == CommandBand::Kind::MenuBar;
            EXPECT_EQ(handlersOf(id), menuTitle ? 0 : 1) << band.name().toStdString() << " " << id;
        }
    }
    // Numbers that are given to entries while the program runs, paired with the range whose
    // handler has to receive them. The loop over the bar cannot be relied on to meet them, so they
    // are listed by hand.
    const struct {
        // The numbers handed out at run time. A single number is written as a range with the same
        // first and last value, as for MoreWindows.
        Tool::Range added;
        Tool::Range menu;
    } runTime[] = {
        {Tool::ServiceItems, Tool::ServicesRange},
        {Tool::WindowEntries, Tool::WindowRange},
        {{Tool::MoreWindows, Tool::MoreWindows}, Tool::WindowRange},
        {Tool::ProviderSites, Tool::HelpRange},
        {Tool::ProviderEntries, Tool::HelpRange},
        {{Tool::DownloadSpeedRange.at(1), Tool::DownloadSpeedRange.at(12)}, Tool::DownloadSpeedRange}};
    // Testing the two ends is enough, since a range runs without gaps from first to last. The
    // twelve download speeds are thus covered by at(1) and at(12).
    for (const auto& [added, menu] : runTime) {
        EXPECT_TRUE(menu.contains(added.first) && menu.contains(added.last)) << added.first;
        // Lying in the expected range does not rule out a second one, so the ends are also counted
        // against all the ranges.
        EXPECT_EQ(handlersOf(added.first), 1) << added.first;
        EXPECT_EQ(handlersOf(added.last), 1) << added.last;
    }
}

} // namespace
