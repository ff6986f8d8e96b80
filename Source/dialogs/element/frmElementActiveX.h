#pragma once

#include "dialogs/common/ElementDialog.h"

#include <array>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QStackedLayout;
class QToolButton;

namespace TamselDialogs {

class UpDown;

// "ActiveX Properties": an OBJECT for a control named by its class ID. Inserting starts behind a
// warning panel on licensed controls. A licence package file (".lpk") named in the dialog is
// copied into the project's working folder with the control's package, and the browser's licence
// manager object that names it is written before the control's OBJECT. Editing sets the
// attributes the dialog owns and keeps the OBJECT's parameters and content.
class frmElementActiveX : public ElementDialog {
    Q_OBJECT
public:
    explicit frmElementActiveX(QWidget* parent = nullptr);

    // Fills the controls from an OBJECT of the page.
    void FillFrom(const Platform::Html::ElementPtr& element);

    // The control's OBJECT the controls describe (without the licence manager object).
    QString ObjectHTML() const;
    // The licence manager object naming the package file, with its CR LF line break.
    static QString LicenceHTML(const QString& lpkPath);

    void cmdContinue_Click();
    void cmdOpenLPKFile_Click();
    void cmdBrowse_Click();

    QLineEdit* txtClassID;
    QLineEdit* txtControlName;
    QLineEdit* txtLPKPath;
    QToolButton* cmdOpenLPKFile;
    std::array<QLineEdit*, 2> txtSize{};
    std::array<UpDown*, 2> updSize{};
    std::array<QLineEdit*, 3> txtLayout{};
    std::array<UpDown*, 3> updLayout{};
    QComboBox* cboAlignment;
    QLineEdit* txtCodeSource;
    QLineEdit* txtDataSource;
    QToolButton* cmdBrowse;
    QPlainTextEdit* txtHTML;

    // The warning panel shown before an insertion.
    QWidget* picWarning;
    QLabel* lblWarning;
    QLabel* lblMessage;
    std::array<QLabel*, 3> lblStep{};
    QLabel* lblDownload;
    QToolButton* cmdDownload;
    QPushButton* cmdContinue;
    QPushButton* cmdCancel;

protected:
    bool Commit() override;
    bool RewriteElement(const Platform::Html::ElementPtr& element) override;

private:
    QWidget* makeWarningPanel();
    // Whether the name and the class ID are there; otherwise says which are missing.
    bool requiredFieldsGiven();
    // The class ID as written: "clsid:" and the ID, or the ID alone for an object that had none.
    QString classIdValue() const;
    bool hasLicencePackage() const;
    // Copies the licence package and the control's package into the working folder; false (after
    // naming the file in a message) when one could not be copied.
    bool copyPackages();

    QStackedLayout* m_pages;
    QWidget* m_properties;
    bool m_clsidPrefix = true;
};

} // namespace TamselDialogs
