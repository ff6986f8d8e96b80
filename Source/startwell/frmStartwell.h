#pragma once

#include <QDialog>
#include <QString>
#include <array>
#include <memory>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QTreeWidget;
class QWidget;

namespace cvProj {
class Project;
class Variable;
} // namespace cvProj

namespace TamselStartwell {

// The quick-start wizard "Startwell": a welcome page with three choices (build a web site in
// five steps, choose a skill level, or go on without the wizard), the five wizard steps and the
// skill-level page, one at a time under a heading panel, with Back, Forward and Cancel.
// Shown modal without an owner; leaving it stores a changed skill level and opens the New/Open
// project dialog when the user chose to go on alone or no project is open.
class frmStartwell : public QDialog {
    Q_OBJECT
public:
    // Page families of m_iMode.
    static constexpr qint32 ModeLoading = -1;
    static constexpr qint32 ModeWelcome = 0;
    static constexpr qint32 ModeWizard = 1;
    static constexpr qint32 ModeSkillLevel = 4;

    frmStartwell();
    ~frmStartwell() override;

    // The variable's position among all the project's variables, in a step 3 item's first column.
    static constexpr int TagRole = Qt::UserRole + 1;

    // The wizard while one is open, else nullptr (the owner of an add-in started from it).
    static frmStartwell* current();
    // The folder the templates are unpacked into while the wizard is open ("startwell" in the
    // program's working folder).
    static QString ScratchFolder();

    // Lists the sub-folders of folder in list, in name order (letter case ignored), and selects
    // the first, which fills the next list the same way.
    void GetStartwellFolders(const QString& folder, QComboBox* list);
    void cboWebSiteType_Click();
    void cboCategories_Click();
    // Lists the sub-category's templates by project name (header loads) and loads the first.
    void cboSubCategories_Click();
    // Loads the chosen template into the wizard's own project.
    void cboProjectTemplates_Click();
    void lvwVariables_ItemClick();
    void lvwVariables_ColumnClick(int column);
    // Stores the entry box's text in the selected variable and marks it "Yes".
    void txtVariableContent_Validate();

    // Copies step 2 into the wizard's project (a template project, style 1).
    void SetProjectInformation();
    // Finishes the project before it is saved: general information, the built-in variables, the
    // custom values written into the pages as text and the custom variables removed.
    void BuildStartwellProject();
    // Checks the steps, then saves the project in the projects folder under its name and opens
    // it as the program's project; a failed save keeps the wizard open on step 2.
    void cmdFinish_Click();
    // 0 "Add...": an address through the name and value dialog; 1 "Remove": the selected one,
    // after a question. Remove is enabled exactly while the list has addresses.
    void cmdEmail_Click(int index);
    // Lists the add-ins registered for the chosen category; without any, the add-in controls
    // are disabled.
    void cboServicesCategories_Click();
    // The chosen add-in's description and logo, from beside its plug-in file.
    void cboServices_Click();
    // Starts the chosen add-in on the chosen page of the wizard's project.
    void cmdAddService_Click();
    // The checks of a wizard step's own fields before the wizard goes past it: step 1 a loaded
    // template, step 2 a project name and texts the project file can keep. A refusal is told
    // and the wizard shows that step; false then.
    bool CheckStep(qint32 step);

    // A click on one of the window's named buttons ("StepByStep", "OnYourOwn", "Skill", "Back",
    // "Forward", "Cancel"); other names do nothing.
    void sknMain_Click(const QString& name);
    // One page forward or back within the page family; below the first page, the welcome page.
    void StepButtons(bool bForward);
    // Hides every page and the heading panel; the check box shows again.
    void HideContainers();
    // Back and Forward take their enabled or disabled look from m_bBackEnabled and
    // m_bForwardEnabled.
    void SetSkinScripts();
    void chkNoShowDialog_Click();
    void lblSkillLevel_Click(int index);

    // The page on show: the welcome page, a wizard step or the skill-level page.
    QWidget* shownPage() const;

    qint32 m_iMode = ModeLoading;
    qint32 m_iStep = 0;
    bool m_bBackEnabled = false;
    bool m_bForwardEnabled = false;
    QString m_szPath;
    std::unique_ptr<cvProj::Project> m_objProject;
    qint32 m_iSortColumn = 0;
    // Whether the chosen template was loaded into m_objProject.
    bool m_bTemplateLoaded = false;

    // The window's named buttons and the labels beside the choices.
    QPushButton* cmdStepByStep;
    QPushButton* cmdOnYourOwn;
    QPushButton* cmdSkill;
    QPushButton* cmdBack;
    QPushButton* cmdForward;
    QPushButton* cmdCancel;
    std::array<QLabel*, 3> sknlblStep;
    std::array<QLabel*, 1> sknlblInfo;
    QLabel* picCoBrand;

    QStackedWidget* stkPages;
    QWidget* fraWelcome;
    QLabel* sknlblWelcome;
    QCheckBox* chkNoShowDialog;
    std::array<QWidget*, 5> fraStepWizard;
    std::array<QWidget*, 1> fraSkillLevel;
    QWidget* picPath;
    std::array<QLabel*, 2> lblPath;

    // Step 1.
    QComboBox* cboWebSiteType;
    QComboBox* cboCategories;
    QComboBox* cboSubCategories;
    QComboBox* cboProjectTemplates;
    QPlainTextEdit* txtTemplateDesc;
    QLabel* picThumbnail;
    QLabel* txtThumbnail;
    QPushButton* cmdTemplates;
    // Step 2.
    QLineEdit* txtProjectName;
    QLineEdit* txtProjectDesc;
    QLineEdit* txtAuthorName;
    QLineEdit* txtAuthorEmail;
    QLineEdit* txtCompanyName;
    QLineEdit* txtCompanyTagLine;
    QLineEdit* txtCompanyStreet;
    QLineEdit* txtCompanyCity;
    QLineEdit* txtCompanyState;
    QLineEdit* txtCompanyPostal;
    QLineEdit* txtCompanyCountry;
    QLineEdit* txtCompanyPhone;
    QLineEdit* txtCompanyFax;
    // Step 3.
    QTreeWidget* lvwVariables;
    QPlainTextEdit* txtVariableContent;
    QLabel* lblWizardInfo8;
    // Step 4.
    QComboBox* cboServicesCategories;
    QComboBox* cboServices;
    QLabel* lblServiceDesc;
    QLabel* picServiceLogo;
    QGroupBox* fraService;
    QComboBox* cboServicePages;
    QPushButton* cmdAddService;
    // Step 5.
    QListWidget* lstEmailAddresses;
    std::array<QPushButton*, 2> cmdEmail;
    QLineEdit* txtEmailSubject;
    QPlainTextEdit* txtEmailMessage;
    QPushButton* cmdFinish;
    // The skill-level page.
    std::array<QRadioButton*, 3> optSkillLevel;
    std::array<QLabel*, 3> lblSkillLevel;

protected:
    // A click on a skill level's description chooses that level.
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void buildWindow();
    QHBoxLayout* buildBottomRow(int leftMargin);
    QWidget* buildWelcomePage();
    QWidget* buildStep1();
    QWidget* buildStep2();
    QWidget* buildStep3();
    QWidget* buildStep4();
    QWidget* buildStep5();
    QWidget* buildSkillLevelPage();
    void Form_Load();
    void loadCoBrand();
    // The page's heading; the wizard's own focus moves.
    void showHeading(qint32 newStep);
    void focusStep(qint32 newStep);
    // Hides the window, stores a changed skill level and opens the New/Open project dialog
    // when asked; then the window closes.
    void leave(const QString& clicked);
    void reject() override;

    QString templatesRoot() const;
    QString subCategoryFolder() const;
    void connectTemplateLists();
    void clearPreview();
    void loadTemplate();
    // Deletes the previous template's files and empties the project; its working folder is the
    // scratch folder.
    void resetScratchProject();
    void applyNewProjectValues();
    void listCustomVariables();
    // The template's description and its numbered pages; fills the page list of step 4.
    QString templateDescription();
    std::shared_ptr<cvProj::Variable> selectedVariable() const;
    void removeScratchFolder();
    void connectFinish();
    void connectServices();
    void fillServiceCategories();
    void listServices(const QString& path);
    // The notification attachment, when step 5 lists addresses.
    void createNotification();
    void goToStep(qint32 step);
    bool customItemsMissing() const;
    int ask(const QString& text, int style);
    void finish(const QString& file);
};

} // namespace TamselStartwell
