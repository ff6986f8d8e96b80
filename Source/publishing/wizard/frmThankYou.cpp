/*
 * Shows the closing message of a publication, with a logo beside it or without one. The caller
 * first tries ShowLogo and falls back to UseCompactLayout, then sets the message text and runs the
 * dialog.
 */
#include "frmThankYou.h"

#include "Platform/Ui/HelpKey.h"
#include "core/Help.h"
#include "core/HelpTopics.h"

#include <QGridLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>

namespace TamselPublishing {

namespace {
constexpr int kLogoWidth = 153;
constexpr int kLogoHeight = 105;
} // namespace

frmThankYou::frmThankYou(QWidget* owner) : QDialog(owner) {
    Platform::Ui::SetHelpKey(this, [this] { TamselCore::ShowHelp(TamselCore::HelpTopic::ThankYou, this); });
    setObjectName(QStringLiteral("frmThankYou"));
    setWindowTitle(QStringLiteral("Thank You"));
    auto* grid = new QGridLayout(this);
    imgWHPLogo = new QLabel(this);
    // The label has a fixed size and scales its contents, so a picture of any size fills the same
    // area.
    imgWHPLogo->setFixedSize(kLogoWidth, kLogoHeight);
    imgWHPLogo->setScaledContents(true);
    lblHeading = new QLabel(QStringLiteral("Publishing was successful!"), this);
    QFont bold = lblHeading->font();
    bold.setBold(true);
    lblHeading->setFont(bold);
    // The message holds the provider's own thank-you text: shown as it is, never as markup.
    lblMessage = new QLabel(QStringLiteral("message"), this);
    lblMessage->setTextFormat(Qt::PlainText);
    lblMessage->setWordWrap(true);
    lblMessage->setMinimumWidth(321);
    lblMessage->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setDefault(true);
    grid->addWidget(imgWHPLogo, 0, 0, 2, 1, Qt::AlignTop);
    grid->addWidget(lblHeading, 0, 1);
    grid->addWidget(lblMessage, 1, 1);
    grid->addWidget(cmdOK, 2, 1, Qt::AlignRight);
    grid->setRowStretch(1, 1);
    // The message takes the room it needs; nothing grows with the window.
    grid->setSizeConstraint(QLayout::SetFixedSize);
    connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);
}

bool frmThankYou::ShowLogo(const QString& file) {
    QPixmap logo;
    // On failure the label is left untouched, and the caller can still switch to the compact
    // layout.
    if (!logo.load(file))
        return false;
    imgWHPLogo->setPixmap(logo);
    return true;
}

void frmThankYou::UseCompactLayout() {
    m_compact = true;
    // A hidden widget takes no room in a grid layout, so the first column closes up and adjustSize
    // can shrink the dialog.
    imgWHPLogo->hide();
    adjustSize();
}

} // namespace TamselPublishing
