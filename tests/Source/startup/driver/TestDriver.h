#pragma once

#include <QHash>
#include <QJsonObject>
#include <QLocalServer>
#include <QObject>
#include <QStringList>

class QLocalSocket;
class QWidget;

// Lets a test drive the real program from outside: loaded into the program as a Qt generic
// plugin, it answers one command per line on the local socket named by TAMSEL_TEST_DRIVER with
// one line of JSON. Commands (arguments separated by tabs): "windows" lists the visible
// windows with their titles as set and as the platform shows them; "click", "settext", "tree",
// "visible", "state" (visible, enabled, checked and text of a child), "select" (a combo box entry
// by its text) and "close" act on a window found by object name or class name and a child found
// by object name or button text; "busy" says whether the program shows the wait cursor, and
// "rebuilt" how often a window's native window was made anew since the window first showed.
class TestDriver : public QObject {
    Q_OBJECT
public:
    explicit TestDriver(QObject* parent = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void readCommands(QLocalSocket* socket);
    QJsonObject run(const QStringList& command);
    QJsonObject windows() const;
    QJsonObject click(QWidget* window, const QString& child);
    QJsonObject setText(QWidget* window, const QString& child, const QString& text);
    QJsonObject tree(QWidget* window, const QString& child) const;
    QJsonObject state(QWidget* window, const QString& child) const;
    static QWidget* findWindow(const QString& name);

    QLocalServer m_server;
    // The windows shown so far, with the times each one's native window was made anew since.
    QHash<const QObject*, int> m_rebuilt;
};
