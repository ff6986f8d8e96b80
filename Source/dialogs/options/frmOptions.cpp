/*
 * Builds the Options dialog's tabs, frames and buttons and ties the controls to their handlers,
 * without reading or writing a setting. The constructor runs three steps in a fixed order:
 * createControls() makes the widgets, connectControls() wires them, and Form_Load() fills them.
 * The tab builders rely on small factories that create a control and, for pictures, Browse buttons
 * and colour buttons, also store it in a member array. The index in such an array is the link to
 * the handlers and the settings code, so a control that moves to another index must move there
 * too.
 */
#include "frmOptions.h"

#include "Platform/Ui/HelpKey.h"
#include "dialogs/common/DialogControls.h"
#include "dialogs/common/UpDown.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace TamselDialogs {

namespace {

// Path boxes keep this width whatever the path's length; fitPath() shortens the shown text to fit.
constexpr int kPathBoxWidth = 260;
constexpr int kNumberBoxWidth = 40;

// The buddy receives the focus when the user types the letter marked with & in the caption. The
// label has no parent here; the layout it is added to gives it one.
QLabel* label(const QString& caption, QWidget* buddy) {
    auto* text = new QLabel(caption);
    text->setBuddy(buddy);
    return text;
}

// A number box with its up-down and a unit after it, as one row.
QWidget* numberRow(QLineEdit* box, UpDown* upDown, QLabel* unit) {
    // The row is a widget of its own, so that box, up-down and unit take a single cell of the
    // caller's layout. The margins are zero to add no indent to that cell, and the stretch at the
    // end keeps the three together on the left.
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(box);
    layout->addWidget(upDown);
    layout->addSpacing(4);
    layout->addWidget(unit);
    layout->addStretch();
    return row;
}

} // namespace

// The order of the last three calls matters: connectControls() and Form_Load() use the pointers
// createControls() sets. The host is kept by reference and must outlive the dialog.
frmOptions::frmOptions(OptionsHost& host, QWidget* parent) : QDialog(parent), m_host(host) {
    setObjectName(QStringLiteral("frmOptions"));
    setWindowTitle(QStringLiteral("Options"));
    // This replaces the whole set of window flags, so only the title bar, its close button and a
    // fixed-size frame are asked for.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    createControls();
    connectControls();
    Form_Load();
}

// Nothing is deleted by hand: the layouts made the controls children of the dialog or of its
// pages, and Qt destroys children with their parent.
frmOptions::~frmOptions() = default;

// The tabs must be added in the order of the Tab enum, because tabMain_Click() uses the tab's
// index to pick the help topic. OK is the default button, so Enter presses it unless another
// auto-default button has the focus.
void frmOptions::createControls() {
    tabMain = new QTabWidget;
    tabMain->setObjectName(QStringLiteral("tabMain"));
    tabMain->addTab(createGeneralTab(), QStringLiteral("General "));
    tabMain->addTab(createProjectTab(), QStringLiteral("Project "));
    tabMain->addTab(createOtherTab(), QStringLiteral("Other"));

    cmdOK[0] = new QPushButton(QStringLiteral("OK"));
    cmdOK[1] = new QPushButton(QStringLiteral("Cancel"));
    cmdHelp = new QPushButton(QStringLiteral("Help"));
    cmdOK[0]->setObjectName(QStringLiteral("cmdOK0"));
    cmdOK[1]->setObjectName(QStringLiteral("cmdOK1"));
    cmdHelp->setObjectName(QStringLiteral("cmdHelp"));
    cmdOK[0]->setDefault(true);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK[0]);
    buttons->addWidget(cmdOK[1]);
    buttons->addWidget(cmdHelp);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabMain);
    layout->addLayout(buttons);
    // The dialog takes the size its contents ask for and follows them; the user can't resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

// Makes a group box and the 32 by 32 label for its picture. The label is only a child of the box
// at this point: the caller must still put imgOption[icon] into the box's layout. Each icon number
// from 0 to 10 has to be used once, since Form_Load() sets a picture on every entry of the array.
QGroupBox* frmOptions::frame(const QString& caption, int icon, QWidget* parent) {
    auto* box = new QGroupBox(caption, parent);
    imgOption[icon] = new QLabel(box);
    imgOption[icon]->setObjectName(QStringLiteral("imgOption%1").arg(icon));
    imgOption[icon]->setFixedSize(32, 32);
    return box;
}

// The dialog filters the events of every number box, but eventFilter() acts only on txtAutoSave,
// when it loses the focus.
QLineEdit* frmOptions::numberBox(int maxLength) {
    auto* box = new QLineEdit;
    MakeNumberBox(box, maxLength);
    box->setFixedWidth(kNumberBoxWidth);
    box->installEventFilter(this);
    return box;
}

// The box is read-only because its text may be a shortened path; a new path comes in through
// setPath(). The event filter lets the dialog shorten the path again after a resize.
QLineEdit* frmOptions::pathBox() {
    auto* box = new QLineEdit;
    box->setReadOnly(true);
    box->setFixedWidth(kPathBoxWidth);
    QPalette colours = box->palette();
    // The background takes the button colour in all three colour groups, so the box looks the same
    // whether its window is active, inactive or the box is disabled.
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        colours.setColor(group, QPalette::Base, colours.color(group, QPalette::Button));
    box->setPalette(colours);
    box->installEventFilter(this);
    return box;
}

// Indexes 0 to 4 belong to the folders, 5 and 6 to the two browsers; cmdBrowse_Click() tells them
// apart by that number. Without auto-default, a focused Browse button doesn't take Enter away from
// OK.
QPushButton* frmOptions::browseButton(int index) {
    cmdBrowse[index] = new QPushButton(QStringLiteral("Browse..."));
    cmdBrowse[index]->setObjectName(QStringLiteral("cmdBrowse%1").arg(index));
    cmdBrowse[index]->setAutoDefault(false);
    return cmdBrowse[index];
}

// The button has no caption: setButtonColor() later paints it with the colour and keeps the value
// on it as properties.
QPushButton* frmOptions::colorButton(int index) {
    optColor[index] = new QPushButton;
    optColor[index]->setObjectName(QStringLiteral("optColor%1").arg(index));
    optColor[index]->setAutoDefault(false);
    optColor[index]->setFixedSize(48, 22);
    return optColor[index];
}

QWidget* frmOptions::createGeneralTab() {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);

    QGroupBox* user = frame(QStringLiteral("User"), 0, page);
    auto* userGrid = new QGridLayout(user);
    txtFirstName = new QLineEdit;
    txtLastName = new QLineEdit;
    txtUserCompany = new QLineEdit;
    txtUserEmail = new QLineEdit;
    // These lengths limit what can be typed or shown; setText() also cuts a longer stored value to
    // them.
    txtFirstName->setMaxLength(25);
    txtLastName->setMaxLength(25);
    txtUserCompany->setMaxLength(50);
    txtUserEmail->setMaxLength(50);
    userGrid->addWidget(imgOption[0], 0, 0, 2, 1, Qt::AlignTop);
    userGrid->addWidget(label(QStringLiteral("&First Name:"), txtFirstName), 0, 1);
    userGrid->addWidget(txtFirstName, 0, 2);
    userGrid->addWidget(label(QStringLiteral("&Last Name:"), txtLastName), 0, 3);
    userGrid->addWidget(txtLastName, 0, 4);
    userGrid->addWidget(label(QStringLiteral("&Company:"), txtUserCompany), 1, 1);
    userGrid->addWidget(txtUserCompany, 1, 2);
    userGrid->addWidget(label(QStringLiteral("&E-mail:"), txtUserEmail), 1, 3);
    userGrid->addWidget(txtUserEmail, 1, 4);
    layout->addWidget(user);

    QGroupBox* folders = frame(QStringLiteral("Folders"), 1, page);
    auto* folderGrid = new QGridLayout(folders);
    folderGrid->addWidget(imgOption[1], 0, 0, 2, 1, Qt::AlignTop);
    // The order must match the folder lists in showSettings() and WriteSettingsToReg().
    // cmdBrowse_Click() also builds the title of the folder dialog from these captions, so a new
    // wording shows up there as well.
    const char* const captions[] = {
        "P&rojects:", "Te&mplates:", "&Image Library:", "&Themes:", "&WHP Profiles:"};
    for (int i = 0; i < 5; ++i) {
        txtFolders[i] = pathBox();
        txtFolders[i]->setObjectName(QStringLiteral("txtFolders%1").arg(i));
        lblFolders[i] = label(QString::fromLatin1(captions[i]), txtFolders[i]);
        folderGrid->addWidget(lblFolders[i], i, 1);
        folderGrid->addWidget(txtFolders[i], i, 2);
        folderGrid->addWidget(browseButton(i), i, 3);
    }
    layout->addWidget(folders);

    QGroupBox* autoSave = frame(QStringLiteral("AutoSave"), 2, page);
    auto* autoSaveRow = new QHBoxLayout(autoSave);
    chkAutoSave = new QCheckBox(QStringLiteral("Automatically &save project every"));
    // The box, its up-down and the unit label are enabled and disabled together by
    // chkAutoSave_Click(). That is why the unit has a member, while the units of the other number
    // rows don't.
    txtAutoSave = numberBox(3);
    txtAutoSave->setObjectName(QStringLiteral("txtAutoSave"));
    updAutoSave = new UpDown(txtAutoSave, 1, 99, nullptr);
    updAutoSave->setFieldName(QStringLiteral("AutoSave minutes"));
    lblMinutes = new QLabel(QStringLiteral("minutes"));
    autoSaveRow->addWidget(imgOption[2]);
    autoSaveRow->addWidget(chkAutoSave);
    autoSaveRow->addWidget(numberRow(txtAutoSave, updAutoSave, lblMinutes));
    layout->addWidget(autoSave);
    layout->addStretch();
    return page;
}

QWidget* frmOptions::createProjectTab() {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);

    QGroupBox* download = frame(QStringLiteral("Page Download Time"), 3, page);
    auto* downloadGrid = new QGridLayout(download);
    // The list is still empty here, like the font lists below; Form_Load() fills them before it
    // selects the stored values.
    cboConnectionSpeed = new QComboBox;
    // Three characters are enough for the up-down's upper limit of 999; the grid boxes below take
    // two for their limit of 99.
    txtDownloadTime = numberBox(3);
    txtDownloadTime->setObjectName(QStringLiteral("txtDownloadTime"));
    updDownloadTime = new UpDown(txtDownloadTime, 1, 999, nullptr);
    updDownloadTime->setFieldName(QStringLiteral("Notify when download time exceeds"));
    downloadGrid->addWidget(imgOption[3], 0, 0, 2, 1, Qt::AlignTop);
    downloadGrid->addWidget(label(QStringLiteral("&Assume connection speed of"), cboConnectionSpeed), 0, 1);
    downloadGrid->addWidget(cboConnectionSpeed, 0, 2);
    downloadGrid->addWidget(label(QStringLiteral("&Notify when download time exceeds"), txtDownloadTime), 1,
                            1);
    downloadGrid->addWidget(
        numberRow(txtDownloadTime, updDownloadTime, new QLabel(QStringLiteral("seconds"))), 1, 2);
    layout->addWidget(download);

    QGroupBox* grid = frame(QStringLiteral("Layering Snap to Grid Spacing"), 4, page);
    auto* gridRow = new QGridLayout(grid);
    gridRow->addWidget(imgOption[4], 0, 0, 2, 1, Qt::AlignTop);
    const char* const directions[] = {"&Horizontal:", "&Vertical:"};
    // Index 0 is the horizontal spacing and 1 the vertical one, in the settings code too.
    for (int i = 0; i < 2; ++i) {
        txtGridSpacing[i] = numberBox(2);
        txtGridSpacing[i]->setObjectName(QStringLiteral("txtGridSpacing%1").arg(i));
        updGridSpacing[i] = new UpDown(txtGridSpacing[i], 1, 99, nullptr);
        updGridSpacing[i]->setFieldName(i == 0 ? QStringLiteral("Horizontal grid spacing")
                                               : QStringLiteral("Vertical grid spacing"));
        gridRow->addWidget(label(QString::fromLatin1(directions[i]), txtGridSpacing[i]), i, 1);
        gridRow->addWidget(
            numberRow(txtGridSpacing[i], updGridSpacing[i], new QLabel(QStringLiteral("pixels"))), i, 2);
    }
    layout->addWidget(grid);

    QGroupBox* explorer = frame(QStringLiteral("Page Explorer"), 5, page);
    auto* explorerRow = new QHBoxLayout(explorer);
    chkShowCommentsInExplorer = new QCheckBox(QStringLiteral("Show co&mments in Page Explorer"));
    explorerRow->addWidget(imgOption[5]);
    explorerRow->addWidget(chkShowCommentsInExplorer);
    explorerRow->addStretch();
    layout->addWidget(explorer);

    QGroupBox* blank = frame(QStringLiteral("Blank Page Defaults"), 6, page);
    auto* blankGrid = new QGridLayout(blank);
    cboFontName = new QComboBox;
    cboFontSize = new QComboBox;
    blankGrid->addWidget(imgOption[6], 0, 0, 3, 1, Qt::AlignTop);
    blankGrid->addWidget(label(QStringLiteral("Font &Name:"), cboFontName), 0, 1);
    blankGrid->addWidget(cboFontName, 0, 2);
    blankGrid->addWidget(label(QStringLiteral("Font &Size:"), cboFontSize), 1, 1);
    blankGrid->addWidget(cboFontSize, 1, 2, Qt::AlignLeft);
    // colorButton(0) runs as an argument of label(), so optColor[0] is set by the time the next
    // line places it. The two lines can't be swapped.
    blankGrid->addWidget(label(QStringLiteral("Foreground &Color:"), colorButton(0)), 2, 1);
    blankGrid->addWidget(optColor[0], 2, 2, Qt::AlignLeft);
    layout->addWidget(blank);
    layout->addStretch();
    return page;
}

QWidget* frmOptions::createOtherTab() {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);

    QGroupBox* skill = frame(QStringLiteral("Skill Level"), 7, page);
    auto* skillGrid = new QGridLayout(skill);
    skillGrid->addWidget(imgOption[7], 0, 0, 2, 1, Qt::AlignTop);
    skillGrid->addWidget(new QLabel(QStringLiteral("Skill Level:")), 0, 1);
    // The array index is the stored skill level: 0 for Beginner, 1 for Intermediate, 2 for
    // Advanced. The buttons exclude each other because the layout gives them the same parent, the
    // group box.
    const char* const levels[] = {"&Beginner", "&Intermediate", "&Advanced"};
    for (int i = 0; i < 3; ++i) {
        optSkillLevel[i] = new QRadioButton(QString::fromLatin1(levels[i]));
        optSkillLevel[i]->setObjectName(QStringLiteral("optSkillLevel%1").arg(i));
        skillGrid->addWidget(optSkillLevel[i], 0, 2 + i);
    }
    chkShowStartwell = new QCheckBox(QStringLiteral("Show &Startwell for new projects"));
    skillGrid->addWidget(chkShowStartwell, 1, 1, 1, 4);
    layout->addWidget(skill);

    QGroupBox* errorLog = frame(QStringLiteral("Error Log"), 8, page);
    auto* errorRow = new QHBoxLayout(errorLog);
    chkSendErrorLog = new QCheckBox(QStringLiteral("&Send error log to Corvana for automated support"));
    errorRow->addWidget(imgOption[8]);
    errorRow->addWidget(chkSendErrorLog);
    errorRow->addStretch();
    layout->addWidget(errorLog);

    QGroupBox* coding = frame(QStringLiteral("HTML Color Coding"), 9, page);
    auto* codingGrid = new QGridLayout(coding);
    codingGrid->addWidget(imgOption[9], 0, 0, 2, 1, Qt::AlignTop);
    const char* const parts[] = {"&HTML Tags:", "P&roperties:", "&Values:", "Bac&kground:"};
    // The index starts at 1 because colour button 0 is on the Project tab. Two label and button
    // pairs go in each row: 1 and 2 fill row 0 at columns 1 and 3, while 3 and 4 fill row 1 at the
    // same columns.
    for (int i = 1; i <= 4; ++i) {
        const int row = (i - 1) / 2;
        const int column = 1 + ((i - 1) % 2) * 2;
        codingGrid->addWidget(label(QString::fromLatin1(parts[i - 1]), colorButton(i)), row, column);
        codingGrid->addWidget(optColor[i], row, column + 1, Qt::AlignLeft);
    }
    layout->addWidget(coding);

    QGroupBox* browsers = frame(QStringLiteral("Preview Browsers"), 10, page);
    auto* browserGrid = new QGridLayout(browsers);
    browserGrid->addWidget(imgOption[10], 0, 0, 2, 1, Qt::AlignTop);
    txtIEPath = pathBox();
    txtIEPath->setObjectName(QStringLiteral("txtIEPath"));
    txtNNPath = pathBox();
    txtNNPath->setObjectName(QStringLiteral("txtNNPath"));
    browserGrid->addWidget(label(QStringLiteral("Internet &Explorer:"), txtIEPath), 0, 1);
    browserGrid->addWidget(txtIEPath, 0, 2);
    browserGrid->addWidget(browseButton(5), 0, 3);
    browserGrid->addWidget(label(QStringLiteral("&Navigator:"), txtNNPath), 1, 1);
    browserGrid->addWidget(txtNNPath, 1, 2);
    browserGrid->addWidget(browseButton(6), 1, 3);
    layout->addWidget(browsers);
    layout->addStretch();
    return page;
}

// Runs after the tabs are built, so the currentChanged signal of the first tab added reaches no
// handler; the help topic starts on General by its initial value.
void frmOptions::connectControls() {
    // clicked comes only from the user's action, not from setChecked(), so Form_Load() calls this
    // handler itself after showing the settings.
    connect(chkAutoSave, &QCheckBox::clicked, this, [this] { chkAutoSave_Click(); });
    for (int i = 0; i < 5; ++i)
        connect(optColor[i], &QPushButton::clicked, this, [this, i] { optColor_Click(i); });
    for (int i = 0; i < 7; ++i)
        connect(cmdBrowse[i], &QPushButton::clicked, this, [this, i] { cmdBrowse_Click(i); });
    connect(tabMain, &QTabWidget::currentChanged, this, [this] { tabMain_Click(); });
    // Both buttons share a handler that receives the index: 0 checks and applies, 1 rejects. Esc
    // and the close button go through QDialog's own reject instead.
    for (int i = 0; i < 2; ++i)
        connect(cmdOK[i], &QPushButton::clicked, this, [this, i] { cmdOK_Click(i); });
    connect(cmdHelp, &QPushButton::clicked, this, [this] { cmdHelp_Click(); });
    // The help key calls the same handler as the Help button, so both open the topic of the
    // current tab.
    Platform::Ui::SetHelpKey(this, [this] { cmdHelp_Click(); });
}

} // namespace TamselDialogs
