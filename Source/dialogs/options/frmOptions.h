#pragma once

#include "core/HelpTopics.h"

#include <QDialog>
#include <QList>
#include <array>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace TamselDialogs {

class OptionsHost;
class UpDown;

// The Options dialog: the user's details, data folders, auto-save, download estimate, layering
// grid, page explorer comments, blank page defaults, skill level, the Startwell wizard, error-log
// sending, the colours of the HTML source view and the preview browsers, on three tabs.
// It shows the settings as they are; OK writes every value into the registry, reloads the
// settings from there and applies what must take effect at once; Cancel changes nothing.
class frmOptions : public QDialog {
    Q_OBJECT
public:
    enum Tab { General = 0, Project = 1, Other = 2 };
    static constexpr qint16 GeneralHelpContext = TamselCore::HelpTopic::OptionsGeneral;
    static constexpr qint16 ProjectHelpContext = TamselCore::HelpTopic::OptionsProject;
    static constexpr qint16 OtherHelpContext = TamselCore::HelpTopic::OptionsOther;

    explicit frmOptions(OptionsHost& host, QWidget* parent = nullptr);
    ~frmOptions() override;

    // Writes the values of the three tabs under "General", "Project" and "Other".
    void WriteSettingsToReg();

    qint16 HelpContext() const { return m_helpContext; }
    bool ColorsChanged() const { return m_colorsChanged; }
    // The full path kept with a path box (the box shows it shortened).
    static QString FullPath(const QLineEdit* box);
    // A colour button's colour (red in the lowest byte) and the text kept with it.
    qint32 ButtonColor(int index) const;
    QString ButtonText(int index) const;

    QTabWidget* tabMain;
    std::array<QLabel*, 11> imgOption{};
    // General
    QLineEdit* txtFirstName;
    QLineEdit* txtLastName;
    QLineEdit* txtUserCompany;
    QLineEdit* txtUserEmail;
    std::array<QLabel*, 5> lblFolders{};
    std::array<QLineEdit*, 5> txtFolders{};
    std::array<QPushButton*, 7> cmdBrowse{};
    QCheckBox* chkAutoSave;
    QLineEdit* txtAutoSave;
    UpDown* updAutoSave;
    QLabel* lblMinutes;
    // Project
    QComboBox* cboConnectionSpeed;
    QLineEdit* txtDownloadTime;
    UpDown* updDownloadTime;
    std::array<QLineEdit*, 2> txtGridSpacing{};
    std::array<UpDown*, 2> updGridSpacing{};
    QCheckBox* chkShowCommentsInExplorer;
    QComboBox* cboFontName;
    QComboBox* cboFontSize;
    std::array<QPushButton*, 5> optColor{}; // 0 the blank page's text, 1-4 the HTML source view
    // Other
    std::array<QRadioButton*, 3> optSkillLevel{};
    QCheckBox* chkShowStartwell;
    QCheckBox* chkSendErrorLog;
    QLineEdit* txtIEPath;
    QLineEdit* txtNNPath;

    std::array<QPushButton*, 2> cmdOK{}; // 0 OK, 1 Cancel
    QPushButton* cmdHelp;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // Layout (frmOptions.cpp).
    void createControls();
    QWidget* createGeneralTab();
    QWidget* createProjectTab();
    QWidget* createOtherTab();
    QGroupBox* frame(const QString& caption, int icon, QWidget* parent);
    QLineEdit* numberBox(int maxLength);
    QLineEdit* pathBox();
    QPushButton* browseButton(int index);
    QPushButton* colorButton(int index);
    void connectControls();

    // What the dialog does (frmOptionsActions.cpp).
    void Form_Load();
    void showSettings();
    void setPath(QLineEdit* box, const QString& path);
    void fitPath(QLineEdit* box);
    void setButtonColor(int index, qint32 color, const QString& text);
    bool isPathBox(QObject* object) const;
    void chkAutoSave_Click();
    void txtAutoSave_Validate();
    void optColor_Click(int index);
    void cmdBrowse_Click(int index);
    void tabMain_Click();
    void cmdOK_Click(int index);
    void applyNewSettings();
    void cmdHelp_Click();

    OptionsHost& m_host;
    qint16 m_helpContext = GeneralHelpContext;
    bool m_colorsChanged = false;
};

} // namespace TamselDialogs
