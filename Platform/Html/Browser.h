#pragma once

#include "HtmlView.h"

#include <QUrl>

namespace Platform::Html {

// The browser control (previews, image previews): shows a document with its scripts running.
// With InterceptLinks on, a click on a link goes nowhere by itself: linkClicked reports the
// address and the owner decides (Navigate follows it); a script's move to another address is
// reported only when it stays inside the page's site. Without it, a page of this computer
// follows only a link to a file it may read (Engine::pageMayRead); a page from a server goes
// where a browser would. Nothing else a page of this computer does by itself (a script, a
// refresh, a form) takes it anywhere. A browser of the kind Picture shows pictures the user picks
// wherever they lie; one of the kind Browser shows pages of a site (Engine.h).
class Browser : public HtmlView {
    Q_OBJECT
public:
    explicit Browser(QWidget* parent = nullptr, Engine::PageKind kind = Engine::PageKind::Browser);

    // Goes to an address or a local file.
    void Navigate(const QString& urlOrPath);
    bool InterceptLinks() const { return m_interceptLinks; }
    void setInterceptLinks(bool on) { m_interceptLinks = on; }
    bool ScriptsEnabled() const;
    void setScriptsEnabled(bool on);

signals:
    void linkClicked(const QUrl& url);

protected:
    bool acceptForeignNavigation(const QUrl& url, int navigationType, bool isMainFrame) override;

private:
    bool isReadableFile(const QUrl& url) const;
    void reportLink(const QUrl& url);
    bool clickedByUser(const QUrl& url);

    bool m_interceptLinks = false;
};

} // namespace Platform::Html
