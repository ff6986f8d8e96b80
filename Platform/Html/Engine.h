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

// How many documents the program has started to load into pages of the engine (editors,
// browsers and hidden loads), and the count's step at each start.
unsigned long long loadsStarted();
void countLoadStart();

} // namespace Engine
} // namespace Platform::Html
