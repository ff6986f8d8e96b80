#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

namespace cvTSMap {

// The host object that Wizard.Init hands over, kept for the library's lifetime; it becomes null
// when the host releases it, and the wizard then works as one that was never given a host.
QPointer<QObject>& HostObject();

// The texts of a map's HTML, as typed.
struct MapText {
    QString company; // the project's company name
    QString street;
    QString city;
    QString state;
    QString postal;
    QString country;
    QString directions; // empty or blank: none
    QString source;     // the picture's address from the page, "media/<file>"
};

// The HTML of a map in a layout (0 map left, 1 text left, 2 text on top). Every text is escaped
// ("&", "<", ">", '"'); the company name and the title have "&nbsp;" for their blanks where the
// layout shows them as one line.
QString MapHtml(int layout, const MapText& text);

// Insertion modes of InsertMapHTML.
enum MapInsertMode { NoInsertion = 0, AtCursor = 1, AsNewPage = 2 };

// Puts the map image into the page's media folder and the map's HTML into the project through the
// host: at the cursor, or at the end of a new page "Map" (of the current page in a project the
// quick-start wizard builds). True when the HTML went in; nothing is inserted when the image
// cannot be copied or the new page cannot be made.
bool InsertMapHTML(int layout, int insertMode, const QString& imagePath, MapText text);

// The map add-in's settings.
struct MapSettings {
    QString eServicesHost; // "host" or "host:port"; empty: no request leaves the machine
    QString configPath;
    QString mapUrlMarker; // the four values used when the configuration page is short
    QString mapHost;
    QString uidString;
    QString postUri;
    int timeLimit = 30000;
    qint64 largestReply = 0;

    static MapSettings Load();
};

} // namespace cvTSMap
