#pragma once

#include "Platform/Html/HtmlTypes.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

class QListWidget;

namespace cvTSWeather {

// The host object that Wizard.Init hands over, kept for the library's lifetime; it becomes null
// when the host releases it, and the wizard then works as one that was never given a host.
QPointer<QObject>& HostObject();

// The weather add-in's settings: the service's host ("host" or "host:port"; empty: no request
// leaves the machine) and its five paths, the two web sites the face opens (empty: nothing opens),
// and the limits of a request.
struct WeatherSettings {
    QString host;
    QString termsPath;
    QString newUserPath;
    QString loginPath;
    QString navigatePath;
    QString registerPath;
    QString partnerWeb;
    QString authorWeb;
    int timeLimit = 30000;
    qint64 largestReply = 0;

    static WeatherSettings Load();
    // "http://<host><path>", as the service's pages name its addresses.
    QString address(const QString& path) const;
};

// A pair of lists: the texts the user sees and the values in the same order.
struct ListPair {
    QListWidget* list = nullptr;
    QStringList values;
    // The value of the chosen entry; empty when none is chosen.
    QString chosenValue() const;
    QString chosenText() const;
    void clear();
};

// Fetches the page of the request (host and object path with its query) through the add-ins'
// client, within its limits, into a private temporary file and loads that as a document; the
// loader itself requests nothing. Nothing when the page could not be had.
Platform::Html::DocumentPtr GetServicePage(const WeatherSettings& settings, const QString& uri);

// The elements of the document with the tag; none for no document.
QList<Platform::Html::ElementPtr> GetElementsByTag(const Platform::Html::DocumentPtr& document,
                                                   const QString& tag);
// The first element of the tag whose name is the name (case ignored); with an empty name, the only
// one when there is exactly one.
Platform::Html::ElementPtr FindElement(const Platform::Html::DocumentPtr& document, const QString& tag,
                                       const QString& name);
// Adds the text and value of each OPTION of the SELECT whose text is not empty, then chooses the
// first entry (which runs the list's handler).
void FillListFromSelect(const Platform::Html::ElementPtr& select, ListPair& pair);
// Inserts the forecast through the host: at the end of the page for a project the quick-start
// wizard builds, else at the cursor. The host's result; -1 for an empty forecast or no host.
qint32 InsertForecast(const QString& html);

} // namespace cvTSWeather
