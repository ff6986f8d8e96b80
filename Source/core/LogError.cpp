#include "LogError.h"

#include "ErrorText.h"
#include "FunctionLibrary/FileFunctions.h"
#include "FunctionLibrary/FormatFunctions.h"
#include "FunctionLibrary/PathFunctions.h"
#include "FunctionLibrary/SystemFunctions.h"
#include "FunctionLibrary/TextFileFunctions.h"
#include "FunctionLibrary/VersionFunctions.h"
#include "Settings.h"

#include <QDateTime>

namespace TamselCore {

namespace {

std::function<QString()>& authorSource() {
    static std::function<QString()> source;
    return source;
}

// A value that cannot be obtained is left empty; the entry is written all the same.
template <typename Getter> QString safely(Getter&& get) {
    try {
        return get();
    } catch (...) {
        return QString();
    }
}

QString line(const QString& key, const QString& value) {
    return key + value + QStringLiteral("\r\n");
}

QString entryText(qint32 number, const QString& procedure, const QString& customText) {
    using namespace FunctionLibrary;
    const Settings& s = Settings::instance();
    const QString author = safely([] { return authorSource() ? authorSource()() : QString(); });
    QString text;
    text += line(QStringLiteral("[ERROR INFO]"), QString());
    text += line(QStringLiteral("Date="), FormatDateByName(QDateTime::currentDateTime(), 0));
    text += line(QStringLiteral("Procedure="), procedure);
    text += line(QStringLiteral("Error="), QString::number(number));
    text += line(QStringLiteral("Error="), ErrorText(number));
    text += line(QStringLiteral("Custom Error="), customText);
    text += QStringLiteral("\r\n");
    text += line(QStringLiteral("[APP INFO]"), QString());
    text += line(QStringLiteral("Version="), safely([] { return GetAppVersionText(); }));
    text += line(QStringLiteral("Campaign Code="), s.CampaignCode);
    text += line(QStringLiteral("Registered User="), s.UserName());
    text += line(QStringLiteral("Company="), s.UserCompany);
    text += line(QStringLiteral("Author Name="), author);
    text += line(QStringLiteral("E-mail="), s.UserEmail);
    text += QStringLiteral("\r\n");
    text += line(QStringLiteral("[SYSTEM INFO]"), QString());
    text += line(QStringLiteral("Computer="), safely([] { return GetComputerNameText(); }));
    text += line(QStringLiteral("User="), safely([] { return GetUserNameText(); }));
    // The report ends with its own line break, so an empty line follows it.
    text += safely([&] { return GetSystemInfoText(s.ProjectsFolder); });
    text += QStringLiteral("\r\n");
    text += line(QString(50, QLatin1Char('=')), QString());
    // Three empty lines; writing the entry ends the last of them.
    text += QStringLiteral("\r\n\r\n");
    return text;
}

} // namespace

void SetLogErrorAuthorSource(std::function<QString()> authorName) {
    authorSource() = std::move(authorName);
}

void LogError(qint32 number, const QString& procedure, const QString& customText) {
    try {
        const QString folder = Settings::instance().ProjectsFolder;
        if (!FunctionLibrary::FolderExists(folder))
            return;
        FunctionLibrary::WriteTextFile(entryText(number, procedure, customText),
                                       FunctionLibrary::BuildPath(folder, ErrorLogName), true);
    } catch (...) {
        // The logger never disturbs its caller.
    }
}

} // namespace TamselCore
