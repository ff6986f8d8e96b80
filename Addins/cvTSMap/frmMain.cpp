/*
 * Runs the three-step wizard window. The constructor builds the panels, hands them to the skinned
 * window and lets Form_Load set the starting state. A click on the skin passes through
 * sknMain_Click to runButton, which tests the button's flag and then changes the panel with
 * NextButtons, inserts the map or closes. m_back, m_next and m_insert decide what a button may do,
 * while SetButtonState only gives the skin the matching look, so flag and look must be changed
 * together. An edit in step 1 sets m_mapNeeded, empties the preview and turns Insert off; showing
 * step 2 in the visible window then calls GetMap.
 */
#include "frmMain.h"

#include "Main.h"
#include "Platform/ComError.h"
#include "Platform/Html/Browser.h"
#include "Platform/MetaInvoke.h"
#include "Platform/Ui/HelpKey.h"
#include "Platform/Ui/HelpViewer.h"
#include "Platform/Ui/ModalDialogs.h"
#include "cvTSShared/CHttpWI.h"
#include "cvTSShared/SkinForm.h"
#include "cvTSShared/SkinObject.h"
#include "cvTSShared/WizardWindow.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFile>
#include <QFontMetrics>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QVBoxLayout>

namespace cvTSMap {

using cvTSShared::SkinObject;
using Platform::getProperty;
namespace Ui = Platform::Ui;

namespace {

const QString kCaption = QStringLiteral("MaQuest eService for Tamsel");
constexpr quint32 EnabledFlags = 528;
constexpr QSize PanelSize(440, 320);

// The built-in scripts of the buttons the wizard enables and disables.
QString GetButtonScript(const QString& button, const QString& event) {
    // The rectangle is kept as text because it is pasted into the script unchanged: "Next" with
    // "OnMouseIn" gives "stop object; MorphToRect active.bmp 334 0 377 45 100;".
    struct Rect {
        const char* button;
        const char* rect;
    };
    static const Rect rects[] = {
        {"Insert", "19 10 97 52"}, {"Back", "293 0 333 45"}, {"Next", "334 0 377 45"}};
    for (const Rect& r : rects) {
        if (button != QLatin1String(r.button))
            continue;
        const QString rect = QLatin1String(r.rect);
        if (event == QLatin1String("OnMouseIn"))
            return QStringLiteral("stop object; MorphToRect active.bmp %1 100;").arg(rect);
        if (event == QLatin1String("OnMouseOut"))
            return QStringLiteral("stop object; MorphToRect static.bmp %1 100;").arg(rect);
        if (event == QLatin1String("OnLButtonDown"))
            return QStringLiteral("stop object; transparency = 52;");
    }
    // Another button or event has no built-in script and gets an empty one.
    return QString();
}

// Must accept only names that buttonFlag knows: the mouse handlers call it first and then
// dereference buttonFlag's result without a test for null.
bool isWizardButton(const SkinObject* object) {
    const QString name = object->name();
    return name == QLatin1String("Insert") || name == QLatin1String("Back") || name == QLatin1String("Next");
}

} // namespace

frmMain::frmMain(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint) {
    Platform::Ui::SetHelpKey(this, [this] { Platform::Ui::showHelp(HelpContextID, this); });
    // The panels must exist before SetUpWizardWindow, which is given picStep. Their order in the
    // array is the step number used by NextButtons.
    picStep = {buildAddressPanel(), buildPreviewPanel(), buildInsertPanel()};
    // Before the first step and after going back from it, the face's own page shows.
    const cvTSShared::WizardWindow parts = cvTSShared::SetUpWizardWindow(
        *this, kCaption, QStringLiteral(":/cvTSMap"),
        QStringLiteral("<p>Create a road map using an address and put it on a page of your Web site.</p>"
                       "<p>Click Next to begin.</p>"),
        picStep, PanelSize);
    m_skin = parts.skin;
    parts.panels->setObjectName(QStringLiteral("panels"));
    parts.face->setObjectName(QStringLiteral("lblFace"));

    connect(m_skin, &cvTSShared::SkinForm::Click, this, &frmMain::sknMain_Click);
    connect(m_skin, &cvTSShared::SkinForm::MouseIn, this, &frmMain::sknMain_MouseIn);
    connect(m_skin, &cvTSShared::SkinForm::MouseOut, this, &frmMain::sknMain_MouseOut);
    connect(m_skin, &cvTSShared::SkinForm::LButtonDown, this, &frmMain::sknMain_LButtonDown);
    // Comes last, since it sets button states through m_skin and fills fields whose change signals
    // reach the skin, the preview and the layout pictures.
    Form_Load();
}

// The map image lives as long as the window; an inserted map does not need it any more, because
// InsertMapHTML copied it into the media folder.
frmMain::~frmMain() {
    deleteMapImage();
}

QWidget* frmMain::buildAddressPanel() {
    auto* panel = new QWidget;
    panel->setObjectName(QStringLiteral("picStep_0"));
    auto* grid = new QGridLayout(panel);
    auto* step =
        new QLabel(QStringLiteral("STEP 1: Enter a complete street address and directions (optional). "
                                  "Click forward to continue."));
    step->setObjectName(QStringLiteral("lblStep_0"));
    step->setWordWrap(true);
    grid->addWidget(step, 0, 0, 1, 2);
    // The order is shared with Form_Load, which fills fields 0 to 4 from the project, and with
    // InsertButton, which reads them by the same index. A new or moved field has to change in all
    // three places.
    const QString captions[] = {QStringLiteral("Street &Address:"), QStringLiteral("&City:"),
                                QStringLiteral("&State/Province:"), QStringLiteral("&Zip/Postal Code:"),
                                QStringLiteral("Cou&ntry:"),        QStringLiteral("&Directions:")};
    for (int i = 0; i < 6; ++i) {
        lblAddress[i] = new QLabel(captions[i]);
        lblAddress[i]->setObjectName(QStringLiteral("lblAddress_%1").arg(i));
        QWidget* box = nullptr;
        if (i < 5) {
            txtAddress[i] = new QLineEdit;
            connect(txtAddress[i], &QLineEdit::textChanged, this, &frmMain::txtAddress_Change);
            box = txtAddress[i];
        } else {
            txtDirections = new QPlainTextEdit;
            txtDirections->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
            // Lets Tab move on to the next control instead of typing a tab into the directions.
            txtDirections->setTabChangesFocus(true);
            // Directions count as part of the address: editing them also marks the map as needed
            // and disables Insert.
            connect(txtDirections, &QPlainTextEdit::textChanged, this, &frmMain::txtAddress_Change);
            box = txtDirections;
        }
        box->setObjectName(QStringLiteral("txtAddress_%1").arg(i));
        // The buddy makes the caption's mnemonic work: Alt+C on "&City:" puts the focus into the
        // city field.
        lblAddress[i]->setBuddy(box);
        grid->addWidget(lblAddress[i], i + 1, 0, i < 5 ? Qt::AlignVCenter : Qt::AlignTop);
        grid->addWidget(box, i + 1, 1);
    }
    return panel;
}

QWidget* frmMain::buildPreviewPanel() {
    auto* panel = new QWidget;
    panel->setObjectName(QStringLiteral("picStep_1"));
    auto* box = new QVBoxLayout(panel);
    auto* step = new QLabel(QStringLiteral("STEP 2: Map preview. Click forward to set page configuration."));
    step->setObjectName(QStringLiteral("lblStep_2"));
    step->setWordWrap(true);
    lblStatus = new QLabel;
    lblStatus->setObjectName(QStringLiteral("lblStatus"));
    dhtmlMap = new Platform::Html::Browser;
    dhtmlMap->setObjectName(QStringLiteral("dhtmlMap"));
    // Display mode: the preview only shows; its links and scripts do nothing.
    dhtmlMap->setScriptsEnabled(false);
    dhtmlMap->setInterceptLinks(true);
    box->addWidget(step);
    box->addWidget(lblStatus);
    box->addWidget(dhtmlMap, 1);
    return panel;
}

QWidget* frmMain::buildInsertPanel() {
    auto* panel = new QWidget;
    panel->setObjectName(QStringLiteral("picStep_2"));
    auto* grid = new QGridLayout(panel);
    auto* step = new QLabel(QStringLiteral(
        "STEP 3: Select a map insertion point and layout. Click Insert to place map on page."));
    step->setObjectName(QStringLiteral("lblStep_1"));
    step->setWordWrap(true);
    grid->addWidget(step, 0, 0, 1, 2);
    auto* insertLabel = new QLabel(QStringLiteral("Insert map:"));
    insertLabel->setObjectName(QStringLiteral("lblOptions_0"));
    grid->addWidget(insertLabel, 1, 0, 1, 2);
    // Both buttons share the panel as parent, so checking one unchecks the other. InsertButton
    // reads index 0 as AtCursor and index 1 as AsNewPage.
    optInsertion[0] = new QRadioButton(QStringLiteral("At current cursor position"));
    optInsertion[1] = new QRadioButton(QStringLiteral("As new page 'Map'"));
    for (int i = 0; i < 2; ++i) {
        optInsertion[i]->setObjectName(QStringLiteral("optInsertion_%1").arg(i));
        grid->addWidget(optInsertion[i], 2 + i, 0, 1, 2);
    }
    auto* layoutLabel = new QLabel(QStringLiteral("&Layout:"));
    layoutLabel->setObjectName(QStringLiteral("lblOptions_1"));
    cboLayout = new QComboBox;
    cboLayout->setObjectName(QStringLiteral("cboLayout"));
    layoutLabel->setBuddy(cboLayout);
    grid->addWidget(layoutLabel, 4, 0);
    grid->addWidget(cboLayout, 4, 1);
    auto* sketches = new QWidget;
    auto* stack = new QGridLayout(sketches);
    for (int i = 0; i < 3; ++i) {
        imgLayout[i] = new QLabel;
        imgLayout[i]->setObjectName(QStringLiteral("imgLayout_%1").arg(i));
        imgLayout[i]->setPixmap(QPixmap(QStringLiteral(":/cvTSMap/layout%1.bmp").arg(i)));
        stack->addWidget(imgLayout[i], 0, 0); // stacked at the place of the first
    }
    grid->addWidget(sketches, 5, 0, 1, 2, Qt::AlignCenter);
    grid->setRowStretch(6, 1);
    connect(cboLayout, &QComboBox::currentIndexChanged, this, &frmMain::cboLayout_Click);
    return panel;
}

void frmMain::Form_Load() {
    // The position in this list is the layout number given to MapHtml and the number in the
    // sketch's file name, so the order must stay in step with both. Adding the items already fires
    // cboLayout_Click.
    cboLayout->addItems({QStringLiteral("Map left, text right"), QStringLiteral("Text left, map right"),
                         QStringLiteral("Text top, map bottom")});
    cboLayout->setCurrentIndex(0);
    if (QObject* host = HostObject()) {
        try {
            QObject* project = getProperty(host, QStringLiteral("Project")).value<QObject*>();
            const char* fields[] = {"CompanyStreet", "CompanyCity", "CompanyState", "CompanyPostal",
                                    "CompanyCountry"};
            // Without a project the loop does not run. If a property throws halfway, the fields
            // filled so far keep their text.
            for (int i = 0; project && i < 5; ++i)
                txtAddress[i]->setText(getProperty(project, QString::fromLatin1(fields[i])).toString());
        } catch (const Platform::ComError&) {
            // A host without a project leaves the address empty.
        }
    }
    // Set outright, because setText emits no change signal for a field that stays empty, so
    // txtAddress_Change may not have run.
    m_mapNeeded = true;
    m_back = false;
    m_insert = false;
    m_next = true;
    SetButtonState(QStringLiteral("Insert"), m_insert);
    SetButtonState(QStringLiteral("Back"), m_back);
    SetButtonState(QStringLiteral("Next"), m_next);
    optInsertion[0]->setChecked(true);
    lblStatus->clear();
    cboLayout_Click(cboLayout->currentIndex());
    // A step backwards from panel 0 or from none gives the target -1 or -2, so all panels end up
    // hidden and the face shows.
    NextButtons(0, -1);
}

// Asks isHidden and not isVisible, since the latter is false for every panel while the window
// itself is not on screen.
int frmMain::visibleStep() const {
    for (int i = 0; i < 3; ++i)
        if (!picStep[i]->isHidden())
            return i;
    return -1;
}

void frmMain::NextButtons(int iButton, int iShowStep) {
    // Has to be read before the loop below hides the panels; afterwards it would be -1 every time.
    const int visible = visibleStep();
    for (QWidget* panel : picStep)
        panel->hide();
    int target = iShowStep;
    // From the face (-1), forwards leads to panel 0; from panel 1, backwards leads to 0 and
    // forwards to 2. Forwards on panel 2 stays there.
    if (iShowStep == -1) {
        if (iButton == 1 && visible == 2)
            target = 2;
        else
            target = iButton == 0 ? visible - 1 : visible + 1;
    }
    // Outside the three panels nothing is shown again and the button states stay as they were.
    if (target < 0 || target > 2)
        return;
    picStep[target]->show();
    switch (target) {
    case 0:
        m_back = false;
        SetButtonState(QStringLiteral("Back"), false);
        txtAddress[0]->setFocus();
        break;
    case 1:
        m_back = true;
        m_next = true;
        SetButtonState(QStringLiteral("Back"), true);
        SetButtonState(QStringLiteral("Next"), true);
        // Fetches only when the address has changed and the window is on screen, so returning from
        // step 3 with m_mapNeeded false keeps the preview.
        if (m_mapNeeded && isVisible())
            GetMap();
        dhtmlMap->setFocus();
        break;
    default:
        // Only Next changes here. Insert follows the state of the map through setInsertFlag, not
        // the step.
        m_next = false;
        SetButtonState(QStringLiteral("Next"), false);
        optInsertion[0]->setFocus();
        break;
    }
}

void frmMain::txtAddress_Change() {
    m_mapNeeded = true;
    setInsertFlag(false);
    // Skips loading an empty document when the preview has neither a tag nor a base address, which
    // would otherwise happen at each keystroke. Clearing the tag also blocks insertion, as
    // InsertMapHTML refuses an empty image path.
    if (!m_previewTag.isEmpty() || !dhtmlMap->BaseURL().isEmpty()) {
        m_previewTag.clear();
        showPreview(QString());
    }
}

// An index of -1, no selection, hides all three sketches.
void frmMain::cboLayout_Click(int index) {
    for (int i = 0; i < 3; ++i)
        imgLayout[i]->setVisible(i == index);
}

void frmMain::setInsertFlag(bool on) {
    m_insert = on;
    SetButtonState(QStringLiteral("Insert"), on);
}

void frmMain::showPreview(const QString& html) {
    try {
        dhtmlMap->setDocumentHTML(html);
        dhtmlMap->waitWhileBusy();
    } catch (const Platform::ComError&) {
        // A preview that does not finish loading shows what it has.
    }
}

// ---- Skin buttons ----

bool* frmMain::buttonFlag(const QString& button) {
    if (button == QLatin1String("Insert"))
        return &m_insert;
    if (button == QLatin1String("Back"))
        return &m_back;
    if (button == QLatin1String("Next"))
        return &m_next;
    return nullptr;
}

// Changes the look only; the caller sets the matching flag. Disabling "Back", for instance, runs
// its OnDisable script and then gives its three mouse handlers the flags 0 and an empty script,
// while enabling restores EnabledFlags and the built-in scripts.
void frmMain::SetButtonState(const QString& button, bool enabled) {
    SkinObject* object = m_skin->child(button);
    if (!object)
        return;
    object->runScript(enabled ? QStringLiteral("goto - OnEnable") : QStringLiteral("goto - OnDisable"));
    for (const char* event : {"OnMouseIn", "OnMouseOut", "OnLButtonDown"})
        SetButtonScript(button, QString::fromLatin1(event), enabled ? EnabledFlags : 0);
}

void frmMain::SetButtonScript(const QString& button, const QString& event, quint32 flags) {
    SkinObject* object = m_skin->child(button);
    if (!object)
        return;
    const int index = object->findHandler(event);
    // A skin may lack a handler for the event; the button then simply goes without it.
    if (index < 0)
        return;
    object->setHandlerFlags(index, flags);
    object->setHandlerScript(index, flags != 0 ? GetButtonScript(button, event) : QString());
}

void frmMain::sknMain_MouseIn(SkinObject* object) {
    if (!isWizardButton(object))
        return;
    // The flag is read at the moment of the event, so the look follows the latest state even if it
    // changed while the pointer was elsewhere.
    object->runScript(*buttonFlag(object->name()) ? QStringLiteral("goto - OnMouseIn")
                                                  : QStringLiteral("goto - OnDisabled"));
}

void frmMain::sknMain_MouseOut(SkinObject* object) {
    if (!isWizardButton(object))
        return;
    object->runScript(*buttonFlag(object->name()) ? QStringLiteral("goto - OnMouseOut")
                                                  : QStringLiteral("goto - OnDisable"));
}

void frmMain::sknMain_LButtonDown(SkinObject* object) {
    // "Close" has no flag and works in every state, so it is handled ahead of the test for wizard
    // buttons.
    if (object->name() == QLatin1String("Close")) {
        object->runScript(QStringLiteral("goto - OnLButtonDown"));
        return;
    }
    if (!isWizardButton(object))
        return;
    object->runScript(*buttonFlag(object->name()) ? QStringLiteral("goto - OnLButtonDown")
                                                  : QStringLiteral("goto - OnDisabled"));
}

void frmMain::sknMain_Click(SkinObject* object) {
    // Nothing may leave an event handler: what the wizard did not foresee is told to the user.
    try {
        runButton(object->name());
    } catch (const std::exception&) {
        Ui::msgBox(QStringLiteral(
                       "An unexpected error occurred. Please check your Internet connection and try again."),
                   Ui::vbCritical, kCaption, this);
    }
}

// This is where a disabled button is actually stopped: the flags are tested here, independent of
// the skin's scripts. "GetMap" and "Close" have no flag and run at once; an unknown name does
// nothing.
void frmMain::runButton(const QString& name) {
    if (name == QLatin1String("Insert")) {
        if (m_insert)
            InsertButton();
    } else if (name == QLatin1String("Close")) {
        CloseButton();
    } else if (name == QLatin1String("GetMap")) {
        GetMap();
    } else if (name == QLatin1String("Back")) {
        if (m_back)
            NextButtons(0, -1);
    } else if (name == QLatin1String("Next")) {
        if (m_next)
            NextButtons(1, -1);
    }
}

// ---- Insertion and closing ----

void frmMain::InsertButton() {
    if (m_closing)
        return;
    // With neither button checked the mode is NoInsertion, which InsertMapHTML answers with false,
    // so the user sees the failure message.
    const int insertMode = optInsertion[0]->isChecked()   ? AtCursor
                           : optInsertion[1]->isChecked() ? AsNewPage
                                                          : NoInsertion;
    // Company and source stay empty here; InsertMapHTML fills them from the project and the copied
    // picture.
    MapText text;
    text.street = txtAddress[0]->text();
    text.city = txtAddress[1]->text();
    text.state = txtAddress[2]->text();
    text.postal = txtAddress[3]->text();
    text.country = txtAddress[4]->text();
    text.directions = txtDirections->toPlainText();
    if (!InsertMapHTML(cboLayout->currentIndex(), insertMode, m_previewTag, text)) {
        Ui::msgBox(QStringLiteral("The map could not be inserted into your Web site."), Ui::vbCritical,
                   kCaption, this);
        return;
    }
    // Emitted before the host is asked again, so a ComError below cannot keep Wizard from becoming
    // ready. The window stays open, and the user can insert once more or close it.
    emit mapInserted();
    QObject* host = HostObject();
    try {
        QObject* project = host ? getProperty(host, QStringLiteral("Project")).value<QObject*>() : nullptr;
        if (project && getProperty(project, QStringLiteral("IsCreatedByStartwell")).toBool())
            Ui::msgBox(QStringLiteral("You have successfully inserted a map into the project"),
                       Ui::vbInformation, kCaption, this);
    } catch (const Platform::ComError&) {
        // The map is in; a host that cannot say how the project was made gets no extra message.
    }
}

void frmMain::CloseButton() {
    // Set first, so that an Insert arriving while the window closes returns at once.
    m_closing = true;
    hide();
    // The result is Rejected even after a successful insertion; whether a map went in is told by
    // mapInserted alone.
    done(QDialog::Rejected);
}

// QDialog calls this for the Escape key; going through CloseButton makes that way of closing set
// m_closing too.
void frmMain::reject() {
    CloseButton();
}

void frmMain::closeEvent(QCloseEvent* event) {
    CloseButton();
    event->accept();
}

// Does nothing when no image was stored or the file is already gone, so a repeated call does no
// harm.
void frmMain::deleteMapImage() {
    if (!m_mapImagePath.isEmpty() && QFile::exists(m_mapImagePath))
        QFile::remove(m_mapImagePath);
}

} // namespace cvTSMap
