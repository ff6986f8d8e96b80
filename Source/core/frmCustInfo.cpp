/*
 * Asks for the user's name and e-mail address and passes the answer to the caller as the dialog
 * result. Each edit runs SetCmdDone, which keeps the Done button in step with the boxes; Done
 * checks the entries, writes them to Settings and the settings store, and refreshes the splash.
 * Exit, closing and a confirmed Escape all end with ExitProgram and store nothing. Enter is
 * handled apart while details are missing, so that it leads to the empty box.
 */
#include "frmCustInfo.h"

#include "CBrand.h"
#include "FieldChecks.h"
#include "Help.h"
#include "HelpTopics.h"
#include "Platform/Twips.h"
#include "Platform/Ui/HelpKey.h"
#include "Platform/Ui/ModalDialogs.h"
#include "Platform/Ui/StorableText.h"
#include "Settings.h"
#include "SettingsStore.h"
#include "TwipsPlacement.h"
#include "frmAbout.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace TamselCore {

namespace {

using Platform::Twips::toPixels;

// Serves labels, line edits and buttons alike, as each has a constructor taking the parent and a
// setText. The text is set before any signal is connected, so creating a control triggers no
// handler.
template <typename Widget>
Widget* control(QWidget* parent, const char* name, const QString& text, int left, int top, int width,
                int height) {
    auto* created = new Widget(parent);
    created->setObjectName(QLatin1String(name));
    created->setText(text);
    placeInTwips(created, left, top, width, height);
    return created;
}

} // namespace

// The splash is only borrowed: it is not deleted here and has to outlive the dialog if it is
// given.
frmCustInfo::frmCustInfo(frmAbout* splash, QWidget* parent) : QDialog(parent), m_splash(splash) {
    Platform::Ui::SetHelpKey(this, [this] { ShowHelp(HelpTopic::UserInformation, this); });
    setObjectName(QStringLiteral("frmCustInfo"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(toPixels(6480), toPixels(4080));
    setWindowTitle(CBrand::instance().FormCaption());

    lblUserInfoTitle =
        control<QLabel>(this, "lblUserInfoTitle", QStringLiteral("User Information"), 240, 180, 4200, 360);
    QFont bold = lblUserInfoTitle->font();
    bold.setBold(true);
    lblUserInfoTitle->setFont(bold);
    lblUserInfoDesc =
        control<QLabel>(this, "lblUserInfoDesc",
                        QStringLiteral("This information allows Tamsel to publish properly and return "
                                       "important status information back to you. This information "
                                       "will NOT be provided to other organisations."),
                        240, 600, 4320, 1080);
    lblUserInfoDesc->setWordWrap(true);
    lblUserName = control<QLabel>(this, "lblUserName", QStringLiteral("First Name:"), 240, 1860, 1500, 285);
    txtFName = control<QLineEdit>(this, "txtFName", QString(), 1800, 1800, 2760, 315);
    Label1 = control<QLabel>(this, "Label1", QStringLiteral("Last Name:"), 240, 2340, 1500, 285);
    txtLName = control<QLineEdit>(this, "txtLName", QString(), 1800, 2280, 2760, 315);
    lblEmail = control<QLabel>(this, "lblEmail", QStringLiteral("E-mail Address:"), 240, 2820, 1500, 285);
    txtEmail = control<QLineEdit>(this, "txtEmail", QString(), 1800, 2760, 2760, 315);
    cmdDone = control<QPushButton>(this, "cmdDone", QStringLiteral("&Done"), 3720, 3480, 1215, 375);
    cmdExit = control<QPushButton>(this, "cmdExit", QStringLiteral("E&xit"), 5040, 3480, 1215, 375);
    picCoBrand = control<QLabel>(this, "picCoBrand", QString(), 4800, 240, 1560, 1440);
    picCoBrand->setAlignment(Qt::AlignCenter);

    // Connected before the stored details are filled in below, so those setText calls already run
    // SetCmdDone. With all three details stored, Done is enabled when the dialog opens.
    for (QLineEdit* box : {txtFName, txtLName, txtEmail})
        connect(box, &QLineEdit::textChanged, this, &frmCustInfo::SetCmdDone);
    connect(cmdDone, &QPushButton::clicked, this, &frmCustInfo::cmdDone_Click);
    connect(cmdExit, &QPushButton::clicked, this, &frmCustInfo::cmdExit_Click);

    // Loading.
    const CBrand& brand = CBrand::instance();
    if (brand.HasPicture()) {
        const QPixmap picture(brand.BrandFile());
        if (!picture.isNull())
            picCoBrand->setPixmap(
                picture.scaled(picCoBrand->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    }
    // Has to come before the boxes are filled, or it would undo what SetCmdDone decided. It is
    // needed as well: setting an empty text on an empty box emits no textChanged, so with nothing
    // stored SetCmdDone would not run at all.
    cmdDone->setEnabled(false);
    // Buttons in a QDialog are auto-default, so Enter in a text box could press Exit. With that
    // off, Enter presses a button from a text box only once SetCmdDone has made Done the default.
    cmdDone->setAutoDefault(false);
    cmdExit->setAutoDefault(false);
    const Settings& s = Settings::instance();
    txtFName->setText(s.Firstname);
    txtLName->setText(s.Lastname);
    txtEmail->setText(s.UserEmail);
}

bool frmCustInfo::IsNeeded() {
    const Settings& s = Settings::instance();
    return s.UserEmail.isEmpty() || s.UserName().isEmpty();
}

// Puts the cursor where typing is needed: with a first name stored but no last name, it starts in
// the last name box. With both names there it goes to the e-mail box, filled or not.
void frmCustInfo::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (txtFName->text().isEmpty())
        txtFName->setFocus();
    else if (txtLName->text().isEmpty())
        txtLName->setFocus();
    else
        txtEmail->setFocus();
}

void frmCustInfo::keyPressEvent(QKeyEvent* event) {
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // QDialog would turn Escape into reject(), which here means leaving the program. The key
    // therefore stops in this branch, also after the answer No, which is the preset button.
    if (event->key() == Qt::Key_Escape) {
        // A key press never ends the program without a question.
        event->accept();
        if (Platform::Ui::msgBox(
                QStringLiteral("Do you want to exit Tamsel? It needs your details to start."),
                Platform::Ui::vbYesNo | Platform::Ui::vbQuestion | Platform::Ui::vbDefaultButton2,
                windowTitle(), this) == Platform::Ui::vbYes)
            cmdExit_Click();
        return;
    }
    // A focused button is left out, so Enter on Exit does not bring up a hint about a missing
    // detail.
    if (enter && !cmdDone->isEnabled() && !qobject_cast<QPushButton*>(focusWidget())) {
        // Return before every detail is there names the first one missing.
        event->accept();
        const std::pair<QLineEdit*, const char*> boxes[] = {{txtFName, "Please enter your first name."},
                                                            {txtLName, "Please enter your last name."},
                                                            {txtEmail, "Please enter your e-mail address."}};
        // The order is that on screen, so with both names missing the first name is asked for
        // first. As Done is disabled while a box is empty, the loop normally finds one and returns
        // from inside.
        for (const auto& [box, text] : boxes)
            if (box->text().isEmpty()) {
                box->setFocus();
                ShowFieldTip(box, QString::fromLatin1(text));
                return;
            }
        return;
    }
    // Enter with Done enabled arrives here too, and QDialog then clicks the default button.
    QDialog::keyPressEvent(event);
}

// Tests only for emptiness, so a single blank counts as filled; the content is checked when Done
// is clicked.
void frmCustInfo::SetCmdDone() {
    const bool filled =
        !txtFName->text().isEmpty() && !txtLName->text().isEmpty() && !txtEmail->text().isEmpty();
    cmdDone->setEnabled(filled);
    cmdDone->setDefault(filled);
}

// The e-mail check runs only after the stored-text check has passed. If either fails, the dialog
// stays open and neither Settings nor the store has changed.
void frmCustInfo::cmdDone_Click() {
    // The details become the author of new projects, and the project file keeps Windows-1252 text.
    if (!Platform::Ui::checkStoredFields({{txtFName, QStringLiteral("First Name")},
                                          {txtLName, QStringLiteral("Last Name")},
                                          {txtEmail, QStringLiteral("E-mail Address")}},
                                         windowTitle(), this) ||
        !CheckEmailField(txtEmail, QStringLiteral("E-mail Address"), windowTitle(), this, false))
        return;
    Settings& s = Settings::instance();
    s.Firstname = txtFName->text();
    s.Lastname = txtLName->text();
    s.UserEmail = txtEmail->text();
    // The key is created before the three values are written under it.
    SettingsStore::createKey(SettingsKey::General);
    SettingsStore::writeText(SettingsValues::FirstName, s.Firstname);
    SettingsStore::writeText(SettingsValues::LastName, s.Lastname);
    SettingsStore::writeText(SettingsValues::UserEmail, s.UserEmail);
    // SetUserInfo reads Settings, so it must follow the assignments above.
    if (m_splash)
        m_splash->SetUserInfo();
    // Hiding and then processing events lets the windows underneath repaint before the caller
    // continues. accept() must still follow, because it sets the result that exec() returns.
    hide();
    QCoreApplication::processEvents();
    accept();
}

void frmCustInfo::cmdExit_Click() {
    // ExitProgram is 2, distinct from QDialog's Accepted (1) and Rejected (0), so a caller has to
    // compare with it and not with Rejected.
    done(ExitProgram);
}

void frmCustInfo::reject() {
    done(ExitProgram);
}

} // namespace TamselCore
