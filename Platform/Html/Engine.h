#pragma once

class QWebEngineProfile;
class QWebEngineSettings;

namespace Platform::Html {

// The engine's shared set-up: one private profile (nothing stored on disk) for the shown editors
// and browsers, another for hidden loads, and the settings of each kind of page.
namespace Engine {

enum class PageKind {
    Editor,  // the page's own scripts never run; images and links to other servers shown
    Browser, // a preview: the page's scripts run
    Loader,  // hidden: no scripts, plug-ins, images or requests besides the page itself
};

QWebEngineProfile* viewProfile();
QWebEngineProfile* loaderProfile();
void configure(QWebEngineSettings* settings, PageKind kind);

} // namespace Engine
} // namespace Platform::Html
