#pragma once

#include "core/ToolIds.h"
#include "dialogs/common/ElementDialog.h"

#include <QList>
#include <array>
#include <optional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QTreeWidget;

namespace TamselDialogs {

class UpDown;

// The form field dialog: one control of an HTML form, by its kind (the Insert > Forms tool): text
// box (also password, hidden and file), scrolling text box, check box, option button, list box,
// command button. Inserting pastes the field at the cursor,
// wrapped in a new FORM with a Submit and a Reset button unless the selected element lies inside
// a form; editing rewrites the attributes and content the dialog owns on the selected field and
// keeps the others. No kind, or any other, shows no panel and writes nothing.
class frmElementFormItems : public ElementDialog {
    Q_OBJECT
public:
    explicit frmElementFormItems(QWidget* parent = nullptr);

    // Sets the dialog up for the kind: caption, labels, defaults and its panel.
    void ShowFormItem(std::optional<TamselCore::ToolId> kind);
    // The name the field had when the dialog was opened on it; a name equal to it is no duplicate.
    void SetObjectName(const QString& name);
    // Refuses a name that starts with a digit, is "name", or is already used by an INPUT of the
    // page (option buttons may share their group's name); the message says which. True to go on.
    bool ValidateFormItemName();
    // The edit-mode set-up from a field of the page: the kind's controls filled from it.
    void FillFrom(const Platform::Html::ElementPtr& element);

    std::optional<TamselCore::ToolId> Kind() const { return m_kind; }
    // The field's HTML; "" for a kind without a panel.
    QString HTML() const;

    QLabel* lblName = nullptr;
    QLineEdit* txtName = nullptr;
    std::array<QGroupBox*, 3> fraFormElement{};
    std::array<QLabel*, 5> lblText{};
    QLineEdit* txtTextDefault = nullptr;
    std::array<QLineEdit*, 2> txtTextSize{};
    std::array<UpDown*, 2> updTextSize{};
    QComboBox* cboStyle = nullptr;
    std::array<QLabel*, 2> lblCheckbox{};
    QLineEdit* txtCheckboxValue = nullptr;
    std::array<QRadioButton*, 2> optCheckbox{};
    QTreeWidget* lvwListbox = nullptr;
    std::array<QPushButton*, 3> cmdListbox{};
    QLineEdit* txtListboxSize = nullptr;
    UpDown* updListboxSize = nullptr;
    QCheckBox* chkListboxMult = nullptr;

    void cmdListbox_Click(int index);
    void lvwListbox_ItemCheck();

protected:
    bool Commit() override;

private:
    void buildTextPanel();
    void buildCheckboxPanel();
    void buildListPanel();
    void showPanelOf(TamselCore::ToolId kind);
    void txtName_Change();
    void optCheckbox_Click(int index);
    void updateListButtons();
    QList<bool> checkMarks() const;
    bool isUsedOnPage(const QString& name) const;
    void fillList(const Platform::Html::ElementPtr& element);
    void fillTextArea(const Platform::Html::ElementPtr& element);
    void fillInput(const Platform::Html::ElementPtr& element);
    QString optionsHTML() const;
    void insertField(const QString& html);
    void rewriteField(const Platform::Html::ElementPtr& element);

    std::optional<TamselCore::ToolId> m_kind;
    QString m_startingName;
    bool m_checking = false;
};

} // namespace TamselDialogs
