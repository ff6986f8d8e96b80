#include "MenuLayout.h"

#include "FunctionLibrary/RegistryFunctions.h"
#include "Platform/Ui/CommandBar.h"
#include "ToolPictures.h"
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

enum Flags : unsigned {
    None = 0,
    Group = 1,       // a separator stands before the tool
    Disabled = 2,    // starts disabled
    DropDown = 4,    // a toolbar button whose arrow opens the sub-band
    IconCaption = 8, // a toolbar button showing picture and caption
    Picture = 16,    // the tool shows its 16-pixel picture
    Hidden = 32,     // starts hidden; the start-up shows it where it applies
};

struct ToolSpec {
    qint32 id;
    const char* caption = nullptr;
    unsigned flags = None;
    const char* opens = nullptr;
    const char* tooltip = nullptr;
    const char* shortcut = nullptr;
    const char* category = nullptr;
    int comboWidth = 0; // a combo box of that width
};

struct BandSpec {
    const char* name;
    CommandBand::Kind kind;
    std::span<const ToolSpec> tools;
};

constexpr unsigned G = Group;
constexpr unsigned P = Picture;

// ---- Menu bar and pop-up menus ----

const ToolSpec kMenuBar[] = {
    {0, "&File", None, "mnuFile", "File"},
    {100, "&Edit", None, "mnuEdit", "Edit"},
    {200, "&View", None, "mnuView", "View"},
    {300, "&Insert", None, "mnuInsert", "Insert"},
    {400, "F&ormat", None, "mnuFormat"},
    {500, "&Tools", None, "mnuTools", "Tools"},
    {600, "Ta&ble", None, "mnuTable"},
    {700, "e&Services", None, "mnuServices"},
    {900, "&Window", None, "mnuWindow", "Window"},
    {1000, "&Help", None, "mnuHelp", "Help"},
};

const ToolSpec kFile[] = {
    {1, " ", P, "mnuFileNew", nullptr, nullptr, "File"},
    {6, "&Open Project...", P, nullptr, nullptr, "Ctrl+O", "File"},
    {7, "Sa&ve Project", G | P, nullptr, nullptr, "Ctrl+S", "File"},
    {8, "Sav&e Project As..."},
    {9, "Save Page &As...", G},
    {10, "Project Propert&ies...", G},
    {11, "Create &Thumbnail"},
    {12, "Set &Default Template"},
    {13, "Pu&blish Web Site", G, "mnuFilePublish", nullptr, nullptr, "File"},
    {18, "&Print...", P, nullptr, nullptr, "Ctrl+P", "File"},
    {19, "E&xit", G, nullptr, nullptr, nullptr, "File"},
};

const ToolSpec kFileNew[] = {
    {2, "&Page...", P},
    {3, "Project...", P},
    {4, "&Folder...", G | P},
    {5, "&Task...", P},
};

// Tool 14's caption names the trial hosting service; see filePublish().
const ToolSpec kFilePublish[] = {
    {14, nullptr, P},
    {15, "via Web Hosting &Provider...", G | P, nullptr, nullptr, nullptr, "Insert"},
    {16, "via &FTP Server...", P | Disabled},
    {17, "as &HTML...", P},
};

const ToolSpec kEdit[] = {
    {101, "U&ndo", P, nullptr, nullptr, "Ctrl+Z"},
    {102, "&Redo", P, nullptr, nullptr, "Ctrl+Y"},
    {103, "C&ut", G | P, nullptr, nullptr, "Ctrl+X", "Edit"},
    {104, "&Copy", P, nullptr, nullptr, "Ctrl+C", "Edit"},
    {105, "&Paste", P, nullptr, nullptr, "Ctrl+V", "Edit"},
    {106, "&Delete", P, nullptr, nullptr, "Del", "Edit"},
    {107, "Select &All", G, nullptr, nullptr, "Ctrl+A"},
    {108, "&Find...", G | P, nullptr, nullptr, "Ctrl+F"},
    {109, "R&eplace...", None, nullptr, nullptr, "Ctrl+H"},
};

const ToolSpec kView[] = {
    {201, "Properties (set by app)", P, nullptr, nullptr, "F4", "View"},
    {202, "Element HTML (set by app)", P},
    {203, "Show &Borders", G | P},
    {204, "Show Ta&gs", P},
    {205, "Re&fresh", G | P},
    {206, "Preview With", G, "mnuViewPreview", nullptr, nullptr, "View"},
    {209, "&Project Explorer", G},
    {210, "P&age Explorer"},
    {211, "Tas&k Explorer"},
    {212, "&Toolbars", G, "mnuViewToolbars", nullptr, nullptr, "View"},
};

const ToolSpec kViewPreview[] = {
    {207, "Internet &Explorer", P},
    {208, "Netscape &Navigator", P, nullptr, nullptr, nullptr, "Insert"},
};

const ToolSpec kViewToolbars[] = {
    {213, "&Format"},
    {214, "F&orms"},
    {215, "&Insert", None, nullptr, nullptr, nullptr, "File"},
    {216, "Insert &Advanced"},
    {217, "&Layering"},
    {218, "&Standard", None, nullptr, nullptr, nullptr, "View"},
    {219, "&Table"},
};

const ToolSpec kInsert[] = {
    {301, "&Image...", G | P, nullptr, nullptr, nullptr, "Insert"},
    {302, "&Video...", P, nullptr, nullptr, nullptr, "Insert"},
    {303, "&Line...", P, nullptr, nullptr, nullptr, "Insert"},
    {304, "&Marquee...", G | P, nullptr, nullptr, nullptr, "Insert"},
    {305, "Auto&Text", None, "mnuInsertAutoText", nullptr, nullptr, "Insert"},
    {308, "F&orms", G, "mnuInsertFormFields"},
    {317, "A&dvanced", G, "mnuInsertAdvanced", nullptr, nullptr, "Insert"},
    {324, "&Bookmark...", G | P},
    {325, "Lin&k...", P},
    {326, "Line Break", G | P, "mnuInsertLineBreaks"},
    {331, "&Special Characters...", P},
    {332, "&Comment...", P, nullptr, nullptr, nullptr, "Insert"},
    {333, "T&able of Contents...", G | P},
};

const ToolSpec kInsertAutoText[] = {
    {306, "Co&pyright Notice...", P, nullptr, nullptr, nullptr, "Insert"},
    {307, "&Datestamp...", P, nullptr, nullptr, nullptr, "Insert"},
};

const ToolSpec kInsertFormFields[] = {
    {309, "&AutoForm...", G | P, nullptr, nullptr, nullptr, "Insert"},
    {310, "&Form", P},
    {311, "&Text Box", G | P},
    {312, "&Scrolling Text Box", P},
    {313, "&Check Box", P},
    {314, "&Option Button", P},
    {315, "&List Box", P},
    {316, "Co&mmand Button", P},
};

const ToolSpec kInsertAdvanced[] = {
    {318, "&ActiveX Control...", P, nullptr, nullptr, nullptr, "Insert"},
    {319, "&Java Applet...", P, nullptr, nullptr, nullptr, "Insert"},
    {320, "&Plug-In...", P, nullptr, nullptr, nullptr, "Insert"},
    {321, "&Script...", P, nullptr, nullptr, nullptr, "Insert"},
    {322, "&HTML...", G | P},
    {323, "Merge &Variables...", P, nullptr, nullptr, nullptr, "View"},
};

const ToolSpec kInsertLineBreaks[] = {
    {327, "Normal"},
    {328, "Clear Left Margin"},
    {329, "Clear Right Margin"},
    {330, "Clear Left && Right Margins"},
};

const ToolSpec kFormat[] = {
    {404, "&Bold", P},
    {405, "&Italic", P},
    {406, "&Underline", P},
    {407, "&Foreground Color", G | P},
    {408, "Back&ground Color", P},
    {409, "Align &Left", G | P},
    {410, "&Center", P},
    {411, "Align &Right", P},
    {412, "Bulle&tted List", G | P},
    {413, "Numb&ered List", P},
    {414, "&Outdent", G | P},
    {415, "I&ndent", P},
    {416, "T&heme", G | P},
    {417, "&Layering", G, "mnuFormatLayering"},
    {426, "Re&move Formatting", G},
    {427, "Remo&ve Link"},
};

const ToolSpec kFormatLayering[] = {
    {418, "&Absolute Positioning", G | P}, {419, "Loc&k", P},
    {420, "Bring to &Front", G | P},       {421, "Send to &Back", P},
    {422, "B&ring Forward", G | P},        {423, "&Send Backward", P},
    {424, "Behind &Text", G | P},          {425, "Fr&ont of Text", P},
};

const ToolSpec kTools[] = {
    {501, "&Spelling...", P | Disabled, nullptr, nullptr, "F7", "Tools"},
    {502, "&Verify Links...", P, nullptr, nullptr, nullptr, "Insert"},
    {503, "&Domain Name...", P},
    {504, "Snap to &Grid", G | P},
    {505, "&Options...", G | P},
};

const ToolSpec kTable[] = {
    {601, "&Insert Table...", G | P, nullptr, nullptr, nullptr, "Insert"},
    {602, "Insert &Row", G | P},
    {603, "Delete R&ow", P},
    {604, "Insert &Column", G | P},
    {605, "Delete Col&umn", P},
    {606, "Insert Ce&ll", G | P},
    {607, "D&elete Cells", P},
    {608, "&Merge Cells", G | P},
    {609, "&Split Cell", P},
};

const ToolSpec kServices[] = {
    {701, "&Get More eServices...", P},
    {702, "&Business", G},
    {703, "&Lifestyle"},
    {704, "M&oney-Making"},
    {705, "&News and Information"},
    {706, "&Web Site Enhancements"},
};

const ToolSpec kServicesItems[] = {
    {707, "set by app"},
};

const ToolSpec kWindow[] = {
    {901, "&Cascade", P, nullptr, nullptr, nullptr, "Window"},
    {902, "Tile &Horizontally", P, nullptr, nullptr, nullptr, "Window"},
    {903, "Tile &Vertically", P, nullptr, nullptr, nullptr, "Window"},
    {904, "C&lose All Pages", P},
};

const ToolSpec kHelp[] = {
    {1001, "&Contents and Index", G | P, nullptr, "Help", "F1", "Help"},
    {1002, "Ti&p of the Day...", P, nullptr, nullptr, nullptr, "Insert"},
    {1003, "Web Hosting Provider on the Web (CLOSED)", G, "mnuHelpWHPMaintain"},
    // Shown at start-up for the general installation only.
    {1004, "Web Hosting Providers on the Web", G | Hidden, "mnuHelpWHP"},
    {1005, "Corvana on the &Web", None, "mnuHelpCorvana"},
    {1011, "&About", G, nullptr, nullptr, nullptr, "Help"},
};

const ToolSpec kHelpWHP[] = {
    {1012, "WHP Web Site", None, "mnuHelpWHPMaintain"},
};

const ToolSpec kHelpWHPMaintain[] = {
    {1075, "Maintain Account"},
};

const ToolSpec kHelpCorvana[] = {
    {1006, "&Gallery", P},
    {1007, "&Product News && Updates", P},
    {1008, "Frequently Asked &Questions", P},
    {1009, "Send Feedbac&k", P},
    {1010, "Corvana &Home Page", G | P},
};

const ToolSpec kContext[] = {
    {1103, "Cut", G | P, nullptr, nullptr, nullptr, "Edit"},
    {1104, "Copy", P, nullptr, nullptr, nullptr, "Edit"},
    {1105, "Paste", P, nullptr, nullptr, nullptr, "Edit"},
    {1106, "Delete", P, nullptr, nullptr, nullptr, "Edit"},
    {1107, "Properties (set by app)", G | P, nullptr, nullptr, nullptr, "View"},
    {202, "Element HTML (set by app)", P},
    {1101, "Form Pr&operties...", P},
    {1102, "Mark &Complete", G | P},
    {1108, "&Hide", G},
};

// ---- Toolbars ----

const ToolSpec kStandardBar[] = {
    {2, "&New", DropDown | IconCaption | P, "mnuFileNew", "New Project", nullptr, "File"},
    {6, nullptr, P, nullptr, "Open Project", "Ctrl+O", "File"},
    {7, nullptr, P, nullptr, "Save Project", "Ctrl+S", "File"},
    {13, "&Publish", G | DropDown | IconCaption | P, "mnuFilePublish",
     "Publish Web Site via Web Hosting Provider", nullptr, "Insert"},
    {501, nullptr, G | P | Disabled, nullptr, "Spell Check", "F7", "Tools"},
    {18, nullptr, P, nullptr, "Print Web Page", "Ctrl+P", "File"},
    {103, nullptr, G | P, nullptr, "Cut Item", "Ctrl+X", "Edit"},
    {104, nullptr, P, nullptr, "Copy Item", "Ctrl+C", "Edit"},
    {105, nullptr, P, nullptr, "Paste Item", "Ctrl+V", "Edit"},
    {106, nullptr, P, nullptr, "Delete Item", "Del", "Edit"},
    {101, nullptr, G | P, nullptr, "Undo", "Ctrl+Z"},
    {102, nullptr, P, nullptr, "Redo", "Ctrl+Y"},
    {201, nullptr, G | P, nullptr, "View Properties", "F4", "View"},
    {203, nullptr, G | P, nullptr, "Show Borders"},
    {204, nullptr, P, nullptr, "Show Tags"},
    {1001, nullptr, G | P, nullptr, "Help", "F1", "Help"},
};

const ToolSpec kFormatBar[] = {
    {401, nullptr, None, nullptr, "Block Format", nullptr, nullptr, 100},
    {402, nullptr, None, nullptr, "Font Name", nullptr, nullptr, 125},
    {403, nullptr, None, nullptr, "Font Size", nullptr, nullptr, 30},
    {404, nullptr, G | P, nullptr, "Bold"},
    {405, nullptr, P, nullptr, "Italic"},
    {406, nullptr, P, nullptr, "Underline"},
    {407, nullptr, G | P, nullptr, "Foreground Color"},
    {408, nullptr, P, nullptr, "Background Color"},
    {409, nullptr, G | P, nullptr, "Align Left"},
    {410, nullptr, P, nullptr, "Center"},
    {411, nullptr, P, nullptr, "Align Right"},
    {412, nullptr, G | P, nullptr, "Bulletted List"},
    {413, nullptr, P, nullptr, "Numbered List"},
    {414, nullptr, G | P, nullptr, "Outdent"},
    {415, nullptr, P, nullptr, "Indent"},
    {416, nullptr, G | P, nullptr, "Theme"},
};

const ToolSpec kInsertBar[] = {
    {301, nullptr, G | P, nullptr, "Insert Image", nullptr, "Insert"},
    {302, nullptr, P, nullptr, "Insert Video", nullptr, "Insert"},
    {303, nullptr, P, nullptr, "Insert Line", nullptr, "Insert"},
    {304, nullptr, G | P, nullptr, "Insert Marquee", nullptr, "Insert"},
    {306, nullptr, P, nullptr, "Insert Copyright Notice", nullptr, "Insert"},
    {307, nullptr, P, nullptr, "Insert Datestamp", nullptr, "Insert"},
    {324, nullptr, G | P, nullptr, "Insert Bookmark"},
    {325, nullptr, P, nullptr, "Insert Link"},
    {327, nullptr, G | DropDown | P, "mnuInsertLineBreaks", "Insert Line Break"},
    {331, nullptr, P, nullptr, "Insert Special Characters"},
    {332, nullptr, P, nullptr, "Insert Comment", nullptr, "Insert"},
    {333, nullptr, G | P, nullptr, "Insert Table of Contents"},
};

const ToolSpec kInsertAdvancedBar[] = {
    {318, nullptr, G | P, nullptr, "Insert ActiveX", nullptr, "Insert"},
    {319, nullptr, P, nullptr, "Insert Java Applet", nullptr, "Insert"},
    {320, nullptr, P, nullptr, "Insert Plug-In", nullptr, "Insert"},
    {321, nullptr, P, nullptr, "Insert Script", nullptr, "Insert"},
    {322, nullptr, G | P, nullptr, "Insert HTML"},
    {323, nullptr, P, nullptr, "Insert Merge Variables", nullptr, "View"},
};

const ToolSpec kTableBar[] = {
    {601, nullptr, G | P, nullptr, "Insert Table", nullptr, "Insert"},
    {602, nullptr, G | P, nullptr, "Insert Row"},
    {603, nullptr, P, nullptr, "Delete Row"},
    {604, nullptr, G | P, nullptr, "Insert Column"},
    {605, nullptr, P, nullptr, "Delete Column"},
    {606, nullptr, G | P, nullptr, "Insert Cell"},
    {607, nullptr, P, nullptr, "Delete Cells"},
    {608, nullptr, G | P, nullptr, "Merge Cells"},
    {609, nullptr, P, nullptr, "Split Cell"},
};

const ToolSpec kFormsBar[] = {
    {309, nullptr, G | P, nullptr, "Insert AutoForm", nullptr, "Insert"},
    {310, nullptr, P, nullptr, "Insert Form"},
    {311, nullptr, G | P, nullptr, "Insert Text Box"},
    {312, nullptr, P, nullptr, "Insert Scrolling Text Box"},
    {313, nullptr, P, nullptr, "Insert Check Box"},
    {314, nullptr, P, nullptr, "Insert Option Button"},
    {315, nullptr, P, nullptr, "Insert List Box"},
    {316, nullptr, P, nullptr, "Insert Command Button"},
};

const ToolSpec kLayeringBar[] = {
    {418, nullptr, G | P, nullptr, "Absolute Positioning"}, {419, nullptr, P, nullptr, "Lock"},
    {420, nullptr, G | P, nullptr, "Bring to Front"},       {421, nullptr, P, nullptr, "Send to Back"},
    {422, nullptr, G | P, nullptr, "Bring Forward"},        {423, nullptr, P, nullptr, "Send Backward"},
    {424, nullptr, G | P, nullptr, "Behind Text"},          {425, nullptr, P, nullptr, "Front of Text"},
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

QString text(const char* value) {
    return value ? QString::fromUtf8(value) : QString();
}

QString captionOf(const ToolSpec& spec) {
    if (spec.id == Tool::PublishTrialHost && !spec.caption)
        return QStringLiteral("via Trial Publish to &") + TrialHostingName;
    return text(spec.caption);
}

void addTool(CommandBand& band, const ToolSpec& spec) {
    const auto kind = spec.comboWidth > 0       ? CommandTool::Kind::ComboBox
                      : (spec.flags & DropDown) ? CommandTool::Kind::DropDown
                                                : CommandTool::Kind::Button;
    CommandTool& tool = band.addTool(spec.id, kind);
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
    if (spec.flags & Picture)
        tool.setPicture(ToolPictures::Picture(spec.id));
    if (spec.shortcut)
        tool.setShortcut(QKeySequence(text(spec.shortcut), QKeySequence::PortableText));
    if (spec.opens)
        tool.setSubBand(text(spec.opens));
}

// Standard; Format; Insert, Forms and Insert Advanced; Table and Layering.
void placeToolbars(CommandBar& bar) {
    const QList<QStringList> rows{
        {QStringLiteral("Standard")},
        {QStringLiteral("Format")},
        {QStringLiteral("Insert"), QStringLiteral("Forms"), QStringLiteral("Insert Advanced")},
        {QStringLiteral("Table"), QStringLiteral("Layering")}};
    QMainWindow& window = bar.window();
    bool first = true;
    for (const QStringList& row : rows) {
        if (!first)
            window.addToolBarBreak(Qt::TopToolBarArea);
        first = false;
        for (const QString& name : row)
            window.addToolBar(Qt::TopToolBarArea, bar.band(name).toolBar());
    }
}

} // namespace

const QStringList& ToolbarNames() {
    static const QStringList names{QStringLiteral("Format"),   QStringLiteral("Forms"),
                                   QStringLiteral("Insert"),   QStringLiteral("Insert Advanced"),
                                   QStringLiteral("Layering"), QStringLiteral("Standard"),
                                   QStringLiteral("Table")};
    return names;
}

quint32 ToolbarsOfLevel(qint32 level) {
    const auto bit = [](const char* name) {
        return quint32(1) << ToolbarNames().indexOf(QString::fromLatin1(name));
    };
    quint32 mask = bit("Format") | bit("Insert") | bit("Standard");
    if (level >= 1)
        mask |= bit("Table");
    return mask;
}

quint32 StoredToolbars() {
    const QVariant stored = FunctionLibrary::RegReadValue(
        FunctionLibrary::HKEY_CURRENT_USER, TamselCore::SettingsKey::SettingsSub, QStringLiteral("Toolbars"));
    return stored.isValid() ? static_cast<quint32>(stored.toLongLong()) : 0;
}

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
