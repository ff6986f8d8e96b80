// A small add-in for the tests: the class Wizard, a project wizard with a description, and the
// class Nothing, whose factory gives no object.
#include <QObject>
#include <QtPlugin>

class Wizard : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString Description READ Description)
public:
    QString Description() const { return QStringLiteral("Builds a small test site."); }
};

class TestAddIn : public QObject {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "tamsel.ComponentLibrary" FILE "TestAddIn.json")
public:
    Q_INVOKABLE QObject* CreateObject(const QString& className) const {
        if (className.compare(QStringLiteral("Wizard"), Qt::CaseInsensitive) == 0)
            return new Wizard;
        return nullptr;
    }
};

#include "TestAddInPlugin.moc"
