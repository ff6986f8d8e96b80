// A component library for the tests: it offers the classes Greeter and Failer.
#include "Platform/ComError.h"
#include "Platform/ErrorNumbers.h"

#include <QObject>
#include <QtPlugin>

class Greeter : public QObject {
    Q_OBJECT
public:
    Q_INVOKABLE QString Hello() const { return QStringLiteral("hello"); }
};

class Failer : public QObject {
    Q_OBJECT
public:
    // Has no return statement because each call ends in the throw.
    Q_INVOKABLE int Fail() const {
        throw Platform::ComError(Platform::ErrorNumbers::objectError(7), QStringLiteral("Failer.Fail"),
                                 QStringLiteral("It failed."));
    }
};

class ComponentLibrary : public QObject {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "tamsel.ComponentLibrary" FILE "ComponentLibrary.json")
public:
    // Upper and lower case do not matter, so "greeter" also gives a Greeter, and any other name
    // gives a null pointer. Each call makes a new object without a parent, and the library keeps
    // no pointer to it.
    Q_INVOKABLE QObject* CreateObject(const QString& className) const {
        if (className.compare(QStringLiteral("Greeter"), Qt::CaseInsensitive) == 0)
            return new Greeter;
        if (className.compare(QStringLiteral("Failer"), Qt::CaseInsensitive) == 0)
            return new Failer;
        return nullptr;
    }
};

#include "ComponentLibraryPlugin.moc"
