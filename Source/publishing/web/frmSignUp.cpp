/*
 * Offers two ways to an account with the loaded provider: opening its sign-up page, or fetching
 * the record of an existing customer. cmdAction_Click picks the way; for the second,
 * ActivateCustomer gathers the fields with GetCustomerSignupInfo and runs GetCustomerRecord while
 * a frmWaiting shows progress and takes a cancel. The outcome comes back as a number: -2 leaves
 * the dialog open, any other is told to the user, put in Tag and closes it. The text of a failure
 * travels between the two methods in m_szErrorText.
 */
#include "frmSignUp.h"

#include "CCustRequest.h"
#include "CustomerRecord.h"
#include "CustomerSignup.h"
#include "FunctionLibrary/TextFunctions.h"
#include "Platform/Ui/HelpKey.h"
#include "Platform/Ui/ModalDialogs.h"
#include "core/Help.h"
#include "core/HelpTopics.h"
#include "core/LogError.h"
#include "core/WebPages.h"
#include "cvWHP/WHP.h"
#include "frmWaiting.h"
#include "project/ProgramObjects.h"
#include "project/ProjectHost.h"

#include <QFrame>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

using Platform::Ui::msgBox;
using TamselProject::TheWHP;

namespace TamselPublishing::Web {

namespace {
constexpr qint16 kSignUpHelpContext = TamselCore::HelpTopic::SignUp;
} // namespace

// Gives lblMessage and the two lblAction labels no text. They are public, so the code that opens
// the dialog can fill them.
frmSignUp::frmSignUp(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("frmSignUp"));
    setWindowTitle(QStringLiteral("Customer Sign-Up & Activation"));
    auto* grid = new QGridLayout(this);
    imgSignUp = new QLabel(this);
    imgSignUp->setPixmap(TamselProject::mainWindowHost().MainWindowImage(30).pixmap(32, 32));
    // The texts name the provider as its profile spells it: shown as they are, never as markup.
    lblMessage = new QLabel(this);
    lblMessage->setTextFormat(Qt::PlainText);
    lblMessage->setWordWrap(true);
    grid->addWidget(imgSignUp, 0, 0, Qt::AlignTop);
    grid->addWidget(lblMessage, 0, 1, 1, 2);
    const std::array<const char*, 2> captions{"&Sign-Up", "&Activate"};
    for (int i = 0; i < 2; ++i) {
        cmdAction[i] = new QPushButton(QString::fromLatin1(captions[i]), this);
        // Sign-Up takes picture 26 and Activate picture 27, the one frmCustomer also shows.
        cmdAction[i]->setIcon(TamselProject::mainWindowHost().MainWindowImage(26 + i));
        // An auto-default button becomes the default when it gets the focus; without this, tabbing
        // to an action would take the default away from Cancel.
        cmdAction[i]->setAutoDefault(false);
        lblAction[i] = new QLabel(this);
        lblAction[i]->setTextFormat(Qt::PlainText);
        lblAction[i]->setWordWrap(true);
        lblAction[i]->setMinimumWidth(360);
        grid->addWidget(cmdAction[i], 1 + i, 0, 1, 1, Qt::AlignTop);
        grid->addWidget(lblAction[i], 1 + i, 1, 1, 2);
        connect(cmdAction[i], &QPushButton::clicked, this, [this, i] { cmdAction_Click(i); });
    }
    auto* divider = new QFrame(this);
    divider->setFrameShape(QFrame::HLine);
    grid->addWidget(divider, 3, 0, 1, 3);
    cmdHelp = new QPushButton(QStringLiteral("Help"), this);
    cmdProcess = new QPushButton(QStringLiteral("Cancel"), this);
    cmdProcess->setDefault(true);
    grid->addWidget(cmdHelp, 4, 1, Qt::AlignRight);
    grid->addWidget(cmdProcess, 4, 2);
    // The texts take the room they need; nothing grows with the window.
    grid->setSizeConstraint(QLayout::SetFixedSize);
    connect(cmdProcess, &QPushButton::clicked, this, &QDialog::reject);
    connect(cmdHelp, &QPushButton::clicked, this, [this] { TamselCore::ShowHelp(kSignUpHelpContext, this); });
    Platform::Ui::SetHelpKey(this, [this] { TamselCore::ShowHelp(kSignUpHelpContext, this); });
}

// Esc is the Help button's key (F1 is the help key of every window); Cancel and the close box leave the
// dialog.
void frmSignUp::keyPressEvent(QKeyEvent* event) {
    // Must be caught before the base class sees it, because QDialog closes itself on Escape.
    if (event->key() == Qt::Key_Escape) {
        TamselCore::ShowHelp(kSignUpHelpContext, this);
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void frmSignUp::cmdAction_Click(int index) {
    const QString q = FunctionLibrary::QuoteText(TheWHP().Name());
    // Stays -1 when the profile lacks the address that the chosen action needs; the message is
    // then shown as an error and Tag becomes "-1".
    qint32 result = -1;
    QString message;
    if (index == 0) {
        if (!TheWHP().CustomerSignupURL().isEmpty()) {
            // Returns with the dialog still open and Tag unchanged, so the user can go on to
            // Activate after signing up on the page.
            TamselCore::OpenWebPage(this, TheWHP().CustomerSignupURL(), 1, false, false);
            return;
        }
        message =
            QStringLiteral("The Web address of the customer sign-up form cannot be located. Please update "
                           "the Web Hosting Provider profile and try again.");
    } else if (!TheWHP().CustomerActivationURL().isEmpty()) {
        result = ActivateCustomer();
        // The user gave up, either in the field dialog or during the request. There is no message,
        // and the dialog stays open for another try.
        if (result == -2)
            return;
        if (result == 0 || result == NewerProfileAvailable)
            message = QStringLiteral("You have been successfully activated for publishing with ") + q +
                      QStringLiteral(".");
        else
            message =
                QStringLiteral("Your customer information could not be restored. The following error "
                               "message was returned by the Web server:\r\n\r\n\t") +
                (m_szErrorText.isEmpty() ? QStringLiteral("unknown") : m_szErrorText) +
                QStringLiteral("\r\n\r\nMake sure that you have entered the correct information and try "
                               "again. If this problem persists, please contact your Web Hosting Provider.");
    } else {
        message =
            QStringLiteral("The Web address for restoring customing information is not available. Please "
                           "update your WHP profile and try again.\r\n\r\nIf this problem persists, please "
                           "contact your Web Hosting Provider.");
    }
    const bool success = result == 0 || result == NewerProfileAvailable;
    msgBox(message, success ? Platform::Ui::vbInformation : Platform::Ui::vbCritical, windowTitle(), this);
    // A success is closed through reject as well, so the return value of exec does not tell the
    // outcome; callers have to read Tag.
    Tag = QString::number(result);
    QDialog::reject();
}

// Returns 0 or NewerProfileAvailable for an activation, -2 for a cancel, and otherwise the
// request's error number, with m_szErrorText set for the message in cmdAction_Click.
qint32 frmSignUp::ActivateCustomer() {
    const QString answer = GetCustomerSignupInfo(QString(), QString(), this);
    if (answer.isEmpty())
        return -2;
    CCustRequest request;
    // The request keeps the windows painting and can be cancelled; a cancel is no failure.
    frmWaiting waiting(this);
    waiting.ShowStatus(QStringLiteral("Activating your customer information…"), true);
    // The flag is passed by reference and read back by the request, so the handler has to run
    // directly inside the signal. The "or" keeps an abort that another handler has already asked
    // for. With waiting as the context object, both connections end when it is destroyed.
    connect(&request, &CCustRequest::AbortCheck, &waiting,
            [&waiting](bool& abort) { abort = abort || waiting.Cancelled(); });
    connect(&request, &CCustRequest::Waiting, &waiting,
            [&waiting](const QString& text) { waiting.ShowStatus(text, true); });
    qint32 status = 0;
    // The "?" is added here, so the profile's address must not bring a query of its own. An answer
    // "email=x&whp=G.cwh" makes the address end in "?WI=wiGetCustomerRecord&email=x&whp=G.cwh".
    const qint32 result = GetCustomerRecord(TheWHP().CustomerActivationURL() +
                                                QStringLiteral("?WI=wiGetCustomerRecord&") + answer,
                                            status, request);
    waiting.hide();
    // Tested before the cancel: if Cancel was pressed too late to stop the request, the customer
    // is still activated and must be told so.
    if (result == 0 || result == NewerProfileAvailable)
        return result;
    // An aborted request also comes back with an error number. Turning it into -2 here keeps a
    // cancel out of the log and spares the user an error message.
    if (waiting.Cancelled())
        return -2;
    m_szErrorText = request.LastErrorDescription() + QStringLiteral(" (WHP GUID=") + TheWHP().Guid() +
                    QStringLiteral(")");
    TamselCore::LogError(result, QStringLiteral("frmSignUp.ActivateCustomer"), m_szErrorText);
    return result;
}

} // namespace TamselPublishing::Web
