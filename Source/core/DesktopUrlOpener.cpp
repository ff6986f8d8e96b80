/*
 * Passes documents and addresses to an external opener program and turns its outcome into a result
 * number. Once installed, two routes lead to openDocument: the document opener, which just gets
 * the number back, and the URL handler's slot, which also shows a message on failure.
 */
#include "DesktopUrlOpener.h"

#include "FunctionLibrary/ShellFunctions.h"
#include "FunctionLibrary/TextFunctions.h"
#include "WebPages.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>

namespace TamselCore {

namespace {

const QStringList kSchemes = {QStringLiteral("http"), QStringLiteral("https"), QStringLiteral("mailto")};
// The result of a hand-over that succeeded.
constexpr qint32 Opened = 42;

// "The file '…'" or "The address '…'", as the message names what could not be opened.
QString openedThing(const QUrl& url) {
    if (url.isLocalFile())
        return QStringLiteral("The file ") +
               FunctionLibrary::QuoteText(QDir::toNativeSeparators(url.toLocalFile()));
    return QStringLiteral("The address ") + FunctionLibrary::QuoteText(url.toString(QUrl::FullyEncoded));
}

void tellNotOpened(const QUrl& url) {
    ShowNotOpenedMessage(openedThing(url), FunctionLibrary::NoProgramForDocument,
                         QApplication::activeWindow());
}

} // namespace

DesktopUrlOpener::DesktopUrlOpener(const QString& program, QObject* parent)
    : QObject(parent), m_program(program) {}

DesktopUrlOpener::~DesktopUrlOpener() {
    // An object that was never installed must not remove handlers that another one set.
    if (!m_installed)
        return;
    for (const QString& scheme : kSchemes)
        QDesktopServices::unsetUrlHandler(scheme);
    // The installed lambda holds this object's pointer, so it has to go before the object does.
    FunctionLibrary::SetDocumentOpener({});
}

void DesktopUrlOpener::install() {
    // Qt calls the slot by this name, so renaming open means changing the string as well.
    for (const QString& scheme : kSchemes)
        QDesktopServices::setUrlHandler(scheme, this, "open");
    FunctionLibrary::SetDocumentOpener([this](const QUrl& url) { return openDocument(url); });
    m_installed = true;
}

qint32 DesktopUrlOpener::openDocument(const QUrl& url) const {
    // A local file is passed as a plain path, anything else as a fully encoded address.
    const QString argument = url.isLocalFile() ? url.toLocalFile() : url.toString(QUrl::FullyEncoded);
    const FunctionLibrary::OpenerOutcome outcome = FunctionLibrary::RunOpener(m_program, {argument});
    return outcome == FunctionLibrary::OpenerOutcome::Opened ? Opened : FunctionLibrary::NoProgramForDocument;
}

void DesktopUrlOpener::open(const QUrl& url) {
    if (openDocument(url) != Opened)
        tellNotOpened(url);
}

} // namespace TamselCore
