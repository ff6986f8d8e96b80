#pragma once

#include "AppInfo.h"
#include "SettingsValues.h"

#include <QString>
#include <functional>

namespace TamselCore {

// The user's settings: one program-wide object with plain typed properties, filled from the
// registry by LoadSettings and written back by SaveSettings. Colours are 32-bit values with red
// in the lowest byte, then green, then blue.
class Settings {
public:
    // The program's one instance, created on first use.
    static Settings& instance();

    // Back to the values of a new object: WHOIS port 43 and the built-in WHOIS host, every other
    // property empty, 0 or false.
    void reset();

    // First and last name, each trimmed, joined by one blank, the whole trimmed again.
    QString UserName() const;

    // General
    QString Firstname;
    QString Lastname;
    QString UserCompany;
    QString UserEmail;
    QString ProjectsFolder; // also holds the error log
    QString TemplatesFolder;
    QString WHPFolder;
    QString ThemesFolder;
    QString ImageLibraryFolder;
    bool AutoSave = false;
    qint32 AutoSaveFrequency = 0; // minutes

    // Settings
    QString ImageFolder;    // last folder browsed for an image or media file
    QString HTMLPageFolder; // last folder used for an HTML page file
    bool ShowTips = false;
    bool RunOnce = false; // "Run Once" as loaded: the start-up choices below were stored before

    // Project
    QString DefaultFont;
    qint16 DefaultFontSize = 0;
    QString DefaultFontColor;   // "#" and six hexadecimal digits
    qint32 ConnectionSpeed = 0; // 1..12
    qint32 DownloadTime = 0;    // seconds
    bool ShowCommentsInExplorer = false;
    qint32 GridHorizontal = 0;
    qint32 GridVertical = 0;

    // Other
    qint32 HTMLTagColor = 0;
    qint32 HTMLPropertyColor = 0;
    qint32 HTMLValueColor = 0;
    qint32 HTMLBackgroundColor = 0;
    QString IEFilename;
    QString NNFilename;
    qint32 SkillLevel = 0; // 0 beginner, 1 intermediate, 2 advanced
    bool ShowStartwell = false;
    bool SendErrorLog = false;
    // The maker's web server, host of the trial page the CreatedWith badge links to.
    QString MakerWebHost = AppInfo::MakerWebHost;

    // WHP
    QString DefaultWHPGUID;
    QString DefaultWHPName;
    qint32 WHPSupport = 0;

    // WHOIS
    QString WHOISHost = QStringLiteral("whois.internic.net");
    qint32 WHOISPort = 43;
    QString WHOISDomains;   // domain endings separated by "|"
    QString WHOISAvailable; // reply text that means the address is free
    // The installation's values for the built-in host, used when neither is stored.
    static QString DefaultWhoisDomains() { return QStringLiteral("com|net"); }
    static QString DefaultWhoisAvailable() { return QStringLiteral("No match for"); }

    // Publishing: seconds an HTTP request may wait without receiving anything and seconds it may
    // take in all; seconds an FTP session may wait for a reply or for a stalled transfer, and
    // seconds its log-on, a listing or any other request (a reply read included) may take in all;
    // and the key that enciphers the stored hosting-customer values.
    qint32 HttpTimeout = 60;
    qint32 HttpRequestLimit = 120;
    qint32 FtpTimeout = 60;
    qint32 FtpRequestLimit = 120;
    QString CustomerRecordKey = DefaultCustomerRecordKey();
    static QString DefaultCustomerRecordKey() { return QStringLiteral("TQAVRMX"); }

    // Root of the settings key; written at installation only.
    QString CampaignCode;
    qint32 ClientType = 0;

    // Run time only, never stored.
    QString ProjectFilename;
    QString HTMLTemplateFilename;
    QString WorkingFolder;
    QString PreviewFolder;
    QString MediaFolder;
    QString ThemePreviewFolder;
    // The user's own provider profile folder ("WHP" in the user's data folder), where the
    // program writes profiles; created on first write. WHPFolder holds the shipped ones.
    QString UserWHPFolder;
    // The help file: the contents page of the folder of help pages ("Help File" under General,
    // or the help pages the program ships). Topics lie beside it, one page per context id.
    QString HelpFile;

private:
    Settings() = default;
};

// Fills Settings::instance() and its help file from the registry, with the defaults for
// missing, out-of-range and wrongly typed values. Shows no message.
void LoadSettings();

// Writes the values that change at run time ("Show Tips", "Show Startwell", "Image Folder",
// "HTML Page Folder", "Run Once"), then calls saveWindowLayout (the main window's half).
void SaveSettings(const std::function<void()>& saveWindowLayout = {});

// The program that "Preview With" starts as the first browser when no other is set.
QString GetIEPath();

} // namespace TamselCore
