/*
 * Builds, moves and deletes the set of files that one publishing run produces, and adds two
 * helpers for attachments and folder paths. CreatePackage wraps buildPackage, whose steps report
 * trouble by throwing PackageFailure; the wrapper turns that into an error log entry and a return
 * value of -1. Each folder made for a package is noted in a set that lives as long as the program.
 * DeletePublishingPackage consults this set before it removes anything, so it acts only on
 * packages built earlier in the same run.
 */
#include "PublishingPackage.h"

#include "CrLf.h"
#include "FunctionLibrary/FileFunctions.h"
#include "FunctionLibrary/FolderFunctions.h"
#include "FunctionLibrary/FormatFunctions.h"
#include "FunctionLibrary/PathFunctions.h"
#include "FunctionLibrary/TextFileFunctions.h"
#include "FunctionLibrary/VersionFunctions.h"
#include "Platform/AnsiCodec.h"
#include "Platform/ComError.h"
#include "Platform/ErrorNumbers.h"
#include "Platform/OleDate.h"
#include "Platform/PrivateTempFolder.h"
#include "PublishingClock.h"
#include "core/CBrand.h"
#include "core/LogError.h"
#include "core/Settings.h"
#include "cvProj/Attachment.h"
#include "cvProj/Attachments.h"
#include "cvProj/Project.h"
#include "cvProj/WHPEvent.h"
#include "project/ErrorTrap.h"
#include "project/ProgramObjects.h"
#include "project/StatusBarHost.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryDir>

using cvProj::WHPEvent;
using TamselCore::CBrand;
using TamselCore::LogError;
using TamselCore::Settings;
using TamselProject::statusBarHost;
using TamselProject::TheProject;

namespace TamselPublishing::Transfer {

namespace {

const QString kCreateProcedure = QStringLiteral("AppMain.CreatePackage");
// "The publishing package could not be built."
constexpr qint32 PackageNotBuilt = Platform::ErrorNumbers::objectError(1018);

// Package folders made in this run; only these are ever deleted.
QSet<QString>& packageFolders() {
    // Built on the first call and kept until the program ends. The paths are stored as
    // QDir::cleanPath leaves them, so a lookup must clean its path in the same way or it finds
    // nothing.
    static QSet<QString> folders;
    return folders;
}

// A failure CreatePackage reports in the error log with what went wrong.
struct PackageFailure {
    // Goes to the error log only; the caller of CreatePackage sees just -1.
    QString reason;
};

// Compares with ASCII ranges, because QChar's own letter test would also accept letters such as
// "é". The GUID becomes part of the file names, so "/", "\" and "." must not pass.
bool isGuidCharacter(QChar c) {
    return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
           (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
           (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('-') ||
           c == QLatin1Char('{') || c == QLatin1Char('}');
}

// Looks at single characters, not at the shape of a GUID. An empty one passes too, and the base
// name then starts with "_".
void checkCustomerGuid(const QString& guid) {
    for (const QChar c : guid)
        if (!isGuidCharacter(c))
            throw PackageFailure{
                QStringLiteral("The customer GUID \"%1\" holds a character other than letters, "
                               "digits, \"-\", \"{\" and \"}\".")
                    .arg(guid)};
}

// A value on one log line: control characters (line breaks among them) become blanks.
QString logValue(const QString& value) {
    // Replaces one for one: a carriage return and line feed inside a value become two blanks.
    // Without this a value with a line break could start a key or a section of its own in the log.
    QString text = value;
    for (QChar& c : text)
        if (c.category() == QChar::Other_Control)
            c = QLatin1Char(' ');
    return text;
}

// Creates the folder and registers it in one place, so that a folder made here can later be
// deleted by DeletePublishingPackage.
QString makePackageFolder() {
    const QString privateFolder = Platform::privateTempFolder();
    if (privateFolder.isEmpty())
        throw PackageFailure{QStringLiteral("The program's temporary folder cannot be created.")};
    // QTemporaryDir replaces the X characters with random ones, which gives each package its own
    // folder even when two share a base name.
    QTemporaryDir folder(privateFolder + QStringLiteral("/package-XXXXXX"));
    if (!folder.isValid())
        throw PackageFailure{QStringLiteral("A package folder cannot be created in \"%1\": %2")
                                 .arg(privateFolder, folder.errorString())};
    // Without this the folder would be deleted as soon as the local object goes out of scope,
    // before buildPackage has written a file into it.
    folder.setAutoRemove(false);
    const QString path = QDir::cleanPath(folder.path());
    packageFolders().insert(path);
    return path;
}

// Compares against midnight at the start of today, in days as OLE dates count them. With today at
// 45000, a PublishOn of 45000 gives "(none)" and one of 45001 gives its date.
QString postDatedText(const WHPEvent& record, const QDateTime& now) {
    const double today = Platform::OleDate::fromDateTime(QDateTime(now.date(), QTime(0, 0)));
    if (today < static_cast<double>(record.PublishOn()))
        return FunctionLibrary::FormatDateByName(static_cast<double>(record.PublishOn()), 1);
    return QStringLiteral("(none)");
}

// Returns the lines unjoined, so that checkAnsi can name the one line that fails. Their order is
// the layout of the log: a key belongs to the section heading above it.
QStringList logLines(const WHPEvent& record, const QDateTime& now) {
    const Settings& settings = Settings::instance();
    cvProj::Project& project = TheProject();
    // Serves the size line only. A missing file counts as size 0 here and is refused later by
    // copyProjectFile.
    const QFileInfo projectFile(settings.ProjectFilename);
    // Cleans the value alone; the keys are literals from this function.
    const auto line = [](const QString& key, const QString& value) { return key + logValue(value); };
    return {
        line(QStringLiteral("; Publishing log file for "), CBrand::instance().FormCaption()),
        QStringLiteral("[Publishing]"),
        line(QStringLiteral("WHP GUID="), record.WHPGUID()),
        line(QStringLiteral("WHP customer GUID="), record.WHPCustomerGUID()),
        line(QStringLiteral("plan="), record.Plan()),
        line(QStringLiteral("published Web URL="),
             record.PublishedFTPURL() + QLatin1Char('/') + record.PublishedWebURL()),
        line(QStringLiteral("user="), settings.UserName()),
        line(QStringLiteral("user email="), settings.UserEmail),
        line(QStringLiteral("computer user="), record.ComputerUser()),
        line(QStringLiteral("published date="), FunctionLibrary::FormatDateByName(record.Published(), 0)),
        line(QStringLiteral("post-dated date="), postDatedText(record, now)),
        line(QStringLiteral("app version="), FunctionLibrary::GetAppVersionText()),
        QString(),
        QStringLiteral("[Project]"),
        line(QStringLiteral("guid="), project.Guid()),
        line(QStringLiteral("name="), project.Name()),
        line(QStringLiteral("author name="), project.AuthorName()),
        line(QStringLiteral("author email="), project.AuthorEMail()),
        line(QStringLiteral("company name="), project.CompanyName()),
        line(QStringLiteral("pages="), QString::number(record.ProjectPages())),
        line(QStringLiteral("size="), QString::number(projectFile.exists() ? projectFile.size() : 0)),
        line(QStringLiteral("filename="), settings.ProjectFilename),
    };
}

// Text the Windows-1252 code page cannot hold is never written with replacement characters.
void checkAnsi(const QStringList& lines) {
    // Encodes and decodes each line and compares the result with the original: "€" survives the
    // round trip, "Ω" does not.
    for (const QString& text : lines)
        if (Platform::AnsiCodec::decode(Platform::AnsiCodec::encode(text)) != text)
            throw PackageFailure{
                QStringLiteral(
                    "The publishing log line \"%1\" holds characters the Windows-1252 code page cannot hold.")
                    .arg(text)};
}

// Turns an error code into an exception, so that buildPackage stops at the first file that fails.
void writeText(const QString& text, const QString& path) {
    if (const qint32 error = FunctionLibrary::WriteTextFile(text, path, false))
        throw PackageFailure{QStringLiteral("\"%1\" cannot be written (error %2).").arg(path).arg(error)};
}

// Copies the file on disk that the settings name, so project changes not yet saved are not in the
// package.
void copyProjectFile(const QString& target) {
    const QString source = Settings::instance().ProjectFilename;
    if (source.isEmpty() || !QFileInfo(source).isFile())
        throw PackageFailure{QStringLiteral("The project file \"%1\" does not exist.").arg(source)};
    if (const qint32 error = FunctionLibrary::CopyFileTo(source, target))
        throw PackageFailure{
            QStringLiteral("The project file cannot be copied to \"%1\" (error %2).").arg(target).arg(error)};
}

// The GUID and the log text are checked before the folder is made, so a refusal there leaves
// nothing on disk and the three path arguments as the caller passed them.
void buildPackage(const WHPEvent& record, QString& projectPath, QString& logPath, QString& endPath) {
    statusBarHost().SetStatusText(QStringLiteral("Preparing publishing package..."), 0);
    // Read once, so that the file names and the post-dated line rest on the same moment.
    const QDateTime now = PublishingNow();
    checkCustomerGuid(record.WHPCustomerGUID());
    // The stamp has twelve digits, two each from year to second. Two packages of one customer made
    // within the same second therefore get equal base names and differ only in their folders.
    const QString baseName =
        record.WHPCustomerGUID() + QLatin1Char('_') + now.toString(QStringLiteral("yyMMddHHmmss"));
    const QStringList lines = logLines(record, now);
    checkAnsi(lines);
    const QString folder = makePackageFolder();
    // All three paths are set before the first file is written. If a later step fails, the caller
    // still holds a project path with which DeletePublishingPackage finds the folder.
    projectPath = folder + QLatin1Char('/') + baseName + QStringLiteral(".ctp");
    logPath = folder + QLatin1Char('/') + baseName + QStringLiteral(".log");
    endPath = folder + QLatin1Char('/') + baseName + QStringLiteral(".end");
    copyProjectFile(projectPath);
    // WriteTextFile ends the text with one more line break: the log ends with an empty line.
    writeText(lines.join(kCrLf), logPath);
    // Written last, so the end marker exists only when the project copy and the log were written
    // without an error.
    writeText(QStringLiteral("End of publishing package ") + baseName, endPath);
}

} // namespace

// Reports these failures through the return value instead of letting them out. It does not remove
// a folder already made; that is left to DeletePublishingPackage.
qint32 CreatePackage(const WHPEvent& record, QString& szProjectPath, QString& szLogPath, QString& szEndPath) {
    try {
        buildPackage(record, szProjectPath, szLogPath, szEndPath);
        return 0;
    } catch (const PackageFailure& failure) {
        // PackageFailure has no base class, so the std::exception handler further down would not
        // catch it.
        LogError(PackageNotBuilt, kCreateProcedure, failure.reason);
        return -1;
    } catch (const Platform::ComError& error) {
        // The log gets the error's own number, while the caller still gets -1.
        LogError(error.number(), kCreateProcedure, error.reason());
        return -1;
    } catch (const std::exception&) {
        LogError(PackageNotBuilt, kCreateProcedure, QString());
        return -1;
    }
}

// Files that are empty paths or not on disk are skipped without counting as failures, so 0 can
// also mean that there was nothing to move.
qint32 CopyPublishingPackage(const QString& szFolder, const QString& szProjectPath, const QString& szLogPath,
                             const QString& szEndPath) {
    if (!QFileInfo(szFolder).isDir())
        return -1;
    // Declared outside the trapped block because the sum is read after it; an error number from
    // the trap takes precedence over the sum.
    qint32 result = 0;
    const qint32 error = TamselProject::trapErrors(QStringLiteral("AppMain.CopyPublishingPackage"), [&] {
        statusBarHost().SetStatusText(QStringLiteral("Copying publishing package..."), 0);
        for (const QString& file : {szProjectPath, szLogPath, szEndPath})
            if (!file.isEmpty() && QFileInfo(file).isFile())
                result += FunctionLibrary::MoveFile(file, szFolder);
    });
    return error != 0 ? error : result;
}

void DeletePublishingPackage(const QString& szProjectPath) {
    // Brought into the same absolute, cleaned form in which makePackageFolder stored the path.
    const QString folder = QDir::cleanPath(QFileInfo(szProjectPath).absolutePath());
    if (!packageFolders().contains(folder))
        return;
    // The entry is dropped only once the folder is really gone, so after a failed deletion another
    // call can try again.
    FunctionLibrary::DeleteFolder(folder);
    if (!QFileInfo::exists(folder))
        packageFolders().remove(folder);
}

void RemoveAttachmentsOfMode(qint32 mode) {
    const std::shared_ptr<cvProj::Attachments> attachments = TheProject().Attachments();
    // Indexes start at 1. Counting down keeps the indexes still to be visited valid, since a
    // removal moves only the items behind it.
    for (qint32 i = attachments->Count(); i >= 1; --i)
        if (const auto item = attachments->Item(i); item && item->Mode() == mode)
            attachments->Remove(i);
}

// With style 2, "sites\a/" and "/b//c" are cut into "sites", "a", "b" and "c" and give
// "/sites/a/b/c". Other styles give "sites/a/b/c": leading slashes of the input are not kept.
QString GetRelativeFolder(const QString& szFirst, const QString& szSecond, qint32 style) {
    QString result;
    for (const QString& path : {szFirst, szSecond}) {
        QString slashes = path;
        slashes.replace(QLatin1Char('\\'), QLatin1Char('/'));
        for (const QString& piece : slashes.split(QLatin1Char('/'), Qt::SkipEmptyParts))
            result += piece + QLatin1Char('/');
    }
    if (result.endsWith(QLatin1Char('/')))
        result.chop(1);
    // Two empty paths give an empty result even in style 2, not "/".
    if (style == 2 && !result.isEmpty())
        result.prepend(QLatin1Char('/'));
    return result;
}

} // namespace TamselPublishing::Transfer
