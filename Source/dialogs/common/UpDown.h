#pragma once

#include <QWidget>

class QLineEdit;
class QToolButton;

namespace TamselDialogs {

// An up-down control bound to a number box: its arrows step the number in the box by one
// within the control's range.
class UpDown : public QWidget {
    Q_OBJECT
public:
    UpDown(QLineEdit* buddy, int min, int max, QWidget* parent);

    int Min() const { return m_min; }
    int Max() const { return m_max; }
    void setRange(int min, int max);

    QLineEdit* buddy() const { return m_buddy; }
    // The name the user knows the number by, for messages; empty: the text of the box's label.
    QString FieldName() const { return m_fieldName; }
    void setFieldName(const QString& name) { m_fieldName = name; }
    // Whether the box must hold a number when the dialog's OK checks it.
    bool Required() const { return m_required; }
    void setRequired(bool required) { m_required = required; }

    // Steps the buddy's number by delta, kept within the range.
    void Step(int delta);

    QToolButton* upButton() const { return m_up; }
    QToolButton* downButton() const { return m_down; }

private:
    QLineEdit* m_buddy;
    QToolButton* m_up;
    QToolButton* m_down;
    int m_min;
    int m_max;
    QString m_fieldName;
    bool m_required = false;
};

} // namespace TamselDialogs
