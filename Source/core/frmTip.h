#pragma once

#include <QDialog>
#include <array>

class QCheckBox;
class QLabel;
class QPushButton;

namespace TamselCore {

// The tip of the day: one line of the tips file per showing, stepping through the file from
// one showing to the next; the place is kept in the registry ("Next Tip" under General). It
// stands in the middle of its owner, also when the owner only takes its final size and place
// while the tip is already shown (as a main window that the window manager maximises).
class frmTip : public QDialog {
    Q_OBJECT
public:
    explicit frmTip(QWidget* parent = nullptr);

    // Shows the next tip.
    void GetTip();
    // The tips file: "tips.txt" in the support folder of the program's data.
    static QString TipsFile();

    QLabel* picCoBrand;
    std::array<QPushButton*, 2> cmdOK; // 0 Next Tip, 1 OK
    QCheckBox* chkShowTips;
    QLabel* lblTip;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void cmdOK_Click(int index);
    // Centres the window over its owner, where it has one.
    void CentreOverOwner();
};

} // namespace TamselCore
