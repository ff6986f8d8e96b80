#pragma once

#include <QObject>
#include <QString>
#include <QtPlugin>

namespace cvTSMap {

// The add-in library's root object: makes its one class, Wizard, by name.
class cvTSMapLibrary : public QObject {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "tamsel.ComponentLibrary" FILE "cvTSMap.json")
public:
    Q_INVOKABLE QObject* CreateObject(const QString& className) const;
};

} // namespace cvTSMap
