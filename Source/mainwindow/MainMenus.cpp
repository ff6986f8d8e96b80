/*
 * Gives the tools of an already laid out command bar their descriptions and, where these depend on
 * the installation, their captions, visibility and enabled state. InitMainMenus describes the
 * menus first, because the context menu and the toolbars then copy their texts from them, and adds
 * the download speeds at the end. InitToolbarImages works the other way round and collects the
 * tools' pictures in an image list, keyed by command.
 */
#include "MainMenus.h"

#include "FunctionLibrary/TextFunctions.h"
#include "MenuLayout.h"
#include "Platform/Ui/CommandBar.h"
#include "ToolPictures.h"
#include "core/BarTools.h"
#include "core/ImageList.h"
#include "core/ToolIds.h"

#include <initializer_list>
#include <utility>

namespace TamselMainWindow {

namespace Tool = TamselCore::Tool;
using FunctionLibrary::StripPunctuation;
using Platform::Ui::CommandBand;
using Platform::Ui::CommandBar;
using Platform::Ui::CommandTool;
using TamselCore::AddTool;
using TamselCore::FindTool;
using TamselCore::IdOf;
using TamselCore::ToolOf;

namespace MainMenus {
namespace {

using Descriptions = std::initializer_list<std::pair<TamselCore::ToolId, const char*>>;

// Sets the text of each listed tool within one band only; the same command in another band keeps
// its own. A later call for the same tool replaces the text, which describeToolbars relies on for
// the Format and Table toolbars.
void describe(CommandBar& bar, const char* band, Descriptions descriptions) {
    CommandBand& b = bar.band(QString::fromLatin1(band));
    for (const auto& [id, text] : descriptions)
        ToolOf(b, id).setDescription(QString::fromUtf8(text));
}

// The fixed texts go through the table; the New, Exit and Publish entries are handled singly
// because they also need a picture, a caption or values from the context.
void describeFile(CommandBar& bar, const Context& context) {
    CommandBand& file = bar.band(QStringLiteral("mnuFile"));
    auto& newEntry = ToolOf(file, Tool::FileNewMenu);
    newEntry.setDescription(QStringLiteral("Creates a new project, page, folder or task"));
    // The image list is optional; without it the entry keeps the picture it has.
    if (context.various16)
        newEntry.setPicture(context.various16->Item(70));
    newEntry.setCaption(QStringLiteral("&New"));
    describe(bar, "mnuFile",
             {{Tool::OpenProject, "Opens an existing project"},
              {Tool::SaveProject, "Saves the project"},
              {Tool::SaveProjectAs, "Saves the project with a new name"},
              {Tool::SavePageAs, "Saves the current page as an HTML file"},
              {Tool::ProjectProperties, "Changes project properties"},
              {Tool::CreateThumbnail, "Creates a thumbnail image of the current document in your project"},
              {Tool::SetDefaultTemplate, "Sets the current page as the project's default page template"},
              {Tool::Print, "Print the current page"}});
    // The program's caption is known only at run time, so this text cannot stand in the table: a
    // caption of "Abc" gives "Exit Abc; prompts to save changes".
    ToolOf(file, Tool::Exit)
        .setDescription(QStringLiteral("Exit ") + context.formCaption +
                        QStringLiteral("; prompts to save changes"));

    // A single-provider installation publishes straight to its provider.
    if (context.clientType == 1) {
        // The description is made from the new caption, so the caption must be set first. Clearing
        // the sub-band turns the entry from one that opens a sub-menu into a command of its own.
        // describeToolbars later reads both texts for the button on the Standard toolbar.
        auto& publish = ToolOf(file, Tool::PublishWebSite);
        publish.setCaption(QStringLiteral("Pu&blish Web Site to ") + context.whpName);
        publish.setDescription(StripPunctuation(publish.caption()));
        publish.setSubBand(QString());
    }
}

// The texts set here for the Edit and View menus are also the source for the context menu, and
// those of the New menu for the first button of the Standard toolbar.
void describeMenus(CommandBar& bar) {
    describe(bar, "mnuFileNew",
             {{Tool::NewProject, "Create a new project"},
              {Tool::NewPage, "Add a new page"},
              {Tool::NewFolder, "Add a new folder"},
              {Tool::NewTask, "Add a new task"}});
    // The hosting name is joined on at run time, so this entry is set apart from the table for the
    // same band below.
    ToolOf(bar.band(QStringLiteral("mnuFilePublish")), Tool::PublishTrialHost)
        .setDescription(QStringLiteral("Publishes the Web site for a FREE trial period to ") +
                        MenuLayout::TrialHostingName);
    describe(bar, "mnuFilePublish",
             {{Tool::PublishViaProvider, "Publishes the Web site via a Web Hosting Provider"},
              {Tool::PublishViaFtp, "Publishes the Web site to a FTP server"},
              {Tool::PublishAsHtml, "Publishes the Web site as HTML files"}});
    // describeContext copies the descriptions of the Edit entries by their place in the range, so
    // a changed text here shows in the context menu too.
    describe(bar, "mnuEdit",
             {{Tool::Undo, "Reverses the last action"},
              {Tool::Redo, "Redoes the last action that was undone"},
              {Tool::Cut, "Cut the selection and put it on the Clipboard"},
              {Tool::Copy, "Copy the selection and put it on the Clipboard"},
              {Tool::Paste, "Insert Clipboard contents"},
              {Tool::Delete, "Delete the selected object"},
              {Tool::SelectAll, "Select the entire page"},
              {Tool::Find, "Finds the specified text in the current page"}});
    describe(bar, "mnuView",
             {{Tool::Properties, "View the selected elements properties"},
              {Tool::ElementHtml, "View the selected elements HTML"},
              {Tool::ProjectExplorer, "View the project explorer"},
              {Tool::PageExplorer, "View the page explorer"},
              {Tool::TaskExplorer, "View the tasks explorer"},
              {Tool::ShowBorders, "Show or hide the DIV and table borders on the current page"},
              {Tool::ShowTags, "Show or hide the page tags on the current page"},
              {Tool::Refresh, "Refresh the current page"}});
    describe(bar, "mnuViewPreview",
             {{Tool::PreviewWithFirstBrowser, "Preview the current page with Microsoft Internet Explorer"},
              {Tool::PreviewWithSecondBrowser, "Preview the current page with Netscape Navigator"}});
    describe(bar, "mnuViewToolbars",
             {{Tool::FormatToolbar, "Show or hide the Format toolbar"},
              {Tool::FormsToolbar, "Show or hide the Form Fields toolbar"},
              {Tool::InsertToolbar, "Show or hide the Insert toolbar"},
              {Tool::StandardToolbar, "Show or hide the Standard toolbar"},
              {Tool::TableToolbar, "Show or hide the Table toolbar"},
              {Tool::LayeringToolbar, "Show or hide the Layering toolbar"}});
}

// Every Insert entry that is a command of its own: "Insert <caption> on current page".
void describeInsertByRule(CommandBar& bar) {
    // The leading word is taken from the band's own name, so it follows the name that the layout
    // gave the toolbar.
    const QString prefix = StripPunctuation(bar.band(QStringLiteral("Insert")).name());
    // The line break menu is not in this list; its entries get written-out texts in
    // describeMoreMenus.
    for (const char* name : {"mnuInsert", "mnuInsertAutoText", "mnuInsertAdvanced", "mnuInsertFormFields"}) {
        CommandBand& band = bar.band(QString::fromLatin1(name));
        for (int i = 0; i < band.toolCount(); ++i) {
            auto& tool = band.tool(i);
            // An entry with a sub-band only opens another menu, so the sentence would not fit it;
            // it keeps the description it has.
            if (tool.subBand().isEmpty())
                tool.setDescription(prefix + QLatin1Char(' ') + StripPunctuation(tool.caption()) +
                                    QStringLiteral(" on current page"));
        }
    }
}

// These are the wordings for the menus. Where a toolbar carries the same command,
// copyToolbarDescriptions may pick them up, and describeToolbars then replaces those of the Format
// and Table toolbars with its own.
void describeMoreMenus(CommandBar& bar) {
    describe(bar, "mnuInsertLineBreaks",
             {{Tool::InsertLineBreak, "Inserts a normal line break"},
              {Tool::InsertLineBreakClearLeft, "Inserts a line break that clears the left margin"},
              {Tool::InsertLineBreakClearRight, "Inserts a line break that clears the right margin"},
              {Tool::InsertLineBreakClearBoth, "Inserts a line break that clears the left & right margins"}});
    describe(bar, "mnuFormat",
             {{Tool::Bold, "Bold text"},
              {Tool::Italic, "Italicize text"},
              {Tool::Underline, "Underline text"},
              {Tool::ForegroundColor, "Set text foreground color"},
              {Tool::BackgroundColor, "Set text background color"},
              {Tool::AlignLeft, "Aligns the selection at the left margin"},
              {Tool::Center, "Centers the selection between the margins"},
              {Tool::AlignRight, "Aligns the selection at the right margin"},
              {Tool::BulletedList, "Makes the text a bulleted list"},
              {Tool::NumberedList, "Makes the text a numbered list"},
              {Tool::Outdent, "Outdent the selection"},
              {Tool::Indent, "Indent the selection"},
              {Tool::Theme, "Apply or remove a page theme"},
              {Tool::RemoveFormatting, "Removes the selections formatting"},
              {Tool::RemoveLink, "Removes the selections link"}});
    describe(
        bar, "mnuFormatLayering",
        {{Tool::AbsolutePositioning,
          "Toggles the selected element between static positioning and absolute positioning"},
         {Tool::LockPosition,
          "Toggles between locking and unlocking the movement and sizing of an absolutely positioned "
          "element"},
         {Tool::BringToFront,
          "Moves an absolutely positioned element to the front of the document or container"},
         {Tool::SendToBack,
          "Moves an absolutely positioned element to the back of the document or container"},
         {Tool::BringForward,
          "Moves an absolutely positioned element one layer toward the front of the document or container"},
         {Tool::SendBackward,
          "Moves an absolutely positioned element one layer toward the back of the document or container"},
         {Tool::BehindText, "Moves an absolutely positioned element behind text"},
         {Tool::FrontOfText, "Moves an absolutely positioned element in front of text"}});
    describe(bar, "mnuTools",
             {{Tool::Spelling, "Checks the spelling in the project"},
              {Tool::VerifyLinks, "Verifies the hyperlinks in a project"},
              {Tool::DomainName, "Checks for domain name information"},
              {Tool::SnapToGrid, "Turns snap-to-grid mode on or off"},
              {Tool::Options, "Changes application options"}});
    describe(bar, "mnuTable",
             {{Tool::InsertTable, "Insert a table"},
              {Tool::InsertRow, "Inserts a row into the table"},
              {Tool::DeleteRow, "Deletes the selected rows from the table"},
              {Tool::InsertColumn, "Inserts a column into the table"},
              {Tool::DeleteColumn, "Deletes the selected columns from the table"},
              {Tool::InsertCell, "Inserts a cell into the table"},
              {Tool::DeleteCells, "Deletes the selected cells from the table"},
              {Tool::MergeCells, "Merge the selected cells into a single cell"},
              {Tool::SplitCell, "Splits the selected cells"}});
    // Set singly for the same reason as the trial hosting entry: the name is joined on at run
    // time.
    ToolOf(bar.band(QStringLiteral("mnuServices")), Tool::GetMoreServices)
        .setDescription(QStringLiteral("Get more eServices from ") + MenuLayout::TrialHostingName);
    describe(bar, "mnuServices",
             {{Tool::BusinessServices, "Business eServices"},
              {Tool::LifestyleServices, "Lifestyle eServices"},
              {Tool::MoneyMakingServices, "Money-making eServices"},
              {Tool::NewsServices, "News and information eServices"},
              {Tool::WebSiteServices, "Web site enhancement eServices"}});
    describe(bar, "mnuWindow",
             {{Tool::Cascade, "Arrange windows so they overlap"},
              {Tool::TileHorizontally, "Arrange windows as non-overlapping horizontal tiles"},
              {Tool::TileVertically, "Arrange windows as non-overlapping vertical tiles"},
              {Tool::CloseAllPages, "Close all open pages"}});
}

// Besides the texts, this settles which of the provider entries show and where the group of Web
// entries begins. It needs the visibility that the layout gave the entry for several providers, so
// it must run after the layout.
void describeHelp(CommandBar& bar, const Context& context) {
    describe(bar, "mnuHelp",
             {{Tool::HelpContents, "Display the Help contents and index"},
              {Tool::TipOfTheDay, "Display application tips"}});
    CommandBand& help = bar.band(QStringLiteral("mnuHelp"));
    auto& provider = ToolOf(help, Tool::ProviderOnTheWeb);
    // With an empty provider name the caption would be just " on the Web"; the visibility set
    // below hides the entry in that case.
    provider.setCaption(context.whpName + QStringLiteral(" on the Web"));
    provider.setDescription(provider.caption());
    // Enabled and visible are decided apart: a single-provider installation with a name but no
    // menu items shows the entry greyed.
    provider.setEnabled(context.whpMenuItemCount > 0);
    provider.setVisible(!context.whpName.isEmpty() && context.clientType == 1);
    auto& providers = ToolOf(help, Tool::ProvidersOnTheWeb);
    auto& maker = ToolOf(help, Tool::MakerOnTheWebMenu);
    // Decided while 1004 still stands as the layout left it.
    if (!provider.visible() && !providers.visible()) {
        // With neither provider entry showing, the maker's entry has to open the group itself. For
        // client type 0 the entry for several providers is then shown; for client type 1 without a
        // name both stay hidden. If the layout left that entry visible, nothing is changed here,
        // whatever the client type.
        maker.setBeginGroup(true);
        providers.setVisible(context.clientType == 0);
    }
    // The caption carries the program's name, so a form caption of "Abc" gives "&About Abc...",
    // with A as the access key.
    auto& about = ToolOf(help, Tool::About);
    about.setDescription(QStringLiteral("Display version number and copyright information"));
    about.setCaption(QStringLiteral("&About ") + context.formCaption + QStringLiteral("..."));
    describe(bar, "mnuHelpCorvana",
             {{Tool::MakerGallery, "Visit the add-ons gallery"},
              {Tool::MakerNews, "Show the latest product news"},
              {Tool::MakerQuestions, "Show frequently asked questions"},
              {Tool::MakerFeedback, "Provide feedback"},
              {Tool::MakerHomePage, "Visit the Corvana home page"}});
}

// Copies texts instead of repeating them, so describeMenus must have filled the Edit and View
// menus before; run earlier, it would copy whatever the layout had left there.
void describeContext(CommandBar& bar) {
    CommandBand& context = bar.band(QStringLiteral("mnuContext"));
    CommandBand& edit = bar.band(QStringLiteral("mnuEdit"));
    CommandBand& view = bar.band(QStringLiteral("mnuView"));
    // The two ranges run in parallel: the entry at place 0 of the one is the same command as the
    // entry at place 0 of the other. A command added to or moved within one range needs the same
    // change in the other, or the context menu shows a neighbour's text.
    for (qint32 place = 0; place < Tool::EditEntries.size(); ++place)
        ToolOf(context, Tool::ContextEditEntries.at(place))
            .setDescription(ToolOf(edit, Tool::EditEntries.at(place)).description());
    ToolOf(context, Tool::ContextProperties).setDescription(ToolOf(view, Tool::Properties).description());
    // This command has the same ID in both menus, while Properties above has an ID of its own in
    // the context menu; hence the different lookups.
    ToolOf(context, Tool::ElementHtml).setDescription(ToolOf(view, Tool::ElementHtml).description());
    ToolOf(context, Tool::FormProperties)
        .setDescription(QStringLiteral("View the selected forms properties"));
}

// A toolbar tool takes the description of the first other band, in band order, that holds a
// tool with the same ID.
void copyToolbarDescriptions(CommandBar& bar) {
    // The bands searched below include the other toolbars, so a toolbar treated earlier in this
    // list can serve as the source for a later one.
    for (const char* name : {"Format", "Insert", "Insert Advanced", "Standard", "Table", "Forms"}) {
        CommandBand& toolbar = bar.band(QString::fromLatin1(name));
        for (int i = 0; i < toolbar.toolCount(); ++i) {
            auto& tool = toolbar.tool(i);
            for (int b = 0; b < bar.bandCount(); ++b) {
                CommandBand& other = bar.band(b);
                // The toolbar itself must be passed over, or a tool could find itself first and
                // keep its old text. Bands without a name are not used as a source.
                if (other.name().isEmpty() || &other == &toolbar)
                    continue;
                // The first match ends the search even if its description is empty. A tool with no
                // match elsewhere keeps the description it has, so the order of the bands in the
                // bar decides which wording wins.
                if (auto* source = FindTool(other, IdOf(tool))) {
                    tool.setDescription(source->description());
                    break;
                }
            }
        }
    }
}

// The general copy comes first and the exceptions after it; the other way round, the copy would
// overwrite them.
void describeToolbars(CommandBar& bar, const Context& context) {
    copyToolbarDescriptions(bar);
    CommandBand& standard = bar.band(QStringLiteral("Standard"));
    // The New button leads the Standard toolbar; it is New Page or, without a project, New
    // Project, and says so.
    CommandTool& newButton = standard.tool(0);
    // The lookup goes by the ID the button has at this moment, so it fits both New Page and New
    // Project. It relies on the button being the first tool of the toolbar and on the New menu
    // holding either command.
    newButton.setDescription(ToolOf(bar.band(QStringLiteral("mnuFileNew")), IdOf(newButton)).description());
    // Named outright, so that the text comes from the line break menu whichever band the general
    // copy found first.
    ToolOf(bar.band(QStringLiteral("Insert")), Tool::InsertLineBreak)
        .setDescription(
            ToolOf(bar.band(QStringLiteral("mnuInsertLineBreaks")), Tool::InsertLineBreak).description());
    // describeFile has put the provider's name into the menu entry for this client type. The
    // button takes its tool tip from that caption, so describeFile must have run before.
    if (context.clientType == 1) {
        const auto& filePublish = ToolOf(bar.band(QStringLiteral("mnuFile")), Tool::PublishWebSite);
        auto& publish = ToolOf(standard, Tool::PublishWebSite);
        publish.setToolTip(StripPunctuation(filePublish.caption()));
        publish.setDescription(filePublish.description());
    }
    // Replaces what was copied from the menus with wordings for the toolbar: Bold, for instance,
    // goes from "Bold text" to "Makes the selection bold".
    describe(bar, "Format",
             {{Tool::BlockFormat, "Select new block format for the selection"},
              {Tool::FontName, "Select new font for the selection"},
              {Tool::FontSize, "Select new font size for the selection"},
              {Tool::Bold, "Makes the selection bold"},
              {Tool::Italic, "Makes the selection italic"},
              {Tool::Underline, "Makes the selection underline"},
              {Tool::ForegroundColor, "Formats the selection with a color"},
              {Tool::BackgroundColor, "Formats the selection with a background color"},
              {Tool::AlignLeft, "Aligns the selection at the left margin"},
              {Tool::Center, "Centers the selection between the margins"},
              {Tool::AlignRight, "Aligns the selection at the right margin"},
              {Tool::BulletedList, "Create a bulleted list from the selection"},
              {Tool::NumberedList, "Create a numbered list from the selection"},
              {Tool::Outdent, "Outdent the selection"},
              {Tool::Indent, "Indent selection"},
              {Tool::Theme, "Apply or remove the page theme"}});
    // The same for the Table toolbar, where the button for a new cell also says on which side of
    // the selected cell it goes.
    describe(bar, "Table",
             {{Tool::InsertTable, "Insert a table"},
              {Tool::InsertRow, "Insert a row in the table"},
              {Tool::DeleteRow, "Delete selected row in the table"},
              {Tool::InsertColumn, "Insert a column in the table"},
              {Tool::DeleteColumn, "Delete selected column in the table"},
              {Tool::InsertCell, "Insert a cell to the left of the selected cell in the table"},
              {Tool::DeleteCells, "Delete selected cells"},
              {Tool::MergeCells, "Merge selected cells"},
              {Tool::SplitCell, "Split selected cell"}});
}

// Unlike the steps before it, this one adds tools instead of describing existing ones. It does not
// look for entries already there, so it belongs to a single set-up of the bar.
void addDownloadSpeeds(CommandBar& bar, const Context& context) {
    CommandBand& download = bar.band(QStringLiteral("mnuDownload"));
    // The limit must match the table in GetConnectionSpeedName, which counts from 1 as well; an
    // index beyond the table would give an entry without a caption.
    for (qint32 index = 1; index <= 12; ++index) {
        auto& tool = AddTool(download, Tool::DownloadSpeedRange.at(index));
        tool.setCaption(GetConnectionSpeedName(index));
        tool.setDescription(QStringLiteral("Set download speed to ") + tool.caption());
        // At most one entry is checked. With a connection speed of 4 that is "56K Modem"; a value
        // outside 1 to 12 leaves them all unchecked.
        tool.setChecked(index == context.connectionSpeed);
    }
}

} // namespace

// The order matters: describeContext and describeToolbars read descriptions that the steps before
// them write, and describeToolbars also reads the Publish caption from describeFile. A new step
// that sets menu texts belongs before these two.
void InitMainMenus(CommandBar& bar, const Context& context) {
    describeFile(bar, context);
    describeMenus(bar);
    describeInsertByRule(bar);
    describeMoreMenus(bar);
    describeHelp(bar, context);
    describeContext(bar);
    describeToolbars(bar, context);
    addDownloadSpeeds(bar, context);
}

// Reads the pictures as they stand at the time of the call, so the tools must have theirs by then.
void InitToolbarImages(CommandBar& bar, ImageList& various16) {
    for (const char* name : {"Insert", "Insert Advanced", "Table", "Forms"}) {
        CommandBand& toolbar = bar.band(QString::fromLatin1(name));
        for (int i = 0; i < toolbar.toolCount(); ++i) {
            const auto& tool = toolbar.tool(i);
            // The key is made from the command's ID, so a picture can be found by command and not
            // only by its position in the list.
            various16.Add(tool.picture(), ToolPictures::ImageKey(IdOf(tool)));
        }
    }
    // The New entry of the File menu lends its picture to New Project. If InitMainMenus ran before
    // with an image list, this is the picture that describeFile set.
    various16.Add(ToolOf(bar.band(QStringLiteral("mnuFile")), Tool::FileNewMenu).picture(),
                  ToolPictures::ImageKey(Tool::NewProject));
}

QString GetConnectionSpeedName(qint32 index) {
    // The position in this table is what the connection speed in the context refers to. A name
    // inserted in the middle would shift the meaning of the numbers after it; a name added at the
    // end needs the bound below and the loop in addDownloadSpeeds raised too.
    static const char* const names[] = {"14.4K Modem",
                                        "28.8K Modem",
                                        "33.6K Modem",
                                        "56K Modem",
                                        "56K Single ISDN",
                                        "112K Dual ISDN",
                                        "256K DSL/Cable",
                                        "300K DSL/Cable",
                                        "512K DSL/Cable",
                                        "T1",
                                        "T3",
                                        "10M LAN"};
    // Numbers count from 1 and the array from 0, so 1 gives "14.4K Modem" and 12 gives "10M LAN".
    // Anything outside, such as 0 or 13, yields an empty string before the array is touched.
    if (index < 1 || index > 12)
        return QString();
    return QString::fromLatin1(names[index - 1]);
}

} // namespace MainMenus

} // namespace TamselMainWindow
