#pragma once

#include "HtmlView.h"

#include <QUrl>

namespace Platform::Html {

// The browser control (previews, image previews): shows a document with its scripts running.
// With InterceptLinks on, a click on a link goes nowhere by itself: linkClicked reports the
// address and the owner decides (Navigate follows it). A browser of the kind Picture shows
// pictures the user picks wherever they lie; one of the kind Browser shows pages of a site
// (Engine.h).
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
    bool m_interceptLinks = false;
};

} // namespace Platform::Html
