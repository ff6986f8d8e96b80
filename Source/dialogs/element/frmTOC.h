#pragma once

#include "core/HelpTopics.h"

#include <QDialog>
#include <QString>
#include <array>

class QCheckBox;
class QLabel;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace TamselDialogs {

// Table of Contents Properties: the project as a tree with check boxes (changed pages start
// checked). OK pastes a list of links to the checked pages, in tree order, at the cursor of the
// current page's editor and closes; Cancel closes.
class frmTOC : public QDialog {
    Q_OBJECT
public:
    static constexpr qint16 HelpContext = TamselCore::HelpTopic::TableOfContents;

    explicit frmTOC(QWidget* parent = nullptr);

    // OK is enabled, and the default button, exactly while some node is checked.
    void SetCommandButtonStates();
    // The list OK pastes: an OL (numbered) or UL of one link for each checked page, in tree order;
    // "" when no page is checked.
    QString TableOfContentsHTML() const;

    QLabel* lblDesc;
    QTreeWidget* tvwProject;
    QCheckBox* chkNumber;
    QCheckBox* chkParent;
    std::array<QPushButton*, 2> cmdOK; // 0 OK, 1 Cancel
    QPushButton* cmdHelp;

private:
    void fillTree();
    void tvwProject_NodeCheck(QTreeWidgetItem* node);
    void checkChildren(QTreeWidgetItem* node, Qt::CheckState state);
    void cmdOK_Click(int index);
    // The node's place when the tree is walked from the top, counting from 1 (the root).
    int treePosition(const QTreeWidgetItem* node) const;

    bool m_propagating = true; // the tree is filled before its checks are handled
};

} // namespace TamselDialogs
