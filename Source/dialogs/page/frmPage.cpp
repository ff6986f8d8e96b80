/*
 * Edits the properties of the current page in a modal dialog of five tabs. ShowPageDialog builds
 * the dialog, loads it from the project's page object and the live document of the page's editor
 * window, then runs it. Up to OK the boxes hold the edits, except that a designed frame block
 * waits on the page object itself. OK first runs its checks, then writes to the page object and
 * the document, in an order that matters because some steps replace the document's whole HTML. The
 * editor window is looked up again by page key whenever it is needed.
 */
#include "frmPage.h"

#include "FramesetDesigner.h"
#include "PageFileName.h"
#include "dialogs/common/DialogControls.h"
#include "dialogs/common/UpDown.h"

#include "FunctionLibrary/FormatFunctions.h"
#include "FunctionLibrary/PathFunctions.h"
#include "Platform/Html/Document.h"
#include "Platform/Html/Element.h"
#include "Platform/Html/ElementCollection.h"
#include "Platform/Html/HtmlEditor.h"
#include "Platform/Ui/HelpKey.h"
#include "Platform/Ui/ModalDialogs.h"
#include "Platform/Ui/StorableText.h"
#include "core/FieldChecks.h"
#include "cvProj/Page.h"
#include "cvProj/Pages.h"
#include "cvProj/Project.h"
#include "cvProj/Section.h"
#include "cvProj/WebSite.h"
#include "editor/EditorHost.h"
#include "editor/FrameBlock.h"
#include "editor/PageDocuments.h"
#include "editor/PageHtml.h"
#include "editor/frmDocument.h"
#include "project/DialogButtons.h"
#include "project/MainWindowHost.h"
#include "project/ProgramObjects.h"
#include "project/ProjectItems.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QValidator>

#include <algorithm>

using FunctionLibrary::FormatByteSize;
using FunctionLibrary::FormatDateByName;
using FunctionLibrary::GetFileName;
using Platform::Html::DocumentPtr;
using Platform::Html::ElementPtr;
using TamselEditor::editorHost;
using TamselEditor::FindDocument;
using TamselEditor::FindProjectNode;
using TamselEditor::frmDocument;
using TamselProject::GetCurrentPageKey;
using TamselProject::GetDefaultPage;
using TamselProject::GetFolder;
using TamselProject::GetPage;
using TamselProject::GetWebSite;
using TamselProject::mainWindowHost;

namespace TamselDialogs {

namespace {

// Indexed by tab position, so the order must match the addTab calls in the constructor.
constexpr qint16 kHelpIds[] = {10180, 10190, 10200, 10210, 10220};

const QString kFileNameCharacters = QStringLiteral("\\ / : * ? \" < > or |.");

// A change that would put a character no file name holds into the box is refused whole, and
// the characters are named under the box: a typed "/" is not taken, and a pasted "a/b" never
// becomes "ab" behind the user's back.
class FileNameValidator : public QValidator {
public:
    explicit FileNameValidator(QLineEdit* box) : QValidator(box), m_box(box) {}
    State validate(QString& input, int& /*pos*/) const override {
        QString refused;
        // Collects every refused character, repeats included, so that one message covers a whole
        // paste: "a/b:c" gives "/:".
        for (const QChar c : input)
            if (!IsFileNameChar(c))
                refused += c;
        if (refused.isEmpty())
            return Acceptable;
        TamselCore::ShowFieldTip(
            m_box, TamselCore::RefusedCharactersText(refused, QStringLiteral("a file name cannot hold ") +
                                                                  kFileNameCharacters));
        // Invalid makes the line edit undo the whole change, while Intermediate would let the text
        // stand.
        return Invalid;
    }

private:
    QLineEdit* m_box;
};

} // namespace

frmPage::frmPage(cvColor::ColorPicker* picker, QWidget* parent) : QDialog(parent), m_picker(picker) {
    setObjectName(QStringLiteral("frmPage"));
    setWindowTitle(QStringLiteral("Page Properties"));
    tabMain = new QTabWidget(this);
    tabMain->setObjectName(QStringLiteral("tabMain"));
    tabMain->setUsesScrollButtons(false);
    // The position of each tab is used as a number elsewhere: kHelpIds is read by it,
    // EnableOnlyAttachments takes 3 for Attachments, and cmdOK_Click goes to 0 for the title. A
    // tab inserted or moved here needs all three changed.
    tabMain->addTab(buildGeneral(), QStringLiteral("General"));
    tabMain->addTab(buildAppearance(), QStringLiteral("Appearance"));
    tabMain->addTab(buildMetaTags(), QStringLiteral("Meta Tags"));
    tabMain->addTab(buildAttachments(), QStringLiteral("Attachments"));
    tabMain->addTab(buildSummary(), QStringLiteral("Summary"));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabMain);
    layout->addLayout(TamselProject::makeOkCancelHelpRow(this, cmdOK, cmdHelp));
    layout->setSizeConstraint(QLayout::SetFixedSize);
    // Comes last because it connects to the tabs' controls and the button row, which must exist by
    // then.
    connectControls();
}

frmPage::~frmPage() = default;

QWidget* frmPage::buildGeneral() {
    auto* tab = new QWidget(this);
    // Takes the member pointer by reference, so the box created here is stored straight in the
    // dialog's field.
    auto named = [tab](QLineEdit*& box, const char* name) {
        box = new QLineEdit(tab);
        box->setObjectName(QString::fromLatin1(name));
    };
    named(txtTitle, "txtTitle");
    named(txtKeywords, "txtKeywords");
    named(txtDesc, "txtDesc");
    named(txtFileName, "txtFileName");
    txtFileName->setMaxLength(255);
    lblFileName = new QLabel(QStringLiteral("&File Name:"), tab);
    lblFileName->setBuddy(txtFileName);
    auto* fields = new QFormLayout;
    auto addRow = [&](const QString& label, QLineEdit* box) {
        auto* caption = new QLabel(label, tab);
        caption->setBuddy(box);
        fields->addRow(caption, box);
    };
    addRow(QStringLiteral("&Title:"), txtTitle);
    addRow(QStringLiteral("&Keywords:"), txtKeywords);
    addRow(QStringLiteral("&Description:"), txtDesc);
    fields->addRow(lblFileName, txtFileName);

    fraDefaultPage = new QGroupBox(QStringLiteral("Default Page"), tab);
    chkDefaultPage = new QCheckBox(QStringLiteral("Set as de&fault page in this folder"), fraDefaultPage);
    chkDefaultPage->setObjectName(QStringLiteral("chkDefaultPage"));
    lblDefault[0] = new QLabel(QStringLiteral("Current:"), fraDefaultPage);
    lblDefault[1] = new QLabel(fraDefaultPage);
    lblDefault[1]->setObjectName(QStringLiteral("lblDefault_1"));
    auto* defaultLayout = new QGridLayout(fraDefaultPage);
    defaultLayout->addWidget(chkDefaultPage, 0, 0, 1, 2);
    defaultLayout->addWidget(lblDefault[0], 1, 0);
    defaultLayout->addWidget(lblDefault[1], 1, 1);
    defaultLayout->setColumnStretch(1, 1);

    fraStyle = new QGroupBox(QStringLiteral("Page Style"), tab);
    lblStyle = new QLabel(QStringLiteral("&Style:"), fraStyle);
    cboPageStyle = new QComboBox(fraStyle);
    cboPageStyle->setObjectName(QStringLiteral("cboPageStyle"));
    // The item order carries meaning: index 1 stands for page style 1, and loading, saving and the
    // Properties button all test for that index.
    cboPageStyle->addItems({QStringLiteral("Normal HTML page"), QStringLiteral("Frame page")});
    lblStyle->setBuddy(cboPageStyle);
    cmdSetFrameStyle = new QPushButton(QStringLiteral("P&roperties..."), fraStyle);
    cmdSetFrameStyle->setObjectName(QStringLiteral("cmdSetFrameStyle"));
    cmdSetFrameStyle->setEnabled(false);
    auto* styleLayout = new QHBoxLayout(fraStyle);
    styleLayout->addWidget(lblStyle);
    styleLayout->addWidget(cboPageStyle, 1);
    styleLayout->addWidget(cmdSetFrameStyle);

    auto* layout = new QVBoxLayout(tab);
    layout->addLayout(fields);
    layout->addWidget(fraDefaultPage);
    layout->addWidget(fraStyle);
    layout->addStretch();
    txtTitle->setMinimumWidth(fontMetrics().averageCharWidth() * 48);
    return tab;
}

QWidget* frmPage::buildSummary() {
    auto* tab = new QWidget(this);
    fraSummary = new QGroupBox(tab);
    auto* grid = new QGridLayout(fraSummary);
    const QString captions[] = {QStringLiteral("Created:"),  QStringLiteral("Created By:"),
                                QStringLiteral("Modified:"), QStringLiteral("Modified By:"),
                                QStringLiteral("Words:"),    QStringLiteral("Characters:"),
                                QStringLiteral("Size:")};
    // Row i pairs captions[i] with lblSummaryVal[i], and loadSummary fills the values by the same
    // numbers, so a new row means changing both places and the count of 7.
    for (int i = 0; i < 7; ++i) {
        lblSummary[i] = new QLabel(captions[i], fraSummary);
        lblSummaryVal[i] = new QLabel(fraSummary);
        lblSummaryVal[i]->setObjectName(QStringLiteral("lblSummaryVal_%1").arg(i));
        grid->addWidget(lblSummary[i], i, 0);
        grid->addWidget(lblSummaryVal[i], i, 1);
    }
    grid->setColumnStretch(1, 1);
    auto* layout = new QVBoxLayout(tab);
    layout->addWidget(fraSummary);
    layout->addStretch();
    return tab;
}

void frmPage::connectControls() {
    // Button 0 is OK and button 1 closes without applying; cmdOK_Click tells them apart by this
    // index.
    for (int i = 0; i < 2; ++i)
        connect(cmdOK[i], &QPushButton::clicked, this, [this, i] { cmdOK_Click(i); });
    connect(cmdHelp, &QPushButton::clicked, this, [this] { cmdHelp_Click(); });
    Platform::Ui::SetHelpKey(this, [this] { cmdHelp_Click(); });
    // Connected after the tabs were added, so the selection of the first tab during construction
    // does not pass through here. Switching to Attachments, index 3, sets 10210.
    connect(tabMain, &QTabWidget::currentChanged, this,
            [this](int index) { m_helpContextID = index >= 0 && index < 5 ? kHelpIds[index] : 10180; });
    connect(cboPageStyle, &QComboBox::currentIndexChanged, this, [this] { cboPageStyle_Click(); });
    connect(cmdSetFrameStyle, &QPushButton::clicked, this, [this] { cmdSetFrameStyle_Click(); });
    connect(chkDefaultPage, &QCheckBox::toggled, this, [this] { chkDefaultPage_Click(); });
    // Characters a title or a file name cannot hold are refused, typed or pasted, and named.
    TamselCore::RefuseTypedCharacters(txtTitle, IsFileNameChar,
                                      QStringLiteral("a page title, like a file name, cannot hold ") +
                                          kFileNameCharacters);
    // The box is the validator's parent and deletes it.
    txtFileName->setValidator(new FileNameValidator(txtFileName));
    cmdOK[0]->setDefault(true);
}

// Looks the window up on each call instead of keeping a pointer, so a window that has gone is not
// reached through a stale one. Null is a normal result that callers have to test.
frmDocument* frmPage::editorWindow() const {
    return m_pageKey.isEmpty() ? nullptr : FindDocument(m_pageKey);
}

// Replaces the whole document, so elements fetched from the DOM before this call must not be used
// afterwards. Does nothing when the page has no editor window.
void frmPage::setEditorHTML(const QString& html) const {
    frmDocument* window = editorWindow();
    if (!window)
        return;
    Platform::Html::HtmlEditor* editor = window->docDHTMLEditor;
    // Read before the new HTML goes in and set again afterwards, so that relative addresses in the
    // page keep resolving against the same base.
    const QString base = editor->BaseURL();
    editor->setDocumentHTML(html, editor->SourceOrigin());
    editor->setBaseURL(base);
    editor->waitWhileBusy();
}

// Looks only at the direct children of the root element and expects the tag name in capitals.
// Gives null when there is no root or no HEAD, so callers must test the result.
ElementPtr frmPage::headElement(const DocumentPtr& document) {
    const ElementPtr root = document->documentElement();
    if (!root)
        return nullptr;
    const auto children = root->children();
    for (int i = 0; i < children.length(); ++i)
        if (const ElementPtr child = children.item(i); child && child->tagName() == QLatin1String("HEAD"))
            return child;
    return nullptr;
}

// Must succeed before the dialog is shown: it sets m_pageKey and m_page, on which the other
// methods rely. False means that there is no current page, or that it has no open editor window.
bool frmPage::Form_Load() {
    m_pageKey = GetCurrentPageKey();
    m_page = m_pageKey.isEmpty() ? nullptr : GetPage(m_pageKey);
    frmDocument* window = editorWindow();
    if (!m_page || !window)
        return false;
    loadGeneral();
    // The DOM is fetched only once the editor is idle, so that the tabs are not filled from a
    // half-loaded document.
    window->docDHTMLEditor->waitWhileBusy();
    const DocumentPtr document = window->docDHTMLEditor->DOM();
    // Any style other than 1 shows as a normal page.
    cboPageStyle->setCurrentIndex(m_page->Style() == 1 ? 1 : 0);
    if (document) {
        loadAppearance(document);
        loadMetaTags(document);
    }
    loadAttachments();
    loadColors();
    loadSummary();
    // From here on the handlers are called by hand. Qt's change signals fire only when a value
    // really changes, so a control whose loaded value equals its initial one would leave its
    // dependent controls in the wrong state.
    tabMetaTags_Click();
    refreshAttachmentButtons();
    for (int i = 0; i < 2; ++i)
        enableSourceControls(i);
    for (int i = 0; i < 3; ++i)
        chkBackground_Click(i);
    for (int i = 0; i < 2; ++i)
        chkMargin_Click(i);
    cboPageStyle_Click();
    return true;
}

void frmPage::loadGeneral() {
    txtTitle->setText(m_page->Name());
    txtFileName->setText(GetFileName(m_page->Filename()));
    txtDesc->setText(m_page->Description());
    txtKeywords->setText(m_page->Keywords());
    cboPageStyle->setCurrentIndex(m_page->Style() == 1 ? 1 : 0);
    // The folder's default page decides the box; it is set once, so that a stale flag of this
    // page never leaves "index.htm" in the file name box.
    bool isDefault = m_page->Default();
    // IDs are compared, not the page's own flag: if this page is flagged but the folder's default
    // page is another one, the box stays clear. The flag counts only when no default page is
    // found.
    if (const auto defaultPage = GetDefaultPage(m_pageKey)) {
        lblDefault[1]->setText(defaultPage->Name());
        isDefault = defaultPage->ID() == m_page->ID();
    } else {
        lblDefault[1]->setText(QStringLiteral("No default page selected."));
    }
    chkDefaultPage->setChecked(isDefault);
    // Setting an unchecked box to unchecked emits no toggled signal, so the handler is called
    // directly to bring the dependent controls into line.
    chkDefaultPage_Click();
}

void frmPage::loadSummary() {
    lblSummaryVal[0]->setText(FormatDateByName(m_page->Created(), 12));
    lblSummaryVal[1]->setText(m_page->CreatedBy());
    lblSummaryVal[2]->setText(FormatDateByName(m_page->Modified(), 12));
    lblSummaryVal[3]->setText(m_page->ModifiedBy());
    lblSummaryVal[4]->setText(QString::number(m_page->WordCount()));
    lblSummaryVal[5]->setText(QString::number(m_page->CharacterCount()));
    // A float holds whole numbers exactly up to 16,777,216, so a larger size may be rounded
    // slightly before it is formatted.
    lblSummaryVal[6]->setText(FormatByteSize(static_cast<float>(m_page->Size())));
}

void frmPage::EnableOnlyAttachments() {
    for (int i = 0; i < tabMain->count(); ++i)
        tabMain->setTabEnabled(i, i == 3);
    // Selected after the loop, because disabling the current tab can make Qt move to another one.
    // The change of tab also updates the help topic.
    tabMain->setCurrentIndex(3);
}

int frmPage::ShowModal() {
    QWidget* owner = mainWindowHost().MainWindow();
    // setParent with flags replaces the window flags, so the present ones are passed on together
    // with Qt::Dialog; without it the dialog would be embedded in the main window as a child
    // widget. It also hides the widget, which exec shows again.
    if (owner && parentWidget() != owner)
        setParent(owner, windowFlags() | Qt::Dialog);
    setWindowModality(Qt::ApplicationModal);
    return exec();
}

void frmPage::cmdHelp_Click() {
    editorHost().ShowHelp(m_helpContextID);
}

// Choosing a style only enables the frame properties; OK sets the page's style.
void frmPage::cboPageStyle_Click() {
    cmdSetFrameStyle->setEnabled(cboPageStyle->currentIndex() == 1);
}

void frmPage::cmdSetFrameStyle_Click() {
    if (!m_page)
        return;
    // A block waiting from an earlier run of the designer comes first, so reopening it continues
    // that work. Only without one is the frameset taken from the document, through a local copy of
    // its HTML.
    QString block = m_page->FrameHTML();
    if (block.isEmpty()) {
        if (frmDocument* window = editorWindow()) {
            window->docDHTMLEditor->waitWhileBusy();
            QString html = window->docDHTMLEditor->DocumentHTML();
            block = TamselEditor::ExtractFrameset(html);
        }
    }
    const std::optional<QString> designed = RunFramesetDesigner(this, m_page->ID(), block, 1);
    // Cancel gives no value and leaves the waiting block as it was. An empty string is a value and
    // clears it. The block reaches the document in applyFrames.
    if (designed)
        m_page->setFrameHTML(*designed);
}

// Clears the flag on every page in the list of the folder that holds the current page, or of the
// web site when GetFolder finds none. The caller then sets the flag on the page that is to have
// it.
void frmPage::ClearDefaultPage() {
    const QString key = GetCurrentPageKey();
    if (key.isEmpty())
        return;
    std::shared_ptr<cvProj::Pages> pages;
    if (const auto folder = GetFolder(key))
        pages = folder->Pages();
    else if (const auto site = GetWebSite(key))
        pages = site->Pages();
    if (!pages)
        return;
    for (const auto& page : *pages)
        page->setDefault(false);
}

void frmPage::markProjectDirty() const {
    TamselProject::TheProject().setIsDirty(true);
}

void frmPage::cmdOK_Click(int index) {
    // The page and its window are looked up again, since either may have gone since loading; there
    // is then nothing to apply to, and OK ends like Cancel.
    if (index != 0 || !m_page || !GetPage(m_pageKey) || !editorWindow()) {
        reject();
        return;
    }
    // The project file keeps Windows-1252 text: nothing is taken while a field holds more.
    if (!Platform::Ui::checkStoredFields({{txtTitle, QStringLiteral("Title")},
                                          {txtKeywords, QStringLiteral("Keywords")},
                                          {txtDesc, QStringLiteral("Description")},
                                          {txtFileName, QStringLiteral("File Name")}},
                                         windowTitle(), this))
        return;
    if (txtTitle->text().trimmed().isEmpty()) {
        // Brings up the General tab first, as the title box cannot take the focus while its tab is
        // hidden. The focus is set after the message box, which takes it for itself.
        tabMain->setCurrentIndex(0);
        Platform::Ui::msgBox(
            QStringLiteral("The page needs a title: the title is the page's name in the project "
                           "and shows in the browser's title bar."),
            Platform::Ui::vbExclamation | Platform::Ui::vbOKOnly, windowTitle(), this);
        txtTitle->setFocus();
        return;
    }
    if (!CheckNumberBoxes(this, true))
        return;
    // Runs after the other checks, so that a field they refuse cannot leave the file already
    // renamed. The steps below read the page's file name and the title box, so they have to follow
    // it.
    if (!applyFileName())
        return;
    // Renaming to the folder's default page may have given the page the default page's title.
    const QString title = txtTitle->text().trimmed();
    applyGeneral(title);
    applyTitle(title);
    if (frmDocument* window = editorWindow()) {
        window->docDHTMLEditor->waitWhileBusy();
        // The document is fetched after applyTitle, which may have replaced the whole HTML; one
        // fetched earlier would no longer be the page being edited.
        if (const DocumentPtr document = window->docDHTMLEditor->DOM())
            applyAppearance(document);
        window->docDHTMLEditor->waitWhileBusy();
        TamselEditor::CopyPagePropertiesToPreview();
    }
    // Follows the title and appearance steps because it rebuilds the page from the editor's
    // current HTML, which carries their changes along.
    applyFrames();
    if (QTreeWidgetItem* node = FindProjectNode(m_page->ID()))
        node->setText(0, title);
    markProjectDirty();
    accept();
}

void frmPage::applyGeneral(const QString& title) {
    // Must come before setDefault below, as it clears this page's flag too. With the box
    // unchecked, the flags of the other pages are left alone.
    if (chkDefaultPage->isChecked())
        ClearDefaultPage();
    m_page->setDescription(txtDesc->text());
    m_page->setKeywords(txtKeywords->text());
    m_page->setDefault(chkDefaultPage->isChecked());
    // Uses the title passed in because applyTitle has not stored it yet. Title "News" and file
    // "news.htm" give "News [news.htm]".
    if (frmDocument* window = editorWindow())
        window->setCaption(title + QStringLiteral(" [") + GetFileName(m_page->Filename()) + QLatin1Char(']'));
}

void frmPage::applyTitle(const QString& title) {
    // An unchanged name ends here, which spares the editor a full reload of the document.
    if (m_page->Name() == title)
        return;
    m_page->setName(title);
    frmDocument* window = editorWindow();
    if (!window)
        return;
    window->docDHTMLEditor->waitWhileBusy();
    const QString html = TamselEditor::SetHTMLTitle(window->docDHTMLEditor->DocumentHTML(), title);
    // An empty result leaves the document untouched, so the page is not wiped; the new name stays
    // on the page object.
    if (!html.isEmpty())
        setEditorHTML(html);
}

// A frame block from the designer goes into the page in its editing form; a page turned back
// to a normal page keeps its frame block and changes only its style.
void frmPage::applyFrames() {
    if (cboPageStyle->currentIndex() != 1) {
        m_page->setStyle(0);
        return;
    }
    frmDocument* window = editorWindow();
    // Without a waiting block the document stays as it is and only the style is set. Without a
    // window the block goes on waiting on the page object.
    if (!m_page->FrameHTML().isEmpty() && window) {
        window->docDHTMLEditor->waitWhileBusy();
        const QString html = TamselEditor::CommentFrameset(
            TamselEditor::WriteFrameBlock(m_page->FrameHTML(), window->docDHTMLEditor->DocumentHTML()));
        // Emptied once its text has been merged into html, so the next OK does not write the same
        // block again and the designer next starts from the document's own frameset.
        m_page->setFrameHTML(QString());
        setEditorHTML(html);
    }
    m_page->setStyle(1);
}

void ShowPageDialog(cvColor::ColorPicker* picker, bool attachmentsOnly) {
    frmPage dialog(picker, mainWindowHost().MainWindow());
    // Loading comes before anything is shown; when it fails, the call ends without a message.
    if (!dialog.Form_Load())
        return;
    if (attachmentsOnly)
        dialog.EnableOnlyAttachments();
    dialog.ShowModal();
}

} // namespace TamselDialogs
