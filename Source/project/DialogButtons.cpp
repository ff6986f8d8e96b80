/*
 * Builds the shared button row of a dialog; the buttons belong to the dialog, and connecting them
 * is left to the caller.
 */
#include "DialogButtons.h"

#include <QHBoxLayout>
#include <QPushButton>

namespace TamselProject {

QHBoxLayout* makeOkCancelHelpRow(QWidget* dialog, std::array<QPushButton*, 2>& cmdOK, QPushButton*& cmdHelp) {
    cmdOK[0] = new QPushButton(QStringLiteral("OK"), dialog);
    cmdOK[1] = new QPushButton(QStringLiteral("Cancel"), dialog);
    cmdHelp = new QPushButton(QStringLiteral("Help"), dialog);
    cmdOK[0]->setObjectName(QStringLiteral("cmdOK_0"));
    cmdOK[1]->setObjectName(QStringLiteral("cmdOK_1"));
    cmdHelp->setObjectName(QStringLiteral("cmdHelp"));
    // Created without a parent, so the caller has to add the row to a layout, which then owns it.
    auto* row = new QHBoxLayout;
    // The stretch takes the spare width and pushes the buttons to the right.
    row->addStretch();
    row->addWidget(cmdOK[0]);
    row->addWidget(cmdOK[1]);
    row->addWidget(cmdHelp);
    return row;
}

} // namespace TamselProject
