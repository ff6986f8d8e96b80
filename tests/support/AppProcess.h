#pragma once

#include "support/TestEnvironment.h"

#include <QJsonObject>
#include <QLocalSocket>
#include <QMap>
#include <QProcess>
#include <QString>
#include <QStringList>

namespace TamselTest {

// Compiled into each test program that uses it, which defines TAMSEL_EXECUTABLE (the program to
// start) and TAMSEL_TEST_PLUGINS (the folder of the test driver plugin).
//
// The real program, started offscreen in a test's environment (its configuration, temporary
// and home folders) with the test driver loaded, so that the test can see its windows and press
// its buttons. Every wait ends with a test failure once the tests' patience runs out instead of hanging.
class AppProcess {
public:
    explicit AppProcess(const TestEnvironment& env);
    ~AppProcess();

    // Starts the program with these arguments; extra variables are added to its environment.
    void start(const QStringList& arguments, const QMap<QString, QString>& extra = {});

    // Sends one driver command (parts joined by tabs) and returns its reply; an empty object
    // when the program does not answer.
    QJsonObject command(const QStringList& parts);
    // The first visible window whose object name or class is name, once it shows; an empty
    // object when none shows before the program ends or the patience runs out.
    QJsonObject waitForWindow(const QString& name);
    // The names (or classes, for unnamed windows) of the visible windows.
    QStringList windowNames();
    // Presses the button of the window and checks that the driver found it.
    void click(const QString& window, const QString& button);
    void setText(const QString& window, const QString& box, const QString& text);

    // The exit code once the program has ended; -1 when it still runs when the patience runs out.
    int waitForExit();
    bool running() const { return m_process.state() != QProcess::NotRunning; }
    qint64 processId() const { return m_process.processId(); }
    // Ends the program at once, as a crash or a kill would: it cleans up nothing.
    void kill();
    // The folder the program starts in (set before start; else the test program's own).
    void setWorkingDirectory(const QString& folder) { m_process.setWorkingDirectory(folder); }
    QString output() const { return m_output; }

private:
    bool connectDriver();

    const TestEnvironment& m_env;
    QString m_socketName;
    QProcess m_process;
    QLocalSocket m_socket;
    QString m_output;
};

// Registry values as the program stores them, for a test to prepare before the program starts.
void StoreText(const QString& key, const char* name, const QString& value);
void StoreNumber(const QString& key, const char* name, qint32 value);
// What a user who has run the program before has stored: names, e-mail, the test's projects
// folder, no quick-start wizard, and the tip of the day as asked.
void StoreReturningUser(const TestEnvironment& env, bool showTips);

} // namespace TamselTest
