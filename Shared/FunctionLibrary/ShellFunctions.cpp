#include "ShellFunctions.h"

#include "FileFunctions.h"
#include "FolderFunctions.h"
#include "Platform/Ui/ModalDialogs.h"
#include "Platform/Ui/WaitCursor.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QEventLoop>
#include <QFileInfo>
#include <QPointer>
#include <QProcess>
#include <QRegularExpression>
#include <QTimer>
#include <QUrl>

namespace FunctionLibrary {

namespace {

// The result of a document handed to a program, as the shell gives it.
constexpr qint32 kOpened = 42;

// How long an opener has to fail before it counts as having found its program. A failing opener
// ends within a fraction of a second; one that started a browser may stay until the browser ends.
constexpr int kOpenerVerdictMs = 3000;

// An address with a scheme of two or more letters ("http://", "mailto:"); "C:\a" is a path.
bool isAddress(const QString& text) {
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]+:"));
    return scheme.match(text).hasMatch();
}

DocumentOpener& installedOpener() {
    static DocumentOpener opener;
    return opener;
}

// Holds the openers that still run after their verdict until they end. Those still running when
// the program ends are stopped; the browser such an opener started stays open.
class RunningOpeners : public QObject {
public:
    using QObject::QObject;
    ~RunningOpeners() override {
        for (QProcess* opener : findChildren<QProcess*>(Qt::FindDirectChildrenOnly)) {
            opener->disconnect();
            opener->kill();
            opener->waitForFinished();
        }
    }

    static QObject* instance() {
        static QPointer<RunningOpeners> held;
        if (!held && QCoreApplication::instance())
            held = new RunningOpeners(QCoreApplication::instance());
        return held;
    }
};

bool endedWell(const QProcess& process) {
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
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

OpenerOutcome RunOpener(const QString& program, const QStringList& arguments,
                        const std::function<void()>& lateFailure) {
    auto* opener = new QProcess(RunningOpeners::instance());
    opener->setProgram(program);
    opener->setArguments(arguments);
    opener->setStandardInputFile(QProcess::nullDevice());
    opener->setStandardOutputFile(QProcess::nullDevice());
    opener->setStandardErrorFile(QProcess::nullDevice());

    QEventLoop verdict;
    bool notStarted = false;
    QObject::connect(opener, &QProcess::finished, &verdict, &QEventLoop::quit);
    QObject::connect(opener, &QProcess::errorOccurred, &verdict, [&](QProcess::ProcessError error) {
        if (error != QProcess::FailedToStart)
            return;
        notStarted = true;
        verdict.quit();
    });
    QTimer::singleShot(kOpenerVerdictMs, &verdict, &QEventLoop::quit);
    {
        Platform::Ui::WaitCursor busy;
        opener->start();
        if (!notStarted && opener->state() != QProcess::NotRunning)
            verdict.exec(QEventLoop::ExcludeUserInputEvents);
    }

    if (notStarted || opener->state() == QProcess::NotRunning) {
        const OpenerOutcome outcome = notStarted           ? OpenerOutcome::NotStarted
                                      : endedWell(*opener) ? OpenerOutcome::Opened
                                                           : OpenerOutcome::Failed;
        delete opener;
        return outcome;
    }
    QObject::connect(opener, &QProcess::finished, opener, [opener, lateFailure] {
        if (!endedWell(*opener) && lateFailure)
            lateFailure();
        opener->deleteLater();
    });
    return OpenerOutcome::Opened;
}

QString BrowseForFolder(QWidget* owner, const QString& title, const QString& startFolder) {
    const QString chosen = Platform::Ui::getExistingDirectory(title, startFolder, owner);
    return FolderExists(chosen) ? chosen : QString();
}

} // namespace FunctionLibrary
