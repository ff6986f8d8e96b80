// Step 3 of the publishing wizard, Hosting Plan: the chosen provider's plans with their prices
// and features, and whether the plan changed since the provider was last published to.
#include "frmPublish.h"

#include "FunctionLibrary/FormatFunctions.h"
#include "FunctionLibrary/TextFunctions.h"
#include "PlanTerms.h"
#include "Platform/Ui/ModalDialogs.h"
#include "WizardSteps.h"
#include "core/WebPages.h"
#include "cvProj/Project.h"
#include "cvProj/WHPEvent.h"
#include "cvProj/WHPEvents.h"
#include "cvWHP/Feature.h"
#include "cvWHP/Plan.h"
#include "cvWHP/Price.h"
#include "cvWHP/WHP.h"
#include "project/ErrorTrap.h"
#include "project/MainWindowHost.h"
#include "project/ProgramObjects.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>

using FunctionLibrary::QuoteText;
using Platform::Ui::msgBox;
using TamselProject::TheProject;
using TamselProject::TheWHP;
using TamselProject::trapErrors;
using TamselPublishing::WizardSteps::heading;
using TamselPublishing::WizardSteps::reportList;

namespace TamselPublishing {

// Builds the page on which the user picks a hosting plan and shows that plan's description, prices
// and features. The plan box is filled elsewhere, in the order of the provider's plans; ResetPlan
// then picks an entry and LoadHostingPlan turns its row number back into a plan, so both orders
// must agree. The plan on show is kept in m_objPlan, which the More Info button reads when it is
// clicked. IsPlanChanged works without the page and compares the customer's plan with the
// project's publication history.
QWidget* frmPublish::buildPlanStep() {
    auto* page = new QWidget;
    auto* grid = new QGridLayout(page);
    lblStepHeading[2] = heading(page);
    grid->addWidget(lblStepHeading[2], 0, 0, 1, 3);
    lblPlan[1] = new QLabel(QStringLiteral("&Hosting plan:"), page);
    cboPlan = new QComboBox(page);
    lblPlan[1]->setBuddy(cboPlan);
    cmdPlan = new QPushButton(QStringLiteral("More &Info..."), page);
    lblPlan[0] = new QLabel(page);
    grid->addWidget(lblPlan[1], 1, 0);
    grid->addWidget(cboPlan, 1, 1);
    grid->addWidget(cmdPlan, 1, 2);
    grid->addWidget(lblPlan[0], 2, 0, 1, 3);
    tabPlan = new QTabWidget(page);
    txtPlanDesc = new QPlainTextEdit;
    txtPlanDesc->setReadOnly(true);
    tabPlan->addTab(txtPlanDesc, QStringLiteral("Description"));
    lvwPrices = reportList(nullptr, {QStringLiteral("Price"), QStringLiteral("Term"),
                                     QStringLiteral("Setup Fee"), QStringLiteral("Description")});
    tabPlan->addTab(lvwPrices, QStringLiteral("Price"));
    lvwFeatures = reportList(nullptr, {QStringLiteral("Feature"), QStringLiteral("Qty Included"),
                                       QStringLiteral("Qty Optional"), QStringLiteral("Cost Per")});
    tabPlan->addTab(lvwFeatures, QStringLiteral("Features"));
    // Tabs count from 0, so 2 is Features: the tab stays in sight but can't be opened, while
    // LoadHostingPlan still fills its list.
    tabPlan->setTabEnabled(2, false);
    grid->addWidget(tabPlan, 3, 0, 1, 3);
    // The activated signal comes from a choice made by the user, not from setCurrentIndex, which
    // is why ResetPlan has to call LoadHostingPlan itself.
    connect(cboPlan, qOverload<int>(&QComboBox::activated), this, [this] { LoadHostingPlan(); });
    connect(cmdPlan, &QPushButton::clicked, this, [this] {
        if (m_objPlan && !m_objPlan->WebURL().isEmpty())
            TamselCore::OpenWebPage(this, m_objPlan->WebURL(), 1, false, false);
    });
    return page;
}

// The order of preference is the plan of the project's latest publication, then the provider's
// default plan, then the first plan. The latest publication counts whichever provider it went to,
// provided that a plan of the same name is in the box.
void frmPublish::ResetPlan() {
    int defaultPlan = 0;
    int position = 1;
    for (const auto& plan : *TheWHP().Plans()) {
        if (plan->DefaultPlan()) {
            defaultPlan = position;
            break;
        }
        ++position;
    }
    // Positions count from 1 so that 0 can mean no default plan. If the third plan is the default,
    // the loop stops at 3 and row 2 is chosen.
    int index = defaultPlan > 0 ? defaultPlan - 1 : 0;
    const auto events = TheProject().WHPEvents();
    if (events->Count() > 0) {
        // The names must agree in letter case too; without a match the index worked out above
        // stands.
        const int match = cboPlan->findText(events->Item(events->Count())->Plan(), Qt::MatchExactly);
        if (match >= 0)
            index = match;
    }
    cboPlan->setCurrentIndex(index);
    LoadHostingPlan();
}

void frmPublish::LoadHostingPlan() {
    trapErrors(QStringLiteral("Publish.LoadHostingPlan"), [this] {
        txtPlanDesc->clear();
        lvwPrices->clear();
        lvwFeatures->clear();
        const int selected = cboPlan->currentIndex();
        if (selected < 0)
            return;
        const auto plans = TheWHP().Plans();
        // Rows count from 0 and plans from 1, so row 0 is Item(1). With three plans, row 3 fails
        // the test 3 < 3 and gives no plan, which leads to the message below.
        m_objPlan = selected < plans->Count() ? plans->Item(selected + 1) : nullptr;
        if (!m_objPlan) {
            msgBox(QStringLiteral("The ") + QuoteText(cboPlan->currentText()) +
                       QStringLiteral(" hosting plan could not be accessed.\r\n\r\nPlease update the ") +
                       QuoteText(TheWHP().Name()) +
                       QStringLiteral(" Web Hosting Provider profile and try again."),
                   Platform::Ui::vbCritical, lblStep[2]->text(), this);
            cmdPlan->setEnabled(false);
            return;
        }
        txtPlanDesc->setPlainText(m_objPlan->Description());
        for (const auto& price : *m_objPlan->Prices()) {
            // The format is stored as text; text that isn't a number gives format 0. The price and
            // the setup fee share it.
            const qint32 format = price->CurrencyFormat().toInt();
            const QString amount = FunctionLibrary::FormatValue(price->PriceValue(), format).toString();
            const QString setup = FunctionLibrary::FormatValue(price->Setup(), format).toString();
            auto* row = new QTreeWidgetItem(lvwPrices, {price->CurrencyName() + QLatin1Char(' ') + amount,
                                                        GetPeriodName(qint32(price->Term())).toString(),
                                                        price->CurrencyName() + QLatin1Char(' ') + setup,
                                                        price->Description()});
            row->setIcon(0, TamselProject::mainWindowHost().MainWindowImage(69));
        }
        cmdPlan->setEnabled(!m_objPlan->WebURL().isEmpty());
        // A quantity of -1 stands for no limit; other values are shown as they are.
        const auto quantity = [](qint32 value) {
            return value == -1 ? QStringLiteral("unlimited") : QString::number(value);
        };
        for (const auto& feature : *m_objPlan->Features())
            new QTreeWidgetItem(lvwFeatures, {feature->Name(), quantity(feature->StandardQuantity()),
                                              quantity(feature->OptionalQuantity()), QString()});
    });
}

// Both output parameters are written only when the result is true. False means either that the
// plan is the same or that the project has no publication to this provider, so a caller can't tell
// these two apart.
bool frmPublish::IsPlanChanged(QString& plan, float& published) const {
    // Only this provider's latest publication counts: the question is about a change since then.
    const auto events = TheProject().WHPEvents();
    for (int i = events->Count(); i >= 1; --i) {
        const auto event = events->Item(i);
        if (event->WHPGUID() != TheWHP().Guid())
            continue;
        if (event->Plan().compare(m_szPlan, Qt::CaseInsensitive) == 0)
            return false;
        plan = event->Plan();
        published = float(event->Published());
        return true;
    }
    return false;
}

} // namespace TamselPublishing
