#pragma once

#include <QDialog>
#include <QString>
#include <array>

class QLabel;
class QPushButton;

namespace TamselPublishing::Web {

// "Customer Sign-Up & Activation": sign up on the provider's web page, or activate an existing
// account by its customer fields. The result is in Tag: -1 nothing activated, 0 (or
// 0x800403F7) activated, any other number the error of a failed activation.
class frmSignUp : public QDialog {
    Q_OBJECT
public:
    explicit frmSignUp(QWidget* owner = nullptr);

    // Fetches the customer record for fields the user enters; -2 when the user cancels them.
    qint32 ActivateCustomer();

    QString Tag = QStringLiteral("-1");
    QLabel* imgSignUp;
    QLabel* lblMessage;
    std::array<QPushButton*, 2> cmdAction{};
    std::array<QLabel*, 2> lblAction{};
    QPushButton* cmdProcess;
    QPushButton* cmdHelp;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void cmdAction_Click(int index);
    QString m_szErrorText;
};

} // namespace TamselPublishing::Web
