// The status bar's panels: the message with its activity picture, the connection indicator, the
// download estimate and the progress bar beside it.
#include "MainWindowFixture.h"
#include "Platform/Ui/KeyboardLocks.h"
#include "mainwindow/StatusPanel.h"
#include "support/WaitUntil.h"

#include <QApplication>
#include <QLabel>
#include <QLayout>
#include <QProgressBar>
#include <QStatusBar>
#include <QTest>

using namespace MainWindowTesting;
using TamselMainWindow::StatusPanel;

namespace {

class StatusBarTest : public MainWindowTest {
protected:
    // Whether a picture shows the image of that number of the window's 16-pixel list.
    bool shows(const QPixmap& picture, int image) const {
        return !picture.isNull() &&
               picture.toImage() == window->imlVarious16.Item(image).pixmap(16, 16).toImage();
    }
};

// Counts how often a panel's tool tip was set.
class ToolTipCounter : public QObject {
public:
    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::ToolTipChange)
            ++count;
        return false;
    }
};

TEST_F(StatusBarTest, MessageShowsWithItsActivityPicture) {
    RecordingWindow& w = open();
    const struct {
        int icon;
        int image; // 0: none
    } cases[] = {{1, 19}, {2, 3}, {0, 0}, {2, 3}, {7, 0}};
    for (const auto& c : cases) {
        const QString text = QStringLiteral("Working %1").arg(c.icon);
        w.SetStatusText(text, c.icon);
        EXPECT_EQ(w.Panel(1)->text(), text);
        if (c.image)
            EXPECT_TRUE(shows(w.Panel(6)->pixmap(), c.image)) << c.icon;
        else
            EXPECT_TRUE(w.Panel(6)->pixmap().isNull()) << c.icon;
    }
    EXPECT_FALSE(child<QStatusBar>("sbrMain")->isHidden());
}

// Every message asks for the connection state; the indicator changes only with it.
TEST_F(StatusBarTest, ConnectionIndicatorChangesOnlyWithTheState) {
    RecordingWindow& w = open();
    bool connected = false;
    int asked = 0;
    w.ConnectionProbe = [&] {
        ++asked;
        return connected;
    };
    w.SetStatusText(QStringLiteral("first"), 0);
    ToolTipCounter counter;
    w.Panel(7)->installEventFilter(&counter);
    const struct {
        bool connected;
        int changes; // the indicator's changes so far
    } steps[] = {{false, 0}, {true, 1}, {true, 1}, {false, 2}, {false, 2}};
    for (const auto& step : steps) {
        connected = step.connected;
        w.SetStatusText(QStringLiteral("For Help, press F1"), 0);
        EXPECT_EQ(counter.count, step.changes);
        EXPECT_TRUE(shows(w.Panel(7)->pixmap(), step.connected ? 60 : 59));
        EXPECT_EQ(w.Panel(7)->toolTip(), step.connected ? QStringLiteral("Internet connection detected")
                                                        : QStringLiteral("No Internet connection detected"));
    }
    EXPECT_EQ(asked, 6);
}

TEST_F(StatusBarTest, EstimateShowsItsTextAfterItsPicture) {
    RecordingWindow& w = open();
    w.resize(700, 500);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w, TamselTest::PatienceMs));
    auto* panel = static_cast<StatusPanel*>(w.Panel(3));
    const int widthWithoutPicture = panel->sizeHint().width();
    w.SetDownloadEstimate(QStringLiteral("7 seconds over 56K Modem (50KB)"), 58);
    EXPECT_EQ(panel->text(), QStringLiteral("7 seconds over 56K Modem (50KB)"));
    EXPECT_TRUE(shows(panel->picture(), 58));
    EXPECT_GT(panel->sizeHint().width(), widthWithoutPicture);
    w.SetDownloadEstimate(QStringLiteral("0 byte(s)"), 0);
    EXPECT_EQ(panel->text(), QStringLiteral("0 byte(s)"));
    EXPECT_TRUE(panel->picture().isNull());
    // However long, the estimate never widens the window.
    w.SetDownloadEstimate(QString(300, QLatin1Char('n')), 57);
    QApplication::processEvents();
    EXPECT_EQ(w.width(), 700);
}

// Hiding the estimate leaves the progress bar in the panel before it where it is.
TEST_F(StatusBarTest, ProgressPanelHidesOnlyTheEstimate) {
    RecordingWindow& w = open();
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w, TamselTest::PatienceMs));
    w.ShowProgressPanel(false);
    w.ProjectProgressChanged(30);
    EXPECT_TRUE(w.Panel(3)->isHidden());
    EXPECT_TRUE(w.Panel(2)->isVisible());
    EXPECT_TRUE(child<QProgressBar>("pbrMain")->isVisible());
    w.ShowProgressPanel(true);
    EXPECT_TRUE(w.Panel(3)->isVisible());
}

TEST_F(StatusBarTest, ProgressBarGoesBackBeforeTheEstimate) {
    RecordingWindow& w = open();
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w, TamselTest::PatienceMs));
    auto* bar = child<QProgressBar>("pbrMain");
    w.PlaceProgressBar();
    EXPECT_EQ(bar->parentWidget(), w.Panel(2));
    EXPECT_TRUE(bar->isHidden());

    w.MoveProgressBarToProperties(); // as shutdown does: the bar shows in the bottom strip
    ASSERT_NE(bar->parentWidget(), w.Panel(2));
    w.PlaceProgressBar();
    EXPECT_EQ(bar->parentWidget(), w.Panel(2));
    EXPECT_TRUE(bar->isVisible());
    EXPECT_GE(w.Panel(2)->layout()->indexOf(bar), 0); // laid out across the panel again
    EXPECT_LT(w.Panel(2)->mapTo(&w, QPoint()).x(), w.Panel(3)->mapTo(&w, QPoint()).x());
}

} // namespace

// CAPS and NUM show the lock keys' states, read again whenever a lock key is pressed; where the
// desktop does not tell them both stay greyed and say why.
TEST_F(StatusBarTest, LockPanelsFollowTheKeyboard) {
    using Platform::Ui::KeyboardLocks;
    RecordingWindow& w = open();
    std::optional<KeyboardLocks> locks;
    int asked = 0;
    w.KeyboardLocksProbe = [&] {
        ++asked;
        return locks;
    };
    w.show();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w, TamselTest::PatienceMs));
    const struct {
        std::optional<KeyboardLocks> locks;
        Qt::Key key;
        bool caps, num;
    } steps[] = {
        {KeyboardLocks{true, false}, Qt::Key_CapsLock, true, false},
        {KeyboardLocks{true, true}, Qt::Key_NumLock, true, true},
        {KeyboardLocks{false, true}, Qt::Key_CapsLock, false, true},
        {std::nullopt, Qt::Key_NumLock, false, false},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.caps * 2 + step.num);
        locks = step.locks;
        QTest::keyClick(&w, step.key);
        EXPECT_EQ(w.Panel(4)->isEnabled(), step.caps);
        EXPECT_EQ(w.Panel(5)->isEnabled(), step.num);
        EXPECT_EQ(w.Panel(4)->text(), QStringLiteral("CAPS"));
        EXPECT_EQ(w.Panel(5)->text(), QStringLiteral("NUM"));
    }
    EXPECT_EQ(w.Panel(4)->toolTip(), QStringLiteral("The state of the key cannot be read on this desktop."));
    const int before = asked;
    QTest::keyClick(&w, Qt::Key_A);
    EXPECT_EQ(asked, before) << "other keys leave the lock states alone";
}
