#pragma once

#include "core/HelpTopics.h"

#include <QDialog>
#include <array>

class QKeyEvent;
class QPushButton;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;

namespace TamselDialogs {

// Merge Variables: the project's built-in variables (Project tab) and custom ones (Custom tab).
// Insert pastes a merge element of the selected variable at the cursor of the current page; Add,
// Modify and Remove edit the custom list, which Close (also Esc) writes back to the project
// before it brings every page up to date. The title bar's close box keeps the project's custom
// variables as they were. Modify on the Project tab opens the project properties.
class frmVariables : public QDialog {
    Q_OBJECT
public:
    static constexpr qint16 HelpContext = TamselCore::HelpTopic::MergeVariables;
    // The custom list holds at most this many variables.
    static constexpr int MaxCustomVariables = 100;

    explicit frmVariables(QWidget* parent = nullptr);

    // Refills the built-in and/or the custom list from the project, after rebuilding the
    // built-in variables.
    void LoadVariables(bool builtIn, bool custom);
    // Enables the buttons and picks the default one for the list of the current tab.
    void SetUI();
    void cmdVariable_Click(int index);
    void cmdProcess_Click();

    QTabWidget* tabMain = nullptr;
    std::array<QTreeWidget*, 2> lvwVariables{}; // 0 built-in, 1 custom
    std::array<QPushButton*, 4> cmdVariable{};  // 0 Insert, 1 Add, 2 Modify, 3 Remove
    QPushButton* cmdProcess = nullptr;
    QPushButton* cmdHelp = nullptr;

    // Whether a button of cmdVariable was pressed since the dialog opened.
    bool Changed() const { return m_changed; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void setUpList(QTreeWidget* list);
    void addRow(QTreeWidget* list, const QString& name, const QString& value);
    QTreeWidget* currentList() const;
    bool onCustomTab() const;
    // The list's selected row, or nullptr.
    static QTreeWidgetItem* selectedRow(QTreeWidget* list);
    void insertVariable();
    void editCustomVariable(bool add);
    void editProjectProperties();
    void removeVariable();
    void commitCustomVariables();

    bool m_changed = false;
    qint16 m_lastSortColumn = 0;
};

} // namespace TamselDialogs
