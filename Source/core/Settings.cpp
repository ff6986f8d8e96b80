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

constexpr qint32 Purple = 0x800080;
constexpr qint32 Red = 0x0000FF;
constexpr qint32 Blue = 0xFF0000;
constexpr qint32 White = 0xFFFFFF;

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

QString projectsFolderOr(const QString& stored) {
    if (!stored.isEmpty())
        return stored;
    // The default folder stands where the installation would have put it, so it exists.
    const QString folder = AppFolders::DefaultProjectsFolder();
    QDir().mkpath(folder);
    return folder;
}

void loadGeneral(Settings& s) {
    const QString& key = SettingsKey::General;
    const QString data = AppFolders::DataFolder();
    s.Firstname = readText(key, QStringLiteral("First Name"));
    s.Lastname = readText(key, QStringLiteral("Last Name"));
    s.UserCompany = readText(key, QStringLiteral("User Company"));
    s.UserEmail = readText(key, QStringLiteral("User E-mail"));
    s.ProjectsFolder = projectsFolderOr(readText(key, QStringLiteral("Projects Folder")));
    s.TemplatesFolder =
        textOr(readText(key, QStringLiteral("Templates Folder")), data + QStringLiteral("/templates"));
    s.WHPFolder = textOr(readText(key, QStringLiteral("WHP Folder")), data + QStringLiteral("/whp"));
    s.ThemesFolder = textOr(readText(key, QStringLiteral("Themes Folder")), data + QStringLiteral("/themes"));
    s.ImageLibraryFolder = textOr(readText(key, QStringLiteral("Image Library Folder")),
                                  data + QStringLiteral("/media/clipart"));
    // First-run rule: a choice that was never stored is on.
    s.AutoSave = readFlag(key, QStringLiteral("AutoSave")).value_or(true);
    s.AutoSaveFrequency = positiveOr(readNumber(key, QStringLiteral("AutoSave Frequency")), 10);
}

void loadRunTimeChoices(Settings& s) {
    const QString& key = SettingsKey::SettingsSub;
    s.RunOnce = readFlag(key, QStringLiteral("Run Once")).value_or(false);
    s.ShowTips = readFlag(key, QStringLiteral("Show Tips")).value_or(true);
    s.ImageFolder = textOr(readText(key, QStringLiteral("Image Folder")), QDir::homePath());
    s.HTMLPageFolder = textOr(readText(key, QStringLiteral("HTML Page Folder")), QDir::homePath());
}

void loadProject(Settings& s) {
    const QString& key = SettingsKey::Project;
    s.DefaultFont = readText(key, QStringLiteral("Default Font"));
    const qint32 fontSize = positiveOr(readNumber(key, QStringLiteral("Default Font Size")), 10);
    s.DefaultFontSize = static_cast<qint16>(fontSize <= 32767 ? fontSize : 10);
    s.DefaultFontColor =
        textOr(readText(key, QStringLiteral("Default Font Color")), QStringLiteral("#000000"));
    s.ConnectionSpeed = std::clamp(readNumber(key, QStringLiteral("Connection Speed")).value_or(0), 1, 12);
    s.DownloadTime = positiveOr(readNumber(key, QStringLiteral("Download Time")), 60);
    s.ShowCommentsInExplorer = readFlag(key, QStringLiteral("Show Comments In Explorer")).value_or(false);
    s.GridHorizontal = positiveOr(readNumber(key, QStringLiteral("Grid Horizontal")), 50);
    s.GridVertical = positiveOr(readNumber(key, QStringLiteral("Grid Vertical")), 50);
}

void loadOther(Settings& s) {
    const QString& key = SettingsKey::Other;
    s.HTMLTagColor = colourOr(readNumber(key, QStringLiteral("HTML Tag Color")), Purple);
    s.HTMLPropertyColor = colourOr(readNumber(key, QStringLiteral("HTML Property Color")), Red);
    s.HTMLValueColor = colourOr(readNumber(key, QStringLiteral("HTML Value Color")), Blue);
    s.HTMLBackgroundColor = colourOr(readNumber(key, QStringLiteral("HTML Background Color")), White);
    s.IEFilename = readText(key, QStringLiteral("IE Browser"));
    if (s.IEFilename.isEmpty())
        s.IEFilename = GetIEPath();
    s.NNFilename = readText(key, QStringLiteral("NN Browser"));
    const qint32 skill = readNumber(key, QStringLiteral("Skill Level")).value_or(0);
    s.SkillLevel = skill >= 0 && skill <= 2 ? skill : 0;
    s.ShowStartwell = readFlag(key, QStringLiteral("Show Startwell")).value_or(true);
    s.SendErrorLog = readFlag(key, QStringLiteral("Send Error log")).value_or(false);
}

void loadProviderAndWhois(Settings& s) {
    s.DefaultWHPGUID = readText(SettingsKey::WHP, QStringLiteral("Default GUID"));
    s.DefaultWHPName = readText(SettingsKey::WHP, QStringLiteral("Default Name"));
    s.WHPSupport = readNumber(SettingsKey::WHP, QStringLiteral("Support")).value_or(0);

    const QString host = readText(SettingsKey::WHOIS, QStringLiteral("Host"));
    const qint32 port = readNumber(SettingsKey::WHOIS, QStringLiteral("Port")).value_or(0);
    if (!host.isEmpty() && port > 0) {
        s.WHOISHost = host;
        s.WHOISPort = port;
    }
    s.WHOISDomains = readText(SettingsKey::WHOIS, QStringLiteral("Domains"));
    s.WHOISAvailable = readText(SettingsKey::WHOIS, QStringLiteral("Available"));
}

void loadHelpFile(Settings& s) {
    const QString folder = textOr(readText(SettingsKey::General, QStringLiteral("Help File")),
                                  AppFolders::DataFolder() + QStringLiteral("/help"));
    s.HelpFile = folder + QStringLiteral("/index.htm");
}

} // namespace

Settings& Settings::instance() {
    static Settings settings;
    return settings;
}

void Settings::reset() {
    *this = Settings();
}

QString Settings::UserName() const {
    return (Firstname.trimmed() + QLatin1Char(' ') + Lastname.trimmed()).trimmed();
}

void LoadSettings() {
    Settings& s = Settings::instance();
    s.CampaignCode = readText(SettingsKey::Root, QStringLiteral("Campaign Code"));
    s.ClientType = readNumber(SettingsKey::Root, QStringLiteral("Type")).value_or(0);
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
    createKey(SettingsKey::SettingsSub);
    writeFlag(SettingsKey::SettingsSub, QStringLiteral("Show Tips"), s.ShowTips);
    createKey(SettingsKey::Other);
    writeFlag(SettingsKey::Other, QStringLiteral("Show Startwell"), s.ShowStartwell);
    writeText(SettingsKey::SettingsSub, QStringLiteral("Image Folder"), s.ImageFolder);
    writeText(SettingsKey::SettingsSub, QStringLiteral("HTML Page Folder"), s.HTMLPageFolder);
    // Marks that the start-up choices are stored and apply at the next start.
    writeFlag(SettingsKey::SettingsSub, QStringLiteral("Run Once"), true);
    if (saveWindowLayout)
        saveWindowLayout();
}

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
