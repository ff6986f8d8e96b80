/*
 * Makes QtKeychain's asynchronous jobs look like plain calls. Read, Write and Remove each build a
 * job on the stack and hand it to one helper, which spins a local event loop until the job ends or
 * the time limit passes. Available() asks the session bus alone and starts no keychain job.
 */
#include "PasswordStore.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QEventLoop>
#include <QTimer>
#include <QUuid>
#include <qt6keychain/keychain.h>

namespace TamselPublishing::Transfer {

namespace {

const QString kSecretServiceName = QStringLiteral("org.freedesktop.secrets");
const QString kWalletServiceName = QStringLiteral("org.kde.kwalletd5");

// Runs the job and waits for its end; false when no answer came in time.
bool runKeychainJob(QKeychain::Job& job) {
    QEventLoop loop;
    QTimer limit;
    limit.setSingleShot(true);
    QObject::connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
    QObject::connect(&job, &QKeychain::Job::finished, &loop, &QEventLoop::quit);
    // Both the job's end and the time limit quit the loop; only this flag tells them apart.
    bool finished = false;
    QObject::connect(&job, &QKeychain::Job::finished, &loop, [&finished] { finished = true; });
    // The job lives on the caller's stack, so QtKeychain must not delete it when it finishes.
    job.setAutoDelete(false);
    job.start();
    limit.start(PasswordStore::AnswerWaitMs);
    // A job may finish inside start(). Its quit() then came before the loop ran, and exec() would
    // wait out the whole limit.
    if (!finished)
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    return finished;
}

// Whether a service of that name runs on the bus or would be started for a call.
bool serviceOnBus(QDBusConnectionInterface& bus, const QString& name) {
    if (bus.isServiceRegistered(name).value())
        return true;
    return bus.activatableServiceNames().value().contains(name);
}

} // namespace

const QString PasswordStore::Service = QStringLiteral("Tamsel FTP");

bool PasswordStore::Available(QString* why) {
    // A connection of its own, to the bus the environment names now.
    const QString address = qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS");
    // A random name keeps this connection apart from others in Qt's list, so closing it below
    // touches no one else's.
    const QString name = QStringLiteral("tamsel-secret-check-") + QUuid::createUuid().toString(QUuid::Id128);
    bool found = false;
    QString reason;
    {
        // Without an address this is an unconnected object, which the next test reports as no bus.
        QDBusConnection bus =
            address.isEmpty() ? QDBusConnection(name) : QDBusConnection::connectToBus(address, name);
        if (!bus.isConnected())
            reason = QStringLiteral("No desktop session bus (D-Bus) can be reached.");
        else if (QDBusConnectionInterface* services = bus.interface();
                 services &&
                 (serviceOnBus(*services, kSecretServiceName) || serviceOnBus(*services, kWalletServiceName)))
            found = true;
        else
            reason = QStringLiteral("No keyring (secret service) runs on this desktop.");
    }
    // Comes after the block, when the local connection object is gone.
    QDBusConnection::disconnectFromBus(name);
    if (why)
        *why = reason;
    return found;
}

std::optional<QString> PasswordStore::Read(const QString& key) {
    QKeychain::ReadPasswordJob job(Service);
    job.setKey(key);
    // No entry, a refusal and a timeout all give nothing; a stored empty password still gives a
    // value.
    if (!runKeychainJob(job) || job.error() != QKeychain::NoError)
        return std::nullopt;
    return job.textData();
}

bool PasswordStore::Write(const QString& key, const QString& password, QString* why) {
    QKeychain::WritePasswordJob job(Service);
    job.setKey(key);
    job.setTextData(password);
    const bool answered = runKeychainJob(job);
    if (answered && job.error() == QKeychain::NoError)
        return true;
    if (why)
        *why = answered ? job.errorString() : QStringLiteral("The keyring did not answer.");
    return false;
}

bool PasswordStore::Remove(const QString& key) {
    QKeychain::DeletePasswordJob job(Service);
    job.setKey(key);
    if (!runKeychainJob(job))
        return false;
    // A missing entry is a success, since nothing is kept under the key either way.
    return job.error() == QKeychain::NoError || job.error() == QKeychain::EntryNotFound;
}

} // namespace TamselPublishing::Transfer
