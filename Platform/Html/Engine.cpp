#include "Engine.h"

#include <QCoreApplication>
#include <QWebEngineProfile>
#include <QWebEngineSettings>

namespace Platform::Html::Engine {

namespace {
QWebEngineProfile* makeProfile() {
    // A profile without a storage name keeps nothing on disk.
    auto* profile = new QWebEngineProfile(QCoreApplication::instance());
    profile->setHttpCacheType(QWebEngineProfile::MemoryHttpCache);
    profile->setPersistentCookiesPolicy(QWebEngineProfile::NoPersistentCookies);
    profile->setSpellCheckEnabled(false);
    return profile;
}
} // namespace

QWebEngineProfile* viewProfile() {
    static QWebEngineProfile* profile = makeProfile();
    return profile;
}

QWebEngineProfile* loaderProfile() {
    static QWebEngineProfile* profile = makeProfile();
    return profile;
}

void configure(QWebEngineSettings* settings, PageKind kind) {
    using S = QWebEngineSettings;
    const bool shown = kind != PageKind::Loader;
    settings->setAttribute(S::JavascriptEnabled, kind == PageKind::Browser);
    settings->setAttribute(S::JavascriptCanOpenWindows, false);
    settings->setAttribute(S::JavascriptCanAccessClipboard, false);
    settings->setAttribute(S::AutoLoadImages, shown);
    settings->setAttribute(S::PluginsEnabled, false);
    // Requests of hidden pages are refused by their interceptor, which fails them at once.
    // Requests of hidden pages are refused by their interceptor, which fails them at once.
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
