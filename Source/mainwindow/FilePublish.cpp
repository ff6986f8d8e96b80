/*
 * Publishes a project's site as plain files into a folder the user picks, and tells whether trial
 * publishing can be offered. PublishAsHTML derives the target from the chosen folder and the
 * cleaned project name, stops when pages are unwritten, and asks before mixing with files already
 * there. copySite then does the copying and hands back its reason in words, which ends up as the
 * detail of the closing message.
 */
#include "FilePublish.h"

#include "FunctionLibrary/FileFunctions.h"
#include "FunctionLibrary/FolderFunctions.h"
#include "FunctionLibrary/PathFunctions.h"
#include "FunctionLibrary/ShellFunctions.h"
#include "FunctionLibrary/TextFunctions.h"
#include "Platform/ComError.h"
#include "Platform/Ui/ModalDialogs.h"
#include "core/ProfileFolders.h"
#include "cvProj/Project.h"
#include "cvProj/SiteFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace TamselMainWindow {

namespace {
// The hosting profile of the maker's trial hosting, in the provider folder.
const QString kTrialProfile = TamselCore::ProfileFolders::TrialProfileGuid + QStringLiteral(".cwh");
const QString kTitle = QStringLiteral("Publish as HTML");

// The platform may name a documents folder that does not exist, or none; the home folder is the
// starting place then.
QString documentsFolder() {
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return QFileInfo(documents).isDir() ? documents : QDir::homePath();
}

// Subfolders and hidden entries count as files here. A folder that does not exist yet gives false,
// so publishing into a new folder asks nothing.
bool holdsFiles(const QString& folder) {
    return QFileInfo(folder).isDir() &&
           !QDir(folder).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
}

// Copies the site into the folder; false with the reason when something could not be written.
bool copySite(cvProj::Project& project, const QString& target, QString& why) {
    if (!QFileInfo(target).isDir())
        FunctionLibrary::CreateFolderIfMissing(target);
    // Whether the folder is there now decides, not the outcome of the call that creates it.
    if (!QFileInfo(target).isDir()) {
        why = QStringLiteral("The folder could not be created.");
        return false;
    }
    // The first failure ends the copying; files copied before it stay in the target.
    for (const cvProj::SiteFile& file : cvProj::SiteFiles::List(project)) {
        const QString destination = target + QLatin1Char('/') + file.sitePath;
        const QString folder = QFileInfo(destination).path();
        // A site path may lead through subfolders, so the file's own folder has to exist before
        // the copy. mkpath also succeeds when the folder is already there.
        if (!QDir().mkpath(folder) || !QFileInfo(folder).isDir()) {
            why = QStringLiteral("The folder %1 could not be created.").arg(QDir::toNativeSeparators(folder));
            return false;
        }
        // Zero means the file was copied; any other value goes into the message as the error
        // number.
        if (const qint32 error = FunctionLibrary::CopyFileTo(file.localPath, destination)) {
            why = QStringLiteral("%1 could not be written (error %2).")
                      .arg(QDir::toNativeSeparators(destination))
                      .arg(error);
            return false;
        }
    }
    return true;
}

} // namespace

// Replacing comes before trimming: "a/b" becomes "a_b", and a trailing tab becomes "_" and is
// kept, while trailing spaces go. The tests for "", "." and ".." come last, so " .. " also ends as
// "project".
QString PublishFolderName(const QString& projectName) {
    QString name;
    for (const QChar c : projectName)
        name += c == QLatin1Char('/') || c == QLatin1Char('\\') || c.category() == QChar::Other_Control
                    ? QLatin1Char('_')
                    : c;
    name = name.trimmed();
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return QStringLiteral("project");
    return name;
}

void PublishAsHTML(QWidget* owner, cvProj::Project& project, const QStringList& unwritten) {
    using namespace Platform::Ui;
    const QString chosen = FunctionLibrary::BrowseForFolder(
        owner, QStringLiteral("Select the folder to publish the HTML to..."), documentsFolder());
    if (chosen.isEmpty())
        return;
    const QString target = FunctionLibrary::BuildPath(chosen, PublishFolderName(project.Name()));
    const QString shown = QDir::toNativeSeparators(target);
    // Leaving here, before copySite, means that a project with unwritten pages is not published in
    // part.
    if (!unwritten.isEmpty()) {
        msgBoxWithDetail(QStringLiteral("The project could not be published as HTML."),
                         unwritten.join(QStringLiteral("\n")), vbExclamation, kTitle, owner);
        return;
    }
    // The question appears only for a folder with content; No is the default button, and any
    // answer but Yes leaves without copying.
    if (holdsFiles(target) &&
        msgBox(
            QStringLiteral("The folder ") + FunctionLibrary::QuoteText(shown) +
                QStringLiteral(" already holds files. Files of the same names will be replaced by the "
                               "project's; the others stay.\r\n\r\nDo you want to publish into this folder?"),
            vbYesNo | vbQuestion | vbDefaultButton2, kTitle, owner) != vbYes)
        return;
    QString why;
    bool copied = false;
    // An error raised while the site is listed or copied leaves copied false, so it is told in the
    // same message as a failure that copySite returns.
    try {
        copied = copySite(project, target, why);
    } catch (const Platform::ComError& error) {
        why = error.reason().isEmpty() ? error.description() : error.reason();
    }
    if (copied) {
        msgBox(QStringLiteral("The project has been successfully published as HTML to folder:\r\n\r\n") +
                   shown,
               vbInformation, kTitle, owner);
        return;
    }
    msgBoxWithDetail(
        QStringLiteral("The project could not be published as HTML.\r\n\r\nPlease try again.\r\n\r\n") +
            shown,
        why, vbInformation, kTitle, owner);
}

// The null test has to come first, since IsCreated is called on the project.
bool TrialPublishAvailable(const cvProj::Project* project, const QString& whpFolder) {
    if (!project || !project->IsCreated())
        return false;
    // The program writes profiles into the user's own profile folder, and reads that one first.
    return QFileInfo(FunctionLibrary::BuildPath(whpFolder, kTrialProfile)).isFile() ||
           TamselCore::ProfileFolders::FindProfileFile(kTrialProfile).has_value();
}

} // namespace TamselMainWindow
