#include "frmMDIMain.h"

#include "CommandAvailability.h"
#include "FunctionLibrary/RegistryFunctions.h"
#include "FunctionLibrary/TextFunctions.h"
#include "FunctionLibrary/UrlFunctions.h"
#include "FunctionLibrary/VersionFunctions.h"
#include "FunctionLibrary/WindowFunctions.h"
#include "HelpMenu.h"
#include "MainMenus.h"
#include "MainWindowServices.h"
#include "MenuLayout.h"
#include "PaneState.h"
#include "Platform/ComError.h"
#include "Platform/ErrorNumbers.h"
#include "Platform/Twips.h"
#include "Platform/Ui/CommandBar.h"
#include "Platform/Ui/KeyboardLocks.h"
#include "Platform/Ui/ModalDialogs.h"
#include "Platform/Ui/TreeWidgetView.h"
#include "Platform/Ui/WaitCursor.h"
#include "ServicesMenu.h"
#include "StatusPanel.h"
#include "core/AppInfo.h"
#include "core/CBrand.h"
#include "core/ListViewSort.h"
#include "core/LogError.h"
#include "core/Settings.h"
#include "core/ToolIds.h"
#include "core/WebPages.h"
#include "cvProj/Project.h"
#include "cvProj/Section.h"
#include "cvProj/WebSite.h"
#include "cvWHP/WHP.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMouseEvent>
#include <QProgressBar>
#include <QSplitter>
#include <QStatusBar>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

namespace TamselMainWindow {

namespace Tool = TamselCore::Tool;

namespace AppInfo = TamselCore::AppInfo;
namespace SettingsKey = TamselCore::SettingsKey;
using Platform::Twips::toPixels;
using Platform::Ui::CommandBand;
using Platform::Ui::CommandTool;
using TamselCore::CBrand;
using TamselCore::LogError;
using TamselCore::MakerWebPage;
using TamselCore::Settings;
using TamselCore::SortListView;
using namespace PaneState;

namespace {

const QString kReadyText = QStringLiteral("For Help, press F1");
constexpr int kAutoSaveInterval = 60000;
// Pictures of imlVarious16 in the status bar.
constexpr int kWaitImage = 19;
constexpr int kPageImage = 3;
constexpr int kNotConnectedImage = 59;
constexpr int kConnectedImage = 60;
constexpr int kYes = 6;
constexpr int kNo = 7;
constexpr int kCancel = 2;

// The kind letter of a project item key: the letter before its last four characters.
QChar KindOfKey(const QString& key) {
    return key.size() >= 5 ? key.at(key.size() - 5).toUpper() : QChar();
}

QString KeyOf(const QTreeWidgetItem* node) {
    return node ? node->data(0, Platform::Ui::TreeWidgetView::KeyRole).toString() : QString();
}

int ShiftOf(Qt::KeyboardModifiers modifiers) {
    int shift = 0;
    if (modifiers & Qt::ShiftModifier)
        shift |= 1;
    if (modifiers & Qt::ControlModifier)
        shift |= 2;
    if (modifiers & Qt::AltModifier)
        shift |= 4;
    return shift;
}

// Calls back when the lock keys may have changed: a Caps Lock or Num Lock key went down or up
// anywhere in the program, or the program became active again (the keys may have been pressed
// in another program meanwhile).
class LockKeyWatcher : public QObject {
public:
    LockKeyWatcher(QObject* parent, std::function<void()> changed)
        : QObject(parent), m_changed(std::move(changed)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        const QEvent::Type type = event->type();
        if (type == QEvent::KeyPress || type == QEvent::KeyRelease) {
            const int key = static_cast<const QKeyEvent*>(event)->key();
            if (key == Qt::Key_CapsLock || key == Qt::Key_NumLock)
                m_changed();
        } else if (type == QEvent::ApplicationActivate && watched == QCoreApplication::instance()) {
            m_changed();
        }
        return false;
    }

private:
    std::function<void()> m_changed;
};

void SetupTree(QTreeWidget* tree, const char* name) {
    tree->setObjectName(QString::fromLatin1(name));
    tree->setHeaderHidden(true);
    tree->setRootIsDecorated(false); // lines connect the nodes, not the roots
    tree->setIndentation(16);
    tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tree->setSelectionMode(QAbstractItemView::SingleSelection);
    tree->setMinimumWidth(toPixels(1005));
    tree->setMinimumHeight(toPixels(200));
}

} // namespace

frmMDIMain::frmMDIMain(MainWindowServices& services, QWidget* parent)
    : QMainWindow(parent), ConnectionProbe(FunctionLibrary::IsInternetConnected),
      KeyboardLocksProbe(Platform::Ui::ReadKeyboardLocks), m_services(services) {
    setObjectName(QStringLiteral("frmMDIMain"));
    barMain = new Platform::Ui::CommandBar(*this);
    MenuLayout::Build(*barMain);
    imlVarious16 = ImageList::Various16();
    imlVarious32 = ImageList::Various32();
    createPanes();
    createStatusBar();
    tmrAutoSave = new QTimer(this);
    tmrAutoSave->setObjectName(QStringLiteral("tmrAutoSave"));
    connect(tmrAutoSave, &QTimer::timeout, this, &frmMDIMain::tmrAutoSave_Timer);
    m_helpMenu = std::make_unique<HelpMenu>(*barMain, services, services);
    m_servicesMenu = std::make_unique<ServicesMenu>(*barMain, services);
    connectBar();
    Form_Load();
}

frmMDIMain::~frmMDIMain() = default;

// The explorer pane and the document area side by side above the task pane; the bottom strip
// and the status bar below everything.
void frmMDIMain::createPanes() {
    tvwProjectExplorer = new QTreeWidget;
    tvwPageExplorer = new QTreeWidget;
    SetupTree(tvwProjectExplorer, "tvwProjectExplorer");
    SetupTree(tvwPageExplorer, "tvwPageExplorer");
    barExplorer = new QSplitter(Qt::Vertical);
    barExplorer->setObjectName(QStringLiteral("barExplorer"));
    barExplorer->setChildrenCollapsible(false);
    barExplorer->addWidget(tvwProjectExplorer);
    barExplorer->addWidget(tvwPageExplorer);

    mdiArea = new QMdiArea;
    mdiArea->setObjectName(QStringLiteral("mdiArea"));
    mdiArea->setMinimumSize(64, toPixels(555));
    // A click on the empty work area takes the keyboard focus from the panes.
    mdiArea->setFocusPolicy(Qt::ClickFocus);
    splitterExplorer = new QSplitter(Qt::Horizontal);
    splitterExplorer->setObjectName(QStringLiteral("splitterExplorer"));
    splitterExplorer->setChildrenCollapsible(false);
    splitterExplorer->addWidget(barExplorer);
    splitterExplorer->addWidget(mdiArea);
    splitterExplorer->setStretchFactor(0, 0);
    splitterExplorer->setStretchFactor(1, 1);

    createTaskList();
    splitterTask = new QSplitter(Qt::Vertical);
    splitterTask->setObjectName(QStringLiteral("splitterTask"));
    splitterTask->setChildrenCollapsible(false);
    splitterTask->addWidget(splitterExplorer);
    splitterTask->addWidget(barTask);
    splitterTask->setStretchFactor(0, 1);
    splitterTask->setStretchFactor(1, 0);

    picProperties = new QWidget;
    picProperties->setObjectName(QStringLiteral("picProperties"));
    picProperties->setFixedHeight(toPixels(375));

    auto* central = new QWidget;
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(splitterTask, 1);
    layout->addWidget(picProperties);
    setCentralWidget(central);

    for (QTreeWidget* tree : {tvwProjectExplorer, tvwPageExplorer, lvwTasks}) {
        tree->installEventFilter(this);
        tree->viewport()->installEventFilter(this);
    }
    connect(tvwProjectExplorer, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* node) {
        runGuarded("tvwProjectExplorer_NodeClick", [&] { tvwProjectExplorer_NodeClick(node); });
    });
    connect(tvwProjectExplorer, &QTreeWidget::itemExpanded, this,
            [this](QTreeWidgetItem* node) { SetExpandedState(KeyOf(node), true); });
    connect(tvwProjectExplorer, &QTreeWidget::itemCollapsed, this,
            [this](QTreeWidgetItem* node) { SetExpandedState(KeyOf(node), false); });
    connect(tvwPageExplorer, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* node) { m_services.SelectPageNode(KeyOf(node)); });
    connect(lvwTasks, &QTreeWidget::itemDoubleClicked, this, [this] { m_services.ShowTaskDialog(); });
    connect(lvwTasks->header(), &QHeaderView::sectionClicked, this, &frmMDIMain::lvwTasks_ColumnClick);
}

void frmMDIMain::createTaskList() {
    lvwTasks = new QTreeWidget;
    lvwTasks->setObjectName(QStringLiteral("lvwTasks"));
    barTask = new QWidget;
    barTask->setObjectName(QStringLiteral("barTask"));
    auto* layout = new QVBoxLayout(barTask);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(lvwTasks);
    barTask->setMinimumHeight(toPixels(800));
}

void frmMDIMain::createStatusBar() {
    sbrMain = new QStatusBar;
    sbrMain->setObjectName(QStringLiteral("sbrMain"));
    setStatusBar(sbrMain);
    for (int number = 1; number <= 7; ++number) {
        auto* panel = new StatusPanel;
        panel->setObjectName(QStringLiteral("sbrMainPanel%1").arg(number));
        m_panels.append(panel);
        if (number == 1)
            sbrMain->addWidget(panel, 1);
        else
            sbrMain->addPermanentWidget(panel);
        panel->installEventFilter(this);
    }
    pbrMain = new QProgressBar(Panel(2));
    pbrMain->setObjectName(QStringLiteral("pbrMain"));
    pbrMain->setTextVisible(false);
    auto* progressLayout = new QHBoxLayout(Panel(2));
    progressLayout->setContentsMargins(0, 0, 0, 0);
    progressLayout->addWidget(pbrMain);
    Panel(3)->setMinimumWidth(160);
    Panel(4)->setText(QStringLiteral("CAPS"));
    Panel(5)->setText(QStringLiteral("NUM"));
    ShowKeyboardLocks();
    if (QCoreApplication* application = QCoreApplication::instance())
        application->installEventFilter(new LockKeyWatcher(this, [this] { ShowKeyboardLocks(); }));
    Panel(6)->setFixedWidth(20);
    Panel(7)->setFixedWidth(20);
}

// A lock key that is on shows its name in full, one that is off greyed. Where the window system
// does not tell the states, both stay greyed and say so when the pointer rests on them.
void frmMDIMain::ShowKeyboardLocks() {
    const std::optional<Platform::Ui::KeyboardLocks> read =
        KeyboardLocksProbe ? KeyboardLocksProbe() : std::nullopt;
    const bool known = read.has_value();
    const Platform::Ui::KeyboardLocks locks = read.value_or(Platform::Ui::KeyboardLocks{});
    const auto state = [](bool on) { return on ? QStringLiteral("on") : QStringLiteral("off"); };
    const QString unknown = QStringLiteral("The state of the key cannot be read on this desktop.");
    Panel(4)->setEnabled(locks.capsLock);
    Panel(5)->setEnabled(locks.numLock);
    Panel(4)->setToolTip(known ? QStringLiteral("Caps Lock is %1").arg(state(locks.capsLock)) : unknown);
    Panel(5)->setToolTip(known ? QStringLiteral("Num Lock is %1").arg(state(locks.numLock)) : unknown);
}

QLabel* frmMDIMain::Panel(int number) const {
    if (number < 1 || number > m_panels.size())
        throw Platform::ComError(Platform::ErrorNumbers::SubscriptOutOfRange,
                                 QStringLiteral("sbrMain.Panels"), QStringLiteral("Subscript out of range"));
    return m_panels[number - 1];
}

void frmMDIMain::Form_Load() {
    const CBrand& brand = CBrand::instance();
    setWindowTitle(brand.IsValid() ? brand.FormCaption() : AppInfo::ProductName);
    setWindowIcon(imlVarious16.Item(3));

    lvwTasks->setColumnCount(0);
    lvwTasks->clear();
    lvwTasks->header()->setSectionsMovable(true);
    lvwTasks->setSelectionBehavior(QAbstractItemView::SelectRows);
    lvwTasks->setRootIsDecorated(false);
    lvwTasks->setSortingEnabled(false);
    lvwTasks->setEditTriggers(QAbstractItemView::NoEditTriggers);
    const QList<std::pair<QString, int>> columns{{QStringLiteral("Name"), 2200},
                                                 {QStringLiteral("Publishing Dependent"), 1800},
                                                 {QStringLiteral("Associated With"), 2760},
                                                 {QStringLiteral("Priority"), 2200},
                                                 {QStringLiteral("Status"), 2760},
                                                 {QStringLiteral("Complete By"), 2200},
                                                 {QStringLiteral("Assigned To"), 2760},
                                                 {QStringLiteral("Description"), 4000},
                                                 {QStringLiteral("Created By"), 2200},
                                                 {QStringLiteral("Modified By"), 2760}};
    QStringList labels;
    for (const auto& column : columns)
        labels << column.first;
    lvwTasks->setHeaderLabels(labels);
    // A column is never narrower than its header's caption.
    for (int i = 0; i < columns.size(); ++i)
        lvwTasks->setColumnWidth(
            i, std::max(toPixels(columns[i].second), lvwTasks->header()->sectionSizeHint(i)));

    barExplorer->setMinimumWidth(64);
    splitterExplorer->setSizes({toPixels(2565), 800});
    splitterTask->setSizes({600, toPixels(2055)});

    pbrMain->setFixedHeight(toPixels(264));
    pbrMain->hide();
    Panel(2)->setFixedWidth(150);

    connect(&m_services.ProgramProject(), &cvProj::Project::ProjectProgressChanged, this,
            &frmMDIMain::ProjectProgressChanged);

    tmrAutoSave->setInterval(kAutoSaveInterval);
    tmrAutoSave->setProperty("Tag", QStringLiteral("0"));
    SetHelpMenu();
    if (Settings::instance().AutoSave)
        tmrAutoSave->start();
    else
        tmrAutoSave->stop();
    SetStatusText(kReadyText);
}

// ---- Start-up ----

void frmMDIMain::InitMainMenus() {
    const Settings& settings = Settings::instance();
    cvWHP::WHP& whp = m_services.ProgramWHP();
    MainMenus::Context context;
    context.clientType = settings.ClientType;
    context.connectionSpeed = settings.ConnectionSpeed;
    context.formCaption = CBrand::instance().FormCaption();
    context.whpName = whp.Name();
    context.whpMenuItemCount = whp.MenuItems()->Count();
    context.various16 = &imlVarious16;
    MainMenus::InitMainMenus(*barMain, context);
    CommandAvailability::DisableUnbuilt(*barMain);
    Panel(3)->setToolTip(QStringLiteral("Estimated download time"));
}

void frmMDIMain::InitToolbarImages() {
    MainMenus::InitToolbarImages(*barMain, imlVarious16);
}

void frmMDIMain::SetupToolbars() {
    const qint32 level = Settings::instance().SkillLevel;
    m_services.UpdatePicViewTabs();
    if (level != 0)
        ArrangeToolbarBands();
    barMain->band(QStringLiteral("mnuView")).toolById(Tool::PageExplorer).setChecked(level != 0);
    const bool explorerWasHidden = tvwPageExplorer->isHidden();
    tvwPageExplorer->setVisible(level != 0);

    if (level == 0 || level == 1) {
        ShowToolbars(MenuLayout::ToolbarsOfLevel(level));
    } else if (level == 2) {
        ShowToolbars(MenuLayout::StoredToolbars());
        ApplyExplorersValue(static_cast<quint32>(
            FunctionLibrary::RegReadValue(FunctionLibrary::HKEY_CURRENT_USER, SettingsKey::SettingsSub,
                                          QStringLiteral("Explorers"))
                .toLongLong()));
    }
    // The page explorer was not kept up to date while it was hidden.
    if (explorerWasHidden && !tvwPageExplorer->isHidden())
        m_services.UpdatePageExplorer(m_services.GetCurrentPageKey());
    // A pane shown again gets its share of the explorer pane's height.
    SetPaneContainers();
    ArrangeToolbarBands();
    barMain->recalcLayout();
    barMain->refresh();
}

// Bit 0 to 6 of the mask show "Format", "Forms", "Insert", "Insert Advanced", "Layering",
// "Standard" and "Table"; a clear bit hides the toolbar.
void frmMDIMain::ShowToolbars(quint32 mask) {
    const QStringList& names = MenuLayout::ToolbarNames();
    for (int bit = 0; bit < names.size(); ++bit)
        barMain->band(names[bit]).setVisible((mask >> bit) & 1u);
}

// A set bit of "Explorers" means a hidden pane (bit 0 project explorer, 1 page explorer, 2 task
// list); the View entries of the panes and the panes follow it.
void frmMDIMain::ApplyExplorersValue(quint32 explorers) {
    CommandBand& view = barMain->band(QStringLiteral("mnuView"));
    for (int bit = 0; bit < 3; ++bit) {
        const bool shown = !((explorers >> bit) & 1u);
        view.toolById(Tool::ProjectExplorer + bit).setChecked(shown);
        ShowPane(static_cast<Pane>(ProjectExplorer + bit), shown);
    }
    SetPaneContainers();
}

void frmMDIMain::SetPaneContainers() {
    const bool tasks = !lvwTasks->isHidden();
    barTask->setVisible(tasks);
    const bool explorers = !tvwProjectExplorer->isHidden() || !tvwPageExplorer->isHidden();
    barExplorer->setVisible(explorers);
}

void frmMDIMain::ApplyToolbarMenuChecks() {
    SetPaneContainers();
    ArrangeToolbarBands();
    CommandBand& view = barMain->band(QStringLiteral("mnuView"));
    view.toolById(Tool::ProjectExplorer).setChecked(!tvwProjectExplorer->isHidden());
    view.toolById(Tool::PageExplorer).setChecked(!tvwPageExplorer->isHidden());
    view.toolById(Tool::TaskExplorer).setChecked(!barTask->isHidden());
}

// The shown bands share the explorer pane's height equally. Before the window is laid out the
// pane has no height of its own yet; equal shares keep their proportion when it gets one.
void frmMDIMain::ArrangeToolbarBands() {
    QList<int> sizes;
    int shown = 0;
    for (int i = 0; i < barExplorer->count(); ++i)
        shown += barExplorer->widget(i)->isHidden() ? 0 : 1;
    const int height = barExplorer->height();
    const int band = shown > 0 ? std::max(height / shown, 1) : 0;
    for (int i = 0; i < barExplorer->count(); ++i)
        sizes << (barExplorer->widget(i)->isHidden() ? 0 : band);
    barExplorer->setSizes(sizes);
    QCoreApplication::processEvents();
    for (int i = 0; i < barExplorer->count(); ++i)
        barExplorer->widget(i)->setMinimumHeight(toPixels(200));
}

// ---- Panes ----

QWidget* frmMDIMain::PaneWidget(Pane pane) const {
    switch (pane) {
    case ProjectExplorer:
        return tvwProjectExplorer;
    case PageExplorer:
        return tvwPageExplorer;
    case TaskList:
        return lvwTasks;
    default:
        return nullptr;
    }
}

// The pane a widget of the window is, the editor (0) for any other widget.
Pane frmMDIMain::PaneOf(const QObject* widget) const {
    for (Pane pane : {ProjectExplorer, PageExplorer, TaskList})
        if (widget == PaneWidget(pane))
            return pane;
    return Editor;
}

bool frmMDIMain::IsPaneShown(Pane pane) const {
    const QWidget* widget = PaneWidget(pane);
    return widget && !widget->isHidden();
}

void frmMDIMain::ShowPane(Pane pane, bool shown) {
    if (QWidget* widget = PaneWidget(pane))
        widget->setVisible(shown);
}

void frmMDIMain::ShowExplorerPane() {
    barExplorer->show();
    splitterExplorer->show();
}

void frmMDIMain::ResetAutoSaveCounter() {
    tmrAutoSave->setProperty("Tag", QStringLiteral("0"));
}

void frmMDIMain::StopAutoSave() {
    tmrAutoSave->stop();
}

void frmMDIMain::MoveProgressBarToProperties() {
    FunctionLibrary::EmbedWindow(pbrMain, picProperties, 0, 36);
}

void frmMDIMain::HidePanes() {
    for (QWidget* widget : {static_cast<QWidget*>(lvwTasks), barTask, static_cast<QWidget*>(splitterTask),
                            static_cast<QWidget*>(splitterExplorer), static_cast<QWidget*>(barExplorer)})
        widget->hide();
}

// ---- Status bar ----

void frmMDIMain::SetStatusText(const QString& text, int icon) {
    Panel(1)->setText(text);
    const int activityImage = icon == 1 ? kWaitImage : icon == 2 ? kPageImage : 0;
    Panel(6)->setPixmap(activityImage ? imlVarious16.Item(activityImage).pixmap(16, 16) : QPixmap());
    sbrMain->show();
    sbrMain->repaint();

    const int connectionImage = ConnectionProbe() ? kConnectedImage : kNotConnectedImage;
    if (connectionImage == m_connectionImage)
        return;
    m_connectionImage = connectionImage;
    Panel(7)->setPixmap(imlVarious16.Item(connectionImage).pixmap(16, 16));
    Panel(7)->setToolTip(connectionImage == kConnectedImage
                             ? QStringLiteral("Internet connection detected")
                             : QStringLiteral("No Internet connection detected"));
}

void frmMDIMain::ShowProgressPanel(bool show) {
    Panel(3)->setVisible(show);
}

void frmMDIMain::SetDownloadEstimate(const QString& text, int image) {
    auto* panel = static_cast<StatusPanel*>(Panel(3));
    panel->setText(text);
    panel->setPicture(image ? imlVarious16.Item(image).pixmap(16, 16) : QPixmap());
}

void frmMDIMain::PlaceProgressBar() {
    QWidget* panel = Panel(2);
    if (pbrMain->parentWidget() == panel)
        return;
    const bool shown = !pbrMain->isHidden();
    panel->layout()->addWidget(pbrMain);
    pbrMain->setVisible(shown);
}

void frmMDIMain::ProjectProgressChanged(qint16 iPosition) {
    if (pbrMain->isHidden())
        pbrMain->show();
    pbrMain->setValue(qBound(pbrMain->minimum(), static_cast<int>(iPosition), pbrMain->maximum()));
}

// ---- Auto-save ----

// Saves a changed project every AutoSaveFrequency minutes; a tick that does not save counts
// one more minute. Never while a dialog is open, the window is minimised, a save runs or the
// program is busy with anything else (the busy cursor shows): a tick that comes while a command
// waits for the browser engine would otherwise save from inside that command.
void frmMDIMain::tmrAutoSave_Timer() {
    const int counter = tmrAutoSave->property("Tag").toString().toInt();
    const qint32 frequency = Settings::instance().AutoSaveFrequency;
    cvProj::Project& project = m_services.ProgramProject();
    const bool busy = QGuiApplication::overrideCursor() != nullptr;
    const bool save = counter >= frequency - 1 && !m_services.IsDialogOpen() && !isMinimized() && !busy &&
                      !project.SaveInProgress() && project.IsDirty();
    if (save) {
        tmrAutoSave->setProperty("Tag", QStringLiteral("0"));
        m_services.SaveProject(true, false);
    } else {
        tmrAutoSave->setProperty("Tag", QString::number(counter + 1));
    }
}

// ---- Closing ----

void frmMDIMain::closeEvent(QCloseEvent* event) {
    if (!QueryClose()) {
        event->ignore();
        return;
    }
    ShowNewerVersionNotice();
    event->accept();
    m_services.Shutdown();
}

// The save question of a changed project: Yes saves and closes only when the save succeeded,
// No closes without saving, Cancel keeps the window open.
bool frmMDIMain::QueryClose() {
    cvProj::Project& project = m_services.ProgramProject();
    if (!project.IsDirty())
        return true;
    const QString message =
        QStringLiteral("Any changes made to this project will be lost by exiting.\r\n\r\n") +
        QStringLiteral("Do you want to save project ") + FunctionLibrary::QuoteText(project.Name()) +
        QStringLiteral("?");
    const QString title = FunctionLibrary::StripPunctuation(
        barMain->band(QStringLiteral("mnuFile")).toolById(Tool::Exit).caption());
    switch (m_services.QuerySaveProject(message, title)) {
    case kYes: {
        const bool saved = m_services.SaveProject(true, false);
        return saved && !Settings::instance().ProjectFilename.isEmpty();
    }
    case kCancel:
        return false;
    case kNo:
    default:
        return true;
    }
}

void frmMDIMain::ShowNewerVersionNotice() {
    if (FunctionLibrary::CompareVersions(m_services.NewestClientVersion(),
                                         FunctionLibrary::GetAppVersionText()) <= 0)
        return;
    Platform::Ui::msgBox(QStringLiteral("This software has been updated to a newer version.\r\n\r\n") +
                             QStringLiteral("Please visit the Corvana Web site at ") +
                             MakerWebPage(QStringLiteral("/tamsel/client/updates")) +
                             QStringLiteral(" for information on how to update your software."),
                         Platform::Ui::vbInformation, AppInfo::ProductName, this);
}

// ---- Command dispatch ----

void frmMDIMain::connectBar() {
    using Bar = Platform::Ui::CommandBar;
    connect(barMain, &Bar::toolClick, this, &frmMDIMain::barMain_ToolClick);
    connect(barMain, &Bar::comboChange, this, &frmMDIMain::barMain_ComboChange);
    connect(barMain, &Bar::bandOpen, this, &frmMDIMain::barMain_BandOpen);
    connect(barMain, &Bar::shortcutPending, this, &frmMDIMain::barMain_ShortcutPending);
    connect(barMain, &Bar::bandClose, this, &frmMDIMain::barMain_BandClose);
    connect(barMain, &Bar::toolHover, this, &frmMDIMain::barMain_ToolHover);
    connect(barMain, &Bar::toolLeave, this, &frmMDIMain::barMain_ToolLeave);
}

void frmMDIMain::runGuarded(const char* procedure, const std::function<void()>& command) {
    runGuardedAs(QStringLiteral("MDIMain.") + QString::fromLatin1(procedure), command);
}

void frmMDIMain::runGuardedAs(const QString& where, const std::function<void()>& command) {
    try {
        command();
    } catch (const Platform::ComError& error) {
        LogError(error.number(), where, error.description());
    } catch (const std::exception& error) {
        LogError(Platform::ErrorNumbers::E_FAIL, where, QString::fromLocal8Bit(error.what()));
    }
}

void frmMDIMain::barMain_ToolClick(CommandTool* tool) {
    if (!tool->enabled())
        return; // a disabled tool never runs, however it was triggered
    const qint32 id = tool->id();
    runGuarded("barMain_ToolClick", [&] { Dispatch(id); });
}

void frmMDIMain::Dispatch(qint32 lToolID) {
    if (m_services.ProgramProject().SaveInProgress())
        return;
    if (Tool::FileRange.contains(lToolID))
        MenuFile(lToolID);
    else if (Tool::EditRange.contains(lToolID))
        MenuEdit(lToolID);
    else if (Tool::ViewRange.contains(lToolID))
        MenuView(lToolID);
    else if (Tool::InsertRange.contains(lToolID))
        MenuInsert(lToolID);
    else if (Tool::FormatRange.contains(lToolID))
        MenuFormat(lToolID);
    else if (Tool::ToolsRange.contains(lToolID))
        MenuTools(lToolID);
    else if (Tool::TableRange.contains(lToolID))
        MenuTable(lToolID);
    else if (Tool::ServicesRange.contains(lToolID))
        MenuServices(lToolID);
    else if (Tool::WindowRange.contains(lToolID))
        MenuWindow(lToolID);
    else if (Tool::HelpRange.contains(lToolID))
        MenuHelp(lToolID);
    else if (Tool::ContextRange.contains(lToolID))
        MenuContext(lToolID);
    else if (Tool::DownloadSpeedRange.contains(lToolID))
        MenuDownload(lToolID);
}

void frmMDIMain::barMain_ComboChange(CommandTool* tool) {
    const qint32 id = tool->id();
    if (!Tool::FormatRange.contains(id) || IsUIUpdating())
        return;
    runGuarded("barMain_ComboChange", [&] {
        MenuFormat(id);
        m_services.FocusDocument(m_services.GetCurrentPageKey());
    });
}

void frmMDIMain::barMain_BandOpen(CommandBand* band) {
    runGuarded("barMain_BandOpen", [&] {
        RefreshBand(band->name());
        CommandAvailability::DisableUnbuilt(*barMain);
    });
}

// The states of a pop-up menu's tools as it would show them now.
void frmMDIMain::RefreshBand(const QString& name) {
    if (name == QLatin1String("mnuFilePublish"))
        SetFilePublishMenu();
    else if (name == QLatin1String("mnuEdit"))
        SetEditMenu();
    else if (name == QLatin1String("mnuView"))
        SetViewMenu();
    else if (name == QLatin1String("mnuFormat"))
        SetFormatMenu();
    else if (name == QLatin1String("mnuInsertAdvanced"))
        SetInsertAdvancedMenu();
    else if (name == QLatin1String("mnuServices"))
        RefreshServicesCategories();
    else if (name == QLatin1String("mnuServicesItems"))
        SetServicesMenu(m_lServicesCategory, true);
    else if (name == QLatin1String("mnuWindow"))
        SetWindowMenu();
}

// A shortcut of a menu's tool finds their states as the menu would show them now: the View
// menu's Properties, for one, follows the selection only when the menu opens.
void frmMDIMain::barMain_ShortcutPending(CommandBand* band) {
    runGuarded("barMain_ShortcutPending", [&] { RefreshBand(band->name()); });
}

// The categories offer add-ins only while a page of a project is open.
void frmMDIMain::RefreshServicesCategories() {
    const bool pageOpen = m_services.ProgramProject().IsCreated() && m_services.OpenDocumentCount() > 0;
    for (qint32 category = Tool::BusinessServices; category <= Tool::WebSiteServices; ++category) {
        if (pageOpen)
            SetServicesMenu(category, false);
        else
            barMain->band(QStringLiteral("mnuServices")).toolById(category).setEnabled(false);
    }
}

// The user closed a toolbar: its View > Toolbars command hides it.
void frmMDIMain::barMain_BandClose(CommandBand* band) {
    const qint32 index = static_cast<qint32>(MenuLayout::ToolbarNames().indexOf(band->name()));
    if (index < 0)
        return;
    runGuarded("barMain_BandClose", [&] { MenuView(Tool::FormatToolbar + index); });
}

void frmMDIMain::barMain_ToolHover(CommandTool* tool) {
    SetStatusText(tool->description(), 0);
    if (tool->band().kind() != CommandBand::Kind::Toolbar && tool->id() >= Tool::GetMoreServices &&
        tool->id() <= Tool::WebSiteServices)
        m_lServicesCategory = tool->id();
}

void frmMDIMain::barMain_ToolLeave(CommandTool*) {
    SetStatusText(kReadyText, 0);
}

bool frmMDIMain::ForwardShortcutKey(int keyCode, int shift) {
    return barMain->keyHook(keyCode, shift);
}

// ---- Explorer panes and task list ----

void frmMDIMain::tvwProjectExplorer_NodeClick(QTreeWidgetItem* node) {
    if (node)
        tvwProjectExplorer->setCurrentItem(node);
    quint8 pane = ProjectExplorer;
    if (const QTreeWidgetItem* selected = tvwProjectExplorer->currentItem()) {
        const QString key = KeyOf(selected);
        const QChar kind = KindOfKey(key);
        if (key != m_services.GetCurrentPageKey() && kind != QLatin1Char('F') && kind != QLatin1Char('W') &&
            kind != QLatin1Char('R'))
            pane = Editor;
    }
    SetEditCommandPane(Editor);
    SetFocusPane(pane);
    m_services.ResetUI();
    m_services.OpenPageFromTreeNode(KeyOf(node));
}

void frmMDIMain::tvwProjectExplorer_MouseUp(bool rightButton) {
    SetEditCommandPane(Editor);
    SetFocusPane(ProjectExplorer);
    const QTreeWidgetItem* selected = tvwProjectExplorer->currentItem();
    // No node selected (an empty tree): nothing to offer a menu for.
    if (!selected || KindOfKey(KeyOf(selected)) == QLatin1Char('W'))
        return;
    m_services.SetContextMenu(rightButton);
}

void frmMDIMain::SetExpandedState(const QString& key, bool expanded) {
    if (key.isEmpty() || key.startsWith(QLatin1Char('R'), Qt::CaseInsensitive))
        return;
    if (KindOfKey(key) == QLatin1Char('W')) {
        if (const auto site = m_services.GetWebSite(key))
            site->setExpanded(expanded);
    } else if (const auto folder = m_services.GetFolder(key)) {
        folder->setExpanded(expanded);
    }
}

void frmMDIMain::tvwPageExplorer_MouseDown() {
    SetEditCommandPane(Editor);
    SetFocusPane(PageExplorer);
    m_services.ResetUI();
}

void frmMDIMain::lvwTasks_MouseDown(bool rightButton) {
    m_bRightButton = rightButton;
    if (GetFocusPane() != TaskList) {
        SetEditCommandPane(Editor);
        SetFocusPane(TaskList);
    }
    m_services.ResetUI();
}

void frmMDIMain::lvwTasks_ColumnClick(int section) {
    SortListView(lvwTasks, static_cast<qint16>(section + 1), m_iTaskSortColumn);
}

// A key pressed in a pane goes to the tools first, when it is one of their shortcuts, and acts
// on the press; every other key is the pane's own. The pane becomes the focus pane. Without
// Shift, Ctrl or Alt the command acts on the pane, never on the page editor: the edit command
// pane is the pane for as long as the command runs.
bool frmMDIMain::PaneKeyDown(Pane pane, QKeyEvent* key) {
    const Qt::KeyboardModifiers modifiers =
        key->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    const QKeySequence sequence(QKeyCombination(modifiers, static_cast<Qt::Key>(key->key())));
    const int shift = ShiftOf(modifiers);
    const auto focusThePane = [&] {
        if (GetFocusPane() != pane) {
            SetEditCommandPane(Editor);
            SetFocusPane(pane);
            m_services.ResetUI();
        }
    };
    // The tools' states follow once the pane is the focus pane (the bar brings them up to date
    // before it chooses the tool): a key that no enabled tool takes then stays the pane's own.
    if (shift != 0) {
        if (!barMain->carriesShortcut(sequence))
            return false;
        focusThePane();
        return ForwardShortcutKey(key->key(), shift);
    }
    struct EditCommandPane {
        explicit EditCommandPane(Pane pane) { SetEditCommandPane(pane); }
        ~EditCommandPane() { SetEditCommandPane(Editor); }
    };
    {
        // The Edit commands' states as they act on this pane (Del deletes the selected node).
        const EditCommandPane onThePane(pane);
        SetEditMenuItems();
    }
    if (!barMain->carriesShortcut(sequence))
        return false;
    focusThePane();
    const EditCommandPane onThePane(pane);
    return ForwardShortcutKey(key->key(), 0);
}

// An element chosen in the page explorer with the keyboard (arrow keys, Home, End, a typed
// letter) is selected in the page, as a click would. Only the key's last release acts, so holding
// an arrow key down selects the element where it stops. Moving through the project explorer
// opens nothing: the focus stays in the tree until Return opens the page.
void frmMDIMain::ExplorerKeyUp(Pane pane, const QKeyEvent* key) {
    if (pane == ProjectExplorer)
        m_nodeBeforeKey.reset();
    if (key->isAutoRepeat() || pane == ProjectExplorer)
        return;
    auto* tree = static_cast<QTreeWidget*>(PaneWidget(pane));
    const auto before = std::exchange(m_nodeBeforeKey, std::nullopt);
    const QModelIndex current = tree->currentIndex();
    if (!before || before->first != pane || !current.isValid() || current == before->second)
        return;
    m_services.SelectPageNode(KeyOf(tree->currentItem()));
}

bool frmMDIMain::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    const bool press = type == QEvent::MouseButtonPress;
    const bool release = type == QEvent::MouseButtonRelease;
    if (press || release) {
        const bool right = static_cast<QMouseEvent*>(event)->button() == Qt::RightButton;
        runGuarded("Pane_Mouse", [&] {
            if (watched == tvwProjectExplorer->viewport()) {
                if (press)
                    m_bRightButton = right;
                else
                    tvwProjectExplorer_MouseUp(right);
            } else if (watched == tvwPageExplorer->viewport()) {
                if (press) {
                    tvwPageExplorer_MouseDown();
                } else {
                    // The menu is the one of the element whose node was right-clicked.
                    const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
                    if (QTreeWidgetItem* node = right ? tvwPageExplorer->itemAt(at) : nullptr) {
                        tvwPageExplorer->setCurrentItem(node);
                        m_services.SelectPageNode(KeyOf(node));
                    }
                    if (!right || tvwPageExplorer->topLevelItemCount() > 0)
                        m_services.SetContextMenu(right);
                }
            } else if (watched == lvwTasks->viewport()) {
                if (press)
                    lvwTasks_MouseDown(right);
                else if (!right || lvwTasks->topLevelItemCount() > 0)
                    m_services.SetContextMenu(right);
            } else if (auto* panel = qobject_cast<QLabel*>(watched); panel && m_panels.contains(panel)) {
                if (press) {
                    m_bRightButton = right;
                } else if (watched == Panel(3) && m_bRightButton) {
                    m_bRightButton = false;
                    barMain->band(QStringLiteral("mnuDownload")).popupMenu();
                }
            }
        });
        return false;
    }
    if (type == QEvent::KeyPress) {
        if (const Pane pane = PaneOf(watched); pane != Editor) {
            auto* key = static_cast<QKeyEvent*>(event);
            bool handled = false;
            runGuarded("Pane_KeyDown", [&] { handled = PaneKeyDown(pane, key); });
            if (!handled && pane == ProjectExplorer &&
                (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier &&
                (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
                if (QTreeWidgetItem* node = tvwProjectExplorer->currentItem())
                    runGuarded("tvwProjectExplorer_NodeClick", [&] { tvwProjectExplorer_NodeClick(node); });
                return true;
            }
            const bool explorer = pane == ProjectExplorer || pane == PageExplorer;
            if (explorer && !key->isAutoRepeat()) {
                const auto* tree = static_cast<const QTreeWidget*>(watched);
                m_nodeBeforeKey.reset();
                if (!handled)
                    m_nodeBeforeKey = std::pair(pane, QPersistentModelIndex(tree->currentIndex()));
            }
            return handled;
        }
    }
    if (type == QEvent::KeyRelease) {
        if (const Pane pane = PaneOf(watched); pane == ProjectExplorer || pane == PageExplorer)
            runGuarded("Pane_KeyUp", [&] { ExplorerKeyUp(pane, static_cast<QKeyEvent*>(event)); });
    }
    return QMainWindow::eventFilter(watched, event);
}

} // namespace TamselMainWindow
