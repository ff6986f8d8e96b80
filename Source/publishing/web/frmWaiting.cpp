/*
 * Shows the state of a running request and notes a wish to cancel without ending anything itself.
 * The run calls ShowStatus for each new text and asks Cancelled from time to time; the Cancel
 * button, Escape and the close box all lead to reject, which sets the flag the run reads.
 */
#include "frmWaiting.h"

#include "Platform/Ui/HelpKey.h"
#include "core/CBrand.h"
#include "core/Help.h"
#include "core/HelpTopics.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace TamselPublishing::Web {

frmWaiting::frmWaiting(QWidget* owner) : QDialog(owner) {
    Platform::Ui::SetHelpKey(this,
                             [this] { TamselCore::ShowHelp(TamselCore::HelpTopic::TrialWaiting, this); });
    setObjectName(QStringLiteral("frmWaiting"));
    setWindowTitle(TamselCore::CBrand::instance().FormCaption());
    setWindowModality(Qt::ApplicationModal);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    lblStatus = new QLabel(this);
    lblStatus->setObjectName(QStringLiteral("lblStatus"));
    lblStatus->setTextFormat(Qt::PlainText);
    lblStatus->setMinimumWidth(320);
    lblStatus->setWordWrap(true);
    cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdCancel->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblStatus);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    connect(cmdCancel, &QPushButton::clicked, this, &frmWaiting::reject);
}

void frmWaiting::ShowStatus(const QString& text, bool cancellable) {
    lblStatus->setText(text);
    // Once the user has cancelled, later status texts must not enable the button again while the
    // run is winding down.
    cmdCancel->setEnabled(cancellable && !m_cancelled);
    if (!isVisible())
        show();
    // A button loses the focus when it is disabled, so it gets it back whenever it can be used.
    if (cmdCancel->isEnabled())
        cmdCancel->setFocus();
}

// Does not call QDialog::reject, so the window stays up until the run hides or destroys it. The
// enabled state of the button also decides whether Escape and the close box count.
void frmWaiting::reject() {
    if (!cmdCancel->isEnabled())
        return;
    m_cancelled = true;
    cmdCancel->setEnabled(false);
}

void frmWaiting::closeEvent(QCloseEvent* event) {
    // Keeps the window open; closing it here would uncover the program while the request is still
    // out.
    event->ignore();
    reject();
}

} // namespace TamselPublishing::Web
