/*
 * Keeps the host pointer and a single wizard window, which form() makes on first need, for Icon or
 * Display.
 */
#include "Wizard.h"

#include "Main.h"
#include "cvTSShared/WizardDisplay.h"
#include "frmMain.h"

namespace cvTSMap {

Wizard::Wizard()
    : AddInWizard(TAMSEL_ADDIN_VERSION_MAJOR, TAMSEL_ADDIN_VERSION_MINOR, TAMSEL_ADDIN_VERSION_REVISION) {}

Wizard::~Wizard() = default;

void Wizard::Init(QObject* objAddIn) {
    HostObject() = objAddIn;
}

frmMain& Wizard::form() {
    if (!m_form) {
        m_form = std::make_unique<frmMain>();
        connect(m_form.get(), &frmMain::mapInserted, this, [this] { m_ready = true; });
    }
    return *m_form;
}

QPixmap Wizard::Icon() {
    return form().windowIcon().pixmap(32, 32);
}

void Wizard::Display(QObject* frm) {
    m_ready = false;
    cvTSShared::ShowModally(form(), frm);
    // Destroying the window also deletes its temporary map image; the next call of form() builds a
    // fresh one.
    m_form.reset();
}

} // namespace cvTSMap
