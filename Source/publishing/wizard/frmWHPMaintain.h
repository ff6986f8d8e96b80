#pragma once

#include <QDialog>
#include <array>

class QLabel;
class QPushButton;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;

namespace TamselPublishing {

class frmPublish;

// "Update Web Hosting Provider Profiles": lists the installed provider profiles; the checked
// one becomes the default provider on OK. Profiles can be fetched anew from their provider or
// removed, and the maker's page of further profiles opened.
class frmWHPMaintain : public QDialog {
    Q_OBJECT
public:
    // The list is filled by the wizard.
    explicit frmWHPMaintain(frmPublish& wizard);

    // Opens the dialog modally over the publishing wizard (owner); nothing for another owner.
    static void ShowModal(QWidget* owner);

    // Opens the maker's web page of provider profiles.
    void AddWHP();
    // Enables the buttons for the list and the provider-support mode.
    void UpdateUI();

    void cmdWHP_Click(int index);
    void cmdOK_Click(int index);

    QTabWidget* tabMain = nullptr;
    QLabel* imgWHP = nullptr;
    QLabel* lblDesc = nullptr;
    QTreeWidget* lvwWHP = nullptr;
    std::array<QPushButton*, 3> cmdWHP{};
    std::array<QPushButton*, 2> cmdOK{};
    QPushButton* cmdHelp = nullptr;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QWidget* buildGeneralTab();
    void setUpList();
    void updateSelected();
    void removeSelected();
    void lvwWHP_ItemCheck(QTreeWidgetItem* item);
    void lvwWHP_ColumnClick(int section);

    qint16 m_lastColumn = 0;
    bool m_checking = false;
};

} // namespace TamselPublishing
