#pragma once

#include <QList>
#include <QObject>
#include <QRect>
#include <QString>

namespace cvTSShared {

class SkinForm;

// A named object of a skinned face: a button or a label at a rectangle of the face, with event
// handlers that hold scripts. The object shows a rectangle of one of the face's images, made
// more or less see-through. Scripts are statements ended by ";":
//   MorphToRect <image> x1 y1 x2 y2 <percent>;   show that rectangle of that image (opaque again)
//   transparency = <n>;                          0 opaque to 100 invisible
//   stop object;                                 ends any effect in progress (there are none)
//   goto - <label>                               runs the object's handler of that name
class SkinObject : public QObject {
    Q_OBJECT
    // For those that reach the object by its properties alone (another copy of this library).
    Q_PROPERTY(QRect rect READ rect)
    Q_PROPERTY(QString shownImage READ shownImage)
    Q_PROPERTY(QRect shownRect READ shownRect)
    Q_PROPERTY(int transparency READ transparency)
    Q_PROPERTY(QString text READ text)
public:
    struct Handler {
        QString name;
        QString script;
        quint32 flags = 0;
    };

    SkinObject(const QString& name, const QRect& rect, bool isLabel, SkinForm& form);

    QString name() const { return objectName(); }
    QRect rect() const { return m_rect; }
    bool isLabel() const { return m_isLabel; }

    int handlerCount() const { return static_cast<int>(m_handlers.size()); }
    QString handlerName(int index) const;
    QString handlerScript(int index) const;
    void setHandlerScript(int index, const QString& script);
    quint32 handlerFlags(int index) const;
    void setHandlerFlags(int index, quint32 flags);
    void addHandler(const Handler& handler) { m_handlers.append(handler); }
    // The index of the first handler of that name (case ignored), -1 when none.
    int findHandler(const QString& name) const;

    // Runs a script on the object.
    void runScript(const QString& script);
    // Runs the object's own handler for its event: only one with a flag word other than 0.
    void fireEvent(const QString& handlerName);

    // What the object shows now.
    QString shownImage() const { return m_image; }
    QRect shownRect() const { return m_source; }
    int transparency() const { return m_transparency; }

    // The text written on a button.
    QString caption() const { return m_caption; }
    void setCaption(const QString& caption) { m_caption = caption; }

    // A label's text.
    QString text() const { return m_text; }
    void setText(const QString& text);

private:
    void runStatement(const QString& statement, int depth);
    void runScript(const QString& script, int depth);

    QRect m_rect;
    bool m_isLabel = false;
    SkinForm& m_form;
    QList<Handler> m_handlers;
    QString m_image;
    QRect m_source;
    int m_transparency = 0;
    QString m_text;
    QString m_caption;
};

} // namespace cvTSShared
