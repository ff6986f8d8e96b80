#pragma once

#include <QDialog>
#include <QString>

#include <array>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;

namespace TamselFrames {

// "Frame Source": picks the source of a frame, a page of the open project or a typed address.
// Its result is its Tag: "0|" and the source after OK, "1|" after Cancel, "" when closed by the
// window frame.
class frmFrameSource : public QDialog {
    Q_OBJECT
public:
    // framesPageKey: the page whose frame gets the source; it is left out of the tree, and the
    // chosen page's path is given as seen from it.
    frmFrameSource(const QString& framesPageKey, QWidget* parent);

    // Fills the tree with the project, and the selection with the frame's current source.
    void Prepare(const QString& currentSource);
    QString Tag() const { return m_tag; }

    QGroupBox* FraSource;
    QLabel* LblSelection;
    QLabel* lblSource;
    QTabWidget* tabFrameSource;
    QTreeWidget* tvwPages;
    QWidget* picAvailable;
    QLabel* lblAvailable;
    QLabel* LblExternalSource;
    QLineEdit* txtExternal;
    std::array<QPushButton*, 2> cmdOK{};
    QPushButton* cmdHelp;

    void tvwPages_NodeClick(QTreeWidgetItem* node);
    void cmdOK_Click(int index);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void buildControls();
    void setSelection(const QString& text);
    bool selectionAccepted() const;
    void lblSource_Change();
    void tabFrameSource_Click();
    void Form_Activate();

    QString m_framesPageKey;
    QString m_tag;
};

} // namespace TamselFrames
