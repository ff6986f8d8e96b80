#include "frmMain.h"

#include "cvTSShared/SkinForm.h"
#include "cvTSShared/SkinObject.h"

#include <QIcon>
#include <QVBoxLayout>

namespace cvTSWeather {

using cvTSShared::SkinObject;

frmMain::frmMain(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QStringLiteral("WeatherSite eService for Tamsel"));
    setWindowIcon(QIcon(QStringLiteral(":/cvTSWeather/icon.ico")));
    m_skin = new cvTSShared::SkinForm(this);
    m_skin->LoadSkin(QStringLiteral(":/cvTSWeather/skin"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_skin);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    connect(m_skin, &cvTSShared::SkinForm::Click, this, &frmMain::sknMain_Click);
}

void frmMain::sknMain_Click(SkinObject* object) {
    if (object->name() == QLatin1String("Close"))
        InsertOrClose(true);
}

void frmMain::InsertOrClose(bool bClose) {
    if (bClose) {
        hide();
        done(QDialog::Rejected);
    }
}

void frmMain::reject() {
    InsertOrClose(true);
}

} // namespace cvTSWeather
