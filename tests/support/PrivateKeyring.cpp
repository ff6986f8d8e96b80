/*
 * Starts a D-Bus daemon and a GNOME keyring daemon as child processes and keeps them, with the bus
 * address and the last error, in one object shared by the whole program. The order is fixed: the
 * bus reports its address, the environment is pointed at it, and only then does the keyring daemon
 * start, because it inherits that environment. Each step that fails stores its reason through
 * fail, which errorText later returns.
 */
#include "PrivateKeyring.h"

#include "WaitUntil.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDir>
#include <QProcess>
#include <QStandardPaths>

namespace TamselTest {

namespace {

constexpr int kStartMs = 20000;

struct Keyring {
    QProcess bus;
    QProcess secrets;
    QString address;
    QString error;
    bool tried = false;
};

// Made on first use and never deleted, so the process objects are still there when the
// application's post routine runs. The keyring daemon is ended before the bus it talks to.
Keyring* keyring() {
    static Keyring* running = [] {
        auto* made = new Keyring;
        // Stopped with the application, before the processes' objects would outlive it.
        qAddPostRoutine([] {
            for (QProcess* process : {&keyring()->secrets, &keyring()->bus})
                if (process->state() != QProcess::NotRunning) {
                    process->kill();
                    process->waitForFinished(5000);
                }
        });
        return made;
    }();
    return running;
}

bool fail(Keyring& k, const QString& text) {
    k.error = text;
    return false;
}

// Asks the bus itself whether the secret service name has an owner. The inner block ends the
// connection object before disconnectFromBus, since a named connection must not be closed while a
// copy of it is in use.
bool secretServiceOn(const QString& address) {
    const QString name = QStringLiteral("tamsel-test-keyring-check");
    bool found = false;
    {
        QDBusConnection connection = QDBusConnection::connectToBus(address, name);
        found =
            connection.isConnected() && connection.interface() &&
            connection.interface()->isServiceRegistered(QStringLiteral("org.freedesktop.secrets")).value();
    }
    QDBusConnection::disconnectFromBus(name);
    return found;
}

bool startBus(Keyring& k) {
    const QString program = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
    if (program.isEmpty())
        return fail(k, QStringLiteral("dbus-daemon is not installed (Debian package dbus-daemon)"));
    // The process id keeps test programs running side by side from choosing the same socket.
    const QString socket =
        QDir(qEnvironmentVariable("XDG_RUNTIME_DIR", QDir::tempPath()))
            .filePath(QStringLiteral("keyring-bus-%1").arg(QCoreApplication::applicationPid()));
    k.bus.setProgram(program);
    k.bus.setArguments({QStringLiteral("--session"), QStringLiteral("--nofork"),
                        QStringLiteral("--print-address=1"),
                        QStringLiteral("--address=unix:path=") + socket});
    k.bus.start();
    if (!k.bus.waitForStarted(kStartMs))
        return fail(k, QStringLiteral("dbus-daemon did not start: ") + k.bus.errorString());
    // The wait also ends when the daemon exits, so whether a line arrived is checked again to tell
    // success from an early exit or a time-out.
    if (!waitUntil([&] { return k.bus.canReadLine() || k.bus.state() != QProcess::Running; }, kStartMs) ||
        !k.bus.canReadLine())
        return fail(k, QStringLiteral("dbus-daemon gave no address: ") +
                           QString::fromLocal8Bit(k.bus.readAllStandardError()));
    k.address = QString::fromLocal8Bit(k.bus.readLine()).trimmed();
    return true;
}

bool startSecrets(Keyring& k) {
    const QString program = QStandardPaths::findExecutable(QStringLiteral("gnome-keyring-daemon"));
    if (program.isEmpty())
        return fail(k,
                    QStringLiteral("gnome-keyring-daemon is not installed (Debian package gnome-keyring)"));
    k.secrets.setProgram(program);
    // The login keyring, made and unlocked with the password read from standard input.
    k.secrets.setArguments(
        {QStringLiteral("--foreground"), QStringLiteral("--unlock"), QStringLiteral("--components=secrets")});
    k.secrets.start();
    if (!k.secrets.waitForStarted(kStartMs))
        return fail(k, QStringLiteral("gnome-keyring-daemon did not start: ") + k.secrets.errorString());
    k.secrets.write("test-keyring-password");
    // End of input tells the daemon that the password is complete.
    k.secrets.closeWriteChannel();
    if (!waitUntil([&] { return secretServiceOn(k.address) || k.secrets.state() != QProcess::Running; },
                   kStartMs) ||
        !secretServiceOn(k.address))
        return fail(k, QStringLiteral("gnome-keyring-daemon offered no secret service: ") +
                           QString::fromLocal8Bit(k.secrets.readAllStandardError()));
    return true;
}

} // namespace

bool PrivateKeyring::start() {
    Keyring& k = *keyring();
    // Only the first call starts anything. Later calls repeat its result, so a failed start is not
    // tried again.
    if (k.tried)
        return k.error.isEmpty();
    k.tried = true;
    if (!startBus(k))
        return false;
    qputenv("DBUS_SESSION_BUS_ADDRESS", k.address.toLocal8Bit());
    return startSecrets(k);
}

QString PrivateKeyring::errorText() {
    return keyring()->error;
}

QString PrivateKeyring::busAddress() {
    return keyring()->address;
}

} // namespace TamselTest
