#include "frmElementImage.h"

#include "CThemeImages.h"
#include "dialogs/common/DialogControls.h"
#include "dialogs/common/DialogLists.h"
#include "dialogs/common/UpDown.h"

#include "Platform/Html/Browser.h"
#include "core/HelpTopics.h"
#include "editor/PageDocuments.h"
#include "editor/PageExplorer.h"
#include "editor/frmDocument.h"
#include "project/ProjectItems.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <array>

namespace TamselDialogs {

namespace {

constexpr qint16 kImageHelpContext = TamselCore::HelpTopic::Image;

// A number box: digits only, at most maxLength of them; it may stay empty.
QLineEdit* numberBox(const QString& name, int maxLength, QWidget* parent) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    MakeNumberBox(box, maxLength);
    box->setFixedWidth(box->fontMetrics().horizontalAdvance(QStringLiteral("00000")) + 12);
    return box;
}

QLabel* buddyLabel(const QString& text, QWidget* buddy, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setBuddy(buddy);
    return label;
}

} // namespace

ImageDialogExtensions& frmElementImage::extensions() {
    static ImageDialogExtensions installed;
    return installed;
}

void frmElementImage::SetExtensions(ImageDialogExtensions installed) {
    extensions() = std::move(installed);
}

frmElementImage::frmElementImage(QWidget* parent) : ElementDialog(parent) {
    setObjectName(QStringLiteral("frmElementImage"));
    setWindowTitle(QStringLiteral("Image Properties"));
    SetHelpContextID(kImageHelpContext);

    tabMain = new QTabWidget(this);
    tabMain->setObjectName(QStringLiteral("tabMain"));
    tabMain->addTab(makeGeneralPage(), QStringLiteral("General"));
    tabMain->addTab(makeLibraryPage(), QStringLiteral("Image Library"));
    tabMain->addTab(makeThemePage(), QStringLiteral("Theme Images"));
    tabMain->addTab(new QWidget, QStringLiteral("Other Sources"));
    tabMain->setTabVisible(3, false);

    QHBoxLayout* buttons = makeButtonRow();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabMain);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(cmdBrowse, &QPushButton::clicked, this, &frmElementImage::cmdBrowse_Click);
    for (int i = 0; i < 2; ++i) {
        connect(txtSize[i], &QLineEdit::editingFinished, this, [this, i] { txtSize_Validate(i); });
        connect(updSize[i]->upButton(), &QToolButton::clicked, this, [this, i] { txtSize_Validate(i); });
        connect(updSize[i]->downButton(), &QToolButton::clicked, this, [this, i] { txtSize_Validate(i); });
        connect(cboUnits[i], &QComboBox::activated, this, &frmElementImage::cboUnits_Click);
    }
    connect(chkAspect, &QCheckBox::clicked, this, &frmElementImage::chkAspect_Click);
    connect(cmdReset, &QPushButton::clicked, this, &frmElementImage::cmdReset_Click);
    connect(txtLayout[2], &QLineEdit::textChanged, this, [this] { refreshPreview(); });
    connect(chkMouseOver, &QCheckBox::clicked, this, &frmElementImage::chkMouseOver_Click);
    connect(tabMouseOvers, &QTabBar::currentChanged, this, &frmElementImage::tabMouseOvers_Click);
    connect(tabMain, &QTabWidget::currentChanged, this, &frmElementImage::tabMain_Click);

    // The current page's theme decides whether its images are offered.
    if (TamselEditor::frmDocument* page = TamselEditor::FindDocument(TamselProject::GetCurrentPageKey()))
        m_theme = std::make_unique<CThemeImages>(page->GetCurrentTheme());
    tabMain->setTabEnabled(2, m_theme && !m_theme->ThemeName().isEmpty());
    setTabOrderAsShown();
    PreviewImage(false);
    txtSource_Change();
}

// Tab goes through the fields in the order they stand: the source and caption at the top, the
// size and layout frames below them, the rollover choice, then the buttons. (The frames are made
// apart from the page and would otherwise come after everything on it.)
void frmElementImage::setTabOrderAsShown() {
    const std::array<QWidget*, 18> order = {
        txtSource,    cmdBrowse,    txtCaption,    txtSize[0],   cboUnits[0],  txtSize[1],
        cboUnits[1],  chkAspect,    cmdReset,      txtLayout[0], txtLayout[1], txtLayout[2],
        cboAlignment, chkMouseOver, tabMouseOvers, cmdOK[0],     cmdOK[1],     cmdHelp};
    for (std::size_t i = 0; i + 1 < order.size(); ++i)
        setTabOrder(order[i], order[i + 1]);
}

bool frmElementImage::focusNextPrevChild(bool next) {
    const auto inPreview = [this](const QWidget* widget) {
        for (const QWidget* preview : {static_cast<QWidget*>(wbImage), static_cast<QWidget*>(wbPrimaryImage),
                                       static_cast<QWidget*>(wbSecondaryImage)})
            if (widget && preview && (widget == preview || preview->isAncestorOf(widget)))
                return true;
        return false;
    };
    // As many steps as the window has widgets at most, in case nothing else takes the focus.
    for (qsizetype steps = findChildren<QWidget*>().size(); steps > 0; --steps) {
        if (!ElementDialog::focusNextPrevChild(next))
            return false;
        if (!inPreview(focusWidget()))
            return true;
    }
    return true;
}

frmElementImage::~frmElementImage() = default;

QWidget* frmElementImage::makeGeneralPage() {
    auto* page = new QWidget;
    lblSource = new QLabel(QStringLiteral("&Source:"), page);
    txtSource = new QLineEdit(page);
    txtSource->setObjectName(QStringLiteral("txtSource"));
    MakeReadOnlyBox(txtSource);
    lblSource->setBuddy(txtSource);
    cmdBrowse = new QPushButton(QStringLiteral("Browse..."), page);
    cmdBrowse->setObjectName(QStringLiteral("cmdBrowse"));
    cmdBrowse->setToolTip(QStringLiteral("Browse"));
    lblCaption = new QLabel(QStringLiteral("&Caption:"), page);
    txtCaption = new QLineEdit(page);
    txtCaption->setObjectName(QStringLiteral("txtCaption"));
    txtCaption->setMaxLength(100);
    lblCaption->setBuddy(txtCaption);

    auto* sourceRows = new QGridLayout;
    sourceRows->addWidget(lblSource, 0, 0);
    sourceRows->addWidget(txtSource, 0, 1);
    sourceRows->addWidget(cmdBrowse, 0, 2);
    sourceRows->addWidget(lblCaption, 1, 0);
    sourceRows->addWidget(txtCaption, 1, 1, 1, 2);
    sourceRows->setColumnStretch(1, 1);

    auto* left = new QVBoxLayout;
    left->addWidget(makeSizeFrame());
    left->addWidget(makeLayoutFrame());
    auto* advanced = new QHBoxLayout;
    lblAdvanced = new QLabel(QStringLiteral("Advanced"), page);
    chkMouseOver = new QCheckBox(QStringLiteral("Mouse Over"), page);
    chkMouseOver->setObjectName(QStringLiteral("chkMouseOver"));
    advanced->addWidget(lblAdvanced);
    advanced->addWidget(chkMouseOver);
    advanced->addStretch(1);
    left->addLayout(advanced);
    left->addStretch(1);

    auto* right = new QVBoxLayout;
    tabMouseOvers = new QTabBar(page);
    tabMouseOvers->setObjectName(QStringLiteral("tabMouseOvers"));
    tabMouseOvers->addTab(QStringLiteral("Primary "));
    tabMouseOvers->addTab(QStringLiteral("Secondary"));
    tabMouseOvers->hide(); // the rollover pages show with a rollover image
    right->addWidget(tabMouseOvers);
    right->addWidget(makeMouseOverPages());
    right->addWidget(makePreviewFrame());
    fraPreview[1] = new QGroupBox(QStringLiteral("Preview"), page);
    fraPreview[1]->setObjectName(QStringLiteral("fraPreview_1"));
    fraPreview[1]->setMinimumSize(240, 200);
    right->addWidget(fraPreview[1]);
    right->addStretch(1);

    auto* columns = new QHBoxLayout;
    columns->addLayout(left);
    columns->addLayout(right);
    auto* layout = new QVBoxLayout(page);
    layout->addLayout(sourceRows);
    layout->addLayout(columns);
    return page;
}

QGroupBox* frmElementImage::makeSizeFrame() {
    fraSize = new QGroupBox(QStringLiteral("Size"));
    fraSize->setObjectName(QStringLiteral("fraSize"));
    auto* grid = new QGridLayout(fraSize);
    const QString labels[2] = {QStringLiteral("&Width:"), QStringLiteral("&Height:")};
    for (int i = 0; i < 2; ++i) {
        txtSize[i] = numberBox(QStringLiteral("txtSize_%1").arg(i), 4, fraSize);
        // A picture shown 0 pixels wide or high is not seen at all.
        updSize[i] = new UpDown(txtSize[i], 1, 999, fraSize);
        cboUnits[i] = new QComboBox(fraSize);
        cboUnits[i]->setObjectName(QStringLiteral("cboUnits_%1").arg(i));
        for (qint16 unit = 0; unit < 2; ++unit)
            cboUnits[i]->addItem(GetSizeUnitName(unit));
        cboUnits[i]->setCurrentIndex(0);
        grid->addWidget(buddyLabel(labels[i], txtSize[i], fraSize), i, 0);
        grid->addWidget(txtSize[i], i, 1);
        grid->addWidget(updSize[i], i, 2);
        grid->addWidget(cboUnits[i], i, 3);
    }
    chkAspect = new QCheckBox(QStringLiteral("Maintain A&spect Ratio"), fraSize);
    chkAspect->setObjectName(QStringLiteral("chkAspect"));
    chkAspect->setChecked(true);
    cmdReset = new QPushButton(QStringLiteral("&Reset"), fraSize);
    cmdReset->setObjectName(QStringLiteral("cmdReset"));
    cmdReset->setEnabled(false);
    grid->addWidget(chkAspect, 2, 0, 1, 3);
    grid->addWidget(cmdReset, 2, 3);
    return fraSize;
}

QGroupBox* frmElementImage::makeLayoutFrame() {
    fraLayout = new QGroupBox(QStringLiteral("Layout"));
    fraLayout->setObjectName(QStringLiteral("fraLayout"));
    auto* grid = new QGridLayout(fraLayout);
    const QString labels[3] = {QStringLiteral("H&orizontal Spacing:"), QStringLiteral("&Vertical Spacing:"),
                               QStringLiteral("&Border Thickness:")};
    for (int i = 0; i < 3; ++i) {
        txtLayout[i] = numberBox(QStringLiteral("txtLayout_%1").arg(i), 3, fraLayout);
        txtLayout[i]->setText(QStringLiteral("0"));
        updLayout[i] = new UpDown(txtLayout[i], 0, 100, fraLayout);
        grid->addWidget(buddyLabel(labels[i], txtLayout[i], fraLayout), i, 0);
        grid->addWidget(txtLayout[i], i, 1);
        grid->addWidget(updLayout[i], i, 2);
    }
    cboAlignment = new QComboBox(fraLayout);
    cboAlignment->setObjectName(QStringLiteral("cboAlignment"));
    for (qint16 align = 0; align <= 10; ++align)
        cboAlignment->addItem(TamselEditor::GetImageAlignName(align));
    cboAlignment->setCurrentIndex(0);
    grid->addWidget(buddyLabel(QStringLiteral("&Alignment:"), cboAlignment, fraLayout), 3, 0);
    grid->addWidget(cboAlignment, 3, 1, 1, 2);
    return fraLayout;
}

QGroupBox* frmElementImage::makePreviewFrame() {
    fraPreview[0] = new QGroupBox(QStringLiteral(" Preview "));
    fraPreview[0]->setObjectName(QStringLiteral("fraPreview_0"));
    // It shows the picture chosen, wherever it lies, before it is brought into the media folder.
    wbImage = new Platform::Html::Browser(fraPreview[0], Platform::Html::Engine::PageKind::Picture);
    wbImage->setObjectName(QStringLiteral("wbImage"));
    wbImage->setFixedSize(240, 180);
    auto* layout = new QGridLayout(fraPreview[0]);
    layout->addWidget(wbImage, 0, 0, 1, 2);
    const QString facts[3] = {QStringLiteral("File Size:"), QStringLiteral("Colors:"),
                              QStringLiteral("Size:")};
    for (int i = 0; i < 3; ++i) {
        lblInfoVal[i] = new QLabel(QStringLiteral("na"), fraPreview[0]);
        lblInfoVal[i]->setObjectName(QStringLiteral("lblInfoVal_%1").arg(i));
        layout->addWidget(new QLabel(facts[i], fraPreview[0]), i + 1, 0);
        layout->addWidget(lblInfoVal[i], i + 1, 1);
    }
    return fraPreview[0];
}

void frmElementImage::SetupForTool(TamselCore::ToolId tool) {
    m_video = tool == TamselCore::Tool::InsertVideo;
    setWindowTitle(m_video ? QStringLiteral("Video Properties") : QStringLiteral("Image Properties"));
    fraPreview[0]->setVisible(!m_video);
    fraPreview[1]->setVisible(m_video);
    if (!m_video)
        return;
    lblAdvanced->hide();
    chkMouseOver->hide();
    fraThumbnails->hide();
    tabMain->setTabVisible(1, false);
    tabMain->setTabVisible(2, false);
    makeVideoFrame();
}

void frmElementImage::tabMain_Click(int index) {
    if (index == 1 || index == 2) {
        if (extensions().showSourcePage)
            extensions().showSourcePage(*this, index);
        else
            showSourcePage(index);
    }
    fraThumbnails->setVisible(index == 1 || index == 2);
}

void frmElementImage::PreviewVideo() {
    if (extensions().previewVideo)
        extensions().previewVideo(*this);
    else
        previewVideoFrame();
}

void frmElementImage::SetMouseOverProperties(const Platform::Html::ElementPtr& element) {
    m_mouseOverElement = element;
    if (extensions().setMouseOverProperties)
        extensions().setMouseOverProperties(*this, element);
    else
        setUpMouseOver(element);
}

void frmElementImage::RemoveMouseOver(const Platform::Html::ElementPtr& element) {
    if (extensions().removeMouseOver)
        extensions().removeMouseOver(*this, element);
    else
        takeMouseOverApart(element);
}

} // namespace TamselDialogs
