// The wizard's template lists: site types, categories, sub-categories and templates, the
// loading of the chosen template into the wizard's own project, and its custom information.
#include "frmStartwell.h"

#include "FunctionLibrary/PathFunctions.h"
#include "Platform/ComError.h"
#include "Platform/ErrorNumbers.h"
#include "Platform/Ui/WaitCursor.h"
#include "core/ImageList.h"
#include "core/ListViewSort.h"
#include "core/Settings.h"
#include "cvProj/Page.h"
#include "cvProj/PageID.h"
#include "cvProj/PageIDs.h"
#include "cvProj/Project.h"
#include "cvProj/Variable.h"
#include "cvProj/Variables.h"
#include "project/ErrorTrap.h"
#include "project/ExplorerHost.h"
#include "project/ProjectItems.h"
#include "project/ProjectLifeCycle.h"
#include "project/WorkingFolders.h"

#include <QCollator>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QTreeWidget>
#include <algorithm>

using TamselCore::Settings;
using TamselProject::trapErrors;

namespace TamselStartwell {

namespace {

// The picture's place, which is the same in the main window's images and in the Various16 list.
constexpr int kVariableIcon = 20;

// The merge-variable picture of the main window's 16-pixel list; the same picture from the
// list's own source while there is no main window.
QIcon variableIcon() {
    // value() gives a null icon when the main window's images lack the picture, and that is what
    // selects the second source.
    const QIcon borrowed = TamselProject::explorerHost().ProjectExplorerImages().value(kVariableIcon);
    return borrowed.isNull() ? TamselCore::ImageList::Various16().Item(kVariableIcon) : borrowed;
}

QString joinPath(const QString& folder, const QString& name) {
    return QDir(folder).filePath(name);
}

// Sub-folder names in name order, letter case ignored.
QStringList sortedSubFolders(const QString& folder) {
    // The compare function is what makes "apple" come before "Banana"; a comparison by character
    // code would put the capital letter first.
    QStringList names = QDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    std::sort(names.begin(), names.end(),
              [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    return names;
}

} // namespace

QString frmStartwell::templatesRoot() const {
    return joinPath(Settings::instance().TemplatesFolder, QStringLiteral("projects"));
}

// Empty when the program has no private working folder. Callers must test for that before they
// create or delete anything, since joining the name to an empty folder would give a path relative
// to the current directory.
QString frmStartwell::ScratchFolder() {
    const QString working = TamselProject::PrivateWorkingFolder();
    return working.isEmpty() ? QString() : joinPath(working, QStringLiteral("startwell"));
}

void frmStartwell::connectTemplateLists() {
    connect(cboWebSiteType, &QComboBox::currentIndexChanged, this, [this] { cboWebSiteType_Click(); });
    connect(cboCategories, &QComboBox::currentIndexChanged, this, [this] { cboCategories_Click(); });
    connect(cboSubCategories, &QComboBox::currentIndexChanged, this, [this] { cboSubCategories_Click(); });
    connect(cboProjectTemplates, &QComboBox::currentIndexChanged, this,
            [this] { cboProjectTemplates_Click(); });
    // The variable list is connected twice: a click on the row that is already current changes
    // nothing and is reported only by itemClicked, while moving with the arrow keys is reported
    // only by currentItemChanged.
    connect(lvwVariables, &QTreeWidget::itemClicked, this, [this] { lvwVariables_ItemClick(); });
    connect(lvwVariables, &QTreeWidget::currentItemChanged, this, [this] { lvwVariables_ItemClick(); });
    txtVariableContent->installEventFilter(this);
}

void frmStartwell::clearPreview() {
    txtTemplateDesc->clear();
    picThumbnail->clear();
    // The text label stands in for a missing picture, so it is visible exactly while the picture
    // label holds none.
    txtThumbnail->setVisible(picThumbnail->pixmap().isNull());
}

// The lists form a chain. Filling the site types selects the first and calls its handler, which
// comes back here for the categories, and these for the sub-categories, whose handler fills the
// templates. One call for the first list thus ends with a template being loaded. A missing or
// empty folder ends the chain at that list.
void frmStartwell::GetStartwellFolders(const QString& folder, QComboBox* list) {
    trapErrors(QStringLiteral("frmStartwell.GetStartwellFolders"), [&] {
        Platform::Ui::WaitCursor wait;
        clearPreview();
        {
            const QSignalBlocker blocker(cboProjectTemplates);
            cboProjectTemplates->clear();
        }
        // Stays in force until the block ends, so clearing, filling and selecting cause no handler
        // calls of their own. The handler of the list in question is called explicitly further
        // down, once its contents are complete. For cboProjectTemplates no branch applies.
        const QSignalBlocker blocker(list);
        list->clear();
        if (!QFileInfo(folder).isDir())
            return;
        list->addItems(sortedSubFolders(folder));
        if (list->count() == 0)
            return;
        list->setCurrentIndex(0);
        if (list == cboWebSiteType)
            cboWebSiteType_Click();
        else if (list == cboCategories)
            cboCategories_Click();
        else if (list == cboSubCategories)
            cboSubCategories_Click();
    });
}

void frmStartwell::cboWebSiteType_Click() {
    // m_szPath holds the folder of the chosen site type. The category handler and
    // subCategoryFolder() build on it, so it must be set before the categories are filled.
    m_szPath = joinPath(templatesRoot(), cboWebSiteType->currentText());
    GetStartwellFolders(m_szPath, cboCategories);
}

void frmStartwell::cboCategories_Click() {
    GetStartwellFolders(joinPath(m_szPath, cboCategories->currentText()), cboSubCategories);
}

// Type "Business", category "Retail" and sub-category "Flowers" give Business/Retail/Flowers below
// the templates root. The first part comes from m_szPath, the other two from what the boxes show
// now.
QString frmStartwell::subCategoryFolder() const {
    return joinPath(joinPath(m_szPath, cboCategories->currentText()), cboSubCategories->currentText());
}

void frmStartwell::cboSubCategories_Click() {
    trapErrors(QStringLiteral("frmStartwell.cboSubCategories_Click"), [&] {
        const QString folder = subCategoryFolder();
        // Called for clearing the preview and the template list. Names of sub-folders it may have
        // added are cleared again two lines below, as this list shows files.
        GetStartwellFolders(folder, cboProjectTemplates);
        const QSignalBlocker blocker(cboProjectTemplates);
        cboProjectTemplates->clear();
        QStringList files = QDir(folder).entryList(QDir::Files);
        // Sorted by file name, while the box shows the project names read from the files: a.ctp
        // with the name "Zoo" stands before b.ctp with the name "Art".
        std::sort(files.begin(), files.end(),
                  [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
        for (const QString& file : files) {
            if (QFileInfo(file).suffix().compare(QLatin1String("ctp"), Qt::CaseInsensitive) != 0)
                continue;
            cvProj::Project header;
            // Must be set before Load(), which then reads just the header; that is enough for the
            // name and spares unpacking each template in the folder. Load() returns 0 on success,
            // and a file that can't be read is left out of the list. The file name is kept as the
            // entry's data because the project name need not match it.
            header.setReadHeader(1);
            if (header.Load(joinPath(folder, file)) == 0)
                cboProjectTemplates->addItem(header.Name(), file);
        }
        if (cboProjectTemplates->count() == 0)
            return;
        cboProjectTemplates->setCurrentIndex(0);
        // The blocker above is still active, so the selected template has to be loaded by a direct
        // call.
        cboProjectTemplates_Click();
    });
}

void frmStartwell::cboProjectTemplates_Click() {
    trapErrors(QStringLiteral("frmStartwell.cboProjectTemplates_Click"), [&] {
        Platform::Ui::WaitCursor wait;
        loadTemplate();
    });
    // Repeated outside the trap, because loadTemplate() may have put a picture in after
    // clearPreview(), or may have been ended by an error.
    txtThumbnail->setVisible(picThumbnail->pixmap().isNull());
}

void frmStartwell::loadTemplate() {
    // The flag is lowered before anything else and raised only on the last line. Every early
    // return and every error in between therefore leaves it false, and CheckStep(1) refuses to go
    // on with a half-loaded template.
    m_bTemplateLoaded = false;
    resetScratchProject();
    clearPreview();
    {
        // Without the blocker, clearing the list could report a changed current item and start
        // lvwVariables_ItemClick() against a project that has just been emptied.
        const QSignalBlocker blocker(lvwVariables);
        lvwVariables->clear();
    }
    txtVariableContent->clear();
    cboServicePages->clear();
    const QString file = joinPath(subCategoryFolder(), cboProjectTemplates->currentData().toString());
    if (cboProjectTemplates->currentIndex() < 0 || !QFileInfo(file).isFile())
        return;
    if (m_objProject->Load(file) != 0)
        return;
    // Follows Load(), since it replaces values that came with the template and copies the result
    // into the boxes of step 2.
    applyNewProjectValues();
    m_objProject->setIsCreatedByStartwell(true);
    const QPixmap thumbnail(m_objProject->ThumbnailFilename());
    // The picture is fitted into the label with its proportions kept: one of 400 by 200 in a label
    // of 100 by 100 becomes 100 by 50. A template without a readable picture gives a null pixmap
    // and leaves the label empty.
    if (!thumbnail.isNull())
        picThumbnail->setPixmap(
            thumbnail.scaled(picThumbnail->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    listCustomVariables();
    txtTemplateDesc->setPlainText(templateDescription());
    m_bTemplateLoaded = true;
}

void frmStartwell::resetScratchProject() {
    // The files are deleted before Clear(), while the project still holds the data that tells
    // which files are its own.
    if (m_objProject)
        TamselProject::DeleteProjectFiles(m_objProject.get());
    else
        m_objProject = std::make_unique<cvProj::Project>();
    m_objProject->Clear();
    // Templates unpack into a folder of their own, never beside the open project's files.
    const QString scratch = ScratchFolder();
    // The conditions are tested in order and stop at the first failure: there must be a folder
    // name, the old folder must be deletable, and the new one must be made. The error ends
    // loadTemplate() through the trap in cboProjectTemplates_Click(), so no template is unpacked
    // without a folder for it.
    if (scratch.isEmpty() ||
        !TamselProject::DeleteWorkingFolder(scratch,
                                            QStringLiteral("frmStartwell.cboProjectTemplates_Click")) ||
        !QDir().mkpath(scratch))
        throw Platform::ComError(Platform::ErrorNumbers::PathNotFound, QStringLiteral("frmStartwell"),
                                 QStringLiteral("The wizard's working folder can not be made."));
    m_objProject->setWorkingFolder(scratch);
}

void frmStartwell::applyNewProjectValues() {
    // The new-project values, without touching the open project's file name or the folder the
    // template was unpacked into.
    Settings& settings = Settings::instance();
    // InitProjectProperties() is used for its values only. The file name in the settings and the
    // project's working folder are copied before the call and put back after it; otherwise the
    // settings would no longer name the project open in the program, and this project would lose
    // track of its unpacked files.
    const QString openProjectFile = settings.ProjectFilename;
    const QString scratch = m_objProject->WorkingFolder();
    TamselProject::InitProjectProperties(*m_objProject);
    settings.ProjectFilename = openProjectFile;
    m_objProject->setWorkingFolder(scratch);
    cvProj::Project& p = *m_objProject;
    // The company data starts out empty both in the project and, further down, in the boxes. As
    // this runs for each loaded template, choosing another template also replaces what was typed
    // in step 2.
    for (auto setter : {&cvProj::Project::setCompanyName, &cvProj::Project::setCompanyTagLine,
                        &cvProj::Project::setCompanyStreet, &cvProj::Project::setCompanyCity,
                        &cvProj::Project::setCompanyState, &cvProj::Project::setCompanyCountry,
                        &cvProj::Project::setCompanyPostal, &cvProj::Project::setCompanyPhone,
                        &cvProj::Project::setCompanyFax})
        (p.*setter)(QString());
    txtProjectName->setText(p.Name());
    txtProjectDesc->setText(p.Description());
    // A description longer than the box is read from its start.
    txtProjectDesc->setCursorPosition(0);
    txtAuthorName->setText(p.AuthorName());
    txtAuthorEmail->setText(p.AuthorEMail());
    for (QLineEdit* box :
         {txtCompanyName, txtCompanyTagLine, txtCompanyStreet, txtCompanyCity, txtCompanyState,
          txtCompanyPostal, txtCompanyCountry, txtCompanyPhone, txtCompanyFax})
        box->clear();
}

void frmStartwell::listCustomVariables() {
    const auto variables = m_objProject->Variables();
    const QIcon icon = variableIcon();
    {
        const QSignalBlocker blocker(lvwVariables);
        // Only variables of category "C" get a row, but each row keeps its position among all
        // variables, counted from 1. If the second and fifth of five are custom, the two rows
        // carry "2" and "5". That number, not the row, leads back to the variable, so sorting the
        // list does no harm, while adding or removing variables would make the numbers wrong.
        for (int position = 1; position <= variables->Count(); ++position) {
            const auto variable = variables->Item(position);
            if (!variable || variable->Category() != QLatin1String("C"))
                continue;
            auto* item = new QTreeWidgetItem(lvwVariables, {variable->Name(), QStringLiteral("No")});
            item->setIcon(0, icon);
            item->setData(0, TagRole, QString::number(position));
        }
    }
    const bool any = lvwVariables->topLevelItemCount() > 0;
    if (any) {
        // Made after the blocker has gone. The direct call that follows puts the first variable's
        // value into the entry box whether or not the selection was reported as a change.
        lvwVariables->setCurrentItem(lvwVariables->topLevelItem(0));
        lvwVariables_ItemClick();
    }
    lblWizardInfo8->setEnabled(any);
}

// Appends to cboServicePages without clearing it, so the caller must have emptied the box. Page
// IDs that lead to no page are passed over and take no number: if the second of three is missing,
// the others are listed as 1 and 2.
QString frmStartwell::templateDescription() {
    QString pages;
    int found = 0;
    const auto ids = m_objProject->PageIDs();
    for (int i = 1; i <= ids->Count(); ++i) {
        const auto id = ids->Item(i);
        const auto page = id ? TamselProject::GetPage(id->ID(), *m_objProject) : nullptr;
        if (!page)
            continue;
        ++found;
        cboServicePages->addItem(page->Name(), page->ID());
        pages += QStringLiteral("\r\n  %1. %2").arg(found).arg(page->Name());
    }
    if (cboServicePages->count() > 0)
        cboServicePages->setCurrentIndex(0);
    const QString description = m_objProject->Description().isEmpty()
                                    ? QStringLiteral("No description is available.")
                                    : m_objProject->Description();
    return description + QStringLiteral("\r\n\r\nIncludes pages: ") +
           (found > 0 ? pages : QStringLiteral("unknown"));
}

// Gives nullptr when no row is current or the project has been released, so callers need just one
// test before they use the variable or the current row.
std::shared_ptr<cvProj::Variable> frmStartwell::selectedVariable() const {
    const QTreeWidgetItem* item = lvwVariables->currentItem();
    if (!item || !m_objProject)
        return nullptr;
    return m_objProject->Variables()->Item(item->data(0, TagRole).toString().toInt());
}

// Overwrites the entry box with the stored value. When no variable is selected, the box keeps its
// text.
void frmStartwell::lvwVariables_ItemClick() {
    const auto variable = selectedVariable();
    if (variable)
        txtVariableContent->setPlainText(variable->Value());
}

void frmStartwell::txtVariableContent_Validate() {
    const auto variable = selectedVariable();
    if (!variable)
        return;
    variable->setValue(txtVariableContent->toPlainText());
    // The mark is set whatever the text is, an empty one included; it tells that the item was
    // dealt with, not that it has a value. The current item can't be null here, because
    // selectedVariable() found a variable through it.
    lvwVariables->currentItem()->setText(1, QStringLiteral("Yes"));
}

void frmStartwell::lvwVariables_ColumnClick(int column) {
    // SortListView() counts columns from 1, so a click on the first column, 0, is passed as 1. It
    // gets the last sort column by reference as a qint16, hence the local copy that is written
    // back to m_iSortColumn.
    qint16 last = static_cast<qint16>(m_iSortColumn);
    TamselCore::SortListView(lvwVariables, static_cast<qint16>(column + 1), last);
    m_iSortColumn = last;
}

// Files first, then the project object, then the folder they were in. m_objProject is null
// afterwards; the methods here that test it then do nothing or create a new one, but others must
// not be called.
void frmStartwell::removeScratchFolder() {
    if (m_objProject)
        TamselProject::DeleteProjectFiles(m_objProject.get());
    m_objProject.reset();
    const QString scratch = ScratchFolder();
    if (!scratch.isEmpty())
        TamselProject::DeleteWorkingFolder(scratch, QStringLiteral("frmStartwell.Form_Unload"));
}

} // namespace TamselStartwell
