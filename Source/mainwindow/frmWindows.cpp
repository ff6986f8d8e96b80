/*
 * Builds the window list dialog in the constructor and fills it there once, so pages opened or
 * closed later do not show in it. The list and m_keys grow in the same loop, which makes a row
 * number the index of its page key. Both buttons and the double click end in one handler, which
 * uses that index to find the window to bring forward.
 */
#include "frmWindows.h"

#include "PageWindowServices.h"
#include "Platform/Ui/HelpKey.h"
#include "core/Help.h"
#include "core/HelpTopics.h"

#include <QDialogButtonBox>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace TamselMainWindow {

frmWindows::frmWindows(PageWindowServices& windows, QWidget* parent) : QDialog(parent), m_windows(windows) {
    Platform::Ui::SetHelpKey(this, [this] { TamselCore::ShowHelp(TamselCore::HelpTopic::WindowList, this); });
    setWindowTitle(QStringLiteral("Windows"));
    auto* layout = new QVBoxLayout(this);
    lstWindows = new QListWidget(this);
    layout->addWidget(lstWindows);
    auto* buttons = new QDialogButtonBox(this);
    cmdOK[0] = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    cmdOK[1] = buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    cmdOK[0]->setDefault(true);
    layout->addWidget(buttons);
    connect(cmdOK[0], &QPushButton::clicked, this, [this] { cmdOK_Click(0); });
    connect(cmdOK[1], &QPushButton::clicked, this, [this] { cmdOK_Click(1); });
    connect(lstWindows, &QListWidget::itemDoubleClicked, this, [this] { cmdOK_Click(0); });
    Form_Load();
}

void frmWindows::Form_Load() {
    const QString current = m_windows.GetCurrentPageKey();
    for (const PageWindowEntry& window : m_windows.OpenWindowEntries()) {
        lstWindows->addItem(window.caption);
        if (window.key == current)
            lstWindows->setCurrentRow(lstWindows->count() - 1);
        m_keys.append(window.key);
    }
}

void frmWindows::cmdOK_Click(int index) {
    const int row = lstWindows->currentRow();
    // With no lines the current row is -1, and that test comes first because currentItem() is then
    // null. A current line can also be unselected; OK then closes the dialog without switching
    // windows.
    if (index == 0 && row >= 0 && row < m_keys.size() && lstWindows->currentItem()->isSelected())
        m_windows.BringWindowToFront(m_keys.at(row));
    if (index == 0)
        accept();
    else
        reject();
}

} // namespace TamselMainWindow
