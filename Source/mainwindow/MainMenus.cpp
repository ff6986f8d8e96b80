#include "MainMenus.h"

#include "FunctionLibrary/TextFunctions.h"
#include "MenuLayout.h"
#include "Platform/Ui/CommandBar.h"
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

namespace MainMenus {
namespace {

using Descriptions = std::initializer_list<std::pair<qint32, const char*>>;

void describe(CommandBar& bar, const char* band, Descriptions descriptions) {
    CommandBand& b = bar.band(QString::fromLatin1(band));
    for (const auto& [id, text] : descriptions)
        b.tool(QString::number(id)).setDescription(QString::fromUtf8(text));
}

void describeFile(CommandBar& bar, const Context& context) {
    CommandBand& file = bar.band(QStringLiteral("mnuFile"));
    auto& newEntry = file.tool(QStringLiteral("1"));
    newEntry.setDescription(QStringLiteral("Creates a new project, page, folder or task"));
    if (context.various16)
        newEntry.setPicture(context.various16->Item(70));
    newEntry.setCaption(QStringLiteral("&New"));
    describe(bar, "mnuFile",
             {{6, "Opens an existing project"},
              {7, "Saves the project"},
              {8, "Saves the project with a new name"},
              {9, "Saves the current page as an HTML file"},
              {10, "Changes project properties"},
              {11, "Creates a thumbnail image of the current document in your project"},
              {12, "Sets the current page as the project's default page template"},
              {18, "Print the current page"}});
    file.tool(QStringLiteral("19"))
        .setDescription(QStringLiteral("Exit ") + context.formCaption +
                        QStringLiteral("; prompts to save changes"));

    // A single-provider installation publishes straight to its provider.
    if (context.clientType == 1) {
        auto& publish = file.tool(QStringLiteral("13"));
        publish.setCaption(QStringLiteral("Pu&blish Web Site to ") + context.whpName);
        publish.setDescription(StripPunctuation(publish.caption()));
        publish.setSubBand(QString());
    }
}

void describeMenus(CommandBar& bar) {
    describe(
        bar, "mnuFileNew",
        {{3, "Create a new project"}, {2, "Add a new page"}, {4, "Add a new folder"}, {5, "Add a new task"}});
    bar.band(QStringLiteral("mnuFilePublish"))
        .tool(QStringLiteral("14"))
        .setDescription(QStringLiteral("Publishes the Web site for a FREE trial period to ") +
                        MenuLayout::TrialHostingName);
    describe(bar, "mnuFilePublish",
             {{15, "Publishes the Web site via a Web Hosting Provider"},
              {16, "Publishes the Web site to a FTP server"},
              {17, "Publishes the Web site as HTML files"}});
    describe(bar, "mnuEdit",
             {{101, "Reverses the last action"},
              {102, "Redoes the last action that was undone"},
              {103, "Cut the selection and put it on the Clipboard"},
              {104, "Copy the selection and put it on the Clipboard"},
              {105, "Insert Clipboard contents"},
              {106, "Delete the selected object"},
              {107, "Select the entire page"},
              {108, "Finds the specified text in the current page"}});
    describe(bar, "mnuView",
             {{201, "View the selected elements properties"},
              {202, "View the selected elements HTML"},
              {209, "View the project explorer"},
              {210, "View the page explorer"},
              {211, "View the tasks explorer"},
              {203, "Show or hide the DIV and table borders on the current page"},
              {204, "Show or hide the page tags on the current page"},
              {205, "Refresh the current page"}});
    describe(bar, "mnuViewPreview",
             {{207, "Preview the current page with Microsoft Internet Explorer"},
              {208, "Preview the current page with Netscape Navigator"}});
    describe(bar, "mnuViewToolbars",
             {{213, "Show or hide the Format toolbar"},
              {214, "Show or hide the Form Fields toolbar"},
              {215, "Show or hide the Insert toolbar"},
              {218, "Show or hide the Standard toolbar"},
              {219, "Show or hide the Table toolbar"},
              {217, "Show or hide the Layering toolbar"}});
}

// Every Insert entry that is a command of its own: "Insert <caption> on current page".
void describeInsertByRule(CommandBar& bar) {
    const QString prefix = StripPunctuation(bar.band(QStringLiteral("Insert")).name());
    for (const char* name : {"mnuInsert", "mnuInsertAutoText", "mnuInsertAdvanced", "mnuInsertFormFields"}) {
        CommandBand& band = bar.band(QString::fromLatin1(name));
        for (int i = 0; i < band.toolCount(); ++i) {
            auto& tool = band.tool(i);
            if (tool.subBand().isEmpty())
                tool.setDescription(prefix + QLatin1Char(' ') + StripPunctuation(tool.caption()) +
                                    QStringLiteral(" on current page"));
        }
    }
}

void describeMoreMenus(CommandBar& bar) {
    describe(bar, "mnuInsertLineBreaks",
             {{327, "Inserts a normal line break"},
              {328, "Inserts a line break that clears the left margin"},
              {329, "Inserts a line break that clears the right margin"},
              {330, "Inserts a line break that clears the left & right margins"}});
    describe(bar, "mnuFormat",
             {{404, "Bold text"},
              {405, "Italicize text"},
              {406, "Underline text"},
              {407, "Set text foreground color"},
              {408, "Set text background color"},
              {409, "Aligns the selection at the left margin"},
              {410, "Centers the selection between the margins"},
              {411, "Aligns the selection at the right margin"},
              {412, "Makes the text a bulleted list"},
              {413, "Makes the text a numbered list"},
              {414, "Outdent the selection"},
              {415, "Indent the selection"},
              {416, "Apply or remove a page theme"},
              {426, "Removes the selections formatting"},
              {427, "Removes the selections link"}});
    describe(
        bar, "mnuFormatLayering",
        {{418, "Toggles the selected element between static positioning and absolute positioning"},
         {419, "Toggles between locking and unlocking the movement and sizing of an absolutely positioned "
               "element"},
         {420, "Moves an absolutely positioned element to the front of the document or container"},
         {421, "Moves an absolutely positioned element to the back of the document or container"},
         {422,
          "Moves an absolutely positioned element one layer toward the front of the document or container"},
         {423,
          "Moves an absolutely positioned element one layer toward the back of the document or container"},
         {424, "Moves an absolutely positioned element behind text"},
         {425, "Moves an absolutely positioned element in front of text"}});
    describe(bar, "mnuTools",
             {{501, "Checks the spelling in the project"},
              {502, "Verifies the hyperlinks in a project"},
              {503, "Checks for domain name information"},
              {504, "Turns snap-to-grid mode on or off"},
              {505, "Changes application options"}});
    describe(bar, "mnuTable",
             {{601, "Insert a table"},
              {602, "Inserts a row into the table"},
              {603, "Deletes the selected rows from the table"},
              {604, "Inserts a column into the table"},
              {605, "Deletes the selected columns from the table"},
              {606, "Inserts a cell into the table"},
              {607, "Deletes the selected cells from the table"},
              {608, "Merge the selected cells into a single cell"},
              {609, "Splits the selected cells"}});
    bar.band(QStringLiteral("mnuServices"))
        .tool(QStringLiteral("701"))
        .setDescription(QStringLiteral("Get more eServices from ") + MenuLayout::TrialHostingName);
    describe(bar, "mnuServices",
             {{702, "Business eServices"},
              {703, "Lifestyle eServices"},
              {704, "Money-making eServices"},
              {705, "News and information eServices"},
              {706, "Web site enhancement eServices"}});
    describe(bar, "mnuWindow",
             {{901, "Arrange windows so they overlap"},
              {902, "Arrange windows as non-overlapping horizontal tiles"},
              {903, "Arrange windows as non-overlapping vertical tiles"},
              {904, "Close all open pages"}});
}

void describeHelp(CommandBar& bar, const Context& context) {
    describe(bar, "mnuHelp",
             {{1001, "Display the Help contents and index"}, {1002, "Display application tips"}});
    CommandBand& help = bar.band(QStringLiteral("mnuHelp"));
    auto& provider = help.tool(QStringLiteral("1003"));
    provider.setCaption(context.whpName + QStringLiteral(" on the Web"));
    provider.setDescription(provider.caption());
    provider.setEnabled(context.whpMenuItemCount > 0);
    provider.setVisible(!context.whpName.isEmpty() && context.clientType == 1);
    auto& providers = help.tool(QStringLiteral("1004"));
    auto& maker = help.tool(QStringLiteral("1005"));
    // Decided while 1004 still stands as the layout left it.
    if (!provider.visible() && !providers.visible()) {
        maker.setBeginGroup(true);
        providers.setVisible(context.clientType == 0);
    }
    auto& about = help.tool(QStringLiteral("1011"));
    about.setDescription(QStringLiteral("Display version number and copyright information"));
    about.setCaption(QStringLiteral("&About ") + context.formCaption + QStringLiteral("..."));
    describe(bar, "mnuHelpCorvana",
             {{1006, "Visit the add-ons gallery"},
              {1007, "Show the latest product news"},
              {1008, "Show frequently asked questions"},
              {1009, "Provide feedback"},
              {1010, "Visit the Corvana home page"}});
}

void describeContext(CommandBar& bar) {
    CommandBand& context = bar.band(QStringLiteral("mnuContext"));
    CommandBand& edit = bar.band(QStringLiteral("mnuEdit"));
    CommandBand& view = bar.band(QStringLiteral("mnuView"));
    for (int id = Tool::Cut; id <= Tool::Delete; ++id)
        context.tool(QString::number(1000 + id)).setDescription(edit.tool(QString::number(id)).description());
    context.tool(QStringLiteral("1107")).setDescription(view.tool(QStringLiteral("201")).description());
    context.tool(QStringLiteral("202")).setDescription(view.tool(QStringLiteral("202")).description());
    context.tool(QStringLiteral("1101")).setDescription(QStringLiteral("View the selected forms properties"));
}

// A toolbar tool takes the description of the first other band, in band order, that holds a
// tool with the same ID.
void copyToolbarDescriptions(CommandBar& bar) {
    for (const char* name : {"Format", "Insert", "Insert Advanced", "Standard", "Table", "Forms"}) {
        CommandBand& toolbar = bar.band(QString::fromLatin1(name));
        for (int i = 0; i < toolbar.toolCount(); ++i) {
            auto& tool = toolbar.tool(i);
            for (int b = 0; b < bar.bandCount(); ++b) {
                CommandBand& other = bar.band(b);
                if (other.name().isEmpty() || &other == &toolbar)
                    continue;
                if (auto* source = other.findTool(tool.id())) {
                    tool.setDescription(source->description());
                    break;
                }
            }
        }
    }
}

void describeToolbars(CommandBar& bar, const Context& context) {
    copyToolbarDescriptions(bar);
    CommandBand& standard = bar.band(QStringLiteral("Standard"));
    // The New button leads the Standard toolbar; it is New Page (2) or, without a project, New
    // Project (3), and says so.
    CommandTool& newButton = standard.tool(0);
    newButton.setDescription(
        bar.band(QStringLiteral("mnuFileNew")).tool(QString::number(newButton.id())).description());
    bar.band(QStringLiteral("Insert"))
        .tool(QStringLiteral("327"))
        .setDescription(
            bar.band(QStringLiteral("mnuInsertLineBreaks")).tool(QStringLiteral("327")).description());
    if (context.clientType == 1) {
        const auto& filePublish = bar.band(QStringLiteral("mnuFile")).tool(QStringLiteral("13"));
        auto& publish = standard.tool(QStringLiteral("13"));
        publish.setToolTip(StripPunctuation(filePublish.caption()));
        publish.setDescription(filePublish.description());
    }
    describe(bar, "Format",
             {{401, "Select new block format for the selection"},
              {402, "Select new font for the selection"},
              {403, "Select new font size for the selection"},
              {404, "Makes the selection bold"},
              {405, "Makes the selection italic"},
              {406, "Makes the selection underline"},
              {407, "Formats the selection with a color"},
              {408, "Formats the selection with a background color"},
              {409, "Aligns the selection at the left margin"},
              {410, "Centers the selection between the margins"},
              {411, "Aligns the selection at the right margin"},
              {412, "Create a bulleted list from the selection"},
              {413, "Create a numbered list from the selection"},
              {414, "Outdent the selection"},
              {415, "Indent selection"},
              {416, "Apply or remove the page theme"}});
    describe(bar, "Table",
             {{601, "Insert a table"},
              {602, "Insert a row in the table"},
              {603, "Delete selected row in the table"},
              {604, "Insert a column in the table"},
              {605, "Delete selected column in the table"},
              {606, "Insert a cell to the left of the selected cell in the table"},
              {607, "Delete selected cells"},
              {608, "Merge selected cells"},
              {609, "Split selected cell"}});
}

void addDownloadSpeeds(CommandBar& bar, const Context& context) {
    CommandBand& download = bar.band(QStringLiteral("mnuDownload"));
    for (qint32 index = 1; index <= 12; ++index) {
        auto& tool = download.addTool(1200 + index);
        tool.setCaption(GetConnectionSpeedName(index));
        tool.setDescription(QStringLiteral("Set download speed to ") + tool.caption());
        tool.setChecked(index == context.connectionSpeed);
    }
}

} // namespace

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

void InitToolbarImages(CommandBar& bar, ImageList& various16) {
    for (const char* name : {"Insert", "Insert Advanced", "Table", "Forms"}) {
        CommandBand& toolbar = bar.band(QString::fromLatin1(name));
        for (int i = 0; i < toolbar.toolCount(); ++i) {
            const auto& tool = toolbar.tool(i);
            various16.Add(tool.picture(), QLatin1Char('I') + QString::number(tool.id()));
        }
    }
    various16.Add(bar.band(QStringLiteral("mnuFile")).tool(QStringLiteral("1")).picture(),
                  QStringLiteral("I3"));
}

QString GetConnectionSpeedName(qint32 index) {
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
    if (index < 1 || index > 12)
        return QString();
    return QString::fromLatin1(names[index - 1]);
}

} // namespace MainMenus

} // namespace TamselMainWindow
