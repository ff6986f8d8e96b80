#include "ProviderProfile.h"

#include "FunctionLibrary/FileFunctions.h"
#include "FunctionLibrary/PathFunctions.h"
#include "Platform/PathConfinement.h"
#include "Platform/PrivateTempFolder.h"
#include "ProgramObjects.h"
#include "core/Settings.h"
#include "cvWHP/WHP.h"

#include <QFile>

namespace TamselProject {

using TamselCore::Settings;

namespace {

QString& writtenLogo() {
    static QString path;
    return path;
}

} // namespace

void DeleteProviderLogo() {
    const QString logo = writtenLogo();
    writtenLogo().clear();
    const QString folder = Platform::privateTempFolder();
    if (!logo.isEmpty() && !folder.isEmpty() && Platform::isInside(folder, logo))
        QFile::remove(logo);
}

qint32 LoadWHPProfile(const QString& szGuid) {
    if (szGuid.isEmpty())
        return -1;
    // The GUID names a file in the profile folder and nothing else.
    const auto path = Platform::confinedJoin(Settings::instance().WHPFolder, szGuid + QStringLiteral(".cwh"));
    if (!path || szGuid.contains(QLatin1Char('/')) || szGuid.contains(QLatin1Char('\\')) ||
        !FunctionLibrary::FileExists(*path))
        return -1;
    DeleteProviderLogo();
    cvWHP::WHP& whp = TheWHP();
    whp.setSaveLogo(true);
    const qint32 result = whp.Load(*path);
    writtenLogo() = whp.LogoFilename();
    return result;
}

} // namespace TamselProject
