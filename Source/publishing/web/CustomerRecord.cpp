/*
 * Fetches the customer's record and keeps the customer's GUID in the user's registry for later.
 * GetCustomerRecord lets the CCustRequest do the transfer, stores the enciphered provider name and
 * customer GUID under a key named after the provider profile's GUID, and then compares versions.
 * GetCustomerGUID reads the GUID back, so both depend on the same key path and on an unchanged
 * Settings::CustomerRecordKey.
 */
#include "CustomerRecord.h"

#include "CCustRequest.h"
#include "FunctionLibrary/RegistryFunctions.h"
#include "FunctionLibrary/VersionFunctions.h"
#include "Platform/AnsiCodec.h"
#include "core/Settings.h"
#include "core/SettingsValues.h"
#include "cvSupp/Cryptor.h"
#include "cvWHP/WHP.h"
#include "project/ProgramObjects.h"

namespace TamselPublishing::Web {

using TamselCore::Settings;
using TamselProject::TheWHP;
namespace SettingsKey = TamselCore::SettingsKey;

namespace {

const QString kCustomerGuid = QStringLiteral("Customer GUID");
const QString kProviderName = QStringLiteral("WHP Name");

// A GUID is one key name; one with a key separator names no provider.
bool isKeyName(const QString& profileGuid) {
    return !profileGuid.isEmpty() && !profileGuid.contains(QLatin1Char('\\'));
}

QString providerKey(const QString& profileGuid) {
    return SettingsKey::WHP + QLatin1Char('\\') + profileGuid;
}

// The cipher is its own inverse: the same call enciphers and deciphers. The enciphered text
// keeps one character per byte, zero bytes included, so it is stored whole.
QString transformRecordText(const QString& text) {
    const QByteArray bytes = Platform::AnsiCodec::encode(text);
    cvSupp::Cryptor cryptor;
    return cryptor.TransformString(Platform::AnsiCodec::encode(Settings::instance().CustomerRecordKey),
                                   bytes.constData(), static_cast<qint32>(bytes.size()));
}

// versionResult is left alone when the address has no "whp=" or the reply no version, so the
// caller must set it beforehand. A comparison result of 1 becomes NewerProfileAvailable; other
// results pass unchanged.
void checkVersion(const QString& url, const CCustRequest& record, qint32& versionResult) {
    if (!url.contains(QLatin1String("whp="), Qt::CaseInsensitive) || record.WhpVersion().isEmpty())
        return;
    const cvWHP::WHP& whp = TheWHP();
    const QString local =
        QStringLiteral("%1.%2.%3").arg(whp.VersionMajor()).arg(whp.VersionMinor()).arg(whp.VersionRevision());
    versionResult = FunctionLibrary::CompareVersions(record.WhpVersion(), local);
    if (versionResult == 1)
        versionResult = NewerProfileAvailable;
}

} // namespace

qint32 GetCustomerRecord(const QString& url, qint32& versionResult, CCustRequest& record) {
    const qint32 result = record.GetCustomerRecordHttp(url);
    // A failed request leaves the registry and versionResult as they were.
    if (result != 0)
        return result;
    const cvWHP::WHP& whp = TheWHP();
    // Two GUIDs are in play: the profile's names the registry key, the customer's is a value
    // stored in it. Without either, nothing is written, but the version is still compared.
    if (!record.Guid().isEmpty() && isKeyName(whp.Guid())) {
        using namespace FunctionLibrary;
        const QString key = providerKey(whp.Guid());
        RegCreateKeyPath(HKEY_CURRENT_USER, key);
        RegWriteValue(HKEY_CURRENT_USER, key, kProviderName, transformRecordText(whp.Name()), REG_SZ);
        RegWriteValue(HKEY_CURRENT_USER, key, kCustomerGuid, transformRecordText(record.Guid()), REG_SZ);
    }
    checkVersion(url, record, versionResult);
    return 0;
}

QString GetCustomerGUID(const QString& profileGuid) {
    if (!isKeyName(profileGuid))
        return QString();
    const QString stored = FunctionLibrary::RegReadValue(FunctionLibrary::HKEY_CURRENT_USER,
                                                         providerKey(profileGuid), kCustomerGuid)
                               .toString();
    // When nothing is stored, the empty text is returned without running the cipher.
    return stored.isEmpty() ? QString() : transformRecordText(stored);
}

} // namespace TamselPublishing::Web
