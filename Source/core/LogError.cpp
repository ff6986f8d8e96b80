#include "LogError.h"

#include "ErrorText.h"
#include "FunctionLibrary/FileFunctions.h"
#include "FunctionLibrary/FormatFunctions.h"
#include "FunctionLibrary/PathFunctions.h"
#include "FunctionLibrary/SystemFunctions.h"
#include "FunctionLibrary/TextFileFunctions.h"
#include "FunctionLibrary/VersionFunctions.h"
#include "Platform/EncodingCheck.h"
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

// The log is ANSI text: a character the code page lacks is written as its code point ("[U+65E5]")
// rather than as "?", so that names and paths stay readable in the entry.
QString storable(const QString& text) {
    const QStringList lost = Platform::unencodableCharacters(text);
    if (lost.isEmpty())
        return text;
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const bool pair =
            text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate();
        const QString character = text.mid(i, pair ? 2 : 1);
        i += pair ? 1 : 0;
        if (!lost.contains(character)) {
            out += character;
            continue;
        }
        const char32_t code =
            pair ? QChar::surrogateToUcs4(character.at(0), character.at(1)) : character.at(0).unicode();
        out += QStringLiteral("[U+%1]").arg(static_cast<quint32>(code), 4, 16, QLatin1Char('0')).toUpper();
    }
    return out;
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
        FunctionLibrary::WriteTextFile(storable(entryText(number, procedure, customText)),
                                       FunctionLibrary::BuildPath(folder, ErrorLogName), true);
    } catch (...) {
        // The logger never disturbs its caller.
    }
}

} // namespace TamselCore
