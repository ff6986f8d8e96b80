#pragma once

#include <QObject>
#include <QString>
#include <QtPlugin>

namespace cvTSWeather {

// The add-in library's root object: makes its one class, Wizard, by name.
class cvTSWeatherLibrary : public QObject {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "tamsel.ComponentLibrary" FILE "cvTSWeather.json")
public:
    Q_INVOKABLE QObject* CreateObject(const QString& className) const;
};

} // namespace cvTSWeather
