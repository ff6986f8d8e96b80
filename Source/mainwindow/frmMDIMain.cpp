// The main window's construction and start-up: its controls, its menus, and the toolbars and
// panes the skill level shows.
#include "frmMDIMain.h"

#include "CommandAvailability.h"
#include "FunctionLibrary/RegistryFunctions.h"
#include "FunctionLibrary/UrlFunctions.h"
#include "MainMenus.h"
#include "MainWindowServices.h"
#include "MenuLayout.h"
#include "Platform/Twips.h"
#include "Platform/Ui/CommandBar.h"
#include "Platform/Ui/KeyboardLocks.h"
#include "StatusPanel.h"
#include "core/AppInfo.h"
#include "core/BarTools.h"
#include "core/CBrand.h"
#include "core/Settings.h"
#include "core/ToolIds.h"
#include "cvProj/Project.h"
#include "cvWHP/WHP.h"
#include "mainwindow/menus/ContextMenu.h"
#include "mainwindow/menus/EditMenu.h"
#include "mainwindow/menus/FileMenu.h"
#include "mainwindow/menus/FormatMenu.h"
#include "mainwindow/menus/HelpMenu.h"
#include "mainwindow/menus/InsertMenu.h"
#include "mainwindow/menus/ServicesMenu.h"
#include "mainwindow/menus/TableMenu.h"
#include "mainwindow/menus/ToolsMenu.h"
#include "mainwindow/menus/ViewMenu.h"
#include "mainwindow/menus/WindowMenu.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMdiArea>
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

using TamselCore::ToolOf;

namespace AppInfo = TamselCore::AppInfo;
namespace SettingsKey = TamselCore::SettingsKey;
using Platform::Twips::toPixels;
using TamselCore::CBrand;
using TamselCore::Settings;
using namespace PaneState;

namespace {

// Builds the main window in one pass of the constructor and later fits it to the skill level. The
// constructor creates the command bar and image lists, then the panes, status bar, auto-save timer
// and menus, then connects the bar, and ends in Form_Load, which sets values on nearly all of
// these. InitMainMenus, InitToolbarImages and SetupToolbars are not part of construction; a caller
// runs them on the finished window. Toolbars and panes are shown from bit masks, in which a set
// bit shows a toolbar but hides a pane.
constexpr int kAutoSaveInterval = 60000;

// Gives both explorer trees the same look and behaviour. Sizes go through toPixels because they
// are written in twips: at 96 dpi a pixel is 15 twips, so the minimum width of 1005 comes to 67
// pixels.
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

// The services are kept as references, so the objects behind them must outlive the window. Both
// probes are set before the body runs, so code called from it already finds them filled.
frmMDIMain::frmMDIMain(const MainWindowServices& services, QWidget* parent)
    : QMainWindow(parent), ConnectionProbe(FunctionLibrary::IsInternetConnected),
      KeyboardLocksProbe(Platform::Ui::ReadKeyboardLocks), m_models(services.models),
      m_project(services.project), m_tasks(services.tasks), m_pages(services.pages),
      m_application(services.application) {
    setObjectName(QStringLiteral("frmMDIMain"));
    // The bar comes first and gets its bands at once: several menus take a reference to it in
    // createMenus, and later code looks up its bands by name.
    barMain = new Platform::Ui::CommandBar(*this);
    MenuLayout::Build(*barMain);
    imlVarious16 = ImageList::Various16();
    imlVarious32 = ImageList::Various32();
    createPanes();
    createStatusBar();
    tmrAutoSave = new QTimer(this);
    tmrAutoSave->setObjectName(QStringLiteral("tmrAutoSave"));
    connect(tmrAutoSave, &QTimer::timeout, this, &frmMDIMain::tmrAutoSave_Timer);
    // Must come before connectBar and Form_Load: the bar's handlers and SetHelpMenu go through the
    // menu pointers, which are null until this call.
    createMenus(services);
    connectBar();
    Form_Load();
}

// Defined here and not in the header because the header only forward-declares the menu classes,
// and a unique_ptr needs the complete type to delete its object.
frmMDIMain::~frmMDIMain() = default;

// Each menu gets the services it calls.
void frmMDIMain::createMenus(const MainWindowServices& s) {
    m_fileMenu = std::make_unique<FileMenu>(*this, s.models, s.project, s.tasks, s.pages);
    m_editMenu =
        std::make_unique<EditMenu>(*this, s.models, s.project, s.tasks, s.pages, s.editing, s.dialogs);
    m_viewMenu = std::make_unique<ViewMenu>(*this, s.project, s.tasks, s.pages, s.editing, s.dialogs);
    m_insertMenu = std::make_unique<InsertMenu>(*barMain, s.pages, s.editing, s.dialogs);
    m_formatMenu = std::make_unique<FormatMenu>(*barMain, s.pages, s.editing, s.dialogs);
    m_toolsMenu = std::make_unique<ToolsMenu>(*barMain, s.pages, s.dialogs, s.application);
    m_tableMenu = std::make_unique<TableMenu>(s.pages, s.editing, s.dialogs);
    m_servicesMenu = std::make_unique<ServicesMenu>(*barMain, s.application);
    m_windowMenu = std::make_unique<WindowMenu>(*this, s.pages);
    m_helpMenu = std::make_unique<HelpMenu>(*barMain, s.models, s.application);
    // Built last because it borrows the edit and view menus, whose pointers must be set by now. It
    // is also the last menu member declared in the class, so it is destroyed before the two it
    // refers to.
    m_contextMenu = std::make_unique<ContextMenu>(*this, *m_editMenu, *m_viewMenu, s.tasks, s.pages,
                                                  s.editing, s.dialogs);
}

// The explorer pane and the document area side by side above the task pane; the bottom strip
// and the status bar below everything.
void frmMDIMain::createPanes() {
    // The widgets are created without a parent; each gets one when it is added to a splitter or
    // layout, and setCentralWidget at the end puts the whole tree under the window, which then
    // deletes it.
    tvwProjectExplorer = new QTreeWidget;
    tvwPageExplorer = new QTreeWidget;
    SetupTree(tvwProjectExplorer, "tvwProjectExplorer");
    SetupTree(tvwPageExplorer, "tvwPageExplorer");
    barExplorer = new QSplitter(Qt::Vertical);
    barExplorer->setObjectName(QStringLiteral("barExplorer"));
    // Dragging the splitter handle cannot squeeze a pane to nothing; the same setting is made on
    // the two outer splitters.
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
    // Factor 0 against 1 gives the width gained by enlarging the window to the document area,
    // while the explorer pane keeps its own.
    splitterExplorer->setStretchFactor(0, 0);
    splitterExplorer->setStretchFactor(1, 1);

    // Creates barTask, so it has to run before the splitter below takes that widget in.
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
    // The stretch of 1 hands all spare height to the splitter; the strip under it stays at its
    // fixed height of 375 twips, 25 pixels at 96 dpi.
    layout->addWidget(splitterTask, 1);
    layout->addWidget(picProperties);
    setCentralWidget(central);
    connectPanes();
}

// Makes only the list and its container; the columns follow in setUpTaskList, called from
// Form_Load.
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

// Makes the seven panels in the order of their numbers, which is also their order in m_panels. The
// code after the loop reaches them through Panel(n), so it cannot move ahead of the loop.
void frmMDIMain::createStatusBar() {
    sbrMain = new QStatusBar;
    sbrMain->setObjectName(QStringLiteral("sbrMain"));
    setStatusBar(sbrMain);
    for (int number = 1; number <= 7; ++number) {
        auto* panel = new StatusPanel;
        panel->setObjectName(QStringLiteral("sbrMainPanel%1").arg(number));
        m_panels.append(panel);
        // Panel 1 takes the free width at the left. The others are permanent widgets, which Qt
        // lines up at the right and does not cover with temporary messages.
        if (number == 1)
            sbrMain->addWidget(panel, 1);
        else
            sbrMain->addPermanentWidget(panel);
        // The panels' events pass through the window's eventFilter first.
        panel->installEventFilter(this);
    }
    pbrMain = new QProgressBar(Panel(2));
    pbrMain->setObjectName(QStringLiteral("pbrMain"));
    pbrMain->setTextVisible(false);
    // The layout makes the progress bar fill panel 2, whose width Form_Load fixes.
    auto* progressLayout = new QHBoxLayout(Panel(2));
    progressLayout->setContentsMargins(0, 0, 0, 0);
    progressLayout->addWidget(pbrMain);
    Panel(3)->setMinimumWidth(160);
    Panel(4)->setText(QStringLiteral("CAPS"));
    Panel(5)->setText(QStringLiteral("NUM"));
    watchLockKeys();
    Panel(6)->setFixedWidth(20);
    Panel(7)->setFixedWidth(20);
}

// Gives the finished controls their starting values. It relies on everything the constructor made
// before it: panels, splitters, timer and menus.
void frmMDIMain::Form_Load() {
    const CBrand& brand = CBrand::instance();
    setWindowTitle(brand.IsValid() ? brand.FormCaption() : AppInfo::ProductName);
    setWindowIcon(imlVarious16.Item(3));
    setUpTaskList();

    barExplorer->setMinimumWidth(64);
    // The two numbers set the starting split, not the window's size: 2565 twips is 171 pixels at
    // 96 dpi, and Qt scales the pair to the width there is.
    splitterExplorer->setSizes({toPixels(2565), 800});
    splitterTask->setSizes({600, toPixels(2055)});

    pbrMain->setFixedHeight(toPixels(264));
    pbrMain->hide();
    // With a fixed width the panel keeps its place while the bar inside it is hidden or shown, so
    // the neighbouring panels do not shift.
    Panel(2)->setFixedWidth(150);

    // Connects to the project object that ProgramProject() returns at this moment.
    connect(&m_models.ProgramProject(), &cvProj::Project::ProjectProgressChanged, this,
            &frmMDIMain::ProjectProgressChanged);

    tmrAutoSave->setInterval(kAutoSaveInterval);
    // The counter of minutes is kept as text in this property and starts at 0. The interval is
    // 60000 ms, so the first tick comes a minute after the start below.
    tmrAutoSave->setProperty("Tag", QStringLiteral("0"));
    SetHelpMenu();
    if (Settings::instance().AutoSave)
        tmrAutoSave->start();
    else
        tmrAutoSave->stop();
    SetStatusText(ReadyText());
}

void frmMDIMain::setUpTaskList() {
    // Dropping the columns and rows first lets the setup start from an empty list.
    lvwTasks->setColumnCount(0);
    lvwTasks->clear();
    lvwTasks->header()->setSectionsMovable(true);
    lvwTasks->setSelectionBehavior(QAbstractItemView::SelectRows);
    lvwTasks->setRootIsDecorated(false);
    // Qt does not sort by itself; header clicks have their own handler, lvwTasks_ColumnClick.
    lvwTasks->setSortingEnabled(false);
    lvwTasks->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Caption and width in twips, in display order; 1800 is 120 pixels at 96 dpi.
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
    // The labels also create the columns, so they must be set before the widths, which depend on
    // each caption's size hint.
    lvwTasks->setHeaderLabels(labels);
    // A column is never narrower than its header's caption.
    for (int i = 0; i < columns.size(); ++i)
        lvwTasks->setColumnWidth(
            i, std::max(toPixels(columns[i].second), lvwTasks->header()->sectionSizeHint(i)));
}

// ---- Start-up ----

void frmMDIMain::InitMainMenus() {
    const Settings& settings = Settings::instance();
    cvWHP::WHP& whp = m_models.ProgramWHP();
    MainMenus::Context context;
    context.clientType = settings.ClientType;
    context.connectionSpeed = settings.ConnectionSpeed;
    context.formCaption = CBrand::instance().FormCaption();
    context.whpName = whp.Name();
    context.whpMenuItemCount = whp.MenuItems()->Count();
    // Only the address is handed over; the list stays a member of the window.
    context.various16 = &imlVarious16;
    MainMenus::InitMainMenus(*barMain, context);
    // Runs after the menus are set up, just as barMain_BandOpen runs it after refreshing a band.
    CommandAvailability::DisableUnbuilt(*barMain);
    Panel(3)->setToolTip(QStringLiteral("Estimated download time"));
}

void frmMDIMain::InitToolbarImages() {
    MainMenus::InitToolbarImages(*barMain, imlVarious16);
}

void frmMDIMain::SetupToolbars() {
    // Level 0 hides the page explorer and any other level shows it at first. Levels 0 and 1 then
    // take a fixed set of toolbars, level 2 the stored toolbars and panes; for any other value the
    // toolbars stay as they are.
    const qint32 level = Settings::instance().SkillLevel;
    m_pages.UpdatePicViewTabs();
    if (level != 0)
        ArrangeToolbarBands();
    ToolOf(barMain->band(QStringLiteral("mnuView")), Tool::PageExplorer).setChecked(level != 0);
    // isHidden tells whether the pane itself was hidden. isVisible would also be false while the
    // window is not on the screen yet.
    const bool explorerWasHidden = tvwPageExplorer->isHidden();
    tvwPageExplorer->setVisible(level != 0);

    if (level == 0 || level == 1) {
        ShowToolbars(MenuLayout::ToolbarsOfLevel(level));
    } else if (level == 2) {
        ShowToolbars(MenuLayout::StoredToolbars());
        // Can hide the page explorer again that was shown above. A value that does not convert to
        // a number counts as 0, which shows all three panes.
        ApplyExplorersValue(static_cast<quint32>(
            FunctionLibrary::RegReadValue(FunctionLibrary::HKEY_CURRENT_USER, SettingsKey::SettingsSub,
                                          QStringLiteral("Explorers"))
                .toLongLong()));
    }
    // The page explorer was not kept up to date while it was hidden.
    if (explorerWasHidden && !tvwPageExplorer->isHidden())
        m_pages.UpdatePageExplorer(m_pages.GetCurrentPageKey());
    // A pane shown again gets its share of the explorer pane's height.
    SetPaneContainers();
    // Comes after the last change of visibility, because the height is shared among the bands
    // shown by then.
    ArrangeToolbarBands();
    barMain->recalcLayout();
    barMain->refresh();
}

// Bit 0 to 6 of the mask show "Format", "Forms", "Insert", "Insert Advanced", "Layering",
// "Standard" and "Table"; a clear bit hides the toolbar.
void frmMDIMain::ShowToolbars(quint32 mask) {
    // The order of the names is the order of the bits, and each name must be a band of the bar.
    // Mask 33 (binary 0100001) shows names 0 and 5, "Format" and "Standard", and hides the other
    // five.
    const QStringList& names = MenuLayout::ToolbarNames();
    for (int bit = 0; bit < names.size(); ++bit)
        barMain->band(names[bit]).setVisible((mask >> bit) & 1u);
}

// A set bit of "Explorers" means a hidden pane (bit 0 project explorer, 1 page explorer, 2 task
// list); the View entries of the panes and the panes follow it.
void frmMDIMain::ApplyExplorersValue(quint32 explorers) {
    Platform::Ui::CommandBand& view = barMain->band(QStringLiteral("mnuView"));
    // With 5 (binary 101) the project explorer and the task list are hidden and the page explorer
    // is shown. Higher bits are ignored.
    for (int bit = 0; bit < 3; ++bit) {
        const bool shown = !((explorers >> bit) & 1u);
        ToolOf(view, Tool::ExplorerEntries.at(bit)).setChecked(shown);
        // Adding the bit to ProjectExplorer relies on the panes being numbered in the order of the
        // bits; ExplorerEntries must keep the same order.
        ShowPane(static_cast<Pane>(ProjectExplorer + bit), shown);
    }
    SetPaneContainers();
}

} // namespace TamselMainWindow
