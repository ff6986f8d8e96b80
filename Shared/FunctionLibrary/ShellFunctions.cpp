#include "ShellFunctions.h"

#include "FileFunctions.h"
#include "FolderFunctions.h"
#include "Platform/DetachedProcess.h"
#include "Platform/Ui/ModalDialogs.h"
#include "Platform/Ui/WaitCursor.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QEventLoop>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTimer>
#include <QUrl>
#include <memory>

namespace FunctionLibrary {

namespace {

// The result of a document handed to a program, as the shell gives it.
constexpr qint32 kOpened = 42;

// How long an opener has to fail before it counts as having found its program. A failing opener
// ends within a fraction of a second; one that started a browser may stay until the browser ends.
int& openerWait() {
    static int wait = DefaultOpenerWaitMs;
    return wait;
}

// An address with a scheme of two or more letters ("http://", "mailto:"); "C:\a" is a path.
bool isAddress(const QString& text) {
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]+:"));
    return scheme.match(text).hasMatch();
}

DocumentOpener& installedOpener() {
    static DocumentOpener opener;
    return opener;
}

} // namespace

qint32 OpenDocument(QWidget* owner, const QString& fileOrUrl, qint32 showCommand) {
    Q_UNUSED(owner);
    Q_UNUSED(showCommand);
    const QString target = fileOrUrl.trimmed();
    if (target.isEmpty())
        return DocumentNotFound;
    QUrl url;
    if (isAddress(target)) {
        url = QUrl(target, QUrl::TolerantMode);
    } else {
        if (!QFileInfo::exists(target))
            return DocumentNotFound;
        url = QUrl::fromLocalFile(QFileInfo(target).absoluteFilePath());
    }
    if (!url.isValid())
        return DocumentNotFound;
    if (const DocumentOpener opener = installedOpener())
        return opener(url);
    return QDesktopServices::openUrl(url) ? kOpened : NoProgramForDocument;
}

void SetDocumentOpener(DocumentOpener opener) {
    installedOpener() = std::move(opener);
}

void SetOpenerWait(int milliseconds) {
    openerWait() = milliseconds;
}

OpenerOutcome RunOpener(const QString& program, const QStringList& arguments) {
    auto opener = std::make_unique<Platform::DetachedProcess>();
    {
        Platform::Ui::WaitCursor busy;
        if (!opener->start(program, arguments))
            return OpenerOutcome::NotStarted;
        QEventLoop verdict;
        QObject::connect(opener.get(), &Platform::DetachedProcess::ended, &verdict, &QEventLoop::quit);
        if (openerWait() >= 0)
            QTimer::singleShot(openerWait(), &verdict, &QEventLoop::quit);
        if (opener->running())
            verdict.exec(QEventLoop::ExcludeUserInputEvents);
    }
    if (!opener->running())
        return opener->endedWell() ? OpenerOutcome::Opened : OpenerOutcome::Failed;
    // Let go: watched only so that it is reaped once it ends, and never stopped, also not when
    // this program ends.
    Platform::DetachedProcess* running = opener.release();
    running->setParent(QCoreApplication::instance());
    QObject::connect(running, &Platform::DetachedProcess::ended, running, &QObject::deleteLater);
    return OpenerOutcome::Opened;
}

QString BrowseForFolder(QWidget* owner, const QString& title, const QString& startFolder) {
    const QString chosen = Platform::Ui::getExistingDirectory(title, startFolder, owner);
    return FolderExists(chosen) ? chosen : QString();
}

} // namespace FunctionLibrary
