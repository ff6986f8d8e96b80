#pragma once

#include <QDialog>
#include <QString>
#include <memory>

class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace Platform::Html {
class Browser;
}

namespace cvTheme {

class CTheme;

// The theme chooser "Select Theme": the installed themes of the theme's ThemesFolder (one node
// per sub-folder with a "<name>.inf", titled by its "title"), switches for vivid colours, active
// graphics, the background image, custom settings and theming of the page, and a sample page
// drawn with the theme. Every control writes straight into the theme under edit; nothing is
// undone on Cancel. A click on a theme loads its bundle into the theme's WorkingFolder. Escape
// does nothing; OK gives exit type 1, Cancel 2, the close box leaves 0.
class frmMain : public QDialog {
    Q_OBJECT
public:
    static constexpr qint16 HelpContextID = 10250;

    frmMain(std::shared_ptr<CTheme> theme, QWidget* parent = nullptr);
    ~frmMain() override;

    // Fills the tree, shows "No theme selected.", sets the check boxes from the theme and, when
    // the theme's name is a node's title, loads that theme. Runs before the dialog is shown.
    void Form_Load();

    // 0 until OK (1) or Cancel (2) ends the dialog.
    qint16 ExitType() const { return m_nExitType; }
    // The sample page's HTML as last built.
    QString PreviewText() const { return m_previewText; }

    QGroupBox* frSelect;
    QCheckBox* chkUseThemeOnPage;
    QLabel* lblAvailable;
    QTreeWidget* tvwThemes;
    QCheckBox* chkVividColors;
    QCheckBox* chkActiveGraphics;
    QCheckBox* chkBackgroundImage;
    QCheckBox* chkUseCustom;
    QPushButton* cmdOK;
    QPushButton* cmdCancel;
    QPushButton* cmdHelp;
    Platform::Html::Browser* docPreview;
    QLabel* Label2;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void createControls();
    void fillTree();

    void tvwThemes_NodeClick(QTreeWidgetItem* node);
    void chkUseThemeOnPage_Click();
    void chkVividColors_Click();
    void chkActiveGraphics_Click();
    void chkBackgroundImage_Click();
    void chkUseCustom_Click();
    void cmdOK_Click();
    void cmdCancel_Click();
    void cmdHelp_Click();

    // Loads the theme of the node; false, with a message and nothing changed, when it cannot.
    bool SelectNodeTheme(const QString& file, const QString& name);
    void RebuildPreview();
    void BuildThemePreview(bool vivid, bool active, bool background);
    void AddPreviewLine(const QString& line);

    std::shared_ptr<CTheme> m_theme;
    qint16 m_nExitType = 0;
    QString m_previewText;
    QTreeWidgetItem* m_loadedNode = nullptr; // the node whose theme was loaded last
    bool m_restoringSelection = false;
};

} // namespace cvTheme
