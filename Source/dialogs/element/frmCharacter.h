#pragma once

#include "dialogs/common/ElementDialog.h"

class QTabBar;
class QTreeWidget;

namespace TamselDialogs {

// "Special Characters": Western European letters and typographic symbols from the Windows-1252
// code page, on two tabs. Insert (or a double click) puts the chosen character into the current
// page as text, leaving the caret after it; the dialog stays open for more. Close gives the focus
// back to the page.
class frmCharacter : public ElementDialog {
    Q_OBJECT
public:
    explicit frmCharacter(QWidget* parent = nullptr);

    // Append the rows of the "Symbols" and "Characters" tables; neither clears the list.
    void PopulateSymbols();
    void PopulateCharacters();

    void tabsMain_Click();
    void cmdInsert_Click();
    // Insertions made since the dialog was opened.
    qint16 InsertCount() const { return m_insertCount; }

    QTabBar* tabsMain;
    QTreeWidget* lvwCharacters;

    void done(int result) override;

protected:
    // Insert: puts the character in and keeps the dialog open.
    bool Commit() override {
        cmdInsert_Click();
        return false;
    }

private:
    void addRow(int code, const char* description);

    qint16 m_insertCount = 0;
};

} // namespace TamselDialogs
