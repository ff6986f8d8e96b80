#pragma once

#include <QLabel>
#include <QPixmap>

namespace TamselMainWindow {

// A panel of the main window's status bar. Its text stays on one line and is cut short with
// "..." where the panel is narrower than the text, so that no text, however long, can widen
// the status bar and with it the window. A panel shows a picture alone (setPixmap, as any label)
// or a small picture before its text (setPicture).
class StatusPanel : public QLabel {
    Q_OBJECT
public:
    explicit StatusPanel(QWidget* parent = nullptr);

    // The picture before the text; a null pixmap removes it.
    void setPicture(const QPixmap& picture);
    const QPixmap& picture() const { return m_picture; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool showsText() const;
    int pictureWidth() const;

    QPixmap m_picture;
};

} // namespace TamselMainWindow
