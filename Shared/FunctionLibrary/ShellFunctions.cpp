#include "ShellFunctions.h"

#include "FileFunctions.h"
#include "FolderFunctions.h"
#include "Platform/Ui/ModalDialogs.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUrl>

namespace FunctionLibrary {

namespace {

// Results of opening a document, as the shell gives them.
constexpr qint32 kOpened = 42;
constexpr qint32 kFileNotFound = 2;
constexpr qint32 kNoAssociation = 31;

// An address with a scheme of two or more letters ("http://", "mailto:"); "C:\a" is a path.
bool isAddress(const QString& text) {
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]+:"));
    return scheme.match(text).hasMatch();
}

} // namespace

qint32 OpenDocument(QWidget* owner, const QString& fileOrUrl, qint32 showCommand) {
    Q_UNUSED(owner);
    Q_UNUSED(showCommand);
    const QString target = fileOrUrl.trimmed();
    if (target.isEmpty())
        return kFileNotFound;
    QUrl url;
    if (isAddress(target)) {
        url = QUrl(target, QUrl::TolerantMode);
    } else {
        if (!QFileInfo::exists(target))
            return kFileNotFound;
        url = QUrl::fromLocalFile(QFileInfo(target).absoluteFilePath());
    }
    if (!url.isValid())
        return kFileNotFound;
    return QDesktopServices::openUrl(url) ? kOpened : kNoAssociation;
}

QString BrowseForFolder(QWidget* owner, const QString& title, const QString& startFolder) {
    const QString chosen = Platform::Ui::getExistingDirectory(title, startFolder, owner);
    return FolderExists(chosen) ? chosen : QString();
}

} // namespace FunctionLibrary
