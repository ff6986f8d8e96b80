#include "FilePublish.h"

#include "FunctionLibrary/PathFunctions.h"
#include "core/ProfileFolders.h"
#include "cvProj/Project.h"

#include <QFileInfo>

namespace TamselMainWindow {

namespace {
// The hosting profile of the maker's trial hosting, in the provider folder.
const QString kTrialProfile = QStringLiteral("ZE7EC62F95CB411D3B8B81000985A259.cwh");
} // namespace

QString PublishFolderName(const QString& projectName) {
    QString name;
    for (const QChar c : projectName.toLower())
        name += c == QLatin1Char('/') || c == QLatin1Char('\\') || c.category() == QChar::Other_Control
                    ? QLatin1Char('_')
                    : c;
    name = name.trimmed();
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return QStringLiteral("project");
    return name;
}

bool TrialPublishAvailable(const cvProj::Project* project, const QString& whpFolder) {
    if (!project || !project->IsCreated())
        return false;
    // The program writes profiles into the user's own profile folder, and reads that one first.
    return QFileInfo(FunctionLibrary::BuildPath(whpFolder, kTrialProfile)).isFile() ||
           TamselCore::ProfileFolders::FindProfileFile(kTrialProfile).has_value();
}

} // namespace TamselMainWindow
