/*
 * Names the help context ids as compile-time constants and maps form field commands to theirs. An
 * id doubles as a file name: HelpTopicFile turns it into "<id>.htm" beside the help file, so
 * changing a number here also means renaming its page. FormFieldOf picks an id by a command's
 * place in a table held elsewhere, while All repeats the constants in a list that code can walk.
 * The ids are all above 0, which keeps them apart from the values below 1 that stand for the help
 * file itself.
 */
#pragma once

#include "core/ToolIds.h"

#include <QtGlobal>
#include <array>

// The help context ids of the program's windows. The help window shows the topic of an id from
// the page "<id>.htm" of the help folder; every id here has its page (a test reads them all).
namespace TamselCore::HelpTopic {

// Projects, web sites and pages
constexpr qint16 NewProject = 10010;
// The ids are qint16, like the contextId that ShowHelp takes, so none may exceed 32767; the
// largest here is 11240.
constexpr qint16 OpenProject = 10030;
constexpr qint16 AddPage = 10150;
constexpr qint16 ProjectGeneral = 10070;
constexpr qint16 ProjectCompany = 10080;
// Numbers do not follow the order of the groups: 10650 stands between 10080 and 11020. Compare a
// new id with the whole list, not just its neighbours, because two windows with the same number
// would share one page.
constexpr qint16 ProjectSummary = 10650;
constexpr qint16 FolderProperties = 11020;
constexpr qint16 PageGeneral = 10180;
constexpr qint16 PageAppearance = 10190;
constexpr qint16 PageMetaTags = 10200;
constexpr qint16 PageAttachments = 10210;
constexpr qint16 PageSummary = 10220;
constexpr qint16 PageEditor = 11010;
constexpr qint16 Task = 10770;
constexpr qint16 MergeVariables = 10280;
constexpr qint16 VerifyLinks = 10500;
constexpr qint16 TableOfContents = 10520;
constexpr qint16 QuickStart = 11090;
constexpr qint16 WindowList = 11150;

// Program
constexpr qint16 OptionsGeneral = 10100;
constexpr qint16 OptionsProject = 10110;
constexpr qint16 OptionsOther = 10120;
constexpr qint16 TipOfTheDay = 11120;
constexpr qint16 About = 11130;
constexpr qint16 UserInformation = 11140;
// The help window's own topic: its constructor ties the help key to "11240.htm". Within TamselCore
// the bare name HelpWindow is the class, so this constant is written HelpTopic::HelpWindow there.
constexpr qint16 HelpWindow = 11240;

// Elements of a page
constexpr qint16 ColorPicker = 10230;
constexpr qint16 Themes = 10250;
constexpr qint16 Copyright = 10260;
constexpr qint16 Datestamp = 10270;
constexpr qint16 SpecialCharacters = 10290;
constexpr qint16 Comment = 10300;
constexpr qint16 HtmlText = 11030;
constexpr qint16 ElementHtml = 11040;
constexpr qint16 Image = 10310;
constexpr qint16 Video = 10440;
constexpr qint16 MediaSource = 11050;
constexpr qint16 Line = 10320;
constexpr qint16 Table = 10330;
constexpr qint16 TableOther = 10340;
constexpr qint16 TableCell = 10350;
constexpr qint16 AutoForms = 10360;
constexpr qint16 Form = 10370;
// This id and the five after it, up to CommandButton, are also listed in the table of FormFieldOf.
// That table goes by their order in it and not by the numbers, so renumbering one leaves the
// lookup intact.
constexpr qint16 TextBox = 10380;
constexpr qint16 ScrollingTextBox = 10390;
constexpr qint16 CheckBox = 10400;
constexpr qint16 OptionButton = 10410;
constexpr qint16 ListBox = 10420;
constexpr qint16 CommandButton = 10430;
constexpr qint16 LinkPage = 10460;
constexpr qint16 NameValue = 10470;
constexpr qint16 LinkExternal = 10480;
constexpr qint16 LinkAttachment = 10490;
constexpr qint16 Bookmark = 11160;
constexpr qint16 Marquee = 10510;
constexpr qint16 ActiveX = 10720;
constexpr qint16 Applet = 10730;
constexpr qint16 PlugIn = 10740;
constexpr qint16 Script = 10750;
constexpr qint16 FindReplace = 11100;
constexpr qint16 FramesetDesigner = 11060;
constexpr qint16 FrameSource = 11070;

// Publishing and the hosting account
constexpr qint16 Publish = 10540;
constexpr qint16 PublishProvider = 10550;
constexpr qint16 PublishPlan = 10560;
constexpr qint16 PublishFolders = 10580;
constexpr qint16 SignUp = 10710;
constexpr qint16 ProviderMaintenance = 11080;
constexpr qint16 DomainName = 11110;
constexpr qint16 CustomerAccount = 11170;
constexpr qint16 Terms = 11180;
constexpr qint16 PublishProgress = 11190;
constexpr qint16 TrialWaiting = 11200;
constexpr qint16 ThankYou = 11210;

// The form field dialog of the Insert > Forms fields, Text Box to Command Button, by command (0 for
// others).
constexpr qint16 FormFieldOf(ToolId tool) {
    // The ids must stand in the order of Tool::FormFieldEntries, as the two are matched by place
    // alone. The array takes its size from those entries: an id too many does not compile, but an
    // id too few leaves a 0 at the end, which reads as no topic.
    constexpr std::array<qint16, Tool::FormFieldEntries.size()> topics{
        TextBox, ScrollingTextBox, CheckBox, OptionButton, ListBox, CommandButton};
    // The entry at place 3 gets the id at place 3, 10410. The contains test comes first so that a
    // place is asked for only when the tool is listed. The 0 for other tools is below 1, so
    // HelpTopicFile answers it with the help file itself.
    return Tool::FormFieldEntries.contains(tool) ? topics[Tool::FormFieldEntries.placeOf(tool)] : 0;
}

// eServices
constexpr qint16 MapEService = 11220;
constexpr qint16 WeatherEService = 11230;

// Every id above.
constexpr auto All() {
    // The array's type and length are deduced from the list, so the constants must share one type
    // and no count needs care. A new constant has to be added here by hand: the compiler does not
    // notice one left out, and code that walks this list would pass over it.
    return std::array{NewProject,
                      OpenProject,
                      AddPage,
                      ProjectGeneral,
                      ProjectCompany,
                      ProjectSummary,
                      FolderProperties,
                      PageGeneral,
                      PageAppearance,
                      PageMetaTags,
                      PageAttachments,
                      PageSummary,
                      PageEditor,
                      Task,
                      MergeVariables,
                      VerifyLinks,
                      TableOfContents,
                      QuickStart,
                      WindowList,
                      OptionsGeneral,
                      OptionsProject,
                      OptionsOther,
                      TipOfTheDay,
                      About,
                      UserInformation,
                      HelpWindow,
                      ColorPicker,
                      Themes,
                      Copyright,
                      Datestamp,
                      SpecialCharacters,
                      Comment,
                      HtmlText,
                      ElementHtml,
                      Image,
                      Video,
                      MediaSource,
                      Line,
                      Table,
                      TableOther,
                      TableCell,
                      AutoForms,
                      Form,
                      TextBox,
                      ScrollingTextBox,
                      CheckBox,
                      OptionButton,
                      ListBox,
                      CommandButton,
                      LinkPage,
                      NameValue,
                      LinkExternal,
                      LinkAttachment,
                      Bookmark,
                      Marquee,
                      ActiveX,
                      Applet,
                      PlugIn,
                      Script,
                      FindReplace,
                      FramesetDesigner,
                      FrameSource,
                      Publish,
                      PublishProvider,
                      PublishPlan,
                      PublishFolders,
                      SignUp,
                      ProviderMaintenance,
                      DomainName,
                      CustomerAccount,
                      Terms,
                      PublishProgress,
                      TrialWaiting,
                      ThankYou,
                      MapEService,
                      WeatherEService};
}

} // namespace TamselCore::HelpTopic
