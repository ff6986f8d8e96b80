#include "FtpAccountMemory.h"

#include "PasswordStore.h"

#include "FunctionLibrary/RegistryFunctions.h"
#include "Platform/AnsiCodec.h"
#include "core/Settings.h"
#include "core/SettingsValues.h"
#include "cvSupp/Cryptor.h"

namespace TamselPublishing::Transfer {

namespace {

using namespace FunctionLibrary;

const QString kHost = QStringLiteral("Host");
const QString kUser = QStringLiteral("User");
const QString kFolder = QStringLiteral("Folder");
// Where an earlier version kept the password, enciphered.
const QString kOldPassword = QStringLiteral("Password");

std::optional<QString> accountKey(const QString& projectGuid) {
    if (projectGuid.isEmpty() || projectGuid.contains(QLatin1Char('\\')))
        return std::nullopt;
    return TamselCore::SettingsKey::Root + QStringLiteral("\\FTP\\") + projectGuid;
}

QString storedText(const QString& key, const QString& name) {
    return RegReadValue(HKEY_CURRENT_USER, key, name).toString();
}

// The password as an earlier version kept it: the program's string cipher with the registry-value
// key of the settings (its own inverse), as hexadecimal digits; "" for none.
QString oldStylePassword(const QString& key) {
    QByteArray bytes = QByteArray::fromHex(storedText(key, kOldPassword).toLatin1());
    if (bytes.isEmpty())
        return QString();
    cvSupp::Cryptor cryptor;
    cryptor.transformBytes(Platform::AnsiCodec::encode(TamselCore::Settings::instance().CustomerRecordKey),
                           bytes);
    return QString::fromUtf8(bytes);
}

// A password kept in the settings goes into the keyring, unless the keyring has one for the project
// already, and leaves the settings once the keyring holds it.
void movePasswordIntoKeyring(const QString& key, const QString& projectGuid) {
    const QString old = oldStylePassword(key);
    if (old.isEmpty()) {
        RegDeleteValueName(HKEY_CURRENT_USER, key, kOldPassword);
        return;
    }
    if (PasswordStore::Read(projectGuid) || PasswordStore::Write(projectGuid, old))
        RegDeleteValueName(HKEY_CURRENT_USER, key, kOldPassword);
}

} // namespace

std::optional<FtpAccount> RecallFtpAccount(const QString& projectGuid) {
    const std::optional<QString> key = accountKey(projectGuid);
    if (!key)
        return std::nullopt;
    FtpAccount account;
    account.host = storedText(*key, kHost);
    account.user = storedText(*key, kUser);
    if (account.host.isEmpty())
        return std::nullopt;
    account.folder = storedText(*key, kFolder);
    if (!PasswordStore::Available())
        return account;
    if (!storedText(*key, kOldPassword).isEmpty())
        movePasswordIntoKeyring(*key, projectGuid);
    account.password = PasswordStore::Read(projectGuid).value_or(QString());
    account.keepPassword = !account.password.isEmpty();
    return account;
}

bool RememberFtpAccount(const QString& projectGuid, const FtpAccount& account, QString* why) {
    const std::optional<QString> key = accountKey(projectGuid);
    if (!key || RegCreateKeyPath(HKEY_CURRENT_USER, *key) != ERROR_SUCCESS)
        return true;
    RegWriteValue(HKEY_CURRENT_USER, *key, kHost, account.host, REG_SZ);
    RegWriteValue(HKEY_CURRENT_USER, *key, kUser, account.user, REG_SZ);
    RegWriteValue(HKEY_CURRENT_USER, *key, kFolder, account.folder, REG_SZ);
    if (!PasswordStore::Available())
        return true;
    const bool kept = account.keepPassword && !account.password.isEmpty()
                          ? PasswordStore::Write(projectGuid, account.password, why)
                          : PasswordStore::Remove(projectGuid);
    // From now on the keyring keeps the password, or nothing does.
    if (kept)
        RegDeleteValueName(HKEY_CURRENT_USER, *key, kOldPassword);
    return kept || !account.keepPassword;
}

} // namespace TamselPublishing::Transfer
