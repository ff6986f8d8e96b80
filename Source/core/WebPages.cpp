/*
 * Brings addresses into a form that can be opened, hands them to the system and tells the user
 * when that fails. OpenWebPage sends an address through WebPageAddress, which escapes it, adds the
 * query, completes the scheme and returns an empty text for a refused one. Refusals and the
 * opener's own failures meet in one result number, which ShowNotOpenedMessage turns into a reason.
 * A page file for a chosen browser skips the address check but ends in the same message.
 */
#include "WebPages.h"

#include "AppInfo.h"
#include "CBrand.h"
#include "FunctionLibrary/ShellFunctions.h"
#include "FunctionLibrary/TextFunctions.h"
#include "FunctionLibrary/UrlFunctions.h"
#include "FunctionLibrary/VersionFunctions.h"
#include "Platform/Ui/ModalDialogs.h"
#include "Settings.h"

#include <QDir>
#include <QHash>
#include <QLocale>
#include <QUrl>

namespace TamselCore {

namespace {

// This number and the next must stay at 32 or below, the range OpenWebPage treats as failure.
constexpr qint32 RefusedAddress = 5;
constexpr qint32 FileNotFound = 2;
// The platform code of the maker's pages for a system outside the Windows families.
constexpr qint32 OtherPlatform = 5;

QString percent(QChar c) {
    // The first "%" of the pattern stays and "%1" takes the code: "<" gives "%3C". Only ASCII
    // characters are passed in, so two digits are enough.
    return QStringLiteral("%%1").arg(c.unicode(), 2, 16, QLatin1Char('0')).toUpper();
}

// Before the first "?" blanks become "%20" and "\" becomes "/"; after it the characters that
// are unsafe in a query become "%" and two hexadecimal digits. "&", "=" and the "?" stay.
QString replaceHttpUnsafeChar(const QString& url) {
    // "%" is in the list, so a query must come in plain: "%20" would become "%2520".
    static const QString unsafe = QStringLiteral(" \"#%/:;<>?@[\\]^`{|}~");
    // Only the first "?" divides; a later one becomes "%3F". For example, "a b\c?x=1 2&y=3" ends
    // as "a%20b/c?x=1%202&y=3".
    const qsizetype question = url.indexOf(QLatin1Char('?'));
    QString path = question < 0 ? url : url.left(question);
    path.replace(QLatin1Char(' '), QStringLiteral("%20")).replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (question < 0)
        return path;
    QString query;
    for (const QChar c : url.mid(question + 1))
        query += unsafe.contains(c) ? percent(c) : QString(c);
    return path + QLatin1Char('?') + query;
}

QString queryText(bool shortQuery, bool fullQuery) {
    const Settings& s = Settings::instance();
    const QString version = FunctionLibrary::GetAppVersionText();
    const QString client = QString::number(s.ClientType);
    const QString company = CBrand::instance().CompanyName();
    QList<std::pair<QString, QString>> pairs;
    // The full query wins when both are asked for; with neither, the list stays empty.
    if (fullQuery) {
        pairs = {{QStringLiteral("v"), version},
                 {QStringLiteral("c"), client},
                 {QStringLiteral("lcid"), QString::number(SystemLocaleId())},
                 {QStringLiteral("p"), QString::number(OtherPlatform)},
                 {QStringLiteral("cc"), s.CampaignCode},
                 {QStringLiteral("cb"), company}};
    } else if (shortQuery) {
        pairs = {
            {QStringLiteral("v"), version}, {QStringLiteral("c"), client}, {QStringLiteral("cb"), company}};
    }
    return FunctionLibrary::BuildQueryText(pairs);
}

} // namespace

// Matches language and territory exactly, with no step back to the language alone: de_DE gives
// 1031 (hexadecimal 0407), but de_LU gives 127.
qint32 SystemLocaleId() {
    static const QHash<QString, qint32> ids = {
        {QStringLiteral("en_US"), 1033}, {QStringLiteral("en_GB"), 2057}, {QStringLiteral("en_CA"), 4105},
        {QStringLiteral("en_AU"), 3081}, {QStringLiteral("de_DE"), 1031}, {QStringLiteral("de_AT"), 3079},
        {QStringLiteral("de_CH"), 2055}, {QStringLiteral("fr_FR"), 1036}, {QStringLiteral("fr_CA"), 3084},
        {QStringLiteral("es_ES"), 3082}, {QStringLiteral("es_MX"), 2058}, {QStringLiteral("it_IT"), 1040},
        {QStringLiteral("nl_NL"), 1043}, {QStringLiteral("pt_BR"), 1046}, {QStringLiteral("pt_PT"), 2070},
        {QStringLiteral("sv_SE"), 1053}, {QStringLiteral("da_DK"), 1030}, {QStringLiteral("nb_NO"), 1044},
        {QStringLiteral("fi_FI"), 1035}, {QStringLiteral("pl_PL"), 1045}, {QStringLiteral("ja_JP"), 1041},
        {QStringLiteral("zh_CN"), 2052}, {QStringLiteral("ko_KR"), 1042}, {QStringLiteral("ru_RU"), 1049},
    };
    // The invariant locale for the C locale and any locale not listed.
    return ids.value(QLocale::system().name(), 127);
}

// Adds no slash and escapes nothing, so the path has to begin with "/".
QString MakerWebPage(const QString& path) {
    return QStringLiteral("http://") + AppInfo::MakerWebHost + path;
}

QString WebPageAddress(const QString& address, bool shortQuery, bool fullQuery) {
    QString url = replaceHttpUnsafeChar(address.trimmed());
    // Added after the escaping, so that what BuildQueryText wrote is not escaped again.
    if (shortQuery || fullQuery)
        url += QLatin1Char('?') + queryText(shortQuery, fullQuery);
    QString scheme = QUrl(url).scheme().toLower();
    if (scheme.isEmpty() && !url.isEmpty() && !url.startsWith(QLatin1Char('/'))) {
        url.prepend(QStringLiteral("http://"));
        scheme = QStringLiteral("http");
    }
    const bool allowed = scheme == QLatin1String("http") || scheme == QLatin1String("https") ||
                         scheme == QLatin1String("mailto");
    return allowed ? url : QString();
}

qint32 OpenWebPage(QWidget* owner, const QString& address, qint32 showCommand, bool shortQuery,
                   bool fullQuery) {
    const QString url = WebPageAddress(address, shortQuery, fullQuery);
    const qint32 result =
        url.isEmpty() ? RefusedAddress : FunctionLibrary::OpenDocument(owner, url, showCommand);
    // Results above 32 mean success, as with ShellExecute. For a refused address there is no
    // finished URL to quote, so the message shows the caller's text.
    if (result <= 32)
        ShowNotOpenedMessage(QStringLiteral("The address ") +
                                 FunctionLibrary::QuoteText(url.isEmpty() ? address.trimmed() : url),
                             result, owner);
    return result;
}

bool ShowPageInBrowser(QWidget* owner, const QString& browser, const QString& pageFile) {
    // Any outcome but Opened is reported as a missing program. The file name is passed on as
    // given; native separators are for the message only.
    if (FunctionLibrary::RunOpener(browser, {pageFile}) == FunctionLibrary::OpenerOutcome::Opened)
        return true;
    ShowNotOpenedMessage(QStringLiteral("The page ") +
                             FunctionLibrary::QuoteText(QDir::toNativeSeparators(pageFile)),
                         FunctionLibrary::NoProgramForDocument, owner);
    return false;
}

void ShowNotOpenedMessage(const QString& what, qint32 result, QWidget* parent) {
    QString why;
    // Numbers other than these two end in the advice about a missing browser, so a further failure
    // code needs a branch of its own to get its own reason.
    if (result == RefusedAddress)
        why = QStringLiteral("Only web (http, https) and e-mail (mailto) addresses are opened.");
    else if (result == FileNotFound)
        why = QStringLiteral("The file does not exist.");
    else
        why = QStringLiteral("No program was found to show it: a web browser and the desktop's "
                             "xdg-open (package xdg-utils) are needed.");
    Platform::Ui::msgBoxWithDetail(what + QStringLiteral(" could not be opened."), why,
                                   Platform::Ui::vbExclamation | Platform::Ui::vbOKOnly,
                                   CBrand::instance().FormCaption(), parent);
}

} // namespace TamselCore
