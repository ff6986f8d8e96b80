/*
 * Drives a six-step wizard that fetches pages from a weather service and puts the resulting
 * forecast into the host's project. Skin clicks arrive in sknMain_Click and move through
 * ChangeStep, which validates the step being left, shows the next and lets loadStep fetch what it
 * lacks. Fetches go through RequestStepData, where a thrown Failure becomes a message and a
 * number. The flags m_back, m_forward and m_insert decide which buttons work, and SetSkinScripts
 * must follow a change to them so that the skin agrees.
 */
#include "frmMain.h"

#include "Platform/ComError.h"
#include "Platform/Html/Browser.h"
#include "Platform/Html/Element.h"
#include "Platform/MetaInvoke.h"
#include "Platform/Ui/HelpKey.h"
#include "Platform/Ui/HelpViewer.h"
#include "Platform/Ui/ModalDialogs.h"
#include "Platform/Ui/WaitCursor.h"
#include "cvTSShared/RequestEncoding.h"
#include "cvTSShared/SkinForm.h"
#include "cvTSShared/SkinObject.h"
#include "cvTSShared/WizardWindow.h"

#include <QCheckBox>
#include <QDesktopServices>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QUrl>
#include <QVBoxLayout>

namespace cvTSWeather {

using cvTSShared::EncodeRequestValue;
using cvTSShared::SkinObject;
using Platform::getProperty;
namespace Ui = Platform::Ui;

namespace {

const QString kCaption = QStringLiteral("WeatherSite eService for Tamsel");
constexpr QSize PanelSize(440, 330);
// The order must match the flags array in SetSkinScripts, which pairs the two by index.
const char* const kButtons[] = {"Back", "Forward", "Insert"};

// The sign-up boxes in the order of the sign-up request, with their query names, captions and
// whether they are required.
struct SignUpBox {
    // The name is the widget's object name and also its key in m_boxes, so boxText and the copies
    // in Form_Load depend on its spelling.
    const char* name;
    const char* query;
    const char* caption;
    bool required;
    int tab; // -1 above the tabs, else the tab
};
// One table drives both the form and the request: rows are added, and parameters sent, in this
// order. A box added here appears, is checked when required and is sent without further code.
const SignUpBox kBoxes[] = {
    {"txtUsername", "user_id", "Userna&me:", true, -1},
    {"txtPassword", "password", "Pass&word:", true, -1},
    {"txtPasswordVerify", "verify", "Veri&fy password:", true, 0},
    {"txtPasswordHint", "reminder", "Password remin&der:", false, 0},
    {"txtFirstName", "first_name", "&First name:", true, 0},
    {"txtLastName", "last_name", "&Last name:", true, 0},
    {"txtEmail", "email", "&E-mail:", true, 0},
    {"txtCompany", "company", "&Company:", false, 0},
    {"txtAddress1", "address1", "Address &1:", true, 1},
    {"txtAddress2", "address2", "Address &2:", false, 1},
    {"txtCity", "city", "Ci&ty:", true, 1},
    {"txtState", "state", "State/Pro&v:", false, 1},
    {"txtCountry", "country", "Co&untry:", true, 1},
    {"txtZIP", "postal_code", "ZIP/P&ostal:", true, 1},
    {"txtPhone", "phone", "&Phone:", false, 1},
    {"txtFax", "fax", "&Fax:", false, 1},
};

// Begins with "&", so it can only follow an address that already has its "?" and a first
// parameter.
const QString kProduct = QStringLiteral("&product=magnet&legal_response=Accept");

} // namespace

frmMain::frmMain(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint) {
    Platform::Ui::SetHelpKey(this, [this] { Platform::Ui::showHelp(HelpContextID, this); });
    m_settings = WeatherSettings::Load();
    // The position in this array is the step number used by ChangeStep, validate and loadStep. The
    // panels are built before SetUpWizardWindow, which measures their layouts and takes them over
    // as children.
    picStep = {buildTermsPanel(),  buildLoginPanel(), buildSitePanel(),
               buildRegionPanel(), buildCityPanel(),  buildPreviewPanel()};
    m_skin = cvTSShared::SetUpWizardWindow(
                 *this, kCaption, QStringLiteral(":/cvTSWeather"),
                 QStringLiteral("<p>Put a weather forecast for a city on a page of your Web site.</p>"
                                "<p>Click Forward to begin.</p>"),
                 picStep, PanelSize)
                 .skin;
    connect(m_skin, &cvTSShared::SkinForm::Click, this, &frmMain::sknMain_Click);
    // Comes last because it fills boxes made by the panel builders and reads handlers from the
    // loaded skin.
    Form_Load();
}

// Makes the shell of a step: a widget whose vertical layout starts with the step's heading. The
// builders cast the layout back to QVBoxLayout, so its type here must stay the same. The widget
// has no parent until the window is set up.
QWidget* frmMain::panel(int index, const QString& step) {
    auto* widget = new QWidget;
    widget->setObjectName(QStringLiteral("picStep_%1").arg(index));
    lblStep[index] = new QLabel(step);
    lblStep[index]->setObjectName(QStringLiteral("lblStep_%1").arg(index));
    lblStep[index]->setWordWrap(true);
    auto* box = new QVBoxLayout(widget);
    box->addWidget(lblStep[index]);
    return widget;
}

ListPair frmMain::makeList(const QString& name) {
    ListPair pair;
    pair.list = new QListWidget;
    pair.list->setObjectName(name);
    return pair;
}

QWidget* frmMain::buildTermsPanel() {
    QWidget* widget = panel(
        0, QStringLiteral(
               "STEP 1: You must agree to the terms and conditions of the license agreement to continue."));
    auto* box = static_cast<QVBoxLayout*>(widget->layout());
    box->addWidget(new QLabel(QStringLiteral("License Agreement:")));
    txtAgreement = new QPlainTextEdit;
    txtAgreement->setObjectName(QStringLiteral("txtAgreement"));
    txtAgreement->setReadOnly(true);
    box->addWidget(txtAgreement, 1);
    chkAcceptLicense = new QCheckBox(QStringLiteral("Accept license agreement"));
    chkAcceptLicense->setObjectName(QStringLiteral("chkAcceptLicense"));
    box->addWidget(chkAcceptLicense);
    return widget;
}

// Adds one row to a form and registers the edit under its name. The tab must already have a
// QFormLayout, since the cast isn't checked. Required names also go into m_required, which
// validate and requestSignUp go through.
QLineEdit* frmMain::addBox(QWidget* tab, const QString& name, const QString& caption, bool required) {
    auto* form = static_cast<QFormLayout*>(tab->layout());
    auto* edit = new QLineEdit;
    edit->setObjectName(name);
    auto* label = new QLabel(caption + (required ? QStringLiteral(" <font color=red>*</font>") : QString()));
    // The first three letters are swapped, so "txtEmail" gets the label "lblEmail".
    label->setObjectName(QStringLiteral("lbl") + name.mid(3));
    label->setBuddy(edit);
    form->addRow(label, edit);
    m_boxes.insert(name, edit);
    if (required)
        m_required << name;
    return edit;
}

QWidget* frmMain::buildLoginPanel() {
    QWidget* widget =
        panel(1, QStringLiteral(
                     "STEP 2: Register if you are a new user, or login if you have previously registered."));
    auto* box = static_cast<QVBoxLayout*>(widget->layout());
    optLogIn[0] = new QRadioButton(QStringLiteral("I'm a &new user"));
    optLogIn[1] = new QRadioButton(QStringLiteral("I've already &registered"));
    auto* options = new QHBoxLayout;
    for (int i = 0; i < 2; ++i) {
        optLogIn[i]->setObjectName(QStringLiteral("optLogIn_%1").arg(i));
        options->addWidget(optLogIn[i]);
        // clicked comes from the user's action and not from setChecked, so code that selects an
        // option must call optLogIn_Click itself, as loadStep does.
        connect(optLogIn[i], &QRadioButton::clicked, this, [this, i] { optLogIn_Click(i); });
    }
    box->addLayout(options);
    auto* account = new QWidget;
    account->setLayout(new QFormLayout);
    box->addWidget(account);
    tabLogin = new QTabWidget;
    tabLogin->setObjectName(QStringLiteral("tabLogin"));
    QWidget* tabs[2] = {new QWidget, new QWidget};
    for (QWidget* tab : tabs)
        tab->setLayout(new QFormLayout);
    tabLogin->addTab(tabs[0], QStringLiteral("Account"));
    tabLogin->addTab(tabs[1], QStringLiteral("Address"));
    box->addWidget(tabLogin, 1);
    // Boxes with tab -1 go into the account form above the tabs. User name and password therefore
    // stay in view when optLogIn_Click hides the tabs for a registered user.
    for (const SignUpBox& b : kBoxes)
        addBox(b.tab < 0 ? account : tabs[b.tab], QString::fromLatin1(b.name), QString::fromLatin1(b.caption),
               b.required);
    // Passwords are masked and keep to letters, digits, "-" and "_", also when pasted.
    const auto* identifier =
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[A-Za-z0-9_-]*")), this);
    for (const char* name : {"txtPassword", "txtPasswordVerify"}) {
        m_boxes[QString::fromLatin1(name)]->setEchoMode(QLineEdit::Password);
        // Both boxes share one validator, which belongs to the dialog because setValidator takes
        // no ownership. Its pattern also accepts an empty box; validate is what asks for a value.
        m_boxes[QString::fromLatin1(name)]->setValidator(identifier);
    }
    auto* note = new QLabel(QStringLiteral("(<font color=red>*</font> indicates required fields)"));
    note->setObjectName(QStringLiteral("Label1"));
    box->addWidget(note);
    return widget;
}

QWidget* frmMain::buildSitePanel() {
    QWidget* widget = panel(
        2, QStringLiteral(
               "STEP 3: Enter your Web site address and select a category that your Web site belongs to."));
    auto* box = static_cast<QVBoxLayout*>(widget->layout());
    box->addWidget(new QLabel(QStringLiteral("Web site address:")));
    txtWebURL = new QLineEdit;
    txtWebURL->setObjectName(QStringLiteral("txtWebURL"));
    box->addWidget(txtWebURL);
    box->addWidget(new QLabel(QStringLiteral("Web site category:")));
    lstCategory = makeList(QStringLiteral("lstCategory"));
    box->addWidget(lstCategory.list, 1);
    return widget;
}

QWidget* frmMain::buildRegionPanel() {
    QWidget* widget =
        panel(3, QStringLiteral("STEP 4: Select the region and country for the weather forecast."));
    auto* box = static_cast<QVBoxLayout*>(widget->layout());
    lstLocationRegion = makeList(QStringLiteral("lstLocationRegion"));
    lstLocationCountry = makeList(QStringLiteral("lstLocationCountry"));
    box->addWidget(new QLabel(QStringLiteral("Region:")));
    box->addWidget(lstLocationRegion.list, 1);
    box->addWidget(new QLabel(QStringLiteral("Country:")));
    box->addWidget(lstLocationCountry.list, 1);
    // currentRowChanged follows keyboard moves as well as clicks, and can also report that no row
    // is current. The handlers may therefore run without a choice, which is why requestList checks
    // the row before it asks for anything.
    connect(lstLocationRegion.list, &QListWidget::currentRowChanged, this,
            [this] { lstLocationRegion_Click(); });
    connect(lstLocationCountry.list, &QListWidget::currentRowChanged, this,
            [this] { lstLocationCountry_Click(); });
    return widget;
}

QWidget* frmMain::buildCityPanel() {
    // The heading stays empty here because its wording depends on whether the chosen country has
    // states; loadStep writes it when the step is shown.
    QWidget* widget = panel(4, QString());
    auto* box = static_cast<QVBoxLayout*>(widget->layout());
    lstLocationState = makeList(QStringLiteral("lstLocationState"));
    lstLocationCity = makeList(QStringLiteral("lstLocationCity"));
    // Kept as a member so that lstLocationCountry_Click can hide it together with the state list.
    lblState = new QLabel(QStringLiteral("State:"));
    lblState->setObjectName(QStringLiteral("lblLocation_2"));
    box->addWidget(lblState);
    box->addWidget(lstLocationState.list, 1);
    box->addWidget(new QLabel(QStringLiteral("City:")));
    box->addWidget(lstLocationCity.list, 1);
    connect(lstLocationState.list, &QListWidget::currentRowChanged, this,
            [this] { lstLocationState_Click(); });
    return widget;
}

QWidget* frmMain::buildPreviewPanel() {
    QWidget* widget = panel(5, QString());
    auto* box = static_cast<QVBoxLayout*>(widget->layout());
    lblPreview = new QLabel;
    lblPreview->setObjectName(QStringLiteral("lblPreview"));
    lblPreview->setWordWrap(true);
    dhtmlWeather = new Platform::Html::Browser;
    dhtmlWeather->setObjectName(QStringLiteral("dhtmlWeather"));
    // Display mode: the forecast's scripts and links do nothing here.
    dhtmlWeather->setScriptsEnabled(false);
    dhtmlWeather->setInterceptLinks(true);
    box->addWidget(lblPreview);
    box->addWidget(dhtmlWeather, 1);
    return widget;
}

// Fills the sign-up boxes from the host's project, words the preview text, then puts the wizard on
// its introduction. If reading a property throws, the boxes filled so far keep their text and the
// rest of the copying is skipped.
void frmMain::Form_Load() {
    // Stays false without a host or project, or when a read fails, and the preview text then
    // speaks of the cursor location.
    bool startwell = false;
    if (QObject* host = HostObject()) {
        try {
            if (QObject* project = getProperty(host, QStringLiteral("Project")).value<QObject*>()) {
                const QString author =
                    getProperty(project, QStringLiteral("AuthorName")).toString().trimmed();
                // The last blank divides the name: "One Two Three" gives "One Two" and "Three". A
                // single word goes into the first name and leaves the last name empty.
                const qsizetype blank = author.lastIndexOf(QLatin1Char(' '));
                m_boxes[QStringLiteral("txtFirstName")]->setText(blank < 0 ? author : author.left(blank));
                m_boxes[QStringLiteral("txtLastName")]->setText(blank < 0 ? QString()
                                                                          : author.mid(blank + 1));
                const char* copies[][2] = {{"txtEmail", "AuthorEmail"},      {"txtCompany", "CompanyName"},
                                           {"txtAddress1", "CompanyStreet"}, {"txtCity", "CompanyCity"},
                                           {"txtState", "CompanyState"},     {"txtZIP", "CompanyPostal"},
                                           {"txtCountry", "CompanyCountry"}, {"txtPhone", "CompanyPhone"},
                                           {"txtFax", "CompanyFax"}};
                for (const auto& copy : copies)
                    m_boxes[QString::fromLatin1(copy[0])]->setText(
                        getProperty(project, QString::fromLatin1(copy[1])).toString());
                startwell = getProperty(project, QStringLiteral("IsCreatedByStartwell")).toBool();
            }
        } catch (const Platform::ComError&) {
            // A host without a project leaves the boxes empty.
        }
    }
    lblPreview->setText(
        QStringLiteral("Click on the 'Insert' button to insert the following weather forecast at the ") +
        (startwell ? QStringLiteral("bottom") : QStringLiteral("cursor location")) +
        QStringLiteral(" of the current page. Click 'Close' when you are finished inserting weather "
                       "forecasts."));
    // Must run before the first ChangeStep, which calls SetSkinScripts and overwrites the handlers
    // that are saved here.
    GetSkinScripts();
    // With all panels hidden the current step is -1, so going back aims at -2. No panel is shown,
    // Back is off, Forward is on, and the introduction remains in view.
    ChangeStep(0, -1);
}

// Returns -1 while the introduction shows. isHidden looks at the panel's own state; isVisible
// would also be false for a shown panel whenever the dialog itself isn't on screen.
int frmMain::visibleStep() const {
    for (int i = 0; i < 6; ++i)
        if (!picStep[i]->isHidden())
            return i;
    return -1;
}

// Checks the input of one step and shows at most one message. It looks only at what was entered or
// chosen; whether the service accepts an account shows up later, when step 2 loads.
bool frmMain::validate(int step) {
    QString problem;
    switch (step) {
    case 0:
        if (!chkAcceptLicense->isChecked())
            problem = QStringLiteral("You must agree to the license agreement to continue.");
        break;
    case 1:
        // A registered user needs just a user name and password. Anyone else must fill every box
        // in m_required, and several empty ones still give a single message because each sets the
        // same text.
        if (optLogIn[1]->isChecked()) {
            if (boxText("txtUsername").trimmed().isEmpty() || boxText("txtPassword").trimmed().isEmpty())
                problem = QStringLiteral("You must enter a username and password to continue.");
        } else {
            for (const QString& name : m_required)
                if (m_boxes[name]->text().trimmed().isEmpty())
                    problem = QStringLiteral(
                        "You must complete all the fields with the red asterisk (*) beside them "
                        "to complete the signup.");
        }
        break;
    case 2:
        if (txtWebURL->text().trimmed().isEmpty() || lstCategory.list->currentRow() < 0)
            problem = QStringLiteral("You must enter a Web site address and select a category to continue.");
        break;
    case 3:
        if (lstLocationRegion.list->currentRow() < 0 || lstLocationCountry.list->currentRow() < 0)
            problem = QStringLiteral("You must select a region and country to continue.");
        break;
    case 4:
        // A state is demanded only when m_hasStates is set, since the state list is hidden for
        // other countries.
        if (lstLocationCity.list->currentRow() < 0 ||
            (m_hasStates && lstLocationState.list->currentRow() < 0))
            problem = QStringLiteral("You must select a ") +
                      (m_hasStates ? QStringLiteral("state and  ") : QString()) +
                      QStringLiteral("city to continue.");
        break;
    default:
        break;
    }
    if (problem.isEmpty())
        return true;
    showMessage(problem, Ui::vbExclamation);
    return false;
}

// With iShowStep -1 the move is relative: iButton 1 goes forward and 0 goes back. Any other
// iShowStep is a direct jump, used by loadStep to return after a failed request. Only a relative
// move forward is validated, so going back is possible with incomplete input.
void frmMain::ChangeStep(int iButton, int iShowStep) {
    const int current = visibleStep();
    if (iShowStep == -1 && iButton == 1 && current >= 0 && current <= 4 && !validate(current))
        return;
    for (QWidget* step : picStep)
        step->hide();
    int target = iShowStep;
    // From the introduction (-1) forward gives 0, and from step 0 back gives -1, the introduction
    // again. Forward on step 5 stays at 5.
    if (iShowStep == -1)
        target = iButton == 1 && current == 5 ? 5 : iButton == 0 ? current - 1 : current + 1;
    // Back works on every panel, including the first, where it leads to the introduction; Forward
    // stops at the last. Both are set before SetSkinScripts, which reads them.
    m_back = target >= 0;
    m_forward = target < 5;
    SetSkinScripts();
    if (target < 0 || target > 5)
        return;
    picStep[target]->show();
    // Paints the new panel at once, since loadStep may then wait for the service before the event
    // loop gets to paint.
    repaint();
    if (!isVisible())
        return;
    loadStep(target);
}

// Fetches what a step needs when it comes into view. The terms, categories and regions are asked
// for only while their control is empty, so moving back and forth doesn't fetch them again. From
// step 2 on, a failed request leads back to the step before.
void frmMain::loadStep(int step) {
    switch (step) {
    case 0:
        // A failed request leaves the text empty and the user on this step, so the next visit asks
        // again.
        if (txtAgreement->toPlainText().isEmpty())
            RequestStepData(1);
        break;
    case 1:
        if (!optLogIn[0]->isChecked() && !optLogIn[1]->isChecked()) {
            // setChecked doesn't raise clicked, so the handler is called by hand to bring the tabs
            // and the focus into line.
            optLogIn[0]->setChecked(true);
            optLogIn_Click(0);
        }
        break;
    case 2:
        if (lstCategory.list->count() == 0) {
            // The account comes first: "||" skips the category request when sign-up or login
            // fails. Request 3 logs a registered user in, 2 signs a new one up.
            if (RequestStepData(optLogIn[1]->isChecked() ? 3 : 2) != 0 || RequestStepData(8) != 0) {
                if (lstCategory.list->count() == 0)
                    ChangeStep(0, 1);
                return;
            }
            txtWebURL->setFocus();
        }
        break;
    case 3:
        // Only regions are fetched here. Countries, states and cities follow from the choices in
        // the lists, through their row handlers.
        if (lstLocationRegion.list->count() == 0 && RequestStepData(4) != 0)
            ChangeStep(0, 2);
        break;
    // Nothing is fetched: choosing the country on the step before has already asked for its states
    // or cities.
    case 4:
        lblStep[4]->setText(QStringLiteral("STEP 5: Select the ") +
                            (m_hasStates ? QStringLiteral("state and ") : QString()) +
                            QStringLiteral("city for the weather forecast."));
        break;
    default:
        lblStep[5]->setText(QStringLiteral("STEP 6: Preview the weather forecast for ") +
                            lstLocationCity.chosenText() + QStringLiteral(", ") +
                            (m_hasStates ? lstLocationState.chosenText() + QStringLiteral(", ") : QString()) +
                            lstLocationCountry.chosenText() + QLatin1Char('.'));
        // Asked on every visit, but requestForecast goes to the service only when the chosen place
        // differs from the one last previewed.
        if (RequestStepData(9) != 0)
            ChangeStep(0, 4);
        else
            dhtmlWeather->setFocus();
        break;
    }
}

// The name must be one of kBoxes; for any other the lookup gives a null pointer, which is then
// used.
QString frmMain::boxText(const char* name) const {
    return m_boxes.value(QString::fromLatin1(name))->text();
}

QString frmMain::query(const QString& text) const {
    return EncodeRequestValue(text, false);
}

// Runs one request and returns 0, or the number of the Failure it threw, after showing its
// message. A request that returns early because nothing is chosen also counts as 0, so callers
// can't take 0 to mean that a list was filled.
qint32 frmMain::RequestStepData(int number) {
    const Ui::WaitCursor wait;
    qint32 result = 0;
    // No list takes a choice while its page loads.
    EnableLists(false);
    try {
        request(number);
    } catch (const Failure& failure) {
        result = failure.number;
        // A refused sign-up shows its own text alone, because that already says what to try; the
        // other failures get the advice about the connection added.
        showMessage(failure.number == SignUpRefused
                        ? failure.text
                        : failure.text + QStringLiteral("\n\nPlease close ") + kCaption +
                              QStringLiteral(", check you Internet connection and try again."),
                    Ui::vbInformation);
    }
    EnableLists(true);
    setStatusText(QString());
    // Needed after the request because requestForecast changes m_insert, and the Insert button
    // must follow.
    SetSkinScripts();
    return result;
}

// 1 is the terms, 2 sign-up, 3 login and 9 the forecast; 4 to 8 fill lists in requestList.
// Failures leave here as exceptions and are caught in RequestStepData.
void frmMain::request(int number) {
    switch (number) {
    case 1:
        requestTerms();
        break;
    case 2:
        requestSignUp();
        break;
    case 3:
        requestLogin();
        break;
    case 9:
        requestForecast();
        break;
    default:
        requestList(number);
        break;
    }
}

void frmMain::requestTerms() {
    setStatusText(QStringLiteral("Retrieving license agreement..."));
    const auto page =
        GetServicePage(m_settings, m_settings.termsPath + QStringLiteral("?product=magnet&from=internal"));
    // The agreement is recognised by its wording, not by the element's name, so other text areas
    // on the page are passed over. If none contains the words, the loop ends at the throw.
    for (const auto& area : GetElementsByTag(page, QStringLiteral("TEXTAREA"))) {
        const QString text = area->property(QStringLiteral("value")).toString();
        if (text.contains(QStringLiteral("License Agreement"), Qt::CaseInsensitive)) {
            txtAgreement->setPlainText(text);
            txtAgreement->setFocus();
            return;
        }
    }
    throw Failure{NoTerms, QStringLiteral("A license agreement was not returned.")};
}

// Sends all the sign-up boxes and judges the answer by the forms on the returned page. The
// required boxes are checked again here, whatever led to the request.
void frmMain::requestSignUp() {
    for (const QString& name : m_required)
        if (m_boxes[name]->text().trimmed().isEmpty())
            throw Failure{SignUpRefused,
                          QStringLiteral("You must complete all the fields with the red asterisk (*) "
                                         "beside them to complete the signup.")};
    setStatusText(QStringLiteral("Registering user with weathersite..."));
    QString uri = m_settings.newUserPath;
    QChar separator = QLatin1Char('?');
    // Gives "?user_id=...&password=...&verify=..." and so on. Optional boxes left empty are still
    // sent, as a name with an empty value.
    for (const SignUpBox& b : kBoxes) {
        uri += separator + QString::fromLatin1(b.query) + QLatin1Char('=') + query(boxText(b.name));
        separator = QLatin1Char('&');
    }
    uri += kProduct + QStringLiteral("&from=internal");
    const auto page = GetServicePage(m_settings, uri);
    const QString refused =
        QStringLiteral("New user '") + boxText("txtUsername") +
        QStringLiteral("' could not be registered. Please try selecting a different \"Username\".\n\n");
    const QString filledOut = QStringLiteral(
        "If the error continues check that all required fields are filled out and spelled correctly.");
    if (!page)
        throw Failure{SignUpRefused, refused + filledOut};
    // A form may name its target by full address or by path alone, so both spellings are compared,
    // without regard to case.
    const auto isAction = [](const Platform::Html::ElementPtr& form, const QString& address,
                             const QString& path) {
        const QString action = form->getAttribute(QStringLiteral("action")).value_or(QString());
        return action.compare(address, Qt::CaseInsensitive) == 0 ||
               action.compare(path, Qt::CaseInsensitive) == 0;
    };
    // The first form that matches decides. The sign-up form coming back means the service refused
    // the data; a form leading to the navigation page means the user is registered. A page with
    // neither counts as refused.
    for (const auto& form : GetElementsByTag(page, QStringLiteral("FORM"))) {
        if (isAction(form, m_settings.address(m_settings.newUserPath), m_settings.newUserPath))
            throw Failure{SignUpRefused,
                          refused + QStringLiteral("If the error continues check that all required "
                                                   "fields are completed and spelled correctly.")};
        if (isAction(form, m_settings.address(m_settings.navigatePath), m_settings.navigatePath))
            return;
    }
    throw Failure{SignUpRefused, refused + filledOut};
}

// Logs in and reads the result from the page: a form that leads to the login page again means
// refusal, while a returned page without one is taken as success. This differs from sign-up, which
// looks for a positive sign.
void frmMain::requestLogin() {
    setStatusText(QStringLiteral("Logging in user..."));
    const QString login = m_settings.address(m_settings.loginPath);
    const auto page = GetServicePage(
        m_settings, m_settings.loginPath + QStringLiteral("?user_id=") + query(boxText("txtUsername")) +
                        QStringLiteral("&password=") + query(boxText("txtPassword")) + kProduct +
                        QStringLiteral("&return_to=") + login +
                        QStringLiteral("?product=magnet&amp;legal_response=Accept&amp;from=internal"));
    const Failure refused{LoginRefused, QStringLiteral("Username '") + boxText("txtUsername") +
                                            QStringLiteral("' could not be logged in.")};
    if (!page)
        throw refused;
    for (const auto& form : GetElementsByTag(page, QStringLiteral("FORM"))) {
        const QString action = form->getAttribute(QStringLiteral("action")).value_or(QString());
        if (action.compare(login, Qt::CaseInsensitive) == 0 ||
            action.compare(m_settings.loginPath, Qt::CaseInsensitive) == 0)
            throw refused;
    }
}

// Fills one of the five lists from a SELECT on a service page. The switch prepares the address,
// the texts and the target list, and drops lists that depended on an older choice; the common end
// fetches and fills. Each case that reaches that end sets pair, so a new case must set it too.
void frmMain::requestList(int number) {
    const QString user = query(boxText("txtUsername"));
    const QString region = query(lstLocationRegion.chosenValue());
    const QString country = query(lstLocationCountry.chosenValue());
    struct Request {
        const char* status;
        const char* select;
        const char* empty;
    };
    QString uri;
    ListPair* pair = nullptr;
    Request r{};
    switch (number) {
    // Regions depend on no earlier choice, so a filled list is kept.
    case 4:
        if (lstLocationRegion.list->count() > 0)
            return;
        r = {"Retrieving available regions from weathersite...", "region", "No regions were returned."};
        uri = m_settings.navigatePath + QStringLiteral("?user_id=") + user + kProduct +
              QStringLiteral("&from=internal");
        pair = &lstLocationRegion;
        break;
    case 5:
        // Without a chosen region there is nothing to ask for, and returning before the clears
        // leaves the lists below alone.
        if (lstLocationRegion.list->currentRow() < 0)
            return;
        // Countries, states and cities all belong to the previous region, so they go before the
        // new countries come; a failed request then can't leave a mixture.
        lstLocationCountry.clear();
        lstLocationState.clear();
        lstLocationCity.clear();
        r = {"Retrieving available countries from weathersite...", "country_code",
             "No coutries were returned."};
        uri = m_settings.navigatePath + QStringLiteral("?region=") + region + kProduct +
              QStringLiteral("&user_id=") + user + QStringLiteral("&from=internal");
        pair = &lstLocationCountry;
        break;
    case 6:
        if (lstLocationCountry.list->currentRow() < 0)
            return;
        lstLocationState.clear();
        lstLocationCity.clear();
        r = {"Retrieving available states from weathersite...", "state_code", "No states were returned."};
        uri = m_settings.navigatePath + QStringLiteral("?product=magnet&legal_response=Accept&user_id=") +
              user + QStringLiteral("&from=internal&region=") + region + QStringLiteral("&country_code=") +
              country;
        pair = &lstLocationState;
        break;
    case 7:
        // The country is the only choice checked, because countries without states go straight to
        // their cities. The state list isn't cleared here, so its choice survives to be sent
        // along.
        if (lstLocationCountry.list->currentRow() < 0)
            return;
        lstLocationCity.clear();
        r = {"Retrieving available cities from weathersite...", "loc_id", "No cities were returned."};
        uri = m_settings.navigatePath + QStringLiteral("?region=") + region +
              QStringLiteral("&country_code=") + country +
              (m_hasStates ? QStringLiteral("&state_code=") + query(lstLocationState.chosenValue())
                           : QString()) +
              kProduct + QStringLiteral("&user_id=") + user + QStringLiteral("&from=internal");
        pair = &lstLocationCity;
        break;
    case 8:
        r = {"Retrieving category information from weathersite...", "catagory",
             "No categories were returned."};
        uri = m_settings.registerPath;
        pair = &lstCategory;
        break;
    default:
        return;
    }
    setStatusText(QString::fromLatin1(r.status));
    const auto page = GetServicePage(m_settings, uri);
    FillListFromSelect(FindElement(page, QStringLiteral("SELECT"), QString::fromLatin1(r.select)), *pair);
    // An empty list is a failure even when a page came back, since the user would have nothing to
    // choose from.
    if (pair->list->count() == 0)
        throw Failure{EmptyList, QString::fromLatin1(r.empty)};
}

// Fetches the forecast for the chosen place and prepares preview and insertion. The text and the
// place it belongs to are remembered, so returning to the preview with the same choice needs no
// new request.
void frmMain::requestForecast() {
    setStatusText(QStringLiteral("Retrieving weather forecast from weathersite..."));
    // Region R, country US, state S and city C give "R|US|S|C"; a country without states gives
    // three parts, such as "R|FR|C". Values rather than captions are joined, as these are what the
    // request sends.
    const QString key = lstLocationRegion.chosenValue() + QLatin1Char('|') +
                        lstLocationCountry.chosenValue() + QLatin1Char('|') +
                        (m_hasStates ? lstLocationState.chosenValue() + QLatin1Char('|') : QString()) +
                        lstLocationCity.chosenValue();
    if (key != m_previewTag) {
        // The old forecast is dropped before the request, so a failure can't leave another city's
        // text ready to insert under the new heading.
        m_forecast.clear();
        m_insert = false;
        showPreview(QStringLiteral("<body></body>"));
        const auto page = GetServicePage(
            m_settings,
            m_settings.registerPath + QStringLiteral("?url=") + query(txtWebURL->text()) +
                QStringLiteral("&company=&catagory=") + query(lstCategory.chosenValue()) +
                QStringLiteral("&load=load_product&user_id=") + query(boxText("txtUsername")) +
                QStringLiteral("&product=magnet&product_language=&legal_response=Accept&country_code=") +
                query(lstLocationCountry.chosenValue()) + QStringLiteral("&select_region=") +
                query(lstLocationRegion.chosenValue()) + QStringLiteral("&loc_id=") +
                query(lstLocationCity.chosenValue()) + QStringLiteral("&from=internal&st_cd="));
        const auto code = FindElement(page, QStringLiteral("TEXTAREA"), QStringLiteral("code"));
        // A TEXTAREA's text is its value: what it holds is text, never markup.
        const QString text = code ? code->property(QStringLiteral("value")).toString() : QString();
        if (!text.isEmpty()) {
            // The raw text is kept for the project; the body tags around it serve only the
            // preview.
            m_forecast = text;
            m_previewTag = key;
            showPreview(QStringLiteral("<body>") + text + QStringLiteral("</body>"));
            // Opens the way for InsertOrClose; the button's look follows when RequestStepData
            // calls SetSkinScripts.
            m_insert = true;
        }
    }
    if (m_forecast.isEmpty())
        throw Failure{NoForecast, QStringLiteral("A weather forecast was not returned.")};
}

// Switches between the two ways in. The tabs hold what only a sign-up needs, so they disappear for
// a registered user, and the focus goes to the first box that user has to fill.
void frmMain::optLogIn_Click(int index) {
    const bool newUser = index == 0;
    for (const char* name : {"txtPasswordVerify", "txtPasswordHint"})
        m_boxes[QString::fromLatin1(name)]->setEnabled(newUser);
    tabLogin->setEnabled(newUser);
    tabLogin->setVisible(newUser);
    if (newUser) {
        tabLogin->setCurrentIndex(0);
        m_boxes[QStringLiteral("txtFirstName")]->setFocus();
    } else {
        m_boxes[QStringLiteral("txtUsername")]->setFocus();
    }
}

void frmMain::lstLocationRegion_Click() {
    RequestStepData(5);
}

void frmMain::lstLocationCountry_Click() {
    // Set before the request because requestList, validate and the headings all read it. For "US"
    // or "us" the states are fetched (6) and the cities wait for a state; any other country goes
    // directly to its cities (7).
    m_hasStates = lstLocationCountry.chosenValue().compare(QLatin1String("US"), Qt::CaseInsensitive) == 0;
    lblState->setVisible(m_hasStates);
    lstLocationState.list->setVisible(m_hasStates);
    RequestStepData(m_hasStates ? 6 : 7);
}

void frmMain::lstLocationState_Click() {
    RequestStepData(7);
}

// Dispatches a click by the object's name. The skin only makes Back and Forward look disabled, so
// the flags are tested here as well; Insert is tested in InsertOrClose. Standard exceptions from
// any branch end in one message here and don't travel on into Qt's event handling.
void frmMain::sknMain_Click(SkinObject* object) {
    try {
        const QString name = object->name();
        if (name == QLatin1String("Insert"))
            InsertOrClose(false);
        else if (name == QLatin1String("Close"))
            InsertOrClose(true);
        else if (name == QLatin1String("Back") && m_back)
            ChangeStep(0, -1);
        else if (name == QLatin1String("Forward") && m_forward)
            ChangeStep(1, -1);
        else if (name == QLatin1String("Help") && !Ui::showHelp(HelpContextID, this))
            showMessage(QStringLiteral("Help is not implemented in this build."), Ui::vbInformation);
        else if (name == QLatin1String("PartnerWeb"))
            openWeb(m_settings.partnerWeb);
        else if (name == QLatin1String("AuthorWeb"))
            openWeb(m_settings.authorWeb);
    } catch (const std::exception&) {
        showMessage(QStringLiteral(
                        "An unexpected error occurred. Please check your Internet connection and try again."),
                    Ui::vbCritical);
    }
}

// Closing ends the dialog; inserting leaves it open, so that the user can go back and add
// forecasts for other cities.
void frmMain::InsertOrClose(bool bClose) {
    if (bClose) {
        hide();
        // The result is Rejected even after forecasts were inserted. Success is reported by the
        // forecastInserted signal, not by the dialog's result.
        done(QDialog::Rejected);
        return;
    }
    // Without a fetched forecast a click on Insert does nothing, whatever the button looks like.
    if (!m_insert)
        return;
    if (InsertForecast(m_forecast) != 0) {
        showMessage(
            QStringLiteral("The selected weather forecast could not be inserted into your Web site.\n\n"
                           "Please exit from wizard, re-start, and try again."),
            Ui::vbCritical);
        return;
    }
    // Sent before the host is asked anything more, so the insertion is on record even if those
    // property reads fail.
    emit forecastInserted();
    try {
        QObject* host = HostObject();
        QObject* project = host ? getProperty(host, QStringLiteral("Project")).value<QObject*>() : nullptr;
        if (project && getProperty(project, QStringLiteral("IsCreatedByStartwell")).toBool())
            showMessage(QStringLiteral("You have successfully inserted a weather forecast into the project"),
                        Ui::vbInformation);
    } catch (const Platform::ComError&) {
        // The forecast is in; a host that cannot say how the project was made gets no extra message.
    }
}

// Qt calls this for Escape and for closing the window, so both take the same path as the Close
// button. InsertOrClose ends with done() and not reject(), which would come back here without end.
void frmMain::reject() {
    InsertOrClose(true);
}

// Keeps the skin's original scripts under keys such as "Back|OnMouseIn". It has to run while the
// handlers are untouched; a later call would save scripts that SetSkinScripts has put in their
// place. Buttons missing from the skin are skipped.
void frmMain::GetSkinScripts() {
    for (const char* button : kButtons) {
        SkinObject* object = m_skin->child(QString::fromLatin1(button));
        if (!object)
            continue;
        for (int i = 0; i < object->handlerCount(); ++i) {
            const QString event = object->handlerName(i);
            if (event == QLatin1String("OnMouseIn") || event == QLatin1String("OnMouseOut") ||
                event == QLatin1String("OnEnable") || event == QLatin1String("OnDisable"))
                m_savedScripts.insert(QString::fromLatin1(button) + QLatin1Char('|') + event,
                                      object->handlerScript(i));
        }
    }
}

// Makes each button look and react as its flag says, by exchanging handler scripts. It always
// starts from the saved originals, so it can be called any number of times and in either
// direction.
void frmMain::SetSkinScripts() {
    const bool flags[] = {m_back, m_forward, m_insert};
    for (int b = 0; b < 3; ++b) {
        const QString button = QString::fromLatin1(kButtons[b]);
        SkinObject* object = m_skin->child(button);
        if (!object)
            continue;
        // A disabled button gets this script for both mouse events, so moving the pointer over it
        // doesn't light it up.
        const QString disabled = m_savedScripts.value(button + QStringLiteral("|OnDisable"));
        for (int i = 0; i < object->handlerCount(); ++i) {
            const QString event = object->handlerName(i);
            if (event == QLatin1String("OnMouseIn")) {
                object->setHandlerScript(
                    i, flags[b] ? m_savedScripts.value(button + QStringLiteral("|OnMouseIn")) : disabled);
            } else if (event == QLatin1String("OnMouseOut")) {
                object->setHandlerScript(
                    i, flags[b] ? m_savedScripts.value(button + QStringLiteral("|OnMouseOut")) : disabled);
                // Applies the new look at once, without waiting for the mouse. The goto runs the
                // handler even if its flag word is 0, which fireEvent would not.
                object->runScript(QStringLiteral("goto - OnMouseOut"));
            }
        }
    }
}

void frmMain::EnableLists(bool enabled) {
    for (QListWidget* list : {lstCategory.list, lstLocationRegion.list, lstLocationCountry.list,
                              lstLocationState.list, lstLocationCity.list})
        list->setEnabled(enabled);
}

void frmMain::setStatusText(const QString& text) {
    if (SkinObject* label = m_skin->child(QStringLiteral("sknlblStatus")))
        label->setText(text);
    // The label's setText only schedules a redraw; repaint shows the text right away, before the
    // request that follows keeps the event loop waiting.
    m_skin->repaint();
}

void frmMain::showMessage(const QString& text, int style) {
    Ui::msgBox(text, style, kCaption, this);
}

void frmMain::openWeb(const QString& address) {
    if (!address.isEmpty())
        QDesktopServices::openUrl(QUrl(address));
}

// Loads the page and waits for it to finish. Load errors stop here because requestForecast sets
// m_insert after this call: a forecast that can't be displayed can still be inserted.
void frmMain::showPreview(const QString& html) {
    try {
        dhtmlWeather->setDocumentHTML(html);
        dhtmlWeather->waitWhileBusy();
    } catch (const Platform::ComError&) {
        // A preview that does not finish loading shows what it has.
    }
}

} // namespace cvTSWeather
