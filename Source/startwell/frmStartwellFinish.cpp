// Finishing the wizard: the general information, the checks of the Finish button, and the new
// project built from the template, saved in the projects folder and opened.
#include "frmStartwell.h"

#include "EmailNotification.h"
#include "FunctionLibrary/TextFunctions.h"
#include "Platform/Ui/ModalDialogs.h"
#include "Platform/Ui/StorableText.h"
#include "core/AppInfo.h"
#include "core/FieldChecks.h"
#include "core/Settings.h"
#include "cvProj/Page.h"
#include "cvProj/Pages.h"
#include "cvProj/Project.h"
#include "cvProj/Variable.h"
#include "cvProj/Variables.h"
#include "cvProj/WebSite.h"
#include "cvProj/WebSites.h"
#include "dialogs/element/NameValueTarget.h"
#include "dialogs/element/frmNameValue.h"
#include "project/ErrorTrap.h"
#include "project/ExplorerHost.h"
#include "project/MainWindowHost.h"
#include "project/MergeVariables.h"
#include "project/PageEditorHost.h"
#include "project/ProgramObjects.h"
#include "project/ProjectLifeCycle.h"
#include "project/StatusBarHost.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>

using TamselCore::Settings;
using TamselProject::explorerHost;
using TamselProject::mainWindowHost;
using TamselProject::pageEditorHost;
using TamselProject::statusBarHost;
using TamselProject::trapErrors;

namespace TamselStartwell {

namespace {

// Value given to setStyle() for a project made from a template, as SetProjectInformation() does.
constexpr qint32 kStyleTemplate = 1;

// The project's home page: the first web site's default page, else its first page.
std::shared_ptr<cvProj::Page> homePage(cvProj::Project& project) {
    // Sites and pages are counted from 1 here, so the first one is Item(1) and the loop runs up to
    // and including Count(). With three pages of which the second is marked Default the result is
    // page 2; with none marked it is page 1. A project without a web site, or whose first site has
    // no pages, gives nullptr, which showHomePage() takes as nothing to show.
    const auto sites = project.WebSites();
    if (!sites || sites->Count() < 1)
        return nullptr;
    const auto pages = sites->Item(1)->Pages();
    if (!pages || pages->Count() < 1)
        return nullptr;
    for (qint32 i = 1; i <= pages->Count(); ++i)
        if (pages->Item(i)->Default())
            return pages->Item(i);
    return pages->Item(1);
}

// The new project's home page opens in the editor, as the wizard's last step promises ("Click
// Finish to view your Web site"), unless opening the project showed a page already.
void showHomePage() {
    // A document that is already open wins: opening the project may have shown a page, and showing
    // the home page on top of it would take the user away from it.
    if (TamselProject::ProgramObjects::instance().Documents().Count() > 0)
        return;
    if (const auto home = homePage(TamselProject::TheProject()))
        pageEditorHost().ShowPage(home->ID(), home->Name(), home->Filename(), home->Style());
}

// Whether a character may stand in a project name, which becomes a file name.
bool isNameCharacter(QChar c) {
    // Control characters, a tab for instance, are refused whatever IsFileNameKey() says of them;
    // any other character is left to that function's judgement.
    return c.category() != QChar::Other_Control && FunctionLibrary::IsFileNameKey(c.unicode());
}

} // namespace

// The name box is restricted while the user types because cmdFinish_Click() puts its text
// unchanged in front of ".ctp" to make the file name. Both e-mail buttons share one handler and
// differ only in the index they pass.
void frmStartwell::connectFinish() {
    TamselCore::RefuseTypedCharacters(
        txtProjectName, isNameCharacter,
        QStringLiteral(
            "the project's name becomes its file name, which cannot hold \\ / : * ? \" < > or |."));
    connect(cmdFinish, &QPushButton::clicked, this, [this] { cmdFinish_Click(); });
    connect(cmdEmail[0], &QPushButton::clicked, this, [this] { cmdEmail_Click(0); });
    connect(cmdEmail[1], &QPushButton::clicked, this, [this] { cmdEmail_Click(1); });
}

// Steps other than 1 and 2 have no checks here and pass. Each check returns at the first refusal,
// so the user gets one message at a time, and an order of calls such as CheckStep(1), then
// CheckStep(2) decides which one comes first.
bool frmStartwell::CheckStep(qint32 step) {
    // A selected entry is not enough: loadTemplate() can fail after the list has its selection,
    // and only m_bTemplateLoaded tells that the project really holds the template.
    if (step == 1 && (cboProjectTemplates->currentIndex() < 0 || !m_bTemplateLoaded)) {
        ask(QStringLiteral("You must select a template in order to create your Web site."),
            Platform::Ui::vbInformation);
        goToStep(1);
        return false;
    }
    if (step != 2)
        return true;
    if (txtProjectName->text().isEmpty()) {
        ask(QStringLiteral("You must provide a project name in order to create your Web site."),
            Platform::Ui::vbInformation);
        goToStep(2);
        return false;
    }
    // The project file keeps Windows-1252 text; a name it cannot hold would be stored as "?".
    const QList<Platform::Ui::StoredField> fields{{txtProjectName, QStringLiteral("Project name")},
                                                  {txtProjectDesc, QStringLiteral("Description")},
                                                  {txtAuthorName, QStringLiteral("Your name")},
                                                  {txtAuthorEmail, QStringLiteral("Your e-mail address")},
                                                  {txtCompanyName, QStringLiteral("Company name")},
                                                  {txtCompanyTagLine, QStringLiteral("Tag line")},
                                                  {txtCompanyStreet, QStringLiteral("Street address")},
                                                  {txtCompanyCity, QStringLiteral("City")},
                                                  {txtCompanyState, QStringLiteral("State/Prov")},
                                                  {txtCompanyPostal, QStringLiteral("ZIP/Postal")},
                                                  {txtCompanyCountry, QStringLiteral("Country")},
                                                  {txtCompanyPhone, QStringLiteral("Phone")},
                                                  {txtCompanyFax, QStringLiteral("FAX")}};
    // The loop only finds out whether some text can't be stored. At the first such field step 2 is
    // brought up, so that the fields are on show, and then checkStoredFields() goes through the
    // whole list and gives the result. The cast relies on the list holding nothing but QLineEdit
    // boxes; another kind of widget added to it would need its own way of reading the text.
    for (const auto& field : fields)
        if (!Platform::unencodableCharacters(static_cast<QLineEdit*>(field.field)->text()).isEmpty()) {
            goToStep(2);
            return Platform::Ui::checkStoredFields(fields, windowTitle(), this);
        }
    if (!TamselCore::CheckEmailField(txtAuthorEmail, QStringLiteral("Your e-mail address"), windowTitle(),
                                     this)) {
        // m_iStep counts from 0, so 1 means that step 2 is on show already. From any other page,
        // as when Finish is clicked on step 5, the wizard has to go there before the address box
        // can take the focus.
        if (m_iStep != 1) {
            goToStep(2);
            txtAuthorEmail->setFocus();
        }
        return false;
    }
    return true;
}

// Adding and removing both work directly on lstEmailAddresses, which is the only place the
// addresses are kept until createNotification() reads them.
void frmStartwell::cmdEmail_Click(int index) {
    trapErrors(QStringLiteral("frmStartwell.cmdEmail_Click"), [&] {
        if (index == 0) {
            TamselDialogs::frmNameValue dialog(this);
            dialog.setWindowTitle(QStringLiteral("E-mail Address"));
            dialog.txtName->setMaxLength(256);
            dialog.lblName->setText(QStringLiteral("&E-mail Address:"));
            dialog.HideValueUI();
            dialog.SetTag(QStringLiteral("13"));
            // The dialog is given the list itself as its target, so no result has to be fetched
            // here after exec().
            dialog.SetTarget(std::make_unique<TamselDialogs::ListBoxTarget>(lstEmailAddresses));
            dialog.exec();
        } else if (Platform::Ui::msgBox(
                       QStringLiteral("Are you sure you want to delete the selected e-mail address?"),
                       Platform::Ui::vbYesNo | Platform::Ui::vbQuestion, QStringLiteral("E-mail Address"),
                       this) == Platform::Ui::vbYes) {
            // Deleting a QListWidgetItem also takes it out of its list, and deleting a null
            // pointer does nothing. The first remaining row is then selected, so that a further
            // click on Remove has an item to work on.
            delete lstEmailAddresses->currentItem();
            if (lstEmailAddresses->count() > 0)
                lstEmailAddresses->setCurrentRow(0);
        }
    });
    // Placed after the trap, so that the button follows the list's real contents even when an
    // error ended the block above early.
    cmdEmail[1]->setEnabled(lstEmailAddresses->count() > 0);
}

// Brings the project in line with the boxes of step 2 and can be called repeatedly, since it only
// overwrites. Both BuildStartwellProject() and cmdAddService_Click() rely on it, the second also
// because it guarantees that m_objProject exists afterwards.
void frmStartwell::SetProjectInformation() {
    if (!m_objProject)
        m_objProject = std::make_unique<cvProj::Project>();
    cvProj::Project& p = *m_objProject;
    p.setName(txtProjectName->text());
    p.setDescription(txtProjectDesc->text());
    p.setAuthorName(txtAuthorName->text());
    p.setAuthorEMail(txtAuthorEmail->text());
    p.setCompanyName(txtCompanyName->text());
    p.setCompanyTagLine(txtCompanyTagLine->text());
    p.setCompanyStreet(txtCompanyStreet->text());
    p.setCompanyCity(txtCompanyCity->text());
    p.setCompanyState(txtCompanyState->text());
    p.setCompanyPostal(txtCompanyPostal->text());
    p.setCompanyCountry(txtCompanyCountry->text());
    p.setCompanyPhone(txtCompanyPhone->text());
    p.setCompanyFax(txtCompanyFax->text());
    p.setStyle(kStyleTemplate);
}

// The order matters. The texts of step 2 go in first, because the notification reads the author's
// address from the project and the built-in variables are updated from it. The custom variables go
// last: once they are removed, their values could no longer be written into the pages.
void frmStartwell::BuildStartwellProject() {
    trapErrors(QStringLiteral("frmStartwell.BuildStartwellProject"), [&] {
        SetProjectInformation();
        createNotification();
        TamselProject::UpdateProjectMergeVariables(*m_objProject);
        TamselProject::UpdateMergeVariablesInClosedPages(*m_objProject, false);
        TamselProject::RemoveVariablesOfCategory(QStringLiteral("C"), *m_objProject);
    });
}

void frmStartwell::createNotification() {
    if (lstEmailAddresses->count() == 0)
        return;
    // The sender comes from the project, not from the text box, so SetProjectInformation() must
    // have run before. An author without an address leaves the program's own sender.
    const QString sender = m_objProject->AuthorEMail().isEmpty() ? TamselCore::AppInfo::NotifySender
                                                                 : m_objProject->AuthorEMail();
    QStringList recipients;
    for (int i = 0; i < lstEmailAddresses->count(); ++i)
        recipients << lstEmailAddresses->item(i)->text();
    CreateEMailXMLAttachment(sender, txtEmailSubject->text(), txtEmailMessage->toPlainText(), *m_objProject,
                             recipients);
}

// Sets the position one page before the wanted one and lets StepButtons() make the move, so that
// the page, the heading and the buttons change as they do on a click on Forward. For step 3,
// m_iStep becomes 1 and the move forward makes it 2, the third page counted from 0.
void frmStartwell::goToStep(qint32 step) {
    m_iMode = ModeWizard;
    m_iStep = step - 2;
    StepButtons(true);
}

// The second column is the only record of which items were filled in. listCustomVariables() writes
// "No" there and txtVariableContent_Validate() writes "Yes", so these words must stay the same in
// all three places. A template without custom items has an empty list and gives false.
bool frmStartwell::customItemsMissing() const {
    for (int i = 0; i < lvwVariables->topLevelItemCount(); ++i) {
        if (lvwVariables->topLevelItem(i)->text(1) == QLatin1String("No"))
            return true;
    }
    return false;
}

// Returns the button pressed, which callers compare with vbYes when the style asks a question.
int frmStartwell::ask(const QString& text, int style) {
    return Platform::Ui::msgBox(text, style, windowTitle(), this);
}

void frmStartwell::cmdFinish_Click() {
    trapErrors(QStringLiteral("frmStartwell.cmdFinish_Click"), [&] {
        // Text still standing in the entry box is stored first, so that both the search for items
        // marked "No" and the finished project take it into account.
        txtVariableContent_Validate();
        // Step 1 is checked first, and a refusal there skips the check of step 2. CheckStep() has
        // already told the user and changed the page, so nothing is left to do here.
        if (!CheckStep(1) || !CheckStep(2))
            return;
        const QString name = txtProjectName->text();
        if (customItemsMissing() &&
            ask(QStringLiteral("You have not entered information for all of the custom information items in "
                               "this template. \r\n\r\n Do you want to enter information for the remaining "
                               "custom information items?"),
                Platform::Ui::vbYesNo | Platform::Ui::vbQuestion) == Platform::Ui::vbYes) {
            goToStep(3);
            return;
        }
        // The name "Garden" gives "Garden.ctp" in the projects folder. The name can't be empty at
        // this point, as CheckStep(2) refuses that.
        const QString file =
            QDir(Settings::instance().ProjectsFolder).filePath(name + QStringLiteral(".ctp"));
        // Overwriting needs an explicit Yes. No is the default button, and any answer other than
        // Yes leads back to the name box with the existing file untouched.
        if (QFileInfo::exists(file) &&
            ask(QStringLiteral(
                    "A project with the name '%1' already exists.\r\n\r\nDo you want to overwrite the "
                    "existing project with this one?")
                    .arg(name),
                Platform::Ui::vbYesNo | Platform::Ui::vbExclamation | Platform::Ui::vbDefaultButton2) !=
                Platform::Ui::vbYes) {
            goToStep(2);
            txtProjectName->setFocus();
            return;
        }
        finish(file);
    });
}

// Up to the save, everything can still be given up and the wizard stays open. After it the
// wizard's own project is thrown away and the program works with the saved file, so the steps
// below the failure branch can't be moved above it.
void frmStartwell::finish(const QString& file) {
    mainWindowHost().ApplyToolbarMenuChecks();
    BuildStartwellProject();
    qint32 result = 0;
    // Save() can fail in two ways, by a result other than 0 or by raising an error. The inner trap
    // turns the second into a number too; without it the error would go to the trap in
    // cmdFinish_Click() and the message and the return to step 2 would be skipped.
    const qint32 error = trapErrors(QStringLiteral("frmStartwell.cmdFinish_Click"),
                                    [&] { result = m_objProject->Save(file); });
    if (error != 0 || result != 0) {
        ask(QStringLiteral("Project '%1' can not be saved.\r\n\r\nPlease try again.")
                .arg(m_objProject->Name()),
            Platform::Ui::vbCritical);
        goToStep(2);
        return;
    }
    hide();
    // This also releases m_objProject, so nothing below may use it. It comes after the save
    // because the project's working folder is the scratch folder being deleted.
    removeScratchFolder();
    cvProj::Project& program = TamselProject::TheProject();
    // The program's project is set to new-project values before the saved file is opened into it.
    TamselProject::InitNewProject(&program);
    TamselProject::OpenProject(file, false);
    if (TamselProject::TheProject().IsCreated())
        showHomePage();
    explorerHost().LoadTaskList();
    mainWindowHost().ResetUI();
    statusBarHost().SetStatusText(QStringLiteral("For Help, press F1"), 0);
    // QDialog's own done() ends the dialog as accepted, without passing through this class's
    // reject().
    QDialog::done(QDialog::Accepted);
}

} // namespace TamselStartwell
