#include "ProjectBackup.h"

#include "FunctionLibrary/PathFunctions.h"
#include "FunctionLibrary/TextFunctions.h"
#include "Platform/AnsiCodec.h"
#include "Platform/FileFailure.h"
#include "cvProj/ProjectConstants.h"

#include <QFile>
#include <QFileInfo>
#include <QtEndian>
#include <cerrno>
#include <cstdio>

namespace TamselProject {

namespace {

// Whether the file begins with the plain project header (its length, then its text).
bool isProjectFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray header = Platform::AnsiCodec::encode(cvProj::ProjectFile::Header);
    const QByteArray start = file.read(4 + header.size());
    if (start.size() != 4 + header.size())
        return false;
    return qFromLittleEndian<qint32>(start.constData()) == header.size() && start.mid(4) == header;
}

using Platform::FileFailure::Access;

// Replaces target by source in one step.
bool replaceFile(const QString& source, const QString& target) {
    return std::rename(QFile::encodeName(source).constData(), QFile::encodeName(target).constData()) == 0;
}

// A copy of source at target that is complete or not there at all; "" or why it failed.
QString copyFile(const QString& source, const QString& target) {
    const QString partial = target + QStringLiteral(".part");
    QFile::remove(partial);
    QFile original(source);
    errno = 0;
    if (!original.copy(partial))
        return Platform::FileFailure::lastReason(Access::Write, original.errorString());
    if (QFileInfo(partial).size() != QFileInfo(source).size()) {
        QFile::remove(partial);
        return QStringLiteral("The copy came out shorter than the file.");
    }
    errno = 0;
    if (!replaceFile(partial, target)) {
        const QString reason = Platform::FileFailure::reason(errno, Access::Write);
        QFile::remove(partial);
        return reason;
    }
    return QString();
}

} // namespace

ProjectBackup::ProjectBackup(const QString& projectFile)
    : m_file(projectFile), m_backup(backupPathFor(projectFile)) {}

QString ProjectBackup::backupPathFor(const QString& projectFile) {
    return FunctionLibrary::BuildPath(FunctionLibrary::GetParentFolderName(projectFile),
                                      FunctionLibrary::GetBaseName(projectFile) + QStringLiteral(".~ct"));
}

bool ProjectBackup::make() {
    m_hadFile = QFileInfo(m_file).isFile();
    if (!m_hadFile)
        return true;
    if (QFileInfo::exists(m_backup) && !isProjectFile(m_file))
        return true;
    const QString failure = copyFile(m_file, m_backup);
    m_made = failure.isEmpty();
    m_failure = m_made ? QString()
                       : QStringLiteral("The backup copy ") + FunctionLibrary::QuoteText(m_backup) +
                             QStringLiteral(" could not be made: ") + failure;
    return m_made;
}

void ProjectBackup::restore() {
    if (m_made)
        replaceFile(m_backup, m_file);
    else if (!m_hadFile)
        QFile::remove(m_file);
    m_made = false;
}

void ProjectBackup::discard() {
    QFile::remove(m_backup);
    m_made = false;
}

} // namespace TamselProject
