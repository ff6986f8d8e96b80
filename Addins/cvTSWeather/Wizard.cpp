/*
 * Runs the weather form for the host and turns its forecastInserted signal into the Ready and
 * IsCancelled results.
 */
#include "Wizard.h"

#include "cvTSShared/WizardDisplay.h"
#include "frmMain.h"
#include "rAzedazevLibrary.h"

namespace cvTSWeather {

Wizard::Wizard()
    : AddInWizard(TAMSEL_ADDIN_VERSION_MAJOR, TAMSEL_ADDIN_VERSION_MINOR, TAMSEL_ADDIN_VERSION_REVISION) {}

void Wizard::Init(QObject* objAddIn) {
    HostObject() = objAddIn;
}

QPixmap Wizard::Icon() const {
    return QPixmap(QStringLiteral(":/cvTSWeather/icon16.bmp"));
}

void Wizard::Display(QObject* frmOwner) {
    // Reset on each run, so an earlier insertion doesn't count; several insertions in one run
    // still give one true.
    m_ready = false;
    frmMain form;
    connect(&form, &frmMain::forecastInserted, this, [this] { m_ready = true; });
    cvTSShared::ShowModally(form, frmOwner);
    m_cancelled = !m_ready;
}

} // namespace cvTSWeather
