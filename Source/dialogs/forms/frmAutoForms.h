#pragma once

#include "dialogs/common/ElementDialog.h"

class QTabBar;
class QTreeWidget;

namespace TamselDialogs {

// "AutoForm": the ready-made forms of the Business, Personal and Custom lists, one tab each;
// Insert pastes the chosen form's HTML at the cursor of the current page as it is stored.
class frmAutoForms : public ElementDialog {
    Q_OBJECT
public:
    explicit frmAutoForms(QWidget* parent = nullptr);

    // Fills the list from the file of the selected tab. A missing file is named in a message
    // and leaves the list empty; lines that hold no AutoForm are skipped and named in one message.
    void LoadAutoForms();

    // The file of a tab (0 Business, 1 Personal, 2 Custom): the shipped lists in the support
    // folder; the Custom list is the user's own when it exists, else the shipped one.
    static QString ListPath(int tab);
    // The user's Custom list, where saved AutoForms go.
    static QString UserCustomListPath();

    QTabBar* tabMain = nullptr;
    QTreeWidget* lvwAutoForms = nullptr;

protected:
    bool Commit() override;

private:
    void updateInsert();
};

} // namespace TamselDialogs
