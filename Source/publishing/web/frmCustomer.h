#pragma once

#include <QDialog>
#include <QList>
#include <QString>
#include <array>

class QLabel;
class QLineEdit;
class QPushButton;

namespace TamselPublishing::Web {

// "Activate Customer Information": one labelled box per sign-up field of the provider. OK is
// enabled, and is the default button, only while every box holds something other than blanks;
// otherwise Cancel is the default. The answer is the form's Tag: "0" for OK, "1" for Cancel
// (also for Escape and the title bar's close button).
class frmCustomer : public QDialog {
    Q_OBJECT

public:
    explicit frmCustomer(QWidget* parent = nullptr);

    // Adds the next label and box, 390 twips below the previous ones; element 0 exists from
    // the start.
    void AddField();
    // Gives element index its field: the label shows the field's label (or its name when the
    // name is not a known field) and a colon; the box remembers the name and hides a secret.
    void SetField(int index, const QString& fieldName);
    // Places the buttons below the last box and fits the window to them.
    void FitToFields();
    // The label a field name shows, without the colon; the name itself when it is unknown.
    // Known names are matched without regard to case.
    static QString FieldLabel(const QString& fieldName);
    // Whether the field holds a secret (its name says password or PIN, in any case): its box
    // hides what is typed.
    static bool IsSecretField(const QString& fieldName);

    QString Tag;
    QLabel* imgCustomer;
    QLabel* lblHeading;
    QList<QLabel*> lblField;
    QList<QLineEdit*> txtField;
    std::array<QPushButton*, 2> cmdOK{};

protected:
    void reject() override;

private:
    void txtField_Change();
    void cmdOK_Click(int index);
};

} // namespace TamselPublishing::Web
