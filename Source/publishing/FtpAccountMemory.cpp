/*
 * Keeps one FTP account per project in the current user's registry, under a key named by the
 * project's GUID. Both functions find the key through accountKey and pass the password through the
 * same cipher, stored as hex text. The cipher key comes from the settings, so the same
 * CustomerRecordKey must be in place when a password is read back.
 */
#include "FtpAccountMemory.h"

#include "FunctionLibrary/RegistryFunctions.h"
#include "Platform/AnsiCodec.h"
#include "core/Settings.h"
#include "core/SettingsValues.h"
#include "cvSupp/Cryptor.h"

namespace TamselPublishing {

namespace {

using namespace FunctionLibrary;

const QString kHost = QStringLiteral("Host");
const QString kUser = QStringLiteral("User");
const QString kFolder = QStringLiteral("Folder");
const QString kPassword = QStringLiteral("Password");

std::optional<QString> accountKey(const QString& projectGuid) {
    // An empty GUID would name the parent key shared by the projects, and a backslash would lead
    // into a deeper subkey.
    if (projectGuid.isEmpty() || projectGuid.contains(QLatin1Char('\\')))
        return std::nullopt;
    return TamselCore::SettingsKey::Root + QStringLiteral("\\FTP\\") + projectGuid;
}

// The cipher is its own inverse: the same call enciphers and deciphers.
QByteArray transformAccountBytes(QByteArray bytes) {
    cvSupp::Cryptor cryptor;
    cryptor.transformBytes(Platform::AnsiCodec::encode(TamselCore::Settings::instance().CustomerRecordKey),
                           bytes);
    return bytes;
}

QString storedText(const QString& key, const QString& name) {
    return RegReadValue(HKEY_CURRENT_USER, key, name).toString();
}

} // namespace

std::optional<FtpAccount> RecallFtpAccount(const QString& projectGuid) {
    const std::optional<QString> key = accountKey(projectGuid);
    if (!key)
        return std::nullopt;
    FtpAccount account;
    account.host = storedText(*key, kHost);
    account.user = storedText(*key, kUser);
    // The host decides whether an account is remembered at all; without one the other values are
    // ignored.
    if (account.host.isEmpty())
        return std::nullopt;
    account.folder = storedText(*key, kFolder);
    // Enciphered bytes may not form valid text, hence the hex: bytes 0F A0 are stored as "0fa0". A
    // missing value decodes to nothing, which reads as a password not kept.
    const QByteArray stored = QByteArray::fromHex(storedText(*key, kPassword).toLatin1());
    account.keepPassword = !stored.isEmpty();
    if (account.keepPassword)
        account.password = QString::fromUtf8(transformAccountBytes(stored));
    return account;
}

void RememberFtpAccount(const QString& projectGuid, const FtpAccount& account) {
    const std::optional<QString> key = accountKey(projectGuid);
    // If the key cannot be created, nothing is written and the caller is not told.
    if (!key || RegCreateKeyPath(HKEY_CURRENT_USER, *key) != ERROR_SUCCESS)
        return;
    RegWriteValue(HKEY_CURRENT_USER, *key, kHost, account.host, REG_SZ);
    RegWriteValue(HKEY_CURRENT_USER, *key, kUser, account.user, REG_SZ);
    RegWriteValue(HKEY_CURRENT_USER, *key, kFolder, account.folder, REG_SZ);
    // When no password is to be kept, an earlier one is deleted; left in place, it would turn
    // keepPassword on again at the next recall.
    if (account.keepPassword && !account.password.isEmpty())
        RegWriteValue(HKEY_CURRENT_USER, *key, kPassword,
                      QString::fromLatin1(transformAccountBytes(account.password.toUtf8()).toHex()), REG_SZ);
    else
        RegDeleteValueName(HKEY_CURRENT_USER, *key, kPassword);
}

} // namespace TamselPublishing
