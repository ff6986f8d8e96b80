/*
 * Builds a modal wizard window and moves it between a welcome page, five wizard steps and a skill
 * level page. The main buttons share one click handler, which turns a button's object name into a
 * mode and a direction; StepButtons then works out the new step, shows its page and decides
 * whether Back and Forward are usable. Mode and step index are the state these methods share, and
 * both must be set before StepButtons runs. Cancel and Escape first ask for confirmation, and
 * leave stores the skill level and ends the dialog.
 */
#include "frmStartwell.h"

#include "FunctionLibrary/ControlFunctions.h"
#include "FunctionLibrary/VersionFunctions.h"
#include "Platform/Twips.h"
#include "Platform/Ui/HelpKey.h"
#include "Platform/Ui/ModalDialogs.h"
#include "core/CBrand.h"
#include "core/Help.h"
#include "core/HelpTopics.h"
#include "core/Settings.h"
#include "cvProj/Project.h"
#include "project/ErrorTrap.h"
#include "project/MainWindowHost.h"
#include "project/ProgramObjects.h"
#include "project/ProjectLifeCycle.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

using FunctionLibrary::GetSelectedOptionIndex;
using TamselCore::CBrand;
using TamselCore::Settings;
using TamselProject::mainWindowHost;
using TamselProject::TheProject;
using TamselProject::trapErrors;

namespace TamselStartwell {

namespace {

// Set by the constructor and cleared by the destructor; it does not own the window, and it is null
// while there is none.
frmStartwell* g_current = nullptr;

const QString kCaption = QStringLiteral("Startwell");
const QString kParagraphBreak = QStringLiteral("\r\n\r\n");
// Where the co-brand picture starts, in twips from the window's left edge.
constexpr int kCoBrandLeft = 4200;

// showHeading puts the title in the bold upper label and the paragraphs, with a blank line between
// them, in the lower one.
struct Heading {
    QString title;
    QStringList paragraphs;
};

// The five wizard steps' headings, in step order.
const std::array<Heading, 5>& stepHeadings() {
    // The index is the step counted from 0, so entry 0 carries the title "Step 1". Length and
    // order have to match fraStepWizard, because one index picks both the page and its heading.
    static const std::array<Heading, 5> headings{{
        {QStringLiteral("Step 1: Select a Template"),
         {QStringLiteral("Select a template to quickly create a Web site tailored to your needs."),
          QStringLiteral("First, select the type of Web site that you want to create."),
          QStringLiteral("Next, select a category and sub-category that indicates your area of interest."),
          QStringLiteral("Then, choose a template that best suits your Web site. You can click on the 'Get "
                         "More Templates...' button and follow the instructions to add new templates."),
          QStringLiteral("Click the 'Forward' button to go to Step 2.")}},
        {QStringLiteral("Step 2: General Information"),
         {QStringLiteral("Enter general information that Tamsel will use to create your Web site."),
          QStringLiteral("Complete the fields shown with as much accurate information as possible. Tamsel "
                         "will use this information throughout your site and will also use it to automate a "
                         "variety of tasks."),
          QStringLiteral("Your entire Web site and all related information will be saved in a Tamsel project "
                         "file using the project name you enter."),
          QStringLiteral("Click the 'Forward' button to go to Step 3.")}},
        {QStringLiteral("Step 3: Custom Information"),
         {QStringLiteral("Enter custom information for specific areas and pages of your Web site."),
          QStringLiteral("You can change this information at a later time, but the more you specify now, the "
                         "better and more complete your site will be initially."),
          QStringLiteral(
              "To enter your customized information, select a specific information item from those "
              "displayed in the upper list, then replace and/or enter the text in the textbox with "
              "your relevant information."),
          QStringLiteral("Click the 'Forward' button to go to Step 4.")}},
        {QStringLiteral("Step 4: Add eServices"),
         {QStringLiteral(
              "With eServices, you can add powerful features to your site with a few mouse clicks - "
              "for FREE. Choose from weather forecasts, personalized maps, photo albums, horoscopes, "
              "news stories, and more - all from leading Internet content and service providers."),
          QStringLiteral(
              "To add an eService to your site, select one from the available categories, click the "
              "'Add eService' button and follow the instructions that appear."),
          QStringLiteral("Be sure to check the Resource Center on the Corvana Web site for new eServices."),
          QStringLiteral("Click the 'Forward' button to go to Step 5.")}},
        {QStringLiteral("Step 5: Notify Others"),
         {QStringLiteral("Congratulations! You have just completed your Web site."),
          QStringLiteral(
              "You can automatically notify others when your Web site is available by creating an "
              "e-mail message. Once you publish your site, each person you specify will receive an "
              "e-mail telling them your site is available."),
          QStringLiteral(
              "Just click the 'Add...' button to add e-mail addresses, then enter your subject and "
              "message."),
          QStringLiteral(
              "Click the 'Finish' button to view your Web site and make changes to it as you wish.")}},
    }};
    return headings;
}

const Heading& skillLevelHeading() {
    static const Heading heading{
        QStringLiteral("Skill Level"),
        {QStringLiteral("Tamsel will adjust its interface and various settings according to your level of "
                        "expertise."),
         QStringLiteral("Choose from Beginner, Intermediate or Advanced based on your skill level.")}};
    return heading;
}

QLabel* wrappedLabel(const QString& text, QWidget* parent = nullptr) {
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    return label;
}

QLineEdit* lineEdit(const char* name) {
    auto* edit = new QLineEdit;
    edit->setObjectName(QLatin1String(name));
    return edit;
}

QComboBox* comboBox(const char* name) {
    auto* combo = new QComboBox;
    combo->setObjectName(QLatin1String(name));
    // The width follows the 24 characters set below, not the longest entry, so long names filled
    // in later cannot widen the window.
    combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    combo->setMinimumContentsLength(24);
    return combo;
}

QPushButton* namedButton(const QString& name, const QString& text) {
    auto* button = new QPushButton(text);
    button->setObjectName(name);
    return button;
}

} // namespace

frmStartwell::frmStartwell() : QDialog(nullptr) {
    Platform::Ui::SetHelpKey(this, [this] { TamselCore::ShowHelp(TamselCore::HelpTopic::QuickStart, this); });
    setWindowTitle(kCaption);
    setModal(true);
    buildWindow();
    // Set before Form_Load so that current() already answers for code that runs while the window
    // is being filled.
    g_current = this;
    Form_Load();
}

frmStartwell::~frmStartwell() {
    // leave removes the folder too; this call covers a window destroyed without going through
    // leave, so removal has to tolerate being run twice.
    removeScratchFolder();
    // If a later window has taken over g_current, destroying this one must not clear it.
    if (g_current == this)
        g_current = nullptr;
}

frmStartwell* frmStartwell::current() {
    return g_current;
}

// Widgets are created without a parent here. Installing the main layout on the window at the end
// makes the window the parent of everything placed in the nested layouts, so a widget left out of
// them would have no owner.
void frmStartwell::buildWindow() {
    cmdStepByStep = namedButton(QStringLiteral("StepByStep"), QStringLiteral("&Step by Step"));
    cmdOnYourOwn = namedButton(QStringLiteral("OnYourOwn"), QStringLiteral("On Your &Own"));
    cmdSkill = namedButton(QStringLiteral("Skill"), QStringLiteral("S&kill Level"));
    cmdBack = namedButton(QStringLiteral("Back"), QStringLiteral("< &Back"));
    cmdForward = namedButton(QStringLiteral("Forward"), QStringLiteral("&Forward >"));
    cmdCancel = namedButton(QStringLiteral("Cancel"), QStringLiteral("Cancel"));
    // One handler serves all six buttons and tells them apart by object name. The names given
    // above are therefore part of the logic: renaming one without changing sknMain_Click leaves a
    // button that does nothing.
    for (QPushButton* button : {cmdStepByStep, cmdOnYourOwn, cmdSkill, cmdBack, cmdForward, cmdCancel}) {
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this, [this, button] { sknMain_Click(button->objectName()); });
    }

    sknlblStep[0] =
        wrappedLabel(QStringLiteral("Quickly and easily create your Web site in 5 easy steps..."));
    sknlblStep[1] = wrappedLabel(
        QStringLiteral("Get started with the complete power and flexibility of Tamsel right away..."));
    sknlblStep[2] = wrappedLabel(QStringLiteral(
        "Select your skill level and Tamsel will adapt to your current Web site creation abilities..."));
    auto* choices = new QGridLayout;
    const std::array<QPushButton*, 3> choiceButtons{cmdStepByStep, cmdOnYourOwn, cmdSkill};
    // Buttons take the even grid rows and their explanations the odd ones: i = 1 puts On Your Own
    // in row 2 and its text in row 3. Row 6, below the last text, absorbs the spare height.
    for (int i = 0; i < 3; ++i) {
        sknlblStep[i]->setMinimumWidth(160);
        choices->addWidget(choiceButtons[i], i * 2, 0);
        choices->addWidget(sknlblStep[i], i * 2 + 1, 0);
    }
    choices->setRowStretch(6, 1);

    picPath = new QWidget;
    picPath->setObjectName(QStringLiteral("picPath"));
    auto* pathLayout = new QVBoxLayout(picPath);
    pathLayout->setContentsMargins(0, 0, 0, 0);
    for (int i = 0; i < 2; ++i) {
        lblPath[i] = wrappedLabel(QString());
        pathLayout->addWidget(lblPath[i]);
    }
    QFont titleFont = lblPath[0]->font();
    titleFont.setBold(true);
    // The title is 30 percent larger than the normal label font, so 10 points become 13.
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.3);
    lblPath[0]->setFont(titleFont);

    // The stack holds the welcome page at 0, the wizard steps at 1 to 5 and the skill level page
    // at 6. Pages are switched by widget pointer, so a step's index in fraStepWizard is not its
    // index in the stack.
    stkPages = new QStackedWidget;
    stkPages->addWidget(buildWelcomePage());
    const std::array<QWidget*, 5> steps{buildStep1(), buildStep2(), buildStep3(), buildStep4(), buildStep5()};
    for (int i = 0; i < 5; ++i) {
        fraStepWizard[i] = steps[i];
        fraStepWizard[i]->setObjectName(QStringLiteral("fraStepWizard%1").arg(i));
        stkPages->addWidget(fraStepWizard[i]);
    }
    fraSkillLevel[0] = buildSkillLevelPage();
    fraSkillLevel[0]->setObjectName(QStringLiteral("fraSkillLevel0"));
    stkPages->addWidget(fraSkillLevel[0]);

    auto* pageColumn = new QVBoxLayout;
    pageColumn->addWidget(picPath);
    pageColumn->addWidget(stkPages, 1);

    auto* top = new QHBoxLayout;
    top->addLayout(choices);
    top->addLayout(pageColumn, 1);

    auto* main = new QVBoxLayout(this);
    main->addLayout(top, 1);
    main->addLayout(buildBottomRow(main->contentsMargins().left()));
}

// The version, the co-brand picture from 4200 twips of the window's left edge, and the
// navigation buttons.
QHBoxLayout* frmStartwell::buildBottomRow(int leftMargin) {
    sknlblInfo[0] = new QLabel;
    auto* info = new QWidget;
    // The picture's left edge is measured from the window, while this box starts after the layout
    // margin, so the margin is taken off. At 96 dpi 4200 twips are 280 pixels; with a margin of 9
    // the box is 271 wide. The row's spacing is set to 0 below so that nothing shifts the picture
    // further.
    info->setFixedWidth(Platform::Twips::toPixels(kCoBrandLeft) - leftMargin);
    auto* infoLayout = new QHBoxLayout(info);
    infoLayout->setContentsMargins(0, 0, 0, 0);
    infoLayout->addWidget(sknlblInfo[0]);
    picCoBrand = new QLabel;
    picCoBrand->setObjectName(QStringLiteral("picCoBrand"));
    auto* bottom = new QHBoxLayout;
    bottom->setSpacing(0);
    bottom->addWidget(info);
    bottom->addWidget(picCoBrand);
    bottom->addStretch(1);
    // A style may answer -1 when it has no spacing of its own for this pair, which is why at least
    // 6 pixels are used. The gaps are added by hand because the row itself has none.
    const int gap = style()->layoutSpacing(QSizePolicy::PushButton, QSizePolicy::PushButton, Qt::Horizontal);
    for (QPushButton* button : {cmdBack, cmdForward, cmdCancel}) {
        bottom->addSpacing(std::max(gap, 6));
        bottom->addWidget(button);
    }
    return bottom;
}

QWidget* frmStartwell::buildWelcomePage() {
    fraWelcome = new QWidget;
    fraWelcome->setObjectName(QStringLiteral("fraWelcome"));
    sknlblWelcome = wrappedLabel(QStringLiteral(
        "Welcome to Startwell, where you can specify how you want to create your Web site. This screen "
        "appears every time you begin a new project so you can change your preferences as your skills "
        "improve. "));
    chkNoShowDialog = new QCheckBox(QStringLiteral("Don't show this dialog again"));
    chkNoShowDialog->setObjectName(QStringLiteral("chkNoShowDialog"));
    // The clicked signal comes from the user's action only; changing the box with setChecked would
    // not write the setting.
    connect(chkNoShowDialog, &QCheckBox::clicked, this, [this] { chkNoShowDialog_Click(); });
    auto* layout = new QVBoxLayout(fraWelcome);
    layout->addWidget(sknlblWelcome);
    layout->addStretch(1);
    layout->addWidget(chkNoShowDialog);
    return fraWelcome;
}

QWidget* frmStartwell::buildStep1() {
    auto* page = new QWidget;
    cboWebSiteType = comboBox("cboWebSiteType");
    cboCategories = comboBox("cboCategories");
    cboSubCategories = comboBox("cboSubCategories");
    cboProjectTemplates = comboBox("cboProjectTemplates");
    txtTemplateDesc = new QPlainTextEdit;
    txtTemplateDesc->setObjectName(QStringLiteral("txtTemplateDesc"));
    txtTemplateDesc->setReadOnly(true);
    picThumbnail = new QLabel;
    picThumbnail->setObjectName(QStringLiteral("picThumbnail"));
    // A fixed size keeps the page from moving as previews of different sizes, or none, are shown.
    picThumbnail->setFixedSize(160, 120);
    picThumbnail->setAlignment(Qt::AlignCenter);
    txtThumbnail = wrappedLabel(QString());
    cmdTemplates = new QPushButton(QStringLiteral("Get More Templates..."));
    cmdTemplates->setObjectName(QStringLiteral("cmdTemplates"));
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Select a Web site type:"), cboWebSiteType);
    form->addRow(QStringLiteral("Select a category:"), cboCategories);
    form->addRow(QStringLiteral("Select a sub-category:"), cboSubCategories);
    form->addRow(QStringLiteral("Select a template:"), cboProjectTemplates);
    form->addRow(QStringLiteral("Template description:"), txtTemplateDesc);
    auto* preview = new QVBoxLayout;
    preview->addWidget(new QLabel(QStringLiteral("Template preview:")));
    preview->addWidget(picThumbnail);
    preview->addWidget(txtThumbnail);
    preview->addStretch(1);
    preview->addWidget(cmdTemplates);
    auto* layout = new QHBoxLayout(page);
    layout->addLayout(form, 1);
    layout->addLayout(preview);
    return page;
}

QWidget* frmStartwell::buildStep2() {
    auto* page = new QWidget;
    txtProjectName = lineEdit("txtProjectName");
    txtProjectDesc = lineEdit("txtProjectDesc");
    txtAuthorName = lineEdit("txtAuthorName");
    txtAuthorEmail = lineEdit("txtAuthorEmail");
    txtCompanyName = lineEdit("txtCompanyName");
    txtCompanyTagLine = lineEdit("txtCompanyTagLine");
    txtCompanyStreet = lineEdit("txtCompanyStreet");
    txtCompanyCity = lineEdit("txtCompanyCity");
    txtCompanyState = lineEdit("txtCompanyState");
    txtCompanyPostal = lineEdit("txtCompanyPostal");
    txtCompanyCountry = lineEdit("txtCompanyCountry");
    txtCompanyPhone = lineEdit("txtCompanyPhone");
    txtCompanyFax = lineEdit("txtCompanyFax");
    auto* form = new QFormLayout(page);
    form->addRow(QStringLiteral("Project name:"), txtProjectName);
    form->addRow(QStringLiteral("Description:"), txtProjectDesc);
    form->addRow(QStringLiteral("Your name:"), txtAuthorName);
    form->addRow(QStringLiteral("Your e-mail address:"), txtAuthorEmail);
    form->addRow(QStringLiteral("Company name:"), txtCompanyName);
    form->addRow(QStringLiteral("Tag line:"), txtCompanyTagLine);
    form->addRow(QStringLiteral("Street address:"), txtCompanyStreet);
    form->addRow(QStringLiteral("City:"), txtCompanyCity);
    form->addRow(QStringLiteral("State/Prov:"), txtCompanyState);
    form->addRow(QStringLiteral("ZIP/Postal:"), txtCompanyPostal);
    form->addRow(QStringLiteral("Country:"), txtCompanyCountry);
    form->addRow(QStringLiteral("Phone:"), txtCompanyPhone);
    form->addRow(QStringLiteral("FAX:"), txtCompanyFax);
    return page;
}

QWidget* frmStartwell::buildStep3() {
    auto* page = new QWidget;
    lvwVariables = new QTreeWidget;
    lvwVariables->setObjectName(QStringLiteral("lvwVariables"));
    lvwVariables->setRootIsDecorated(false);
    lvwVariables->setSelectionBehavior(QAbstractItemView::SelectRows);
    lvwVariables->setHeaderLabels({QStringLiteral("Information Item"), QStringLiteral("Entered")});
    lvwVariables->header()->resizeSection(0, 247);
    lvwVariables->header()->resizeSection(1, 67);
    // With sorting on, the tree moves rows as items are added or their texts change, so a row
    // number does not identify an item for long.
    lvwVariables->setSortingEnabled(true);
    lvwVariables->sortByColumn(0, Qt::AscendingOrder);
    // The remembered sort column counts from 1 while Qt's sections count from 0: a click on
    // "Entered", section 1, stores 2.
    connect(lvwVariables->header(), &QHeaderView::sectionClicked, this,
            [this](int column) { m_iSortColumn = column + 1; });
    txtVariableContent = new QPlainTextEdit;
    txtVariableContent->setObjectName(QStringLiteral("txtVariableContent"));
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(
        wrappedLabel(QStringLiteral("Select an information item and enter its information below:")));
    layout->addWidget(lvwVariables, 2);
    lblWizardInfo8 =
        wrappedLabel(QStringLiteral("Enter your information for the selected information item:"));
    layout->addWidget(lblWizardInfo8);
    layout->addWidget(txtVariableContent, 1);
    return page;
}

QWidget* frmStartwell::buildStep4() {
    auto* page = new QWidget;
    cboServicesCategories = comboBox("cboServicesCategories");
    cboServices = comboBox("cboServices");
    lblServiceDesc = wrappedLabel(QString());
    lblServiceDesc->setObjectName(QStringLiteral("lblServiceDesc"));
    picServiceLogo = new QLabel;
    picServiceLogo->setObjectName(QStringLiteral("picServiceLogo"));
    fraService = new QGroupBox(QStringLiteral("Add eService"));
    fraService->setObjectName(QStringLiteral("fraService"));
    cboServicePages = comboBox("cboServicePages");
    cmdAddService = new QPushButton(QStringLiteral("Add eService..."));
    cmdAddService->setObjectName(QStringLiteral("cmdAddService"));
    auto* serviceForm = new QFormLayout(fraService);
    serviceForm->addRow(QStringLiteral("Add to page:"), cboServicePages);
    serviceForm->addRow(QString(), cmdAddService);
    auto* layout = new QVBoxLayout(page);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Select an eService category:"), cboServicesCategories);
    form->addRow(QStringLiteral("Select an eService:"), cboServices);
    layout->addLayout(form);
    auto* description = new QHBoxLayout;
    description->addWidget(lblServiceDesc, 1);
    description->addWidget(picServiceLogo);
    layout->addLayout(description);
    layout->addWidget(fraService);
    layout->addStretch(1);
    return page;
}

QWidget* frmStartwell::buildStep5() {
    auto* page = new QWidget;
    lstEmailAddresses = new QListWidget;
    lstEmailAddresses->setObjectName(QStringLiteral("lstEmailAddresses"));
    // Index 0 adds and index 1 removes. Form_Load disables the second one, as the list starts out
    // empty.
    cmdEmail[0] = new QPushButton(QStringLiteral("Add..."));
    cmdEmail[1] = new QPushButton(QStringLiteral("Remove"));
    txtEmailSubject = lineEdit("txtEmailSubject");
    txtEmailMessage = new QPlainTextEdit;
    txtEmailMessage->setObjectName(QStringLiteral("txtEmailMessage"));
    cmdFinish = new QPushButton(QStringLiteral("Finish"));
    cmdFinish->setObjectName(QStringLiteral("cmdFinish"));
    cmdFinish->setAutoDefault(false);
    auto* addresses = new QHBoxLayout;
    addresses->addWidget(lstEmailAddresses, 1);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(cmdEmail[0]);
    buttons->addWidget(cmdEmail[1]);
    buttons->addStretch(1);
    addresses->addLayout(buttons);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(new QLabel(QStringLiteral("E-mail addresses:")));
    layout->addLayout(addresses, 1);
    layout->addWidget(new QLabel(QStringLiteral("E-mail subject:")));
    layout->addWidget(txtEmailSubject);
    layout->addWidget(new QLabel(QStringLiteral("E-mail message:")));
    layout->addWidget(txtEmailMessage, 1);
    layout->addWidget(wrappedLabel(QStringLiteral("You can immediately see what your Web site will look like "
                                                  "on the Internet by Trial Publishing it for FREE.")));
    layout->addWidget(wrappedLabel(QStringLiteral("After you click 'Finish', choose File > Publish > Trial "
                                                  "Publish to publish your Web site for free.")));
    auto* finish = new QHBoxLayout;
    finish->addStretch(1);
    finish->addWidget(cmdFinish);
    layout->addLayout(finish);
    return page;
}

QWidget* frmStartwell::buildSkillLevelPage() {
    auto* page = new QWidget;
    const std::array<QString, 3> names{QStringLiteral("Beginner"), QStringLiteral("Intermediate"),
                                       QStringLiteral("Advanced")};
    const std::array<QString, 3> descriptions{
        QStringLiteral("Select Beginner if you are new to Tamsel and not familiar with creating Web sites."),
        QStringLiteral(
            "Select Intermediate if you have some familiarity with Tamsel or with creating Web sites."),
        QStringLiteral(
            "Select Advanced if you are completely comfortable with Tamsel or with creating Web sites "
            "and want to experience the full power of Tamsel. ")};
    auto* layout = new QVBoxLayout(page);
    for (int i = 0; i < 3; ++i) {
        optSkillLevel[i] = new QRadioButton(names[i]);
        optSkillLevel[i]->setObjectName(QStringLiteral("optSkillLevel%1").arg(i));
        lblSkillLevel[i] = wrappedLabel(descriptions[i]);
        lblSkillLevel[i]->setIndent(20);
        // A QLabel has no click signal, so the mouse release is caught in eventFilter to let the
        // description act like its radio button.
        lblSkillLevel[i]->installEventFilter(this);
        layout->addWidget(optSkillLevel[i]);
        layout->addWidget(lblSkillLevel[i]);
    }
    layout->addStretch(1);
    return page;
}

// Handles two things other widgets cannot report to the window directly: the variable text box
// losing focus, which validates its content, and a mouse release on a skill level description.
// Neither event is consumed; both go on to the base class, so the widgets still get their normal
// handling.
bool frmStartwell::eventFilter(QObject* watched, QEvent* event) {
    if (watched == txtVariableContent && event->type() == QEvent::FocusOut)
        txtVariableContent_Validate();
    if (event->type() == QEvent::MouseButtonRelease) {
        for (int i = 0; i < 3; ++i) {
            if (watched == lblSkillLevel[i])
                lblSkillLevel_Click(i);
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Called once by the constructor, after buildWindow, because it searches for, connects and fills
// widgets that must already exist. The window is still hidden at this point, which HideContainers
// takes into account.
void frmStartwell::Form_Load() {
    // Return goes one step on (keyPressEvent); no button takes it for the whole window.
    for (QPushButton* button : findChildren<QPushButton*>())
        button->setAutoDefault(false);
    loadCoBrand();
    HideContainers();
    connectTemplateLists();
    connectFinish();
    connectServices();
    GetStartwellFolders(templatesRoot(), cboWebSiteType);
    const qint32 level = Settings::instance().SkillLevel;
    // A stored level outside 0 to 2 would index past the three radio buttons; in that case none of
    // them is checked here.
    if (level >= 0 && level < 3)
        optSkillLevel[level]->setChecked(true);
    fillServiceCategories();
    picPath->hide();
    sknlblInfo[0]->setText(FunctionLibrary::GetAppVersionText());
    txtThumbnail->setText(QStringLiteral("No preview available."));
    cmdEmail[1]->setEnabled(false);
    // The loading mode has no frames, so StepButtons falls through to its welcome branch and
    // changes the mode to ModeWelcome. Going back from step 0 gives -1, which leaves Back disabled
    // and, since -1 is below 0, Forward enabled.
    m_iMode = ModeLoading;
    StepButtons(false);
}

// With no valid brand, a missing file or an unreadable picture the label simply stays empty. The
// picture is scaled to 48 pixels high with its proportions kept, so 200 by 96 becomes 100 by 48.
void frmStartwell::loadCoBrand() {
    const CBrand& brand = CBrand::instance();
    if (!brand.IsValid() || !QFile::exists(brand.BrandFile()))
        return;
    const QPixmap picture(brand.BrandFile());
    if (!picture.isNull())
        picCoBrand->setPixmap(picture.scaledToHeight(48, Qt::SmoothTransformation));
}

QWidget* frmStartwell::shownPage() const {
    return stkPages->currentWidget();
}

// Moves one step in the given direction within the current mode. A new step inside the mode's
// range shows that page; a step below 0, or a mode without frames, shows the welcome page. To
// enter a mode, callers set m_iStep to -1 and go forward, which lands on step 0.
void frmStartwell::StepButtons(bool bForward) {
    trapErrors(QStringLiteral("frmStartwell.StepButtons"), [&] {
        // Step 2 is the custom information page. Its text is validated here as well as on focus
        // loss, because a step can change without the text box losing the focus first.
        if (m_iMode == ModeWizard && m_iStep == 2)
            txtVariableContent_Validate();
        const qint32 newStep = bForward ? m_iStep + 1 : m_iStep - 1;
        // The welcome page is put back both when stepping out of a mode and when entering one at
        // step 0; in the second case the new page replaces it a moment later.
        if (newStep < 0 || (newStep == 0 && bForward))
            HideContainers();
        // The last index is 4 for the wizard and 0 for the skill level page, which is a single
        // frame. It is fixed before the mode can change below, and the Forward test at the end
        // uses it.
        qint32 last = 0;
        if (m_iMode == ModeWizard)
            last = static_cast<qint32>(fraStepWizard.size()) - 1;
        const bool hasFrames = m_iMode == ModeWizard || m_iMode == ModeSkillLevel;
        const bool inside = hasFrames && newStep >= 0 && newStep <= last;
        if (inside) {
            chkNoShowDialog->hide();
            // Lets pending repaints and other events run before the page changes. Handlers that
            // run inside this call still see the old m_iStep.
            if (m_iMode == ModeWizard)
                QCoreApplication::processEvents();
            stkPages->setCurrentWidget(m_iMode == ModeWizard ? fraStepWizard[newStep] : fraSkillLevel[0]);
            showHeading(newStep);
            m_iStep = newStep;
        } else if (newStep < 0 || !hasFrames) {
            // m_iStep is not touched here. After Back from a first page it is still 0, and
            // together with ModeWelcome that is what the Forward handler looks for when it starts
            // the wizard.
            m_iMode = ModeWelcome;
            stkPages->setCurrentWidget(fraWelcome);
            sknlblWelcome->show();
        }
        // In the wizard, step 0 allows both directions, as Back leads to the welcome page, while
        // step 4 allows only Back because 4 < 4 fails. The skill level page also allows only Back,
        // and the welcome page, with newStep at -1, only Forward.
        m_bBackEnabled = newStep >= 0;
        m_bForwardEnabled = newStep < last;
        SetSkinScripts();
    });
}

// The step indexes the headings directly, so this relies on StepButtons calling it only for a step
// inside the range. The skill level page has one heading and ignores the number.
void frmStartwell::showHeading(qint32 newStep) {
    const Heading& heading = m_iMode == ModeWizard ? stepHeadings()[newStep] : skillLevelHeading();
    lblPath[0]->setText(heading.title);
    lblPath[1]->setText(heading.paragraphs.join(kParagraphBreak));
    picPath->show();
    if (m_iMode == ModeWizard)
        focusStep(newStep);
}

// Puts the cursor where typing should start on the step just shown. It runs after the page switch,
// and the last step keeps whatever focus there is.
void frmStartwell::focusStep(qint32 newStep) {
    switch (newStep) {
    case 0:
        cboWebSiteType->setFocus();
        break;
    case 1:
        txtProjectName->setFocus();
        break;
    case 2:
        // The list is usable only while it has items, and the text box follows it, since text
        // without a selected item belongs to nothing. The test is repeated each time the step is
        // shown, so it follows a list that has changed since.
        lvwVariables->setEnabled(lvwVariables->topLevelItemCount() > 0);
        if (lvwVariables->isEnabled())
            lvwVariables->setFocus();
        txtVariableContent->setEnabled(lvwVariables->isEnabled());
        break;
    case 3:
        cboServicesCategories->setFocus();
        break;
    default:
        break;
    }
}

void frmStartwell::HideContainers() {
    trapErrors(QStringLiteral("frmStartwell.HideContainers"), [&] {
        // The welcome text is hidden only once the window is on screen, so it does not flash up
        // while a mode is being entered. During loading it stays, and the welcome branch of
        // StepButtons shows it again.
        if (isVisible())
            sknlblWelcome->hide();
        picPath->hide();
        chkNoShowDialog->show();
        stkPages->setCurrentWidget(fraWelcome);
    });
}

// Copies the two flags to the buttons. The flags are the real state: sknMain_Click and
// keyPressEvent test them, so a request that did not come from a button click obeys the same
// limits.
void frmStartwell::SetSkinScripts() {
    trapErrors(QStringLiteral("frmStartwell.SetSkinScripts"), [&] {
        cmdBack->setEnabled(m_bBackEnabled);
        cmdForward->setEnabled(m_bForwardEnabled);
    });
}

// Takes the object name of a main button, but is also called with a name by keyPressEvent and
// reject, so keyboard and mouse share the same checks. A return inside the lambda ends the whole
// action, as nothing follows the trap.
void frmStartwell::sknMain_Click(const QString& name) {
    trapErrors(QStringLiteral("frmStartwell.sknMain_Click"), [&] {
        if (name == QLatin1String("StepByStep") || name == QLatin1String("Skill")) {
            m_iMode = name == QLatin1String("Skill") ? ModeSkillLevel : ModeWizard;
            // Starting from -1 makes the forward move land on step 0, whatever step an earlier
            // visit ended on.
            m_iStep = -1;
            StepButtons(true);
        } else if (name == QLatin1String("Back")) {
            if (m_bBackEnabled)
                StepButtons(false);
        } else if (name == QLatin1String("Forward")) {
            if (!m_bForwardEnabled)
                return;
            // Forward on the welcome page acts like Step by Step: the mode turns to the wizard and
            // the step to -1. That also skips the check below, which needs a step of at least 0.
            if (m_iStep == 0 && m_iMode == ModeWelcome) {
                m_iMode = ModeWizard;
                m_iStep = -1;
            }
            // Each step's own fields are checked before the wizard goes past it.
            if (m_iMode == ModeWizard && m_iStep >= 0 && !CheckStep(m_iStep + 1))
                return;
            StepButtons(true);
        } else if (name == QLatin1String("OnYourOwn")) {
            leave(name);
        } else if (name == QLatin1String("Cancel")) {
            // The second button, No, is the default, so a stray Return does not throw the wizard
            // away.
            const int answer = Platform::Ui::msgBox(
                QStringLiteral("Are you sure you want to cancel Startwell?"),
                Platform::Ui::vbYesNo | Platform::Ui::vbQuestion | Platform::Ui::vbDefaultButton2,
                windowTitle(), this);
            if (answer == Platform::Ui::vbYes)
                leave(name);
        }
    });
}

// Ends the dialog for On Your Own, a confirmed Cancel and Return on the skill level page. The
// window is hidden first so that it is not in the way of the project dialog opened further down.
void frmStartwell::leave(const QString& clicked) {
    hide();
    Settings& settings = Settings::instance();
    const qint32 level = GetSelectedOptionIndex(optSkillLevel);
    // The toolbars are set up again only when the level has changed, and the setting is stored
    // first so that the new value is in place when they are.
    if (level != settings.SkillLevel) {
        settings.SkillLevel = level;
        mainWindowHost().SetupToolbars();
    }
    removeScratchFolder();
    // On Your Own leads to the project dialog in every case; the other ways out lead there only
    // when no project has been created, so the user is not left without one.
    if (clicked == QLatin1String("OnYourOwn") || !TheProject().IsCreated())
        TamselProject::ShowProjectOpenDialog(0);
    // Calling done directly matters: reject is overridden to ask the Cancel question, and would
    // ask it again here.
    QDialog::done(QDialog::Rejected);
}

void frmStartwell::keyPressEvent(QKeyEvent* event) {
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // Enter on the numeric keypad carries the keypad modifier, which is masked out so that both
    // keys count. Any other modifier, and any other key, goes to QDialog, where Escape ends up in
    // reject.
    if (!enter || (event->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) {
        QDialog::keyPressEvent(event);
        return;
    }
    // Return presses a button that has the focus; elsewhere it goes one step on, and on the
    // last page it does what that page ends with.
    event->accept();
    if (auto* button = qobject_cast<QPushButton*>(focusWidget()); button && button->isEnabled()) {
        button->click();
        return;
    }
    // The last wizard step finishes, the skill level page leaves with the chosen level, and
    // elsewhere Return counts as Forward if that is allowed. Editable multi-line boxes use Return
    // for a line break, so it does not get here from them.
    const qint32 last = static_cast<qint32>(fraStepWizard.size()) - 1;
    if (m_iMode == ModeWizard && m_iStep == last)
        cmdFinish->click();
    else if (m_iMode == ModeSkillLevel)
        leave(QStringLiteral("Skill"));
    else if (m_bForwardEnabled)
        sknMain_Click(QStringLiteral("Forward"));
}

// QDialog calls this for Escape and for the window's close box. Sending both through Cancel gives
// them the same question, and an answer of No leaves the window open.
void frmStartwell::reject() {
    sknMain_Click(QStringLiteral("Cancel"));
}

void frmStartwell::chkNoShowDialog_Click() {
    // The box is worded as a negative, so the setting is its opposite: checked stores false.
    Settings::instance().ShowStartwell = !chkNoShowDialog->isChecked();
}

// Does what a click on the radio button itself would do, including the focus, so the arrow keys go
// on from the chosen level. The setting is not written until leave.
void frmStartwell::lblSkillLevel_Click(int index) {
    optSkillLevel[index]->setChecked(true);
    optSkillLevel[index]->setFocus();
}

} // namespace TamselStartwell
