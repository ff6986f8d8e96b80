// The page properties dialog: the Appearance tab (colours, background image and sound, margins),
// read from the page's document and written back by OK.
#include "dialogs/common/ElementAttributes.h"
#include "frmPage.h"

#include "dialogs/common/DialogControls.h"
#include "dialogs/common/DialogLists.h"
#include "dialogs/common/UpDown.h"
#include "dialogs/element/frmSource.h"
#include "dialogs/media/MediaSources.h"

#include "FunctionLibrary/ControlFunctions.h"
#include "FunctionLibrary/FolderFunctions.h"
#include "FunctionLibrary/PathFunctions.h"
#include "FunctionLibrary/TextFunctions.h"
#include "Platform/Html/Document.h"
#include "Platform/Html/Element.h"
#include "Platform/Html/ElementCollection.h"
#include "Platform/Ui/ModalDialogs.h"
#include "cvColor/ColorPicker.h"
#include "cvProj/Page.h"
#include "editor/PageHtml.h"
#include "project/MediaImport.h"
#include "project/ProjectItems.h"

#include <QCheckBox>
#include <QColor>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

using FunctionLibrary::GetParentFolderName;
using Platform::Html::DocumentPtr;
using Platform::Html::ElementPtr;
using Platform::Ui::msgBox;

namespace TamselDialogs {

namespace {

// One entry per swatch. The index 0 to 4 is shared by optColor, kColors, kPageColorAttributes and
// the text list in loadAppearance, so a change of order in one of them has to be made in all.
struct ColorSlot {
    const char* title;
    const char* label;
};
constexpr ColorSlot kColors[] = {
    {"Page Background Color", "&Color:"},
    {"Text Color", "&Text:"},
    {"Link Color", "&Link:"},
    {"Visited Link Color", "&Visited Link:"},
    {"Active Link Color", "&Active Link:"},
};
// The body attribute that holds each colour.
const char* const kPageColorAttributes[] = {"bgcolor", "text", "link", "vlink", "alink"};

// Takes red from the lowest byte and blue from the third: 255 gives pure red, and 16711680
// (0xFF0000) gives pure blue, the reverse of the order in an HTML colour text.
QColor colorOfNumber(qint32 number) {
    return QColor(number & 0xFF, (number >> 8) & 0xFF, (number >> 16) & 0xFF);
}

// Searches the whole document, not just HEAD, and gives nullptr when there is no BGSOUND. Each
// call searches afresh, which the removal loop in applySound depends on.
ElementPtr firstSound(const DocumentPtr& document) {
    const auto sounds = document->all().tags(QStringLiteral("BGSOUND"));
    return sounds.length() > 0 ? sounds.item(0) : nullptr;
}

// An empty loop text does not count as forever, so a sound without a loop attribute is read as a
// counted one.
bool isForever(const QString& loop) {
    return loop == QLatin1String("-1") || loop.compare(QLatin1String("infinite"), Qt::CaseInsensitive) == 0;
}

} // namespace

// The signals are connected here, before any value is loaded, so the setChecked and setText calls
// in loadAppearance run the same handlers as the user's clicks and thereby set the enabled states.
QWidget* frmPage::buildAppearance() {
    auto* tab = new QWidget(this);
    tabAppearance = new QTabWidget(tab);
    tabAppearance->setObjectName(QStringLiteral("tabAppearance"));
    // All five swatches are made before the groups because the labels need them as buddies. Their
    // parent is the tab only for now; the layout that takes a swatch later moves it into its own
    // group.
    for (int i = 0; i < 5; ++i) {
        optColor[i] = new QPushButton(tab);
        optColor[i]->setObjectName(QStringLiteral("optColor_%1").arg(i));
        optColor[i]->setFixedSize(40, 22);
        connect(optColor[i], &QPushButton::clicked, this, [this, i] { optColor_Click(i); });
    }

    // Background
    auto* background = new QWidget(tabAppearance);
    auto* backgroundLayout = new QVBoxLayout(background);
    const QString groupCaptions[] = {QStringLiteral("Apply Color"), QStringLiteral("Apply Image"),
                                     QStringLiteral("Apply Sound")};
    std::array<QGroupBox*, 3> groups{};
    // Group and check box 0 are the colour, 1 the image, 2 the sound. The source boxes exist only
    // for the last two, so check box i belongs to source box i - 1 here and in
    // chkBackground_Click.
    for (int i = 0; i < 3; ++i) {
        groups[i] = new QGroupBox(background);
        chkBackground[i] = new QCheckBox(groupCaptions[i], groups[i]);
        chkBackground[i]->setObjectName(QStringLiteral("chkBackground_%1").arg(i));
        connect(chkBackground[i], &QCheckBox::toggled, this, [this, i] { chkBackground_Click(i); });
        backgroundLayout->addWidget(groups[i]);
    }
    lblBkgndColor = new QLabel(QStringLiteral("&Color:"), groups[0]);
    lblBkgndColor->setBuddy(optColor[0]);
    auto* colorLayout = new QGridLayout(groups[0]);
    colorLayout->addWidget(chkBackground[0], 0, 0, 1, 3);
    colorLayout->addWidget(lblBkgndColor, 1, 0);
    colorLayout->addWidget(optColor[0], 1, 1);
    colorLayout->setColumnStretch(2, 1);

    for (int i = 0; i < 2; ++i) {
        QGroupBox* group = groups[i + 1];
        lblSource[i] = new QLabel(QStringLiteral("&Source:"), group);
        txtSource[i] = new QLineEdit(group);
        txtSource[i]->setObjectName(QStringLiteral("txtSource_%1").arg(i));
        lblSource[i]->setBuddy(txtSource[i]);
        cmdBrowse[i] = new QPushButton(QStringLiteral("Browse..."), group);
        cmdBrowse[i]->setObjectName(QStringLiteral("cmdBrowse_%1").arg(i));
        connect(cmdBrowse[i], &QPushButton::clicked, this, [this, i] { cmdBrowse_Click(i); });
        // This signal comes for every change of the text, whether typed or set by code, so the
        // dependent controls follow in both cases.
        connect(txtSource[i], &QLineEdit::textChanged, this, [this, i] { txtSource_Change(i); });
        // A typed source is the source: the full path follows the text.
        connect(txtSource[i], &QLineEdit::textEdited, this, [this, i](const QString& text) {
            // Runs only for typing, because textEdited is not emitted by setText or clear. That
            // keeps the shortened text which setSource puts into the box from replacing the full
            // path in the Path property.
            txtSource[i]->setProperty("Path", text.trimmed());
            txtSource[i]->setToolTip(text.trimmed());
            m_sourceChosen[i] = true;
        });
    }
    chkWatermark = new QCheckBox(QStringLiteral("Don't &scroll image with page"), groups[1]);
    chkWatermark->setObjectName(QStringLiteral("chkWatermark"));
    auto* imageLayout = new QGridLayout(groups[1]);
    imageLayout->addWidget(chkBackground[1], 0, 0, 1, 3);
    imageLayout->addWidget(lblSource[0], 1, 0);
    imageLayout->addWidget(txtSource[0], 1, 1);
    imageLayout->addWidget(cmdBrowse[0], 1, 2);
    imageLayout->addWidget(chkWatermark, 2, 1, 1, 2);

    lblLoop[0] = new QLabel(QStringLiteral("&Loop:"), groups[2]);
    lblLoop[1] = new QLabel(QStringLiteral("times"), groups[2]);
    // The initial 1 stays in the box when the page's sound names no loop count, since
    // loadAppearance fills it only from a counted loop.
    txtLoop = new QLineEdit(QStringLiteral("1"), groups[2]);
    txtLoop->setObjectName(QStringLiteral("txtLoop"));
    MakeNumberBox(txtLoop, 3);
    txtLoop->setFixedWidth(fontMetrics().averageCharWidth() * 6);
    lblLoop[0]->setBuddy(txtLoop);
    updLoop = new UpDown(txtLoop, 1, 999, groups[2]);
    chkSoundLoop = new QCheckBox(QStringLiteral("&Forever"), groups[2]);
    chkSoundLoop->setObjectName(QStringLiteral("chkSoundLoop"));
    auto* loopRow = new QHBoxLayout;
    loopRow->addWidget(lblLoop[0]);
    loopRow->addWidget(txtLoop);
    loopRow->addWidget(updLoop);
    loopRow->addWidget(lblLoop[1]);
    loopRow->addWidget(chkSoundLoop);
    loopRow->addStretch();
    auto* soundLayout = new QGridLayout(groups[2]);
    soundLayout->addWidget(chkBackground[2], 0, 0, 1, 3);
    soundLayout->addWidget(lblSource[1], 1, 0);
    soundLayout->addWidget(txtSource[1], 1, 1);
    soundLayout->addWidget(cmdBrowse[1], 1, 2);
    soundLayout->addLayout(loopRow, 2, 1, 1, 2);
    for (QLineEdit* box : txtSource)
        box->setMinimumWidth(fontMetrics().averageCharWidth() * 36);

    // Text and link colours
    auto* colors = new QWidget(tabAppearance);
    auto* textColor = new QGroupBox(QStringLiteral("Text Color"), colors);
    auto* linkColor = new QGroupBox(QStringLiteral("Link Colors"), colors);
    auto* textLayout = new QGridLayout(textColor);
    auto* linkLayout = new QGridLayout(linkColor);
    // Swatch 0 already sits in the Background tab, so this starts at 1. The text colour takes row
    // 0 of its own group; swatches 2, 3 and 4 take rows 0, 1 and 2 of the link group.
    for (int i = 1; i < 5; ++i) {
        auto* label = new QLabel(QString::fromLatin1(kColors[i].label), i == 1 ? textColor : linkColor);
        label->setBuddy(optColor[i]);
        QGridLayout* grid = i == 1 ? textLayout : linkLayout;
        const int row = i == 1 ? 0 : i - 2;
        grid->addWidget(label, row, 0);
        grid->addWidget(optColor[i], row, 1);
        grid->setColumnStretch(2, 1);
    }
    auto* colorsLayout = new QVBoxLayout(colors);
    colorsLayout->addWidget(textColor);
    colorsLayout->addWidget(linkColor);
    colorsLayout->addStretch();

    // Margins
    auto* margins = new QWidget(tabAppearance);
    auto* marginLayout = new QGridLayout(margins);
    const QString marginCaptions[] = {QStringLiteral("Apply &Left Margin"),
                                      QStringLiteral("Apply &Top Margin")};
    for (int i = 0; i < 2; ++i) {
        chkMargin[i] = new QCheckBox(marginCaptions[i], margins);
        chkMargin[i]->setObjectName(QStringLiteral("chkMargin_%1").arg(i));
        txtMargin[i] = new QLineEdit(margins);
        txtMargin[i]->setObjectName(QStringLiteral("txtMargin_%1").arg(i));
        MakeNumberBox(txtMargin[i], 3);
        txtMargin[i]->setFixedWidth(fontMetrics().averageCharWidth() * 6);
        updMargin[i] = new UpDown(txtMargin[i], 0, 999, margins);
        connect(chkMargin[i], &QCheckBox::toggled, this, [this, i] { chkMargin_Click(i); });
        marginLayout->addWidget(chkMargin[i], i, 0);
        marginLayout->addWidget(txtMargin[i], i, 1);
        marginLayout->addWidget(updMargin[i], i, 2);
        marginLayout->addWidget(new QLabel(QStringLiteral("pixels"), margins), i, 3);
    }
    marginLayout->setColumnStretch(4, 1);
    marginLayout->setRowStretch(2, 1);

    tabAppearance->addTab(background, QStringLiteral("Background"));
    tabAppearance->addTab(colors, QStringLiteral("&Text && Link Colors"));
    tabAppearance->addTab(margins, QStringLiteral("Margins"));
    auto* layout = new QVBoxLayout(tab);
    layout->addWidget(tabAppearance);
    return tab;
}

// Runs on every change of a background check box, also while the page is being loaded. Ticking
// only enables the controls; unticking a source also forgets it, so ticking the box again starts
// with an empty source.
void frmPage::chkBackground_Click(int index) {
    const bool on = chkBackground[index]->isChecked();
    if (index == 0) {
        lblBkgndColor->setEnabled(on);
        optColor[0]->setEnabled(on);
        return;
    }
    const int box = index - 1;
    lblSource[box]->setEnabled(on);
    txtSource[box]->setEnabled(on);
    cmdBrowse[box]->setEnabled(on);
    if (!on) {
        // The path is a property apart from the visible text, so both are emptied. With the path
        // left behind, SourcePath would still return the old file after the box was ticked again,
        // and OK would write it.
        txtSource[box]->setProperty("Path", QString());
        txtSource[box]->setToolTip(QString());
        txtSource[box]->clear();
    }
    // Needed besides the call from txtSource_Change, since clearing a box that is already empty
    // emits no textChanged. It also keeps the dependent controls disabled when a source is ticked
    // but still empty.
    enableSourceControls(box);
}

// A new sound source plays forever until the user says otherwise.
void frmPage::txtSource_Change(int index) {
    enableSourceControls(index);
    // This happens at each change of the sound's text, so code that loads a source together with
    // its loop setting has to set the source first and the loop after it.
    if (index == 1)
        chkSoundLoop->setChecked(!txtSource[1]->text().isEmpty());
}

// The state follows the text alone, not the check box. That is enough because unticking the check
// box clears the text. Box 0 governs the watermark check box, box 1 the loop controls.
void frmPage::enableSourceControls(int index) {
    const bool hasFile = !txtSource[index]->text().isEmpty();
    if (index == 0) {
        chkWatermark->setEnabled(hasFile);
        return;
    }
    lblLoop[0]->setEnabled(hasFile);
    lblLoop[1]->setEnabled(hasFile);
    txtLoop->setEnabled(hasFile);
    updLoop->setEnabled(hasFile);
    chkSoundLoop->setEnabled(hasFile);
}

// Only the enabled state changes; the number stays in the box, so unticking and ticking again
// brings the same margin back.
void frmPage::chkMargin_Click(int index) {
    const bool on = chkMargin[index]->isChecked();
    txtMargin[index]->setEnabled(on);
    updMargin[index]->setEnabled(on);
}

// The dialog gets this form as its media target and hands the choice to SetMediaSource, so nothing
// is read from it after exec. Mode 3 stands for the image box and mode 4 for the sound box.
void frmPage::cmdBrowse_Click(int index) {
    frmSource dialog(this, this);
    dialog.SetupDialog(index == 0 ? 3 : 4);
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.exec();
}

// Modes other than 3 and 4 are ignored, as they would give an index outside the two boxes: 3 - 3
// is box 0, 4 - 3 is box 1.
void frmPage::SetMediaSource(quint8 mode, const QString& path) {
    if (mode != 3 && mode != 4)
        return;
    const int index = mode - 3;
    // Marks the source as chosen even when it is the file the page already uses, so sourceValue
    // treats it as a new choice and does not return the page's old reference.
    m_sourceChosen[index] = true;
    setSource(index, path);
}

// Separates what is kept from what is seen: Path always receives the full path, while the text is
// either the page's reference or a shortened path. Read the source through SourcePath, never from
// the text of the box.
void frmPage::setSource(int index, const QString& path, const QString& reference) {
    txtSource[index]->setProperty("Path", path);
    if (!reference.isEmpty()) {
        // The page's own reference, as the page names the file.
        txtSource[index]->setToolTip(reference);
        // The change of text runs txtSource_Change, which for the sound box also ticks Forever. It
        // does not mark the source as chosen, since only typing and SetMediaSource do that.
        txtSource[index]->setText(reference);
        return;
    }
    txtSource[index]->setToolTip(path);
    txtSource[index]->setText(path.isEmpty()
                                  ? QString()
                                  : FunctionLibrary::FitTextToControl(this, txtSource[index], path,
                                                                      FunctionLibrary::DT_PATH_ELLIPSIS));
}

// Gives an empty string as long as no path was stored in the box, which the apply methods take as
// no source.
QString frmPage::SourcePath(int index) const {
    return txtSource[index]->property("Path").toString();
}

// The text is kept as the page or the picker gave it, a name or a # value, and applyColors writes
// that same text; the colour painted on the button is never read back.
QString frmPage::ColorTag(int index) const {
    return optColor[index]->property("Tag").toString();
}

// The picker's answer is read after Show returns. An empty value leaves the swatch as it was;
// otherwise a colour name is preferred to the value, so the page receives the name when there is
// one.
void frmPage::optColor_Click(int index) {
    if (!m_picker)
        return;
    m_picker->setTitle(QString::fromLatin1(kColors[index].title));
    m_picker->Show();
    const QString value = m_picker->ColorValue();
    if (value.isEmpty())
        return;
    const QString name = m_picker->ColorName();
    setSwatch(index, name.isEmpty() ? value : name);
}

// The swatch shows the colour the text names; an empty or unknown colour shows black.
void frmPage::setSwatch(int index, const QString& colorText) {
    // A text beginning with # is used directly; any other is taken as a colour name and looked up
    // through the picker. Without a picker a name therefore ends as an empty hex text.
    QString hex = colorText;
    if (!colorText.isEmpty() && !colorText.startsWith(QLatin1Char('#')))
        hex = m_picker ? QLatin1Char('#') + m_picker->GetColorNameHex(colorText) : QString();
    const auto number = static_cast<qint32>(FunctionLibrary::NumberValue(HTMLColorToVBColor(hex)));
    // The tag keeps the original text even when it could not be turned into a colour, so a colour
    // unknown to the picker is still written back unchanged by OK.
    optColor[index]->setProperty("Tag", colorText);
    optColor[index]->setStyleSheet(
        QStringLiteral("QPushButton { background-color: %1; border: 1px solid gray; }")
            .arg(colorOfNumber(number).name()));
}

// Reads the page into the controls and remembers in m_sourceRead and m_sourceShown what it found,
// so that sourceValue can later tell an untouched source from a changed one. The swatches get only
// their texts here; loadColors paints them.
void frmPage::loadAppearance(const DocumentPtr& document) {
    const ElementPtr body = document->body();
    // White counts as no background colour, in upper or lower case: both an empty text and
    // "#FFFFFF" leave the check box unticked, and applyColors then removes the attribute.
    const QString bgColor = document->property(QStringLiteral("bgColor")).toString();
    chkBackground[0]->setChecked(!bgColor.isEmpty() &&
                                 bgColor.compare(QLatin1String("#ffffff"), Qt::CaseInsensitive) != 0);
    // References in the page are relative to the folder of its file, so both the image and the
    // sound are resolved against it.
    const QString folder = GetParentFolderName(m_page->Filename());
    m_sourceRead[0] = AttributeText(body, "background");
    if (!m_sourceRead[0].isEmpty()) {
        m_sourceShown[0] = TamselEditor::ResolveLocalPath(folder, m_sourceRead[0]);
        setSource(0, m_sourceShown[0], m_sourceRead[0]);
        chkBackground[1]->setChecked(true);
    }
    chkWatermark->setChecked(!AttributeText(body, "bgproperties").isEmpty());
    // Index 0 is the left margin and 1 the top one, the order applyMargins and the captions in
    // buildAppearance use too.
    const char* const marginAttributes[] = {"leftmargin", "topmargin"};
    for (int i = 0; i < 2; ++i) {
        const QString margin = AttributeText(body, marginAttributes[i]);
        txtMargin[i]->setText(margin);
        chkMargin[i]->setChecked(!margin.isEmpty());
    }
    const ElementPtr sound = firstSound(document);
    m_sourceRead[1] = AttributeText(sound, "src");
    if (!m_sourceRead[1].isEmpty()) {
        m_sourceShown[1] = TamselEditor::ResolveLocalPath(folder, m_sourceRead[1]);
        chkBackground[2]->setChecked(true);
        setSource(1, m_sourceShown[1], m_sourceRead[1]);
        // Has to come after setSource, whose change of text ticks Forever. The page's own setting
        // then replaces it: "-1" or "infinite" keeps the tick, "3" removes it and puts 3 into the
        // count box.
        const QString loop = AttributeText(sound, "loop");
        chkSoundLoop->setChecked(isForever(loop));
        if (!isForever(loop) && !loop.isEmpty())
            txtLoop->setText(loop);
    }
    // The colour texts as the page has them; the swatches are filled from them later.
    const QStringList texts{bgColor, AttributeText(body, "text"),
                            document->property(QStringLiteral("linkColor")).toString(),
                            document->property(QStringLiteral("vlinkColor")).toString(),
                            document->property(QStringLiteral("alinkColor")).toString()};
    for (int i = 0; i < 5; ++i)
        optColor[i]->setProperty("Tag", texts.at(i));
}

// Must run after loadAppearance, which stores the texts read here. Each text is passed back
// through setSwatch, which paints the button and stores the same text again.
void frmPage::loadColors() {
    for (int i = 0; i < 5; ++i)
        setSwatch(i, ColorTag(i));
}

// Without a BODY nothing is written, not even the sound. The steps do not depend on one another:
// when the image cannot be copied, the margins and the sound are still applied.
void frmPage::applyAppearance(const DocumentPtr& document) {
    const ElementPtr body = document->body();
    if (!body)
        return;
    applyColors(document, body);
    applyBackgroundImage(body);
    applyMargins(body);
    applySound(document);
}

// An empty colour removes the page's colour.
void frmPage::applyColors(const DocumentPtr& document, const ElementPtr& body) {
    for (int i = 0; i < 5; ++i) {
        // Only the page background has a check box. The other four colours are written whenever
        // their swatch has a text.
        const QString text = i == 0 && !chkBackground[0]->isChecked() ? QString() : ColorTag(i);
        // The attribute name also forms the document property: "vlink" becomes "vlinkColor". The
        // background is named apart because its property is "bgColor", and the text colour is set
        // on BODY directly.
        const QString attribute = QString::fromLatin1(kPageColorAttributes[i]);
        if (text.isEmpty())
            body->removeAttribute(attribute);
        else if (i == 1)
            body->setAttribute(attribute, text);
        else
            document->setProperty(i == 0 ? QStringLiteral("bgColor") : attribute + QStringLiteral("Color"),
                                  text);
    }
}

// The value a source box writes: what the page had when the user chose nothing else; a file of
// this computer chosen here copied into the folder's media folder and named as the page reaches
// it; anything else as it was chosen.
QString frmPage::sourceValue(int index, bool& ok) {
    // The result may be empty for other reasons, so callers must test ok, not the text, to learn
    // whether a copy failed.
    ok = true;
    const QString path = SourcePath(index).trimmed();
    // Returns the page's reference word for word, so pressing OK without touching the source
    // neither copies the file nor rewrites a relative reference. Both tests are needed, as
    // unticking the box changes the path without setting the chosen flag.
    if (!m_sourceChosen[index] && path == m_sourceShown[index])
        return m_sourceRead[index];
    if (!IsLocalMediaFile(path))
        return path;
    // The folder is created when missing and checked again below, so a creation that failed leads
    // to the message instead of a copy into nowhere.
    const QString media = TamselProject::GetMediaFolder(m_pageKey);
    if (!media.isEmpty())
        FunctionLibrary::CreateFolderIfMissing(media);
    bool refused = false;
    const QString copy = media.isEmpty() || !QFileInfo(media).isDir()
                             ? QString()
                             : TamselProject::CopyAndFormatImage(path, media, this, &refused);
    // No message is shown when refused was set during the copy. In both cases ok becomes false and
    // the caller leaves the page's present value alone.
    if (copy.isEmpty()) {
        if (!refused)
            msgBox(QStringLiteral("The file ") + FunctionLibrary::QuoteText(path) +
                       QStringLiteral(" could not be copied into the page's media folder ") +
                       FunctionLibrary::QuoteText(media) +
                       QStringLiteral(", so the page keeps its former one."),
                   Platform::Ui::vbExclamation | Platform::Ui::vbOKOnly, windowTitle(), this);
        ok = false;
        return QString();
    }
    return TamselEditor::GetVirtualPath(copy, m_pageKey);
}

void frmPage::applyBackgroundImage(const ElementPtr& body) {
    const QString path = SourcePath(0);
    // An empty path counts as no image even with the box ticked, so the attribute is removed and
    // never written empty.
    if (path.isEmpty() || !chkBackground[1]->isChecked()) {
        body->removeAttribute(QStringLiteral("background"));
        return;
    }
    bool ok = true;
    const QString value = sourceValue(0, ok);
    // A failed copy must not fall through to the removal or the write, or the page would lose the
    // image it had.
    if (!ok)
        return;
    body->setAttribute(QStringLiteral("background"), value);
    if (chkWatermark->isChecked())
        body->setAttribute(QStringLiteral("bgproperties"), QStringLiteral("fixed"));
    else
        body->removeAttribute(QStringLiteral("bgproperties"));
}

void frmPage::applyMargins(const ElementPtr& body) {
    const char* const attributes[] = {"leftmargin", "topmargin"};
    for (int i = 0; i < 2; ++i)
        if (chkMargin[i]->isChecked())
            body->setAttribute(QString::fromLatin1(attributes[i]), txtMargin[i]->text());
}

// The background sound is one BGSOUND element in HEAD: its source and its loop count ("-1"
// for Forever).
void frmPage::applySound(const DocumentPtr& document) {
    const QString path = SourcePath(1);
    if (path.isEmpty() || !chkBackground[2]->isChecked()) {
        // Removes every BGSOUND, not just the first. The search starts again after each removal
        // and the loop ends when none is left.
        for (ElementPtr sound = firstSound(document); sound; sound = firstSound(document))
            sound->invoke(QStringLiteral("remove"));
        return;
    }
    bool ok = true;
    const QString value = sourceValue(1, ok);
    if (!ok)
        return;
    // An existing element is reused wherever it stands and keeps its other attributes. A new one
    // is made only when there is none, and it goes to the end of HEAD; without a HEAD no sound is
    // written.
    ElementPtr sound = firstSound(document);
    if (!sound) {
        const ElementPtr head = headElement(document);
        if (!head)
            return;
        sound = head->insertAdjacentElement(QStringLiteral("beforeEnd"),
                                            document->createElement(QStringLiteral("BGSOUND")));
    }
    // Forever wins over the number: with the tick "-1" is written whatever the box holds. Without
    // it "5" is written as 5, and an empty box as 1. On the next load isForever turns "-1" back
    // into the tick.
    const QString loop = txtLoop->text().trimmed();
    sound->setAttribute(QStringLiteral("src"), value);
    sound->setAttribute(QStringLiteral("loop"), chkSoundLoop->isChecked() ? QStringLiteral("-1")
                                                : loop.isEmpty()          ? QStringLiteral("1")
                                                                          : loop);
}

} // namespace TamselDialogs
