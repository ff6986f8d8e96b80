// The publishing wizard's waiting panel: it lies over the steps while the wizard talks to the
// provider or the FTP server, says what it waits for, and offers Cancel.
#include "frmPublish.h"

#include "WizardSteps.h"
#include "project/ErrorTrap.h"
#include "publishing/transfer/FtpWaitHandler.h"
#include "publishing/transfer/OpenFtpSession.h"

#include <QCoreApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMovie>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

using TamselProject::trapErrors;
using TamselPublishing::Transfer::FtpWaitHandler;
using TamselPublishing::Transfer::ProgramFtpObject;
using TamselPublishing::WizardSteps::isFtpStep;

namespace TamselPublishing {

void frmPublish::buildWaitingPanel() {
    fraWaiting = new QFrame(this);
    fraWaiting->setObjectName(QStringLiteral("fraWaiting"));
    // The panel lies over the steps, so it paints its own background; otherwise they would show
    // through.
    fraWaiting->setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(fraWaiting);
    lblWaitingHeader =
        new QLabel(QStringLiteral("Tamsel is currently contacting the web hosting provider."), fraWaiting);
    lblWaitingHeader->setWordWrap(true);
    aniProgress = new QLabel(fraWaiting);
    m_animation = new QMovie(QStringLiteral(":/publishing/filetonet.gif"), QByteArray(), this);
    aniProgress->setMovie(m_animation);
    auto* status = new QHBoxLayout;
    lblWaitingStatus = new QLabel(QStringLiteral("Status:"), fraWaiting);
    lblWaitingMsg = new QLabel(fraWaiting);
    status->addWidget(lblWaitingStatus);
    status->addWidget(lblWaitingMsg, 1);
    lblWaitingFor = new QLabel(fraWaiting);
    lblWaitingFor->setObjectName(QStringLiteral("lblWaitingFor"));
    // Plain text keeps characters such as < in a reported text from being read as markup.
    lblWaitingFor->setTextFormat(Qt::PlainText);
    lblWaitingFor->setWordWrap(true);
    lblWaitingFor->hide();
    cmdCancelNet = new QPushButton(QStringLiteral("Cancel"), fraWaiting);
    cmdCancelNet->setObjectName(QStringLiteral("cmdCancelNet"));
    layout->addWidget(lblWaitingHeader);
    layout->addWidget(aniProgress, 0, Qt::AlignCenter);
    layout->addLayout(status);
    layout->addWidget(lblWaitingFor);
    layout->addWidget(cmdCancelNet, 0, Qt::AlignRight);
    layout->addStretch();
    connect(cmdCancelNet, &QPushButton::clicked, this, [this] { cmdCancelNet_Click(); });
}

// Mode 1 is a wait on the network with Cancel and the animation, mode 2 an initialization without
// Cancel. A call while the panel is already up does nothing, so calls do not nest and a single
// HideWaiting ends the wait.
void frmPublish::ShowWaiting(int mode) {
    trapErrors(QStringLiteral("Publish.ShowWaiting"), [this, mode] {
        if (isWaiting())
            return;
        if (mode == 1) {
            // Cleared before the handler is made, because the handler reads this flag and a cancel
            // from an earlier wait would end the new one.
            m_bCancelNet = false;
            m_panelFtpWait = std::make_unique<FtpWaitHandler>(
                ProgramFtpObject(), [this](const QString& text) { SetWaitingFor(text); },
                [this] { return m_bCancelNet; });
            lblWaitingHeader->setText(m_bIsFTPPublish
                                          ? QStringLiteral("Tamsel is currently contacting the FTP server...")
                                          : QStringLiteral("Tamsel is currently contacting the web hosting "
                                                           "provider..."));
            cmdCancelNet->show();
            if (m_animation->isValid())
                m_animation->start();
        } else if (mode == 2) {
            lblWaitingHeader->setText(
                QStringLiteral("Tamsel is currently initializing web hosting information."));
            cmdCancelNet->hide();
        }
        if (mode == 1 || mode == 2) {
            lblWaitingStatus->hide();
            lblWaitingMsg->hide();
            lblWaitingMsg->clear();
            SetWaitingFor(QString());
        }
        // Has to be read before the controls are disabled, since disabling the focused widget
        // moves the focus away.
        m_focusBeforeWaiting = focusWidget();
        for (QWidget* w :
             std::initializer_list<QWidget*>{cmdPublish[0], cmdPublish[1], cmdMove[0], cmdMove[1]})
            w->setEnabled(false);
        for (int i = 0; i < StepCount; ++i) {
            picStep[i]->setEnabled(false);
            lblStep[i]->setEnabled(false);
        }
        fraStep->setEnabled(false);
        fraWaiting->show();
        fraWaiting->raise();
        // The panel is painted now, because the caller may start work that keeps the event loop
        // from running.
        QCoreApplication::processEvents();
    });
}

void frmPublish::HideWaiting() {
    trapErrors(QStringLiteral("Publish.HideWaiting"), [this] {
        if (!isWaiting())
            return;
        // The handler goes first, so that it can no longer write to the panel while that is being
        // taken down.
        m_panelFtpWait.reset();
        SetWaitingFor(QString());
        fraWaiting->hide();
        fraStep->setEnabled(true);
        // Publishing needs either the FTP mode or a chosen provider; the enabled state from before
        // the wait is not stored but worked out afresh.
        cmdPublish[0]->setEnabled(m_bIsFTPPublish || providerChosen());
        cmdPublish[1]->setEnabled(true);
        setNavigationEnabled();
        for (int i = 0; i < StepCount; ++i) {
            // In FTP mode only the steps that belong to it are enabled again, otherwise all of
            // them.
            const bool on = !m_bIsFTPPublish || isFtpStep(i);
            picStep[i]->setEnabled(on);
            lblStep[i]->setEnabled(on);
        }
        if (m_animation->state() == QMovie::Running)
            m_animation->stop();
        // Comes after the controls are enabled, because a disabled widget cannot take the focus.
        restoreFocusAfterWaiting();
        QCoreApplication::processEvents();
    });
}

// The wait disabled the buttons and so moved the keyboard focus on, to Help, the one button left
// enabled: it goes back where it was, or to the default button, so that Return moves on again.
void frmPublish::restoreFocusAfterWaiting() {
    QWidget* target = m_focusBeforeWaiting;
    m_focusBeforeWaiting = nullptr;
    // The remembered widget may have been disabled or hidden in the meantime. Then cmdMove[1] is
    // tried first and cmdMove[0] second; if both are disabled the focus stays where it is.
    if (!target || !target->isEnabled() || !target->isVisible() || target->focusPolicy() == Qt::NoFocus)
        target = cmdMove[1]->isEnabled() ? cmdMove[1] : cmdMove[0]->isEnabled() ? cmdMove[0] : nullptr;
    if (target)
        target->setFocus(Qt::OtherFocusReason);
}

// Does nothing unless the panel is up. A new status also clears the line that says what the
// previous step was waiting for.
void frmPublish::SetWaitingStatus(const QString& message) {
    if (!isWaiting())
        return;
    lblWaitingStatus->setVisible(!message.isEmpty());
    lblWaitingMsg->setVisible(!message.isEmpty());
    lblWaitingMsg->setText(message);
    SetWaitingFor(QString());
    QCoreApplication::processEvents();
}

void frmPublish::SetWaitingFor(const QString& text) {
    // An unchanged text is not set again, which spares a needless layout and repaint when the same
    // report is repeated.
    if (lblWaitingFor->text() != text)
        lblWaitingFor->setText(text);
    lblWaitingFor->setVisible(isWaiting() && !text.isEmpty());
}

// Returns a token that keeps the FTP wait handler alive for as long as the caller holds it. The
// panel opens only when the handler first reports a text, so a quick operation shows nothing. With
// the panel already up the result is null, because ShowWaiting has installed a handler of its own.
std::shared_ptr<void> frmPublish::waitForFtp() {
    if (isWaiting())
        return nullptr;
    auto shown = std::make_shared<bool>(false);
    auto handler = std::make_shared<FtpWaitHandler>(
        ProgramFtpObject(),
        [this, shown](const QString& text) {
            if (!isWaiting()) {
                ShowWaiting(1);
                *shown = true;
            }
            SetWaitingFor(text);
        },
        [this] { return m_bCancelNet; });
    // The pointer itself is null, yet its deleter still runs when the last copy goes. It drops the
    // handler first, so that no more reports arrive, and hides the panel only if this wait opened
    // it.
    return std::shared_ptr<void>(nullptr, [this, handler, shown](void*) mutable {
        handler.reset();
        if (*shown)
            HideWaiting();
    });
}

} // namespace TamselPublishing
