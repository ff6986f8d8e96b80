#pragma once

#include "dialogs/common/ElementDialog.h"

#include <array>
#include <memory>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QTabWidget;
class QTreeWidget;

namespace cvProj {
class HtmlForm;
class Page;
} // namespace cvProj

namespace TamselDialogs {

// "Form Properties": the FORM at or before the selected element of the current page, and the
// page's form-handler record of that form's name (names compared without regard to case). The
// form's contents go by e-mail, to a database on the hosting server (the record then lists the
// form's fields) or to a script. OK sets the form's name, action, method and encoding one by one,
// keeping its other attributes and content, and adds or changes the record; Cancel changes
// nothing. "Save as AutoForm..." appends the form as the page holds it to the user's Custom
// AutoForm list.
class frmElementForm : public ElementDialog {
    Q_OBJECT
public:
    explicit frmElementForm(QWidget* parent = nullptr);
    ~frmElementForm() override;

    // Fills the controls from the FORM and its record.
    void Reset();
    void cmdAutoSave_Click();
    void cboAction_Click();

    // The FORM being edited (nothing when there is none) and its record (nothing until OK adds one).
    const Platform::Html::ElementPtr& FormElement() const { return m_form; }
    const std::shared_ptr<cvProj::HtmlForm>& Record() const { return m_record; }

    QLineEdit* txtFormName = nullptr;
    QComboBox* cboAction = nullptr;
    QPushButton* cmdAutoSave = nullptr;
    std::array<QGroupBox*, 3> fraAction{};
    QLineEdit* txtEmailURL = nullptr;
    QComboBox* cboEmailEncoding = nullptr;
    QTabWidget* tabDatabase = nullptr;
    QLineEdit* txtDatabaseName = nullptr;
    QCheckBox* chkEchoData = nullptr;
    QCheckBox* chkDatestamp = nullptr;
    QLineEdit* txtCompletedMsg = nullptr;
    QLineEdit* txtIncompleteMsg = nullptr;
    QCheckBox* chkQueryrecords = nullptr;
    QCheckBox* chkAddRecords = nullptr;
    QCheckBox* chkEditRecords = nullptr;
    QCheckBox* chkDeleteRecords = nullptr;
    QTreeWidget* lvwFields = nullptr;
    QLineEdit* txtScriptAction = nullptr;
    QComboBox* cboScriptMethod = nullptr;
    QComboBox* cboScriptEncoding = nullptr;

    // The size number of a row of lvwFields.
    static constexpr int SizeRole = Qt::UserRole + 2;
    // The main window image index of a row's icon.
    static constexpr int IconRole = Qt::UserRole + 3;

protected:
    bool Commit() override;

private:
    QWidget* buildEmailFrame();
    QWidget* buildDatabaseFrame();
    QWidget* buildScriptFrame();
    void load();
    void fitLargestFrame();
    void fillFields();
    void saveAutoForm(const QString& name, const QString& description);
    void txtFormName_Change();
    void writeRecord(cvProj::HtmlForm& record);
    void writeElement();
    void renameExplorerNode();

    Platform::Html::ElementPtr m_form;
    std::shared_ptr<cvProj::Page> m_page;
    std::shared_ptr<cvProj::HtmlForm> m_record;
};

} // namespace TamselDialogs
