#include "Browser.h"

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
    if (navigationType == QWebEnginePage::NavigationTypeLinkClicked && m_interceptLinks) {
        QMetaObject::invokeMethod(
            this, [this, url] { emit linkClicked(url); }, Qt::QueuedConnection);
        return false;
    }
    return true;
}

} // namespace Platform::Html
