#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

namespace TamselPublishing {

// The window that trial publishing shows while it waits for the trial hosting service: a status
// text and Cancel. It is modal for the whole program, so that the main window takes no command
// and auto-save does not start while a request is out. Cancel, Esc and the close box only
// note that the user gave up; the run ends the wait and hides the window.
class frmTrialWaiting : public QDialog {
    Q_OBJECT
public:
    explicit frmTrialWaiting(QWidget* owner = nullptr);

    // Shows the window (without a modal loop of its own) with the status text.
    void ShowStatus(const QString& text);
    bool Cancelled() const { return m_cancelled; }

    QLabel* lblStatus;
    QPushButton* cmdCancel;

protected:
    void reject() override;
    void closeEvent(QCloseEvent* event) override;

private:
    bool m_cancelled = false;
};

} // namespace TamselPublishing
