#include "frmProject.h"

#include "DialogButtons.h"
#include "FunctionLibrary/FormatFunctions.h"
#include "MainWindowHost.h"
#include "Platform/OleDate.h"
#include "Platform/Ui/HelpKey.h"
#include "Platform/Ui/StorableText.h"
#include "ProgramObjects.h"
#include "ProjectLifeCycle.h"
#include "core/Help.h"
#include "cvProj/Project.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QVBoxLayout>

namespace TamselProject {

using TamselCore::ShowHelp;

namespace {

QLineEdit* textBox(QWidget* parent, const char* name) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(QLatin1String(name));
    return box;
}

QGroupBox* frame(const char* name, const QString& caption, QFormLayout*& form) {
    auto* box = new QGroupBox(caption);
    box->setObjectName(QLatin1String(name));
    form = new QFormLayout(box);
    return box;
}

// Digits only, up to a largest value.
class NumberValidator : public QValidator {
public:
    NumberValidator(qint64 top, QObject* parent) : QValidator(parent), m_top(top) {}
    State validate(QString& input, int&) const override {
        if (input.isEmpty())
            return Intermediate;
        for (const QChar c : input)
            if (!c.isDigit())
                return Invalid;
        bool ok = false;
        const qint64 value = input.toLongLong(&ok);
        return ok && value <= m_top ? Acceptable : Invalid;
    }

private:
    qint64 m_top;
};

// Dates as the long date followed by the long time; nothing for no date.
QString dateText(double date) {
    return date == 0 ? QString() : FunctionLibrary::FormatDateByName(Platform::OleDate::toDateTime(date), 12);
}

} // namespace

frmProject::frmProject(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmProject"));
    setWindowTitle(QStringLiteral("Project Properties"));

    tabMain = new QTabWidget(this);
    tabMain->setObjectName(QStringLiteral("tabMain"));
    tabMain->addTab(createGeneralTab(), QStringLiteral("General"));
    tabMain->addTab(createCompanyTab(), QStringLiteral("Company"));
    tabMain->addTab(createSummaryTab(), QStringLiteral("Summary"));

    imgMain = new QLabel(this);
    imgMain->setObjectName(QStringLiteral("imgMain"));
    lblMain =
        new QLabel(QStringLiteral("It is recommended that you enter complete information on the General and "
                                  "Company tabs. This will allow Tamsel to automate many Web site features."),
                   this);
    lblMain->setObjectName(QStringLiteral("lblMain"));
    lblMain->setWordWrap(true);

    auto* side = new QVBoxLayout;
    side->addWidget(imgMain);
    side->addWidget(lblMain);
    side->addStretch();
    auto* top = new QHBoxLayout;
    top->addWidget(tabMain, 1);
    top->addLayout(side);
    QHBoxLayout* buttons = makeOkCancelHelpRow(this, cmdOK, cmdHelp);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(buttons);
    // Nothing in it grows with the window: its size is its content's.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(tabMain, &QTabWidget::currentChanged, this, &frmProject::tabMain_Click);
    connect(txtProjectName, &QLineEdit::textChanged, this, &frmProject::txtProjectName_Change);
    connect(cmdOK[0], &QPushButton::clicked, this, [this] { cmdOK_Click(0); });
    connect(cmdOK[1], &QPushButton::clicked, this, [this] { cmdOK_Click(1); });
    connect(cmdHelp, &QPushButton::clicked, this, [this] { ShowHelp(m_helpContextId, this); });
    Platform::Ui::SetHelpKey(this, [this] { ShowHelp(m_helpContextId, this); });

    Form_Load();
}

QWidget* frmProject::createGeneralTab() {
    auto* tab = new QWidget;
    QFormLayout* form = nullptr;
    fraProject = frame("fraProject", QStringLiteral("Project"), form);
    txtProjectName = textBox(fraProject, "txtProjectName");
    // The name is the suggested file name of Save As: no character a file name cannot hold.
    txtProjectName->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[^\"*/:<>?\\\\|]*")), txtProjectName));
    txtProjectDesc = textBox(fraProject, "txtProjectDesc");
    form->addRow(QStringLiteral("&Name:"), txtProjectName);
    form->addRow(QStringLiteral("&Description:"), txtProjectDesc);

    fraAuthor = frame("fraAuthor", QStringLiteral("Author"), form);
    txtAuthorName = textBox(fraAuthor, "txtAuthorName");
    txtAuthorEmail = textBox(fraAuthor, "txtAuthorEmail");
    txtAuthorLocation = textBox(fraAuthor, "txtAuthorLocation");
    form->addRow(QStringLiteral("N&ame:"), txtAuthorName);
    form->addRow(QStringLiteral("&E-mail:"), txtAuthorEmail);
    form->addRow(QStringLiteral("&Location:"), txtAuthorLocation);

    fraVersion = frame("fraVersion", QStringLiteral("Version Number"), form);
    const char* names[] = {"txtVersion_0", "txtVersion_1", "txtVersion_2"};
    const char* labels[] = {"&Major:", "M&inor:", "&Revision:"};
    // Major and minor are 16-bit numbers, the revision a 32-bit one: digits only, within range.
    const qint64 tops[] = {32767, 32767, 2147483647};
    for (int i = 0; i < 3; ++i) {
        txtVersion[i] = textBox(fraVersion, names[i]);
        txtVersion[i]->setValidator(new NumberValidator(tops[i], txtVersion[i]));
        form->addRow(QLatin1String(labels[i]), txtVersion[i]);
    }
    chkAutoVer = new QCheckBox(QStringLiteral("Auto in&crement revision"), fraVersion);
    chkAutoVer->setObjectName(QStringLiteral("chkAutoVer"));
    form->addRow(chkAutoVer);

    auto* layout = new QVBoxLayout(tab);
    layout->addWidget(fraProject);
    layout->addWidget(fraAuthor);
    layout->addWidget(fraVersion);
    return tab;
}

QWidget* frmProject::createCompanyTab() {
    auto* tab = new QWidget;
    QFormLayout* form = nullptr;
    fraCompany = frame("fraCompany", QStringLiteral("Company"), form);
    txtCompanyName = textBox(fraCompany, "txtCompanyName");
    txtCompanyTagLine = textBox(fraCompany, "txtCompanyTagLine");
    form->addRow(QStringLiteral("&Name:"), txtCompanyName);
    form->addRow(QStringLiteral("&Tag Line:"), txtCompanyTagLine);

    fraAddress = frame("fraAddress", QStringLiteral("Address"), form);
    txtCompanyStreet = textBox(fraAddress, "txtCompanyStreet");
    txtCompanyCity = textBox(fraAddress, "txtCompanyCity");
    txtCompanyState = textBox(fraAddress, "txtCompanyState");
    txtCompanyCountry = textBox(fraAddress, "txtCompanyCountry");
    txtCompanyPostal = textBox(fraAddress, "txtCompanyPostal");
    form->addRow(QStringLiteral("&Street:"), txtCompanyStreet);
    form->addRow(QStringLiteral("Cit&y:"), txtCompanyCity);
    form->addRow(QStringLiteral("S&tate/Prov:"), txtCompanyState);
    form->addRow(QStringLiteral("Count&ry:"), txtCompanyCountry);
    form->addRow(QStringLiteral("&ZIP/Postal:"), txtCompanyPostal);

    fraContact = frame("fraContact", QStringLiteral("Contact"), form);
    txtCompanyPhone = textBox(fraContact, "txtCompanyPhone");
    txtCompanyFax = textBox(fraContact, "txtCompanyFax");
    txtCompanyWeb = textBox(fraContact, "txtCompanyWeb");
    txtCompanyEmail = textBox(fraContact, "txtCompanyEmail");
    form->addRow(QStringLiteral("&Phone:"), txtCompanyPhone);
    form->addRow(QStringLiteral("F&AX:"), txtCompanyFax);
    form->addRow(QStringLiteral("N&ame:"), txtCompanyWeb);
    form->addRow(QStringLiteral("&E-mail:"), txtCompanyEmail);

    auto* layout = new QVBoxLayout(tab);
    layout->addWidget(fraCompany);
    layout->addWidget(fraAddress);
    layout->addWidget(fraContact);
    return tab;
}

QWidget* frmProject::createSummaryTab() {
    auto* tab = new QWidget;
    QFormLayout* form = nullptr;
    fraSummary = frame("fraSummary", QString(), form);
    const char* captions[] = {"Created:", "Created By:", "Modified:", "Modified By:", "Pages:", "Size:"};
    for (int i = 0; i < 6; ++i) {
        lblSummary[i] = new QLabel(QLatin1String(captions[i]), fraSummary);
        lblSummary[i]->setObjectName(QStringLiteral("lblSummary_%1").arg(i));
        lblSummaryVal[i] = new QLabel(fraSummary);
        lblSummaryVal[i]->setObjectName(QStringLiteral("lblSummaryVal_%1").arg(i));
        form->addRow(lblSummary[i], lblSummaryVal[i]);
    }
    auto* layout = new QVBoxLayout(tab);
    layout->addWidget(fraSummary);
    layout->addStretch();
    return tab;
}

void frmProject::Form_Load() {
    const QIcon picture = mainWindowHost().MainWindowImage(7);
    if (!picture.isNull())
        imgMain->setPixmap(picture.pixmap(32, 32));
    cvProj::Project& p = TheProject();
    txtProjectName->setText(p.Name());
    txtProjectDesc->setText(p.Description());
    txtAuthorName->setText(p.AuthorName());
    txtAuthorEmail->setText(p.AuthorEMail());
    txtAuthorLocation->setText(p.AuthorLocation());
    txtVersion[0]->setText(QString::number(p.VersionMajor()));
    txtVersion[1]->setText(QString::number(p.VersionMinor()));
    txtVersion[2]->setText(QString::number(p.VersionRevision()));
    chkAutoVer->setChecked(p.VersionAuto());
    txtCompanyName->setText(p.CompanyName());
    txtCompanyTagLine->setText(p.CompanyTagLine());
    txtCompanyStreet->setText(p.CompanyStreet());
    txtCompanyCity->setText(p.CompanyCity());
    txtCompanyState->setText(p.CompanyState());
    txtCompanyCountry->setText(p.CompanyCountry());
    txtCompanyPostal->setText(p.CompanyPostal());
    txtCompanyPhone->setText(p.CompanyPhone());
    txtCompanyFax->setText(p.CompanyFax());
    txtCompanyWeb->setText(p.CompanyWeb());
    txtCompanyEmail->setText(p.CompanyEmail());

    lblSummaryVal[0]->setText(dateText(p.Created()));
    lblSummaryVal[1]->setText(p.CreatedBy());
    lblSummaryVal[2]->setText(dateText(p.Modified()));
    lblSummaryVal[3]->setText(p.ModifiedBy());
    lblSummaryVal[4]->setText(QString::number(p.PageCount()));
    lblSummaryVal[5]->setText(FunctionLibrary::FormatByteSize(static_cast<float>(p.Size())));

    txtProjectName_Change();
}

void frmProject::tabMain_Click(int index) {
    const qint16 topics[] = {HelpGeneral, HelpCompany, HelpSummary};
    if (index < 0 || index > 2)
        return;
    m_helpContextId = topics[index];
    if (index == 0)
        txtProjectName->setFocus();
    else if (index == 1)
        txtCompanyName->setFocus();
}

void frmProject::txtProjectName_Change() {
    const bool named = !txtProjectName->text().trimmed().isEmpty();
    cmdOK[0]->setEnabled(named);
    cmdOK[0]->setDefault(named);
    cmdOK[1]->setDefault(!named);
}

// Every text the project file keeps, in the order of the tabs.
QList<Platform::Ui::StoredField> frmProject::storedFields() const {
    return {{txtProjectName, QStringLiteral("Project Name")},
            {txtProjectDesc, QStringLiteral("Description")},
            {txtAuthorName, QStringLiteral("Author Name")},
            {txtAuthorEmail, QStringLiteral("Author E-mail")},
            {txtAuthorLocation, QStringLiteral("Author Location")},
            {txtCompanyName, QStringLiteral("Company Name")},
            {txtCompanyTagLine, QStringLiteral("Tag Line")},
            {txtCompanyStreet, QStringLiteral("Street")},
            {txtCompanyCity, QStringLiteral("City")},
            {txtCompanyState, QStringLiteral("State/Prov")},
            {txtCompanyCountry, QStringLiteral("Country")},
            {txtCompanyPostal, QStringLiteral("ZIP/Postal")},
            {txtCompanyPhone, QStringLiteral("Phone")},
            {txtCompanyFax, QStringLiteral("FAX")},
            {txtCompanyWeb, QStringLiteral("Web Address")},
            {txtCompanyEmail, QStringLiteral("Company E-mail")}};
}

void frmProject::cmdOK_Click(int index) {
    if (index != 0) {
        reject();
        return;
    }
    // The project file keeps Windows-1252 text: nothing is stored while a field holds more.
    if (!Platform::Ui::checkStoredFields(storedFields(), windowTitle(), this))
        return;
    cvProj::Project& p = TheProject();
    const QString name = txtProjectName->text().trimmed();
    p.setName(name);
    p.setDescription(txtProjectDesc->text());
    p.setAuthorName(txtAuthorName->text());
    p.setAuthorEMail(txtAuthorEmail->text());
    p.setAuthorLocation(txtAuthorLocation->text());
    p.setVersionMajor(static_cast<qint16>(txtVersion[0]->text().toInt()));
    p.setVersionMinor(static_cast<qint16>(txtVersion[1]->text().toInt()));
    p.setVersionRevision(txtVersion[2]->text().toInt());
    p.setVersionAuto(chkAutoVer->isChecked());
    p.setCompanyName(txtCompanyName->text());
    p.setCompanyTagLine(txtCompanyTagLine->text());
    p.setCompanyStreet(txtCompanyStreet->text());
    p.setCompanyCity(txtCompanyCity->text());
    p.setCompanyState(txtCompanyState->text());
    p.setCompanyCountry(txtCompanyCountry->text());
    p.setCompanyPostal(txtCompanyPostal->text());
    p.setCompanyWeb(txtCompanyWeb->text());
    p.setCompanyEmail(txtCompanyEmail->text());
    p.setCompanyPhone(txtCompanyPhone->text());
    p.setCompanyFax(txtCompanyFax->text());
    p.setIsCreated(true);
    p.setIsDirty(true);
    // The caption and the project explorer's root show the new name at once.
    ShowProjectName();
    accept();
}

} // namespace TamselProject
