/*
 * Edits a marquee's text, size, movement and repeat count. Constructor defaults describe a new
 * marquee; FillFrom replaces them and remembers the text it read, so that RewriteElement can tell
 * whether the user changed it. HTML() builds a new element, RewriteElement sets the same
 * attributes on an existing one, and both take sizes from sizeText. The Continuously box governs
 * the repeat controls through chkContinuous_Click, which also rewrites the count, so the box has
 * to be set before the count.
 */
#include "frmElementMarquee.h"

#include "dialogs/common/DialogControls.h"
#include "dialogs/common/HtmlValues.h"
#include "dialogs/common/UpDown.h"

#include "FunctionLibrary/TextFunctions.h"
#include "Platform/Html/Element.h"
#include "core/HelpTopics.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QVBoxLayout>

namespace TamselDialogs {

namespace {

// FillFrom and sizeText go by position: entry 0 is pixels, entry 1 per cent.
const char* const kSizeUnits[] = {"pixels", "% of window"};

// A combo box selects the first entry it is given, so the order of the entries also fixes the
// initial choice, such as Scroll and Left. The parent owns the list.
QComboBox* makeList(QWidget* parent, std::initializer_list<const char*> entries) {
    auto* list = new QComboBox(parent);
    for (const char* entry : entries)
        list->addItem(QString::fromLatin1(entry));
    return list;
}

} // namespace

frmElementMarquee::frmElementMarquee(QWidget* parent) : ElementDialog(parent) {
    setWindowTitle(QStringLiteral("Marquee Properties"));
    SetHelpContextID(TamselCore::HelpTopic::Marquee);

    auto* tabMain = new QTabWidget(this);
    auto* general = new QWidget(tabMain);
    tabMain->addTab(general, QStringLiteral("General"));

    txtText = new QPlainTextEdit(general);
    txtText->setTabChangesFocus(true);
    txtText->setFixedHeight(60);

    auto* fraSize = new QGroupBox(QStringLiteral("Size"), general);
    auto* sizeGrid = new QGridLayout(fraSize);
    const char* const sizeLabels[] = {"&Width:", "&Height:"};
    // Index 0 is the width and 1 the height in txtSize, udSize and cboUnits; FillFrom and HTML()
    // count on it.
    for (int i = 0; i < 2; ++i) {
        txtSize[i] = new QLineEdit(fraSize);
        MakeNumberBox(txtSize[i], 4);
        udSize[i] = new UpDown(txtSize[i], 0, 999, fraSize);
        cboUnits[i] = makeList(fraSize, {kSizeUnits[0], kSizeUnits[1]});
        sizeGrid->addWidget(MakeBuddyLabel(sizeLabels[i], txtSize[i], fraSize), i, 0);
        sizeGrid->addWidget(txtSize[i], i, 1);
        sizeGrid->addWidget(udSize[i], i, 2);
        sizeGrid->addWidget(cboUnits[i], i, 3);
    }

    auto* fraMovement = new QGroupBox(QStringLiteral("Movement"), general);
    auto* movementGrid = new QGridLayout(fraMovement);
    // These texts are also the attribute values, written as they stand by HTML() and
    // RewriteElement.
    cboBehavior = makeList(fraMovement, {"Scroll", "Slide", "Alternate"});
    cboDirection = makeList(fraMovement, {"Left", "Right", "Up", "Down"});
    movementGrid->addWidget(MakeBuddyLabel("&Behavior:", cboBehavior, fraMovement), 0, 0);
    movementGrid->addWidget(cboBehavior, 0, 1, 1, 3);
    movementGrid->addWidget(MakeBuddyLabel("&Direction:", cboDirection, fraMovement), 1, 0);
    movementGrid->addWidget(cboDirection, 1, 1, 1, 3);
    const char* const movementLabels[] = {"&Delay:", "&Amount:"};
    for (int i = 0; i < 2; ++i) {
        txtMovement[i] = new QLineEdit(fraMovement);
        MakeNumberBox(txtMovement[i], 3);
        updMovement[i] = new UpDown(txtMovement[i], 1, 100, fraMovement);
        movementGrid->addWidget(MakeBuddyLabel(movementLabels[i], txtMovement[i], fraMovement), 2 + i, 0);
        movementGrid->addWidget(txtMovement[i], 2 + i, 1);
        movementGrid->addWidget(updMovement[i], 2 + i, 2);
    }
    movementGrid->addWidget(new QLabel(QStringLiteral("milliseconds"), fraMovement), 2, 3);

    auto* fraRepeat = new QGroupBox(QStringLiteral("Repeat"), general);
    auto* repeatRow = new QHBoxLayout(fraRepeat);
    chkContinuous = new QCheckBox(QStringLiteral("&Continuously"), fraRepeat);
    txtRepeat = new QLineEdit(fraRepeat);
    MakeNumberBox(txtRepeat, 2);
    updRepeat = new UpDown(txtRepeat, 1, 99, fraRepeat);
    lblRepeat = new QLabel(QStringLiteral("times"), fraRepeat);
    repeatRow->addWidget(chkContinuous);
    repeatRow->addWidget(txtRepeat);
    repeatRow->addWidget(updRepeat);
    repeatRow->addWidget(lblRepeat);

    auto* generalLayout = new QVBoxLayout(general);
    generalLayout->addWidget(MakeBuddyLabel("&Text:", txtText, general));
    generalLayout->addWidget(txtText);
    generalLayout->addWidget(fraSize);
    generalLayout->addWidget(fraMovement);
    generalLayout->addWidget(fraRepeat);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabMain);
    layout->addLayout(makeButtonRow());

    txtSize[0]->setText(QStringLiteral("100"));
    cboUnits[0]->setCurrentIndex(1);
    txtSize[1]->setText(QStringLiteral("20"));
    cboUnits[1]->setCurrentIndex(0);
    txtMovement[0]->setText(QStringLiteral("90"));
    txtMovement[1]->setText(QStringLiteral("5"));
    connect(chkContinuous, &QCheckBox::toggled, this, [this] { chkContinuous_Click(); });
    // Connected first, so that this tick runs chkContinuous_Click, which empties and disables the
    // count. toggled is sent on a real change, and a new box is unticked.
    chkContinuous->setChecked(true);
    txtText->setFocus();
    setFixedSize(sizeHint());
}

void frmElementMarquee::chkContinuous_Click() {
    const bool repeatCount = !chkContinuous->isChecked();
    txtRepeat->setEnabled(repeatCount);
    // Unticking offers 10 and not an earlier count; ticking empties the box.
    txtRepeat->setText(repeatCount ? QStringLiteral("10") : QString());
    updRepeat->setEnabled(repeatCount);
    lblRepeat->setEnabled(repeatCount);
}

// Needs a non-null element, as it is read without a check.
void frmElementMarquee::FillFrom(const Platform::Html::ElementPtr& element) {
    const auto attribute = [&](const char* name) {
        return element->getAttribute(QString::fromLatin1(name)).value_or(QString());
    };
    // Kept for the comparison in RewriteElement; innerText holds the words without the markup of
    // nested elements.
    m_filledText = element->innerText();
    m_filled = true;
    txtText->setPlainText(m_filledText);
    SelectEntryByText(cboBehavior, attribute("behavior"));
    SelectEntryByText(cboDirection, attribute("direction"));
    txtMovement[0]->setText(attribute("scrolldelay"));
    txtMovement[1]->setText(attribute("scrollamount"));
    const char* const sizes[] = {"width", "height"};
    for (int i = 0; i < 2; ++i) {
        const QString value = attribute(sizes[i]);
        // "75%" gives 75 with the per cent unit, "300" gives 300 with pixels. A missing size puts
        // 100 in the box and leaves the unit alone.
        if (value.endsWith(QLatin1Char('%'))) {
            txtSize[i]->setText(value.chopped(1));
            cboUnits[i]->setCurrentIndex(1);
        } else if (!value.isEmpty()) {
            txtSize[i]->setText(value);
            cboUnits[i]->setCurrentIndex(0);
        } else {
            txtSize[i]->setText(QStringLiteral("100"));
        }
    }
    // A marquee without a loop count scrolls endlessly.
    const QString loop = attribute("loop").trimmed();
    // -1 is also what RewriteElement writes for an endless marquee, so it reads back as ticked.
    if (loop.isEmpty() || loop == QStringLiteral("-1")) {
        chkContinuous->setChecked(true);
    } else {
        chkContinuous->setChecked(false);
        // Must follow the untick, whose handler puts 10 in the box: with a loop of 3 the text goes
        // from empty to 10 to 3. Set earlier, the 3 would be overwritten.
        txtRepeat->setText(loop);
    }
}

QString frmElementMarquee::sizeText(int index) const {
    const QString size = txtSize[index]->text();
    // An empty box gives an empty text and not a lone "%".
    if (size.isEmpty())
        return size;
    return cboUnits[index]->currentIndex() == 1 ? size + QLatin1Char('%') : size;
}

QString frmElementMarquee::HTML() const {
    // Continuous gives an empty loop here but -1 in RewriteElement; FillFrom reads either as
    // endless.
    const QString loop = chkContinuous->isChecked() ? QString() : txtRepeat->text();
    // The box holds plain text, so it is escaped before it goes between the tags; RewriteElement
    // has no such step because setInnerText takes plain text.
    return QStringLiteral("<MARQUEE") +
           AttributePart(QStringLiteral("behavior"), cboBehavior->currentText()) +
           AttributePart(QStringLiteral("direction"), cboDirection->currentText()) +
           AttributePart(QStringLiteral("scrolldelay"), txtMovement[0]->text()) +
           AttributePart(QStringLiteral("scrollamount"), txtMovement[1]->text()) +
           AttributePart(QStringLiteral("width"), sizeText(0)) +
           AttributePart(QStringLiteral("height"), sizeText(1)) +
           AttributePart(QStringLiteral("loop"), loop) + QLatin1Char('>') +
           EscapeHtmlText(txtText->toPlainText()) + QStringLiteral("</MARQUEE>\r\n");
}

bool frmElementMarquee::RewriteElement(const Platform::Html::ElementPtr& element) {
    if (!element)
        return true;
    const QString text = txtText->toPlainText();
    // setInnerText replaces nested elements with plain text, so unchanged text is not written
    // back. A marquee holding a bold "Sale" reads as "Sale" and keeps its bold while just the size
    // changes. Without an earlier FillFrom there is nothing to compare with, and the text is
    // written.
    if (!m_filled || text != m_filledText)
        element->setInnerText(text);
    element->setAttribute(QStringLiteral("behavior"), cboBehavior->currentText());
    element->setAttribute(QStringLiteral("direction"), cboDirection->currentText());
    element->setAttribute(QStringLiteral("scrolldelay"), txtMovement[0]->text());
    element->setAttribute(QStringLiteral("scrollamount"), txtMovement[1]->text());
    element->setAttribute(QStringLiteral("width"), sizeText(0));
    element->setAttribute(QStringLiteral("height"), sizeText(1));
    // Writing -1 replaces a former count, such as 3, that would otherwise stay on the element.
    element->setAttribute(QStringLiteral("loop"),
                          chkContinuous->isChecked() ? QStringLiteral("-1") : txtRepeat->text());
    return true;
}

} // namespace TamselDialogs
