#pragma once

#include <QString>

namespace TamselCore {

// The program's own identity texts, as its version information gives them.
namespace AppInfo {

inline const QString ProductName = QStringLiteral("Corvana Tamsel");
inline const QString LegalCopyright = QStringLiteral("Copyright \u00A9 Corvana. All rights reserved.");
inline const QString Legalese = QStringLiteral(
    "This program is protected by copyright law. Copying or distributing it, or any part of it, "
    "without the permission of Corvana is not allowed.");
// The maker's web server, host of the online help and of the pages of the Help menu.
inline const QString MakerWebHost = QStringLiteral("www.corvana.com");
// The sender of the site's notification mails when the project has no author address.
inline const QString NotifySender = QStringLiteral("notify@corvana.com");
inline const QString OnlineHelpPage = QStringLiteral("/tamsel/client/support/help/index.asp");

} // namespace AppInfo

} // namespace TamselCore
