#pragma once

#include <QStringList>

class QWebEngineProfile;
class QWebEngineSettings;

namespace Platform::Html {

// The engine's shared set-up: private profiles (nothing stored on disk) for the shown views and
// for hidden loads, and the settings of each kind of page.
//
// Every request of a shown view passes a guard on its profile. A page loaded from a local file
// sends nothing to a server by script (XMLHttpRequest, fetch, beacons, web sockets, workers)
// and submits no form to one; what its markup shows from a server (pictures, styles, frames)
// and the pages the program or a followed link opens still load. A page that lies in a site
// folder (setSiteFolders) reads no local file outside that folder: only the main document may
// come from elsewhere, as the program loads it.
namespace Engine {

enum class PageKind {
    Editor,  // the page's own scripts never run; images and links to other servers shown
    Browser, // a preview: the page's scripts run
    Loader,  // hidden: no scripts, plug-ins, images or requests besides the page itself
    Picture, // as a browser, for pictures the user picks wherever they lie, not pages of a site
};

QWebEngineProfile* viewProfile();
QWebEngineProfile* pictureProfile();
QWebEngineProfile* loaderProfile();
// The profile a shown view of that kind uses.
QWebEngineProfile* profileFor(PageKind kind);
void configure(QWebEngineSettings* settings, PageKind kind);

// The folders that hold the user's sites, replacing the earlier ones.
void setSiteFolders(const QStringList& folders);
// The site folder that holds the local file, "" when none does.
QString siteFolderOf(const QString& path);
// How many documents the program has started to load into pages of the engine (editors,
// browsers and hidden loads), and the count's step at each start.
unsigned long long loadsStarted();
void countLoadStart();

} // namespace Engine
} // namespace Platform::Html
