#include "frmPublishDetails.h"

#include "Platform/Ui/HelpKey.h"
#include "core/Help.h"
#include "core/HelpTopics.h"
#include "cvWHP/WHP.h"
#include "project/MainWindowHost.h"
#include "project/ProgramObjects.h"

#include <QGridLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

namespace TamselPublishing {

frmPublishDetails::frmPublishDetails(QWidget* owner) : QDialog(owner) {
    Platform::Ui::SetHelpKey(this, [this] { TamselCore::ShowHelp(TamselCore::HelpTopic::Terms, this); });
    setObjectName(QStringLiteral("frmPublishDetails"));
    auto* grid = new QGridLayout(this);
    imgTerms = new QLabel(this);
    lblInfo = new QLabel(QStringLiteral("Description"), this);
    lblInfo->setWordWrap(true);
    txtInfo = new QPlainTextEdit(this);
    txtInfo->setReadOnly(true);
    cmdOK[0] = new QPushButton(QStringLiteral("OK"), this);
    cmdOK[1] = new QPushButton(QStringLiteral("I &Decline"), this);
    cmdOK[0]->setDefault(true);
    grid->addWidget(imgTerms, 0, 0);
    grid->addWidget(lblInfo, 0, 1);
    grid->addWidget(txtInfo, 1, 0, 3, 2);
    grid->addWidget(cmdOK[0], 1, 2);
    grid->addWidget(cmdOK[1], 2, 2);
    grid->setColumnStretch(1, 1);
    for (int i = 0; i < 2; ++i)
        connect(cmdOK[i], &QPushButton::clicked, this, [this, i] { cmdOK_Click(i); });
    resize(560, 380);
}

void frmPublishDetails::ShowTerms() {
    setWindowTitle(QStringLiteral("Publishing Terms & Conditions"));
    imgTerms->setPixmap(TamselProject::mainWindowHost().MainWindowImage(24).pixmap(32, 32));
    lblInfo->setText(
        QStringLiteral("In order to publish the project, you must agree to the terms and conditions "
                       "as detailed below. Click on 'I Accept' to accept the terms and conditions, "
                       "or click on 'I Decline' to decline them."));
    txtInfo->setPlainText(TamselProject::TheWHP().Terms());
    cmdOK[0]->setText(QStringLiteral("I &Accept"));
    cmdOK[0]->setDefault(true);
    cmdOK[1]->setVisible(true);
}

void frmPublishDetails::cmdOK_Click(int index) {
    m_declineTag = index == 1 ? QStringLiteral("-1") : QString();
    if (index == 0)
        accept();
    else
        QDialog::reject();
}

// Closing by the title bar or Esc is no acceptance.
void frmPublishDetails::reject() {
    cmdOK_Click(1);
}

} // namespace TamselPublishing
