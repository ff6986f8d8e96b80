#pragma once

#include <QLabel>

namespace TamselMainWindow {

// A panel of the main window's status bar. Its text stays on one line and is cut short with
// "..." where the panel is narrower than the text, so that no text, however long, can widen
// the status bar and with it the window. A picture shows as in any label.
class StatusPanel : public QLabel {
    Q_OBJECT
public:
    explicit StatusPanel(QWidget* parent = nullptr);

    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool showsText() const;
};

} // namespace TamselMainWindow
