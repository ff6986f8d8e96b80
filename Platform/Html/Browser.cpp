#include "Browser.h"

#include "Bridge.h"
#include "Engine.h"
#include "Platform/ComError.h"
#include "RequestGuard.h"

#include <QFileInfo>
#include <QWebEnginePage>
#include <QWebEngineSettings>

namespace Platform::Html {

Browser::Browser(QWidget* parent, Engine::PageKind kind) : HtmlView(kind, parent) {}

void Browser::Navigate(const QString& urlOrPath) {
    const QUrl url(urlOrPath);
    if (url.isValid() && url.scheme().size() > 1)
        startUrlLoad(url);
    else
        startUrlLoad(QUrl::fromLocalFile(QFileInfo(urlOrPath).absoluteFilePath()));
}

bool Browser::ScriptsEnabled() const {
    return page()->settings()->testAttribute(QWebEngineSettings::JavascriptEnabled);
}

void Browser::setScriptsEnabled(bool on) {
    page()->settings()->setAttribute(QWebEngineSettings::JavascriptEnabled, on);
}

bool Browser::acceptForeignNavigation(const QUrl& url, int navigationType, bool) {
    const bool linkClick = navigationType == QWebEnginePage::NavigationTypeLinkClicked;
    const QUrl shown = shownAddress();
    if (linkClick && m_interceptLinks) {
        QMetaObject::invokeMethod(
            this, [this, url] { reportLink(url); }, Qt::QueuedConnection);
        return false;
    }
    // A page from a server goes where it would in a browser. A page of this computer (a user's
    // page or one of the program's) goes nowhere by itself, by refresh or form: only a link is
    // followed, and only to a file the page may read.
    if (RequestGuard::isNetworkAddress(shown))
        return true;
    return linkClick && isReadableFile(url);
}

bool Browser::isReadableFile(const QUrl& url) const {
    const QUrl shown = shownAddress();
    return shown.isLocalFile() && url.isLocalFile() &&
           Engine::pageMayRead(shown.toLocalFile(), url.toLocalFile());
}

// The engine reports a script's move to another address as a followed link too: the owner hears
// of a link only when the user clicked one that leads there, or when it stays inside the page's
// site.
void Browser::reportLink(const QUrl& url) {
    if (clickedByUser(url) || isReadableFile(url))
        emit linkClicked(url);
}

bool Browser::clickedByUser(const QUrl& url) {
    try {
        const QUrl clicked(bridge()->call(QStringLiteral("takeUserLink")).toString());
        return clicked.isValid() &&
               clicked.adjusted(QUrl::NormalizePathSegments) == url.adjusted(QUrl::NormalizePathSegments);
    } catch (const ComError&) {
        return false; // a page that does not answer clicked nothing
    }
}

} // namespace Platform::Html
