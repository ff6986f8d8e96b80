#pragma once

#include <QDialog>
#include <QString>
#include <array>
#include <memory>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace cvProj {
class Task;
}

namespace TamselProject {

// Task Properties: creates a task (the property "Tag" is "1") or edits the task of the task
// list's selected row (an empty "Tag"). OK writes the task, fills its row of the task list, marks
// the project changed and closes; Cancel closes without changes.
class frmTask : public QDialog {
    Q_OBJECT
public:
    explicit frmTask(QWidget* parent = nullptr);

    // Copies a task into the controls. A due date before today stays choosable.
    void SetTask(const cvProj::Task& task);
    // Offers in the assigned-to list every person the project's tasks are assigned to, each once
    // (without regard to case), in the order first met.
    void PopulateAssignedTo();

    QLineEdit* txtName;
    QComboBox* cboPriority;
    QComboBox* cboAssignedTo;
    QLabel* lblAssignedBy;
    QComboBox* cboAssociatedWith;
    QComboBox* cboStatus;
    QDateEdit* dtpCompleteBy;
    QPlainTextEdit* txtDesc;
    QCheckBox* chkPublishingDependent;
    std::array<QPushButton*, 2> cmdOK; // 0 OK, 1 Cancel
    QPushButton* cmdHelp;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void fillLists();
    void txtName_Change();
    void cmdOK_Click(int index);
    // The task OK writes: a new one added to the project, or the one of the selected row.
    std::shared_ptr<cvProj::Task> taskToWrite(bool isNew);
    void writeTask(cvProj::Task& task) const;
};

} // namespace TamselProject
