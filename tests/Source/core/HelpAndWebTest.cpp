/*
 * Checks the help window, the opening of web pages, the file dialogs and the sorting of lists,
 * with recorders and a responder in place of the browser, the help window and the user. A help
 * topic goes to the program's own window; only when the help file is missing, and the user agrees,
 * does it become a web address. Web addresses are first completed and filtered, then handed to the
 * desktop, and a refusal or failure ends in a message. Expected dialogs are registered before the
 * call that opens them, and their texts are read back afterwards from the responder's list.
 */
#include "FunctionLibrary/VersionFunctions.h"
#include "Platform/Ui/ModalDialogs.h"
#include "core/CBrand.h"
#include "core/FileDialogs.h"
#include "core/Help.h"
#include "core/ListViewSort.h"
#include "core/Settings.h"
#include "core/WebPages.h"
#include "support/HelpRecorder.h"
#include "support/TestResponder.h"
#include "support/UrlRecorder.h"

#include <QDir>
#include <QHeaderView>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

using Kind = Platform::Ui::Request::Kind;
using TamselCore::CBrand;
using TamselCore::ConvertFileFilter;
using TamselCore::GetSaveFilename;
using TamselCore::LoadSettings;
using TamselCore::OpenWebPage;
using TamselCore::Settings;
using TamselCore::ShowHelp;
using TamselCore::ShowOpenDialog;
using TamselCore::SortListView;
using TamselCore::SystemLocaleId;
using TamselCore::WebPageAddress;
using namespace Platform::Ui;

// Every case starts from the settings a fresh registry gives.
class FreshSettingsTest : public TamselTest::GuiTest {
protected:
    // The reset comes first, so that LoadSettings fills a blank object and no value set by an
    // earlier test remains.
    void SetUp() override {
        Settings::instance().reset();
        LoadSettings();
    }
    void TearDown() override {
        Settings::instance().reset();
        GuiTest::TearDown();
    }
};

class HelpAndWebTest : public FreshSettingsTest {
protected:
    // Catches addresses on their way to the desktop. NoBrowserTest goes without it, so its
    // addresses reach the platform, which cannot open them.
    TamselTest::UrlRecorder recorder;
};

// Help shows in the program's own window, also where no browser is installed: nothing goes to
// the desktop.
TEST_F(HelpAndWebTest, HelpShowsTheTopicPageOfTheContextIdInTheHelpWindow) {
    TamselTest::HelpRecorder help;
    // Zero, negative and unknown ids lead to the contents page; an id that has a page gives that
    // number as the file name.
    const std::vector<std::pair<qint16, QString>> cases = {
        {0, "index.htm"},     {-3, "index.htm"},   {10230, "10230.htm"},
        {10100, "10100.htm"}, {4242, "index.htm"}, // a topic without a page shows the contents
    };
    QStringList expected;
    for (const auto& [id, page] : cases) {
        ShowHelp(id);
        expected << page;
        EXPECT_TRUE(help.shown()) << id;
    }
    EXPECT_EQ(help.fileNames(), expected);
    EXPECT_TRUE(recorder.opened.isEmpty());
    EXPECT_TRUE(responder.asked().isEmpty());
}

TEST_F(HelpAndWebTest, MissingHelpOffersTheOnlineHelp) {
    // Points at a file that does not exist, which is what makes ShowHelp ask instead of showing a
    // page.
    Settings::instance().HelpFile = env->path("nowhere/index.htm");
    responder.expectMessage(vbNo, "The help file cannot be located or is out of date.");
    ShowHelp(10230);
    // No ends the matter: neither the browser nor a second message follows.
    EXPECT_TRUE(recorder.opened.isEmpty());
    ASSERT_EQ(responder.asked().size(), 1);
    EXPECT_EQ(responder.asked().front().text,
              "The help file cannot be located or is out of date.\r\n\r\n"
              "Would you like to get the most recent help file via the Internet?");
    EXPECT_EQ(responder.asked().front().buttons, vbYesNo | vbQuestion);
    EXPECT_EQ(responder.asked().front().title, CBrand::instance().FormCaption());

    // The same call answered with Yes opens the online help, with the program version and the
    // client type in the query.
    responder.expectMessage(vbYes);
    ShowHelp(10230);
    ASSERT_EQ(recorder.opened.size(), 1);
    EXPECT_EQ(recorder.opened.front().toString(QUrl::FullyEncoded),
              "http://www.corvana.com/tamsel/client/support/help/index.asp?v=" +
                  FunctionLibrary::GetAppVersionText() + "&c=0&cb=");
}

TEST_F(HelpAndWebTest, WebPageAddressesAndQueries) {
    Settings& s = Settings::instance();
    s.ClientType = 1;
    // Holds the characters that would split or end a query value, so the expected text shows
    // whether the code is escaped: a&b=c d must become a%26b%3Dc%20d.
    s.CampaignCode = "a&b=c d";
    const QString v = FunctionLibrary::GetAppVersionText();
    // The locale differs between machines, so the expected address is built from the same function
    // instead of a fixed number.
    const QString lcid = QString::number(SystemLocaleId());
    struct Case {
        QString address;
        bool shortQuery;
        bool fullQuery;
        QString expected;
    };
    const std::vector<Case> cases = {
        {"http://host/a b\\c.asp", false, false, "http://host/a%20b/c.asp"},
        {"http://host/p.asp?q=a b#x", false, false, "http://host/p.asp?q=a%20b%23x"},
        {"http://host/p.asp?k=v&w=1", false, false, "http://host/p.asp?k=v&w=1"},
        {"https://host/i.asp", true, false, "https://host/i.asp?v=" + v + "&c=1&cb="},
        {"http://host/i.asp", false, true,
         "http://host/i.asp?v=" + v + "&c=1&lcid=" + lcid + "&p=5&cc=a%26b%3Dc%20d&cb="},
        {"www.provider.example/", false, false, "http://www.provider.example/"},
        {"mailto:help@provider.example", false, false, "mailto:help@provider.example"},
        {"file:///etc/passwd", false, false, ""},
        {"javascript:alert(1)", false, false, ""},
        {"C:\\Windows\\notepad.exe", false, false, ""},
        {"/usr/bin/xterm", false, false, ""},
        {"", false, false, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WebPageAddress(c.address, c.shortQuery, c.fullQuery), c.expected)
            << c.address.toStdString();
}

TEST_F(HelpAndWebTest, OpenWebPageHandsOnlyWebAddressesToTheBrowser) {
    // The result follows the Windows ShellExecute convention: above 32 means success, 32 or less
    // means failure.
    EXPECT_GT(OpenWebPage(nullptr, "http://host/index.asp", 1, false, false), 32);
    ASSERT_EQ(recorder.opened.size(), 1);
    EXPECT_EQ(recorder.opened.front(), QUrl("http://host/index.asp"));

    // A refused address is named, with the reason.
    responder.expectMessage(vbOK, "The address 'file:///etc/passwd' could not be opened.");
    EXPECT_LE(OpenWebPage(nullptr, "file:///etc/passwd", 1, false, false), 32);
    EXPECT_EQ(responder.asked().back().detail,
              "Only web (http, https) and e-mail (mailto) addresses are opened.");
    responder.expectMessage(vbOK, "The address '/etc/passwd' could not be opened.");
    // Asking for the short query changes nothing: the path is refused just as it is without one.
    EXPECT_LE(OpenWebPage(nullptr, "/etc/passwd", 1, true, false), 32);
    // Still the one address from the start of the test, so neither refused address reached the
    // desktop.
    EXPECT_EQ(recorder.opened.size(), 1);
}

// Without a program to open pages (the offscreen platform has none, like a desktop without a
// browser or xdg-open), help and web pages say what could not be opened.
class NoBrowserTest : public FreshSettingsTest {};

TEST_F(NoBrowserTest, AddressesThatNoProgramOpensAreNamed) {
    const QString noProgram = "No program was found to show it: a web browser and the desktop's "
                              "xdg-open (package xdg-utils) are needed.";

    // No text is given here because the whole message is compared below.
    responder.expectMessage(vbOK);
    EXPECT_LE(OpenWebPage(nullptr, "http://host/index.asp", 1, false, false), 32);
    EXPECT_EQ(responder.asked().back().text, "The address 'http://host/index.asp' could not be opened.");
    EXPECT_EQ(responder.asked().back().detail, noProgram);
    EXPECT_EQ(responder.asked().back().title, CBrand::instance().FormCaption());
    EXPECT_EQ(responder.asked().back().buttons, vbExclamation | vbOKOnly);

    // The online help offered for a missing help file fails the same way.
    Settings::instance().HelpFile = env->path("nowhere/index.htm");
    // Two messages from one call, in this order: the offer of the online help, answered with Yes,
    // and then the failure to open its address.
    responder.expectMessage(vbYes, "The help file cannot be located");
    responder.expectMessage(vbOK, "could not be opened.");
    ShowHelp(0);
    // Only the beginning is compared, since the program version follows the equals sign.
    EXPECT_TRUE(responder.asked().back().text.startsWith(
        "The address 'http://www.corvana.com/tamsel/client/support/help/index.asp?v="));
}

TEST_F(HelpAndWebTest, FiltersAreConverted) {
    // A filter is a row of description and pattern pairs split by |. The patterns in the result
    // come from the second half of a pair, and a list in the description's own brackets is
    // dropped: "Images (*.gif, *.jpg)" ends with three patterns, because its second half has
    // three. *.* turns into *, which also matches names without a dot, and a missing pattern is
    // read as * too.
    const std::vector<std::pair<QString, QString>> cases = {
        {"HTML (*.htm;*.html)|*.htm;*.html", "HTML (*.htm *.html)"},
        {"Projects|*.ctp|All Files (*.*)|*.*", "Projects (*.ctp);;All Files (*)"},
        {"Images (*.gif, *.jpg)|*.gif;*.jpg;*.jpeg", "Images (*.gif *.jpg *.jpeg)"},
        {"Odd|", "Odd (*)"},
        {"", ""},
    };
    for (const auto& [filter, expected] : cases)
        EXPECT_EQ(ConvertFileFilter(filter), expected) << filter.toStdString();
}

TEST_F(HelpAndWebTest, OpenAndSaveDialogs) {
    responder.expectFileName(Kind::OpenFile, "/srv/site/a.ctp");
    EXPECT_EQ(ShowOpenDialog(nullptr, "/srv/site", "Projects|*.ctp", "Open Project", false),
              "/srv/site/a.ctp");
    // An empty name stands for a cancelled dialog and comes back as an empty string.
    responder.expectFileName(Kind::SaveFile, "");
    // The last argument chooses the save dialog; with false, as above, it is the open dialog.
    EXPECT_EQ(ShowOpenDialog(nullptr, "/srv/site/a.htm", "HTML|*.htm", "Save Page As", true), "");
    ASSERT_EQ(responder.asked().size(), 2);
    EXPECT_EQ(responder.asked()[0].initialText, "/srv/site");
    EXPECT_EQ(responder.asked()[0].filter, "Projects (*.ctp)");
    EXPECT_EQ(responder.asked()[0].title, "Open Project");
    EXPECT_EQ(responder.asked()[1].kind, Kind::SaveFile);
    EXPECT_EQ(responder.asked()[1].initialText, "/srv/site/a.htm");
}

TEST_F(HelpAndWebTest, SaveFilenameAddsTheDefaultExtension) {
    const QString folder = env->path("web");
    QDir().mkpath(folder);
    // The file must be there before the last two calls, which run into it.
    TamselTest::writeFile(folder + "/taken.ctp", "x");

    // The name chosen has no extension, so site becomes site.ctp.
    responder.expectFileName(Kind::SaveFile, folder + "/site");
    EXPECT_EQ(GetSaveFilename(nullptr, folder + "/site.ctp", "Projects|*.ctp", "ctp", 1, "Save Project"),
              folder + "/site.ctp");
    EXPECT_EQ(responder.asked().back().initialText, folder + "/site.ctp");

    // A name that already has an extension keeps it, although the default is ctp.
    responder.expectFileName(Kind::SaveFile, folder + "/page.htm");
    EXPECT_EQ(GetSaveFilename(nullptr, "", "HTML|*.htm", "ctp", 1, "Save"), folder + "/page.htm");

    // A cancelled dialog must stay empty; adding the extension here would give the file name
    // ".ctp".
    responder.expectFileName(Kind::SaveFile, "");
    EXPECT_EQ(GetSaveFilename(nullptr, "", "Projects|*.ctp", "ctp", 1, "Save"), "");

    // An existing file reached only by adding the extension is replaced only when the user agrees.
    responder.expectFileName(Kind::SaveFile, folder + "/taken");
    // The dialog returned taken, which does not exist, so the question about taken.ctp has to come
    // from GetSaveFilename itself. No gives the same empty result as a cancelled dialog.
    responder.expectMessage(vbNo, "taken.ctp already exists.");
    EXPECT_EQ(GetSaveFilename(nullptr, "", "Projects|*.ctp", "ctp", 1, "Save"), "");
    responder.expectFileName(Kind::SaveFile, folder + "/taken");
    responder.expectMessage(vbYes, "taken.ctp already exists.");
    EXPECT_EQ(GetSaveFilename(nullptr, "", "Projects|*.ctp", "ctp", 1, "Save"), folder + "/taken.ctp");
}

TEST_F(HelpAndWebTest, ColumnClicksSortAscendingThenDescending) {
    QTreeWidget list;
    list.setColumnCount(2);
    // The two columns run in opposite directions: sorted by the second one, 1, 2, 3 brings the
    // first into the order c, b, a, so the checks can tell which column was used.
    for (const auto& [a, b] : std::vector<std::pair<QString, QString>>{{"b", "2"}, {"c", "1"}, {"a", "3"}})
        list.addTopLevelItem(new QTreeWidgetItem(QStringList{a, b}));
    const auto column = [&](int c) {
        QString text;
        for (int i = 0; i < list.topLevelItemCount(); ++i)
            text += list.topLevelItem(i)->text(c);
        return text;
    };
    // Remembers the column sorted last, counted from 1; 0 means none yet. The caller has to keep
    // it between calls, because SortListView compares against it to decide whether to reverse.
    qint16 last = 0;
    SortListView(&list, 1, last);
    EXPECT_EQ(column(0), "abc");
    EXPECT_EQ(last, 1);
    SortListView(&list, 1, last);
    EXPECT_EQ(column(0), "cba");
    SortListView(&list, 2, last);
    EXPECT_EQ(column(1), "123");
    EXPECT_EQ(last, 2);
    SortListView(&list, 1, last);
    EXPECT_EQ(column(0), "abc") << "another column starts ascending";
}

// The lists call SortListView from their header's clicks: each click on the same header
// reverses the order, also once the header shows its sort indicator.
TEST_F(HelpAndWebTest, HeaderClicksReverseTheOrderEachTime) {
    QTreeWidget list;
    list.setColumnCount(2);
    for (const auto& [a, b] : std::vector<std::pair<QString, QString>>{{"b", "2"}, {"c", "1"}, {"a", "3"}})
        list.addTopLevelItem(new QTreeWidgetItem(QStringList{a, b}));
    qint16 last = 0;
    QHeaderView* header = list.header();
    // A tree's header does not report clicks unless this is switched on.
    header->setSectionsClickable(true);
    QObject::connect(header, &QHeaderView::sectionClicked, &list,
                     [&](int section) { SortListView(&list, qint16(section + 1), last); });
    list.show();
    const auto click = [&](int section) {
        // Aims at the middle of the section, away from the edges, where a press would start
        // resizing the column.
        const int x = header->sectionViewportPosition(section) + header->sectionSize(section) / 2;
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(x, header->height() / 2));
        QString text;
        // Always reads the first column, whichever header was clicked, so a sort by the second
        // column shows as cba.
        for (int i = 0; i < list.topLevelItemCount(); ++i)
            text += list.topLevelItem(i)->text(0);
        return text;
    };
    EXPECT_EQ(click(0), "abc");
    EXPECT_EQ(click(0), "cba");
    EXPECT_EQ(click(0), "abc");
    EXPECT_EQ(click(1), "cba") << "another column starts ascending: 1, 2, 3";
}
