#pragma once

#include <QObject>
#include <QVariant>
#include <QVariantList>

namespace Platform {

// Late binding by member name over Qt's meta-object system: Q_INVOKABLE methods, slots and
// Q_PROPERTYs, names compared without regard to case. A missing member raises a ComError
// with DISP_E_UNKNOWNNAME ("Unknown name.").

// Whether the object has a method or property of this name.
bool hasMember(const QObject* object, const QString& name);

// Calls the method with the given arguments (each converted to the parameter's type).
// A property of that name is read when there are no arguments and written with one.
QVariant invokeByName(QObject* object, const QString& name, const QVariantList& arguments = {});

QVariant getProperty(const QObject* object, const QString& name);
void setProperty(QObject* object, const QString& name, const QVariant& value);

} // namespace Platform
