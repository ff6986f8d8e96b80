/*
 * Starts the real program as a child process and drives it over a local socket. start hands the
 * socket's name to the program through its environment, together with folders of the test
 * environment; command connects when needed, sends one line and reads one JSON line back.
 * waitForWindow, windowNames, click and setText are built on command. The program's output gathers
 * in m_output, which waitForWindow adds to its failure text. The Store functions prepare registry
 * values, so they belong before start.
 */
#include "AppProcess.h"

#include "FunctionLibrary/RegistryFunctions.h"
#include "core/Settings.h"
#include "support/WaitUntil.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QThread>
#include <QUuid>
#include <gtest/gtest.h>

namespace TamselTest {

// The random part of the socket name keeps two objects, or two test runs at the same time, from
// reaching each other's program. With merged channels, m_output holds standard output and standard
// error in one text.
AppProcess::AppProcess(const TestEnvironment& env)
    : m_env(env),
      m_socketName(QStringLiteral("tamsel-driver-") + QUuid::createUuid().toString(QUuid::Id128)) {
    m_process.setProcessChannelMode(QProcess::MergedChannels);
    QObject::connect(&m_process, &QProcess::readyRead,
                     [this] { m_output += QString::fromLocal8Bit(m_process.readAll()); });
}

// Members are destroyed in reverse order, m_output before m_process, and the readyRead handler
// appends to m_output. Ending the program here means the handler runs while the string still
// exists.
AppProcess::~AppProcess() {
    if (running()) {
        m_process.kill();
        m_process.waitForFinished(10000);
    }
}

void AppProcess::start(const QStringList& arguments, const QMap<QString, QString>& extra) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    const QString home = m_env.path(QStringLiteral("home/"));
    const QString runtime = m_env.path(QStringLiteral("runtime/"));
    // The XDG rules want the runtime folder open to its owner alone, so the permissions are
    // narrowed before the program sees it.
    QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    const QMap<QString, QString> variables{
        {QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen")},
        {QStringLiteral("HOME"), home},
        {QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral(".config")},
        {QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral(".local/share")},
        {QStringLiteral("XDG_CACHE_HOME"), home + QStringLiteral(".cache")},
        {QStringLiteral("XDG_RUNTIME_DIR"), runtime},
        {QStringLiteral("TAMSEL_CONFIG_DIR"), m_env.configDir()},
        {QStringLiteral("TMPDIR"), m_env.tempDir()},
        {QStringLiteral("QT_PLUGIN_PATH"), QStringLiteral(TAMSEL_TEST_PLUGINS)},
        {QStringLiteral("QT_QPA_GENERIC_PLUGINS"), QStringLiteral("tamseltestdriver")},
        {QStringLiteral("TAMSEL_TEST_DRIVER"), m_socketName},
    };
    for (auto it = variables.begin(); it != variables.end(); ++it)
        environment.insert(it.key(), it.value());
    // Inserted last, so a test's own value replaces the inherited one and the one set above.
    for (auto it = extra.begin(); it != extra.end(); ++it)
        environment.insert(it.key(), it.value());
    m_process.setProcessEnvironment(environment);
    m_process.start(QStringLiteral(TAMSEL_EXECUTABLE), arguments);
    ASSERT_TRUE(m_process.waitForStarted(PatienceMs)) << m_process.errorString().toStdString();
}

bool AppProcess::connectDriver() {
    if (m_socket.state() == QLocalSocket::ConnectedState)
        return true;
    const QDeadlineTimer deadline(PatienceMs);
    while (!deadline.hasExpired() && running()) {
        // The program may not be listening yet, and a connection to a missing socket can fail at
        // once, so the attempt is repeated while the program runs.
        m_socket.connectToServer(m_socketName);
        if (m_socket.waitForConnected(1000))
            return true;
        // Doubles as the pause between attempts and, as the test runs no event loop here, as the
        // chance to take in the program's output.
        m_process.waitForReadyRead(100);
    }
    return false;
}

QJsonObject AppProcess::command(const QStringList& parts) {
    if (!connectDriver())
        return QJsonObject();
    // Tabs separate the parts and the newline ends the command, so no part may contain either. The
    // parts click, A and B travel as one line with two tabs.
    m_socket.write(parts.join(QLatin1Char('\t')).toUtf8() + '\n');
    m_socket.flush();
    const QDeadlineTimer deadline(PatienceMs);
    while (!m_socket.canReadLine() && !deadline.hasExpired() &&
           m_socket.state() == QLocalSocket::ConnectedState)
        m_socket.waitForReadyRead(200);
    // Looks at the buffer and not at the connection: a complete reply still counts when the
    // program has disconnected right after sending it. A line that is not a JSON object also comes
    // back as an empty object.
    if (!m_socket.canReadLine())
        return QJsonObject();
    return QJsonDocument::fromJson(m_socket.readLine()).object();
}

QStringList AppProcess::windowNames() {
    QStringList names;
    const QJsonArray windows =
        command({QStringLiteral("windows")}).value(QStringLiteral("windows")).toArray();
    for (const auto& window : windows) {
        const QJsonObject entry = window.toObject();
        const QString name = entry.value(QStringLiteral("name")).toString();
        names << (name.isEmpty() ? entry.value(QStringLiteral("class")).toString() : name);
    }
    return names;
}

// Asks for the window list anew about every 100 ms. A command without an answer yields an empty
// list, which counts as the window not being there yet.
QJsonObject AppProcess::waitForWindow(const QString& name) {
    const QDeadlineTimer deadline(PatienceMs);
    while (!deadline.hasExpired() && running()) {
        const QJsonArray windows =
            command({QStringLiteral("windows")}).value(QStringLiteral("windows")).toArray();
        for (const auto& window : windows) {
            const QJsonObject entry = window.toObject();
            if (entry.value(QStringLiteral("name")).toString() == name ||
                entry.value(QStringLiteral("class")).toString() == name)
                return entry;
        }
        QThread::msleep(100);
    }
    ADD_FAILURE() << "no window " << name.toStdString() << " appeared; program output:\n"
                  << m_output.toStdString();
    return QJsonObject();
}

// An unanswered command gives an empty object, in which ok reads as false, so a lost program fails
// the check too. The test goes on after the failure.
void AppProcess::click(const QString& window, const QString& button) {
    const QJsonObject reply = command({QStringLiteral("click"), window, button});
    EXPECT_TRUE(reply.value(QStringLiteral("ok")).toBool())
        << window.toStdString() << " " << button.toStdString() << ": "
        << reply.value(QStringLiteral("error")).toString().toStdString();
}

void AppProcess::setText(const QString& window, const QString& box, const QString& text) {
    const QJsonObject reply = command({QStringLiteral("settext"), window, box, text});
    EXPECT_TRUE(reply.value(QStringLiteral("ok")).toBool()) << box.toStdString();
}

int AppProcess::waitForExit() {
    // running() has to come first: waitForFinished also returns false for a process that has
    // already ended, which would be reported as -1.
    if (running() && !m_process.waitForFinished(PatienceMs))
        return -1;
    m_output += QString::fromLocal8Bit(m_process.readAll());
    // -2 stands for a program that crashed or was killed, whose exit code means nothing.
    return m_process.exitStatus() == QProcess::NormalExit ? m_process.exitCode() : -2;
}

void AppProcess::kill() {
    m_process.kill();
    m_process.waitForFinished(PatienceMs);
}

// Creates the key path before writing, so a test can store into an environment whose registry is
// still empty.
void StoreText(const QString& key, const char* name, const QString& value) {
    using namespace FunctionLibrary;
    RegCreateKeyPath(HKEY_CURRENT_USER, key);
    RegWriteValue(HKEY_CURRENT_USER, key, QLatin1String(name), value, REG_SZ);
}

void StoreNumber(const QString& key, const char* name, qint32 value) {
    using namespace FunctionLibrary;
    RegCreateKeyPath(HKEY_CURRENT_USER, key);
    RegWriteValue(HKEY_CURRENT_USER, key, QLatin1String(name), value, REG_DWORD);
}

void StoreReturningUser(const TestEnvironment& env, bool showTips) {
    namespace SettingsKey = TamselCore::SettingsKey;
    StoreText(SettingsKey::General, "First Name", QStringLiteral("Ann"));
    StoreText(SettingsKey::General, "Last Name", QStringLiteral("Author"));
    StoreText(SettingsKey::General, "User E-mail", QStringLiteral("ann@example.org"));
    StoreText(SettingsKey::General, "Projects Folder", env.projectsDir());
    StoreNumber(SettingsKey::Other, "Show Startwell", 0);
    StoreNumber(SettingsKey::SettingsSub, "Show Tips", showTips ? 1 : 0);
}

} // namespace TamselTest
