#pragma once

#include <QString>

namespace TamselPublishing::Web {

class CCustRequest;

// The result GetCustomerRecord gives in versionResult when the server has a newer profile.
inline constexpr qint32 NewerProfileAvailable = static_cast<qint32>(0x800403F7u);

// Runs the record request on record and, when it succeeded with a customer GUID, stores the
// provider's name and that GUID, enciphered, under the provider's key ("...\WHP\<profile
// GUID>"). When the address holds "whp=" (any case) and the server reports a profile version,
// versionResult becomes the comparison of the server's version with the loaded profile's
// (1 newer, 0 equal, -1 older, -2 other number of parts), with NewerProfileAvailable for 1;
// otherwise versionResult keeps its value. Returns the request's error number, 0 on success.
qint32 GetCustomerRecord(const QString& url, qint32& versionResult, CCustRequest& record);

// The stored customer GUID of the provider, deciphered, or "".
QString GetCustomerGUID(const QString& profileGuid);

} // namespace TamselPublishing::Web
