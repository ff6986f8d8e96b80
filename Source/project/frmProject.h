#pragma once

#include "Platform/Ui/StorableText.h"
#include "core/HelpTopics.h"

#include <QDialog>
#include <QList>
#include <array>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace TamselProject {

// The project properties: name, description, author, version and company details of the
// program's project, and its creation and modification summary. OK stores them and marks the
// project created and dirty, unless a field holds text the project file cannot keep: then it
// says which and the dialog stays open. Cancel stores nothing.
class frmProject : public QDialog {
    Q_OBJECT
public:
    // Help topics of the three tabs.
    static constexpr qint16 HelpGeneral = TamselCore::HelpTopic::ProjectGeneral;
    static constexpr qint16 HelpCompany = TamselCore::HelpTopic::ProjectCompany;
    static constexpr qint16 HelpSummary = TamselCore::HelpTopic::ProjectSummary;

    explicit frmProject(QWidget* parent = nullptr);

    qint16 HelpContextID() const { return m_helpContextId; }

    QTabWidget* tabMain;
    QLabel* imgMain;
    QLabel* lblMain;
    std::array<QPushButton*, 2> cmdOK; // 0 OK, 1 Cancel
    QPushButton* cmdHelp;

    QGroupBox* fraProject;
    QLineEdit* txtProjectName;
    QLineEdit* txtProjectDesc;
    QGroupBox* fraAuthor;
    QLineEdit* txtAuthorName;
    QLineEdit* txtAuthorEmail;
    QLineEdit* txtAuthorLocation;
    QGroupBox* fraVersion;
    std::array<QLineEdit*, 3> txtVersion; // major, minor, revision
    QCheckBox* chkAutoVer;

    QGroupBox* fraCompany;
    QLineEdit* txtCompanyName;
    QLineEdit* txtCompanyTagLine;
    QGroupBox* fraAddress;
    QLineEdit* txtCompanyStreet;
    QLineEdit* txtCompanyCity;
    QLineEdit* txtCompanyState;
    QLineEdit* txtCompanyCountry;
    QLineEdit* txtCompanyPostal;
    QGroupBox* fraContact;
    QLineEdit* txtCompanyPhone;
    QLineEdit* txtCompanyFax;
    QLineEdit* txtCompanyWeb;
    QLineEdit* txtCompanyEmail;

    QGroupBox* fraSummary;
    std::array<QLabel*, 6> lblSummary;
    std::array<QLabel*, 6> lblSummaryVal;

private:
    QWidget* createGeneralTab();
    QWidget* createCompanyTab();
    QWidget* createSummaryTab();
    void Form_Load();
    void tabMain_Click(int index);
    void txtProjectName_Change();
    void cmdOK_Click(int index);
    QList<Platform::Ui::StoredField> storedFields() const;

    qint16 m_helpContextId = HelpGeneral;
};

} // namespace TamselProject
