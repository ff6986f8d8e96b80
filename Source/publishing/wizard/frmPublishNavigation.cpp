// Moving between the publishing wizard's steps: the step bar, Back and Next, and what a step
// lacks before the wizard goes on from it.
#include "frmPublish.h"

#include "FunctionLibrary/TextFunctions.h"
#include "Platform/Ui/ModalDialogs.h"
#include "WizardSteps.h"
#include "core/Settings.h"
#include "cvWHP/WHP.h"
#include "project/ErrorTrap.h"
#include "project/ProgramObjects.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <algorithm>

using Platform::Ui::msgBox;
using TamselCore::Settings;
using TamselProject::TheWHP;
using TamselProject::trapErrors;
using TamselPublishing::WizardSteps::FtpSteps;
using TamselPublishing::WizardSteps::latin1Text;
using TamselPublishing::WizardSteps::stepText;

namespace TamselPublishing {

namespace {

// An address of the form name@host.domain, without blanks.
bool looksLikeEmailAddress(const QString& address) {
    const qsizetype at = address.indexOf(QLatin1Char('@'));
    // Position -1 means there is no "@", and 0 means there is no name before it. A differing last
    // position means a second "@".
    if (at <= 0 || at != address.lastIndexOf(QLatin1Char('@')))
        return false;
    const QString host = address.mid(at + 1);
    if (host.isEmpty() || !host.contains(QLatin1Char('.')) || host.startsWith(QLatin1Char('.')) ||
        host.endsWith(QLatin1Char('.')))
        return false;
    for (const QChar c : address)
        if (c.isSpace() || c.category() == QChar::Other_Control)
            return false;
    return true;
}

} // namespace

// The other ways of changing step in these methods, cmdMove_Click and stepsComplete, end here, so
// the step bar, page, headings and buttons change together. It does not ask stepProblem, so the
// user may jump ahead past an incomplete step; stepsComplete catches that before publishing.
void frmPublish::picStep_Click(int index) {
    // cmdMove_Click relies on this range check, because it passes the current step plus or minus
    // one without testing the ends.
    if (index < 0 || index >= StepCount || isWaiting())
        return;
    trapErrors(QStringLiteral("Publish.picStep_Click"), [this, index] {
        setWindowTitle(QStringLiteral("Web Site ") +
                       (m_bIsFTPPublish ? QStringLiteral("FTP") : QStringLiteral("Publishing")) +
                       QStringLiteral(" Wizard: ") + lblStep[index]->text());
        m_helpContextId = stepText(m_bIsFTPPublish, index).help;
        // The step being left loses its bold label and pressed button while m_iStep still names
        // it. Once m_iStep has changed, the old index is gone. Choosing the current step again
        // switches the marks off and back on.
        QFont normal = lblStep[m_iStep]->font();
        normal.setBold(false);
        lblStep[m_iStep]->setFont(normal);
        picStep[m_iStep]->setChecked(false);
        m_iStep = qint16(index);
        fraStep->setCurrentIndex(index);
        QFont bold = lblStep[index]->font();
        bold.setBold(true);
        lblStep[index]->setFont(bold);
        // A button ignores setChecked unless it is checkable, so this comes first.
        picStep[index]->setCheckable(true);
        picStep[index]->setChecked(true);
        // Headings are set afresh because their texts depend on the FTP or publishing mode. Step 2
        // is left out since its heading names the provider and is written in its own case below,
        // and slots without a label are skipped.
        for (int i = 0; i < StepCount; ++i)
            if (lblStepHeading[i] && i != 2)
                lblStepHeading[i]->setText(latin1Text(stepText(m_bIsFTPPublish, i).heading));
        // Has to follow the loop above, which would otherwise overwrite the headings that name the
        // provider.
        if (Settings::instance().ClientType == 1)
            showBoundProvider();

        // What a step allows depends on choices made in other steps, so its controls are enabled
        // or disabled again on each entry.
        switch (index) {
        case 1:
            // The details need a chosen provider, but the list itself only needs entries to choose
            // from.
            tabWHP->setEnabled(providerChosen());
            cboWHP->setEnabled(cboWHP->count() > 0);
            lblWHP->setEnabled(cboWHP->count() > 0);
            break;
        case 2: {
            // Plans need both a chosen provider and at least one entry. Otherwise the description
            // and features are emptied, so that nothing from an earlier choice stays on view.
            const bool plans = providerChosen() && cboPlan->count() > 0;
            if (!plans) {
                txtPlanDesc->clear();
                lvwFeatures->clear();
            }
            for (QWidget* w :
                 std::initializer_list<QWidget*>{lblPlan[0], lblPlan[1], tabPlan, cboPlan, cmdPlan})
                w->setEnabled(plans);
            lblStepHeading[2]->setText(
                providerChosen()
                    ? QStringLiteral("View a summary of hosting plans available from ") + TheWHP().Name() +
                          QStringLiteral(". Click on the 'More Info' button to see detailed plan "
                                         "information via the Web.")
                    : QStringLiteral("Choose a Web Hosting Provider in step 2 to see the hosting plans it "
                                     "offers."));
            lblPlan[0]->setText(QStringLiteral("Current hosting plan: ") +
                                (m_szPlan.isEmpty() ? QStringLiteral("(none)") : m_szPlan));
            break;
        }
        case 3:
            enterFolderStep();
            break;
        case 4:
            lblSearch->setEnabled(providerChosen());
            tvwKeywords->setEnabled(providerChosen());
            break;
        case 5:
            for (QWidget* w : std::initializer_list<QWidget*>{lblPostDated[0], lblPostDated[1],
                                                              lblPostDated[2], dtpPostDated})
                w->setEnabled(providerChosen());
            break;
        case 7:
            if (!m_bIsFTPPublish) {
                chkSaveToDisk->setEnabled(providerChosen());
                chkSaveToDisk_Click();
            }
            break;
        default:
            break;
        }
        // Runs last, since the Back and Next buttons are set from the new m_iStep.
        setNavigationEnabled();
    });
}

// An installation bound to one provider names it instead of offering a choice.
void frmPublish::showBoundProvider() {
    // Until a provider with a name is loaded, the default name from the settings stands in.
    const QString name = TheWHP().Name().isEmpty() ? Settings::instance().DefaultWHPName : TheWHP().Name();
    const QString q = FunctionLibrary::QuoteText(name);
    lblStepHeading[0]->setText(QStringLiteral("Use this wizard to quickly and easily ") +
                               (m_bIsFTPPublish ? QStringLiteral("FTP") : QStringLiteral("Publish")) +
                               QStringLiteral(" your Web site to the Internet via ") + q +
                               QStringLiteral("."));
    // The FTP wizard changes only the first heading; what follows replaces the choice of a
    // provider, which belongs to publishing.
    if (m_bIsFTPPublish)
        return;
    lblStepHeading[1]->setText(QStringLiteral("Your Web site will be hosted by Web Hosting Provider ") + q +
                               QStringLiteral("."));
    lblWHP->hide();
    cboWHP->hide();
    cmdWHP->hide();
    lblStep[1]->setText(name);
    lblStep[1]->setToolTip(QStringLiteral("Click here to view information about ") + q);
    picStep[1]->setToolTip(lblStep[1]->toolTip());
}

// Back is off on the first step and Next on the last. Next is the default button while it can be
// used, so Enter moves forward; on the last step Back takes over.
void frmPublish::setNavigationEnabled() {
    cmdMove[0]->setEnabled(m_iStep > 0);
    cmdMove[1]->setEnabled(m_iStep < StepCount - 1);
    if (cmdMove[1]->isEnabled())
        cmdMove[1]->setDefault(true);
    else if (cmdMove[0]->isEnabled())
        cmdMove[0]->setDefault(true);
}

// What a step lacks before the wizard may go on from it, said as the user reads it; "" when
// nothing. Optional steps lack nothing.
QString frmPublish::stepProblem(int step) const {
    // The FTP wizard uses step 1 for the server account, so it asks for the account fields and
    // never reaches the provider test below. Indexes start at 0, which is why the message calls
    // this step 2.
    if (step == 1 && m_bIsFTPPublish) {
        const QString missing = missingAccountFields();
        return missing.isEmpty()
                   ? QString()
                   : QStringLiteral("Information needed to log onto your FTP server is missing: ") + missing +
                         QStringLiteral(".\r\n\r\nPlease fill in all the information in step 2.");
    }
    if (step == 1 && !providerChosen())
        return QStringLiteral("Please choose the Web Hosting Provider that is to host your Web site.");
    // From here on only step 7 of the publishing wizard is left, the one with the e-mail and
    // save-to-disk options.
    if (step != 7 || m_bIsFTPPublish)
        return QString();
    // A checked box counts only while it is enabled, so an option the user cannot reach does not
    // hold the wizard up. Blanks around the address are ignored, and an empty address gets its own
    // message.
    if (chkEmailStatus->isChecked() && chkEmailStatus->isEnabled() &&
        !looksLikeEmailAddress(txtEmail->text().trimmed()))
        return (txtEmail->text().trimmed().isEmpty()
                    ? QStringLiteral("Please enter the e-mail address that the publishing status is to be "
                                     "sent to")
                    : QStringLiteral("The e-mail address ") + FunctionLibrary::QuoteText(txtEmail->text()) +
                          QStringLiteral(" is not an e-mail address (name@example.com)")) +
               QStringLiteral(", or clear \"E-mail publishing status to\".");
    if (chkSaveToDisk->isChecked() && chkSaveToDisk->isEnabled() && txtPublishFolderTag.isEmpty())
        return QStringLiteral("Please choose the folder to save the publishing package in (\"Browse...\").");
    return QString();
}

// Before publishing, every step that needs something has it; the first that lacks something is
// shown with a message that names it.
bool frmPublish::stepsComplete() {
    // Only steps 1 and 7 can make stepProblem return a text, so a step that gains a requirement
    // there must be added here. The order decides which problem is reported first.
    for (int step : {1, 7}) {
        const QString problem = stepProblem(step);
        if (problem.isEmpty())
            continue;
        // One problem is reported per call: the message comes first, then the step where it can be
        // put right, and false tells the caller not to go on.
        msgBox(problem, Platform::Ui::vbExclamation, caption(), this);
        picStep_Click(step);
        return false;
    }
    return true;
}

void frmPublish::cmdMove_Click(int index) {
    if (isWaiting())
        return;
    // Index 1 is Next and 0 is Back. Only Next is held up by what the step lacks, so the user can
    // go back from an incomplete step.
    if (index == 1) {
        const QString problem = stepProblem(m_iStep);
        if (!problem.isEmpty()) {
            msgBox(problem, Platform::Ui::vbExclamation, caption(), this);
            return;
        }
    }
    trapErrors(QStringLiteral("Publish.cmdMove_Click"), [this, index] {
        if (!m_bIsFTPPublish) {
            // Publishing goes through the steps one by one: from step 3, Back gives 2 and Next
            // gives 4. A result outside the range is ignored by picStep_Click.
            picStep_Click(m_iStep + (index == 0 ? -1 : 1));
            return;
        }
        // The FTP wizard follows its own list of steps, so the neighbour is found by position in
        // FtpSteps and not by adding one. If the current step is not in the list, nothing happens.
        const auto at = std::find(FtpSteps.begin(), FtpSteps.end(), int(m_iStep));
        if (at == FtpSteps.end())
            return;
        // The tests against begin and end keep the iterator inside the list, so Back on its first
        // entry and Next on its last do nothing.
        if (index == 0 && at != FtpSteps.begin())
            picStep_Click(*(at - 1));
        else if (index == 1 && at + 1 != FtpSteps.end())
            picStep_Click(*(at + 1));
    });
}

} // namespace TamselPublishing
