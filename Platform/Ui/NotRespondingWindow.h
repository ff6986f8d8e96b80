#pragma once

#include <QWidget>

class QLabel;
class QPushButton;

namespace Platform::Ui {

// The window that tells the user that a page does not answer while the program waits for it:
// Wait lets the program go on waiting, Stop Page ends the page's engine process. It is modal over
// every other window of the program while it shows, and never blocks the caller: whoever shows
// it goes on with its own work (its wait) and hears the user's choice through the signals.
// Closing it with its title bar's button, or Esc, chooses Wait.
class NotRespondingWindow : public QWidget {
    Q_OBJECT
public:
    // The window is made for a page shown in parent's window (a transient window of it).
    explicit NotRespondingWindow(QWidget* parent = nullptr);

    // The page's name as the user knows it (its window's caption); "" when it has none.
    void setPageName(const QString& name);
    QString text() const;
    QPushButton* waitButton() const { return m_wait; }
    QPushButton* stopButton() const { return m_stop; }

signals:
    void waitChosen();
    void stopChosen();

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QLabel* m_text = nullptr;
    QPushButton* m_wait = nullptr;
    QPushButton* m_stop = nullptr;
};

} // namespace Platform::Ui
