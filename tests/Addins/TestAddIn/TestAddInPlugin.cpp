// A small add-in for the tests. The class Wizard is a project wizard with a description; the
// factory of the class Nothing gives no object. The other classes are eServices as the host
// runs them: Current (contract version 4, with IsCancelled and its identity members spelt in
// other letter cases), NoFormat (no FormatVersion), Format3 (version 3), NoGuid (no IDGuid) and
// Raises (its Display raises).
//
// Display runs a script of host calls from the file that TAMSEL_TEST_ADDIN_SCRIPT names, one
// call a line, fields separated by "|", and appends one result line per call to that file's name
// with ".out" added:
//   call|Member|arg...        calls the host's member by name (a property is read or written)
//   msgbox|text|title         asks a Yes/No question through the program's modal dialogs
//   regwrite|path|name|text   writes a text value under HKEY_CURRENT_USER
//   dialog                    shows a dialog without a parent and tells what it is transient for
//   owner                     tells the window Display was given ("none" without one)
//   windows                   tells each visible top-level window's class and whether it is enabled
//   cancel                    makes IsCancelled true
#include "Platform/ComError.h"
#include "Platform/MetaInvoke.h"
#include "Platform/Registry.h"
#include "Platform/Ui/ModalDialogs.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QObject>
#include <QPointer>
#include <QTextStream>
#include <QWidget>
#include <QWindow>
#include <QtPlugin>
#include <memory>

class Wizard : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString Description READ Description)
public:
    QString Description() const { return QStringLiteral("Builds a small test site."); }
};

namespace {

QString textOf(const QVariant& value) {
    if (value.metaType().id() == QMetaType::QVariantList) {
        QStringList items;
        for (const QVariant& item : value.toList())
            items << (item.isNull()                ? QStringLiteral("null")
                      : item.canConvert<QString>() ? item.toString()
                                                   : QStringLiteral("object"));
        return items.join(QLatin1Char(','));
    }
    if (value.metaType().id() == QMetaType::QObjectStar) {
        const QObject* object = value.value<QObject*>();
        return object ? QString::fromLatin1(object->metaObject()->className()) : QStringLiteral("null");
    }
    if (value.isNull() && !value.canConvert<QString>())
        return QStringLiteral("null");
    return value.toString();
}

QString windowName(const QWindow* window) {
    if (!window)
        return QStringLiteral("none");
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->windowHandle() == window)
            return QString::fromLatin1(widget->metaObject()->className());
    return QStringLiteral("window");
}

} // namespace

// What every eService of the tests does: keep the host, run the script in Display.
class ScriptedService : public QObject {
    Q_OBJECT
public:
    Q_INVOKABLE void Init(QObject* objAddIn) { m_host = objAddIn; }

    Q_INVOKABLE virtual void Display(QObject* owner = nullptr) {
        const QString script = qEnvironmentVariable("TAMSEL_TEST_ADDIN_SCRIPT");
        if (script.isEmpty())
            return;
        QFile in(script);
        QFile out(script + QStringLiteral(".out"));
        if (!in.open(QIODevice::ReadOnly) || !out.open(QIODevice::Append))
            return;
        QTextStream results(&out);
        for (const QString& line :
             QString::fromUtf8(in.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts))
            results
                << run(line.split(QLatin1Char('|')), owner).replace(QLatin1Char('\n'), QStringLiteral("\\n"))
                << '\n';
    }

protected:
    bool m_cancelled = false;

private:
    QString run(const QStringList& fields, QObject* owner) {
        const QString& command = fields.first();
        if (command == QLatin1String("call")) {
            QVariantList arguments;
            for (const QString& field : fields.mid(2))
                arguments << field;
            try {
                return fields[1] + QLatin1Char('=') +
                       textOf(Platform::invokeByName(m_host, fields[1], arguments));
            } catch (const Platform::ComError& error) {
                return fields[1] + QStringLiteral(" raised ") + QString::number(error.number());
            }
        }
        if (command == QLatin1String("msgbox"))
            return QStringLiteral("msgbox=") + QString::number(Platform::Ui::msgBox(
                                                   fields.value(1), Platform::Ui::vbYesNo, fields.value(2)));
        if (command == QLatin1String("regwrite")) {
            Platform::Registry::instance().createKey(Platform::Hive::CurrentUser, fields.value(1));
            Platform::Registry::instance().setValue(Platform::Hive::CurrentUser, fields.value(1),
                                                    fields.value(2),
                                                    Platform::RegValue::fromString(fields.value(3)));
            return QStringLiteral("regwrite");
        }
        if (command == QLatin1String("dialog")) {
            auto dialog = std::make_unique<QDialog>();
            dialog->setWindowTitle(QStringLiteral("Test eService"));
            dialog->show();
            const QString answer = QStringLiteral("dialog transient for ") +
                                   windowName(dialog->windowHandle()->transientParent());
            dialog->close();
            return answer;
        }
        if (command == QLatin1String("owner"))
            return QStringLiteral("owner ") +
                   (owner ? QString::fromLatin1(owner->metaObject()->className()) : QStringLiteral("none"));
        if (command == QLatin1String("windows")) {
            QStringList windows;
            for (QWidget* widget : QApplication::topLevelWidgets())
                if (widget->isVisible())
                    windows << QStringLiteral("%1 enabled=%2")
                                   .arg(QString::fromLatin1(widget->metaObject()->className()))
                                   .arg(widget->isEnabled() ? 1 : 0);
            windows.sort();
            return windows.join(QLatin1Char(';'));
        }
        if (command == QLatin1String("cancel")) {
            m_cancelled = true;
            return QStringLiteral("cancel");
        }
        return QStringLiteral("unknown command ") + command;
    }

    QPointer<QObject> m_host;
};

// The current contract: version 4, a cancel flag, and the identity members, spelt as an add-in
// may spell them.
class Current : public ScriptedService {
    Q_OBJECT
    Q_PROPERTY(qint32 FormatVersion READ FormatVersion)
    Q_PROPERTY(bool isCancelled READ IsCancelled)
    Q_PROPERTY(QString idGuid READ IDGuid)
    Q_PROPERTY(QString NAME READ Name)
    Q_PROPERTY(QString authorname READ AuthorName)
    Q_PROPERTY(qint32 ADDINSTYLE READ AddinStyle)
    Q_PROPERTY(qint32 AddInVersion READ AddInVersion)
    Q_PROPERTY(QString company READ Company)
    Q_PROPERTY(QString AuthorEMail READ AuthorEmail)
    Q_PROPERTY(bool notifyAuthor READ NotifyAuthor)
public:
    qint32 FormatVersion() const { return 4; }
    bool IsCancelled() const { return m_cancelled; }
    QString IDGuid() const { return QStringLiteral("0F1E2D3C4B5A69788796A5B4C3D2E1F0"); }
    QString Name() const { return QStringLiteral("Test eService "); }
    QString AuthorName() const { return QStringLiteral("Test Author"); }
    qint32 AddinStyle() const { return 0x145; }
    qint32 AddInVersion() const { return 0x02003018; }
    QString Company() const { return QStringLiteral("Test Company"); }
    QString AuthorEmail() const { return QStringLiteral("author@example.com"); }
    bool NotifyAuthor() const { return true; }
};

// An add-in from before the contract had versions.
class NoFormat : public ScriptedService {
    Q_OBJECT
    Q_PROPERTY(bool IsCancelled READ IsCancelled)
    Q_PROPERTY(QString IDGuid READ IDGuid)
    Q_PROPERTY(QString Name READ Name)
public:
    bool IsCancelled() const { return m_cancelled; }
    QString IDGuid() const { return QStringLiteral("11111111111111111111111111111111"); }
    QString Name() const { return QStringLiteral("Unversioned eService"); }
};

class Format3 : public NoFormat {
    Q_OBJECT
    Q_PROPERTY(qint32 FormatVersion READ FormatVersion)
public:
    qint32 FormatVersion() const { return 3; }
};

class NoGuid : public ScriptedService {
    Q_OBJECT
    Q_PROPERTY(qint32 FormatVersion READ FormatVersion)
    Q_PROPERTY(bool IsCancelled READ IsCancelled)
    Q_PROPERTY(QString Name READ Name)
public:
    qint32 FormatVersion() const { return 4; }
    bool IsCancelled() const { return m_cancelled; }
    QString Name() const { return QStringLiteral("Nameless eService"); }
};

class Raises : public Current {
    Q_OBJECT
public:
    Q_INVOKABLE void Display(QObject* /*owner*/ = nullptr) override {
        throw Platform::ComError(5, QStringLiteral("Raises.Display"), QStringLiteral("The wizard failed."));
    }
};

class TestAddIn : public QObject {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "tamsel.ComponentLibrary" FILE "TestAddIn.json")
public:
    Q_INVOKABLE QObject* CreateObject(const QString& className) const {
        const auto is = [&className](const char* name) {
            return className.compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
        };
        if (is("Wizard"))
            return new Wizard;
        if (is("Current"))
            return new Current;
        if (is("NoFormat"))
            return new NoFormat;
        if (is("Format3"))
            return new Format3;
        if (is("NoGuid"))
            return new NoGuid;
        if (is("Raises"))
            return new Raises;
        return nullptr;
    }
};

#include "TestAddInPlugin.moc"
