// Registration of the add-ins beside the program, as a first start makes it.
#include "Platform/Registry.h"
#include "core/SettingsValues.h"
#include "startup/AddInRegistration.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIcon>
#include <gtest/gtest.h>

using Platform::Hive;
using Platform::Registry;
using TamselStartup::RegisterAddIns;

namespace {

// TAMSEL_ADDINS_DIR has to expand to a string literal at compile time, because QStringLiteral
// accepts nothing else.
const QString kAddIns = QStringLiteral(TAMSEL_ADDINS_DIR);
const QString kServices = TamselCore::SettingsKey::AddIns + QStringLiteral("\\Services");

struct Expected {
    const char* library;
    const char* category;
    const char* caption;
    const char* description;
};
// The library name does several jobs in the tests: it is the folder below the add-ins directory,
// the first part of the class name and the stem of the plugin file. So "cvTSMap" leads to
// "cvTSMap.Wizard" and "cvTSMap/cvTSMap.so".
const Expected kExpected[] = {
    {"cvTSMap", "Business", "MapQuest Wizard", "Create a road map using an address"},
    {"cvTSWeather", "Web Site", "WeatherSite Wizard", "Create a Weather Magnet for a city"},
};

// A value that is absent reads as "(none)", so an entry without its Object or Caption can be told
// from one whose text is empty.
QString text(const QString& key, const char* name) {
    const auto value = Registry::instance().value(Hive::CurrentUser, key, QString::fromLatin1(name));
    return value ? value->text : QStringLiteral("(none)");
}

// Every entry of the services menu: "<category>\<entry>=<Object>|<Caption>".
QStringList menuEntries() {
    QStringList entries;
    Registry& registry = Registry::instance();
    // The list keeps the order in which the registry returns its subkeys. The tests compare whole
    // lists, so "Business" has to come before "Web Site".
    for (const QString& category : registry.subKeys(Hive::CurrentUser, kServices))
        for (const QString& entry :
             registry.subKeys(Hive::CurrentUser, kServices + QLatin1Char('\\') + category)) {
            const QString key = kServices + QLatin1Char('\\') + category + QLatin1Char('\\') + entry;
            entries << category + QLatin1Char('\\') + entry + QLatin1Char('=') + text(key, "Object") +
                           QLatin1Char('|') + text(key, "Caption");
        }
    return entries;
}

// The tests look at the complete services menu, so each one needs a registry that holds no
// services entries when it begins.
class RegistrationTest : public TamselTest::EnvironmentTest {};

TEST_F(RegistrationTest, AFirstStartRegistersBothAndASecondAddsNothing) {
    EXPECT_EQ(RegisterAddIns(kAddIns), 2);
    for (const Expected& e : kExpected) {
        SCOPED_TRACE(e.library);
        const QString library = QString::fromLatin1(e.library);
        const QString plugin = Registry::instance().classPluginFile(library + QStringLiteral(".Wizard"));
        // Canonical paths resolve links and relative parts, so the two sides match however the
        // add-ins directory was spelt. The left side is the folder that holds the plugin file, the
        // right side the library's own folder.
        EXPECT_EQ(QFileInfo(plugin).canonicalPath(),
                  QFileInfo(kAddIns + QLatin1Char('/') + library).canonicalFilePath());
        // What the services menu and the quick-start wizard show lies beside the plugin.
        const QString folder = QFileInfo(plugin).path();
        // A QIcon can be built from a file that does not exist without any error. Only asking it
        // for a pixmap shows whether an image was really read.
        EXPECT_FALSE(QIcon(folder + QStringLiteral("/icon.ico")).pixmap(16, 16).isNull());
        // The bytes are compared exactly, so even a line break at the end of desc.inf would fail
        // here.
        EXPECT_EQ(TamselTest::readFile(folder + QStringLiteral("/desc.inf")), QByteArray(e.description));
        EXPECT_FALSE(QFileInfo::exists(folder + QStringLiteral("/logo.jpg")));
    }
    const QStringList first = menuEntries();
    EXPECT_EQ(first,
              (QStringList{QStringLiteral("Business\\cvTSMap=cvTSMap.Wizard|MapQuest Wizard"),
                           QStringLiteral("Web Site\\cvTSWeather=cvTSWeather.Wizard|WeatherSite Wizard")}))
        << first.join(QLatin1Char('\n')).toStdString();

    // The result is again 2 although the menu gains nothing: it counts the add-ins that were
    // handled, not the entries that were added.
    EXPECT_EQ(RegisterAddIns(kAddIns), 2);
    EXPECT_EQ(menuEntries(), first);
}

TEST_F(RegistrationTest, AnEntryTheUserKeepsUnderAnotherNameIsNotDoubled) {
    Registry& registry = Registry::instance();
    const QString mine = kServices + QStringLiteral("\\Business\\My maps");
    registry.createKey(Hive::CurrentUser, mine);
    // The class name is written in capitals on purpose of the comparison: "CVTSMAP.WIZARD" has to
    // be recognised as "cvTSMap.Wizard". The entry is then known by its Object, not by its key
    // name "My maps", and the user's caption "Maps" stays.
    registry.setValue(Hive::CurrentUser, mine, QStringLiteral("Object"),
                      Platform::RegValue::fromString(QStringLiteral("CVTSMAP.WIZARD")));
    registry.setValue(Hive::CurrentUser, mine, QStringLiteral("Caption"),
                      Platform::RegValue::fromString(QStringLiteral("Maps")));
    RegisterAddIns(kAddIns);
    EXPECT_EQ(menuEntries(),
              (QStringList{QStringLiteral("Business\\My maps=CVTSMAP.WIZARD|Maps"),
                           QStringLiteral("Web Site\\cvTSWeather=cvTSWeather.Wizard|WeatherSite Wizard")}))
        << menuEntries().join(QLatin1Char('\n')).toStdString();
}

TEST_F(RegistrationTest, AMovedInstallationIsPickedUpAndStrangersArePassedOver) {
    // The first run stores the original plugin paths, so the second one below has something to
    // replace.
    RegisterAddIns(kAddIns);
    // The same plugins in another place, beside a folder holding a file that is no plugin.
    const QString moved = env->path(QStringLiteral("moved addins"));
    for (const Expected& e : kExpected) {
        const QString library = QString::fromLatin1(e.library);
        ASSERT_TRUE(QDir().mkpath(moved + QLatin1Char('/') + library));
        // The copies are asserted, so that a failed copy stops the test here and is not mistaken
        // for a failed registration.
        for (const QFileInfo& file : QDir(kAddIns + QLatin1Char('/') + library).entryInfoList(QDir::Files))
            ASSERT_TRUE(QFile::copy(file.filePath(),
                                    moved + QLatin1Char('/') + library + QLatin1Char('/') + file.fileName()));
    }
    // The stranger follows the same folder and file pattern as the real add-ins, so only its
    // content sets it apart. It must neither be counted nor stop the others from being registered.
    TamselTest::writeFile(moved + QStringLiteral("/stranger/stranger.so"), "not a plugin");

    EXPECT_EQ(RegisterAddIns(moved), 2);
    for (const Expected& e : kExpected) {
        const QString library = QString::fromLatin1(e.library);
        EXPECT_EQ(Registry::instance().classPluginFile(library + QStringLiteral(".Wizard")),
                  moved + QLatin1Char('/') + library + QLatin1Char('/') + library + QStringLiteral(".so"));
    }
    // There are still two entries, not four, because an entry names the class and not the file.
    // Moving the plugin changes the path of the class and leaves the menu alone.
    EXPECT_EQ(menuEntries().size(), 2);
}

} // namespace
