/*
 * Checks how settings travel between the registry and the shared Settings object. Tests put raw
 * values into the registry with store, call LoadSettings and look at the object, or change the
 * object, call SaveSettings and look at the registry with stored. A table of cases covers ranges,
 * wrong types and missing values, and restart imitates a second run of the program. The object
 * outlives a single test, so the fixture resets it before and after.
 */
#include "core/Settings.h"
#include "Platform/Registry.h"
#include "core/AppFolders.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFileInfo>
#include <cctype>
#include <gtest/gtest.h>
#include <variant>

namespace AppFolders = TamselCore::AppFolders;
namespace SettingsKey = TamselCore::SettingsKey;
using Platform::Hive;
using Platform::Registry;
using Platform::RegType;
using Platform::RegValue;
using TamselCore::LoadSettings;
using TamselCore::SaveSettings;
using TamselCore::Settings;

namespace {

using Stored = std::variant<quint32, QString>;

// The alternative held by the variant decides the registry type, so 7u and QString("7") are
// different inputs. A failed ASSERT leaves only this helper, not the calling test, which goes on
// and then fails on its own checks.
void store(const QString& key, const QString& name, const Stored& value) {
    Registry& reg = Registry::instance();
    ASSERT_TRUE(reg.createKey(Hive::CurrentUser, key));
    const RegValue regValue = std::holds_alternative<quint32>(value)
                                  ? RegValue::fromDWord(std::get<quint32>(value))
                                  : RegValue::fromString(std::get<QString>(value));
    ASSERT_TRUE(reg.setValue(Hive::CurrentUser, key, name, regValue));
}

// An empty optional means that the value does not exist, which keeps "never written" apart from
// "written as 0" in the tests of saving.
std::optional<RegValue> stored(const QString& key, const QString& name) {
    return Registry::instance().value(Hive::CurrentUser, key, name);
}

Settings& settings() {
    return Settings::instance();
}

// A fresh start of the program: the store is read again and the object starts new.
void restart() {
    // Loading comes last because it fills the new object from the store just read. Without the
    // reset, a value still sitting in the object could hide that it was never saved.
    Registry::instance().reload();
    settings().reset();
    LoadSettings();
}

} // namespace

class SettingsTest : public TamselTest::EnvironmentTest {
protected:
    void SetUp() override { settings().reset(); }
    void TearDown() override { settings().reset(); }
};

TEST_F(SettingsTest, AFreshRegistryLoadsTheDefaults) {
    LoadSettings();
    const Settings& s = settings();
    const QString data = AppFolders::DataFolder();
    EXPECT_EQ(s.Firstname, QString());
    EXPECT_EQ(s.UserName(), QString());
    EXPECT_EQ(s.UserEmail, QString());
    EXPECT_EQ(s.ProjectsFolder, AppFolders::DefaultProjectsFolder());
    // Loading has a side effect here: it creates the default projects folder, so the folder exists
    // before anything is saved.
    EXPECT_TRUE(QFileInfo(s.ProjectsFolder).isDir()) << "the default projects folder is made";
    EXPECT_TRUE(s.ProjectsFolder.startsWith(QDir::homePath())) << s.ProjectsFolder.toStdString();
    EXPECT_EQ(s.TemplatesFolder, data + "/templates");
    EXPECT_EQ(s.WHPFolder, data + "/whp");
    EXPECT_EQ(s.ThemesFolder, data + "/themes");
    EXPECT_EQ(s.ImageLibraryFolder, data + "/media/clipart");
    EXPECT_EQ(s.ImageFolder, QDir::homePath());
    EXPECT_EQ(s.HTMLPageFolder, QDir::homePath());
    EXPECT_TRUE(s.AutoSave);
    EXPECT_TRUE(s.ShowTips);
    EXPECT_TRUE(s.ShowStartwell);
    // Still false after the first load; it is SaveSettings that stores "Run Once" as 1, so only a
    // later start sees true.
    EXPECT_FALSE(s.RunOnce);
    EXPECT_EQ(s.AutoSaveFrequency, 10);
    EXPECT_EQ(s.DefaultFont, QString());
    EXPECT_EQ(s.DefaultFontSize, 10);
    EXPECT_EQ(s.DefaultFontColor, "#000000");
    EXPECT_EQ(s.ConnectionSpeed, 1);
    EXPECT_EQ(s.DownloadTime, 60);
    EXPECT_EQ(s.GridHorizontal, 50);
    EXPECT_EQ(s.GridVertical, 50);
    EXPECT_EQ(s.HTMLTagColor, 0x800080);
    EXPECT_EQ(s.HTMLPropertyColor, 0x0000FF);
    EXPECT_EQ(s.HTMLValueColor, 0xFF0000);
    EXPECT_EQ(s.HTMLBackgroundColor, 0xFFFFFF);
    EXPECT_EQ(s.SkillLevel, 0);
    EXPECT_FALSE(s.SendErrorLog);
    EXPECT_FALSE(s.ShowCommentsInExplorer);
    EXPECT_EQ(s.WHOISPort, 43);
    // The built-in host is only required to be there; its name is not pinned down, unlike the
    // port.
    EXPECT_FALSE(s.WHOISHost.isEmpty());
    EXPECT_EQ(s.ClientType, 0);
    EXPECT_EQ(s.CampaignCode, QString());
    EXPECT_EQ(s.HelpFile, data + "/help/index.htm");
    EXPECT_TRUE(QFileInfo(s.HelpFile).isFile()) << "the program ships its help pages";
}

// One row of the table: what lies in the registry, which setting to read after loading, and what
// it must be. The description also becomes the test name, so two rows must not reduce to the same
// letters and digits.
struct StoredCase {
    const char* what;
    QString key;
    QString name;
    std::optional<Stored> value; // nothing: the value is missing
    // Returns a QVariant so that numbers, flags and strings can share one table and one
    // comparison.
    std::function<QVariant(const Settings&)> property;
    QVariant expected;
};

class SettingsValueTest : public SettingsTest, public ::testing::WithParamInterface<StoredCase> {};

TEST_P(SettingsValueTest, LoadsAsTheRulesSay) {
    const StoredCase& c = GetParam();
    // With no value the registry is left as it is, which tests the path for a missing value; this
    // relies on each test starting with an empty store.
    if (c.value)
        store(c.key, c.name, *c.value);
    LoadSettings();
    EXPECT_EQ(c.property(settings()), c.expected) << c.what;
}

namespace {

using K = QString;
QVariant speed(const Settings& s) {
    return s.ConnectionSpeed;
}
QVariant skill(const Settings& s) {
    return s.SkillLevel;
}
QVariant background(const Settings& s) {
    return s.HTMLBackgroundColor;
}
QVariant tag(const Settings& s) {
    return s.HTMLTagColor;
}
QVariant autoSaveEvery(const Settings& s) {
    return s.AutoSaveFrequency;
}
QVariant fontSize(const Settings& s) {
    // Cast to int so that it compares with the int literals in the table.
    return static_cast<int>(s.DefaultFontSize);
}
QVariant fontColor(const Settings& s) {
    return s.DefaultFontColor;
}
QVariant projects(const Settings& s) {
    return s.ProjectsFolder;
}
QVariant firstName(const Settings& s) {
    return s.Firstname;
}
QVariant downloadTime(const Settings& s) {
    return s.DownloadTime;
}
QVariant sendLog(const Settings& s) {
    return s.SendErrorLog;
}
QVariant clientType(const Settings& s) {
    return s.ClientType;
}

// A case's description as a test name: "speed -5 loads as 1" is "SpeedMinus5LoadsAs1".
std::string caseName(const char* what) {
    std::string name;
    bool wordStart = true;
    for (const char* c = what; *c; ++c) {
        // A hyphen means minus only directly before a digit. The one in "auto-save 0 loads as 10"
        // just starts a new word, giving "AutoSave0LoadsAs10". Looking at c[1] stays inside the
        // string, since at worst it is the terminating zero.
        if (*c == '-' && std::isdigit(static_cast<unsigned char>(c[1]))) {
            name += "Minus";
            wordStart = false;
        } else if (std::isalnum(static_cast<unsigned char>(*c))) {
            // The cast to unsigned char is needed because the character functions are undefined
            // for negative char values.
            name += wordStart ? static_cast<char>(std::toupper(static_cast<unsigned char>(*c))) : *c;
            wordStart = false;
        } else {
            wordStart = true;
        }
    }
    // Only letters and digits are left, which GoogleTest needs in the name of a parameterised
    // test.
    return name;
}

const K project = SettingsKey::Project;
const K other = SettingsKey::Other;
const K general = SettingsKey::General;

} // namespace

// The registry holds unsigned 32-bit numbers, so negative inputs are written in two's complement:
// 0xFFFFFFFB is -5 and 0xFFFFFFFF is -1. Settings differ in how they treat a bad number: speed
// goes to the nearest end of 1 to 12, so 13 gives 12, while skill 3 falls back to 0 and not to 2.
// Font size 70000 must give the default 10, not the 4464 that cutting it to 16 bits would leave. A
// value of the wrong type counts as missing, and a colour of 0 is a real choice, black.
INSTANTIATE_TEST_SUITE_P(
    Values, SettingsValueTest,
    ::testing::Values(
        StoredCase{"speed 12 is the top of the menus", project, "Connection Speed", Stored(12u), speed, 12},
        StoredCase{"speed 13 clamps to 12", project, "Connection Speed", Stored(13u), speed, 12},
        StoredCase{"speed 0 loads as 1", project, "Connection Speed", Stored(0u), speed, 1},
        StoredCase{"speed -5 loads as 1", project, "Connection Speed", Stored(0xFFFFFFFBu), speed, 1},
        StoredCase{"speed 7 is kept", project, "Connection Speed", Stored(7u), speed, 7},
        StoredCase{"speed as text is missing", project, "Connection Speed", Stored(QString("7")), speed, 1},
        StoredCase{"skill 3 loads as 0", other, "Skill Level", Stored(3u), skill, 0},
        StoredCase{"skill -1 loads as 0", other, "Skill Level", Stored(0xFFFFFFFFu), skill, 0},
        StoredCase{"skill 2 is kept", other, "Skill Level", Stored(2u), skill, 2},
        StoredCase{"black background is kept", other, "HTML Background Color", Stored(0u), background, 0},
        StoredCase{"missing background is white", other, "HTML Background Color", std::nullopt, background,
                   0xFFFFFF},
        StoredCase{"negative colour takes the default", other, "HTML Tag Color", Stored(0xFFFFFFFFu), tag,
                   0x800080},
        StoredCase{"colour as text takes the default", other, "HTML Tag Color", Stored(QString("0")), tag,
                   0x800080},
        StoredCase{"black tags are kept", other, "HTML Tag Color", Stored(0u), tag, 0},
        StoredCase{"auto-save 0 loads as 10", general, "AutoSave Frequency", Stored(0u), autoSaveEvery, 10},
        StoredCase{"auto-save 5 is kept", general, "AutoSave Frequency", Stored(5u), autoSaveEvery, 5},
        StoredCase{"download time -1 loads as 60", project, "Download Time", Stored(0xFFFFFFFFu),
                   downloadTime, 60},
        StoredCase{"font size 0 loads as 10", project, "Default Font Size", Stored(0u), fontSize, 10},
        StoredCase{"font size 14 is kept", project, "Default Font Size", Stored(14u), fontSize, 14},
        StoredCase{"font size beyond 16 bits loads as 10", project, "Default Font Size", Stored(70000u),
                   fontSize, 10},
        StoredCase{"empty font colour is black", project, "Default Font Color", Stored(QString()), fontColor,
                   "#000000"},
        StoredCase{"font colour is kept", project, "Default Font Color", Stored(QString("#FF0000")),
                   fontColor, "#FF0000"},
        StoredCase{"font colour as number is missing", project, "Default Font Color", Stored(5u), fontColor,
                   "#000000"},
        StoredCase{"projects folder is kept", general, "Projects Folder", Stored(QString("/srv/web")),
                   projects, "/srv/web"},
        StoredCase{"first name as number is empty", general, "First Name", Stored(1u), firstName, QString()},
        StoredCase{"send error log 1", other, "Send Error log", Stored(1u), sendLog, true},
        StoredCase{"client type from the root", SettingsKey::Root, "Type", Stored(1u), clientType, 1}),
    [](const ::testing::TestParamInfo<StoredCase>& info) { return caseName(info.param.what); });

TEST_F(SettingsTest, WhoisHostAndPortReplaceTheBuiltInsOnlyTogether) {
    // Taken before any load, so it is the host that a reset object carries.
    const QString builtInHost = settings().WHOISHost;
    store(SettingsKey::WHOIS, "Host", QString("whois.example.net"));
    // Port 0 counts as no port, and then the stored host is ignored as well, so a custom host is
    // never paired with the built-in port.
    store(SettingsKey::WHOIS, "Port", 0u);
    LoadSettings();
    EXPECT_EQ(settings().WHOISHost, builtInHost);
    EXPECT_EQ(settings().WHOISPort, 43);

    // The host stored above is still in the registry; only the port was lacking for the pair to
    // take effect.
    store(SettingsKey::WHOIS, "Port", 4343u);
    LoadSettings();
    EXPECT_EQ(settings().WHOISHost, "whois.example.net");
    EXPECT_EQ(settings().WHOISPort, 4343);
}

TEST_F(SettingsTest, WhoisDomainsAndMarkerTakeTheInstallationValuesOnlyWhenNeitherIsStored) {
    struct Case {
        const char* what;
        std::optional<QString> domains, available;
        QString expectedDomains, expectedAvailable;
    };
    // One stored value, even an empty one, is enough to turn off the installation values for both:
    // in the last two rows the value that is not stored loads as empty, not as "com|net" or "No
    // match for".
    const Case cases[] = {
        {"neither stored", std::nullopt, std::nullopt, "com|net", "No match for"},
        {"both stored", QString("org"), QString("NOT FOUND"), "org", "NOT FOUND"},
        {"empty domains kept", QString(""), std::nullopt, "", ""},
        {"empty marker kept", std::nullopt, QString(""), "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Removes what the previous row stored; otherwise a row with a missing value would find
        // the old one.
        Registry::instance().deleteKey(Hive::CurrentUser, SettingsKey::WHOIS);
        // Tests whether the row has a value, not whether it is empty, so an empty string is really
        // stored.
        if (c.domains)
            store(SettingsKey::WHOIS, "Domains", *c.domains);
        if (c.available)
            store(SettingsKey::WHOIS, "Available", *c.available);
        // A full restart, so that the object cannot carry the previous row's values into this one.
        restart();
        EXPECT_EQ(settings().WHOISDomains, c.expectedDomains);
        EXPECT_EQ(settings().WHOISAvailable, c.expectedAvailable);
    }
}

TEST_F(SettingsTest, UserNameTrimsAndJoins) {
    Settings& s = settings();
    // The joining space appears only when both names have text after trimming: "" and "Lee" give
    // "Lee" with no leading space, and names made only of spaces give an empty result.
    const std::vector<std::tuple<QString, QString, QString>> cases = {
        {"  Ann  ", "", "Ann"}, {"", "", ""},       {" Ann ", " Lee ", "Ann Lee"},
        {"", "Lee", "Lee"},     {"   ", "   ", ""},
    };
    for (const auto& [first, last, expected] : cases) {
        s.Firstname = first;
        s.Lastname = last;
        EXPECT_EQ(s.UserName(), expected)
            << '"' << first.toStdString() << "\" \"" << last.toStdString() << '"';
    }
}

TEST_F(SettingsTest, HelpFileValueNamesTheFolderOfTheHelpPages) {
    // The stored value is a folder although it is called "Help File"; loading adds "/index.htm" to
    // it.
    store(general, "Help File", QString("/opt/help"));
    LoadSettings();
    EXPECT_EQ(settings().HelpFile, "/opt/help/index.htm");
}

TEST_F(SettingsTest, SaveWritesEachValueWithItsType) {
    LoadSettings();
    Settings& s = settings();
    // Changed away from its default of true, so a stored 0 can only come from the object.
    s.ShowTips = false;
    s.ShowStartwell = true;
    s.ImageFolder = "/home/u/pictures";
    s.HTMLPageFolder = "/home/u/pages";
    bool layoutSaved = false;
    // The callback must have run by the time SaveSettings returns, because the flag is a local
    // that is checked right after.
    SaveSettings([&] { layoutSaved = true; });

    const QString& set = SettingsKey::SettingsSub;
    EXPECT_EQ(stored(set, "Show Tips"), RegValue::fromDWord(0));
    // Lies under a different key from "Show Tips", so the two start-up choices cannot be looked up
    // in one place.
    EXPECT_EQ(stored(other, "Show Startwell"), RegValue::fromDWord(1));
    EXPECT_EQ(stored(set, "Image Folder"), RegValue::fromString("/home/u/pictures"));
    EXPECT_EQ(stored(set, "HTML Page Folder"), RegValue::fromString("/home/u/pages"));
    // The test never sets RunOnce; saving writes 1 by itself, which is how the next start knows
    // that it is not the first.
    EXPECT_EQ(stored(set, "Run Once"), RegValue::fromDWord(1));
    EXPECT_TRUE(layoutSaved);
    // Values the program does not change at run time are not written.
    EXPECT_EQ(stored(general, "AutoSave"), std::nullopt);
    EXPECT_EQ(stored(project, "Connection Speed"), std::nullopt);
}

TEST_F(SettingsTest, StartUpChoicesSurviveARestart) {
    // First run: everything on.
    LoadSettings();
    EXPECT_TRUE(settings().ShowTips);
    EXPECT_TRUE(settings().AutoSave);
    EXPECT_TRUE(settings().ShowStartwell);

    // The user turns the tips off in the tip window; the program shuts down.
    settings().ShowTips = false;
    SaveSettings();
    restart();
    // The restart must find the mark left by the save and still keep the defaults of values that
    // were never stored, such as AutoSave.
    EXPECT_TRUE(settings().RunOnce);
    EXPECT_FALSE(settings().ShowTips);
    EXPECT_TRUE(settings().AutoSave) << "auto-save stays on although only the options dialog writes it";
    EXPECT_TRUE(settings().ShowStartwell);

    // The options dialog turns auto-save and the wizard off and reloads at once, before any
    // shutdown; the choice holds in this run and the next.
    store(general, "AutoSave", 0u);
    store(other, "Show Startwell", 0u);
    LoadSettings();
    EXPECT_FALSE(settings().AutoSave);
    EXPECT_FALSE(settings().ShowStartwell);
    // Saving writes "Show Startwell" from the object, so the load before it must have brought in
    // the 0, or the save would put 1 back. "AutoSave" is not written by a save, so its stored 0
    // simply stays.
    SaveSettings();
    restart();
    EXPECT_FALSE(settings().AutoSave);
    EXPECT_FALSE(settings().ShowStartwell);
    EXPECT_FALSE(settings().ShowTips);
}

TEST_F(SettingsTest, OptionsChangedOnTheFirstRunHoldAtOnce) {
    LoadSettings();
    // Nothing has been saved yet, so "Run Once" is still missing and the program counts as being
    // on its first run. The second load must nevertheless prefer the stored 0 to the first-run
    // default.
    store(general, "AutoSave", 0u);
    LoadSettings();
    EXPECT_FALSE(settings().AutoSave);
}

TEST_F(SettingsTest, FirstBrowserComesFromTheSettingOrTheInstalledBrowser) {
    Registry& reg = Registry::instance();
    // The installed browser is looked up in the machine's part of the registry, while the
    // program's own setting lies under the current user.
    const QString setup = QStringLiteral("Software\\Microsoft\\IE4\\Setup");
    ASSERT_TRUE(reg.createKey(Hive::LocalMachine, setup));
    ASSERT_TRUE(
        reg.setValue(Hive::LocalMachine, setup, QStringLiteral("Path"), RegValue::fromString("/opt/ie")));
    LoadSettings();
    // The registry gives only the browser's folder; loading adds the program name.
    EXPECT_EQ(settings().IEFilename, "/opt/ie/iexplore.exe");

    // The installed browser is still registered at this point, so the next check shows that the
    // setting takes precedence over it. It is used as a complete path, with nothing added.
    store(other, "IE Browser", QString("/usr/bin/firefox"));
    LoadSettings();
    EXPECT_EQ(settings().IEFilename, "/usr/bin/firefox");
}
