/*
 * Collects the class ID, name, size and layout of an ActiveX control and writes them to the page
 * as an OBJECT. Two pages share the window: insertion (dialog mode 1) opens on a warning whose
 * Continue button leads to the properties, while editing starts on the properties directly. Commit
 * checks the required fields, copies any licence package, and only then touches the page, so a
 * failure in the first two steps leaves the page unchanged. Insertion builds the OBJECT as HTML
 * text, whereas editing sets attributes on the existing element; both have to follow the same
 * rules for defaults and empty boxes.
 */
#include "frmElementActiveX.h"

#include "dialogs/common/DialogControls.h"
#include "dialogs/common/DialogLists.h"
#include "dialogs/common/ElementAttributes.h"
#include "dialogs/common/HtmlValues.h"
#include "dialogs/common/UpDown.h"

#include "FunctionLibrary/FileFunctions.h"
#include "FunctionLibrary/PathFunctions.h"
#include "Platform/Html/Element.h"
#include "Platform/Ui/ModalDialogs.h"
#include "core/FileDialogs.h"
#include "core/HelpTopics.h"
#include "cvProj/Project.h"
#include "editor/ElementInsertion.h"
#include "editor/SelectedElement.h"
#include "project/ProgramObjects.h"
#include "project/ProjectItems.h"

#include <QComboBox>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedLayout>
#include <QStyle>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

using Platform::Html::ElementPtr;

namespace TamselDialogs {

namespace {

// Written in this lower-case form whatever case was typed or found, since hasClsidPrefix ignores
// case.
const QString kClsid = QStringLiteral("clsid:");

QLabel* makeText(const char* text, QWidget* parent) {
    auto* label = new QLabel(QString::fromLatin1(text), parent);
    label->setWordWrap(true);
    return label;
}

bool hasClsidPrefix(const QString& text) {
    return text.startsWith(kClsid, Qt::CaseInsensitive);
}

} // namespace

frmElementActiveX::frmElementActiveX(QWidget* parent) : ElementDialog(parent) {
    setWindowTitle(QStringLiteral("ActiveX Properties"));
    SetHelpContextID(TamselCore::HelpTopic::ActiveX);

    m_properties = new QWidget(this);
    auto* tabMain = new QTabWidget(m_properties);
    auto* general = new QWidget(tabMain);
    auto* other = new QWidget(tabMain);
    tabMain->addTab(general, QStringLiteral("General"));
    tabMain->addTab(other, QStringLiteral("Other"));

    txtClassID = new QLineEdit(general);
    txtClassID->setMinimumWidth(260);
    txtControlName = new QLineEdit(general);
    txtLPKPath = new QLineEdit(general);
    cmdOpenLPKFile = new QToolButton(general);
    cmdOpenLPKFile->setText(QStringLiteral("..."));
    connect(cmdOpenLPKFile, &QToolButton::clicked, this, [this] { cmdOpenLPKFile_Click(); });

    // The frame helpers also fill the box and arrow arrays passed to them, so they have to run
    // before anything below uses txtSize, txtLayout or cboAlignment.
    QGroupBox* fraSize = MakeSizeFrame(general, txtSize, updSize);
    QGroupBox* fraLayout = MakeLayoutFrame(general, txtLayout, updLayout, cboAlignment);

    auto* generalGrid = new QGridLayout(general);
    generalGrid->addWidget(MakeBuddyLabel("&Class ID:", txtClassID, general), 0, 0);
    generalGrid->addWidget(txtClassID, 0, 1, 1, 2);
    generalGrid->addWidget(MakeBuddyLabel("&Name:", txtControlName, general), 1, 0);
    generalGrid->addWidget(txtControlName, 1, 1, 1, 2);
    generalGrid->addWidget(MakeBuddyLabel("LPK File:", txtLPKPath, general), 2, 0);
    generalGrid->addWidget(txtLPKPath, 2, 1);
    generalGrid->addWidget(cmdOpenLPKFile, 2, 2);
    auto* frames = new QHBoxLayout;
    frames->addWidget(fraSize);
    frames->addWidget(fraLayout);
    generalGrid->addLayout(frames, 3, 0, 1, 3);

    auto* fraNetwork = new QGroupBox(QStringLiteral("Network Location"), other);
    auto* networkGrid = new QGridLayout(fraNetwork);
    txtCodeSource = new QLineEdit(fraNetwork);
    txtDataSource = new QLineEdit(fraNetwork);
    cmdBrowse = new QToolButton(fraNetwork);
    cmdBrowse->setText(QStringLiteral("..."));
    connect(cmdBrowse, &QToolButton::clicked, this, [this] { cmdBrowse_Click(); });
    networkGrid->addWidget(MakeBuddyLabel("&Code Source:", txtCodeSource, fraNetwork), 0, 0);
    networkGrid->addWidget(txtCodeSource, 0, 1, 1, 2);
    networkGrid->addWidget(MakeBuddyLabel("&Data Source:", txtDataSource, fraNetwork), 1, 0);
    networkGrid->addWidget(txtDataSource, 1, 1);
    networkGrid->addWidget(cmdBrowse, 1, 2);
    auto* fraAlternative = new QGroupBox(QStringLiteral("Alternative Representation"), other);
    auto* alternativeLayout = new QVBoxLayout(fraAlternative);
    txtHTML = new QPlainTextEdit(fraAlternative);
    // Tab moves on to the next control instead of typing a tab character into the HTML.
    txtHTML->setTabChangesFocus(true);
    alternativeLayout->addWidget(MakeBuddyLabel("HT&ML:", txtHTML, fraAlternative));
    alternativeLayout->addWidget(txtHTML);
    auto* otherLayout = new QVBoxLayout(other);
    otherLayout->addWidget(fraNetwork);
    otherLayout->addWidget(fraAlternative);

    // The tabs and the buttons keep the window's usual margin from its edges.
    auto* propertiesLayout = new QVBoxLayout(m_properties);
    propertiesLayout->addWidget(tabMain);
    propertiesLayout->addLayout(makeButtonRow());

    // This creates cmdCancel, which the insertion branch below uses, so the panel has to exist
    // even when editing never shows it.
    picWarning = makeWarningPanel();
    // A stacked layout shows the first page added to it, so the properties are what editing sees
    // without a further call.
    m_pages = new QStackedLayout(this);
    m_pages->addWidget(m_properties);
    m_pages->addWidget(picWarning);

    // Entry 0 stands for no alignment: ObjectHTML and RewriteElement both turn it into an empty
    // value, whatever its text says.
    cboAlignment->setCurrentIndex(0);
    // Mode 1 is insertion, the same test Commit makes. The spacing boxes start at 0, so a new
    // OBJECT gets explicit hspace and vspace values unless the user clears them. The default
    // button moves to Cancel, because the OK button sits on the hidden page and Enter on the
    // warning should not trigger it.
    if (TamselEditor::GetDialogMode() == 1) {
        for (QLineEdit* box : txtLayout)
            box->setText(QStringLiteral("0"));
        m_pages->setCurrentWidget(picWarning);
        setWindowTitle(QStringLiteral("How to use ActiveX control in Internet Explorer"));
        cmdOK[0]->setDefault(false);
        cmdCancel->setDefault(true);
        cmdCancel->setFocus();
    } else {
        txtClassID->setFocus();
    }
    // The stacked layout's size hint covers the larger of the two pages, so the fixed size still
    // fits after Continue switches from one to the other.
    setFixedSize(sizeHint());
}

QWidget* frmElementActiveX::makeWarningPanel() {
    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("picWarning"));
    lblWarning = makeText("Warning:  Using Licensed ActiveX Controls in Internet Explorer", panel);
    QFont bold = lblWarning->font();
    bold.setBold(true);
    lblWarning->setFont(bold);
    lblMessage =
        makeText("Before you use a licensed control in a Web page, please verify that you have a "
                 "redistribution license for the control and the license permits use on the Internet.       "
                 "After verifying, please follow the next steps:",
                 panel);
    const char* const steps[] = {"Step 1: ", "Step 2: ", "Step 3: "};
    // Each text is one literal split over lines: the parentheses say so to the compiler.
    const char* const texts[] = {
        ("Run Lpk_tool.exe on a computer that is licensed to use the control. You can download this "
         "Application from the following site."),
        ("Choose the ActiveX control that you want to use on this page and click Add, then Click Save / "
         "Exit, "
         "and then type a name for the LPK file. "),
        ("When you have your packaged control and LPK file ready, press Continue to process, otherwise press "
         "Cancel to exit.")};
    auto* grid = new QGridLayout(panel);
    grid->addWidget(lblWarning, 0, 0, 1, 2);
    grid->addWidget(lblMessage, 1, 0, 1, 2);
    // Rows 0 and 1 hold the heading and the message. The first step takes two rows, 2 for its text
    // and 3 for the help link, so the other steps land on 4 and 5; the loop ends with row at 6,
    // which becomes the stretch, and the buttons go on 7.
    int row = 2;
    for (int i = 0; i < 3; ++i) {
        lblStep[i] = new QLabel(QString::fromLatin1(steps[i]), panel);
        lblStep[i]->setAlignment(Qt::AlignTop | Qt::AlignLeft);
        grid->addWidget(lblStep[i], row, 0);
        grid->addWidget(makeText(texts[i], panel), row++, 1);
        if (i == 0) {
            // Our own help topic on licence packages takes the place of an outside page.
            lblDownload = new QLabel(
                QStringLiteral("<a href=\"help\">Help: licensed controls and LPK files</a>"), panel);
            lblDownload->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
            cmdDownload = new QToolButton(panel);
            cmdDownload->setIcon(style()->standardIcon(QStyle::SP_DialogHelpButton));
            auto* download = new QHBoxLayout;
            download->addWidget(lblDownload);
            download->addWidget(cmdDownload);
            download->addStretch();
            grid->addLayout(download, row++, 1);
            // The link's target is only a marker: QLabel does not open links by itself unless told
            // to, it emits linkActivated, so the link and the button beside it both lead to the
            // help handler.
            connect(lblDownload, &QLabel::linkActivated, this, [this] { cmdHelp_Click(); });
            connect(cmdDownload, &QToolButton::clicked, this, [this] { cmdHelp_Click(); });
        }
    }
    cmdContinue = new QPushButton(QStringLiteral("Con&tinue"), panel);
    cmdCancel = new QPushButton(QStringLiteral("Cancel"), panel);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdContinue);
    buttons->addWidget(cmdCancel);
    grid->setRowStretch(row, 1);
    grid->addLayout(buttons, row + 1, 0, 1, 2);
    connect(cmdContinue, &QPushButton::clicked, this, [this] { cmdContinue_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { reject(); });
    return panel;
}

// Reverses what the constructor set up for the warning: the title, the page and the default
// button. Cancel has to give up the default because it is now on the hidden page.
void frmElementActiveX::cmdContinue_Click() {
    m_pages->setCurrentWidget(m_properties);
    setWindowTitle(QStringLiteral("ActiveX Properties"));
    cmdCancel->setDefault(false);
    cmdOK[0]->setDefault(true);
    txtClassID->setFocus();
}

void frmElementActiveX::cmdOpenLPKFile_Click() {
    const QString path =
        TamselCore::ShowOpenDialog(this, QDir::currentPath(), QStringLiteral("LPK Files (*.lpk)|*.lpk"),
                                   QStringLiteral("Select LPK File"), false);
    // An empty path means no file was chosen, and the path already in the box stays.
    if (!path.isEmpty())
        txtLPKPath->setText(path);
}

void frmElementActiveX::cmdBrowse_Click() {
    const QString path = TamselCore::ShowOpenDialog(
        this, QDir::currentPath(), QStringLiteral("Control Packages (*.cab)|*.cab;*.CAB"),
        QStringLiteral("Get ActiveX Control Package file"), false);
    if (!path.isEmpty())
        txtDataSource->setText(path);
}

void frmElementActiveX::FillFrom(const ElementPtr& element) {
    const QString classId = AttributeText(element, "classid");
    // Remembers whether the element's class ID had the prefix, so that classIdValue can write it
    // back in the same form. "CLSID:1234" shows as "1234" with the flag set; "1234" shows
    // unchanged with the flag cleared.
    m_clsidPrefix = hasClsidPrefix(classId);
    txtClassID->setText(m_clsidPrefix ? classId.mid(kClsid.size()) : classId);
    txtControlName->setText(element->id());
    txtLayout[0]->setText(AttributeText(element, "hspace"));
    txtLayout[1]->setText(AttributeText(element, "vspace"));
    txtSize[0]->setText(AttributeText(element, "width"));
    txtSize[1]->setText(AttributeText(element, "height"));
    SelectEntryByText(cboAlignment, AttributeText(element, "align"));
}

QString frmElementActiveX::classIdValue() const {
    // A typed prefix wins over the flag and is never doubled: "CLSID: 1234" gives "clsid:1234".
    // Without one the flag decides, so "1234" becomes "clsid:1234" for a new control, where the
    // flag keeps its initial true, and stays "1234" for an element that had no prefix.
    const QString typed = txtClassID->text().trimmed();
    if (hasClsidPrefix(typed))
        return kClsid + typed.mid(kClsid.size()).trimmed();
    return m_clsidPrefix ? kClsid + typed : typed;
}

// The class ID, name and size are written whatever they hold, an empty size becoming 125px.
// Alignment and spacing pass through AttributePart, so an empty box leaves its attribute out,
// while a 0 is still written as hspace=0.
QString frmElementActiveX::ObjectHTML() const {
    const QString align = cboAlignment->currentIndex() == 0 ? QString() : cboAlignment->currentText();
    return QStringLiteral("<object classid=") + QuotedAttributeValue(classIdValue()) +
           QStringLiteral(" id=") + QuotedAttributeValue(txtControlName->text()) +
           AttributePart(QStringLiteral("align"), align) + QStringLiteral(" width=") +
           ObjectSizeValue(txtSize[0]->text()) + QStringLiteral(" height=") +
           ObjectSizeValue(txtSize[1]->text()) +
           AttributePart(QStringLiteral("hspace"), txtLayout[0]->text()) +
           AttributePart(QStringLiteral("vspace"), txtLayout[1]->text()) + QStringLiteral(" ></object>");
}

// Only the file name goes into the page, because copyPackages puts the package into the working
// folder: "C:\Packs\grid.lpk" is written as "grid.lpk". The closing line break separates this
// object from the control's OBJECT that follows it on insertion.
QString frmElementActiveX::LicenceHTML(const QString& lpkPath) {
    return QStringLiteral("<object classid=clsid:3d25aba1-caec-11cf-b34a-00aa00a28331 id=LPK viewastext >"
                          "<PARAM NAME=LPKPath VALUE=") +
           QuotedAttributeValue(FunctionLibrary::GetFileName(lpkPath)) + QStringLiteral("></object>\r\n");
}

bool frmElementActiveX::requiredFieldsGiven() {
    // Both fields are checked before the message appears, so one message names everything that is
    // missing: "[Name], [Class ID]" when both are blank. Text of spaces alone counts as blank.
    QStringList missing;
    if (txtControlName->text().trimmed().isEmpty())
        missing << QStringLiteral("[Name]");
    if (txtClassID->text().trimmed().isEmpty())
        missing << QStringLiteral("[Class ID]");
    if (missing.isEmpty())
        return true;
    Platform::Ui::msgBox(
        QStringLiteral("The ") + missing.join(QStringLiteral(", ")) +
            QStringLiteral(" field(s) is required for using ActiveX control in an HTML page"),
        Platform::Ui::vbInformation, windowTitle(), this);
    return false;
}

bool frmElementActiveX::hasLicencePackage() const {
    // Judges by the ending of the typed text alone, in any case; whether the file exists only
    // shows when copyPackages tries to copy it. An empty box means no licence, and then neither
    // package is copied.
    return txtLPKPath->text().endsWith(QStringLiteral(".lpk"), Qt::CaseInsensitive);
}

bool frmElementActiveX::copyPackages() {
    const QString folder = TamselProject::TheProject().WorkingFolder();
    // Commit calls this only after hasLicencePackage has accepted the path, so the first entry is
    // never empty. The control's package is optional and joins the list only when its box is
    // filled.
    QStringList files{txtLPKPath->text()};
    if (!txtDataSource->text().trimmed().isEmpty())
        files << txtDataSource->text().trimmed();
    for (const QString& file : files) {
        // A result of 0 means the file was copied. Any other result stops the loop at that file,
        // and a file copied before it stays in the folder.
        if (FunctionLibrary::CopyFileToFolder(file, folder) == 0)
            continue;
        Platform::Ui::msgBoxWithDetail(
            QStringLiteral("The file could not be copied into the project's working folder, so nothing was "
                           "written."),
            QStringLiteral("File: %1\nWorking folder: %2").arg(file, folder), Platform::Ui::vbExclamation,
            windowTitle(), this);
        return false;
    }
    return true;
}

// The dialog stays open after a message: a missing field or a package that could not be copied.
bool frmElementActiveX::Commit() {
    if (!requiredFieldsGiven())
        return false;
    const bool licensed = hasLicencePackage();
    if (licensed && !copyPackages())
        return false;
    // Stays empty without a package, so insertion can simply put it in front of the OBJECT and
    // editing can test it.
    const QString licence = licensed ? LicenceHTML(txtLPKPath->text()) : QString();
    if (TamselEditor::GetDialogMode() == 1) {
        InsertAtCursor(licence + ObjectHTML());
        return true;
    }
    const ElementPtr element = TamselEditor::GetValidElement(TamselEditor::SelectedElement());
    // "beforeBegin" makes the licence object a sibling just ahead of the control, the same order
    // that insertion produces.
    if (element && !licence.isEmpty())
        element->insertAdjacentHTML(QStringLiteral("beforeBegin"), licence);
    // A null element counts as done, so the dialog closes without changing the page when the
    // selection is no longer valid.
    return RewriteElement(element);
}

bool frmElementActiveX::RewriteElement(const ElementPtr& element) {
    if (!element)
        return true;
    // The values go in as attribute values rather than as HTML text, so they are not quoted or
    // escaped here as they are in ObjectHTML.
    element->setAttribute(QStringLiteral("classid"), classIdValue());
    element->setAttribute(QStringLiteral("id"), txtControlName->text());
    // Choosing entry 0 passes an empty value, which takes away an alignment the element had
    // before.
    SetOrRemoveAttribute(element, QStringLiteral("align"),
                         cboAlignment->currentIndex() == 0 ? QString() : cboAlignment->currentText());
    // Width and height are set even when their boxes are empty. The 125px matches the default
    // ObjectSizeValue gives on insertion, so change both together.
    for (int i = 0; i < 2; ++i)
        element->setAttribute(i == 0 ? QStringLiteral("width") : QStringLiteral("height"),
                              txtSize[i]->text().isEmpty() ? QStringLiteral("125px") : txtSize[i]->text());
    // Unlike the size, spacing has no default: clearing a box removes the attribute from the
    // element.
    SetOrRemoveAttribute(element, QStringLiteral("hspace"), txtLayout[0]->text());
    SetOrRemoveAttribute(element, QStringLiteral("vspace"), txtLayout[1]->text());
    return true;
}

} // namespace TamselDialogs
