#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace TamselCore {

class frmAbout;

// The first-run dialog: asks for the user's first name, last name and e-mail address before
// the program goes on starting. Done stores them; Exit ends the dialog with ExitProgram, and
// the caller then ends the program without storing anything.
class frmCustInfo : public QDialog {
    Q_OBJECT
public:
    // The result of exec() when the user chose Exit.
    static constexpr int ExitProgram = 2;

    // splash: the About window shown as splash screen, refreshed after Done (may be null).
    explicit frmCustInfo(frmAbout* splash = nullptr, QWidget* parent = nullptr);

    // Whether start-up must ask: the e-mail address or the user's name is empty.
    static bool IsNeeded();

    // Enables Done (and makes it the default button) when all three boxes hold a character.
    void SetCmdDone();

    QLabel* lblUserInfoTitle;
    QLabel* lblUserInfoDesc;
    QLabel* lblUserName;
    QLineEdit* txtFName;
    QLabel* Label1;
    QLineEdit* txtLName;
    QLabel* lblEmail;
    QLineEdit* txtEmail;
    QPushButton* cmdDone;
    QPushButton* cmdExit;
    QLabel* picCoBrand;

protected:
    void showEvent(QShowEvent* event) override;
    // Closing the window counts as Exit.
    void reject() override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void cmdDone_Click();
    void cmdExit_Click();

    frmAbout* m_splash;
};

} // namespace TamselCore
