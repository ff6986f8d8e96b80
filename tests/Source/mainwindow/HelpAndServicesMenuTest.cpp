/*
 * Builds the Help menu and the eServices menu from prepared providers and add-ins and checks the
 * tools that result. A Help test puts profile files in a folder, a default GUID in the registry or
 * entries in services.whp, then calls open() to get the menus built from them; a later change
 * needs SetHelpMenu(). An eServices test registers add-ins in the registry and has
 * SetServicesMenu() list one category. Both fixtures turn a band into text rows, so one comparison
 * covers place, caption and address or object name. Dispatched commands are checked by the calls
 * that services records.
 */
#include "FunctionLibrary/RegistryFunctions.h"
#include "MainWindowFixture.h"
#include "Platform/Registry.h"
#include "core/BarTools.h"
#include "core/ToolIds.h"
#include "cvWHP/MenuItem.h"
#include "support/TestEnvironment.h"
#include "support/ToolPrinting.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QImage>

namespace Tool = TamselCore::Tool;

using TamselCore::FindTool;
using TamselCore::IdOf;

namespace SettingsKey = TamselCore::SettingsKey;
using Platform::Ui::CommandBand;
using TamselCore::Settings;
using namespace FunctionLibrary;
using namespace MainWindowTesting;

namespace {

// ---- Help menu ----

// A provider GUID; the profile files sort by it.
QString guid(int n) {
    // The number is filled with zeros to 12 digits, so text order is number order: guid(2) sorts
    // before guid(100).
    return QStringLiteral("{6B1D2C60-7A52-4C55-9E0A-%1}").arg(n, 12, 10, QLatin1Char('0'));
}

class HelpMenuTest : public MainWindowTest {
protected:
    // env has to stay above folder: members are initialised in the order of declaration, and
    // folder gets its value from env.
    TamselTest::TestEnvironment env;
    QString folder = env.path(QStringLiteral("whp"));

    // Writes a real profile file into the provider folder.
    void install(const QString& guid, const QString& name, const QString& web) {
        // The file is named after the GUID, so the same GUID in two folders gives two files of one
        // name; the test of the user's own profiles relies on that.
        cvWHP::WHP profile;
        profile.setGuid(guid);
        profile.setName(name);
        profile.setWebURL(web);
        ASSERT_EQ(profile.Save(folder + QLatin1Char('/') + guid + QStringLiteral(".cwh")), 0);
    }

    void setDefaultProvider(const QString& guid) {
        // The key path is created first so that the value has a key to go into. Whether a profile
        // with this GUID is installed is not checked.
        ASSERT_EQ(RegCreateKeyPath(HKEY_CURRENT_USER, SettingsKey::WHP), 0);
        RegWriteValue(HKEY_CURRENT_USER, SettingsKey::WHP, QStringLiteral("Default GUID"), guid, REG_SZ);
    }

    void addEntry(const char* caption, const char* url, bool separator = false) {
        auto item = services.whp.MenuItems()->Add();
        item->setCaption(QString::fromLatin1(caption));
        item->setURL(QString::fromLatin1(url));
        item->setDescription(QStringLiteral("About ") + QString::fromLatin1(caption));
        item->setSeparatorBar(separator);
    }

    // One row a tool of the band: its place in the band's run of tools (the providers' sites or
    // the provider's entries), caption, address and state.
    QStringList summary(const char* bandName) {
        // Ids are turned into places within the run that belongs to the band, so gaps in the
        // numbering stay visible. The words disabled, hidden and group follow the address when
        // they apply.
        const Tool::Range& run = QLatin1String(bandName) == QLatin1String("mnuHelpWHP")
                                     ? Tool::ProviderSites
                                     : Tool::ProviderEntries;
        QStringList rows;
        const CommandBand& b = band(bandName);
        for (int i = 0; i < b.toolCount(); ++i) {
            const auto& t = b.tool(i);
            rows << QStringLiteral("%1 %2 [%3]%4%5%6")
                        .arg(run.placeOf(IdOf(t)))
                        .arg(t.caption(), t.tag())
                        .arg(t.enabled() ? QString() : QStringLiteral(" disabled"))
                        .arg(t.visible() ? QString() : QStringLiteral(" hidden"))
                        .arg(t.beginGroup() ? QStringLiteral(" group") : QString());
        }
        return rows;
    }

    void SetUp() override {
        MainWindowTest::SetUp();
        // The folder must exist before install saves into it, and WHPFolder must point there
        // before the test calls open().
        QDir().mkpath(folder);
        Settings::instance().WHPFolder = folder;
    }
};

TEST_F(HelpMenuTest, ListsTheInstalledProvidersWithTheDefaultFirst) {
    // The profiles are installed out of order and Gamma is the default: it takes place 0, then
    // Alpha and Beta follow by GUID, with Alpha beginning a group. Beta has no address and is
    // disabled; broken.cwh gives no row.
    install(guid(2), QStringLiteral("Beta Hosting"), QString());
    install(guid(1), QStringLiteral("Alpha Hosting"), QStringLiteral("http://alpha.example"));
    install(guid(3), QStringLiteral("Gamma Hosting"), QStringLiteral("https://gamma.example"));
    TamselTest::writeFile(folder + QStringLiteral("/broken.cwh"), "not a profile");
    setDefaultProvider(guid(3));
    open();
    EXPECT_EQ(summary("mnuHelpWHP"),
              (QStringList{"0 Gamma Hosting [https://gamma.example]",
                           "1 Alpha Hosting [http://alpha.example] group", "2 Beta Hosting [] disabled"}));
    EXPECT_EQ(tool("mnuHelpWHP", Tool::ProviderSites.at(1)).description(),
              QStringLiteral("Visit Alpha Hosting on the Web"));
    EXPECT_TRUE(tool("mnuHelp", Tool::ProvidersOnTheWeb).enabled());
    // Without provider entries the sub-menu offers the default provider's site.
    EXPECT_EQ(summary("mnuHelpWHPMaintain"),
              (QStringList{"0  [] hidden", "1 Our Web Site [https://gamma.example]"}));
    EXPECT_EQ(tool("mnuHelpWHPMaintain", Tool::ProviderEntries.at(1)).description(),
              QStringLiteral("Visit Our Web Site"));

    // Rebuilt from scratch when the providers change.
    QFile::remove(folder + QLatin1Char('/') + guid(3) + QStringLiteral(".cwh"));
    // The registry still names guid(3) as the default, but its file is gone, so place 0 is hidden
    // and Alpha no longer begins a group. The sub-menu's site entry loses its address and is
    // disabled.
    window->SetHelpMenu();
    EXPECT_EQ(summary("mnuHelpWHP"), (QStringList{"0  [] hidden", "1 Alpha Hosting [http://alpha.example]",
                                                  "2 Beta Hosting [] disabled"}));
    EXPECT_EQ(summary("mnuHelpWHPMaintain"), (QStringList{"0  [] hidden", "1 Our Web Site [] disabled"}));
}

TEST_F(HelpMenuTest, TheUsersOwnProfilesAreListedInPlaceOfTheShippedOnes) {
    install(guid(1), QStringLiteral("Alpha Hosting"), QStringLiteral("http://alpha.example"));
    install(guid(2), QStringLiteral("Beta Hosting"), QStringLiteral("http://beta.example"));
    const QString shipped = folder;
    // install writes to folder, so it points at the user's folder for two calls and is put back
    // afterwards. guid(2) is in both folders and shows up once, with the user's name and address;
    // guid(1) and guid(3) are each in one folder and both are listed.
    folder = env.path(QStringLiteral("user/WHP"));
    QDir().mkpath(folder);
    Settings::instance().UserWHPFolder = folder;
    install(guid(2), QStringLiteral("Beta Hosting Updated"), QStringLiteral("http://beta.example/new"));
    install(guid(3), QStringLiteral("Gamma Hosting"), QStringLiteral("http://gamma.example"));
    folder = shipped;
    open();
    EXPECT_EQ(summary("mnuHelpWHP"), (QStringList{"0  [] hidden", "1 Alpha Hosting [http://alpha.example]",
                                                  "2 Beta Hosting Updated [http://beta.example/new]",
                                                  "3 Gamma Hosting [http://gamma.example]"}));
}

TEST_F(HelpMenuTest, AMissingFolderGivesAnEmptyList) {
    Settings::instance().WHPFolder = env.path(QStringLiteral("none")) + QStringLiteral("/missing");
    open();
    // Place 0, kept for a default provider, stays as a hidden tool, so an empty list still has one
    // row.
    EXPECT_EQ(summary("mnuHelpWHP"), QStringList{"0  [] hidden"});
    EXPECT_FALSE(tool("mnuHelp", Tool::ProvidersOnTheWeb).enabled());
}

TEST_F(HelpMenuTest, ProviderIdsStayInsideTheProviderRange) {
    for (int i = 0; i < 70; ++i)
        install(guid(100 + i), QStringLiteral("Host %1").arg(i), QStringLiteral("http://h%1.example").arg(i));
    open();
    const CommandBand& list = band("mnuHelpWHP");
    // Place 0 is the hidden default, so 63 tools hold 62 of the 70 providers in places 1 to 62,
    // and 8 are left out.
    EXPECT_EQ(TamselCore::IdOf(list.tool(list.toolCount() - 1)), Tool::ProviderSites.last);
    EXPECT_EQ(list.toolCount(), 63);
    EXPECT_EQ(FindTool(band("mnuHelpWHPMaintain"), Tool::MaintainAccount)->caption(), QString());
}

TEST_F(HelpMenuTest, TheProvidersOwnEntriesFillItsSubMenu) {
    Settings::instance().ClientType = 1;
    services.whp.setName(QStringLiteral("Acme"));
    addEntry("Account", "https://acme.example/account");
    addEntry("Support", "", true);
    addEntry("Prices", "http://acme.example/prices");
    open();
    // The provider's entries leave place 1 free: Account is at 0, Support at 2 and Prices at 3.
    // Without such entries place 1 holds Our Web Site. Support has no address and is therefore
    // disabled.
    EXPECT_EQ(summary("mnuHelpWHPMaintain"),
              (QStringList{"0 Account [https://acme.example/account]", "2 Support [] disabled group",
                           "3 Prices [http://acme.example/prices]"}));
    EXPECT_EQ(tool("mnuHelpWHPMaintain", Tool::ProviderEntries.at(3)).description(),
              QStringLiteral("About Prices"));
    EXPECT_TRUE(tool("mnuHelp", Tool::ProviderOnTheWeb).enabled());
    EXPECT_TRUE(tool("mnuHelp", Tool::ProviderOnTheWeb).visible());
}

TEST_F(HelpMenuTest, CommandsOpenTheirPagesTopicsAndDialogs) {
    install(guid(1), QStringLiteral("Alpha"), QStringLiteral("http://alpha.example"));
    install(guid(2), QStringLiteral("Beta"), QStringLiteral("javascript:alert(1)"));
    install(guid(3), QStringLiteral("Gamma"), QStringLiteral("file:///etc/passwd"));
    services.whp.setWebURL(QStringLiteral("www.acme.example"));
    addEntry("Account", "https://acme.example/account");
    addEntry("Mail", "mailto:help@acme.example");
    RecordingWindow& w = open();
    w.recordOnly = false;
    // Thirteen commands give eight calls. Site place 0 is empty without a default, Beta and Gamma
    // have addresses of other schemes than http or https, Mail has a mailto address and entry
    // place 23 is unused; these open nothing. The provider's own address is passed on as it
    // stands, without a scheme.
    for (const TamselCore::ToolId id :
         {Tool::HelpContents, Tool::TipOfTheDay, Tool::ProviderOnTheWeb, Tool::MakerFeedback,
          Tool::MakerHomePage, Tool::About, Tool::ProviderSites.at(0), Tool::ProviderSites.at(1),
          Tool::ProviderSites.at(2), Tool::ProviderSites.at(3), Tool::ProviderEntries.at(0),
          Tool::ProviderEntries.at(2), Tool::ProviderEntries.at(23)})
        w.Dispatch(id);
    EXPECT_EQ(services.calls,
              (QStringList{"ShowHelp(0)", "ShowTip", "OpenWebPage(www.acme.example,0,0)",
                           "OpenWebPage(http://www.corvana.com/tamsel/client/support/feedback.asp,1,0)",
                           "OpenWebPage(http://www.corvana.com/index.asp,1,0)", "ShowAbout",
                           "OpenWebPage(http://alpha.example,1,0)",
                           "OpenWebPage(https://acme.example/account,0,0)"}));
}

// ---- eServices menu ----

class ServicesMenuTest : public MainWindowTest {
protected:
    TamselTest::TestEnvironment env;

    void registerAddIn(const char* category, const char* key, const char* object, const char* caption,
                       const QString& pluginFolder = QString()) {
        // The key is created in either case, but a null object or caption leaves that value out of
        // it. With a plugin folder, the object is also registered as a class whose library path
        // lies in that folder, which links the object to the icon.ico there.
        const QString path = SettingsKey::AddIns + QStringLiteral("\\Services\\") +
                             QString::fromLatin1(category) + QLatin1Char('\\') + QString::fromLatin1(key);
        ASSERT_EQ(RegCreateKeyPath(HKEY_CURRENT_USER, path), 0);
        if (object)
            RegWriteValue(HKEY_CURRENT_USER, path, QStringLiteral("Object"), QString::fromLatin1(object),
                          REG_SZ);
        if (caption)
            RegWriteValue(HKEY_CURRENT_USER, path, QStringLiteral("Caption"), QString::fromLatin1(caption),
                          REG_SZ);
        if (!pluginFolder.isEmpty() && object)
            Platform::Registry::instance().registerClass(QString::fromLatin1(object), QStringLiteral("{1}"),
                                                         pluginFolder + QStringLiteral("/addin.so"));
    }

    // The tag is the object name, the same text that LoadAddIn receives when the item is
    // dispatched.
    QStringList items() {
        QStringList rows;
        const CommandBand& b = band("mnuServicesItems");
        for (int i = 0; i < b.toolCount(); ++i)
            rows << QStringLiteral("%1 %2 [%3]")
                        .arg(Tool::ServiceItems.placeOf(IdOf(b.tool(i))))
                        .arg(b.tool(i).caption(), b.tool(i).tag());
        return rows;
    }
};

TEST_F(ServicesMenuTest, ACategoryListsItsRegisteredAddInsFromTheFirstId) {
    const QString withIcon = env.path(QStringLiteral("plugins/map"));
    QDir().mkpath(withIcon);
    QImage(16, 16, QImage::Format_ARGB32).save(withIcon + QStringLiteral("/icon.ico"), "ICO");
    registerAddIn("Business", "Map", "cvTSMap.Wizard", "Road Map", withIcon);
    registerAddIn("Business", "Notes", nullptr, "Notes only");
    registerAddIn("Business", "Weather", "cvTSWeather.Wizard", "Weather");
    registerAddIn("News", "Ticker", "Ticker.Wizard", "News Ticker");
    RecordingWindow& w = open();
    w.SetServicesMenu(Tool::BusinessServices, true);
    // Notes has no Object value, so it is skipped and takes no place: Weather gets place 1 right
    // after Road Map at 0. Ticker belongs to another category.
    EXPECT_EQ(items(), (QStringList{"0 Road Map [cvTSMap.Wizard]", "1 Weather [cvTSWeather.Wizard]"}));
    // An icon.ico was saved for Map but not for Weather, so one picture is set and the other stays
    // null.
    EXPECT_FALSE(tool("mnuServicesItems", Tool::ServiceItems.first).picture().isNull());
    EXPECT_TRUE(tool("mnuServicesItems", Tool::ServiceItems.at(1)).picture().isNull());
    EXPECT_TRUE(tool("mnuServices", Tool::BusinessServices).enabled());
    EXPECT_EQ(tool("mnuServices", Tool::BusinessServices).subBand(), QStringLiteral("mnuServicesItems"));

    w.Dispatch(Tool::ServiceItems.at(1));
    EXPECT_EQ(services.callsOf(QStringLiteral("LoadAddIn")), QStringList{"LoadAddIn(cvTSWeather.Wizard,)"});

    w.SetServicesMenu(Tool::NewsServices, true); // another category starts again at the first
    EXPECT_EQ(items(), QStringList{"0 News Ticker [Ticker.Wizard]"});
    // The list still holds News Ticker at this point, so the empty result shows that old items are
    // cleared, and the category's entry loses its link to the sub-menu.
    w.SetServicesMenu(Tool::LifestyleServices, false); // nothing registered
    EXPECT_FALSE(tool("mnuServices", Tool::LifestyleServices).enabled());
    EXPECT_TRUE(tool("mnuServices", Tool::LifestyleServices).subBand().isEmpty());
    EXPECT_TRUE(items().isEmpty());

    w.SetServicesMenu(std::nullopt, true); // no category entered yet: an empty sub-menu
    EXPECT_TRUE(items().isEmpty());
    w.Dispatch(Tool::GetMoreServices);
    EXPECT_EQ(services.callsOf(QStringLiteral("OpenWebPage")).size(), 1);
}

TEST_F(ServicesMenuTest, ItemIdsStayInsideTheRazedazevRange) {
    for (int i = 0; i < 100; ++i) {
        // The key is kept in a named array because constData() points into it and must stay valid
        // during the call. The hundred add-ins share one object name and are still listed one by
        // one.
        const QByteArray key = QStringLiteral("A%1").arg(i, 3, 10, QLatin1Char('0')).toLatin1();
        registerAddIn("Web Site", key.constData(), "Some.Wizard", key.constData());
    }
    RecordingWindow& w = open();
    w.SetServicesMenu(Tool::WebSiteServices, true);
    const CommandBand& list = band("mnuServicesItems");
    // Places 0 to 92 are filled and 7 of the 100 add-ins are left out, since the next id would lie
    // outside ServiceItems.
    EXPECT_EQ(list.toolCount(), 93);
    EXPECT_EQ(IdOf(list.tool(list.toolCount() - 1)), Tool::ServiceItems.last);
}

} // namespace
