#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

namespace TamselPublishing::Web {

// The window a network wait outside the publishing wizard shows (trial publishing, a provider
// profile update): a status text and Cancel. It is modal for the whole program, so that the main
// window takes no command and auto-save does not start in the middle of a run; the run's own
// dialogs open above it. Cancel (also Esc and the close box) can be used only while a request is
// out: it notes that the user gave up, and the run ends the wait.
class frmWaiting : public QDialog {
    Q_OBJECT
public:
    explicit frmWaiting(QWidget* owner = nullptr);

    // Shows the window (without a modal loop of its own) with the status text; Cancel is
    // enabled only when cancellable.
    void ShowStatus(const QString& text, bool cancellable = false);
    bool Cancelled() const { return m_cancelled; }

    QLabel* lblStatus;
    QPushButton* cmdCancel;

protected:
    void reject() override;
    void closeEvent(QCloseEvent* event) override;

private:
    bool m_cancelled = false;
};

} // namespace TamselPublishing::Web
