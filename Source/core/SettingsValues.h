/*
 * Gives each stored setting one shared spelling of its place in the registry. The key strings are
 * built by appending to the root key, and each table entry pairs a reference to one of them with a
 * value name. SettingsStore takes an entry whole and looks it up under HKEY_CURRENT_USER. Entries
 * carry neither type nor default: the caller picks the reader and must write with the matching
 * writer, or the next read finds the value missing.
 */
#pragma once

#include <QString>

namespace TamselCore {

// The key of the settings under HKEY_CURRENT_USER and its subkeys.
namespace SettingsKey {
// The other keys start with this text, so a change here moves the whole tree, and values stored
// under the former key are no longer found.
inline const QString Root = QStringLiteral("Software\\Corvana\\Tamsel\\2.0");
inline const QString General = Root + QStringLiteral("\\General");
inline const QString SettingsSub = Root + QStringLiteral("\\Settings");
inline const QString Project = Root + QStringLiteral("\\Project");
inline const QString Other = Root + QStringLiteral("\\Other");
inline const QString WHP = Root + QStringLiteral("\\WHP");
inline const QString WHOIS = Root + QStringLiteral("\\WHOIS");
inline const QString AddIns = Root + QStringLiteral("\\AddIns");
} // namespace SettingsKey

// One registry value of the settings: the key that holds it and its name.
struct SettingsValue {
    // A reference, not a copy: the string must outlive the entry, as the program-wide strings of
    // SettingsKey do. It also keeps an entry from being assigned to once made.
    const QString& key;
    QString name;
};

// Every value of the settings, in one table: LoadSettings reads them, SaveSettings, the Options
// dialog and the first-run dialog write them.
namespace SettingsValues {
// Root, written at installation.
inline const SettingsValue CampaignCode{SettingsKey::Root, QStringLiteral("Campaign Code")};
inline const SettingsValue ClientType{SettingsKey::Root, QStringLiteral("Type")};
// Settings: the choices that change while the program runs.
inline const SettingsValue RunOnce{SettingsKey::SettingsSub, QStringLiteral("Run Once")};
inline const SettingsValue ShowTips{SettingsKey::SettingsSub, QStringLiteral("Show Tips")};
inline const SettingsValue ImageFolder{SettingsKey::SettingsSub, QStringLiteral("Image Folder")};
inline const SettingsValue HTMLPageFolder{SettingsKey::SettingsSub, QStringLiteral("HTML Page Folder")};
// General
inline const SettingsValue FirstName{SettingsKey::General, QStringLiteral("First Name")};
inline const SettingsValue LastName{SettingsKey::General, QStringLiteral("Last Name")};
inline const SettingsValue UserCompany{SettingsKey::General, QStringLiteral("User Company")};
inline const SettingsValue UserEmail{SettingsKey::General, QStringLiteral("User E-mail")};
inline const SettingsValue ProjectsFolder{SettingsKey::General, QStringLiteral("Projects Folder")};
inline const SettingsValue TemplatesFolder{SettingsKey::General, QStringLiteral("Templates Folder")};
inline const SettingsValue WHPFolder{SettingsKey::General, QStringLiteral("WHP Folder")};
inline const SettingsValue ThemesFolder{SettingsKey::General, QStringLiteral("Themes Folder")};
inline const SettingsValue ImageLibraryFolder{SettingsKey::General, QStringLiteral("Image Library Folder")};
inline const SettingsValue AutoSave{SettingsKey::General, QStringLiteral("AutoSave")};
inline const SettingsValue AutoSaveFrequency{SettingsKey::General, QStringLiteral("AutoSave Frequency")};
inline const SettingsValue HelpFile{SettingsKey::General, QStringLiteral("Help File")};
// Project
inline const SettingsValue DefaultFont{SettingsKey::Project, QStringLiteral("Default Font")};
// Settings holds this in a qint16 while readNumber delivers 32 bits, so the range has to be
// checked before narrowing: 65548 would turn into 12.
inline const SettingsValue DefaultFontSize{SettingsKey::Project, QStringLiteral("Default Font Size")};
// A text, "#FF0000" for red, unlike the HTML colours under Other: those are numbers with red in
// the lowest byte, where the same red is 255.
inline const SettingsValue DefaultFontColor{SettingsKey::Project, QStringLiteral("Default Font Color")};
// The speed is also a place in Tool::DownloadSpeedRange: speed 3 is tool 1200 + 3 = 1203.
inline const SettingsValue ConnectionSpeed{SettingsKey::Project, QStringLiteral("Connection Speed")};
inline const SettingsValue DownloadTime{SettingsKey::Project, QStringLiteral("Download Time")};
inline const SettingsValue ShowCommentsInExplorer{SettingsKey::Project,
                                                  QStringLiteral("Show Comments In Explorer")};
inline const SettingsValue GridHorizontal{SettingsKey::Project, QStringLiteral("Grid Horizontal")};
inline const SettingsValue GridVertical{SettingsKey::Project, QStringLiteral("Grid Vertical")};
// Other
inline const SettingsValue HTMLTagColor{SettingsKey::Other, QStringLiteral("HTML Tag Color")};
inline const SettingsValue HTMLPropertyColor{SettingsKey::Other, QStringLiteral("HTML Property Color")};
inline const SettingsValue HTMLValueColor{SettingsKey::Other, QStringLiteral("HTML Value Color")};
inline const SettingsValue HTMLBackgroundColor{SettingsKey::Other, QStringLiteral("HTML Background Color")};
inline const SettingsValue IEBrowser{SettingsKey::Other, QStringLiteral("IE Browser")};
inline const SettingsValue NNBrowser{SettingsKey::Other, QStringLiteral("NN Browser")};
inline const SettingsValue SkillLevel{SettingsKey::Other, QStringLiteral("Skill Level")};
// Lies under Other, yet SaveSettings writes it along with values of the Settings key. The writers
// create no key, so both keys must exist by then.
inline const SettingsValue ShowStartwell{SettingsKey::Other, QStringLiteral("Show Startwell")};
inline const SettingsValue SendErrorLog{SettingsKey::Other, QStringLiteral("Send Error log")};
// MakerWebPage takes the host built into AppInfo instead, so a host stored here does not change
// the links it makes.
inline const SettingsValue MakerWebHost{SettingsKey::Other, QStringLiteral("Maker Web Host")};
// WHP
inline const SettingsValue DefaultWHPGUID{SettingsKey::WHP, QStringLiteral("Default GUID")};
inline const SettingsValue DefaultWHPName{SettingsKey::WHP, QStringLiteral("Default Name")};
inline const SettingsValue WHPSupport{SettingsKey::WHP, QStringLiteral("Support")};
inline const SettingsValue HttpTimeout{SettingsKey::WHP, QStringLiteral("HTTP Timeout")};
inline const SettingsValue HttpRequestLimit{SettingsKey::WHP, QStringLiteral("HTTP Request Limit")};
inline const SettingsValue FtpTimeout{SettingsKey::WHP, QStringLiteral("FTP Timeout")};
inline const SettingsValue FtpRequestLimit{SettingsKey::WHP, QStringLiteral("FTP Request Limit")};
// Customer values enciphered with one key need the same key to be read again, so a change here
// leaves the earlier ones unreadable.
inline const SettingsValue CustomerRecordKey{SettingsKey::WHP, QStringLiteral("Customer Key")};
// WHOIS
inline const SettingsValue WHOISHost{SettingsKey::WHOIS, QStringLiteral("Host")};
inline const SettingsValue WHOISPort{SettingsKey::WHOIS, QStringLiteral("Port")};
// The default "com|net" depends on nothing being stored, and only storedText tells an emptied list
// from a missing one.
inline const SettingsValue WHOISDomains{SettingsKey::WHOIS, QStringLiteral("Domains")};
inline const SettingsValue WHOISAvailable{SettingsKey::WHOIS, QStringLiteral("Available")};
} // namespace SettingsValues

} // namespace TamselCore
