/*
 * Builds a dialog that grows by a label and a box per field and keeps OK disabled while a box is
 * blank. The constructor makes the fixed parts and field 0; the caller then uses AddField for
 * further fields, SetField for each index and FitToFields once the labels have their texts, and
 * finally runs the dialog. lblField and txtField grow in step, so one index finds both parts of a
 * field. The buttons and reject end in cmdOK_Click, which leaves the answer in Tag.
 */
#include "frmCustomer.h"

#include "Platform/Twips.h"
#include "Platform/Ui/HelpKey.h"
#include "core/Help.h"
#include "core/HelpTopics.h"
#include "project/MainWindowHost.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>
#include <map>

namespace TamselPublishing::Web {

namespace {

using Platform::Twips::toPixels;

// These measures are twips, 1440 to the inch. At 96 dots per inch 15 twips make a pixel, so a
// field step of 390 is 26 pixels.
constexpr int kFieldStep = 390;
constexpr int kLabelLeft = 960;
constexpr int kLabelWidth = 1275;
constexpr int kBoxLeft = 2280;
constexpr int kBoxWidth = 3135;
constexpr int kBoxHeight = 315;
constexpr int kClientWidth = 5535;

void place(QWidget* widget, int left, int top, int width, int height) {
    widget->setGeometry(toPixels(left), toPixels(top), toPixels(width), toPixels(height));
}

// Converts back to twips, so that FitToFields can add twip distances to a position that the widget
// holds in pixels.
int topOf(const QWidget* widget) {
    return Platform::Twips::fromPixels(widget->y());
}

} // namespace

frmCustomer::frmCustomer(QWidget* parent) : QDialog(parent) {
    Platform::Ui::SetHelpKey(this,
                             [this] { TamselCore::ShowHelp(TamselCore::HelpTopic::CustomerAccount, this); });
    setObjectName(QStringLiteral("frmCustomer"));
    setWindowTitle(QStringLiteral("Activate Customer Information"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    imgCustomer = new QLabel(this);
    imgCustomer->setObjectName(QStringLiteral("imgCustomer"));
    place(imgCustomer, 120, 120, 480, 480);
    const QIcon picture = TamselProject::mainWindowHost().MainWindowImage(27);
    if (!picture.isNull())
        imgCustomer->setPixmap(picture.pixmap(32, 32));

    lblHeading = new QLabel(QStringLiteral("Please complete all of the following fields and click 'OK' to "
                                           "activate your customer information."),
                            this);
    lblHeading->setObjectName(QStringLiteral("lblHeading"));
    lblHeading->setTextFormat(Qt::PlainText);
    lblHeading->setWordWrap(true);
    place(lblHeading, 960, 120, 4455, 495);

    const QString captions[] = {QStringLiteral("OK"), QStringLiteral("Cancel")};
    for (int i = 0; i < 2; ++i) {
        cmdOK[i] = new QPushButton(captions[i], this);
        cmdOK[i]->setObjectName(QStringLiteral("cmdOK"));
        cmdOK[i]->setProperty("Index", i);
        connect(cmdOK[i], &QPushButton::clicked, this, [this, i] { cmdOK_Click(i); });
    }
    // AddField puts the buttons into the tab order and sets their state through txtField_Change,
    // so both must exist before this first call.
    AddField();
    lblField[0]->setText(QStringLiteral("Field 1"));
    FitToFields();
    txtField_Change();
}

void frmCustomer::AddField() {
    // Taken before the new box is appended, so it is the new element's own index and gives its
    // row: index 2 puts the box at 960 + 2 * 390 = 1740 twips.
    const int index = static_cast<int>(txtField.size());
    auto* label = new QLabel(this);
    // Field names come from the provider's profile: shown as they are, never as markup.
    label->setTextFormat(Qt::PlainText);
    label->setObjectName(QStringLiteral("lblField"));
    label->setProperty("Index", index);
    place(label, kLabelLeft, 990 + index * kFieldStep, kLabelWidth, 195 + 60);
    auto* box = new QLineEdit(this);
    box->setObjectName(QStringLiteral("txtField"));
    box->setProperty("Index", index);
    place(box, kBoxLeft, 960 + index * kFieldStep, kBoxWidth, kBoxHeight);
    // Links the new box in between the previous one and OK. With two boxes the Tab key goes box 0,
    // box 1, OK, Cancel.
    if (!txtField.isEmpty())
        setTabOrder(txtField.constLast(), box);
    setTabOrder(box, cmdOK[0]);
    setTabOrder(cmdOK[0], cmdOK[1]);
    label->setBuddy(box);
    connect(box, &QLineEdit::textChanged, this, &frmCustomer::txtField_Change);
    lblField << label;
    txtField << box;
    // Qt does not show a child by itself when it is added to a parent that is already visible, so
    // both are shown here.
    label->show();
    box->show();
    // The new box is empty, so OK must be disabled again even if the earlier boxes are filled.
    txtField_Change();
}

QString frmCustomer::FieldLabel(const QString& fieldName) {
    static const std::map<QString, QString> labels = {
        {QStringLiteral("account_no"), QStringLiteral("Account Number")},
        {QStringLiteral("email"), QStringLiteral("E-mail Address")},
        {QStringLiteral("first_name"), QStringLiteral("First Name")},
        {QStringLiteral("ftp_host_name"), QStringLiteral("FTP Host Name")},
        {QStringLiteral("last_name"), QStringLiteral("Last Name")},
        {QStringLiteral("password"), QStringLiteral("Password")},
        {QStringLiteral("phone"), QStringLiteral("Phone Number")},
        {QStringLiteral("userid"), QStringLiteral("User ID")},
        {QStringLiteral("user_root"), QStringLiteral("User Root")},
    };
    // The keys are lower case, so the name is trimmed and lowered for the search only: " Email "
    // finds "E-mail Address", while an unknown "Shop_No" comes back exactly as given.
    const auto found = labels.find(fieldName.trimmed().toLower());
    return found != labels.end() ? found->second : fieldName;
}

// A field whose name says it holds a password or PIN, in any letter case.
bool frmCustomer::IsSecretField(const QString& fieldName) {
    const QString name = fieldName.trimmed().toLower();
    // The short words must be the whole name, because "pin" also occurs inside names such as
    // "shipping". The longer words below count anywhere, as in "ftp_password".
    if (name == QLatin1String("pin") || name == QLatin1String("pwd"))
        return true;
    for (const char* word : {"password", "passwd", "passcode"})
        if (name.contains(QLatin1String(word)))
            return true;
    return false;
}

// The index must belong to an element that already exists. A longer label may need more room, so
// FitToFields has to run after the last call.
void frmCustomer::SetField(int index, const QString& fieldName) {
    lblField[index]->setText(FieldLabel(fieldName) + QLatin1Char(':'));
    txtField[index]->setProperty("Tag", fieldName);
    txtField[index]->setEchoMode(IsSecretField(fieldName) ? QLineEdit::Password : QLineEdit::Normal);
}

void frmCustomer::FitToFields() {
    // Labels wider than their room push the boxes, the buttons and the window's right edge out.
    int labelWidth = toPixels(kLabelWidth);
    for (const QLabel* label : lblField)
        labelWidth = std::max(labelWidth, label->sizeHint().width());
    // Never negative, because labelWidth starts at the standard room. If that is 85 pixels and the
    // widest label needs 120, the shift is 35, and the boxes, the buttons and the window's right
    // edge all go out by 35.
    const int shift = labelWidth - toPixels(kLabelWidth);
    for (int i = 0; i < lblField.size(); ++i) {
        lblField[i]->resize(labelWidth, lblField[i]->height());
        // Counted from the fixed left edge and not from the box's present place, so that calling
        // this method again does not add the shift twice. The buttons are placed afresh below for
        // the same reason.
        txtField[i]->move(toPixels(kBoxLeft) + shift, txtField[i]->y());
    }
    // With two boxes the last one is at 960 + 390 = 1350 twips, which puts the buttons at 1830 and
    // makes the window 2350 high.
    const int buttonsTop = topOf(txtField.constLast()) + 480;
    place(cmdOK[0], 3000, buttonsTop, 1095, 375);
    place(cmdOK[1], 4320, buttonsTop, 1095, 375);
    for (QPushButton* button : cmdOK)
        button->move(button->x() + shift, button->y());
    setFixedSize(toPixels(kClientWidth) + shift, toPixels(buttonsTop + 520));
}

// Runs on each edit and from AddField, and looks at all boxes afresh, so the state of the buttons
// does not depend on the order of typing. A box holding only spaces counts as empty.
void frmCustomer::txtField_Change() {
    bool filled = true;
    for (const QLineEdit* box : txtField)
        filled = filled && !box->text().trimmed().isEmpty();
    cmdOK[0]->setEnabled(filled);
    cmdOK[0]->setDefault(filled);
    cmdOK[1]->setDefault(!filled);
}

void frmCustomer::cmdOK_Click(int index) {
    // Set before done, which ends the modal loop; the caller reads Tag as soon as exec returns.
    Tag = QString::number(index);
    done(index == 0 ? QDialog::Accepted : QDialog::Rejected);
}

// Replaces QDialog's own handling so that Tag is set here too. QDialog::done does not call reject,
// so the two do not call each other in a circle.
void frmCustomer::reject() {
    // Escape and the title bar's close button are Cancel.
    cmdOK_Click(1);
}

} // namespace TamselPublishing::Web
