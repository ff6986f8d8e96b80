#include "DesktopUrlOpener.h"

#include "FunctionLibrary/TextFunctions.h"
#include "WebPages.h"

#include <QApplication>
#include <QDesktopServices>
#include <QProcess>

namespace TamselCore {

namespace {
const QStringList kSchemes = {QStringLiteral("http"), QStringLiteral("https"), QStringLiteral("mailto")};
// The result of a hand-over that found no program to open the address.
constexpr qint32 NoAssociation = 31;
} // namespace

DesktopUrlOpener::DesktopUrlOpener(const QString& program, QObject* parent)
    : QObject(parent), m_program(program) {}

DesktopUrlOpener::~DesktopUrlOpener() {
    if (!m_installed)
        return;
    for (const QString& scheme : kSchemes)
        QDesktopServices::unsetUrlHandler(scheme);
}

void DesktopUrlOpener::install() {
    for (const QString& scheme : kSchemes)
        QDesktopServices::setUrlHandler(scheme, this, "open");
    m_installed = true;
}

// The opener may stay until the browser it started ends; it is left to run, and only an opener
// that ends with a failure is reported.
void DesktopUrlOpener::open(const QUrl& url) {
    auto* process = new QProcess(this);
    process->setProgram(m_program);
    process->setArguments({url.toString(QUrl::FullyEncoded)});
    process->setStandardInputFile(QProcess::nullDevice());
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    connect(process, &QProcess::finished, this,
            [this, process, url](int exitCode, QProcess::ExitStatus status) {
                if (status != QProcess::NormalExit || exitCode != 0)
                    reportFailure(url);
                process->deleteLater();
            });
    connect(process, &QProcess::errorOccurred, this, [this, process, url](QProcess::ProcessError error) {
        if (error != QProcess::FailedToStart)
            return;
        reportFailure(url);
        process->deleteLater();
    });
    process->start();
}

void DesktopUrlOpener::reportFailure(const QUrl& url) {
    ShowNotOpenedMessage(QStringLiteral("The address ") +
                             FunctionLibrary::QuoteText(url.toString(QUrl::FullyEncoded)),
                         NoAssociation, QApplication::activeWindow());
}

} // namespace TamselCore
