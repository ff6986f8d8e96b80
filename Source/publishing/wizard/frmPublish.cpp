#include "frmPublish.h"

#include "FunctionLibrary/TextFunctions.h"
#include "Platform/Html/Browser.h"
#include "Platform/OleDate.h"
#include "Platform/Ui/HelpKey.h"
#include "Platform/Ui/ModalDialogs.h"
#include "core/CBrand.h"
#include "core/Help.h"
#include "core/ListViewSort.h"
#include "core/LogError.h"
#include "core/Settings.h"
#include "core/WebPages.h"
#include "cvFtp/cvFtpObj.h"
#include "cvProj/Project.h"
#include "cvProj/WHPEvent.h"
#include "cvProj/WHPEvents.h"
#include "cvWHP/Plan.h"
#include "cvWHP/WHP.h"
#include "project/ErrorTrap.h"
#include "project/ProgramObjects.h"
#include "project/ProjectHost.h"
#include "project/ProviderProfile.h"
#include "publishing/transfer/FtpAccountMemory.h"
#include "publishing/transfer/FtpWaitHandler.h"
#include "publishing/transfer/OpenFtpSession.h"
#include "publishing/transfer/PasswordStore.h"
#include "publishing/web/CCustRequest.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMovie>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

using Platform::Ui::msgBox;
using TamselCore::Settings;
using TamselProject::TheProject;
using TamselProject::TheWHP;
using TamselProject::trapErrors;
using TamselPublishing::Transfer::FtpAccount;
using TamselPublishing::Transfer::FtpFailure;
using TamselPublishing::Transfer::FtpWaitHandler;
using TamselPublishing::Transfer::PasswordStore;
using TamselPublishing::Transfer::ProgramFtpObject;
using TamselPublishing::Transfer::RecallFtpAccount;
using TamselPublishing::Transfer::RememberFtpAccount;

namespace TamselPublishing {

namespace {

struct StepText {
    const char* caption;
    const char* tip;
    const char* heading;
    qint32 help;
};

const std::array<StepText, frmPublish::StepCount> kSteps{{
    {"Start", "Click here to start publishing  to a Web Hosting Provider",
     "Use this wizard to quickly and easily publish your Web site to the Internet via a Web Hosting "
     "Provider.",
     10540},
    {"Web Hosting Provider", "Click here to select the Web Hosting Provider to publish to",
     "Select the Web Hosting Provider that you would like to have host your Web site.", 10550},
    {"Hosting Plan", "Click here to select the hosting plan", "", 10560},
    {"Web Site Folder", "Click here to select the folder to publish your Web site to",
     "OPTIONAL: Click on the Web site folder that you want to publish your Tamsel project to. You can "
     "create, "
     "rename, and delete folders as required.",
     10580},
    {"Search Keywords", "OPTIONAL: Click here to select the search keywords used to locate your Web site ",
     "OPTIONAL: Search keywords tell search and indexing engines how to allow Web users to locate your Web "
     "site.",
     10540},
    {"Post-Dated", "OPTIONAL: Click here to select a date in the future to publish your Web site",
     "OPTIONAL: Post-dated publishing lets you defer publishing of your project on the Internet until the "
     "specified date.",
     10540},
    {"Publishing History", "OPTIONAL: Click here to view the publishing history",
     "OPTIONAL: The publishing history shows all of the publishing events for this project.", 10540},
    {"Publish", "Click here to publish your Web site",
     "Complete the remaining information and click the 'Publish' button to publish your Web site.", 10540},
}};

QString latin1Text(const char* latin1) {
    return QString::fromLatin1(latin1);
}

QTreeWidget* reportList(QWidget* parent, const QStringList& columns) {
    auto* list = new QTreeWidget(parent);
    list->setRootIsDecorated(false);
    list->setHeaderLabels(columns);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    return list;
}

QLabel* heading(QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setWordWrap(true);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    return label;
}

// What the plain FTP wizard says where the provider wizard speaks of a provider.
const StepText kFtpStart{"Start", "Click here to start publishing to an FTP server",
                         "Use this wizard to quickly and easily publish your Web site to the Internet via an "
                         "FTP server.",
                         10540};
const StepText kFtpServer{"FTP Server", "Click here to enter the FTP server and account to publish to", "",
                          10550};

// The texts of a step in the wizard's mode.
const StepText& stepText(bool ftp, int step) {
    if (ftp && step == 0)
        return kFtpStart;
    if (ftp && step == 1)
        return kFtpServer;
    return kSteps[size_t(step)];
}

// Steps of the plain FTP wizard, in their order.
constexpr std::array<int, 5> kFtpSteps{0, 1, 3, 6, 7};

bool isFtpStep(int step) {
    return std::find(kFtpSteps.begin(), kFtpSteps.end(), step) != kFtpSteps.end();
}

// An address of the form name@host.domain, without blanks.
bool looksLikeEmailAddress(const QString& address) {
    const qsizetype at = address.indexOf(QLatin1Char('@'));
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

frmPublish::frmPublish(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("frmPublish"));
    setWindowTitle(QStringLiteral("Web Site Publishing Wizard"));
    buildForm();
}

// The provider's logo that the last profile load extracted goes with the wizard.
frmPublish::~frmPublish() {
    TamselProject::DeleteProviderLogo();
}

void frmPublish::setIsFTPPublish(const QString& value) {
    const QString v = value.trimmed();
    bool isNumber = false;
    const double number = v.toDouble(&isNumber);
    m_bIsFTPPublish = isNumber ? number != 0 : v.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0;
}

// ---- building the form ----

void frmPublish::buildForm() {
    auto* outer = new QVBoxLayout(this);
    auto* body = new QHBoxLayout;
    outer->addLayout(body);
    body->addWidget(buildStepBar());

    auto* panels = new QWidget(this);
    auto* panelGrid = new QGridLayout(panels);
    panelGrid->setContentsMargins(0, 0, 0, 0);
    fraStep = new QStackedWidget(panels);
    fraStep->setObjectName(QStringLiteral("fraStep"));
    fraStep->addWidget(buildStartStep());
    fraStep->addWidget(buildProviderStep());
    fraStep->addWidget(buildPlanStep());
    fraStep->addWidget(buildFolderStep());
    fraStep->addWidget(buildKeywordStep());
    fraStep->addWidget(buildPostDatedStep());
    fraStep->addWidget(buildHistoryStep());
    fraStep->addWidget(buildPublishStep());
    fraStep->addWidget(buildContentStep());
    panelGrid->addWidget(fraStep, 0, 0);
    buildWaitingPanel();
    fraWaiting->setParent(panels);
    panelGrid->addWidget(fraWaiting, 0, 0);
    fraWaiting->hide();
    body->addWidget(panels, 1);

    const std::array<std::pair<QTreeWidget*, qint16*>, 3> sortable{
        {{lvwHistory, &m_lastHistoryColumn}, {lvwInfo, &m_lastInfoColumn}, {lvwTasks, &m_lastTaskColumn}}};
    for (const auto& entry : sortable) {
        QTreeWidget* list = entry.first;
        qint16* last = entry.second;
        list->header()->setSectionsClickable(true);
        connect(list->header(), &QHeaderView::sectionClicked, this,
                [list, last](int column) { TamselCore::SortListView(list, qint16(column + 1), *last); });
    }

    auto* buttons = new QHBoxLayout;
    cmdHelp = new QPushButton(QStringLiteral("Help"), this);
    buttons->addWidget(cmdHelp);
    buttons->addStretch();
    cmdMove[0] = new QPushButton(QStringLiteral("< &Back"), this);
    cmdMove[1] = new QPushButton(QStringLiteral("&Next >"), this);
    cmdPublish[0] = new QPushButton(QStringLiteral("&Publish"), this);
    cmdPublish[1] = new QPushButton(QStringLiteral("Cancel"), this);
    for (QPushButton* b : {cmdMove[0], cmdMove[1], cmdPublish[0], cmdPublish[1]})
        buttons->addWidget(b);
    outer->addLayout(buttons);
    cmdMove[0]->setObjectName(QStringLiteral("cmdBack"));
    cmdMove[1]->setObjectName(QStringLiteral("cmdNext"));
    cmdPublish[0]->setObjectName(QStringLiteral("cmdPublish"));
    cmdPublish[1]->setObjectName(QStringLiteral("cmdCancel"));

    connect(cmdHelp, &QPushButton::clicked, this,
            [this] { TamselCore::ShowHelp(qint16(m_helpContextId), this); });
    Platform::Ui::SetHelpKey(this, [this] { TamselCore::ShowHelp(qint16(m_helpContextId), this); });
    for (int i = 0; i < 2; ++i)
        connect(cmdMove[i], &QPushButton::clicked, this, [this, i] { cmdMove_Click(i); });
    connect(cmdPublish[0], &QPushButton::clicked, this, [this] {
        if (!isWaiting() && !m_publishing && stepsComplete())
            cmdPublish_Click(0);
    });
    connect(cmdPublish[1], &QPushButton::clicked, this, [this] { cmdPublish_Click(1); });

    // Texts that come from a provider's profile or a server are shown as they are, never as markup.
    for (QLabel* label : findChildren<QLabel*>())
        label->setTextFormat(Qt::PlainText);
}

QWidget* frmPublish::buildStepBar() {
    auto* bar = new QWidget(this);
    auto* grid = new QGridLayout(bar);
    for (int i = 0; i < StepCount; ++i) {
        picStep[i] = new QToolButton(bar);
        picStep[i]->setText(QString::number(i + 1));
        picStep[i]->setToolTip(latin1Text(kSteps[i].tip));
        picStep[i]->setFixedSize(36, 36);
        lblStep[i] = new QPushButton(latin1Text(kSteps[i].caption), bar);
        lblStep[i]->setFlat(true);
        lblStep[i]->setToolTip(latin1Text(kSteps[i].tip));
        lblStep[i]->setAutoDefault(false);
        lblStep[i]->setStyleSheet(QStringLiteral("text-align: left"));
        QFont bold = lblStep[i]->font();
        bold.setBold(true);
        lblStep[i]->setMinimumWidth(QFontMetrics(bold).horizontalAdvance(lblStep[i]->text()) + 24);
        const bool optional = i >= 3 && i <= 6;
        grid->addWidget(picStep[i], i, optional ? 1 : 0);
        grid->addWidget(lblStep[i], i, 2);
        connect(picStep[i], &QToolButton::clicked, this, [this, i] { picStep_Click(i); });
        connect(lblStep[i], &QPushButton::clicked, this, [this, i] { picStep_Click(i); });
    }
    grid->setRowStretch(StepCount, 1);
    return bar;
}

QWidget* frmPublish::buildStartStep() {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    lblStepHeading[0] = heading(page);
    lblStepDesc =
        new QLabel(QStringLiteral("This wizard will guide you through the required & optional steps "
                                  "required to publish your project as a Web site on the Internet."),
                   page);
    lblStepDesc->setWordWrap(true);
    lblTasks = new QLabel(QStringLiteral("The following tasks should be completed prior to publishing. It is "
                                         "recommended that you confirm their completion before publishing."),
                          page);
    lblTasks->setWordWrap(true);
    lvwTasks = reportList(page, {QStringLiteral("Task"), QStringLiteral("Status")});
    lblLastPublished[0] = new QLabel(QStringLiteral("This project was last published to:"), page);
    lblLastPublished[1] = new QLabel(page);
    lblLastPublished[1]->setWordWrap(true);
    for (QWidget* w : std::initializer_list<QWidget*>{lblStepHeading[0], lblStepDesc, lblTasks, lvwTasks,
                                                      lblLastPublished[0], lblLastPublished[1]})
        layout->addWidget(w);
    layout->addStretch();
    return page;
}

QWidget* frmPublish::buildProviderStep() {
    auto* page = new QWidget;
    auto* grid = new QGridLayout(page);
    lblStepHeading[1] = heading(page);
    grid->addWidget(lblStepHeading[1], 0, 0, 1, 3);
    lblWHP = new QLabel(QStringLiteral("&Web Hosting Provider:"), page);
    cboWHP = new QComboBox(page);
    lblWHP->setBuddy(cboWHP);
    cmdWHP = new QPushButton(QStringLiteral("&Update..."), page);
    grid->addWidget(lblWHP, 1, 0);
    grid->addWidget(cboWHP, 1, 1);
    grid->addWidget(cmdWHP, 1, 2);
    tabWHP = new QTabWidget(page);
    auto* general = new QWidget;
    auto* generalLayout = new QHBoxLayout(general);
    dhtmlLogo = new Platform::Html::Browser(general);
    dhtmlLogo->setScriptsEnabled(false);
    dhtmlLogo->setInterceptLinks(true);
    dhtmlLogo->setFixedWidth(170);
    txtDesc = new QPlainTextEdit(general);
    txtDesc->setReadOnly(true);
    generalLayout->addWidget(dhtmlLogo);
    generalLayout->addWidget(txtDesc);
    tabWHP->addTab(general, QStringLiteral("General"));
    lvwInfo = reportList(nullptr, {QStringLiteral("Name"), QStringLiteral("Information")});
    tabWHP->addTab(lvwInfo, QStringLiteral("Details"));
    txtTerms = new QPlainTextEdit;
    txtTerms->setReadOnly(true);
    tabWHP->addTab(txtTerms, QStringLiteral("&Terms && Conditions"));
    grid->addWidget(tabWHP, 2, 0, 1, 3);

    fraFTPAccess = new QFrame(page);
    auto* ftp = new QGridLayout(fraFTPAccess);
    auto* ftpHeading = heading(fraFTPAccess);
    ftpHeading->setText(
        QStringLiteral("Enter the address of the FTP server to publish your Web site to, and the user "
                       "name and password of your account on it."));
    ftp->addWidget(ftpHeading, 0, 0, 1, 2);
    txtFTPHostName = new QLineEdit(fraFTPAccess);
    txtFTPUserAcc = new QLineEdit(fraFTPAccess);
    txtFTPPassword = new QLineEdit(fraFTPAccess);
    txtFTPPassword->setEchoMode(QLineEdit::Password);
    const std::array<std::pair<const char*, QLineEdit*>, 3> fields{
        {{"FTP &server:", txtFTPHostName}, {"&User name:", txtFTPUserAcc}, {"Pass&word:", txtFTPPassword}}};
    for (int i = 0; i < 3; ++i) {
        auto* label = new QLabel(latin1Text(fields[i].first), fraFTPAccess);
        label->setBuddy(fields[i].second);
        ftp->addWidget(label, i + 1, 0);
        ftp->addWidget(fields[i].second, i + 1, 1);
        // Folders belong to the server and user; another password changes neither.
        if (fields[i].second != txtFTPPassword)
            connect(fields[i].second, &QLineEdit::textEdited, this, [this] { forgetListedFolders(); });
    }
    chkSavePassword = new QCheckBox(QStringLiteral("Sa&ve the password on this computer"), fraFTPAccess);
    chkSavePassword->setObjectName(QStringLiteral("chkSavePassword"));
    ftp->addWidget(chkSavePassword, 4, 1);
    lblSavePassword = new QLabel(fraFTPAccess);
    lblSavePassword->setObjectName(QStringLiteral("lblSavePassword"));
    lblSavePassword->setWordWrap(true);
    lblSavePassword->hide();
    ftp->addWidget(lblSavePassword, 5, 1);
    ftp->setRowStretch(6, 1);
    grid->addWidget(fraFTPAccess, 0, 0, 3, 3);
    fraFTPAccess->hide();

    connect(cboWHP, qOverload<int>(&QComboBox::activated), this, [this] { cboWHP_Click(); });
    connect(cmdWHP, &QPushButton::clicked, this, [this] { cmdWHP_Click(); });
    connect(dhtmlLogo, &Platform::Html::Browser::linkClicked, this, [this](const QUrl& url) {
        const QString scheme = url.scheme().toLower();
        if (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
            TamselCore::OpenWebPage(this, url.toString(), 1, false, false);
    });
    return page;
}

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
    tabPlan->setTabEnabled(2, false);
    grid->addWidget(tabPlan, 3, 0, 1, 3);
    connect(cboPlan, qOverload<int>(&QComboBox::activated), this, [this] { LoadHostingPlan(); });
    connect(cmdPlan, &QPushButton::clicked, this, [this] {
        if (m_objPlan && !m_objPlan->WebURL().isEmpty())
            TamselCore::OpenWebPage(this, m_objPlan->WebURL(), 1, false, false);
    });
    return page;
}

QWidget* frmPublish::buildFolderStep() {
    auto* page = new QWidget;
    auto* grid = new QGridLayout(page);
    lblStepHeading[3] = heading(page);
    grid->addWidget(lblStepHeading[3], 0, 0, 1, 2);
    lblFolders = new QLabel(QStringLiteral("&Folder:"), page);
    tvwFolders = new QTreeWidget(page);
    tvwFolders->setHeaderHidden(true);
    tvwFolders->setSortingEnabled(true);
    tvwFolders->sortByColumn(0, Qt::AscendingOrder);
    lblFolders->setBuddy(tvwFolders);
    grid->addWidget(lblFolders, 1, 0);
    grid->addWidget(tvwFolders, 2, 0, 5, 1);
    const std::array<const char*, 4> captions{"Ne&w...", "&Rename...", "De&lete...", "&Domain..."};
    for (int i = 0; i < 4; ++i) {
        cmdFolders[i] = new QPushButton(latin1Text(captions[i]), page);
        grid->addWidget(cmdFolders[i], 2 + i, 1);
        connect(cmdFolders[i], &QPushButton::clicked, this, [this, i] { cmdFolders_Click(i); });
    }
    cmdWebStats = new QPushButton(QStringLiteral("&Stats..."), page);
    cmdWebStats->hide();
    chkShowFiles = new QCheckBox(QStringLiteral("&Show Files"), page);
    grid->addWidget(chkShowFiles, 7, 0);
    txtFolderPath = new QLineEdit(page);
    txtFolderPath->setReadOnly(true);
    grid->addWidget(txtFolderPath, 8, 0, 1, 2);
    txtFolderInfoMsg = new QLabel(QStringLiteral("Retrieving folder information..."), page);
    txtFolderInfoMsg->hide();
    grid->addWidget(txtFolderInfoMsg, 9, 0, 1, 2);
    connect(tvwFolders, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* node) { tvwFolders_NodeClick(node); });
    connect(chkShowFiles, &QCheckBox::clicked, this, [this] { GetWebSiteFolders(m_listedFolder); });
    connect(tvwFolders, &QTreeWidget::currentItemChanged, this, [this] { tvwFolders_CurrentChanged(); });
    txtFolderPath->installEventFilter(this);
    return page;
}

QWidget* frmPublish::buildKeywordStep() {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    lblStepHeading[4] = heading(page);
    lblSearch =
        new QLabel(QStringLiteral("&Select the search keywords to associate with your Web site:"), page);
    tvwKeywords = new QTreeWidget(page);
    tvwKeywords->setHeaderHidden(true);
    lblSearch->setBuddy(tvwKeywords);
    layout->addWidget(lblStepHeading[4]);
    layout->addWidget(lblSearch);
    layout->addWidget(tvwKeywords);
    connect(tvwKeywords, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* node, int) {
        const QSignalBlocker block(tvwKeywords);
        for (int i = 0; i < node->childCount(); ++i)
            node->child(i)->setCheckState(0, node->checkState(0));
    });
    return page;
}

QWidget* frmPublish::buildPostDatedStep() {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    lblStepHeading[5] = heading(page);
    lblPostDated[0] = new QLabel(QStringLiteral("Post-dated publishing &date:"), page);
    dtpPostDated = new QCalendarWidget(page);
    dtpPostDated->setMinimumDate(QDate::currentDate());
    lblPostDated[0]->setBuddy(dtpPostDated);
    lblPostDated[1] = new QLabel(QStringLiteral("Your project will be published to the Internet on:"), page);
    lblPostDated[2] = new QLabel(page);
    for (QWidget* w : std::initializer_list<QWidget*>{lblStepHeading[5], lblPostDated[0], dtpPostDated,
                                                      lblPostDated[1], lblPostDated[2]})
        layout->addWidget(w);
    connect(dtpPostDated, &QCalendarWidget::selectionChanged, this,
            [this] { dtpPostDated_DateClick(dtpPostDated->selectedDate()); });
    return page;
}

QWidget* frmPublish::buildHistoryStep() {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    lblStepHeading[6] = heading(page);
    lblHistory = new QLabel(QStringLiteral("Publishing &history:"), page);
    lvwHistory = reportList(page, {QStringLiteral("Published"), QStringLiteral("Web Hosting Provider"),
                                   QStringLiteral("Hosting Plan"), QStringLiteral("Web Site Folder"),
                                   QStringLiteral("Content Published"), QStringLiteral("Pages"),
                                   QStringLiteral("Size"), QStringLiteral("Post-Dated")});
    lblHistory->setBuddy(lvwHistory);
    layout->addWidget(lblStepHeading[6]);
    layout->addWidget(lblHistory);
    layout->addWidget(lvwHistory);
    return page;
}

QWidget* frmPublish::buildPublishStep() {
    auto* page = new QWidget;
    auto* grid = new QGridLayout(page);
    lblStepHeading[7] = heading(page);
    grid->addWidget(lblStepHeading[7], 0, 0, 1, 3);
    chkEmailStatus = new QCheckBox(QStringLiteral("&E-mail publishing status to"), page);
    txtEmail = new QLineEdit(page);
    grid->addWidget(chkEmailStatus, 1, 0);
    grid->addWidget(txtEmail, 1, 1, 1, 2);
    chkSaveToDisk =
        new QCheckBox(QStringLiteral("Save publishing package to &disk instead of Internet"), page);
    grid->addWidget(chkSaveToDisk, 2, 0, 1, 3);
    lblPublishFolder = new QLabel(QStringLiteral("Folder:"), page);
    txtPublishFolder = new QLineEdit(page);
    txtPublishFolder->setReadOnly(true);
    cmdBrowse = new QPushButton(QStringLiteral("&Browse..."), page);
    grid->addWidget(lblPublishFolder, 3, 0);
    grid->addWidget(txtPublishFolder, 3, 1);
    grid->addWidget(cmdBrowse, 3, 2);
    grid->setRowStretch(4, 1);
    connect(chkSaveToDisk, &QCheckBox::clicked, this, [this] { chkSaveToDisk_Click(); });
    connect(cmdBrowse, &QPushButton::clicked, this, [this] { cmdBrowse_Click(); });
    connect(chkEmailStatus, &QCheckBox::clicked, this, [this] { chkEmailStatus_Click(); });
    txtPublishFolder->installEventFilter(this);
    return page;
}

QWidget* frmPublish::buildContentStep() {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    const std::array<const char*, 3> captions{"&All content", "&Changed content", "&Selected content"};
    for (int i = 0; i < 3; ++i) {
        optContent[i] = new QRadioButton(latin1Text(captions[i]), page);
        layout->addWidget(optContent[i]);
    }
    optContent[0]->setChecked(true);
    page->setEnabled(false);
    return page;
}

void frmPublish::buildWaitingPanel() {
    fraWaiting = new QFrame(this);
    fraWaiting->setObjectName(QStringLiteral("fraWaiting"));
    fraWaiting->setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(fraWaiting);
    lblWaitingHeader =
        new QLabel(QStringLiteral("Tamsel is currently contacting the web hosting provider."), fraWaiting);
    lblWaitingHeader->setWordWrap(true);
    aniProgress = new QLabel(fraWaiting);
    m_animation = new QMovie(QStringLiteral(":/publishing/filetonet.gif"), QByteArray(), this);
    aniProgress->setMovie(m_animation);
    auto* status = new QHBoxLayout;
    lblWaitingStatus = new QLabel(QStringLiteral("Status:"), fraWaiting);
    lblWaitingMsg = new QLabel(fraWaiting);
    status->addWidget(lblWaitingStatus);
    status->addWidget(lblWaitingMsg, 1);
    lblWaitingFor = new QLabel(fraWaiting);
    lblWaitingFor->setObjectName(QStringLiteral("lblWaitingFor"));
    lblWaitingFor->setTextFormat(Qt::PlainText);
    lblWaitingFor->setWordWrap(true);
    lblWaitingFor->hide();
    cmdCancelNet = new QPushButton(QStringLiteral("Cancel"), fraWaiting);
    cmdCancelNet->setObjectName(QStringLiteral("cmdCancelNet"));
    layout->addWidget(lblWaitingHeader);
    layout->addWidget(aniProgress, 0, Qt::AlignCenter);
    layout->addLayout(status);
    layout->addWidget(lblWaitingFor);
    layout->addWidget(cmdCancelNet, 0, Qt::AlignRight);
    layout->addStretch();
    connect(cmdCancelNet, &QPushButton::clicked, this, [this] { cmdCancelNet_Click(); });
}

// ---- loading, activating, closing ----

void frmPublish::Load() {
    trapErrors(QStringLiteral("Publish.Form_Load"), [this] {
        m_bCancelNet = false;
        chkShowFiles->setChecked(true);
        txtFolderPath->clear();
        cvProj::Project& project = TheProject();
        if (m_bIsFTPPublish) {
            for (int step : {2, 4, 5}) {
                picStep[step]->setEnabled(false);
                lblStep[step]->setEnabled(false);
                fraStep->widget(step)->setEnabled(false);
            }
            for (QWidget* w : std::initializer_list<QWidget*>{chkSaveToDisk, chkEmailStatus, lblPublishFolder,
                                                              cmdBrowse, txtEmail, txtPublishFolder})
                w->setEnabled(false);
            lblWHP->hide();
            cboWHP->hide();
            cmdWHP->hide();
            tabWHP->hide();
            lblStepHeading[1]->hide();
            fraFTPAccess->show();
            fraFTPAccess->raise();
            cmdPublish[0]->setEnabled(false);
            for (int step : {0, 1}) {
                lblStep[step]->setText(latin1Text(stepText(true, step).caption));
                lblStep[step]->setToolTip(latin1Text(stepText(true, step).tip));
                picStep[step]->setToolTip(lblStep[step]->toolTip());
            }
            lvwHistory->headerItem()->setText(1, QStringLiteral("Published To"));
            lblWaitingHeader->setText(QStringLiteral("Tamsel is currently contacting the FTP server..."));
            recallFtpAccount();
        } else {
            tvwKeywords->setHeaderHidden(true);
            const auto events = project.WHPEvents();
            if (events->Count() > 0) {
                chkEmailStatus->setChecked(project.EmailStatus());
                // A publication to a plain FTP server records no address: the author's then.
                const QString last = events->Item(events->Count())->AuthorEMail();
                txtEmail->setText(last.isEmpty() ? project.AuthorEMail() : last);
            } else {
                chkEmailStatus->setChecked(true);
                txtEmail->setText(project.AuthorEMail());
            }
            const QDate today = QDate::currentDate();
            dtpPostDated->setSelectedDate(today);
            dtpPostDatedTag = QString::number(float(Platform::OleDate::fromDateTime(today.startOfDay())));
        }
        optContent[0]->setChecked(true);
        lblLastPublished[1]->setText(lastPublishedText());
        cmdFolders[3]->setVisible(hasDomainCheck());
        cmdWHP->setVisible(!m_bIsFTPPublish && hasProfileMaintenance());
        LoadPublishingTasks();
        if (!m_bProfileUpdateFailed)
            picStep_Click(0);
    });
}

void frmPublish::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    QMetaObject::invokeMethod(
        this, [this] { Form_Activate(); }, Qt::QueuedConnection);
}

void frmPublish::Form_Activate() {
    trapErrors(QStringLiteral("Publish.Form_Activate"), [this] {
        if (m_initialised)
            return;
        m_initialised = true;
        if (m_bIsFTPPublish) {
            ShowHistory();
            picStep_Click(0);
            return;
        }
        ShowWaiting(2);
        QCoreApplication::processEvents();
        PopulateWHPs();
        lblWHP->setEnabled(cboWHP->count() > 0);
        cboWHP->setEnabled(cboWHP->count() > 0);
        SetWaitingStatus(QStringLiteral("Sorting project history."));
        ShowHistory();
        dtpPostDated_DateClick(QDate::currentDate());
        SetWaitingStatus(QStringLiteral("Selecting web host."));
        ResetWHP();
        if (!m_bProfileUpdateFailed)
            picStep_Click(0);
        SetWaitingStatus(QStringLiteral("Initialization successful."));
        HideWaiting();
    });
}

void frmPublish::keyPressEvent(QKeyEvent* event) {
    if (isWaiting() && event->key() == Qt::Key_Escape) {
        cmdCancelNet_Click();
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

// The path boxes are fitted again whenever their width changes.
bool frmPublish::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Resize && (watched == txtFolderPath || watched == txtPublishFolder))
        fitPathBoxes();
    return QDialog::eventFilter(watched, event);
}

// A publication that went through: the FTP wizard keeps the project's server, user and folder
// (and the password when the user asked for it) for the next time.
void frmPublish::done(int result) {
    if (result == QDialog::Accepted && m_bIsFTPPublish)
        rememberFtpAccount();
    QDialog::done(result);
}

// The password is saved only in the desktop's keyring: without one the box is off and says why.
void frmPublish::recallFtpAccount() {
    QString why;
    const bool keyring = PasswordStore::Available(&why);
    chkSavePassword->setChecked(false);
    chkSavePassword->setEnabled(keyring);
    chkSavePassword->setToolTip(
        keyring ? QStringLiteral("The password is kept in the desktop's keyring.")
                : QStringLiteral("Saving the password needs the desktop's keyring. ") + why);
    lblSavePassword->setText(QStringLiteral("Saving the password needs the desktop's keyring. ") + why);
    lblSavePassword->setVisible(!keyring);
    const std::optional<FtpAccount> account = RecallFtpAccount(TheProject().Guid());
    if (!account)
        return;
    txtFTPHostName->setText(account->host);
    txtFTPUserAcc->setText(account->user);
    txtFTPPassword->setText(account->password);
    chkSavePassword->setChecked(account->keepPassword);
    m_szCustomerFolder = account->folder;
}

void frmPublish::rememberFtpAccount() {
    FtpAccount account;
    account.host = m_szFTPHostName;
    account.user = m_szUserID;
    account.folder = tvwFoldersTag;
    account.keepPassword = chkSavePassword->isEnabled() && chkSavePassword->isChecked();
    if (account.keepPassword)
        account.password = m_szPassword;
    QString why;
    if (!RememberFtpAccount(TheProject().Guid(), account, &why))
        Platform::Ui::msgBoxWithDetail(
            QStringLiteral("The password could not be saved in the desktop's keyring; "
                           "it has to be typed again next time."),
            why, Platform::Ui::vbExclamation | Platform::Ui::vbOKOnly,
            TamselCore::CBrand::instance().FormCaption(), this);
}

void frmPublish::closeEvent(QCloseEvent* event) {
    if (isWaiting() || m_publishing) {
        if (isWaiting())
            cmdCancelNet_Click();
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void frmPublish::reject() {
    if (isWaiting() || m_publishing)
        return;
    QDialog::reject();
}

// ---- steps ----

QString frmPublish::caption() const {
    return windowTitle();
}

bool frmPublish::providerChosen() const {
    return cboWHP->currentIndex() >= 1;
}

bool frmPublish::isWaiting() const {
    return !fraWaiting->isHidden();
}

void frmPublish::picStep_Click(int index) {
    if (index < 0 || index >= StepCount || isWaiting())
        return;
    trapErrors(QStringLiteral("Publish.picStep_Click"), [this, index] {
        setWindowTitle(QStringLiteral("Web Site ") +
                       (m_bIsFTPPublish ? QStringLiteral("FTP") : QStringLiteral("Publishing")) +
                       QStringLiteral(" Wizard: ") + lblStep[index]->text());
        m_helpContextId = stepText(m_bIsFTPPublish, index).help;
        QFont normal = lblStep[m_iStep]->font();
        normal.setBold(false);
        lblStep[m_iStep]->setFont(normal);
        picStep[m_iStep]->setChecked(false);
        m_iStep = qint16(index);
        fraStep->setCurrentIndex(index);
        QFont bold = lblStep[index]->font();
        bold.setBold(true);
        lblStep[index]->setFont(bold);
        picStep[index]->setCheckable(true);
        picStep[index]->setChecked(true);
        for (int i = 0; i < StepCount; ++i)
            if (lblStepHeading[i] && i != 2)
                lblStepHeading[i]->setText(latin1Text(stepText(m_bIsFTPPublish, i).heading));
        if (Settings::instance().ClientType == 1)
            showBoundProvider();

        switch (index) {
        case 1:
            tabWHP->setEnabled(providerChosen());
            cboWHP->setEnabled(cboWHP->count() > 0);
            lblWHP->setEnabled(cboWHP->count() > 0);
            break;
        case 2: {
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
        setNavigationEnabled();
    });
}

// An installation bound to one provider names it instead of offering a choice.
void frmPublish::showBoundProvider() {
    const QString name = TheWHP().Name().isEmpty() ? Settings::instance().DefaultWHPName : TheWHP().Name();
    const QString q = FunctionLibrary::QuoteText(name);
    lblStepHeading[0]->setText(QStringLiteral("Use this wizard to quickly and easily ") +
                               (m_bIsFTPPublish ? QStringLiteral("FTP") : QStringLiteral("Publish")) +
                               QStringLiteral(" your Web site to the Internet via ") + q +
                               QStringLiteral("."));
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
    if (step == 1 && m_bIsFTPPublish) {
        const QString missing = missingAccountFields();
        return missing.isEmpty()
                   ? QString()
                   : QStringLiteral("Information needed to log onto your FTP server is missing: ") + missing +
                         QStringLiteral(".\r\n\r\nPlease fill in all the information in step 2.");
    }
    if (step == 1 && !providerChosen())
        return QStringLiteral("Please choose the Web Hosting Provider that is to host your Web site.");
    if (step != 7 || m_bIsFTPPublish)
        return QString();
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
    for (int step : {1, 7}) {
        const QString problem = stepProblem(step);
        if (problem.isEmpty())
            continue;
        msgBox(problem, Platform::Ui::vbExclamation, caption(), this);
        picStep_Click(step);
        return false;
    }
    return true;
}

void frmPublish::cmdMove_Click(int index) {
    if (isWaiting())
        return;
    if (index == 1) {
        const QString problem = stepProblem(m_iStep);
        if (!problem.isEmpty()) {
            msgBox(problem, Platform::Ui::vbExclamation, caption(), this);
            return;
        }
    }
    trapErrors(QStringLiteral("Publish.cmdMove_Click"), [this, index] {
        if (!m_bIsFTPPublish) {
            picStep_Click(m_iStep + (index == 0 ? -1 : 1));
            return;
        }
        const auto at = std::find(kFtpSteps.begin(), kFtpSteps.end(), int(m_iStep));
        if (at == kFtpSteps.end())
            return;
        if (index == 0 && at != kFtpSteps.begin())
            picStep_Click(*(at - 1));
        else if (index == 1 && at + 1 != kFtpSteps.end())
            picStep_Click(*(at + 1));
    });
}

// ---- the waiting panel ----

void frmPublish::ShowWaiting(int mode) {
    trapErrors(QStringLiteral("Publish.ShowWaiting"), [this, mode] {
        if (isWaiting())
            return;
        if (mode == 1) {
            m_bCancelNet = false;
            m_panelFtpWait = std::make_unique<FtpWaitHandler>(
                ProgramFtpObject(), [this](const QString& text) { SetWaitingFor(text); },
                [this] { return m_bCancelNet; });
            lblWaitingHeader->setText(m_bIsFTPPublish
                                          ? QStringLiteral("Tamsel is currently contacting the FTP server...")
                                          : QStringLiteral("Tamsel is currently contacting the web hosting "
                                                           "provider..."));
            cmdCancelNet->show();
            if (m_animation->isValid())
                m_animation->start();
        } else if (mode == 2) {
            lblWaitingHeader->setText(
                QStringLiteral("Tamsel is currently initializing web hosting information."));
            cmdCancelNet->hide();
        }
        if (mode == 1 || mode == 2) {
            lblWaitingStatus->hide();
            lblWaitingMsg->hide();
            lblWaitingMsg->clear();
            SetWaitingFor(QString());
        }
        m_focusBeforeWaiting = focusWidget();
        for (QWidget* w :
             std::initializer_list<QWidget*>{cmdPublish[0], cmdPublish[1], cmdMove[0], cmdMove[1]})
            w->setEnabled(false);
        for (int i = 0; i < StepCount; ++i) {
            picStep[i]->setEnabled(false);
            lblStep[i]->setEnabled(false);
        }
        fraStep->setEnabled(false);
        fraWaiting->show();
        fraWaiting->raise();
        QCoreApplication::processEvents();
    });
}

void frmPublish::HideWaiting() {
    trapErrors(QStringLiteral("Publish.HideWaiting"), [this] {
        if (!isWaiting())
            return;
        m_panelFtpWait.reset();
        SetWaitingFor(QString());
        fraWaiting->hide();
        fraStep->setEnabled(true);
        cmdPublish[0]->setEnabled(m_bIsFTPPublish || providerChosen());
        cmdPublish[1]->setEnabled(true);
        setNavigationEnabled();
        for (int i = 0; i < StepCount; ++i) {
            const bool on = !m_bIsFTPPublish || isFtpStep(i);
            picStep[i]->setEnabled(on);
            lblStep[i]->setEnabled(on);
        }
        if (m_animation->state() == QMovie::Running)
            m_animation->stop();
        restoreFocusAfterWaiting();
        QCoreApplication::processEvents();
    });
}

// The wait disabled the buttons and so moved the keyboard focus on, to Help, the one button left
// enabled: it goes back where it was, or to the default button, so that Return moves on again.
void frmPublish::restoreFocusAfterWaiting() {
    QWidget* target = m_focusBeforeWaiting;
    m_focusBeforeWaiting = nullptr;
    if (!target || !target->isEnabled() || !target->isVisible() || target->focusPolicy() == Qt::NoFocus)
        target = cmdMove[1]->isEnabled() ? cmdMove[1] : cmdMove[0]->isEnabled() ? cmdMove[0] : nullptr;
    if (target)
        target->setFocus(Qt::OtherFocusReason);
}

void frmPublish::SetWaitingStatus(const QString& message) {
    if (!isWaiting())
        return;
    lblWaitingStatus->setVisible(!message.isEmpty());
    lblWaitingMsg->setVisible(!message.isEmpty());
    lblWaitingMsg->setText(message);
    SetWaitingFor(QString());
    QCoreApplication::processEvents();
}

void frmPublish::SetWaitingFor(const QString& text) {
    if (lblWaitingFor->text() != text)
        lblWaitingFor->setText(text);
    lblWaitingFor->setVisible(isWaiting() && !text.isEmpty());
}

std::shared_ptr<void> frmPublish::waitForFtp() {
    if (isWaiting())
        return nullptr;
    auto shown = std::make_shared<bool>(false);
    auto handler = std::make_shared<FtpWaitHandler>(
        ProgramFtpObject(),
        [this, shown](const QString& text) {
            if (!isWaiting()) {
                ShowWaiting(1);
                *shown = true;
            }
            SetWaitingFor(text);
        },
        [this] { return m_bCancelNet; });
    return std::shared_ptr<void>(nullptr, [this, handler, shown](void*) mutable {
        handler.reset();
        if (*shown)
            HideWaiting();
    });
}

// ---- why the server's folders could not be listed ----

void frmPublish::noteFolderFailure(qint32 code, bool loggedOn) {
    m_folderFailure = FtpFailure();
    if (code == 0)
        return;
    if (cvFtp::cvFtpObj* ftp = ProgramFtpObject())
        m_folderFailure = FtpFailure::of(*ftp, code, m_szFTPHostName, loggedOn);
    else
        m_folderFailure.explanation = QStringLiteral("The program's FTP component is not available.");
    m_folderFailure.code = code;
}

void frmPublish::reportFolderFailure() {
    if (!m_folderFailure.failed() || m_folderFailure.cancelled)
        return;
    QString text = QStringLiteral("The folders on the FTP server could not be listed.\r\n\r\n") +
                   m_folderFailure.reason();
    if (!m_folderFailure.advice().isEmpty())
        text += QStringLiteral("\r\n\r\n") + m_folderFailure.advice();
    Platform::Ui::msgBox(text, Platform::Ui::vbCritical, caption(), this);
}

} // namespace TamselPublishing
