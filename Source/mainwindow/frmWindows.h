#pragma once

#include <QDialog>
#include <QStringList>

class QListWidget;
class QPushButton;

namespace TamselMainWindow {

class PageWindowServices;

// The list of every open page window, the current page's line selected: OK (or a double click on
// a line) brings the chosen window to the front, Cancel changes nothing.
class frmWindows : public QDialog {
    Q_OBJECT
public:
    explicit frmWindows(PageWindowServices& windows, QWidget* parent = nullptr);

    QListWidget* lstWindows = nullptr;
    QPushButton* cmdOK[2] = {nullptr, nullptr}; // 0 OK, 1 Cancel

private:
    void Form_Load();
    void cmdOK_Click(int index);

    PageWindowServices& m_windows;
    QStringList m_keys; // the page key of each line
};

} // namespace TamselMainWindow
