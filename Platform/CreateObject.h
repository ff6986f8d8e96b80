#pragma once

#include <QObject>
#include <QString>
#include <memory>

namespace Platform {

// Makes an object of a class registered by its ProgID ("Library.Class"): the plugin file named
// by the class registration is loaded (and stays loaded), and its root object makes the class
// after the dot through its invokable member "CreateObject(QString)". The caller owns the
// object; a factory that gives no object gives none. A class that cannot be created raises a
// ComError 429 whose description names the cause: not registered, plugin file missing or not
// loadable, or class not offered by the plugin.
std::unique_ptr<QObject> CreateObject(const QString& progId);

} // namespace Platform
