/*
 * Asks a server over a raw TCP connection whether a domain is registered and shows its reply.
 * GetDomainInfo reduces the typed address to a query, connects, and then waits in waitForReply's
 * nested event loop, where the socket handlers fill m_reply, set the outcome flags and end the
 * loop through m_wait. Only after the loop returns does GetDomainInfo read the flags and report.
 * The nested loop keeps the dialog responsive, so m_checking must be set throughout: it bars a
 * second check and makes the OK button act as Cancel.
 */
#include "frmWhoIs.h"

#include "FunctionLibrary/TextFunctions.h"
#include "Platform/AnsiCodec.h"
#include "Platform/Ui/HelpKey.h"
#include "Platform/Ui/ModalDialogs.h"
#include "core/CBrand.h"
#include "core/Help.h"
#include "core/HelpTopics.h"
#include "core/Settings.h"
#include "core/WebPages.h"
#include "cvWHP/WHP.h"
#include "project/MainWindowHost.h"
#include "project/ProgramObjects.h"
#include "publishing/transfer/CrLf.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>
#include <algorithm>
#include <optional>

using FunctionLibrary::QuoteText;
using TamselCore::Settings;
using TamselProject::TheWHP;
using TamselPublishing::Transfer::kCrLf;

namespace TamselPublishing {

namespace {

const QString kStatus = QStringLiteral("&Domain Name Status:");
constexpr int kIconPicture = 21;
constexpr int kAvailablePicture = 28;
constexpr int kTakenPicture = 29;

QString tryAgain() {
    return kCrLf + kCrLf + QStringLiteral("Please check your Internet connection and try again.");
}

QString anotherAddress() {
    return kCrLf + kCrLf + QStringLiteral("Please enter another Web address and try again.");
}

// The host name of a Web address, lower-cased: without its scheme, user, port, path, query or
// fragment.
QString hostName(const QString& address) {
    QString host = FunctionLibrary::StripURLScheme(address.trimmed());
    // The path goes first, because an "@" or ":" in it would mislead the two searches below.
    const qsizetype end = host.indexOf(QRegularExpression(QStringLiteral("[/?#\\\\]")));
    if (end >= 0)
        host.truncate(end);
    const qsizetype at = host.lastIndexOf(QLatin1Char('@'));
    if (at >= 0)
        host.remove(0, at + 1);
    // Searched only once the user part is gone, since "user:pw@" has a colon of its own.
    const qsizetype colon = host.indexOf(QLatin1Char(':'));
    if (colon >= 0)
        host.truncate(colon);
    return host.toLower();
}

// The label as it goes out on the wire: letters, digits and "-" only, 1 to 63 of them, no "-"
// at either end; a name in other letters takes its ASCII ("xn--") form. Nothing for a label
// that has no such form.
std::optional<QString> wireLabel(const QString& label) {
    // Expects lower-case input, which hostName delivers; the pattern below has no capitals. An
    // empty label counts as plain and then fails the pattern, as does the empty result toAce gives
    // for a name it can't convert.
    QString ascii = label;
    const bool plain = std::all_of(label.begin(), label.end(), [](QChar c) { return c.unicode() < 0x80; });
    if (!plain)
        ascii = QString::fromLatin1(QUrl::toAce(label));
    // One character, then optionally up to 61 more and a closing one: 1 + 61 + 1 = 63 at the
    // longest, with "-" possible only in the middle.
    static const QRegularExpression valid(QStringLiteral("^[a-z0-9]([a-z0-9-]{0,61}[a-z0-9])?$"));
    if (!valid.match(ascii).hasMatch())
        return std::nullopt;
    return ascii;
}

// Shows the hourglass while it lives.
class WaitCursor {
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    // Each object pushes one cursor and pops one; a copy would pop a cursor it never pushed.
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

} // namespace

frmWhoIs::frmWhoIs(QWidget* owner) : QDialog(owner) {
    Platform::Ui::SetHelpKey(this, [this] { TamselCore::ShowHelp(TamselCore::HelpTopic::DomainName, this); });
    setObjectName(QStringLiteral("frmWhoIs"));
    setWindowTitle(QStringLiteral("Domain Name"));
    // The controls must exist before Form_Load, which sets their first state.
    buildForm();
    Form_Load();
}

frmWhoIs::~frmWhoIs() {
    breakOffCheck();
}

void frmWhoIs::ShowModal(QWidget* owner) {
    // A new dialog for each call, so no address or reply carries over from the last time.
    frmWhoIs dialog(owner);
    dialog.exec();
}

void frmWhoIs::buildForm() {
    auto* grid = new QGridLayout(this);
    for (QLabel*& icon : imgIcon) {
        icon = new QLabel(this);
        icon->setFixedSize(32, 32);
    }
    lblHeading = new QLabel(
        QStringLiteral("You can check the availability of a domain name and who it is registered to by "
                       "entering the Web address and clicking on the 'Check' button. If your Web Hosting "
                       "Provider allows it, you may also apply for a domain name."),
        this);
    lblHeading->setWordWrap(true);
    lblHeading->setMinimumWidth(380);
    grid->addWidget(imgIcon[0], 0, 0, Qt::AlignTop);
    grid->addWidget(lblHeading, 0, 1, 1, 3);

    lblWebAddress = new QLabel(QStringLiteral("&Web Address:"), this);
    txtURL = new QLineEdit(this);
    lblWebAddress->setBuddy(txtURL);
    cmdCheckDomain = new QPushButton(QStringLiteral("&Check"), this);
    grid->addWidget(lblWebAddress, 1, 1);
    grid->addWidget(txtURL, 1, 2);
    grid->addWidget(cmdCheckDomain, 1, 3);

    lblInfo = new QLabel(kStatus, this);
    txtInfo = new QPlainTextEdit(this);
    txtInfo->setReadOnly(true);
    txtInfo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtInfo->setLineWrapMode(QPlainTextEdit::NoWrap);
    lblInfo->setBuddy(txtInfo);
    grid->addWidget(imgIcon[1], 2, 0, Qt::AlignTop);
    grid->addWidget(lblInfo, 2, 1, 1, 3);
    grid->addWidget(txtInfo, 3, 1, 1, 3);
    grid->setRowStretch(3, 1);

    cmdDomainApply = new QPushButton(QStringLiteral("&Apply..."), this);
    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdDomainApply);
    buttons->addWidget(cmdOK);
    grid->addLayout(buttons, 4, 1, 1, 3);
    // Buttons in a dialog are auto-default unless told otherwise, and would take over the Enter
    // key when focused. With that off, txtURL_Change decides which button Enter presses.
    for (QPushButton* button : {cmdCheckDomain, cmdDomainApply, cmdOK})
        button->setAutoDefault(false);
    resize(500, 380);

    // The dialog owns the socket and uses it for check after check; GetDomainInfo aborts it before
    // and after each one.
    wskWhoIs = new QTcpSocket(this);
    connect(txtURL, &QLineEdit::textChanged, this, [this] { txtURL_Change(); });
    connect(cmdCheckDomain, &QPushButton::clicked, this, [this] { GetDomainInfo(); });
    connect(cmdDomainApply, &QPushButton::clicked, this, [this] { cmdDomainApply_Click(); });
    // While a check waits, the button is Cancel and breaks the check off.
    connect(cmdOK, &QPushButton::clicked, this, [this] {
        if (m_checking)
            cancelCheck();
        else
            accept();
    });
    connect(wskWhoIs, &QTcpSocket::connected, this, [this] { wskWhoIs_Connect(); });
    connect(wskWhoIs, &QTcpSocket::readyRead, this, [this] { wskWhoIs_DataArrival(); });
    connect(wskWhoIs, &QTcpSocket::disconnected, this, [this] { wskWhoIs_Close(); });
    connect(wskWhoIs, &QTcpSocket::errorOccurred, this, [this] { wskWhoIs_Error(); });
}

void frmWhoIs::Form_Load() {
    imgIcon[0]->setPixmap(TamselProject::mainWindowHost().MainWindowImage(kIconPicture).pixmap(32, 32));
    txtURL_Change();
    setCheckControls(true);
}

void frmWhoIs::txtURL_Change() {
    // An address of blanks counts as none: Check is disabled and Enter goes to OK.
    const bool hasAddress = !txtURL->text().trimmed().isEmpty();
    cmdCheckDomain->setEnabled(hasAddress && !m_checking);
    cmdCheckDomain->setDefault(hasAddress);
    cmdOK->setDefault(!hasAddress);
}

void frmWhoIs::setCheckControls(bool enabled) {
    txtURL->setEnabled(enabled);
    cmdOK->setEnabled(enabled);
    cmdDomainApply->setEnabled(enabled && !TheWHP().CustomDomainFolderURL().isEmpty());
    // The Check button depends on both the address and m_checking, so it is worked out there.
    // Callers must therefore change m_checking before they call this method.
    txtURL_Change();
}

void frmWhoIs::cmdDomainApply_Click() {
    TamselCore::OpenWebPage(this, TheWHP().CustomDomainFolderURL(), 1, false, false);
}

void frmWhoIs::message(const QString& text) {
    Platform::Ui::msgBox(text, Platform::Ui::vbExclamation, windowTitle(), this);
}

void frmWhoIs::GetDomainInfo() {
    // The nested event loop still delivers events, so a call can come in while an earlier one is
    // waiting further down the stack.
    if (m_checking)
        return;
    WaitCursor hourglass;
    // The old result goes before the input is examined, so an address that is turned away doesn't
    // stand beside the answer for the previous one.
    m_reply.clear();
    txtInfo->clear();
    lblInfo->setText(kStatus);
    imgIcon[1]->clear();
    const Settings& settings = Settings::instance();
    // The available mark is required as well as the server: showResult searches the reply for it,
    // and an empty mark would be found in every reply.
    if (settings.WHOISPort <= 0 || settings.WHOISHost.isEmpty() || settings.WHOISAvailable.isEmpty())
        return message(
            QStringLiteral("The information required to perform an address available check is missing.") +
            kCrLf + kCrLf + QStringLiteral("Re-install ") + TamselCore::CBrand::instance().FormCaption() +
            QStringLiteral(" to reset the required information."));

    // split returns at least one element, even for an empty host, so last() has something to take.
    const QStringList labels = hostName(txtURL->text()).split(QLatin1Char('.'));
    const QString topLevel = labels.last();
    const std::optional<QString> wireTopLevel = wireLabel(topLevel);
    // Whole entries of the "|" list are compared: with "com|net", "net" is found and "ne" is not.
    // A label without a wire form is looked up and reported as typed.
    if (!settings.WHOISDomains.split(QLatin1Char('|')).contains(wireTopLevel.value_or(topLevel))) {
        txtURL->setFocus();
        return message(QStringLiteral("The domain ") + QuoteText(wireTopLevel.value_or(topLevel)) +
                       QStringLiteral(" is not supported for checking domain names.") + anotherAddress());
    }
    // An empty string stands for an address of one label, which is allowed; nullopt stands for a
    // label that can't be sent. The two part ways in the next test.
    const std::optional<QString> name =
        labels.size() >= 2 ? wireLabel(labels.at(labels.size() - 2)) : std::optional<QString>(QString());
    if (!wireTopLevel || !name) {
        txtURL->setFocus();
        return message(QStringLiteral("The Web address ") + QuoteText(txtURL->text().trimmed()) +
                       QStringLiteral(" is not a valid domain name.") + anotherAddress());
    }
    m_query = name->isEmpty() ? *wireTopLevel : *name + QLatin1Char('.') + *wireTopLevel;

    // Must precede the reset of the flags: dropping an open connection emits disconnected, and its
    // handler sets m_closed.
    wskWhoIs->abort();
    m_closed = m_failed = m_brokenOff = m_connected = m_cancelled = false;
    m_checking = true;
    setCheckControls(false);
    cmdOK->setText(QStringLiteral("Cancel"));
    // setCheckControls has just disabled this button along with the others, but as Cancel it has
    // to be clickable.
    cmdOK->setEnabled(true);
    lblInfo->setText(kStatus + QStringLiteral(" waiting for ") + settings.WHOISHost + QStringLiteral("…"));
    // Returns at once; connecting, sending and receiving all happen in the event loop of
    // waitForReply.
    wskWhoIs->connectToHost(settings.WHOISHost, quint16(settings.WHOISPort));
    const bool timedOut = waitForReply();
    // Ends a connection left open by a time-out or a cancel. m_wait is null by now, so the
    // handlers have no loop to quit.
    wskWhoIs->abort();
    m_checking = false;
    cmdOK->setText(QStringLiteral("OK"));
    // The dialog is closing, so neither a result nor a message is shown.
    if (m_brokenOff)
        return;
    setCheckControls(true);
    lblInfo->setText(kStatus);
    // Tested before the reply, so whatever had arrived when the user cancelled is not shown.
    if (m_cancelled) {
        lblInfo->setText(kStatus + QStringLiteral(" check cancelled"));
        return;
    }
    if (timedOut)
        message(QStringLiteral("The WHOIS server at ") + QuoteText(settings.WHOISHost) +
                QStringLiteral(", port ") + QString::number(settings.WHOISPort) +
                QStringLiteral(" did not respond to the Web site address availability request.") +
                tryAgain());
    // After a time-out the part received is still shown, following the message, but marked as
    // incomplete. m_failed needs no test here: a connection never made leaves m_reply empty and
    // ends in the last branch.
    if (!m_reply.isEmpty())
        showResult(Platform::AnsiCodec::decode(m_reply), !timedOut);
    else if (!timedOut)
        message(QStringLiteral("Web site address availability can not be confirmed.") + tryAgain());
}

bool frmWhoIs::waitForReply() {
    QEventLoop wait;
    QTimer limit;
    limit.setSingleShot(true);
    bool timedOut = false;
    connect(&limit, &QTimer::timeout, &wait, [&] {
        timedOut = true;
        wait.quit();
    });
    // One limit covers the whole check, connecting included; arriving data doesn't restart it.
    limit.start(TimeoutMs);
    m_wait = &wait;
    // A quit sent before exec has no effect, so an outcome that is already known must skip the
    // loop or it would wait for the full limit.
    if (!m_closed && !m_failed && !m_brokenOff)
        wait.exec();
    // The loop is a local object; handlers that run later must not find a pointer to it.
    m_wait = nullptr;
    return timedOut;
}

void frmWhoIs::showResult(const QString& reply, bool complete) {
    QString text = reply;
    text.replace(kCrLf, QStringLiteral("\n"));
    txtInfo->setPlainText(text);
    const bool available = text.contains(Settings::instance().WHOISAvailable, Qt::CaseInsensitive);
    // The part of a reply that came before the time limit says "available" when it holds the
    // mark; without it, the rest might have held it, so it says nothing about the domain.
    if (!available && !complete) {
        imgIcon[1]->clear();
        // An invalid QVariant removes the dynamic property, so no picture number remains from an
        // earlier result.
        imgIcon[1]->setProperty("picture", QVariant());
        lblInfo->setText(kStatus + QStringLiteral(" did not respond"));
        return;
    }
    imgIcon[1]->setPixmap(TamselProject::mainWindowHost()
                              .MainWindowImage(available ? kAvailablePicture : kTakenPicture)
                              .pixmap(32, 32));
    imgIcon[1]->setProperty("picture", available ? kAvailablePicture : kTakenPicture);
    lblInfo->setText(kStatus + QLatin1Char(' ') +
                     (available ? QStringLiteral("available") : QStringLiteral("not available")));
}

void frmWhoIs::wskWhoIs_Connect() {
    // Tells wskWhoIs_Error that any later error ends a reply and is not a failure to connect.
    m_connected = true;
    wskWhoIs->write(Platform::AnsiCodec::encode(m_query + kCrLf));
}

void frmWhoIs::wskWhoIs_DataArrival() {
    // Reads no more than the room left: with 60000 bytes held, at most 5536 more, to reach 65536.
    const QByteArray data = wskWhoIs->read(MaxReplySize - m_reply.size());
    m_reply += data;
    if (m_reply.size() >= MaxReplySize) {
        // A full buffer counts as the end of the reply, and showResult gets it as complete. The
        // abort can emit disconnected and so run wskWhoIs_Close from within this call.
        m_closed = true;
        wskWhoIs->abort();
        if (m_wait)
            m_wait->quit();
    }
}

void frmWhoIs::wskWhoIs_Close() {
    // Received bytes can still be in the socket's buffer when the connection ends; they belong to
    // the reply.
    if (wskWhoIs->bytesAvailable() > 0)
        wskWhoIs_DataArrival();
    m_closed = true;
    if (m_wait)
        m_wait->quit();
}

void frmWhoIs::wskWhoIs_Error() {
    // A closed or reset connection ends the reply; a connection that was never made fails the
    // check.
    if (m_connected || m_closed)
        return wskWhoIs_Close();
    m_failed = true;
    if (m_wait)
        m_wait->quit();
}

void frmWhoIs::cancelCheck() {
    endCheck(m_cancelled);
}

void frmWhoIs::breakOffCheck() {
    endCheck(m_brokenOff);
}

void frmWhoIs::endCheck(bool& why) {
    // Without a running check there is nothing to end, and the flag stays untouched.
    if (!m_checking)
        return;
    // Set before the loop is told to quit, as GetDomainInfo tells the reasons apart by these flags
    // once the wait returns.
    why = true;
    if (m_wait)
        m_wait->quit();
}

void frmWhoIs::closeEvent(QCloseEvent* event) {
    breakOffCheck();
    QDialog::closeEvent(event);
}

void frmWhoIs::reject() {
    // Escape arrives here and closes the dialog even during a check, whereas the Cancel button
    // only ends the check.
    breakOffCheck();
    QDialog::reject();
}

} // namespace TamselPublishing
