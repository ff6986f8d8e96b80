/*
 * Lets the user pick a theme and its options in a modal dialog with a live sample page. The
 * constructor only builds the controls; Form_Load must follow before the dialog is shown, to fill
 * the list and copy the theme's state into the controls. From then on every change is written
 * straight into the shared CTheme, and RebuildPreview makes the sample page again from it.
 * Choosing a node loads its bundle file into that same theme. OK and Cancel record an exit type
 * for the caller and close.
 */
#include "frmMain.h"

#include "CColorObject.h"
#include "CGraphObject.h"
#include "CTheme.h"
#include "CThemeBaseObject.h"
#include "CenterForm.h"
#include "FunctionLibrary/FileFunctions.h"
#include "FunctionLibrary/IniFunctions.h"
#include "FunctionLibrary/PathFunctions.h"
#include "FunctionLibrary/ShellFunctions.h"
#include "FunctionLibrary/TextFunctions.h"
#include "Platform/ComError.h"
#include "Platform/Html/Browser.h"
#include "Platform/Twips.h"
#include "Platform/Ui/HelpKey.h"
#include "Platform/Ui/HelpViewer.h"
#include "Platform/Ui/ModalDialogs.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QUrl>

#include <algorithm>

namespace cvTheme {

using FunctionLibrary::BuildPath;
using Platform::ComError;

namespace {

const QString kProductName = QStringLiteral("Corvana Tamsel");
const QString kNoThemeSelected = QStringLiteral("No theme selected.");
constexpr qsizetype kTitleLength = 79;
// The item data under this role is the path of the node's bundle file, stored by fillTree and
// loaded when the node is chosen.
constexpr int kBundleRole = Qt::UserRole;

// Results of OpenDocument.
constexpr qint32 kDocumentFileNotFound = 2;

// All positions and sizes of this dialog are written in twips and become pixels here.
int px(int twips) {
    return Platform::Twips::toPixels(twips);
}

void place(QWidget* widget, int left, int top, int width, int height) {
    widget->setGeometry(px(left), px(top), px(width), px(height));
}

// A caption is never cut: where the desktop's font needs more room than the layout gives, the
// control grows to the right.
void placeCaption(QWidget* widget, int left, int top, int width, int height) {
    widget->setGeometry(px(left), px(top), std::max(px(width), widget->sizeHint().width()), px(height));
}

// Titles sort without regard to case, as the tree control of the desktop sorts them.
class ThemeNode : public QTreeWidgetItem {
public:
    explicit ThemeNode(const QString& title) : QTreeWidgetItem(QStringList{title}) {}
    // Titles that differ only in case are ordered by their exact text, so "Blue" comes before
    // "blue" and two different titles never count as equal.
    bool operator<(const QTreeWidgetItem& other) const override {
        const int caseless = text(0).compare(other.text(0), Qt::CaseInsensitive);
        return caseless != 0 ? caseless < 0 : text(0) < other.text(0);
    }
};

// The theme list: a node is handled when it is clicked or reached with the keyboard, not when
// the list merely takes the focus.
class ThemeTree : public QTreeWidget {
public:
    using QTreeWidget::QTreeWidget;
    bool movingByKey() const { return m_movingByKey; }

protected:
    // The base class moves the current item and emits currentItemChanged during this call, so the
    // flag is true exactly while a key causes the change. The handler connected in createControls
    // relies on that to ignore changes made by the mouse or by code.
    void keyPressEvent(QKeyEvent* event) override {
        m_movingByKey = true;
        QTreeWidget::keyPressEvent(event);
        m_movingByKey = false;
    }

private:
    bool m_movingByKey = false;
};

// The file of that name in the folder, found without regard to case (the exact name first);
// the joined path when there is none.
QString findFile(const QString& folder, const QString& name) {
    // The exact path is tried first, which spares listing the folder. If several files differ only
    // in case, the first in name order is taken. A path is returned even when no file exists, so
    // callers that need the file must test for it.
    const QString exact = BuildPath(folder, name);
    if (QFileInfo(exact).isFile())
        return exact;
    const QStringList files = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    for (const QString& file : files)
        if (file.compare(name, Qt::CaseInsensitive) == 0)
            return BuildPath(folder, file);
    return exact;
}

// A value made safe for an attribute between double quotes.
QString escaped(const QString& value) {
    QString text = value;
    // The ampersand has to be replaced first; later it would also change the entities just
    // written, turning "&lt;" into "&amp;lt;".
    text.replace(QLatin1Char('&'), QLatin1String("&amp;"));
    text.replace(QLatin1Char('<'), QLatin1String("&lt;"));
    text.replace(QLatin1Char('>'), QLatin1String("&gt;"));
    text.replace(QLatin1Char('"'), QLatin1String("&quot;"));
    return text;
}

QString folderAddress(const QString& folder) {
    if (folder.isEmpty())
        return QString();
    QString path = QFileInfo(folder).absoluteFilePath();
    // Relative names are resolved against the part of an address up to its last slash. Without the
    // closing slash "a.gif" under ".../themes/blue" would be looked for in ".../themes".
    if (!path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    return QUrl::fromLocalFile(path).toString();
}

} // namespace

// Keeps a share in the theme but does not read it yet; Form_Load uses it without a test, so it
// must not be null.
frmMain::frmMain(std::shared_ptr<CTheme> theme, QWidget* parent)
    : QDialog(parent), m_theme(std::move(theme)) {
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QStringLiteral("Select Theme"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(px(10470), px(6165));
    createControls();
}

frmMain::~frmMain() = default;

// ---- controls ----------------------------------------------------------------------------------

void frmMain::createControls() {
    // Every control gets the dialog or this frame as its parent, so Qt deletes them with the
    // dialog. Positions inside the frame count from the frame's corner: a left of 120 there is 240
    // in the dialog.
    frSelect = new QGroupBox(this);
    frSelect->setObjectName(QStringLiteral("frSelect"));
    place(frSelect, 120, 240, 3135, 5295);

    // The check box stands on the frame's top edge as its title.
    chkUseThemeOnPage = new QCheckBox(QStringLiteral("This Page &Uses Themes"), frSelect);
    chkUseThemeOnPage->setObjectName(QStringLiteral("chkUseThemeOnPage"));
    // The check box paints its own background so that the frame's edge does not run through the
    // caption.
    chkUseThemeOnPage->setAutoFillBackground(true);
    placeCaption(chkUseThemeOnPage, 120, 0, 2055, 255);

    lblAvailable = new QLabel(QStringLiteral("Available &Themes :"), frSelect);
    lblAvailable->setObjectName(QStringLiteral("lblAvailable"));
    placeCaption(lblAvailable, 120, 480, 1350, 195);

    tvwThemes = new ThemeTree(frSelect);
    tvwThemes->setObjectName(QStringLiteral("tvwThemes"));
    place(tvwThemes, 120, 720, 2895, 3135);
    // Makes the caption's Alt shortcut move the focus to the list, as a label cannot take it.
    lblAvailable->setBuddy(tvwThemes);

    // Creates one option in the frame and stores it in the member passed by reference; all share
    // the same left edge.
    const auto box = [this](QCheckBox*& check, const char* name, const char* caption, int top, int width,
                            int height) {
        check = new QCheckBox(QString::fromLatin1(caption), frSelect);
        check->setObjectName(QString::fromLatin1(name));
        placeCaption(check, 120, top, width, height);
    };
    box(chkVividColors, "chkVividColors", "&Vivid Colors", 4080, 2835, 195);
    box(chkActiveGraphics, "chkActiveGraphics", "Active &Graphics", 4350, 2835, 195);
    box(chkBackgroundImage, "chkBackgroundImage", "&Background Image", 4590, 2835, 255);
    box(chkUseCustom, "chkUseCustom", "Use &Custom Settings", 4860, 2895, 255);

    const auto button = [this](QPushButton*& push, const char* name, const char* caption, int left) {
        push = new QPushButton(QString::fromLatin1(caption), this);
        push->setObjectName(QString::fromLatin1(name));
        place(push, left, 5640, 1095, 375);
    };
    button(cmdOK, "cmdOK", "OK", 6840);
    button(cmdCancel, "cmdCancel", "Cancel", 8040);
    button(cmdHelp, "cmdHelp", "Help", 9240);
    // Enter presses OK unless another button has the focus.
    cmdOK->setDefault(true);

    docPreview = new Platform::Html::Browser(this);
    docPreview->setObjectName(QStringLiteral("docPreview"));
    // The sample page consists of plain markup and needs no scripts.
    docPreview->setScriptsEnabled(false);
    docPreview->setInterceptLinks(true);
    place(docPreview, 3390, 570, 6975, 4965);

    Label2 = new QLabel(QStringLiteral("Theme Preview :"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    placeCaption(Label2, 3360, 240, 1200, 195);

    // Each call puts the second control right behind the first, so the calls must run from the
    // start of the chain to its end.
    setTabOrder(chkUseThemeOnPage, tvwThemes);
    setTabOrder(tvwThemes, chkVividColors);
    setTabOrder(chkVividColors, chkActiveGraphics);
    setTabOrder(chkActiveGraphics, chkBackgroundImage);
    setTabOrder(chkBackgroundImage, chkUseCustom);
    setTabOrder(chkUseCustom, cmdOK);
    setTabOrder(cmdOK, cmdCancel);
    setTabOrder(cmdCancel, cmdHelp);
    setTabOrder(cmdHelp, docPreview);

    // A click loads the node every time, even when it is already the current one.
    connect(tvwThemes, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* node) { tvwThemes_NodeClick(node); });
    connect(tvwThemes, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* node) {
        // currentItemChanged also comes with mouse clicks and setCurrentItem. Without this test a
        // click on another node would load its theme twice. The cast holds because createControls
        // made the list as a ThemeTree.
        if (static_cast<ThemeTree*>(tvwThemes)->movingByKey())
            tvwThemes_NodeClick(node);
    });
    // The signal is toggled, not clicked, so setChecked in Form_Load runs these handlers too and
    // carries the state into the theme. It comes only when the state really changes.
    connect(chkUseThemeOnPage, &QCheckBox::toggled, this, [this] { chkUseThemeOnPage_Click(); });
    connect(chkVividColors, &QCheckBox::toggled, this, [this] { chkVividColors_Click(); });
    connect(chkActiveGraphics, &QCheckBox::toggled, this, [this] { chkActiveGraphics_Click(); });
    connect(chkBackgroundImage, &QCheckBox::toggled, this, [this] { chkBackgroundImage_Click(); });
    connect(chkUseCustom, &QCheckBox::toggled, this, [this] { chkUseCustom_Click(); });
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
    connect(cmdHelp, &QPushButton::clicked, this, [this] { cmdHelp_Click(); });
    Platform::Ui::SetHelpKey(this, [this] { cmdHelp_Click(); });
}

// ---- loading -----------------------------------------------------------------------------------

void frmMain::Form_Load() {
    // Runs while the dialog is still hidden. The check box handlers test isVisible, so the
    // settings below reach the theme without a preview being built for each of them.
    CenterForm(this);

    tvwThemes->setHeaderHidden(true);
    tvwThemes->setRootIsDecorated(false);
    tvwThemes->setMouseTracking(true);
    tvwThemes->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tvwThemes->setSelectionMode(QAbstractItemView::SingleSelection);
    tvwThemes->clear();
    // Sorting is on before the list is filled, so each node goes to its place as it is added;
    // fillTree can therefore read the folders unsorted.
    tvwThemes->setSortingEnabled(true);
    tvwThemes->sortByColumn(0, Qt::AscendingOrder);
    fillTree();

    docPreview->setBaseURL(folderAddress(m_theme->WorkingFolder()));
    docPreview->setDocumentHTML(kNoThemeSelected);

    // The dialog opens with themes switched on, whatever the theme held before. The check box then
    // fires its handler, which enables the other controls but leaves the theme alone while the
    // dialog is hidden.
    m_theme->setUseThemeSettings(true);
    chkUseThemeOnPage->setChecked(m_theme->UseThemeSettings());
    chkVividColors->setChecked(m_theme->ColorIndex() != 0);
    if (!m_theme->CurrentThemeName().isEmpty()) {
        chkActiveGraphics->setChecked(m_theme->GraphIndex() != 0);
        chkBackgroundImage->setChecked(m_theme->UseBackgroundImage());
        // The name is compared with the titles in the list, case included; when two bundles share
        // a title, the first match is selected.
        const QList<QTreeWidgetItem*> matches =
            tvwThemes->findItems(m_theme->CurrentThemeName(), Qt::MatchExactly | Qt::MatchCaseSensitive);
        if (!matches.isEmpty()) {
            tvwThemes->setCurrentItem(matches.first());
            // setCurrentItem alone loads nothing, because no key is being handled, so the node is
            // handled explicitly. The options are already set by now, and this first preview shows
            // them.
            tvwThemes_NodeClick(matches.first());
        }
    } else {
        // Without a current theme both options start switched on, and their handlers store that in
        // the theme.
        chkActiveGraphics->setChecked(true);
        chkBackgroundImage->setChecked(true);
    }
}

// A bundle is a folder holding files of its own name: "blue" is listed when it contains
// "blue.inf", which gives the title, and its theme is read from "blue.elm". A missing themes
// folder leaves the list empty.
void frmMain::fillTree() {
    const QString themesFolder = m_theme->ThemesFolder();
    if (!FunctionLibrary::FolderExists(themesFolder))
        return;
    const QFileInfoList folders =
        QDir(themesFolder).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Unsorted);
    for (const QFileInfo& folder : folders) {
        const QString name = folder.fileName();
        const QString information = findFile(folder.filePath(), name + QStringLiteral(".inf"));
        if (!FunctionLibrary::FileExists(information))
            continue;
        // The cut title is also what SelectNodeTheme stores as the current theme name, so
        // Form_Load can find the node by it next time.
        const QString title = FunctionLibrary::ReadINIValue(QStringLiteral("info"), QStringLiteral("title"),
                                                            QString(QLatin1String("")), information)
                                  .left(kTitleLength);
        auto* node = new ThemeNode(title);
        // The bundle file is not tested here; trouble with it shows only when the node is chosen
        // and loaded.
        node->setData(0, kBundleRole, findFile(folder.filePath(), name + QStringLiteral(".elm")));
        tvwThemes->addTopLevelItem(node);
    }
}

// ---- handlers ----------------------------------------------------------------------------------

void frmMain::tvwThemes_NodeClick(QTreeWidgetItem* node) {
    // Resetting the selection below changes the current item, and after a key press the list still
    // counts that as moving by key. The flag stops this from loading a theme again. The node is
    // null when the list has no current item.
    if (m_restoringSelection || !node)
        return;
    if (SelectNodeTheme(node->data(0, kBundleRole).toString(), node->text(0))) {
        // Remembers the last node that loaded, to return to it when a later one fails.
        m_loadedNode = node;
        return;
    }
    // The theme under edit, the selection and the preview stay as they were.
    m_restoringSelection = true;
    tvwThemes->setCurrentItem(m_loadedNode);
    // With no earlier node the current item is set to none, and the highlight is cleared as well.
    if (!m_loadedNode)
        tvwThemes->clearSelection();
    m_restoringSelection = false;
}

// Returns false after telling the user when the load raises a ComError; other exceptions pass
// through. File and name are set only after a successful load, so a theme that failed is never
// recorded as the current one. The preview comes last, as it reads the loaded values.
bool frmMain::SelectNodeTheme(const QString& file, const QString& name) {
    try {
        m_theme->ClearAndLoad(file);
    } catch (const ComError& error) {
        Platform::Ui::msgBoxWithDetail(
            QStringLiteral("The theme \"%1\" could not be loaded.").arg(name), error.description(),
            Platform::Ui::vbOKOnly | Platform::Ui::vbExclamation, kProductName, this);
        return false;
    }
    m_theme->setCurrentThemeFile(file);
    m_theme->setCurrentThemeName(name);
    RebuildPreview();
    return true;
}

void frmMain::chkUseThemeOnPage_Click() {
    const bool on = chkUseThemeOnPage->isChecked();
    // While Form_Load runs the theme already holds this setting, so only a change by the user is
    // written.
    if (isVisible())
        m_theme->setUseThemeSettings(on);
    for (QWidget* control : {static_cast<QWidget*>(lblAvailable), static_cast<QWidget*>(tvwThemes),
                             static_cast<QWidget*>(chkVividColors), static_cast<QWidget*>(chkActiveGraphics),
                             static_cast<QWidget*>(chkBackgroundImage), static_cast<QWidget*>(chkUseCustom)})
        control->setEnabled(on);
}

// The choice always goes to the theme, also during loading; the page is built again only once the
// dialog is visible. The other option handlers work the same way.
void frmMain::chkVividColors_Click() {
    m_theme->setColorIndex(chkVividColors->isChecked() ? 1 : 0);
    if (isVisible())
        RebuildPreview();
}

void frmMain::chkActiveGraphics_Click() {
    m_theme->setGraphIndex(chkActiveGraphics->isChecked() ? 1 : 0);
    if (isVisible())
        RebuildPreview();
}

void frmMain::chkBackgroundImage_Click() {
    m_theme->setUseBackgroundImage(chkBackgroundImage->isChecked());
    if (isVisible())
        RebuildPreview();
}

// This switch is not passed to BuildThemePreview, so it can affect the sample only through the
// theme itself.
void frmMain::chkUseCustom_Click() {
    m_theme->setUseCustomSettings(chkUseCustom->isChecked());
    if (isVisible())
        RebuildPreview();
}

void frmMain::cmdOK_Click() {
    // With themes on and no theme chosen there is nothing to apply: the page stays as it is.
    if (m_theme->UseThemeSettings() && m_theme->CurrentThemeName().isEmpty()) {
        // Leaving through Cancel makes the caller see exit type 2. With themes switched off, OK
        // needs no chosen theme and gives 1.
        cmdCancel_Click();
        return;
    }
    // Set before accept, because the caller reads ExitType, not the result of exec, once the
    // dialog has ended.
    m_nExitType = 1;
    accept();
}

void frmMain::cmdCancel_Click() {
    m_nExitType = 2;
    reject();
}

// Tries the help viewer first, then the single page named after the context number beside the help
// file, and last the help file itself. The user gets a message only when the help file is missing
// or the document cannot be opened.
void frmMain::cmdHelp_Click() {
    using namespace Platform::Ui;
    const QString helpFile = CTheme::HelpFile();
    if (!FunctionLibrary::FileExists(helpFile)) {
        msgBox(kProductName + QStringLiteral(" cannot locate the help file.\r\n\r\nPlease re-install ") +
                   kProductName + QStringLiteral(" to install the help files."),
               vbOKOnly | vbExclamation, kProductName, this);
        return;
    }
    if (showHelp(HelpContextID, this))
        return;
    QString topic =
        QFileInfo(helpFile).dir().filePath(QString::number(HelpContextID) + QStringLiteral(".htm"));
    if (!QFileInfo(topic).isFile())
        topic = helpFile;
    const qint32 result = FunctionLibrary::OpenDocument(this, topic, FunctionLibrary::SW_SHOWNORMAL);
    // Results above 32 mean success, as with the Windows ShellExecute function; 2 stands for a
    // missing file, and every other result gets the message about a missing program.
    if (result > 32)
        return;
    const QString why =
        result == kDocumentFileNotFound
            ? QStringLiteral("The file does not exist.")
            : QStringLiteral("No program was found to show it: a web browser and the desktop's "
                             "xdg-open (package xdg-utils) are needed.");
    msgBoxWithDetail(QStringLiteral("The help page ") + FunctionLibrary::QuoteText(topic) +
                         QStringLiteral(" could not be opened."),
                     why, vbOKOnly | vbExclamation, kProductName, this);
}

void frmMain::keyPressEvent(QKeyEvent* event) {
    // QDialog would reject the dialog on Escape, bypassing cmdCancel_Click and its exit type.
    // Other keys go on to QDialog, which handles Enter for the default button.
    if (event->key() == Qt::Key_Escape) {
        event->accept(); // no button answers Escape
        return;
    }
    QDialog::keyPressEvent(event);
}

// ---- the sample page ---------------------------------------------------------------------------

void frmMain::RebuildPreview() {
    // The check boxes are the source of these three settings; the finished page is left in
    // m_previewText and handed over whole.
    BuildThemePreview(chkVividColors->isChecked(), chkActiveGraphics->isChecked(),
                      chkBackgroundImage->isChecked());
    docPreview->setDocumentHTML(m_previewText);
}

void frmMain::AddPreviewLine(const QString& line) {
    m_previewText += line + QStringLiteral("\r\n");
}

void frmMain::BuildThemePreview(bool vivid, bool active, bool background) {
    CTheme& theme = *m_theme;
    // Set before any value is read, since the helpers below ask the theme at the moment they are
    // called. The settings stay in the theme afterwards.
    theme.setColorIndex(vivid ? 1 : 0);
    theme.setGraphIndex(active ? 1 : 0);
    theme.setIncludePath(true);

    // This helper and the ones after it escape what they return, because theme values end up in
    // attributes between double quotes.
    const auto color = [&theme](const char* name) {
        return escaped(theme.Color(QLatin1String(name))->Color());
    };
    const auto backgroundColor = [&theme](const char* name) {
        return escaped(theme.Color(QLatin1String(name))->BackgroundColor());
    };
    const auto font = [&theme](const char* name) {
        return escaped(theme.Base(QLatin1String(name))->FontFamily());
    };
    const std::shared_ptr<CGraphObject> graph = theme.Graph(QStringLiteral("base"));
    const auto image = [&graph](CGraphObject::Property property) { return escaped(graph->Value(property)); };
    // The tag does three jobs: it is the HTML element, the key of the font and the key of the
    // colour, so "h1" must be a name the theme knows.
    const auto heading = [&](const char* tag, const char* text) {
        AddPreviewLine(QStringLiteral("<%1>").arg(QLatin1String(tag)));
        AddPreviewLine(QStringLiteral("   <font face=\"%1\" color=\"%2\">").arg(font(tag), color(tag)));
        AddPreviewLine(QStringLiteral("       ") + QLatin1String(text));
        AddPreviewLine(QStringLiteral("   </font>"));
        AddPreviewLine(QStringLiteral("</%1>").arg(QLatin1String(tag)));
    };
    // Leaves its second cell, row and table open, so the next bullet becomes a table inside this
    // one; the caller must close as many levels as it opened.
    const auto bullet = [&](CGraphObject::Property property, int size, int space, const char* text) {
        AddPreviewLine(
            QStringLiteral("<table border=\"0\" cellpadding=\"0\" cellspacing=\"0\" width=\"100%\">"));
        AddPreviewLine(QStringLiteral("<tr>"));
        // arg works only on the last literal, so a percent sign in the image path, as in "%20", is
        // left alone. The sizes fill the 42-pixel cell: 20 plus 11 on both sides, and 12 plus 15
        // on both sides, each make 42.
        AddPreviewLine(
            QStringLiteral("<td valign=\"baseline\" width=\"42\"><img src=\"") + image(property) +
            QStringLiteral("\" width=\"%1\" height=\"%1\" hspace=\"%2\"></td>").arg(size).arg(space));
        AddPreviewLine(QStringLiteral("<td valign=\"top\" width=\"100%\">") + QLatin1String(text));
    };
    // The end of the body tag, with its closing bracket, shared by both forms below. All five
    // values go into one arg call, so a percent sign in one of them is not taken as a place for
    // the next.
    const QString colors =
        QStringLiteral("bgcolor=\"%1\" text=\"%2\" link=\"%3\" vlink=\"%4\" alink=\"%5\">")
            .arg(backgroundColor("body"), color("body"), color("link"), color("visited"), color("active"));

    // AddPreviewLine only appends, so without this the new page would follow the previous one.
    m_previewText.clear();
    if (background)
        AddPreviewLine(QStringLiteral("<body background=\"%1\" ")
                           .arg(escaped(theme.Base(QStringLiteral("body"))->BackgroundImage())) +
                       colors);
    else
        AddPreviewLine(QStringLiteral("<body ") + colors);
    AddPreviewLine(QStringLiteral("<img src=\"%1\">").arg(image(CGraphObject::NavBannerImageValue)));
    heading("h1", "Heading 1");
    // This font stays open around all the bullets and is closed after their tables.
    AddPreviewLine(QStringLiteral("<font face=\"%1\">").arg(font("body")));
    bullet(CGraphObject::ListImage1Value, 20, 11, "Bullet 1");
    bullet(CGraphObject::ListImage2Value, 12, 15, "Bullet 2");
    bullet(CGraphObject::ListImage3Value, 12, 15, "Bullet 3");
    // Closes the three nested tables from the inside out; the count has to match the number of
    // bullet calls above.
    for (int level = 0; level < 3; ++level) {
        AddPreviewLine(QStringLiteral("</td>"));
        AddPreviewLine(QStringLiteral("</tr>"));
        AddPreviewLine(QStringLiteral("</table>"));
    }
    AddPreviewLine(QStringLiteral("</font>"));
    heading("h2", "Heading 2");
    AddPreviewLine(QStringLiteral("Regular Text Sample<br><br>"));
    AddPreviewLine(QStringLiteral("<img src=\"%1\"><br><br>").arg(image(CGraphObject::SeparatorImageValue)));
    // The images follow each other without a break, so they stand in a row like a navigation bar.
    for (const CGraphObject::Property button :
         {CGraphObject::NavButtonPrevNormalValue, CGraphObject::NavButtonHomeNormalValue,
          CGraphObject::NavButtonUpNormalValue, CGraphObject::NavButtonNextNormalValue})
        AddPreviewLine(QStringLiteral("<img src=\"%1\">").arg(image(button)));
    AddPreviewLine(QStringLiteral("<br>"));
    // The links are underlined, coloured text and not anchors, so all three states can be shown
    // side by side and there is nothing to follow.
    AddPreviewLine(QStringLiteral("<u><font color=\"%1\">Regular Link</font></u><br>").arg(color("link")));
    AddPreviewLine(
        QStringLiteral("<u><font color=\"%1\">Followed Link</font></u><br>").arg(color("visited")));
    AddPreviewLine(QStringLiteral("<u><font color=\"%1\">Active Link</font></u><br>").arg(color("active")));
    AddPreviewLine(QStringLiteral("</body>"));
}

} // namespace cvTheme
