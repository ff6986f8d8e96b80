/*
 * Loads a provider profile by GUID and keeps track of the logo file that the load wrote. The path
 * in writtenLogo() links the two functions: each load deletes the previous logo and then records
 * its own.
 */
#include "ProviderProfile.h"

#include "Platform/PathConfinement.h"
#include "Platform/PrivateTempFolder.h"
#include "ProgramObjects.h"
#include "core/ProfileFolders.h"
#include "cvWHP/WHP.h"

#include <QFile>

namespace TamselProject {

namespace ProfileFolders = TamselCore::ProfileFolders;

namespace {

QString& writtenLogo() {
    static QString path;
    return path;
}

} // namespace

void DeleteProviderLogo() {
    const QString logo = writtenLogo();
    // Forgotten before the file is removed, so a second call does nothing.
    writtenLogo().clear();
    const QString folder = Platform::privateTempFolder();
    if (!logo.isEmpty() && !folder.isEmpty() && Platform::isInside(folder, logo))
        QFile::remove(logo);
}

qint32 LoadWHPProfile(const QString& szGuid) {
    if (szGuid.isEmpty())
        return -1;
    // The GUID names a file in a profile folder and nothing else; the user's copy comes first.
    const auto path = ProfileFolders::FindProfileFile(szGuid + QStringLiteral(".cwh"));
    if (!path)
        return -1;
    // Comes after the lookup, so a GUID without a profile leaves the current logo in place.
    DeleteProviderLogo();
    cvWHP::WHP& whp = TheWHP();
    whp.setSaveLogo(true);
    const qint32 result = whp.Load(*path);
    // Recorded whatever the result, since a failed load may still name a logo.
    writtenLogo() = whp.LogoFilename();
    return result;
}

} // namespace TamselProject
