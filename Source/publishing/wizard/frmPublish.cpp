// The publishing wizard's form: its frame (the step bar, the pages of the steps, the buttons),
// loading it for its mode, its first showing, and closing it. Each step's page is built and run in
// a file of its own (frmPublish<Step>Step.cpp); the navigation, the waiting panel, the accounts and
// the run have theirs.
#include "frmPublish.h"

#include "Platform/OleDate.h"
#include "Platform/Ui/HelpKey.h"
#include "WizardSteps.h"
#include "core/Help.h"
#include "core/ListViewSort.h"
#include "cvProj/Project.h"
#include "cvProj/WHPEvent.h"
#include "cvProj/WHPEvents.h"
#include "project/ErrorTrap.h"
#include "project/ProgramObjects.h"
#include "project/ProviderProfile.h"
#include "publishing/transfer/FtpWaitHandler.h"
#include "publishing/web/CCustRequest.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

using TamselProject::TheProject;
using TamselProject::trapErrors;
using TamselPublishing::WizardSteps::latin1Text;
using TamselPublishing::WizardSteps::stepText;

namespace TamselPublishing {

// Builds every control for both modes, since the mode is not known yet. The caller sets it with
// setIsFTPPublish and then calls Load, which adapts the controls, before showing the form.
frmPublish::frmPublish(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("frmPublish"));
    setWindowTitle(QStringLiteral("Web Site Publishing Wizard"));
    buildForm();
}

// The provider's logo that the last profile load extracted goes with the wizard.
frmPublish::~frmPublish() {
    TamselProject::DeleteProviderLogo();
}

// Takes the mode as text. A number counts as true unless it is zero, so "-1" and "1" both choose
// FTP; other text must be "True" in any case, and empty text gives false. Load reads the result,
// so a later change does not rearrange the form.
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
    // The order of adding gives each page its index, which must equal its step number: Load
    // disables widget(2) to switch off the plan page. The content page comes last, at index 8, and
    // leaves the others' numbers alone.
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
    // The panel shares the grid cell of the pages, so it takes their place without moving the
    // layout. It must be hidden explicitly, because isWaiting reads that state.
    panelGrid->addWidget(fraWaiting, 0, 0);
    fraWaiting->hide();
    body->addWidget(panels, 1);

    // Pairs each list with the member that remembers its last sorted column, so sorting one does
    // not disturb another. The lists are created by the page builders and must exist by now.
    const std::array<std::pair<QTreeWidget*, qint16*>, 3> sortable{
        {{lvwHistory, &m_lastHistoryColumn}, {lvwInfo, &m_lastInfoColumn}, {lvwTasks, &m_lastTaskColumn}}};
    for (const auto& entry : sortable) {
        // Copied to locals so that the lambda holds the two pointers themselves; the array is gone
        // when a header is clicked. Columns are passed on counted from 1, so the first arrives as
        // 1.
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
    // The topic is read when the key is pressed, not when it is set up, so button and key both
    // follow a change of m_helpContextId.
    Platform::Ui::SetHelpKey(this, [this] { TamselCore::ShowHelp(qint16(m_helpContextId), this); });
    for (int i = 0; i < 2; ++i)
        connect(cmdMove[i], &QPushButton::clicked, this, [this, i] { cmdMove_Click(i); });
    // The conditions are tested at the click, so an enabled button still does nothing during a
    // wait, during a run or while a step is incomplete. Cancel has no such test here and always
    // reaches its handler.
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
        // The provider wizard's texts go in first; Load replaces those of the first two steps in
        // FTP mode.
        picStep[i]->setToolTip(latin1Text(stepText(false, i).tip));
        picStep[i]->setFixedSize(36, 36);
        lblStep[i] = new QPushButton(latin1Text(stepText(false, i).caption), bar);
        lblStep[i]->setFlat(true);
        lblStep[i]->setToolTip(latin1Text(stepText(false, i).tip));
        // Push buttons in a dialog are auto-default otherwise, and Enter could then press a step
        // caption.
        lblStep[i]->setAutoDefault(false);
        lblStep[i]->setStyleSheet(QStringLiteral("text-align: left"));
        QFont bold = lblStep[i]->font();
        bold.setBold(true);
        // Measured in bold, which is wider, so that a caption set in bold still fits without the
        // bar changing its width.
        lblStep[i]->setMinimumWidth(QFontMetrics(bold).horizontalAdvance(lblStep[i]->text()) + 24);
        // Steps 3 to 6 (folder, keywords, date and history) have their number buttons one column
        // further in, which sets them apart from the required ones.
        const bool optional = i >= 3 && i <= 6;
        grid->addWidget(picStep[i], i, optional ? 1 : 0);
        grid->addWidget(lblStep[i], i, 2);
        connect(picStep[i], &QToolButton::clicked, this, [this, i] { picStep_Click(i); });
        connect(lblStep[i], &QPushButton::clicked, this, [this, i] { picStep_Click(i); });
    }
    // The empty row below takes all spare height and keeps the steps together at the top.
    grid->setRowStretch(StepCount, 1);
    return bar;
}

// ---- loading, activating, closing ----

void frmPublish::Load() {
    // Fills the controls for the chosen mode without contacting a provider list; that is left to
    // Form_Activate, once the form is on screen. The body runs inside trapErrors, as
    // Form_Activate's does.
    trapErrors(QStringLiteral("Publish.Form_Load"), [this] {
        m_bCancelNet = false;
        chkShowFiles->setChecked(true);
        txtFolderPath->clear();
        cvProj::Project& project = TheProject();
        if (m_bIsFTPPublish) {
            // These are the steps missing from FtpSteps. Their pages are disabled along with the
            // buttons, so their controls cannot be used either.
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
            // The account fields share the second step with the provider controls, which are
            // hidden just above; raising the frame puts it over whatever remains of that page.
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
            // Items count from 1, so Count() is the index of the last record. A project without
            // history starts with the status mail switched on and the author's address.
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
            // Keeps the day as a day number in text form: 1 January 2000 becomes "36526". Starting
            // from midnight makes it a whole number, which the default six digits hold exactly.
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

// The activation is queued, so showEvent returns first and the lengthy loading starts from the
// event loop. The event can come more than once, for instance after hiding and showing again,
// which m_initialised in Form_Activate absorbs.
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
        // Lets the waiting panel be painted before the work below keeps the event loop busy.
        QCoreApplication::processEvents();
        PopulateWHPs();
        // With no provider in the list, the label and the box are both greyed out.
        lblWHP->setEnabled(cboWHP->count() > 0);
        cboWHP->setEnabled(cboWHP->count() > 0);
        SetWaitingStatus(QStringLiteral("Sorting project history."));
        ShowHistory();
        // Goes through the calendar's click handler, so today's date takes the same path as one
        // chosen by the user.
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
    // During a wait Escape cancels the network operation. Passed on to QDialog it would call
    // reject, which does nothing while waiting.
    if (isWaiting() && event->key() == Qt::Key_Escape) {
        cmdCancelNet_Click();
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

// The path boxes are fitted again whenever their width changes.
bool frmPublish::eventFilter(QObject* watched, QEvent* event) {
    // Only watches: the event is handed on in every case, so the boxes still handle their own
    // resizing.
    if (event->type() == QEvent::Resize && (watched == txtFolderPath || watched == txtPublishFolder))
        fitPathBoxes();
    return QDialog::eventFilter(watched, event);
}

// A publication that went through: the FTP wizard keeps the project's server, user and folder
// (and the password when the user asked for it) for the next time.
void frmPublish::done(int result) {
    // Runs before the base class closes the dialog. Any result other than Accepted, and the
    // provider mode, leave the stored account untouched.
    if (result == QDialog::Accepted && m_bIsFTPPublish)
        rememberFtpAccount();
    QDialog::done(result);
}

void frmPublish::closeEvent(QCloseEvent* event) {
    // The window stays open in both cases. While waiting, closing counts as a cancel request and
    // the user can close again afterwards; during a run without the panel, the attempt is simply
    // ignored.
    if (isWaiting() || m_publishing) {
        if (isWaiting())
            cmdCancelNet_Click();
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void frmPublish::reject() {
    // QDialog comes here for Escape and also from its own closeEvent, so this test must agree with
    // the one in closeEvent.
    if (isWaiting() || m_publishing)
        return;
    QDialog::reject();
}

QString frmPublish::caption() const {
    return windowTitle();
}

bool frmPublish::providerChosen() const {
    // Row 0 does not count as a provider, and neither does -1, the index of a box with no
    // selection.
    return cboWHP->currentIndex() >= 1;
}

bool frmPublish::isWaiting() const {
    // Asks for the panel's own hidden flag and not its visibility, so the answer stays right while
    // the form itself is not on screen.
    return !fraWaiting->isHidden();
}

} // namespace TamselPublishing
