#pragma once

#include <QObject>
#include <QPointer>

class QWidget;

namespace TamselAddInHost {

// While it lives, every window shown without a parent (an add-in's wizard, its message boxes)
// is made transient for the owner, so that it stays above the owner, which is disabled while
// the add-in runs, and belongs to the program.
class AddInWindowOwner : public QObject {
public:
    explicit AddInWindowOwner(QWidget* owner);
    ~AddInWindowOwner() override;

    AddInWindowOwner(const AddInWindowOwner&) = delete;
    AddInWindowOwner& operator=(const AddInWindowOwner&) = delete;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWidget> m_owner;
};

} // namespace TamselAddInHost
