/*
 * Builds the dialog's controls in code, fills its three pages with swatches and keeps the current
 * selection as a value and a name. The constructor gives each page one swatch; PreparePages and
 * then BuildPage add the rest from the palettes. Clicks go through swatch_Click, which moves the
 * page's frame and records the selection. On the custom page the scroll bars hold the colour being
 * mixed: selecting a swatch loads them, and Apply writes their result back. The pages share one
 * selection, so the last click wins whichever page is shown, while each page remembers its own
 * selected index.
 */
#include "frmColorPicker.h"

#include "Color.h"
#include "Colors.h"
#include "OutlineShape.h"
#include "Platform/Twips.h"
#include "Platform/Ui/HelpKey.h"
#include "Platform/Ui/HelpViewer.h"
#include "Platform/Ui/ModalDialogs.h"
#include "Swatch.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTabBar>
#include <QUrl>

namespace cvColor {

namespace {

const QString kProductName = QStringLiteral("Corvana Tamsel");
const QColor kOutlineGrey(128, 128, 128);
const QColor kOutlineWhite(255, 255, 255);

// Swatch grid, in twips: 16 swatches a row from the origin of swatch 0.
constexpr int kSwatchLeft = 120;
constexpr int kSwatchTop = 840;
constexpr int kSwatchSize = 255;
constexpr int kSwatchStep = 320;
constexpr int kSwatchesPerRow = 16;
// The frame starts 16 twips before the swatch and ends 29 after it (300 - 16 - 255), which fits
// into the 65-twip gap between swatches.
constexpr int kFocusSize = 300;
constexpr int kFocusOffset = 16;
constexpr int kNameBoxBelowLastRow = 640;

// A function-local static is constructed on first use, so the path can be set before any dialog
// exists, and all dialogs share it.
QString& libraryHelpFile() {
    static QString helpFile;
    return helpFile;
}

int px(int twips) {
    return Platform::Twips::toPixels(twips);
}

void place(QWidget* widget, int left, int top, int width, int height) {
    widget->setGeometry(px(left), px(top), px(width), px(height));
}

// Index 17 is column 1 of row 1: left 120 + 320 = 440, and swatchTop gives 840 + 320 = 1160.
int swatchLeft(int index) {
    return kSwatchLeft + (index % kSwatchesPerRow) * kSwatchStep;
}

int swatchTop(int index) {
    return kSwatchTop + (index / kSwatchesPerRow) * kSwatchStep;
}

// The padding matters because the colour code is joined from three results: 10 must give "0A", not
// "A", to keep six digits.
QString twoHexDigits(int value) {
    return QString::number(value, 16).toUpper().rightJustified(2, QLatin1Char('0'));
}

} // namespace

frmColorPicker::frmColorPicker(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmColorPicker"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(px(5775), px(6735));
    // Must come first, since the lines below use the controls. The scroll bars start at 0 and emit
    // no valueChanged for it, so the handler is called directly; otherwise the component labels
    // would keep their initial "0" instead of "00".
    createControls();
    // Dialog created: the mixer shows black, and names are taken along.
    for (int i = 0; i < 3; ++i)
        scrCustomColor_Change(i);
    chkColorName->setChecked(true);
}

// The controls are raw pointers owned by their Qt parent widgets, which delete them with the
// dialog.
frmColorPicker::~frmColorPicker() = default;

QString frmColorPicker::HelpFile() {
    return libraryHelpFile();
}

void frmColorPicker::setHelpFile(const QString& helpFile) {
    libraryHelpFile() = helpFile;
}

// ---- controls ----------------------------------------------------------------------------------

void frmColorPicker::createControls() {
    auto* tabFrame = new QFrame(this);
    tabFrame->setFrameShape(QFrame::StyledPanel);
    place(tabFrame, 120, 240, 5535, 5895);

    tabMain = new QTabBar(this);
    tabMain->setObjectName(QStringLiteral("tabMain"));
    tabMain->addTab(QStringLiteral("Safety Colors"));
    tabMain->addTab(QStringLiteral("Named Colors"));
    tabMain->addTab(QStringLiteral("Custom Colors"));
    tabMain->setGeometry(px(120), px(240), px(5535), tabMain->sizeHint().height());
    // Connected only after the tabs are added: the first addTab makes a tab current, and
    // tabMain_Click would then call hide on pages that do not exist yet.
    connect(tabMain, &QTabBar::currentChanged, this, [this] { tabMain_Click(); });

    for (int p = Safety; p <= Custom; ++p)
        createPage(static_cast<Page>(p));
    // Needs the custom page, which is the parent of the mixer's group box.
    createMixer();

    const char* const captions[] = {"OK", "Cancel"};
    for (int i = 0; i < 2; ++i) {
        cmdProcess[i] = new QPushButton(QString::fromLatin1(captions[i]), this);
        cmdProcess[i]->setObjectName(QStringLiteral("cmdProcess%1").arg(i));
        place(cmdProcess[i], 2160 + i * 1200, 6240, 1095, 375);
        connect(cmdProcess[i], &QPushButton::clicked, this, [this, i] { cmdProcess_Click(i); });
    }
    cmdProcess[0]->setDefault(true);
    cmdHelp = new QPushButton(QStringLiteral("Help"), this);
    cmdHelp->setObjectName(QStringLiteral("cmdHelp"));
    place(cmdHelp, 4560, 6240, 1095, 375);
    connect(cmdHelp, &QPushButton::clicked, this, [this] { cmdHelp_Click(); });
    Platform::Ui::SetHelpKey(this, [this] { cmdHelp_Click(); });

    // Every widget in this chain must already exist, so it stays after all creation steps. It runs
    // across the pages; Qt skips the controls of hidden ones.
    setTabOrder(tabMain, chkColorName);
    setTabOrder(chkColorName, scrCustomColor[0]);
    setTabOrder(scrCustomColor[0], scrCustomColor[1]);
    setTabOrder(scrCustomColor[1], scrCustomColor[2]);
    setTabOrder(scrCustomColor[2], cmdApply);
    setTabOrder(cmdApply, cmdProcess[0]);
    setTabOrder(cmdProcess[0], cmdProcess[1]);
    setTabOrder(cmdProcess[1], cmdHelp);
    tabMain->setFocus();
}

void frmColorPicker::createPage(Page page) {
    QWidget* box = new QWidget(this);
    box->setObjectName(QStringLiteral("picSwatch%1").arg(page));
    picSwatch[page] = box;
    place(box, 240, 720, 5295, 5295);
    box->setVisible(page == Safety);

    lblDesc[page] = new QLabel(QStringLiteral("description"), box);
    lblDesc[page]->setObjectName(QStringLiteral("lblDesc%1").arg(page));
    lblDesc[page]->setWordWrap(true);
    lblDesc[page]->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    place(lblDesc[page], 120, 120, 5055, 495);

    // Swatch 0 is made before the focus frame, which is why addSwatch tests shpFocus for null.
    // BuildPage later reuses this swatch for the first palette entry.
    addSwatch(page, 0);

    shpFocus[page] = new OutlineShape(box, Qt::black, Qt::DotLine);
    shpFocus[page]->setObjectName(QStringLiteral("shpFocus%1").arg(page));
    placeFocus(page, 0);

    if (page == Named) {
        chkColorName = new QCheckBox(QStringLiteral("Use Color &Name"), box);
        chkColorName->setObjectName(QStringLiteral("chkColorName"));
        place(chkColorName, 120, 1440, 1455, 255);
        // The caption may need more room than the placed width, depending on font and style; the
        // box grows to fit but never shrinks.
        chkColorName->resize(qMax(chkColorName->width(), chkColorName->sizeHint().width()),
                             chkColorName->height());
        connect(chkColorName, &QCheckBox::toggled, this, [this] { chkColorName_Click(); });
    }
}

void frmColorPicker::createMixer() {
    fraColorMixer = new QGroupBox(QStringLiteral("Color Mixer"), picSwatch[Custom]);
    fraColorMixer->setObjectName(QStringLiteral("fraColorMixer"));
    place(fraColorMixer, 0, 3240, 5295, 2055);

    lblCustomColor = new QLabel(fraColorMixer);
    lblCustomColor->setObjectName(QStringLiteral("lblCustomColor"));
    lblCustomColor->setAutoFillBackground(true);
    lblCustomColor->setFrameShape(QFrame::Box);
    place(lblCustomColor, 120, 360, 1095, 1095);

    const char* const names[] = {"&Red:", "&Green:", "&Blue:"};
    for (int i = 0; i < 3; ++i) {
        const int top = 360 + i * 360;
        scrCustomColor[i] = new QScrollBar(Qt::Horizontal, fraColorMixer);
        scrCustomColor[i]->setObjectName(QStringLiteral("scrCustomColor%1").arg(i));
        // This range keeps each component within one byte, and so within the two digits that the
        // colour code reserves for it.
        scrCustomColor[i]->setRange(0, 255);
        scrCustomColor[i]->setSingleStep(1);
        scrCustomColor[i]->setPageStep(10);
        place(scrCustomColor[i], 2400, top, 2295, 255);
        connect(scrCustomColor[i], &QScrollBar::valueChanged, this, [this, i] { scrCustomColor_Change(i); });

        lblColorName[i] = new QLabel(QString::fromLatin1(names[i]), fraColorMixer);
        lblColorName[i]->setObjectName(QStringLiteral("lblColorName%1").arg(i));
        lblColorName[i]->setBuddy(scrCustomColor[i]);
        place(lblColorName[i], 1560, top + 30, 800, 195 + 60);

        lblColor[i] = new QLabel(QStringLiteral("0"), fraColorMixer);
        lblColor[i]->setObjectName(QStringLiteral("lblColor%1").arg(i));
        place(lblColor[i], 4800, top + 30, 400, 255);
    }

    lblColorCode = new QLabel(QStringLiteral("000000"), fraColorMixer);
    lblColorCode->setObjectName(QStringLiteral("lblColorCode"));
    place(lblColorCode, 360, 1560, 1200, 375);

    cmdApply = new QPushButton(QStringLiteral("&Apply to Selected Swatch"), fraColorMixer);
    cmdApply->setObjectName(QStringLiteral("cmdApply"));
    // Otherwise Apply would take over as the dialog's default button while it has the focus, and
    // Return would no longer mean OK.
    cmdApply->setAutoDefault(false);
    place(cmdApply, 2520, 1560, 2055, 375);
    // A wider caption grows the button to the left, keeping its right edge.
    const int applyWidth = qMax(cmdApply->width(), cmdApply->sizeHint().width());
    // QRect::right() is x + width - 1, hence the + 1. With x 100, width 50 and a needed width of
    // 60, the new x is 149 + 1 - 60 = 90, and the right edge stays at 149.
    cmdApply->setGeometry(cmdApply->geometry().right() + 1 - applyWidth, cmdApply->y(), applyWidth,
                          cmdApply->height());
    connect(cmdApply, &QPushButton::clicked, this, [this] { cmdApply_Click(); });
}

// Returns the list itself, not a copy, because addSwatch appends through it.
QList<Swatch*>& frmColorPicker::Swatches(Page page) {
    return page == Safety ? lblSwatchSafety : page == Named ? lblSwatchNamed : lblSwatchCustom;
}

QList<OutlineShape*>& frmColorPicker::Outlines(Page page) {
    return page == Safety ? shpOutlineSafety : page == Named ? shpOutlineNamed : shpOutlineCustom;
}

// The index must equal the current length of the page's lists: it sets the grid position, is sent
// with each click, and is then used by swatch_Click to look up both the swatch and its outline.
Swatch* frmColorPicker::addSwatch(Page page, int index) {
    static const char* const groups[] = {"Safety", "Named", "Custom"};
    auto* swatch = new Swatch(index, picSwatch[page]);
    swatch->setObjectName(QStringLiteral("lblSwatch%1%2").arg(QLatin1String(groups[page])).arg(index));
    place(swatch, swatchLeft(index), swatchTop(index), kSwatchSize, kSwatchSize);
    connect(swatch, &Swatch::clicked, this, [this, page](int i) { swatch_Click(page, i); });
    Swatches(page).append(swatch);

    auto* outline = new OutlineShape(picSwatch[page], kOutlineGrey);
    outline->setObjectName(QStringLiteral("shpOutline%1%2").arg(QLatin1String(groups[page])).arg(index));
    place(outline, swatchLeft(index), swatchTop(index), kSwatchSize, kSwatchSize);
    Outlines(page).append(outline);

    // Qt keeps a child added to an already visible parent hidden until it is shown explicitly.
    swatch->show();
    outline->show();
    // Stacking runs from swatch to outline to focus frame, so a new swatch cannot cover the frame.
    outline->raise();
    if (shpFocus[page])
        shpFocus[page]->raise();
    return swatch;
}

void frmColorPicker::placeFocus(Page page, int index) {
    place(shpFocus[page], swatchLeft(index) - kFocusOffset, swatchTop(index) - kFocusOffset, kFocusSize,
          kFocusSize);
    shpFocus[page]->raise();
}

// ---- page building -----------------------------------------------------------------------------

void frmColorPicker::PreparePages() {
    // Expects the first tab to be current, since the tab strip itself is not changed here.
    for (int p = Named; p <= Custom; ++p) {
        picSwatch[p]->move(picSwatch[Safety]->x(), picSwatch[p]->y());
        picSwatch[p]->hide();
    }
    picSwatch[Safety]->show();
}

// Expects a page that still holds only swatch 0, because the loop appends swatches 1 to count - 1
// without removing earlier ones.
void frmColorPicker::BuildPage(Page page, const Colors& palette, const QString& file) {
    m_pageFile[page] = file;
    lblDesc[page]->setText(palette.Description());
    const int count = palette.Count();
    // An empty palette still sets the file and the description, but leaves the page with its
    // single swatch, which has no code.
    if (count == 0)
        return;

    Swatch* first = Swatches(page).first();
    first->setBackColor(0xFFFFFF);
    Outlines(page).first()->raise();
    FillSwatch(first, palette);
    for (int k = 1; k < count; ++k)
        FillSwatch(addSwatch(page, k), palette);
    // With a single entry no addSwatch call follows, so the outline raised above would otherwise
    // stay over the frame.
    shpFocus[page]->raise();

    // The check box follows the last row. With 140 entries the last index, 139, is in row 8, whose
    // top is 840 + 8 * 320 = 3400, so the box goes to 4040 twips.
    if (page == Named)
        chkColorName->move(chkColorName->x(), px(swatchTop(count - 1) + kNameBoxBelowLastRow));
}

void frmColorPicker::FillSwatch(Swatch* swatch, const Colors& palette) {
    // Swatches count from 0, palette positions from 1.
    const auto entry = palette.Item(swatch->Index() + 1);
    if (!entry)
        return;
    const QString value = entry->Value();
    const std::optional<qint32> number = Color::ColorNumber(value);
    if (!number) {
        // A value that is no colour leaves a blank swatch that selects nothing.
        swatch->clearBackColor();
        swatch->setToolTip(QString());
        swatch->setCode(QString());
        return;
    }
    swatch->setBackColor(*number);
    // The tip is also where the name is kept: swatch_Click reads it back from between the
    // parentheses, so a change of this format must be matched there. An entry FF0000 named Red
    // gives "FF0000 (Red)".
    QString tip = value.toUpper();
    if (!entry->Name().isEmpty())
        tip += QStringLiteral(" (") + entry->Name() + QLatin1Char(')');
    swatch->setToolTip(tip);
    swatch->setCode(value);
}

void frmColorPicker::SelectSwatch(Page page, int index) {
    swatch_Click(page, index);
}

QString frmColorPicker::GetTextBetween(const QString& text) {
    const qsizetype open = text.indexOf(QLatin1Char('('));
    const qsizetype close = text.indexOf(QLatin1Char(')'));
    // A missing ")" gives -1 and is caught by the second test. In "FF0000 (Red)" the positions are
    // 7 and 11, so three characters are taken from position 8.
    if (open < 0 || close <= open)
        return QString();
    return text.mid(open + 1, close - open - 1);
}

// ---- handlers ----------------------------------------------------------------------------------

void frmColorPicker::tabMain_Click() {
    // Tab positions serve directly as Page values, so the tabs must be added in the order of the
    // enum. Changing the page leaves the selection alone: OK still returns the last swatch
    // clicked, even on a page now hidden.
    for (QWidget* page : picSwatch)
        page->hide();
    const int shown = tabMain->currentIndex();
    if (shown >= 0 && shown < 3)
        picSwatch[shown]->show();
}

void frmColorPicker::swatch_Click(Page page, int index) {
    const QList<Swatch*>& swatches = Swatches(page);
    const QList<OutlineShape*>& outlines = Outlines(page);
    if (index < 0 || index >= swatches.size())
        return;
    // The old outline turns grey before the new one turns white. In the reverse order, a second
    // click on the selected swatch would leave it grey.
    if (m_selectedIndex[page] < outlines.size())
        outlines[m_selectedIndex[page]]->setBorderColor(kOutlineGrey);
    m_selectedIndex[page] = index;
    placeFocus(page, index);
    outlines[index]->setBorderColor(kOutlineWhite);

    const Swatch* swatch = swatches[index];
    m_selectionValue = QStringLiteral("#") + swatch->Code();
    // Only named colours carry a name. When the box is unchecked there is nothing to clear:
    // unchecking has emptied the name, and no click sets it until the box is checked again.
    if (page != Named)
        m_selectionName.clear();
    else if (chkColorName->isChecked())
        m_selectionName = GetTextBetween(swatch->toolTip());

    if (page == Custom) {
        // A code that is no colour leaves the mixer as it was. Otherwise the bytes go to red,
        // green and blue in turn: 0x0080FF sets 255, 128 and 0, and each changed bar refreshes the
        // preview through scrCustomColor_Change.
        if (const auto number = Color::ColorNumber(swatch->Code())) {
            for (int i = 0; i < 3; ++i)
                scrCustomColor[i]->setValue((*number >> (i * 8)) & 0xFF);
        }
    }
}

void frmColorPicker::scrCustomColor_Change(int index) {
    // The label is updated first because the full code below is joined from the three labels: 255,
    // 128 and 0 give "FF8000".
    lblColor[index]->setText(twoHexDigits(scrCustomColor[index]->value()));
    QPalette colours = lblCustomColor->palette();
    colours.setColor(QPalette::Window, QColor(scrCustomColor[0]->value(), scrCustomColor[1]->value(),
                                              scrCustomColor[2]->value()));
    lblCustomColor->setPalette(colours);
    lblColorCode->setText(lblColor[0]->text() + lblColor[1]->text() + lblColor[2]->text());
}

void frmColorPicker::chkColorName_Click() {
    // Checking the box again does not bring the name back; the next click on a named swatch does.
    if (!chkColorName->isChecked())
        m_selectionName.clear();
}

void frmColorPicker::cmdApply_Click() {
    const int index = m_selectedIndex[Custom];
    if (index >= lblSwatchCustom.size())
        return;
    Swatch* swatch = lblSwatchCustom[index];
    const QString code = lblColorCode->text();
    const QColor mixed = lblCustomColor->palette().color(QPalette::Window);
    // The number has red lowest while the code text has red first: "FF8000" is packed as 0x0080FF.
    swatch->setBackColor(mixed.red() | (mixed.green() << 8) | (mixed.blue() << 16));
    swatch->setCode(code);
    swatch->setToolTip(code);
    // Must follow setCode. The click handler takes the selection from the swatch's code and loads
    // the mixer from it, so with the old code it would select the old colour and reset the scroll
    // bars.
    swatch_Click(Custom, index);
    // Set before the signal, so that a directly connected slot reading ApplyFlag already sees it.
    m_applyFlag = true;
    emit CustomColorApplied();
}

void frmColorPicker::cmdProcess_Click(int index) {
    // The selection is emptied before reject, so whoever is told that the dialog has finished
    // finds no colour.
    if (index == 1) {
        m_selectionValue.clear();
        m_selectionName.clear();
    }
    // A dialog that is kept and shown again then starts with the focus on the tab strip, not on
    // the button last used.
    tabMain->setFocus();
    if (index == 0)
        accept();
    else
        reject();
}

void frmColorPicker::cmdHelp_Click() {
    const QString helpFile = HelpFile();
    if (QFileInfo(helpFile).isFile()) {
        // The help viewer is tried first. If it reports no success, the topic's own page beside
        // the help file (10230.htm) is opened, or the help file itself when that page is missing.
        if (Platform::Ui::showHelp(HelpContextID, this))
            return;
        const QString topic =
            QFileInfo(helpFile).dir().filePath(QString::number(HelpContextID) + QStringLiteral(".htm"));
        QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(topic).isFile() ? topic : helpFile));
        return;
    }
    using namespace Platform::Ui;
    msgBox(kProductName + QStringLiteral(" cannot locate the help file.\r\n\r\nPlease re-install ") +
               kProductName + QStringLiteral(" to install the help files."),
           vbOKOnly | vbExclamation, kProductName, this);
}

void frmColorPicker::keyPressEvent(QKeyEvent* event) {
    // QDialog's own handling of Escape would call reject directly and leave the selection filled,
    // so the key is routed through the Cancel button's handler.
    if (event->key() == Qt::Key_Escape) {
        event->accept(); // Escape is Cancel
        cmdProcess_Click(1);
        return;
    }
    QDialog::keyPressEvent(event);
}

void frmColorPicker::closeEvent(QCloseEvent* event) {
    // Closing by the frame does not pass through cmdProcess_Click, so the selection strings keep
    // their content; this flag lets the owner tell such a close from Cancel. It is not reset when
    // the dialog is shown again.
    m_closedByFrame = true;
    QDialog::closeEvent(event);
}

} // namespace cvColor
