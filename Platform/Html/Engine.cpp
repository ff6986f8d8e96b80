#include "Engine.h"

#include "RequestGuard.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMutex>
#include <QRegularExpression>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>

namespace Platform::Html::Engine {

namespace {

QMutex& siteMutex() {
    static QMutex mutex;
    return mutex;
}

QStringList& sites() {
    static QStringList folders;
    return folders;
}

std::function<bool(const QString&)>& programFileRule() {
    static std::function<bool(const QString&)> rule;
    return rule;
}

// The path as the file system resolves it (links followed) where it exists, else cleaned.
QString resolved(const QString& path) {
    const QString canonical = QFileInfo(path).canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(QFileInfo(path).absoluteFilePath()) : canonical;
}

bool isInside(const QString& folder, const QString& path) {
    return path == folder || path.startsWith(folder + QLatin1Char('/'));
}

QString resolvedSiteFolderOf(const QString& file) {
    QMutexLocker lock(&siteMutex());
    for (const QString& folder : sites())
        if (isInside(folder, file))
            return folder;
    return QString();
}

// Every way a document or worker of this engine has to open a connection or to read an address,
// and how it is closed for the pages of the shown views. A way the program's pages do not need is
// switched off when the engine starts, for every document and worker of every process that shows
// pages; the others pass the request guard (RequestGuard). The table test of the shown views
// (PageReachTest) tries each from the page, from frames of each kind and from workers.
//
//   way out                                         how it is closed
//   documents, frames (iframe, frame), pictures,    request guard
//     styles, fonts, scripts and module imports,
//     media, favicons, forms and navigations
//   XMLHttpRequest (also synchronous), fetch,       request guard
//     EventSource, WebSocket, sendBeacon, ping
//   link hints (prefetch, preload, modulepreload),  request guard; DNS prefetch and hyperlink
//     DNS prefetch, hyperlink auditing                auditing are off in the settings
//   dedicated and module workers: their script and  request guard: their requests go through the
//     every request of theirs                         page that made them (kept so below)
//   worklets (paint, audio): their modules          request guard
//   service workers                                 none for a page of a file: the engine keeps
//                                                     them for web servers
//   shared workers                                  off: their requests pass no guard
//   WebTransport (QUIC, UDP to any port)            off
//   peer connections (WebRTC)                       no UDP at all (the engine's own policy), and
//                                                     the interfaces are taken from every document
//                                                     before its scripts run, object and embed
//                                                     show no documents (no-peer-connections.js)
//   shadow trees made by script (frames in them     refused (no-peer-connections.js): pages of a
//     appear unseen)                                   site do not need them
//   plug-ins                                        off in the settings
//   WebSocketStream, direct sockets, portals,       not in this engine's pages: off already
//     fenced frames, speculation rules, ad-auction
//     and trust-token requests
struct EngineSwitch {
    const char* option; // the engine's option that takes a list
    const char* value;
};

constexpr EngineSwitch kSwitchedOff[] = {
    {"--disable-blink-features", "SharedWorker"},
    {"--disable-blink-features", "WebTransport"},
    // Requests of dedicated workers go through their page, and so pass the guard, only while the
    // browser process does not load worker scripts itself.
    {"--disable-features", "PlzDedicatedWorker"},
};

// The option's value in the flags, "" when it is not given, taking it out of the flags.
QString takeOption(QString& flags, const QString& option) {
    const QRegularExpression given(
        QStringLiteral("(^|\\s)%1(=(\\S*))?(?=\\s|$)").arg(QRegularExpression::escape(option)));
    QStringList values;
    for (QRegularExpressionMatch match = given.match(flags); match.hasMatch(); match = given.match(flags)) {
        if (!match.captured(3).isEmpty())
            values << match.captured(3);
        flags.remove(match.capturedStart(), match.capturedLength());
    }
    return values.join(QLatin1Char(','));
}

// The engine reads its switches once, when the first profile or page of the program is made: the
// flags the user or a test gives are kept, the program's own are added to them.
void startEngineWithoutUnneededFeatures() {
    QString flags = QString::fromLocal8Bit(qgetenv("QTWEBENGINE_CHROMIUM_FLAGS"));
    takeOption(flags, QStringLiteral("--force-webrtc-ip-handling-policy"));
    QStringList options;
    for (const EngineSwitch& off : kSwitchedOff)
        if (!options.contains(QLatin1String(off.option)))
            options << QLatin1String(off.option);
    for (const QString& option : options) {
        QStringList values;
        const QString given = takeOption(flags, option);
        if (!given.isEmpty())
            values << given;
        for (const EngineSwitch& off : kSwitchedOff)
            if (option == QLatin1String(off.option))
                values << QLatin1String(off.value);
        flags += QLatin1Char(' ') + option + QLatin1Char('=') + values.join(QLatin1Char(','));
    }
    // Peer connections send nothing over UDP, whoever makes them.
    flags += QStringLiteral(" --force-webrtc-ip-handling-policy=disable_non_proxied_udp");
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags.simplified().toLocal8Bit());
}

// The script that takes peer-to-peer connections away from every document and frame of a page.
QWebEngineScript withoutPeerConnections() {
    QFile file(QStringLiteral(":/platformhtml/no-peer-connections.js"));
    file.open(QIODevice::ReadOnly);
    QWebEngineScript script;
    script.setName(QStringLiteral("tamsel-no-peer-connections"));
    script.setWorldId(QWebEngineScript::MainWorld);
    script.setInjectionPoint(QWebEngineScript::DocumentCreation);
    script.setRunsOnSubFrames(true);
    script.setSourceCode(QString::fromUtf8(file.readAll()));
    return script;
}

QWebEngineProfile* makeProfile() {
    // A profile without a storage name keeps nothing on disk.
    auto* profile = new QWebEngineProfile(QCoreApplication::instance());
    profile->setHttpCacheType(QWebEngineProfile::MemoryHttpCache);
    profile->setPersistentCookiesPolicy(QWebEngineProfile::NoPersistentCookies);
    profile->setSpellCheckEnabled(false);
    return profile;
}

QWebEngineProfile* makeGuardedProfile(RequestGuard::Reach reach) {
    QWebEngineProfile* profile = makeProfile();
    profile->setUrlRequestInterceptor(new RequestGuard(reach, profile));
    profile->scripts()->insert(withoutPeerConnections());
    return profile;
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(startEngineWithoutUnneededFeatures)

QWebEngineProfile* viewProfile() {
    static QWebEngineProfile* profile = makeGuardedProfile(RequestGuard::Reach::SiteOnly);
    return profile;
}

QWebEngineProfile* pictureProfile() {
    static QWebEngineProfile* profile = makeGuardedProfile(RequestGuard::Reach::Pictures);
    return profile;
}

QWebEngineProfile* loaderProfile() {
    static QWebEngineProfile* profile = makeProfile();
    return profile;
}

QWebEngineProfile* profileFor(PageKind kind) {
    switch (kind) {
    case PageKind::Picture:
        return pictureProfile();
    case PageKind::Loader:
        return loaderProfile();
    default:
        return viewProfile();
    }
}

void setSiteFolders(const QStringList& folders) {
    QStringList resolvedFolders;
    for (const QString& folder : folders)
        if (!folder.isEmpty())
            resolvedFolders << resolved(folder);
    QMutexLocker lock(&siteMutex());
    sites() = resolvedFolders;
}

QString siteFolderOf(const QString& path) {
    return resolvedSiteFolderOf(resolved(path));
}

void setProgramFileRule(std::function<bool(const QString&)> isProgramFile) {
    QMutexLocker lock(&siteMutex());
    programFileRule() = std::move(isProgramFile);
}

bool pageMayRead(const QString& pagePath, const QString& file) {
    const QString site = siteFolderOf(pagePath);
    if (site.isEmpty())
        return true;
    const QString target = resolved(file);
    if (!isInside(site, target))
        return false;
    std::function<bool(const QString&)> rule;
    {
        QMutexLocker lock(&siteMutex());
        rule = programFileRule();
    }
    return !rule || !rule(target);
}

void configure(QWebEngineSettings* settings, PageKind kind) {
    using S = QWebEngineSettings;
    const bool shown = kind != PageKind::Loader;
    settings->setAttribute(S::JavascriptEnabled, kind == PageKind::Browser);
    settings->setAttribute(S::JavascriptCanOpenWindows, false);
    settings->setAttribute(S::JavascriptCanAccessClipboard, false);
    settings->setAttribute(S::AutoLoadImages, shown);
    settings->setAttribute(S::PluginsEnabled, false);
    // What a local page may reach is settled by the guard on the profile, and requests of hidden
    // pages are refused by their own interceptor, which fails them at once.
    settings->setAttribute(S::LocalContentCanAccessRemoteUrls, true);
    settings->setAttribute(S::LocalContentCanAccessFileUrls, true);
    settings->setAttribute(S::AutoLoadIconsForPage, false);
    settings->setAttribute(S::TouchIconsEnabled, false);
    settings->setAttribute(S::ErrorPageEnabled, false);
    settings->setAttribute(S::DnsPrefetchEnabled, false);
    settings->setAttribute(S::HyperlinkAuditingEnabled, false);
    settings->setAttribute(S::PdfViewerEnabled, false);
    settings->setAttribute(S::NavigateOnDropEnabled, false);
    settings->setAttribute(S::FocusOnNavigationEnabled, kind == PageKind::Editor);
    settings->setAttribute(S::PlaybackRequiresUserGesture, true);
    // Page files without a declared character set are read as Windows-1252.
    settings->setDefaultTextEncoding(QStringLiteral("windows-1252"));
}

namespace {
unsigned long long g_loadsStarted = 0;
} // namespace

unsigned long long loadsStarted() {
    return g_loadsStarted;
}

void countLoadStart() {
    ++g_loadsStarted;
}

} // namespace Platform::Html::Engine
