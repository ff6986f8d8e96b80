#pragma once

#include <QWidget>

class QLabel;
class QPushButton;

namespace TamselEditor {

// What an editor window shows in each of its views while the browser engine's process that
// showed its page has ended and the page was not loaded again: that the page can not be shown,
// and a button that loads it again.
class LostPageNotice : public QWidget {
    Q_OBJECT
public:
    explicit LostPageNotice(QWidget* parent = nullptr);

    // The text above the button.
    void setText(const QString& text);
    QString text() const;
    QPushButton* loadAgainButton() const { return m_loadAgain; }

signals:
    // The user asked to load the page again.
    void loadAgain();

private:
    QLabel* m_text = nullptr;
    QPushButton* m_loadAgain = nullptr;
};

} // namespace TamselEditor
