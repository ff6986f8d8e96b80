#include "Engine.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMutex>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineUrlRequestInterceptor>

namespace Platform::Html::Engine {

namespace {

using Info = QWebEngineUrlRequestInfo;

QMutex& siteMutex() {
    static QMutex mutex;
    return mutex;
}

QStringList& sites() {
    static QStringList folders;
    return folders;
}

// The path as the file system resolves it (links followed) where it exists, else cleaned.
QString resolved(const QString& path) {
    const QString canonical = QFileInfo(path).canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(QFileInfo(path).absoluteFilePath()) : canonical;
}

bool isInside(const QString& folder, const QString& path) {
    return path == folder || path.startsWith(folder + QLatin1Char('/'));
}

bool isNetwork(const QUrl& url) {
    const QString scheme = url.scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https") ||
           scheme == QLatin1String("ws") || scheme == QLatin1String("wss") || scheme == QLatin1String("ftp");
}

// Requests that only a script (or the engine on a script's behalf) makes.
bool isScriptRequest(Info::ResourceType type) {
    switch (type) {
    case Info::ResourceTypeXhr:
    case Info::ResourceTypePing:
    case Info::ResourceTypeWebSocket:
    case Info::ResourceTypeWorker:
    case Info::ResourceTypeSharedWorker:
    case Info::ResourceTypeServiceWorker:
    case Info::ResourceTypePrefetch:
    case Info::ResourceTypeCspReport:
    case Info::ResourceTypePluginResource:
    case Info::ResourceTypeNavigationPreloadMainFrame:
    case Info::ResourceTypeNavigationPreloadSubFrame:
    case Info::ResourceTypeUnknown:
        return true;
    default:
        return false;
    }
}

bool isFrame(Info::ResourceType type) {
    return type == Info::ResourceTypeMainFrame || type == Info::ResourceTypeSubFrame;
}

bool refused(const Info& info, bool confineFiles) {
    const QUrl page = info.firstPartyUrl();
    const bool fromLocalPage = page.isLocalFile() || info.initiator().scheme().compare(
                                                         QLatin1String("file"), Qt::CaseInsensitive) == 0;
    if (!fromLocalPage)
        return false;
    const QUrl target = info.requestUrl();
    const Info::ResourceType type = info.resourceType();
    if (isNetwork(target))
        return isScriptRequest(type) ||
               (isFrame(type) && info.navigationType() == Info::NavigationTypeFormSubmitted);
    if (!confineFiles || !target.isLocalFile() || type == Info::ResourceTypeMainFrame || !page.isLocalFile())
        return false;
    const QString site = siteFolderOf(page.toLocalFile());
    return !site.isEmpty() && !isInside(site, resolved(target.toLocalFile()));
}

class RequestGuard : public QWebEngineUrlRequestInterceptor {
public:
    RequestGuard(bool confineFiles, QObject* parent)
        : QWebEngineUrlRequestInterceptor(parent), m_confineFiles(confineFiles) {}
    void interceptRequest(QWebEngineUrlRequestInfo& info) override {
        if (refused(info, m_confineFiles))
            info.block(true);
    }

private:
    bool m_confineFiles;
};

QWebEngineProfile* makeProfile() {
    // A profile without a storage name keeps nothing on disk.
    auto* profile = new QWebEngineProfile(QCoreApplication::instance());
    profile->setHttpCacheType(QWebEngineProfile::MemoryHttpCache);
    profile->setPersistentCookiesPolicy(QWebEngineProfile::NoPersistentCookies);
    profile->setSpellCheckEnabled(false);
    return profile;
}

QWebEngineProfile* makeGuardedProfile(bool confineFiles) {
    QWebEngineProfile* profile = makeProfile();
    profile->setUrlRequestInterceptor(new RequestGuard(confineFiles, profile));
    return profile;
}

} // namespace

QWebEngineProfile* viewProfile() {
    static QWebEngineProfile* profile = makeGuardedProfile(true);
    return profile;
}

QWebEngineProfile* pictureProfile() {
    static QWebEngineProfile* profile = makeGuardedProfile(false);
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
    const QString file = resolved(path);
    QMutexLocker lock(&siteMutex());
    for (const QString& folder : sites())
        if (isInside(folder, file))
            return folder;
    return QString();
}

void configure(QWebEngineSettings* settings, PageKind kind) {
    using S = QWebEngineSettings;
    const bool shown = kind != PageKind::Loader;
    settings->setAttribute(S::JavascriptEnabled, kind == PageKind::Browser || kind == PageKind::Picture);
    settings->setAttribute(S::JavascriptCanOpenWindows, false);
    settings->setAttribute(S::JavascriptCanAccessClipboard, false);
    settings->setAttribute(S::AutoLoadImages, shown);
    settings->setAttribute(S::PluginsEnabled, false);
    // A local page shows pictures and styles of other servers and of its own site; what its
    // scripts may reach beyond that is settled by the guard on the profile, and requests of
    // hidden pages are refused by their own interceptor, which fails them at once.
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
