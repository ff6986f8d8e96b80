/*
 * Fills the one shared Settings object from the settings store and writes a small part of it back.
 * LoadSettings runs one helper per group of values; each helper reads the store and replaces
 * missing or unusable values with defaults, so the rest of the program can use the fields without
 * checking them again. Loading can also create the default projects folder on disk. SaveSettings
 * stores only the start-up choices and the last used folders, so changes to other fields are not
 * kept by it.
 */
#include "Settings.h"

#include "AppFolders.h"
#include "FunctionLibrary/PathFunctions.h"
#include "SettingsStore.h"

#include <QDir>
#include <QStandardPaths>
#include <optional>

namespace TamselCore {

namespace {

using SettingsStore::readFlag;
using SettingsStore::readNumber;
using SettingsStore::readText;
using SettingsStore::storedText;

// Red is in the low byte and blue in the high one, the reverse of HTML's #RRGGBB: 0xFF0000 is blue
// here.
constexpr qint32 Purple = 0x800080;
constexpr qint32 Red = 0x0000FF;
constexpr qint32 Blue = 0xFF0000;
constexpr qint32 White = 0xFFFFFF;

// A stored empty text counts the same as a missing one.
QString textOr(const QString& text, const QString& fallback) {
    return text.isEmpty() ? fallback : text;
}

// Numbers with a default take it when the stored number is 0 or less (or missing).
qint32 positiveOr(std::optional<qint32> stored, qint32 fallback) {
    return stored.value_or(0) > 0 ? *stored : fallback;
}

// Colours keep a stored black (0); a missing or negative value takes the default.
qint32 colourOr(std::optional<qint32> stored, qint32 fallback) {
    return stored && *stored >= 0 ? *stored : fallback;
}

// A stored folder is returned as it is, neither checked nor created; only the default one is made
// here.
QString projectsFolderOr(const QString& stored) {
    if (!stored.isEmpty())
        return stored;
    // The default folder stands where the installation would have put it, so it exists.
    const QString folder = AppFolders::DefaultProjectsFolder();
    QDir().mkpath(folder);
    return folder;
}

namespace V = SettingsValues;

void loadGeneral(Settings& s) {
    const QString data = AppFolders::DataFolder();
    s.Firstname = readText(V::FirstName);
    s.Lastname = readText(V::LastName);
    s.UserCompany = readText(V::UserCompany);
    s.UserEmail = readText(V::UserEmail);
    s.ProjectsFolder = projectsFolderOr(readText(V::ProjectsFolder));
    s.TemplatesFolder = textOr(readText(V::TemplatesFolder), data + QStringLiteral("/templates"));
    s.WHPFolder = textOr(readText(V::WHPFolder), data + QStringLiteral("/whp"));
    s.ThemesFolder = textOr(readText(V::ThemesFolder), data + QStringLiteral("/themes"));
    s.ImageLibraryFolder = textOr(readText(V::ImageLibraryFolder), data + QStringLiteral("/media/clipart"));
    // First-run rule: a choice that was never stored is on.
    s.AutoSave = readFlag(V::AutoSave).value_or(true);
    s.AutoSaveFrequency = positiveOr(readNumber(V::AutoSaveFrequency), 10);
}

void loadRunTimeChoices(Settings& s) {
    s.RunOnce = readFlag(V::RunOnce).value_or(false);
    s.ShowTips = readFlag(V::ShowTips).value_or(true);
    s.ImageFolder = textOr(readText(V::ImageFolder), QDir::homePath());
    s.HTMLPageFolder = textOr(readText(V::HTMLPageFolder), QDir::homePath());
}

void loadProject(Settings& s) {
    s.DefaultFont = readText(V::DefaultFont);
    // The field is 16 bits wide, so the size is checked before the cast: a stored 40000 would wrap
    // to -25536 and becomes 10 instead.
    const qint32 fontSize = positiveOr(readNumber(V::DefaultFontSize), 10);
    s.DefaultFontSize = static_cast<qint16>(fontSize <= 32767 ? fontSize : 10);
    s.DefaultFontColor = textOr(readText(V::DefaultFontColor), QStringLiteral("#000000"));
    // Out-of-range speeds move to the nearest end instead of to a default: a missing value or 0
    // gives 1, and 20 gives 12.
    s.ConnectionSpeed = std::clamp(readNumber(V::ConnectionSpeed).value_or(0), 1, 12);
    s.DownloadTime = positiveOr(readNumber(V::DownloadTime), 60);
    s.ShowCommentsInExplorer = readFlag(V::ShowCommentsInExplorer).value_or(false);
    s.GridHorizontal = positiveOr(readNumber(V::GridHorizontal), 50);
    s.GridVertical = positiveOr(readNumber(V::GridVertical), 50);
}

void loadOther(Settings& s) {
    s.HTMLTagColor = colourOr(readNumber(V::HTMLTagColor), Purple);
    s.HTMLPropertyColor = colourOr(readNumber(V::HTMLPropertyColor), Red);
    s.HTMLValueColor = colourOr(readNumber(V::HTMLValueColor), Blue);
    s.HTMLBackgroundColor = colourOr(readNumber(V::HTMLBackgroundColor), White);
    s.IEFilename = readText(V::IEBrowser);
    // The search runs only when no browser is stored, and its result stays in memory; SaveSettings
    // does not write it.
    if (s.IEFilename.isEmpty())
        s.IEFilename = GetIEPath();
    s.NNFilename = readText(V::NNBrowser);
    const qint32 skill = readNumber(V::SkillLevel).value_or(0);
    // An unknown level falls back to 0 rather than to the nearest one, so a stored 5 gives 0, not
    // 2.
    s.SkillLevel = skill >= 0 && skill <= 2 ? skill : 0;
    s.ShowStartwell = readFlag(V::ShowStartwell).value_or(true);
    s.SendErrorLog = readFlag(V::SendErrorLog).value_or(false);
    s.MakerWebHost = textOr(readText(V::MakerWebHost), AppInfo::MakerWebHost);
}

void loadProviderAndWhois(Settings& s) {
    s.DefaultWHPGUID = readText(V::DefaultWHPGUID);
    s.DefaultWHPName = readText(V::DefaultWHPName);
    s.WHPSupport = readNumber(V::WHPSupport).value_or(0);
    // Not read from the store: the user's profile folder always follows the user data folder. It
    // is not created here; ProfileFolders::UserProfileFile does that when a path for writing is
    // asked for.
    s.UserWHPFolder = AppFolders::UserDataFolder() + QStringLiteral("/WHP");
    s.HttpTimeout = positiveOr(readNumber(V::HttpTimeout), 60);
    s.HttpRequestLimit = positiveOr(readNumber(V::HttpRequestLimit), 120);
    s.FtpTimeout = positiveOr(readNumber(V::FtpTimeout), 60);
    s.FtpRequestLimit = positiveOr(readNumber(V::FtpRequestLimit), 120);
    s.CustomerRecordKey = textOr(readText(V::CustomerRecordKey), Settings::DefaultCustomerRecordKey());

    const QString host = readText(V::WHOISHost);
    const qint32 port = readNumber(V::WHOISPort).value_or(0);
    // Host and port are taken only as a pair. A host stored without a positive port leaves both
    // fields as they were, so a host never ends up with a port meant for another.
    if (!host.isEmpty() && port > 0) {
        s.WHOISHost = host;
        s.WHOISPort = port;
    }
    // The installation writes both of these; without either, the values fitting the built-in
    // host stand in. A stored value, even an empty one, is kept.
    const bool installed = storedText(V::WHOISDomains) || storedText(V::WHOISAvailable);
    // One stored value is enough to switch both off their defaults, because the two describe the
    // same host: with only the domains stored, the other text is still read from the store.
    s.WHOISDomains = installed ? readText(V::WHOISDomains) : Settings::DefaultWhoisDomains();
    s.WHOISAvailable = installed ? readText(V::WHOISAvailable) : Settings::DefaultWhoisAvailable();
}

void loadHelpFile(Settings& s) {
    // The stored value is a folder, although the field holds a file: the first page's name is
    // added to either folder.
    const QString folder = textOr(readText(V::HelpFile), AppFolders::DataFolder() + QStringLiteral("/help"));
    s.HelpFile = folder + QStringLiteral("/index.htm");
}

} // namespace

Settings& Settings::instance() {
    // Built at the first call with the fields' initial values; the store is not read until
    // LoadSettings runs.
    static Settings settings;
    return settings;
}

// Assigns over the same object, so references obtained from instance() stay valid and see the
// initial values.
void Settings::reset() {
    *this = Settings();
}

QString Settings::UserName() const {
    // The outer trim drops the joining space when one name is missing: "Ann" and "" give "Ann",
    // and two empty names give "".
    return (Firstname.trimmed() + QLatin1Char(' ') + Lastname.trimmed()).trimmed();
}

// Can be called again to refresh the fields; no helper depends on a field set by another, so their
// order is free.
void LoadSettings() {
    Settings& s = Settings::instance();
    s.CampaignCode = readText(V::CampaignCode);
    s.ClientType = readNumber(V::ClientType).value_or(0);
    loadRunTimeChoices(s);
    loadGeneral(s);
    loadProject(s);
    loadOther(s);
    loadProviderAndWhois(s);
    loadHelpFile(s);
}

void SaveSettings(const std::function<void()>& saveWindowLayout) {
    const Settings& s = Settings::instance();
    using namespace SettingsStore;
    // Each key is created before the values that follow it are written.
    createKey(SettingsKey::SettingsSub);
    writeFlag(V::ShowTips, s.ShowTips);
    createKey(SettingsKey::Other);
    writeFlag(V::ShowStartwell, s.ShowStartwell);
    writeText(V::ImageFolder, s.ImageFolder);
    writeText(V::HTMLPageFolder, s.HTMLPageFolder);
    // Marks that the start-up choices are stored and apply at the next start.
    writeFlag(V::RunOnce, true);
    // The callback is optional; calling an empty std::function would throw.
    if (saveWindowLayout)
        saveWindowLayout();
}

// Tries the machine-wide setup entry, then the desktop's launchers on the search path, and gives
// "" when none is found. The path built from the setup entry is not checked for existence.
QString GetIEPath() {
    const QString folder = SettingsStore::readText(QStringLiteral("Software\\Microsoft\\IE4\\Setup"),
                                                   QStringLiteral("Path"), SettingsStore::Machine);
    if (!folder.isEmpty())
        return FunctionLibrary::BuildPath(folder, QStringLiteral("iexplore.exe"));
    // The desktop's default web browser stands in for the first browser of "Preview With".
    for (const QString& name : {QStringLiteral("x-www-browser"), QStringLiteral("xdg-open")}) {
        const QString found = QStandardPaths::findExecutable(name);
        if (!found.isEmpty())
            return found;
    }
    return QString();
}

} // namespace TamselCore
