#pragma once

#include <QHash>
#include <QImage>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

namespace cvTSShared {

class SkinObject;

// The skinned face of a wizard window: a strip drawn from the image "static.bmp", on which the
// skin's named objects (buttons and labels) show rectangles of "static.bmp" or "active.bmp" as
// their scripts say. Entering, leaving and pressing an object first run the object's own handler
// for that event ("OnMouseIn", "OnMouseOut", "OnLButtonDown"; only one with a flag word other
// than 0), then are reported; a press and release on the same object is a click. A press beside
// every object moves the window.
//
// A skin description holds one item a line; blank lines and lines starting "#" are skipped:
//   object <name> x1 y1 x2 y2 [caption] a button at that rectangle of the face
//   label <name> x1 y1 x2 y2        a label (white text) at that rectangle
//   handler <event> <flags> <script> an event handler of the object above
class SkinForm : public QWidget {
    Q_OBJECT
public:
    explicit SkinForm(QWidget* parent = nullptr);
    ~SkinForm() override;

    // Reads the description and the two images from the folder (a resource path will do); false,
    // with the reason in errorText, when any of them cannot be read or a line is not understood.
    bool LoadSkin(const QString& folder, QString* errorText = nullptr);

    SkinObject* child(const QString& name) const;
    QList<SkinObject*> objects() const { return m_objects; }
    QSize sizeHint() const override;

signals:
    void MouseIn(cvTSShared::SkinObject* object);
    void MouseOut(cvTSShared::SkinObject* object);
    void LButtonDown(cvTSShared::SkinObject* object);
    void Click(cvTSShared::SkinObject* object);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    bool parseLine(const QString& line, QString& problem);
    SkinObject* buttonAt(const QPoint& point) const;
    void hover(SkinObject* object);

    QHash<QString, QImage> m_images;
    QList<SkinObject*> m_objects;
    QPointer<SkinObject> m_hovered;
    QPointer<SkinObject> m_pressed;
};

} // namespace cvTSShared
