/*
 * Runs inside the program under test and turns text lines from a local socket into actions on its
 * widgets, each answered with one line of JSON. The constructor opens the server and filters the
 * application's events; readCommands cuts the input into commands, and run looks up the window and
 * picks the handler. Clicks, closes and dispatched tools are queued, so their reply says that they
 * were accepted, not that they have taken effect, while texts and combo box choices are set before
 * the reply. The event filter keeps m_rebuilt, which run reads for "rebuilt". The plugin class at
 * the end creates the driver.
 */
#include "TestDriver.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QGenericPlugin>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QLocalSocket>
#include <QMessageBox>
#include <QMetaMethod>
#include <QMetaType>
#include <QPlainTextEdit>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

namespace {

// The item role that tree() reports as "key". An item with no data under it gets an empty key.
constexpr int kKeyRole = Qt::UserRole + 1;

// A window's class without its namespace ("frmTip").
QString className(const QWidget* widget) {
    // Section -1 is the part after the last "::", so "A::B::frmTip" gives "frmTip"; a name without
    // "::" comes back whole.
    return QString::fromLatin1(widget->metaObject()->className()).section(QStringLiteral("::"), -1);
}

QJsonObject failure(const QString& why) {
    return QJsonObject{{QStringLiteral("ok"), false}, {QStringLiteral("error"), why}};
}

QJsonObject done() {
    return QJsonObject{{QStringLiteral("ok"), true}};
}

// The title as the platform shows it: it appends the application's display name to every
// window title whenever the program has set one (the name otherwise follows the application
// name, which the probe shows).
QString shownTitle(const QWidget* window) {
    const QString name = QCoreApplication::applicationName();
    QCoreApplication::setApplicationName(name + QStringLiteral(" (probe)"));
    // Without a display name of its own, Qt returns the application name, so the two stay equal
    // under the probe name. With name "App" and display name "App" set explicitly, the probe
    // compares "App" with "App (probe)" and still sees that it was set, which comparing the
    // unchanged names would miss.
    const bool displayNameSet =
        QGuiApplication::applicationDisplayName() != QCoreApplication::applicationName();
    // Put back before either return, or the program would keep the probe name.
    QCoreApplication::setApplicationName(name);
    const QString title = window->windowTitle();
    // The platform does not repeat a display name that the title already ends with.
    if (!displayNameSet || title.endsWith(QGuiApplication::applicationDisplayName()))
        return title;
    return title + QString::fromUtf8(" \u2014 ") + QGuiApplication::applicationDisplayName();
}

// Drops the mnemonic marks, so "&Next" is found as "Next". A literal ampersand, written "&&" in a
// button's text, goes too.
QString plain(QString text) {
    return text.remove(QLatin1Char('&'));
}

} // namespace

TestDriver::TestDriver(QObject* parent) : QObject(parent) {
    const QString name = qEnvironmentVariable("TAMSEL_TEST_DRIVER");
    // A socket file left by a run that crashed would make listen fail on Unix.
    QLocalServer::removeServer(name);
    m_server.listen(name);
    connect(&m_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* socket = m_server.nextPendingConnection()) {
            connect(socket, &QLocalSocket::readyRead, this, [this, socket] { readCommands(socket); });
            // The server owns its sockets, so without this each closed connection would stay in
            // memory as long as the driver.
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        }
    });
    // On the application object the filter sees the events of all widgets. It has to be in place
    // before the first window shows, as counting starts with a Show event.
    QCoreApplication::instance()->installEventFilter(this);
}

void TestDriver::readCommands(QLocalSocket* socket) {
    // An incomplete line stays in the socket's buffer until more data arrives; several lines that
    // arrive together are answered in order.
    while (socket->canReadLine()) {
        // Removes the line feed alone: a client that ends lines with "\r\n" would leave "\r" in
        // the last argument.
        const QString line = QString::fromUtf8(socket->readLine()).chopped(1);
        // Empty parts are kept, so a "settext" line ending in a tab passes an empty text and
        // clears the box.
        const QJsonObject reply = run(line.split(QLatin1Char('\t')));
        // Compact JSON holds no raw line break, since those in strings are escaped, so the line
        // feed marks the end of the reply.
        socket->write(QJsonDocument(reply).toJson(QJsonDocument::Compact) + '\n');
        socket->flush();
    }
}

// Arguments are read with value(), which gives an empty string for a missing one, so a short
// command does not read past the list. "windows" and "busy" come before the window lookup because
// they name no window.
QJsonObject TestDriver::run(const QStringList& command) {
    const QString verb = command.value(0);
    if (verb == QLatin1String("windows"))
        return windows();
    // The cursor's shape is not looked at: any override cursor counts as busy.
    if (verb == QLatin1String("busy")) {
        // Whether the program shows the wait cursor (it waits for something, taking no input).
        return QJsonObject{{QStringLiteral("ok"), true},
                           {QStringLiteral("busy"), QApplication::overrideCursor() != nullptr}};
    }
    QWidget* window = findWindow(command.value(1));
    if (!window)
        return failure(QStringLiteral("no visible window ") + command.value(1));
    // A window that is not in the hash also reports 0.
    if (verb == QLatin1String("rebuilt"))
        return QJsonObject{{QStringLiteral("ok"), true}, {QStringLiteral("count"), m_rebuilt.value(window)}};
    if (verb == QLatin1String("click"))
        return click(window, command.value(2));
    if (verb == QLatin1String("settext"))
        return setText(window, command.value(2), command.value(3));
    if (verb == QLatin1String("tree"))
        return tree(window, command.value(2));
    if (verb == QLatin1String("visible")) {
        const auto* widget = window->findChild<QWidget*>(command.value(2));
        if (!widget)
            return failure(QStringLiteral("no child ") + command.value(2));
        // False as well when a parent of the child is hidden, such as a tab page not in front.
        return QJsonObject{{QStringLiteral("ok"), true}, {QStringLiteral("visible"), widget->isVisible()}};
    }
    if (verb == QLatin1String("state"))
        return state(window, command.value(2));
    if (verb == QLatin1String("select")) {
        auto* box = window->findChild<QComboBox*>(command.value(2));
        if (!box)
            return failure(QStringLiteral("no combo box ") + command.value(2));
        const int index = box->findText(command.value(3));
        if (index < 0)
            return failure(QStringLiteral("no entry ") + command.value(3));
        // Handlers of currentIndexChanged run before the reply, and not at all if the entry is
        // already current. The activated signal, kept for user input, is not sent.
        box->setCurrentIndex(index);
        return done();
    }
    if (verb == QLatin1String("dispatch")) {
        // Runs a command of the main window by its tool ID, as a menu click would. The window takes
        // a tool (a 32-bit number of a type of its own); the driver, which sees none of the
        // program's headers, hands the number as the type the window's Dispatch names, made known
        // by name for the queued call.
        const qint32 tool = command.value(2).toInt();
        const QMetaObject& meta = *window->metaObject();
        const int index = meta.indexOfMethod("Dispatch(TamselCore::ToolId)");
        const QMetaType type = index < 0 ? QMetaType() : meta.method(index).parameterMetaType(0);
        // The queued call copies as many bytes from &tool as the type is large, so a type of
        // another size must be refused. Asking for id() registers the type, which lets the call
        // find it by name. The copy is made on posting, so the local variable may go out of scope.
        if (!type.isValid() || type.sizeOf() != static_cast<qsizetype>(sizeof(tool)) || type.id() == 0 ||
            !QMetaObject::invokeMethod(window, "Dispatch", Qt::QueuedConnection,
                                       QGenericArgument(type.name(), &tool)))
            return failure(QStringLiteral("no Dispatch of a tool"));
        // "close" after the tool: the window's close waits in the queue right behind the command,
        // so it comes while the command runs and lets events in (a call to a page).
        if (command.value(3) == QLatin1String("close"))
            QMetaObject::invokeMethod(window, "close", Qt::QueuedConnection);
        return done();
    }
    if (verb == QLatin1String("close")) {
        // Queued so that the reply does not wait for the close handler, which may open a dialog of
        // its own.
        QMetaObject::invokeMethod(window, "close", Qt::QueuedConnection);
        return done();
    }
    return failure(QStringLiteral("unknown command ") + verb);
}

// A window enters the hash with its first Show, so the creation of its native window before that
// is not counted: WinIdChange, Show, WinIdChange leaves 1. Showing it again after a hide keeps the
// count.
bool TestDriver::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Show && watched->isWidgetType() &&
        static_cast<QWidget*>(watched)->isWindow() && !m_rebuilt.contains(watched)) {
        m_rebuilt.insert(watched, 0);
        // The pointer serves as a key alone; a later widget at the same address would otherwise
        // inherit the old count.
        connect(watched, &QObject::destroyed, this, [this, watched] { m_rebuilt.remove(watched); });
    } else if (event->type() == QEvent::WinIdChange && m_rebuilt.contains(watched))
        ++m_rebuilt[watched];
    return QObject::eventFilter(watched, event);
}

QJsonObject TestDriver::windows() const {
    QJsonArray list;
    const QWidgetList widgets = QApplication::topLevelWidgets();
    for (const QWidget* widget : widgets) {
        if (!widget->isVisible())
            continue;
        QJsonObject entry{{QStringLiteral("name"), widget->objectName()},
                          {QStringLiteral("class"), className(widget)},
                          {QStringLiteral("title"), widget->windowTitle()},
                          {QStringLiteral("shownTitle"), shownTitle(widget)},
                          {QStringLiteral("modal"), widget->isModal()}};
        // Lets a test read the message; other windows have no "text" entry.
        if (const auto* box = qobject_cast<const QMessageBox*>(widget))
            entry.insert(QStringLiteral("text"), box->text());
        list.append(entry);
    }
    return QJsonObject{{QStringLiteral("ok"), true}, {QStringLiteral("windows"), list}};
}

// Returns the first match in Qt's list, whose order is not fixed, so a class name is ambiguous
// while two windows of that class are visible.
QWidget* TestDriver::findWindow(const QString& name) {
    const QWidgetList widgets = QApplication::topLevelWidgets();
    for (QWidget* widget : widgets)
        if (widget->isVisible() && (widget->objectName() == name || className(widget) == name))
            return widget;
    return nullptr;
}

QJsonObject TestDriver::click(QWidget* window, const QString& child) {
    const auto buttons = window->findChildren<QAbstractButton*>();
    for (QAbstractButton* button : buttons) {
        if (button->objectName() == child || plain(button->text()) == child) {
            // A direct call would hold back the reply while a handler runs a modal dialog. A
            // disabled button ignores the click, yet the reply is still ok.
            QMetaObject::invokeMethod(button, "click", Qt::QueuedConnection);
            return done();
        }
    }
    return failure(QStringLiteral("no button ") + child);
}

QJsonObject TestDriver::setText(QWidget* window, const QString& child, const QString& text) {
    auto* box = window->findChild<QLineEdit*>(child);
    if (!box)
        return failure(QStringLiteral("no text box ") + child);
    // Sends textChanged but neither textEdited nor editingFinished, so handlers of those two do
    // not run.
    box->setText(text);
    return done();
}

QJsonObject TestDriver::state(QWidget* window, const QString& child) const {
    const auto* widget = window->findChild<QWidget*>(child);
    if (!widget)
        return failure(QStringLiteral("no child ") + child);
    QJsonObject reply{{QStringLiteral("ok"), true},
                      {QStringLiteral("visible"), widget->isVisible()},
                      {QStringLiteral("enabled"), widget->isEnabled()}};
    // The reply's entries depend on the widget: "checked" comes with buttons, and a type not
    // handled below has no "text".
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) {
        reply.insert(QStringLiteral("checked"), button->isChecked());
        reply.insert(QStringLiteral("text"), button->text());
    } else if (const auto* label = qobject_cast<const QLabel*>(widget)) {
        reply.insert(QStringLiteral("text"), label->text());
    } else if (const auto* line = qobject_cast<const QLineEdit*>(widget)) {
        reply.insert(QStringLiteral("text"), line->text());
    } else if (const auto* edit = qobject_cast<const QPlainTextEdit*>(widget)) {
        reply.insert(QStringLiteral("text"), edit->toPlainText());
    } else if (const auto* box = qobject_cast<const QComboBox*>(widget)) {
        reply.insert(QStringLiteral("text"), box->currentText());
    }
    return reply;
}

QJsonObject TestDriver::tree(QWidget* window, const QString& child) const {
    auto* view = window->findChild<QTreeWidget*>(child);
    if (!view)
        return failure(QStringLiteral("no tree ") + child);
    QJsonArray nodes;
    // Visits parents before their children, collapsed branches included. The list is flat and does
    // not tell an item's depth.
    for (QTreeWidgetItemIterator it(view); *it; ++it)
        nodes.append(QJsonObject{{QStringLiteral("key"), (*it)->data(0, kKeyRole).toString()},
                                 {QStringLiteral("text"), (*it)->text(0)}});
    return QJsonObject{{QStringLiteral("ok"), true},
                       {QStringLiteral("visible"), view->isVisible()},
                       {QStringLiteral("nodes"), nodes}};
}

// The plugin that Qt loads into the program when QT_QPA_GENERIC_PLUGINS names it.
class TestDriverPlugin : public QGenericPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QGenericPluginFactoryInterface_iid FILE "tamseltestdriver.json")
public:
    // Qt passes the name from the environment variable as key; null tells it that this plugin does
    // not serve that key.
    QObject* create(const QString& key, const QString&) override {
        if (key.compare(QLatin1String("tamseltestdriver"), Qt::CaseInsensitive) != 0)
            return nullptr;
        return new TestDriver; // the application deletes the objects of its generic plugins
    }
};

#include "TestDriver.moc"
