// The main window's status bar: the message and its activity picture, the progress bar, the
// download estimate and its menu of connection speeds, the lock keys and the connection
// indicator.
#include "frmMDIMain.h"

#include "FunctionLibrary/WindowFunctions.h"
#include "PageWindowServices.h"
#include "Platform/ComError.h"
#include "Platform/ErrorNumbers.h"
#include "Platform/Ui/CommandBand.h"
#include "Platform/Ui/CommandBar.h"
#include "Platform/Ui/CommandTool.h"
#include "StatusPanel.h"
#include "core/BarTools.h"
#include "core/Settings.h"
#include "core/ToolIds.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QProgressBar>
#include <QStatusBar>
#include <utility>

namespace TamselMainWindow {

namespace Tool = TamselCore::Tool;

using TamselCore::ToolOf;

namespace {

// Pictures of imlVarious16 in the status bar.
constexpr int kWaitImage = 19;
constexpr int kPageImage = 3;
constexpr int kNotConnectedImage = 59;
constexpr int kConnectedImage = 60;

// Calls back when the lock keys may have changed: a Caps Lock or Num Lock key went down or up
// anywhere in the program, or the program became active again (the keys may have been pressed
// in another program meanwhile).
class LockKeyWatcher : public QObject {
public:
    LockKeyWatcher(QObject* parent, std::function<void()> changed)
        : QObject(parent), m_changed(std::move(changed)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        const QEvent::Type type = event->type();
        if (type == QEvent::KeyPress || type == QEvent::KeyRelease) {
            const int key = static_cast<const QKeyEvent*>(event)->key();
            if (key == Qt::Key_CapsLock || key == Qt::Key_NumLock)
                m_changed();
        } else if (type == QEvent::ApplicationActivate && watched == QCoreApplication::instance()) {
            m_changed();
        }
        return false;
    }

private:
    std::function<void()> m_changed;
};

} // namespace

QString frmMDIMain::ReadyText() {
    return QStringLiteral("For Help, press F1");
}

QLabel* frmMDIMain::Panel(int number) const {
    if (number < 1 || number > m_panels.size())
        throw Platform::ComError(Platform::ErrorNumbers::SubscriptOutOfRange,
                                 QStringLiteral("sbrMain.Panels"), QStringLiteral("Subscript out of range"));
    return m_panels[number - 1];
}

void frmMDIMain::SetStatusText(const QString& text, int icon) {
    Panel(1)->setText(text);
    const int activityImage = icon == 1 ? kWaitImage : icon == 2 ? kPageImage : 0;
    Panel(6)->setPixmap(activityImage ? imlVarious16.Item(activityImage).pixmap(16, 16) : QPixmap());
    sbrMain->show();
    sbrMain->repaint();

    const int connectionImage = ConnectionProbe() ? kConnectedImage : kNotConnectedImage;
    if (connectionImage == m_connectionImage)
        return;
    m_connectionImage = connectionImage;
    Panel(7)->setPixmap(imlVarious16.Item(connectionImage).pixmap(16, 16));
    Panel(7)->setToolTip(connectionImage == kConnectedImage
                             ? QStringLiteral("Internet connection detected")
                             : QStringLiteral("No Internet connection detected"));
}

// ---- The lock keys ----

void frmMDIMain::watchLockKeys() {
    ShowKeyboardLocks();
    if (QCoreApplication* application = QCoreApplication::instance())
        application->installEventFilter(new LockKeyWatcher(this, [this] { ShowKeyboardLocks(); }));
}

// A lock key that is on shows its name in full, one that is off greyed. Where the window system
// does not tell the states, both stay greyed and say so when the pointer rests on them.
void frmMDIMain::ShowKeyboardLocks() {
    const std::optional<Platform::Ui::KeyboardLocks> read =
        KeyboardLocksProbe ? KeyboardLocksProbe() : std::nullopt;
    const bool known = read.has_value();
    const Platform::Ui::KeyboardLocks locks = read.value_or(Platform::Ui::KeyboardLocks{});
    const auto state = [](bool on) { return on ? QStringLiteral("on") : QStringLiteral("off"); };
    const QString unknown = QStringLiteral("The state of the key cannot be read on this desktop.");
    Panel(4)->setEnabled(locks.capsLock);
    Panel(5)->setEnabled(locks.numLock);
    Panel(4)->setToolTip(known ? QStringLiteral("Caps Lock is %1").arg(state(locks.capsLock)) : unknown);
    Panel(5)->setToolTip(known ? QStringLiteral("Num Lock is %1").arg(state(locks.numLock)) : unknown);
}

// ---- Progress and the download estimate ----

void frmMDIMain::ShowProgressPanel(bool show) {
    Panel(3)->setVisible(show);
}

void frmMDIMain::SetDownloadEstimate(const QString& text, int image) {
    auto* panel = static_cast<StatusPanel*>(Panel(3));
    panel->setText(text);
    panel->setPicture(image ? imlVarious16.Item(image).pixmap(16, 16) : QPixmap());
}

void frmMDIMain::PlaceProgressBar() {
    QWidget* panel = Panel(2);
    if (pbrMain->parentWidget() == panel)
        return;
    const bool shown = !pbrMain->isHidden();
    panel->layout()->addWidget(pbrMain);
    pbrMain->setVisible(shown);
}

void frmMDIMain::MoveProgressBarToProperties() {
    FunctionLibrary::EmbedWindow(pbrMain, picProperties, 0, 36);
}

void frmMDIMain::ProjectProgressChanged(qint16 iPosition) {
    if (pbrMain->isHidden())
        pbrMain->show();
    pbrMain->setValue(qBound(pbrMain->minimum(), static_cast<int>(iPosition), pbrMain->maximum()));
}

// Selects a connection speed: its entry alone carries the check mark.
void frmMDIMain::MenuDownload(TamselCore::ToolId tool) {
    Platform::Ui::CommandBand& download = barMain->band(QStringLiteral("mnuDownload"));
    const int count = download.toolCount();
    for (int i = 0; i < count; ++i)
        download.tool(i).setChecked(false);
    ToolOf(download, tool).setChecked(true);
    TamselCore::Settings::instance().ConnectionSpeed = Tool::DownloadSpeedRange.placeOf(tool);
    m_pages.UpdateDownloadTime();
    SetStatusText(ReadyText(), 0);
}

} // namespace TamselMainWindow
