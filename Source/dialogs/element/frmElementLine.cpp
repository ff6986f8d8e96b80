/*
 * Edits a horizontal rule's alignment, colour, shading, width and thickness. The constructor sets
 * defaults, FillFrom replaces them with an existing rule's attributes, and HTML() or
 * RewriteElement turns the controls into a new tag or into attribute changes. Those two apply the
 * same rules separately, so a change to one belongs in the other. Colour and shading exclude each
 * other, which chkApplyColor_Click enforces, and m_colorTag holds the colour text for both the
 * swatch and the output.
 */
#include "frmElementLine.h"

#include "dialogs/common/DialogControls.h"
#include "dialogs/common/HtmlValues.h"
#include "dialogs/common/UpDown.h"

#include "Platform/Html/Element.h"
#include "core/HelpTopics.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace TamselDialogs {

namespace {

// Entry 0 stands for no alignment; the other entries are written exactly as they read here, so the
// texts double as attribute values.
const char* const kAlignments[] = {"Default", "left", "center", "right"};
// The position matters: entry 1 is taken as per cent and entry 0 as pixels.
const char* const kWidthUnits[] = {"pixels", "% of window"};

} // namespace

frmElementLine::frmElementLine(ColorPick pickColor, QWidget* parent)
    : ElementDialog(parent), m_pickColor(std::move(pickColor)) {
    setWindowTitle(QStringLiteral("Line Properties"));
    SetHelpContextID(TamselCore::HelpTopic::Line);

    auto* tabMain = new QTabWidget(this);
    auto* general = new QWidget(tabMain);
    tabMain->addTab(general, QStringLiteral("General"));

    auto* fraLayout = new QGroupBox(QStringLiteral("Layout"), general);
    auto* layoutGrid = new QGridLayout(fraLayout);
    cboAlignment = new QComboBox(fraLayout);
    for (const char* name : kAlignments)
        cboAlignment->addItem(QString::fromLatin1(name));
    auto* lblLayout = new QLabel(QStringLiteral("&Alignment:"), fraLayout);
    lblLayout->setBuddy(cboAlignment);
    chkApplyColor = new QCheckBox(QStringLiteral("Apply &Color"), fraLayout);
    optColor = new QPushButton(fraLayout);
    optColor->setObjectName(QStringLiteral("optColor"));
    optColor->setFixedSize(40, 22);
    chkShade = new QCheckBox(QStringLiteral("3D &Shading"), fraLayout);
    layoutGrid->addWidget(lblLayout, 0, 0);
    layoutGrid->addWidget(cboAlignment, 0, 1, 1, 2);
    layoutGrid->addWidget(chkApplyColor, 1, 0);
    layoutGrid->addWidget(optColor, 1, 1);
    layoutGrid->addWidget(chkShade, 2, 0, 1, 3);

    auto* fraSize = new QGroupBox(QStringLiteral("Size"), general);
    auto* sizeGrid = new QGridLayout(fraSize);
    const char* const labels[] = {"&Width:", "&Thickness:"};
    // Upper limits of width and thickness; unitsChanged below sets the width limit again to suit
    // the unit.
    const int maxima[] = {999, 99};
    for (int i = 0; i < 2; ++i) {
        txtSize[i] = new QLineEdit(fraSize);
        MakeNumberBox(txtSize[i], 3);
        updSize[i] = new UpDown(txtSize[i], 1, maxima[i], fraSize);
        auto* label = new QLabel(QString::fromLatin1(labels[i]), fraSize);
        label->setBuddy(txtSize[i]);
        sizeGrid->addWidget(label, i, 0);
        sizeGrid->addWidget(txtSize[i], i, 1);
        sizeGrid->addWidget(updSize[i], i, 2);
    }
    cboUnits = new QComboBox(fraSize);
    for (const char* unit : kWidthUnits)
        cboUnits->addItem(QString::fromLatin1(unit));
    sizeGrid->addWidget(cboUnits, 0, 3);
    sizeGrid->addWidget(new QLabel(QStringLiteral("pixels"), fraSize), 1, 3);

    auto* generalLayout = new QVBoxLayout(general);
    generalLayout->addWidget(fraLayout);
    generalLayout->addWidget(fraSize);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabMain);
    layout->addLayout(makeButtonRow());

    txtSize[0]->setText(QStringLiteral("100"));
    txtSize[1]->setText(QStringLiteral("3"));
    cboUnits->setCurrentIndex(1);
    // A width in per cent of the window goes up to 100.
    const auto unitsChanged = [this] { updSize[0]->setRange(1, cboUnits->currentIndex() == 1 ? 100 : 999); };
    // The unit was set before the connection exists, so the first range is applied by hand: 1 to
    // 100 for per cent.
    unitsChanged();
    connect(cboUnits, &QComboBox::currentIndexChanged, this, unitsChanged);
    connect(chkApplyColor, &QCheckBox::toggled, this, [this] { chkApplyColor_Click(); });
    connect(optColor, &QPushButton::clicked, this, [this] { optColor_Click(); });
    // The box starts unticked and has sent no toggled signal, so this call disables the colour
    // button and enables shading.
    chkApplyColor_Click();
    setFixedSize(sizeHint());
}

void frmElementLine::chkApplyColor_Click() {
    const bool colored = chkApplyColor->isChecked();
    // Unticking forgets the colour; after ticking again it stays empty until one is picked or
    // filled in.
    if (!colored)
        setSwatch(QString());
    optColor->setEnabled(colored);
    chkShade->setEnabled(!colored);
    // Shading is cleared on both changes, so turning colour on and off again leaves it unticked.
    chkShade->setChecked(false);
}

void frmElementLine::optColor_Click() {
    // Calling an empty std::function throws, so a dialog built without a picker ignores the click.
    if (!chkApplyColor->isChecked() || !m_pickColor)
        return;
    QString name;
    QString value;
    m_pickColor(QStringLiteral("Table Background Color"), name, value);
    // The name wins over the value: "red" with "#ff0000" stores "red". With no value the previous
    // colour stays.
    if (!value.isEmpty())
        setSwatch(name.isEmpty() ? value : name);
}

void frmElementLine::setSwatch(const QString& colorText) {
    m_colorTag = colorText;
    optColor->setStyleSheet(colorText.isEmpty() ? QString()
                                                : QStringLiteral("background-color: %1;").arg(colorText));
}

void frmElementLine::FillFrom(const Platform::Html::ElementPtr& element) {
    const QString align = element->getAttribute(QStringLiteral("align")).value_or(QString());
    SelectEntryByText(cboAlignment, align);
    const QString color = element->getAttribute(QStringLiteral("color")).value_or(QString());
    if (!color.isEmpty()) {
        chkApplyColor->setChecked(true);
        setSwatch(color);
    }
    // Shading is read just for a line without a colour, since chkApplyColor_Click has disabled the
    // box otherwise. The attribute's presence counts, whatever its value: no noshade means ticked.
    if (!chkApplyColor->isChecked())
        chkShade->setChecked(!element->getAttribute(QStringLiteral("noshade")).has_value());
    const QString width = element->getAttribute(QStringLiteral("width")).value_or(QString());
    // "50%" gives 50 with the per cent unit, "200" gives 200 with pixels. With no width the box is
    // emptied and the unit stays.
    if (width.endsWith(QLatin1Char('%'))) {
        txtSize[0]->setText(width.chopped(1));
        cboUnits->setCurrentIndex(1);
    } else if (!width.isEmpty()) {
        txtSize[0]->setText(width);
        cboUnits->setCurrentIndex(0);
    } else {
        txtSize[0]->clear();
    }
    txtSize[1]->setText(element->getAttribute(QStringLiteral("size")).value_or(QString()));
}

QString frmElementLine::widthText() const {
    const QString width = txtSize[0]->text();
    // An empty width stays empty, so that no lone "%" is written.
    if (width.isEmpty())
        return width;
    return cboUnits->currentIndex() == 1 ? width + QLatin1Char('%') : width;
}

QString frmElementLine::HTML() const {
    const QString align = cboAlignment->currentIndex() >= 1 ? cboAlignment->currentText() : QString();
    const QString color = chkApplyColor->isChecked() ? m_colorTag : QString();
    // A disabled box means a colour is applied, and noshade is then left out although the box is
    // unticked.
    const bool noShade = chkShade->isEnabled() && !chkShade->isChecked();
    return QStringLiteral("<HR") + AttributePart(QStringLiteral("align"), align) +
           AttributePart(QStringLiteral("color"), color) +
           (noShade ? QStringLiteral(" noshade") : QString()) +
           AttributePart(QStringLiteral("width"), widthText()) +
           AttributePart(QStringLiteral("size"), txtSize[1]->text()) + QStringLiteral(">\r\n");
}

bool frmElementLine::RewriteElement(const Platform::Html::ElementPtr& element) {
    if (!element)
        return true;
    const auto setOrRemove = [&](const QString& name, const QString& value) {
        // Clearing a control takes the attribute off the element instead of leaving it there
        // empty.
        if (value.isEmpty())
            element->removeAttribute(name);
        else
            element->setAttribute(name, value);
    };
    setOrRemove(QStringLiteral("align"),
                cboAlignment->currentIndex() >= 1 ? cboAlignment->currentText() : QString());
    setOrRemove(QStringLiteral("color"), chkApplyColor->isChecked() ? m_colorTag : QString());
    // noshade is a flag that works by being present, so its value is empty.
    if (chkShade->isEnabled() && !chkShade->isChecked())
        element->setAttribute(QStringLiteral("noshade"), QString());
    else
        element->removeAttribute(QStringLiteral("noshade"));
    setOrRemove(QStringLiteral("width"), widthText());
    setOrRemove(QStringLiteral("size"), txtSize[1]->text());
    return true;
}

} // namespace TamselDialogs
