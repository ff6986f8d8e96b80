/*
 * Edits a table or one of its cells with a single set of controls, which start out arranged for a
 * table. For an existing element FillFrom loads the attributes, and switches to the cell
 * arrangement for anything but a TABLE. Commit then either inserts a new table from the controls
 * or hands the selected element to RewriteElement, depending on the dialog mode. Colours live in
 * m_colorTags and the image path in the Tag property of txtSource; the visible swatches and path
 * text are just views of them. m_imageChanged records whether the background has to be written
 * back at all.
 */
#include "frmElementTable.h"

#include "dialogs/common/DialogControls.h"
#include "dialogs/common/DialogLists.h"
#include "dialogs/common/ElementAttributes.h"
#include "dialogs/common/HtmlValues.h"
#include "dialogs/common/UpDown.h"
#include "frmSource.h"

#include "FunctionLibrary/ControlFunctions.h"
#include "FunctionLibrary/PathFunctions.h"
#include "FunctionLibrary/TextFunctions.h"
#include "Platform/Html/EditCommands.h"
#include "Platform/Html/Element.h"
#include "Platform/Html/HtmlEditor.h"
#include "Platform/Ui/ModalDialogs.h"
#include "core/HelpTopics.h"
#include "editor/PageDocuments.h"
#include "editor/SelectedElement.h"
#include "editor/frmDocument.h"
#include "project/MediaImport.h"
#include "project/ProjectItems.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

using FunctionLibrary::GetFileName;
using FunctionLibrary::NumberValue;
using Platform::Html::ElementPtr;

namespace TamselDialogs {

namespace {

constexpr qint32 kPathEllipsis = 16384;

// Fills a list by asking entry for the names 0 to count - 1, so a list index equals the number the
// name function was called with. The rest of the dialog relies on these positions: unit 1 is
// percent, and alignment 0 means no attribute.
QComboBox* makeListOfNames(QWidget* parent, QString (*entry)(qint16), int count) {
    auto* list = new QComboBox(parent);
    for (int i = 0; i < count; ++i)
        list->addItem(entry(static_cast<qint16>(i)));
    return list;
}

// The attribute names of the four colours, swatch by swatch.
const char* const kTableColorAttributes[] = {"bgcolor", "bordercolor", "bordercolorlight", "bordercolordark"};

} // namespace

frmElementTable::frmElementTable(ColorPick pickColor, QWidget* parent)
    : ElementDialog(parent), m_pickColor(std::move(pickColor)) {
    setWindowTitle(QStringLiteral("Table Properties"));
    SetHelpContextID(TamselCore::HelpTopic::Table);

    tabMain = new QTabWidget(this);
    auto* general = new QWidget(tabMain);
    auto* other = new QWidget(tabMain);
    tabMain->addTab(general, QStringLiteral("General"));
    tabMain->addTab(other, QStringLiteral("Other"));

    fraDimensions = new QGroupBox(QStringLiteral("Dimensions"), general);
    auto* dimensionGrid = new QGridLayout(fraDimensions);
    const char* const dimensionLabels[] = {"&Rows:", "&Columns:"};
    for (int i = 0; i < 2; ++i) {
        txtDimensions[i] = new QLineEdit(fraDimensions);
        MakeNumberBox(txtDimensions[i], 2);
        // The range 1 to 99 matches the two digits the box takes; a table needs at least one row
        // and one column.
        updDimensions[i] = new UpDown(txtDimensions[i], 1, 99, fraDimensions);
        dimensionGrid->addWidget(MakeBuddyLabel(dimensionLabels[i], txtDimensions[i], fraDimensions), i, 0);
        dimensionGrid->addWidget(txtDimensions[i], i, 1);
        dimensionGrid->addWidget(updDimensions[i], i, 2);
        updDimensions[i]->setRequired(true);
    }

    fraSize = new QGroupBox(QStringLiteral("Minimum Size"), general);
    auto* sizeGrid = new QGridLayout(fraSize);
    const char* const sizeLabels[] = {"&Width:", "&Height:"};
    for (int i = 0; i < 2; ++i) {
        txtSize[i] = new QLineEdit(fraSize);
        MakeNumberBox(txtSize[i], 3);
        udSize[i] = new UpDown(txtSize[i], 0, 999, fraSize);
        cboUnits[i] = makeListOfNames(fraSize, &GetSizeUnitName, 2);
        sizeGrid->addWidget(MakeBuddyLabel(sizeLabels[i], txtSize[i], fraSize), i, 0);
        sizeGrid->addWidget(txtSize[i], i, 1);
        sizeGrid->addWidget(udSize[i], i, 2);
        sizeGrid->addWidget(cboUnits[i], i, 3);
    }

    auto* fraLayout = new QGroupBox(QStringLiteral("Layout"), general);
    auto* layoutGrid = new QGridLayout(fraLayout);
    const char* const layoutLabels[] = {"Cell &Padding:", "Cell &Spacing:", "Border Thic&kness:"};
    for (int i = 0; i < 3; ++i) {
        txtLayout[i] = new QLineEdit(fraLayout);
        MakeNumberBox(txtLayout[i], 3);
        updLayout[i] = new UpDown(txtLayout[i], 0, 100, fraLayout);
        lblLayout[i] = MakeBuddyLabel(layoutLabels[i], txtLayout[i], fraLayout);
        layoutGrid->addWidget(lblLayout[i], i, 0);
        layoutGrid->addWidget(txtLayout[i], i, 1);
        layoutGrid->addWidget(updLayout[i], i, 2);
    }
    // A cell shows its check boxes and vertical alignment where a table has its numbers.
    chkLayout[0] = new QCheckBox(QStringLiteral("Header Cell"), fraLayout);
    chkLayout[1] = new QCheckBox(QStringLiteral("No Wrap"), fraLayout);
    // The cell's kind is shown, never changed.
    chkLayout[0]->setEnabled(false);
    // The check boxes and the vertical list share grid cells with the number boxes of rows 0 to 2,
    // so one set must be hidden whenever the other is shown.
    layoutGrid->addWidget(chkLayout[0], 0, 1, 1, 2);
    layoutGrid->addWidget(chkLayout[1], 1, 1, 1, 2);
    cboAlignment[0] = makeListOfNames(fraLayout, &GetHorizontalAlignName, 4);
    cboAlignment[1] = makeListOfNames(fraLayout, &GetVerticalAlignName, 5);
    lblLayout[3] = MakeBuddyLabel("&Alignment:", cboAlignment[0], fraLayout);
    layoutGrid->addWidget(cboAlignment[1], 2, 1, 1, 2);
    layoutGrid->addWidget(lblLayout[3], 3, 0);
    layoutGrid->addWidget(cboAlignment[0], 3, 1, 1, 2);

    auto* fraBackground = new QGroupBox(QStringLiteral("Background"), general);
    auto* backgroundGrid = new QGridLayout(fraBackground);
    auto* fraBorders = new QGroupBox(QStringLiteral("Border Colors"), general);
    auto* borderGrid = new QGridLayout(fraBorders);
    const char* const colorLabels[] = {"Apply C&olor", "Apply &Border Color", "Apply &Light Border Color",
                                       "Apply &Dark Border Color"};
    for (int i = 0; i < 4; ++i) {
        // Colour 0 sits alone in the background frame; colours 1 to 3 go to the border frame,
        // where i - 1 turns them into rows 0 to 2.
        QGroupBox* frame = i == 0 ? fraBackground : fraBorders;
        QGridLayout* grid = i == 0 ? backgroundGrid : borderGrid;
        chkColor[i] = new QCheckBox(QString::fromLatin1(colorLabels[i]), frame);
        optColor[i] = new QPushButton(frame);
        optColor[i]->setObjectName(QStringLiteral("optColor_%1").arg(i));
        optColor[i]->setFixedSize(40, 22);
        grid->addWidget(chkColor[i], i == 0 ? 0 : i - 1, 0);
        grid->addWidget(optColor[i], i == 0 ? 0 : i - 1, 1);
        connect(chkColor[i], &QCheckBox::toggled, this, [this, i] { chkColor_Click(i); });
        connect(optColor[i], &QPushButton::clicked, this, [this, i] { optColor_Click(i); });
    }
    chkImage = new QCheckBox(QStringLiteral("Apply &Image"), fraBackground);
    txtSource = new QLineEdit(fraBackground);
    MakeReadOnlyBox(txtSource);
    txtSource->setMinimumWidth(160);
    cmdBrowse = new QToolButton(fraBackground);
    cmdBrowse->setText(QStringLiteral("..."));
    backgroundGrid->addWidget(chkImage, 1, 0);
    backgroundGrid->addWidget(txtSource, 2, 0, 1, 2);
    backgroundGrid->addWidget(cmdBrowse, 2, 2);
    // The flag is set here and not in chkImage_Click, because the constructor also calls that
    // method directly just to bring the controls into line.
    connect(chkImage, &QCheckBox::toggled, this, [this] {
        m_imageChanged = true;
        chkImage_Click();
    });
    connect(cmdBrowse, &QToolButton::clicked, this, [this] { cmdBrowse_Click(); });

    auto* generalGrid = new QGridLayout(general);
    generalGrid->addWidget(fraDimensions, 0, 0);
    generalGrid->addWidget(fraSize, 0, 1);
    generalGrid->addWidget(fraLayout, 1, 0, 1, 2);
    generalGrid->addWidget(fraBackground, 2, 0);
    generalGrid->addWidget(fraBorders, 2, 1);

    auto* fraCaption = new QGroupBox(QStringLiteral("Caption"), other);
    auto* captionRow = new QHBoxLayout(fraCaption);
    txtCaption = new QLineEdit(fraCaption);
    captionRow->addWidget(MakeBuddyLabel("Cap&tion:", txtCaption, fraCaption));
    captionRow->addWidget(txtCaption);
    auto* otherLayout = new QVBoxLayout(other);
    otherLayout->addWidget(fraCaption);
    otherLayout->addStretch();
    connect(tabMain, &QTabWidget::currentChanged, this, [this](int index) {
        SetHelpContextID(index == 1 ? TamselCore::HelpTopic::TableOther : TamselCore::HelpTopic::Table);
    });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabMain);
    layout->addLayout(makeButtonRow());

    // The loaded defaults: a 2 by 2 table across the window, border 1.
    for (int i = 0; i < 2; ++i)
        txtDimensions[i]->setText(QStringLiteral("2"));
    txtSize[0]->setText(QStringLiteral("100"));
    // Unit 1 is percent, so the width of 100 set above is written as 100%. The height box stays
    // empty and gives no height.
    cboUnits[0]->setCurrentIndex(1);
    for (int i = 0; i < 3; ++i)
        txtLayout[i]->setText(QStringLiteral("0"));
    txtLayout[2]->setText(QStringLiteral("1"));
    chkLayout[0]->hide();
    chkLayout[1]->hide();
    cboAlignment[1]->hide();
    // The boxes start unticked and so have fired no signal yet; these calls hide the colour
    // buttons and disable the image controls to match.
    for (int i = 0; i < 4; ++i)
        chkColor_Click(i);
    chkImage_Click();
    // Filling in defaults is no user change, so the flag must be down when the dialog opens.
    m_imageChanged = false;
    // Measured after the cell controls are hidden, so that they take no part in the fixed size.
    setFixedSize(sizeHint());
}

// Unticking also drops the stored colour, which is how the attribute disappears from the result.
// Ticking the box again therefore shows an unpainted button until a colour is picked.
void frmElementTable::chkColor_Click(int index) {
    if (!chkColor[index]->isChecked())
        setSwatch(index, QString());
    optColor[index]->setVisible(chkColor[index]->isChecked());
}

void frmElementTable::optColor_Click(int index) {
    if (!chkColor[index]->isChecked() || !m_pickColor)
        return;
    const QString titles[] = {m_cell ? QStringLiteral("Table Cell Background Color")
                                     : QStringLiteral("Table Background Color"),
                              QStringLiteral("Border Color"), QStringLiteral("Light Border Color"),
                              QStringLiteral("Dark Border Color")};
    // The picker fills both texts. An empty value means nothing was chosen and the old colour
    // stays; otherwise the name wins over the value, so a pick with name red and value #ff0000
    // stores red.
    QString name;
    QString value;
    m_pickColor(titles[index], name, value);
    if (!value.isEmpty())
        setSwatch(index, name.isEmpty() ? value : name);
}

void frmElementTable::setSwatch(int index, const QString& colorText) {
    // This text is what goes into the attribute; the style sheet below just paints the button with
    // it, and an empty text restores the plain look.
    m_colorTags[index] = colorText;
    optColor[index]->setStyleSheet(
        colorText.isEmpty() ? QString() : QStringLiteral("background-color: %1;").arg(colorText));
}

void frmElementTable::chkImage_Click() {
    const bool image = chkImage->isChecked();
    txtSource->setEnabled(image);
    cmdBrowse->setEnabled(image);
    // Unticking forgets the path, so ticking the box again starts without an image.
    if (!image)
        setImagePath(QString());
}

void frmElementTable::cmdBrowse_Click() {
    frmSource source(this, this);
    source.SetupDialog(5);
    // ImagePath gives the full path; the text shown in txtSource may be shortened and would not
    // name the file.
    source.PresetSource(ImagePath());
    source.exec();
}

void frmElementTable::SetMediaSource(quint8 /*mode*/, const QString& path) {
    // Raised even when the path equals the old one, so choosing an image leads to a fresh copy and
    // a rewritten background.
    m_imageChanged = true;
    setImagePath(path);
}

void frmElementTable::setImagePath(const QString& path) {
    // The full path is kept in the Tag property, since the visible text is fitted to the width of
    // the box. Code that needs the file must go through ImagePath.
    txtSource->setProperty("Tag", path);
    txtSource->setText(
        path.isEmpty() ? QString() : FunctionLibrary::FitTextToControl(this, txtSource, path, kPathEllipsis));
}

QString frmElementTable::ImagePath() const {
    return txtSource->property("Tag").toString();
}

// Turns the table arrangement into the cell one. Nothing here turns it back, so a dialog that has
// shown a cell cannot serve a table afterwards. The dimension boxes stay in use, but now hold the
// row and column span.
void frmElementTable::showCellControls() {
    m_cell = true;
    setWindowTitle(QStringLiteral("Table Cell Properties"));
    SetHelpContextID(TamselCore::HelpTopic::TableCell);
    fraDimensions->setTitle(QStringLiteral("Cells Spanned"));
    for (int i = 0; i < 3; ++i) {
        txtLayout[i]->hide();
        updLayout[i]->hide();
    }
    lblLayout[0]->hide();
    lblLayout[1]->hide();
    chkLayout[0]->show();
    chkLayout[1]->show();
    cboAlignment[1]->show();
    lblLayout[2]->setText(QStringLiteral("&Vertical:"));
    // The label's old partner, the border box, is hidden now; without a new buddy its shortcut key
    // would lead to no usable control.
    lblLayout[2]->setBuddy(cboAlignment[1]);
    lblLayout[3]->setText(QStringLiteral("Horizont&al:"));
    // A cell has no caption, so the tab holding it goes away.
    tabMain->setTabVisible(1, false);
}

void frmElementTable::FillFrom(const ElementPtr& element, const QString& mediaFolder) {
    const QString tag = element->tagName().toUpper();
    if (tag == QLatin1String("TABLE")) {
        // The row and column counts of an existing table are not editable: they are neither loaded
        // here nor written by RewriteElement.
        fraDimensions->hide();
        // A missing attribute replaces the constructor's default with an empty box, so the 0, 0
        // and 1 meant for new tables do not slip into an existing one.
        txtLayout[0]->setText(AttributeText(element, "cellpadding"));
        txtLayout[1]->setText(AttributeText(element, "cellspacing"));
        txtLayout[2]->setText(AttributeText(element, "border"));
        // A table without a caption yields a null element, and the caption box stays empty.
        if (const auto caption = element->property(QStringLiteral("caption")).value<ElementPtr>())
            txtCaption->setText(caption->innerText());
    } else {
        showCellControls();
        // A cell without a span spans one row and one column.
        const auto span = [&](const char* name) {
            const QString value = AttributeText(element, name);
            return value.isEmpty() ? QStringLiteral("1") : value;
        };
        txtDimensions[0]->setText(span("rowspan"));
        txtDimensions[1]->setText(span("colspan"));
        chkLayout[0]->setChecked(tag == QLatin1String("TH"));
        // The mere presence of nowrap counts, whatever its value, so an attribute with empty text
        // still ticks the box.
        chkLayout[1]->setChecked(element->getAttribute(QStringLiteral("nowrap")).has_value());
        SelectEntryByText(cboAlignment[1], AttributeText(element, "valign"));
    }
    const char* const sizes[] = {"width", "height"};
    for (int i = 0; i < 2; ++i) {
        const QString value = AttributeText(element, sizes[i]);
        // A value of 75% becomes 75 with unit 1, and 200 becomes 200 with unit 0. An empty value
        // leaves the unit as the constructor set it, which is percent for the width.
        const bool percent = value.endsWith(QLatin1Char('%'));
        txtSize[i]->setText(percent ? value.chopped(1) : value);
        if (!value.isEmpty())
            cboUnits[i]->setCurrentIndex(percent ? 1 : 0);
    }
    SelectEntryByText(cboAlignment[0], AttributeText(element, "align"));
    const QString background = AttributeText(element, "background");
    if (!background.isEmpty()) {
        // Ticking the box fires toggled, which raises m_imageChanged and enables the path box; the
        // flag is lowered again at the end of this method.
        chkImage->setChecked(true);
        // The image is looked up by its bare name in the media folder: a background of
        // media/bg.gif becomes bg.gif inside mediaFolder. Without that folder the box stays ticked
        // with an empty path, and the element keeps its background as long as the image controls
        // are left alone.
        if (!mediaFolder.isEmpty() && QFileInfo(mediaFolder).isDir())
            setImagePath(QDir(mediaFolder).filePath(GetFileName(background)));
    }
    for (int i = 0; i < 4; ++i) {
        const QString color = AttributeText(element, kTableColorAttributes[i]);
        if (color.isEmpty())
            continue;
        // Ticking the box runs chkColor_Click, which makes the button visible; setSwatch then
        // stores and paints the colour read from the element. Colours that are absent keep their
        // box unticked and their tag empty.
        chkColor[i]->setChecked(true);
        setSwatch(i, color);
    }
    // Must stay last: the ticking above raised the flag, and leaving it up would make
    // RewriteElement copy the image and rewrite the background on every OK.
    m_imageChanged = false;
}

// Joins number and unit as the attribute wants them: 75 with percent gives 75%, 200 with the other
// unit gives 200. An empty number stays empty and does not become a lone percent sign.
QString frmElementTable::sizeText(int index) const {
    const QString size = txtSize[index]->text();
    if (size.isEmpty())
        return size;
    return cboUnits[index]->currentIndex() == 1 ? size + QLatin1Char('%') : size;
}

// Lists the attributes for a new table. The caller passes the image address in, because getting it
// copies a file; this method just reads the controls.
QString frmElementTable::TableAttributes(const QString& imageUrl) const {
    const QString align = cboAlignment[0]->currentIndex() == 0 ? QString() : cboAlignment[0]->currentText();
    const QString text = AttributePart(QStringLiteral("bgcolor"), m_colorTags[0]) +
                         AttributePart(QStringLiteral("BorderColor"), m_colorTags[1]) +
                         AttributePart(QStringLiteral("borderColorLight"), m_colorTags[2]) +
                         AttributePart(QStringLiteral("borderColorDark"), m_colorTags[3]) +
                         AttributePart(QStringLiteral("cellPadding"), txtLayout[0]->text()) +
                         AttributePart(QStringLiteral("cellSpacing"), txtLayout[1]->text()) +
                         AttributePart(QStringLiteral("border"), txtLayout[2]->text()) +
                         AttributePart(QStringLiteral("align"), align) +
                         AttributePart(QStringLiteral("width"), sizeText(0)) +
                         AttributePart(QStringLiteral("height"), sizeText(1)) +
                         AttributePart(QStringLiteral("background"), imageUrl);
    // Each part starts with a blank, and mid(1) drops the first one. If no attribute is set the
    // text is empty, and mid(1) of an empty text is empty too.
    return text.mid(1) + QStringLiteral("\r\n");
}

// The chosen image copied into the page's media folder (made when missing). A file that cannot
// be brought there is named in a message and gives no background.
QString frmElementTable::imageUrl() {
    const QString path = ImagePath();
    const QString pageKey = TamselProject::GetCurrentPageKey();
    // No image, no current page or a file that is gone all give an empty address without a
    // message.
    if (path.isEmpty() || pageKey.isEmpty() || !QFileInfo(path).isFile())
        return {};
    const QString media = TamselProject::GetMediaFolder(pageKey);
    // The folder has to exist before the copy is made into it. An empty folder name skips both
    // steps and ends in the message below.
    if (!media.isEmpty() && !QFileInfo(media).isDir())
        QDir().mkpath(media);
    // When the copy comes back empty with refused set, the message here is skipped.
    bool refused = false;
    const QString copy =
        media.isEmpty() ? QString() : TamselProject::CopyAndFormatImage(path, media, this, &refused);
    if (copy.isEmpty()) {
        if (!refused)
            Platform::Ui::msgBoxWithDetail(
                QStringLiteral(
                    "The background image could not be copied into the page's media folder, so the "
                    "table has no background image."),
                QStringLiteral("File: %1\nMedia folder: %2").arg(path, media), Platform::Ui::vbExclamation,
                windowTitle(), this);
        return {};
    }
    // The address is relative to the page and uses the name of the copy, which need not be the
    // name of the chosen file: a copy named bg.gif gives media/bg.gif.
    return QStringLiteral("media/") + GetFileName(copy);
}

// Mode 1 inserts a new table; any other mode rewrites the selected element. Both ways return true,
// even when there was no window or element to work on.
bool frmElementTable::Commit() {
    if (TamselEditor::GetDialogMode() == 1) {
        insertTable();
        return true;
    }
    return RewriteElement(TamselEditor::GetValidElement(TamselEditor::SelectedElement()));
}

void frmElementTable::insertTable() {
    TamselEditor::frmDocument* window = TamselEditor::FindDocument(TamselProject::GetCurrentPageKey());
    if (!window)
        return;
    Platform::Html::InsertTableParam param;
    param.Caption = txtCaption->text();
    // A count below 1 is raised to 1, so the insert command is never asked for a table without
    // rows or columns.
    param.NumRows = std::max(1, static_cast<int>(NumberValue(txtDimensions[0]->text())));
    param.NumCols = std::max(1, static_cast<int>(NumberValue(txtDimensions[1]->text())));
    // imageUrl copies the file and may show a message, so it is called once, after the window is
    // known to exist.
    param.TableAttrs = TableAttributes(imageUrl());
    window->docDHTMLEditor->ExecCommand(Platform::Html::Cmd::InsertTable,
                                        Platform::Html::ExecOption::DoDefault, QVariant::fromValue(param));
}

// A size attribute, and the inline style's size when the element has one (pixels as "px").
void frmElementTable::rewriteSize(const ElementPtr& element, int index) const {
    const QString name = index == 0 ? QStringLiteral("width") : QStringLiteral("height");
    const QString size = sizeText(index);
    // An inline style size overrides the attribute, so an old style left in place would hide the
    // new size. An element without such a style does not gain one.
    const bool styled = !element->style(name).isEmpty();
    // An empty box means no size, so attribute and style both go; clearing just the attribute
    // would leave the style in force.
    if (size.isEmpty()) {
        element->removeAttribute(name);
        if (styled)
            element->setStyle(name, QString());
        return;
    }
    element->setAttribute(name, size);
    // CSS needs a unit where the attribute does not: 200 is written as 200px in the style, while
    // 50% is taken over unchanged.
    if (styled)
        element->setStyle(name, size.endsWith(QLatin1Char('%')) ? size : size + QStringLiteral("px"));
}

// Brings the caption into line with the box: a blank text deletes an existing caption, a text
// without a caption creates one first, and blank with no caption does nothing. Trimming serves the
// test alone; the text is written as typed.
void frmElementTable::rewriteCaption(const ElementPtr& table) const {
    const QString text = txtCaption->text();
    const bool wanted = !text.trimmed().isEmpty();
    auto caption = table->property(QStringLiteral("caption")).value<ElementPtr>();
    if (caption && !wanted) {
        table->invoke(QStringLiteral("deleteCaption"));
        return;
    }
    if (!caption && wanted)
        caption = table->invoke(QStringLiteral("createCaption")).value<ElementPtr>();
    // Checked again because createCaption may not have given an element.
    if (caption && wanted)
        caption->setInnerText(text);
}

// Writes the controls back to a table or cell. Sizes, alignment, colours and background are common
// to both; the table branch then returns early, so the span, nowrap and valign steps after it are
// for cells. A null element counts as done.
bool frmElementTable::RewriteElement(const ElementPtr& element) {
    if (!element)
        return true;
    rewriteSize(element, 0);
    rewriteSize(element, 1);
    SetOrRemoveAttribute(element, "align",
                         cboAlignment[0]->currentIndex() == 0 ? QString() : cboAlignment[0]->currentText());
    // An unticked colour has an empty tag, which asks for the attribute to be removed.
    for (int i = 0; i < 4; ++i)
        SetOrRemoveAttribute(element, kTableColorAttributes[i], m_colorTags[i]);
    // The background is touched just when the user changed the image controls. Unticking the image
    // gives an empty address here, and so does an image that could not be copied.
    if (m_imageChanged)
        SetOrRemoveAttribute(element, "background", imageUrl());
    if (element->tagName().toUpper() == QLatin1String("TABLE")) {
        SetOrRemoveAttribute(element, "cellpadding", txtLayout[0]->text());
        SetOrRemoveAttribute(element, "cellspacing", txtLayout[1]->text());
        SetOrRemoveAttribute(element, "border", txtLayout[2]->text());
        rewriteCaption(element);
        return true;
    }
    // A span of 1 is the default and is written as no attribute. FillFrom shows a missing span as
    // 1, so an unspanned cell passes through the dialog without gaining rowspan or colspan, while
    // 3 is written as 3.
    const auto span = [](const QLineEdit* box) {
        const int value = static_cast<int>(NumberValue(box->text()));
        return value > 1 ? QString::number(value) : QString();
    };
    SetOrRemoveAttribute(element, "rowspan", span(txtDimensions[0]));
    SetOrRemoveAttribute(element, "colspan", span(txtDimensions[1]));
    // nowrap works by being present, so it is set with an empty value and has to be removed to
    // switch it off.
    if (chkLayout[1]->isChecked())
        element->setAttribute(QStringLiteral("nowrap"), QString());
    else
        element->removeAttribute(QStringLiteral("nowrap"));
    // Entry 0 means no vertical alignment and removes the attribute, as with align above.
    SetOrRemoveAttribute(element, "valign",
                         cboAlignment[1]->currentIndex() == 0 ? QString() : cboAlignment[1]->currentText());
    return true;
}

} // namespace TamselDialogs
