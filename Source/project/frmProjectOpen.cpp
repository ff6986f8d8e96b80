/*
 * Runs a modal dialog that lists starting points (a blank project, wizards from the registry, page
 * templates or project files), previews the clicked one and carries out the confirmed one.
 * ShowForMode builds the dialog, PopulateItems fills the list through GetFiles and addItem,
 * lvwProjects_ItemClick previews a row, and Confirm acts on it before CommonEnd closes. What links
 * these steps is the tag on each row: fields joined by a bar, where the extension of the first
 * field picks the branch in both preview and Confirm. Two views share one model and one selection,
 * so a row number means the same in either.
 */
#include "frmProjectOpen.h"

#include "ErrorTrap.h"
#include "ExplorerHost.h"
#include "FunctionLibrary/FileFunctions.h"
#include "FunctionLibrary/FormatFunctions.h"
#include "FunctionLibrary/IniFunctions.h"
#include "FunctionLibrary/PathFunctions.h"
#include "FunctionLibrary/ShellFunctions.h"
#include "FunctionLibrary/TextFunctions.h"
#include "MainWindowHost.h"
#include "Platform/ComError.h"
#include "Platform/CreateObject.h"
#include "Platform/ErrorNumbers.h"
#include "Platform/MetaInvoke.h"
#include "Platform/PrivateTempFolder.h"
#include "Platform/Registry.h"
#include "Platform/Ui/HelpKey.h"
#include "Platform/Ui/TreeWidgetView.h"
#include "Platform/Ui/WaitCursor.h"
#include "ProgramObjects.h"
#include "ProjectHost.h"
#include "ProjectItems.h"
#include "ProjectLifeCycle.h"
#include "ProjectProceduresHost.h"
#include "StatusBarHost.h"
#include "WorkingFolders.h"
#include "core/CBrand.h"
#include "core/FileDialogs.h"
#include "core/Help.h"
#include "core/Settings.h"
#include "core/SettingsStore.h"
#include "cvProj/Attachment.h"
#include "cvProj/Attachments.h"
#include "cvProj/Page.h"
#include "cvProj/Project.h"
#include "cvProj/ProjectConstants.h"
#include "cvProj/ProjectErrors.h"
#include "cvProj/Tasks.h"
#include "cvProj/Variables.h"
#include "cvProj/WHPEvents.h"
#include "frmProject.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QImageReader>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QStackedLayout>
#include <QStandardItemModel>
#include <QTabBar>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTreeView>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace TamselProject {

using FunctionLibrary::BuildPath;
using FunctionLibrary::FileExists;
using FunctionLibrary::FolderExists;
using FunctionLibrary::GetBaseName;
using FunctionLibrary::GetExtensionName;
using FunctionLibrary::GetFileName;
using FunctionLibrary::GetParentFolderName;
using TamselCore::CBrand;
using TamselCore::Settings;
namespace ReadConstants = cvProj::ProjectReadConstants;

namespace {

const QString kNoPreview = QStringLiteral("No preview available.");
const QString kReadyText = QStringLiteral("For Help, press F1");
const QString kWizardKey = QStringLiteral("Software\\Corvana\\Tamsel\\2.0\\AddIns\\Project");
// Registry key names longer than this end the listing of the wizards.
constexpr int kLongestWizardName = 79;
// The sort key is a lower-case copy of the name, kept apart from the shown text so that sorting
// ignores case. The number must differ from TagRole, LargeImageRole and SmallImageRole, or one
// value would overwrite another in the same item.
constexpr int kSortRole = Qt::UserRole + 4;

// The kind of an item: the extension of its tag's first field, in lower case.
QString kindOf(const QStringList& fields) {
    // The tags ".npj" and ".sai|progId|description" name no file; their leading dot lets them go
    // through the same extension test as real paths. A first field ending in "Home.HTM" gives
    // "htm", so callers compare with lower-case names.
    return fields.isEmpty() ? QString() : GetExtensionName(fields.first()).toLower();
}

QString blankProjectDescription() {
    return QStringLiteral("Creates a blank project. Recommended for users ") +
           QStringLiteral("familiar with ") + CBrand::instance().FormCaption() + QStringLiteral(".");
}

QString olderFormatDescription() {
    return QStringLiteral("This an older format project and can not be opened. ") +
           QStringLiteral("Please use the project converter utility to convert ") +
           QStringLiteral("this project to the latest format so that it may be opened.");
}

QIcon smallImage(int number) {
    const QList<QIcon> images = explorerHost().ProjectExplorerImages();
    // A number outside the list gives a null icon instead of an error; the view buttons test for
    // that and show their caption instead.
    return number >= 0 && number < images.size() ? images.at(number) : QIcon();
}

// Finds the dialog by the object name its constructor sets, so the two strings must stay equal.
// topLevelWidgets also lists hidden windows, so a dialog that Confirm has hidden still counts
// while it does its work.
bool dialogLoaded() {
    const auto widgets = QApplication::topLevelWidgets();
    for (const QWidget* widget : widgets)
        if (widget->objectName() == QLatin1String("frmProjectOpen"))
            return true;
    return false;
}

QPushButton* button(QWidget* parent, const char* name, const QString& caption) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    // With auto-default off, focus does not change which button Enter presses. setOpenEnabled
    // alone decides that.
    b->setAutoDefault(false);
    return b;
}

} // namespace

// Builds the widgets first, then the layouts, and calls Form_Load last, because that runs
// optView_Click, which uses the model, both views, the stacked layout and the view buttons. The
// list stays empty until PopulateItems is called.
frmProjectOpen::frmProjectOpen(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmProjectOpen"));

    tabMain = new QTabBar(this);
    tabMain->setObjectName(QStringLiteral("tabMain"));
    tabMain->addTab(QStringLiteral("New"));
    tabMain->addTab(QStringLiteral("Existing"));

    // Column 0 carries the name, the icon and the tag data of a row. Columns 1 to 6 hold plain
    // text, which fillDetails writes in the order of these headings.
    m_items = new QStandardItemModel(0, 7, this);
    m_items->setHorizontalHeaderLabels(
        {QStringLiteral("Name"), QStringLiteral("Pages"), QStringLiteral("Size"), QStringLiteral("Author"),
         QStringLiteral("Version"), QStringLiteral("Created"), QStringLiteral("Modified")});
    m_items->setSortRole(kSortRole);
    lvwIcons = new QListView(this);
    lvwIcons->setObjectName(QStringLiteral("lvwIcons"));
    lvwIcons->setModel(m_items);
    lvwIcons->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lvwIcons->setWordWrap(true);
    lvwIcons->setResizeMode(QListView::Adjust);
    lvwProjects = new QTreeView(this);
    lvwProjects->setObjectName(QStringLiteral("lvwProjects"));
    lvwProjects->setModel(m_items);
    // Sharing the selection model keeps the selected row when the view changes and lets
    // SelectedRow ask lvwIcons alone. This must follow setModel on both views, since setModel
    // gives a view a new selection model of its own.
    lvwProjects->setSelectionModel(lvwIcons->selectionModel());
    lvwProjects->setRootIsDecorated(false);
    lvwProjects->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Integer division turns these into pixels: 2000 becomes 133, 1000 becomes 66 and 900 becomes
    // 60.
    const std::array<int, 7> widths{2000, 900, 900, 2000, 1000, 2000, 2000};
    for (int column = 0; column < 7; ++column)
        lvwProjects->setColumnWidth(column, widths[column] / 15);
    for (QAbstractItemView* view :
         {static_cast<QAbstractItemView*>(lvwIcons), static_cast<QAbstractItemView*>(lvwProjects)}) {
        connect(view, &QAbstractItemView::clicked, this,
                [this](const QModelIndex& index) { lvwProjects_ItemClick(index.row()); });
        // A double click acts like Open, but is ignored while Open is disabled, as it is after a
        // click on a project file that can not be read.
        connect(view, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex&) {
            if (cmdOK[0]->isEnabled())
                cmdOK_Click(0);
        });
    }
    // Serves moves by keyboard. A mouse press changes the current row too, but then a button is
    // down and the clicked signal above does the preview, so the file is not read twice.
    // m_populating silences it while the list is being filled.
    connect(lvwIcons->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current, const QModelIndex&) {
                if (!m_populating && current.isValid() && QApplication::mouseButtons() == Qt::NoButton)
                    lvwProjects_ItemClick(current.row());
            });

    m_listArea = new QStackedLayout;
    m_listArea->addWidget(lvwIcons);
    m_listArea->addWidget(lvwProjects);

    const std::array<QString, 3> tips{QStringLiteral("Large Icons"), QStringLiteral("List"),
                                      QStringLiteral("Details")};
    auto* views = new QHBoxLayout;
    for (int i = 0; i < 3; ++i) {
        optView[i] = new QToolButton(this);
        optView[i]->setObjectName(QStringLiteral("optView%1").arg(i));
        optView[i]->setCheckable(true);
        // The three buttons share a parent, which is what makes auto-exclusive work: checking one
        // releases the others.
        optView[i]->setAutoExclusive(true);
        optView[i]->setToolTip(tips[i]);
        optView[i]->setText(tips[i]);
        optView[i]->setIcon(smallImage(16 + i));
        optView[i]->setToolButtonStyle(optView[i]->icon().isNull() ? Qt::ToolButtonTextOnly
                                                                   : Qt::ToolButtonIconOnly);
        // Uses clicked and not toggled, because optView_Click itself calls setChecked; toggled
        // would call it again from inside.
        connect(optView[i], &QToolButton::clicked, this, [this, i] { optView_Click(i); });
        views->addWidget(optView[i]);
    }
    views->addStretch();

    fraPreview = new QGroupBox(QStringLiteral("Preview"), this);
    fraPreview->setObjectName(QStringLiteral("fraPreview"));
    picThumbnail = new QLabel(fraPreview);
    picThumbnail->setObjectName(QStringLiteral("picThumbnail"));
    picThumbnail->setAlignment(Qt::AlignCenter);
    picThumbnail->setMinimumSize(160, 120);
    txtThumbnail = new QLabel(fraPreview);
    txtThumbnail->setObjectName(QStringLiteral("txtThumbnail"));
    txtThumbnail->setAlignment(Qt::AlignCenter);
    txtThumbnail->setWordWrap(true);
    auto* previewStack = new QStackedLayout(fraPreview);
    // Both labels lie on top of each other at the same place. The text is shown or hidden by
    // setVisible according to HasPicture, not by switching the page of the stack.
    previewStack->setStackingMode(QStackedLayout::StackAll);
    previewStack->addWidget(txtThumbnail);
    previewStack->addWidget(picThumbnail);

    fraDesc = new QGroupBox(QStringLiteral("Description"), this);
    fraDesc->setObjectName(QStringLiteral("fraDesc"));
    lblDesc = new QLabel(fraDesc);
    lblDesc->setObjectName(QStringLiteral("lblDesc"));
    lblDesc->setWordWrap(true);
    lblDesc->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblDesc->setMinimumWidth(160);
    (new QVBoxLayout(fraDesc))->addWidget(lblDesc);

    chkUseAsTemplate = new QCheckBox(QStringLiteral("Use project as &template"), this);
    chkUseAsTemplate->setObjectName(QStringLiteral("chkUseAsTemplate"));

    cmdOK[0] = button(this, "cmdOK0", QStringLiteral("&Open"));
    cmdOK[1] = button(this, "cmdOK1", QStringLiteral("Cancel"));
    cmdBrowse = button(this, "cmdBrowse", QStringLiteral("&Browse..."));
    cmdHelp = button(this, "cmdHelp", QStringLiteral("Help"));
    connect(cmdOK[0], &QPushButton::clicked, this, [this] { cmdOK_Click(0); });
    connect(cmdOK[1], &QPushButton::clicked, this, [this] { cmdOK_Click(1); });
    connect(cmdBrowse, &QPushButton::clicked, this, &frmProjectOpen::cmdBrowse_Click);
    connect(cmdHelp, &QPushButton::clicked, this, [this] { TamselCore::ShowHelp(m_helpContextId, this); });
    // The lambdas read m_helpContextId when help is asked for, so the topic follows a later change
    // by showDialog or tabMain_Click.
    Platform::Ui::SetHelpKey(this, [this] { TamselCore::ShowHelp(m_helpContextId, this); });
    // tabBarClicked reports clicks alone. currentChanged would also fire when showDialog removes a
    // tab, and would fill the list before the mode is set.
    connect(tabMain, &QTabBar::tabBarClicked, this, &frmProjectOpen::tabMain_Click);

    auto* side = new QVBoxLayout;
    side->addWidget(fraPreview, 1);
    side->addWidget(fraDesc, 1);
    auto* body = new QGridLayout;
    body->addLayout(m_listArea, 0, 0);
    body->addLayout(side, 0, 1);
    body->setColumnStretch(0, 2);
    body->setColumnStretch(1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addLayout(views);
    buttons->addWidget(chkUseAsTemplate);
    buttons->addStretch();
    buttons->addWidget(cmdBrowse);
    buttons->addWidget(cmdOK[0]);
    buttons->addWidget(cmdOK[1]);
    buttons->addWidget(cmdHelp);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabMain);
    layout->addLayout(body, 1);
    layout->addLayout(buttons);
    resize(720, 420);

    Form_Load();
}

frmProjectOpen::~frmProjectOpen() = default;

void frmProjectOpen::Form_Load() {
    // Hides the progress panel for the life of the dialog; CommonEnd shows it again.
    statusBarHost().ShowProgressPanel(false);
    optView[0]->setChecked(true);
    optView_Click(0);
    txtThumbnail->setText(kNoPreview);
}

void frmProjectOpen::ShowForMode(qint32 mode) {
    // Mode 2 adds a page. A second request is dropped while a dialog exists, even a hidden one
    // that is still inserting its page.
    if (mode == 2 && dialogLoaded())
        return;
    // Blocks until the dialog is closed and destroyed, so the page explorer below is updated
    // afterwards.
    showDialog(mode);
    // A page that loaded while the dialog stood (a page just added) was not listed in the page
    // explorer then: the explorer lists the current page now that the dialog is gone.
    if (const QString current = GetCurrentPageKey(); !current.isEmpty())
        pageEditorHost().UpdatePageExplorer(current);
}

void frmProjectOpen::showDialog(qint32 mode) {
    // The dialog lives on the stack for one showing. Modes 2 and 3 keep the New tab, mode 6 keeps
    // the Existing tab, and other modes keep both; with one tab left, tabMain_Click does nothing.
    frmProjectOpen dialog(mainWindowHost().MainWindow());
    switch (mode) {
    case 2:
        dialog.setHelpContextID(HelpAddPage);
        dialog.tabMain->removeTab(1);
        break;
    case 3:
        dialog.setHelpContextID(HelpNewProject);
        dialog.tabMain->removeTab(1);
        break;
    case 6:
        dialog.setHelpContextID(HelpOpenProject);
        dialog.tabMain->removeTab(0);
        break;
    default:
        dialog.setHelpContextID(HelpOpenProject);
        break;
    }
    // Must come before exec: PopulateItems sets the window title only while the dialog is not yet
    // visible, so later refills from a tab or from Browse leave the title alone.
    dialog.PopulateItems(mode);
    dialog.exec();
}

// ---- The list ----

int frmProjectOpen::ItemCount() const {
    return m_items->rowCount();
}

QString frmProjectOpen::ItemText(int row) const {
    return m_items->item(row, 0) ? m_items->item(row, 0)->text() : QString();
}

QString frmProjectOpen::ItemTag(int row) const {
    // A row outside the list, such as the -1 from SelectedRow, has no item and gives an empty tag.
    return m_items->item(row, 0) ? m_items->item(row, 0)->data(TagRole).toString() : QString();
}

QString frmProjectOpen::ItemColumn(int row, int column) const {
    const QStandardItem* item = m_items->item(row, column);
    return item ? item->text() : QString();
}

int frmProjectOpen::SelectedRow() const {
    const QModelIndex current = lvwIcons->selectionModel()->currentIndex();
    return current.isValid() ? current.row() : -1;
}

void frmProjectOpen::ClickItem(int row) {
    // The flag keeps selectRow from starting a preview through currentRowChanged, so the call
    // below does it exactly once, also when the row was already current and no signal would come.
    m_populating = true;
    selectRow(row);
    m_populating = false;
    lvwProjects_ItemClick(row);
}

bool frmProjectOpen::HasPicture() const {
    return !picThumbnail->pixmap().isNull();
}

// Adds one row and puts it in its sorted place. Both image numbers are stored with the item, so
// optView_Click can swap the icon later without knowing what kind of row it is.
void frmProjectOpen::addItem(const QString& text, int largeImage, int smallImage, const QString& tag) {
    auto* item = new QStandardItem(text);
    item->setData(tag, TagRole);
    item->setData(largeImage, LargeImageRole);
    item->setData(smallImage, SmallImageRole);
    item->setData(text.toLower(), kSortRole);
    // The parameter smallImage hides the function of that name, hence the qualified call.
    item->setIcon(m_view == 0 ? mainWindowHost().MainWindowImage(largeImage)
                              : TamselProject::smallImage(smallImage));
    // Each row gets all seven cells, even empty ones; fillDetails writes to columns 1 to 6 without
    // testing for a missing item.
    QList<QStandardItem*> row{item};
    for (int column = 1; column < 7; ++column)
        row << new QStandardItem;
    m_items->appendRow(row);
    // Sorting after each insertion moves rows, so a row number taken before addItem may be stale.
    // The selection follows its item: with "Blank Project" selected at row 0, adding "Agenda"
    // moves it to row 1, still selected.
    m_items->sort(0);
}

void frmProjectOpen::selectRow(int row) {
    const QModelIndex index = m_items->index(row, 0);
    // Sets the current index and the selection together. SelectedRow reads the current index, so
    // changing the selection alone would not be noticed.
    lvwIcons->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect |
                                                           QItemSelectionModel::Rows);
}

// ---- Filling ----

void frmProjectOpen::PopulateItems(qint32 lMode) {
    Platform::Ui::WaitCursor wait;
    // Held until the rows are complete, so that selecting a row during filling does not start a
    // preview.
    m_populating = true;
    m_mode = lMode;
    // Removes the rows but keeps the headings, which clear() on the model would drop as well.
    m_items->removeRows(0, m_items->rowCount());
    cmdBrowse->setVisible(lMode == 2 || lMode == 3 || lMode == 6);
    chkUseAsTemplate->setVisible(lMode == 3);
    lblDesc->clear();
    picThumbnail->clear();
    txtThumbnail->setVisible(true);

    if (lMode == 0 || lMode == 3) {
        if (!isVisible())
            setWindowTitle(lMode == 3 ? QStringLiteral("New Project") : QStringLiteral("Projects"));
        // The tag is just the marker for the blank project. Wizards added by GetFiles(1) are
        // sorted around this row, which stays selected.
        addItem(QStringLiteral("Blank Project"), 2, 10, QStringLiteral(".npj"));
        selectRow(0);
        GetFiles(1);
    } else if (lMode == 2) {
        projectProceduresHost().CreateBlankPageTemplate();
        if (!isVisible()) {
            setWindowTitle(QStringLiteral("Add Page"));
            cmdOK[0]->setText(QStringLiteral("OK"));
        }
        cvProj::Project& project = TheProject();
        const std::shared_ptr<cvProj::Page> page = project.DefaultTemplate();
        // A default template whose file is gone is left out. Its first attachment, numbered 1 and
        // not 0, serves as the preview picture; without attachments the second field stays empty
        // but keeps its place, so the description is still field 2.
        if (page && FileExists(page->Filename())) {
            const auto attachments = page->Attachments();
            const QString picture = attachments->Count() > 0 ? attachments->Item(1)->Filename() : QString();
            addItem(
                page->Name(), 6, 11,
                QStringList{page->Filename(), picture,
                            page->Name() + QStringLiteral(" is the default page template for this project.")}
                    .join(QLatin1Char('|')));
            selectRow(0);
        }
        const QString blankTag = QStringList{Settings::instance().HTMLTemplateFilename, QString(),
                                             QStringLiteral("Inserts a blank page.")}
                                     .join(QLatin1Char('|'));
        addItem(QStringLiteral("Blank Page"), 5, 3, blankTag);
        // The blank page is preselected only when no default template was listed before it.
        if (ItemCount() == 1)
            selectRow(0);
        GetFiles(2);
        // A project without pages needs one, so Cancel is disabled until there is at least one
        // page. reject tests the same button, which holds off Esc and the window's close button
        // too.
        cmdOK[1]->setEnabled(project.PageCount() >= 1);
    } else if (lMode == 6) {
        if (!isVisible())
            setWindowTitle(QStringLiteral("Open Project"));
        GetFiles(0);
    }
    m_populating = false;

    if (ItemCount() > 0) {
        if (SelectedRow() < 0)
            selectRow(0);
        lvwProjects_ItemClick(SelectedRow());
    }
    setOpenEnabled(ItemCount() > 0);
}

void frmProjectOpen::GetFiles(qint32 n) {
    // Adds project files for 0, wizards for 1 and page templates for 2. A return inside the lambda
    // leaves just the lambda, and rows added before an error stay in the list.
    trapErrors(QStringLiteral("Open.GetFiles"), [&] {
        const Settings& settings = Settings::instance();
        if (n == 0) {
            if (!FolderExists(settings.ProjectsFolder))
                return;
            const QFileInfoList files = QDir(settings.ProjectsFolder).entryInfoList(QDir::Files, QDir::Name);
            for (const QFileInfo& file : files)
                if (file.suffix().compare(QLatin1String("ctp"), Qt::CaseInsensitive) == 0)
                    addItem(GetBaseName(file.fileName()), 1, 9, file.absoluteFilePath());
            if (ItemCount() > 0)
                selectRow(0);
        } else if (n == 1) {
            Platform::Registry& registry = Platform::Registry::instance();
            const QStringList names = registry.subKeys(Platform::Hive::CurrentUser, kWizardKey);
            for (const QString& name : names) {
                if (name.size() > kLongestWizardName)
                    break;
                // A wizard key must hold a string value "Object" with the name of its class. A
                // missing value, or one of another type, leaves progId empty and the key is
                // skipped.
                const auto object =
                    registry.value(Platform::Hive::CurrentUser, kWizardKey + QLatin1Char('\\') + name,
                                   QStringLiteral("Object"));
                const QString progId =
                    object && object->type == Platform::RegType::String ? object->text : QString();
                if (progId.isEmpty())
                    continue;
                std::unique_ptr<QObject> wizard;
                // The wizard is created to read its description, which also proves that it can be
                // created at all. One that can not be created is skipped and the loop goes on; any
                // other error ends the listing. The object is released at the end of each pass.
                try {
                    wizard = Platform::CreateObject(progId);
                } catch (const Platform::ComError& error) {
                    if (error.number() != Platform::ErrorNumbers::CannotCreateObject)
                        throw;
                }
                if (!wizard)
                    continue;
                const QString description =
                    Platform::getProperty(wizard.get(), QStringLiteral("Description")).toString();
                // Field 1 is what Confirm hands to LoadAddIn; field 2 is the description shown on
                // a click.
                addItem(name, 4, 12,
                        QStringList{QStringLiteral(".sai"), progId, description}.join(QLatin1Char('|')));
            }
        } else if (n == 2) {
            const QString pages = BuildPath(settings.TemplatesFolder, QStringLiteral("pages"));
            if (!FolderExists(pages))
                return;
            const QFileInfoList folders =
                QDir(pages).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
            for (const QFileInfo& folder : folders) {
                if (folder.suffix().compare(QLatin1String("tem"), Qt::CaseInsensitive) != 0)
                    continue;
                const QString name = GetBaseName(folder.fileName());
                // A template is a folder whose files repeat its base name. For a folder
                // "Contact.tem" the files are Contact.inf, Contact.htm and Contact.dib inside it,
                // so p ends in "Contact.tem/Contact" and each extension is added to it.
                const QString p = BuildPath(BuildPath(pages, folder.fileName()), name);
                const QString inf = p + QStringLiteral(".inf");
                const QString title = FunctionLibrary::ReadINIValue(QStringLiteral("info"),
                                                                    QStringLiteral("title"), QString(), inf);
                const QString description = FunctionLibrary::ReadINIValue(
                    QStringLiteral("info"), QStringLiteral("description"), QString(), inf);
                // Without both a title and a description in the .inf file the template is not
                // offered.
                if (title.isEmpty() || description.isEmpty())
                    continue;
                addItem(title, 6, 11,
                        QStringList{p + QStringLiteral(".htm"), p + QStringLiteral(".dib"), description}.join(
                            QLatin1Char('|')));
            }
        }
    });
}

// ---- Preview ----

void frmProjectOpen::lvwProjects_ItemClick(int row) {
    Platform::Ui::WaitCursor wait;
    // Everything is reset before the branches run, because previewProjectFile may disable Open
    // again and nothing of the previous row may remain when a preview fails.
    txtThumbnail->setVisible(false);
    setOpenEnabled(true);
    picThumbnail->clear();
    lblDesc->clear();
    trapErrors(QStringLiteral("Open.lvwProjects_ItemClick"), [&] {
        const QStringList fields = ItemTag(row).split(QLatin1Char('|'));
        const QString kind = kindOf(fields);
        if (kind == QLatin1String("npj")) {
            lblDesc->setText(blankProjectDescription());
            chkUseAsTemplate->setVisible(false);
        } else if (kind == QLatin1String("sai")) {
            lblDesc->setText(fields.value(2));
            chkUseAsTemplate->setVisible(false);
        } else if (kind == QLatin1String("htm") || kind == QLatin1String("html")) {
            // value() gives an empty string for a field that is not there, as with the bare path
            // that cmdBrowse_Click puts into a tag.
            lblDesc->setText(fields.value(2));
            if (FileExists(fields.value(1)))
                showPicture(fields.value(1));
        } else if (kind == QLatin1String("ctp")) {
            // Using a project as a template makes sense for an existing project file, so the check
            // box appears here and is hidden for blank projects and wizards.
            chkUseAsTemplate->setVisible(true);
            previewProjectFile(ItemTag(row));
        }
    });
    // Stands outside the trapped block, so "No preview available." comes back whenever no picture
    // was set, whatever the reason.
    txtThumbnail->setVisible(!HasPicture());
}

// Reads the file's head into a project of its own; the thumbnail is unpacked into a fresh
// private folder that is removed again, so nothing of the open project is touched.
void frmProjectOpen::previewProjectFile(const QString& file) {
    if (!FileExists(file))
        return;
    // Without a private folder, or when the temporary one can not be made, the preview goes on
    // with the project information alone and shows no thumbnail.
    const QString privateFolder = Platform::privateTempFolder();
    std::unique_ptr<QTemporaryDir> unpacked;
    if (!privateFolder.isEmpty())
        unpacked = std::make_unique<QTemporaryDir>(privateFolder + QStringLiteral("/preview-XXXXXX"));
    const bool withThumbnail = unpacked && unpacked->isValid();

    // Declared after unpacked and therefore destroyed before it, so the folder is removed when
    // this project no longer exists.
    cvProj::Project head;
    head.Clear();
    // Both the part to read and the working folder have to be set before Load, which uses them.
    head.setReadHeader(withThumbnail ? ReadConstants::cvThumbnail : ReadConstants::cvProjectInfo);
    if (withThumbnail)
        head.setWorkingFolder(unpacked->path());
    head.Load(file);
    if (head.ErrorCode() == cvProj::ProjectErrors::IncompatibleVersion) {
        lblDesc->setText(olderFormatDescription());
        setOpenEnabled(false);
    } else if (head.ErrorCode() != 0) {
        lblDesc->setText(QStringLiteral("Information can not be retrieved for this project."));
        setOpenEnabled(false);
    } else if (withThumbnail && FileExists(head.ThumbnailFilename())) {
        // showPicture copies the image into the label, so the file may vanish with its folder when
        // this method returns.
        showPicture(head.ThumbnailFilename());
    }
}

void frmProjectOpen::showPicture(const QString& file) {
    QImageReader reader(file);
    // A .dib file is read as a bitmap by name. For other files the content decides the format, so
    // a picture with the wrong extension can still load.
    if (GetExtensionName(file).compare(QLatin1String("dib"), Qt::CaseInsensitive) == 0)
        reader.setFormat("bmp");
    else
        reader.setDecideFormatFromContent(true);
    reader.setAutoTransform(true);
    const QImage image = reader.read();
    // An unreadable picture leaves the label empty, and lvwProjects_ItemClick then shows the text
    // in its place.
    if (image.isNull())
        return;
    // Limits the room to between 160x120 and 320x240, each side by itself: a label of 400x100
    // gives 320x120. A 640x480 picture is then scaled to 160x120, keeping its shape, while a
    // smaller picture is not enlarged.
    const QSize room = picThumbnail->size().boundedTo(QSize(320, 240)).expandedTo(QSize(160, 120));
    QPixmap picture = QPixmap::fromImage(image.convertToFormat(QImage::Format_RGB888));
    if (picture.width() > room.width() || picture.height() > room.height())
        picture = picture.scaled(room, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    picThumbnail->setPixmap(picture);
}

// Moves the default button along with the state: Enter opens while Open is enabled and otherwise
// goes to Cancel.
void frmProjectOpen::setOpenEnabled(bool enabled) {
    cmdOK[0]->setEnabled(enabled);
    cmdOK[0]->setDefault(enabled);
    cmdOK[1]->setDefault(!enabled);
}

// ---- Views, tabs and Browse ----

void frmProjectOpen::optView_Click(int index) {
    // Details are read from disk only when this view is chosen in mode 6, where every tag is a
    // project file. In other modes the tags are markers or pages and the columns stay empty.
    if (index == 2 && m_mode == 6)
        fillDetails();
    // Kept for addItem, which picks the large or small icon of later rows by it.
    m_view = index;
    optView[index]->setChecked(true);
    for (int row = 0; row < ItemCount(); ++row) {
        QStandardItem* item = m_items->item(row, 0);
        item->setIcon(index == 0 ? mainWindowHost().MainWindowImage(item->data(LargeImageRole).toInt())
                                 : smallImage(item->data(SmallImageRole).toInt()));
    }
    lvwIcons->setViewMode(index == 0 ? QListView::IconMode : QListView::ListMode);
    lvwIcons->setIconSize(index == 0 ? QSize(32, 32) : QSize(16, 16));
    // Large icons and List are two modes of the same widget; Details alone uses the tree view.
    QAbstractItemView* shown =
        index == 2 ? static_cast<QAbstractItemView*>(lvwProjects) : static_cast<QAbstractItemView*>(lvwIcons);
    m_listArea->setCurrentWidget(shown);
    // During construction nothing is visible yet, so the focus is left alone then.
    if (shown->isVisible())
        shown->setFocus();
}

// Details read the information block of each project file alone.
void frmProjectOpen::fillDetails() {
    Platform::Ui::WaitCursor wait;
    // One project object is reused for all rows; each Load brings in the values of the next file.
    cvProj::Project info;
    info.setReadHeader(ReadConstants::cvProjectInfo);
    for (int row = 0; row < ItemCount(); ++row) {
        const QString file = ItemTag(row);
        // Cleared first, so a file that is missing or fails to load shows blank columns and not
        // the values of an earlier reading.
        for (int column = 1; column < 7; ++column)
            m_items->item(row, column)->setText(QString());
        if (!FileExists(file) || info.Load(file) != 0)
            continue;
        // The order must match columns 1 to 6 of the headings, since column n takes value n - 1.
        // Version numbers 1, 2 and 3 become "1.2.3" in column 4.
        const QStringList values{QString::number(info.FilePageCount()),
                                 FunctionLibrary::FormatByteSize(static_cast<float>(QFileInfo(file).size())),
                                 info.AuthorName(),
                                 QStringLiteral("%1.%2.%3")
                                     .arg(info.VersionMajor())
                                     .arg(info.VersionMinor())
                                     .arg(info.VersionRevision()),
                                 FunctionLibrary::FormatDateByName(info.Created(), 0),
                                 FunctionLibrary::FormatDateByName(info.Modified(), 0)};
        for (int column = 1; column < 7; ++column) {
            m_items->item(row, column)->setText(values.at(column - 1));
            if (column <= 2)
                m_items->item(row, column)->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        }
    }
}

void frmProjectOpen::tabMain_Click(int index) {
    // tabBarClicked gives -1 for a click beside the tabs. With a single tab its index would not
    // tell New from Existing, so the click is ignored.
    if (tabMain->count() != 2 || index < 0)
        return;
    m_helpContextId = index == 1 ? HelpOpenProject : HelpNewProject;
    PopulateItems(index == 0 ? 3 : 6);
}

void frmProjectOpen::cmdBrowse_Click() {
    Settings& settings = Settings::instance();
    // Outside mode 2, Browse changes the projects folder and then lists the project files found
    // there, even when it was pressed in the list of new projects.
    if (m_mode != 2) {
        const QString folder = FunctionLibrary::BrowseForFolder(
            this, QStringLiteral("Select projects folder..."), settings.ProjectsFolder);
        if (folder.isEmpty())
            return;
        // The folder is changed in memory for the refill below and also written to the settings
        // store, so that it is kept.
        settings.ProjectsFolder = folder;
        const TamselCore::SettingsValue& stored = TamselCore::SettingsValues::ProjectsFolder;
        TamselCore::SettingsStore::createKey(stored.key);
        TamselCore::SettingsStore::writeText(stored, folder);
        PopulateItems(6);
        return;
    }
    const QString file = TamselCore::ShowOpenDialog(this, settings.HTMLPageFolder,
                                                    QStringLiteral("HTML (*.htm;*.html)|*.htm;*.html"),
                                                    QStringLiteral("Insert Page"), false);
    if (file.isEmpty())
        return;
    // The folder is remembered as soon as a file is chosen, even if that file turns out not to
    // exist.
    settings.HTMLPageFolder = GetParentFolderName(file);
    if (!FileExists(file))
        return;
    const int row = SelectedRow() >= 0 ? SelectedRow() : 0;
    // The chosen file takes over the tag of the selected row, or of the first row if none is
    // selected. Selecting the row again makes sure that Confirm reads this tag, and its htm
    // extension leads to confirmPage.
    if (QStandardItem* item = m_items->item(row, 0)) {
        item->setData(file, TagRole);
        selectRow(m_items->indexFromItem(item).row());
    }
    cmdOK_Click(0);
}

// ---- Confirm, Cancel and the common end ----

void frmProjectOpen::cmdOK_Click(int index) {
    if (index == 0)
        Confirm();
    else
        CommonEnd();
}

// Esc and the window's close button arrive here. They follow the Cancel button: ignored while it
// is disabled, otherwise through CommonEnd so that the main window is restored.
void frmProjectOpen::reject() {
    if (cmdOK[1]->isEnabled())
        CommonEnd();
}

void frmProjectOpen::Confirm() {
    // Hidden before the work starts, but the object lives until this handler returns, so it can
    // still be the parent of the properties dialog and its check box can still be read.
    hide();
    cvProj::Project& project = TheProject();
    if (!project.IsCreated())
        mainWindowHost().ApplyToolbarMenuChecks();
    const QString tag = SelectedRow() >= 0 ? ItemTag(SelectedRow()) : QString();
    if (!tag.isEmpty()) {
        const QStringList fields = tag.split(QLatin1Char('|'));
        const QString kind = kindOf(fields);
        const bool page = kind == QLatin1String("htm") || kind == QLatin1String("html");
        // A page joins the open project. The other kinds begin or open a project, so the project
        // object is prepared for them first.
        if (!page)
            InitNewProject(&project);
        if (kind == QLatin1String("npj"))
            confirmBlankProject();
        else if (kind == QLatin1String("sai"))
            projectProceduresHost().LoadAddIn(fields.value(1), QString());
        else if (page)
            confirmPage(fields.value(0));
        else if (kind == QLatin1String("ctp"))
            confirmProjectFile(tag);
    }
    // Reached for every kind, and also with nothing selected or after a branch gave up early.
    CommonEnd();
}

void frmProjectOpen::confirmBlankProject() {
    frmProject properties(this);
    properties.exec();
    cvProj::Project& project = TheProject();
    // The properties dialog stores nothing on Cancel, so an empty name is taken as a cancelled
    // creation and no page is made.
    if (project.Name().isEmpty())
        return;
    HideAllDocuments(true);
    projectProceduresHost().CreateBlankPageTemplate();
    std::shared_ptr<cvProj::Section> noFolder;
    QString noCopy;
    QString noTitle;
    // OK in the properties dialog has already marked the project as created; if its first page can
    // not be inserted, that mark is taken back.
    if (projectProceduresHost().InsertPage(Settings::instance().HTMLTemplateFilename, true, true, noFolder,
                                           noCopy, noTitle) != 0)
        project.setIsCreated(false);
}

void frmProjectOpen::confirmPage(const QString& file) {
    if (file.isEmpty())
        return;
    // The page goes into the folder of the selected node, else into that node's own web site
    // (with nothing selected, the first web site).
    PageParent parent;
    if (QTreeWidget* explorer = explorerHost().ProjectExplorer())
        if (QTreeWidgetItem* node = explorer->currentItem()) {
            const QString key = node->data(0, Platform::Ui::TreeWidgetView::KeyRole).toString();
            // The folder is tried before the web site, because a folder is the closer parent. If
            // the node yields neither, parent keeps its default value.
            if (auto folder = GetFolder(key))
                parent = folder;
            else if (auto site = GetWebSite(key))
                parent = site;
        }
    pageEditorHost().UpdateOpenPageProperties();
    QString noCopy;
    QString noTitle;
    // The second argument is true just for the blank page from the settings; a template or a
    // browsed file compares unequal and passes false.
    projectProceduresHost().InsertPage(file, file == Settings::instance().HTMLTemplateFilename, true, parent,
                                       noCopy, noTitle);
}

void frmProjectOpen::confirmProjectFile(const QString& file) {
    cvProj::Project& project = TheProject();
    statusBarHost().SetStatusText(QStringLiteral("Opening ") + FunctionLibrary::QuoteText(GetFileName(file)) +
                                      QStringLiteral("..."),
                                  1);
    OpenProject(file, false);
    // On failure the caption and the dirty flag are left alone, and Confirm still goes on to
    // CommonEnd.
    if (!FileExists(file) || project.ErrorCode() != 0)
        return;
    project.setIsDirty(false);
    if (!chkUseAsTemplate->isChecked()) {
        mainWindowHost().SetMainCaption(ProjectCaption(project.Name()));
        return;
    }
    mainWindowHost().SetMainCaption(CBrand::instance().FormCaption());
    // A template gives its content but not its identity, so name, password and company details are
    // emptied. The empty name is also what lets the test after the properties dialog recognise
    // Cancel; with the old name left in place it would look confirmed.
    project.setName(QString());
    project.setPassword(QString());
    project.setCompanyName(QString());
    project.setCompanyTagLine(QString());
    project.setCompanyStreet(QString());
    project.setCompanyCity(QString());
    project.setCompanyState(QString());
    project.setCompanyCountry(QString());
    project.setCompanyPostal(QString());
    project.setCompanyWeb(QString());
    project.setCompanyEmail(QString());
    project.setCompanyPhone(QString());
    project.setCompanyFax(QString());
    project.WHPEvents()->RemoveAll();
    project.Tasks()->RemoveAll();
    project.Variables()->RemoveAll();
    project.setVersionAuto(true);
    InitProjectProperties(project);
    QTreeWidget* explorer = explorerHost().ProjectExplorer();
    // The top node still shows the name of the template, so it is blanked until the new name is
    // known. The explorer may be missing or empty, hence the tests.
    if (explorer && explorer->topLevelItemCount() > 0)
        explorer->topLevelItem(0)->setText(0, QString());
    frmProject properties(this);
    properties.exec();
    if (project.Name().isEmpty()) {
        // The files are deleted before Clear, while the project still holds its data; then the
        // tree and the documents of the abandoned copy go as well.
        DeleteProjectFiles(&project);
        project.Clear();
        if (explorer)
            explorer->clear();
        HideAllDocuments(true);
    } else if (explorer && explorer->topLevelItemCount() > 0) {
        explorer->topLevelItem(0)->setText(0, project.Name());
    }
}

void frmProjectOpen::CommonEnd() {
    // Confirm, Cancel and Esc all end here, and the flag lets the closing steps run once per
    // dialog.
    if (m_ended)
        return;
    m_ended = true;
    explorerHost().LoadTaskList();
    mainWindowHost().ResetUI();
    statusBarHost().SetStatusText(kReadyText, 0);
    statusBarHost().ShowProgressPanel(true);
    // The result is Accepted after Cancel too, so it can not be used to tell the two apart;
    // showDialog ignores it.
    done(QDialog::Accepted);
}

} // namespace TamselProject
