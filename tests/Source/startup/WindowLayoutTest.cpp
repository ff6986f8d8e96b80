/*
 * Checks how the main window's size, position, toolbars and panes are loaded from the registry and
 * saved back. The tests write values under the settings key, call LoadWindowLayout on a frmMDIMain
 * and look at the window; one also calls SaveWindowLayout and reads the values again. Registry
 * values and the skill level have to be in place before loading. Stored sizes are in twips and the
 * window's are in pixels, hence the conversions throughout. "Toolbars" has a bit set for each
 * toolbar shown, whereas "Explorers" has a bit set for each pane hidden.
 */
#include "startup/WindowLayout.h"
#include "FunctionLibrary/RegistryFunctions.h"
#include "Platform/Twips.h"
#include "Platform/Ui/CommandBar.h"
#include "core/BarTools.h"
#include "core/Settings.h"
#include "core/ToolIds.h"
#include "mainwindow/MenuLayout.h"
#include "mainwindow/frmMDIMain.h"
#include "support/StandaloneServices.h"
#include "support/TestResponder.h"
#include "support/ToolPrinting.h"
#include "support/WaitUntil.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>
#include <optional>

namespace Tool = TamselCore::Tool;

using TamselCore::ToolOf;

namespace MenuLayout = TamselMainWindow::MenuLayout;
namespace PaneState = TamselMainWindow::PaneState;
namespace SettingsKey = TamselCore::SettingsKey;
using TamselCore::Settings;
using TamselMainWindow::frmMDIMain;
using TamselStartup::LoadWindowLayout;
using TamselStartup::SaveWindowLayout;
using TamselTest::StandaloneServices;

namespace {

using namespace FunctionLibrary;
using Platform::Twips::fromPixels;
using Platform::Twips::toPixels;

class WindowLayoutTest : public TamselTest::GuiTest {
protected:
    void SetUp() override {
        Settings::instance().reset();
        // The settings key has to exist before store() writes values under it.
        RegCreateKeyPath(HKEY_CURRENT_USER, SettingsKey::SettingsSub);
        window = std::make_unique<frmMDIMain>(services);
    }

    void store(const char* name, qint64 value) {
        RegWriteValue(HKEY_CURRENT_USER, SettingsKey::SettingsSub, QLatin1String(name), value, REG_DWORD);
    }
    // A missing value gives nullopt, which keeps it apart from a stored 0.
    std::optional<qint64> stored(const char* name) {
        const QVariant value = RegReadValue(HKEY_CURRENT_USER, SettingsKey::SettingsSub, QLatin1String(name));
        return value.isValid() ? std::optional<qint64>(value.toLongLong()) : std::nullopt;
    }
    // All four numbers are twips, the unit LoadWindowLayout expects.
    void storeGeometry(qint64 width, qint64 height, qint64 left, qint64 top) {
        store("App Width", width);
        store("App Height", height);
        store("App Left", left);
        store("App Top", top);
    }

    // The toolbars shown, in the order of View > Toolbars.
    QStringList shownToolbars() const {
        QStringList shown;
        for (const QString& name : MenuLayout::ToolbarNames())
            if (window->barMain->band(name).visible())
                shown << name;
        return shown;
    }
    // Three fixed places for project explorer, page explorer and task list, with a dash for a
    // hidden pane: "P-T" means that only the page explorer is hidden.
    QString shownPanes() const {
        return QStringLiteral("%1%2%3")
            .arg(window->IsPaneShown(PaneState::ProjectExplorer) ? 'P' : '-')
            .arg(window->IsPaneShown(PaneState::PageExplorer) ? 'G' : '-')
            .arg(window->IsPaneShown(PaneState::TaskList) ? 'T' : '-');
    }

    StandaloneServices services;
    std::unique_ptr<frmMDIMain> window;
};

TEST_F(WindowLayoutTest, StoredGeometryIsUsedOnlyWhenItFitsTheScreen) {
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    const qint64 sw = fromPixels(screen.width());
    const qint64 sh = fromPixels(screen.height());
    // The first row lies just above every lower limit. A width of 2400, a height of 360, or a left
    // or top of 0 is each refused on its own, and so is a size equal to the whole screen. In the
    // last two rows the size is fine but the window would reach past the right or bottom edge.
    const struct {
        qint64 width, height, left, top;
        bool restored;
    } cases[] = {
        {2401, 361, 1, 1, true},
        {6000, 4000, 300, 200, true},
        {2400, 4000, 300, 200, false},
        {6000, 360, 300, 200, false},
        {sw, 4000, 300, 200, false},
        {6000, sh, 300, 200, false},
        {6000, 4000, 0, 200, false},
        {6000, 4000, 300, 0, false},
        {6000, 4000, -300, 200, false},
        {6000, 4000, sw - 1000, 200, false},
        {6000, 4000, 300, sh - 1000, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " at " << c.left << "," << c.top);
        // A new window for each case, since one that an earlier case maximized would stay so and
        // hide the result.
        window = std::make_unique<frmMDIMain>(services);
        storeGeometry(c.width, c.height, c.left, c.top);
        LoadWindowLayout(*window, true);
        // Refused values are not adjusted: the window starts maximized instead.
        EXPECT_EQ(window->isMaximized() || (window->windowState() & Qt::WindowMaximized), !c.restored);
        if (c.restored && c.width >= 6000) { // the smallest size is below the window's minimum
            EXPECT_EQ(window->size(), QSize(toPixels(int(c.width)), toPixels(int(c.height))));
            EXPECT_EQ(window->pos(), QPoint(toPixels(int(c.left)), toPixels(int(c.top))));
        }
    }

    // Nothing stored at all.
    window = std::make_unique<frmMDIMain>(services);
    RegDeleteValueName(HKEY_CURRENT_USER, SettingsKey::SettingsSub, QStringLiteral("App Width"));
    LoadWindowLayout(*window, true);
    EXPECT_TRUE(window->windowState() & Qt::WindowMaximized);

    // Without restoring the size, the window stays as it is.
    window = std::make_unique<frmMDIMain>(services);
    window->resize(500, 400);
    LoadWindowLayout(*window, false);
    EXPECT_FALSE(window->windowState() & Qt::WindowMaximized);
    EXPECT_EQ(window->size(), QSize(500, 400));
}

TEST_F(WindowLayoutTest, AStoredSizeLargerThanTheScreenStartsFittedToIt) {
    // The available area leaves out what the desktop reserves, such as a taskbar, so it can be
    // smaller than the full screen used in the test above.
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    const qint64 sw = fromPixels(screen.width());
    const qint64 sh = fromPixels(screen.height());
    const struct {
        qint64 width, height, left, top;
    } cases[] = {
        {sw + fromPixels(700), 6000, 300, 200}, // stored while the window was wider than the screen
        {6000, sh + 15, 300, 200},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " at " << c.left << "," << c.top);
        window = std::make_unique<frmMDIMain>(services);
        storeGeometry(c.width, c.height, c.left, c.top);
        LoadWindowLayout(*window, true);
        window->show();
        // The check waits until the window is really on the screen, because its final place is
        // settled only when it is shown.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get(), TamselTest::PatienceMs));
        const QRect placed = window->geometry();
        EXPECT_TRUE(screen.contains(placed))
            << placed.width() << "x" << placed.height() << " at " << placed.x() << "," << placed.y();
    }
}

TEST_F(WindowLayoutTest, ToolbarsAndPanesFollowTheSkillLevel) {
    // At level 2 the stored numbers decide. Toolbars 33 is 32 + 1, so two toolbars show; Explorers
    // 5 is 4 + 1, which hides the project explorer and the task list and leaves "-G-". The lower
    // levels have fixed sets: level 1 stores 7, which would hide all three panes, yet shows "PG-".
    const struct {
        qint32 level;
        std::optional<qint64> toolbars;
        std::optional<qint64> explorers;
        QStringList shown;
        const char* panes;
    } cases[] = {
        {0, 127, 0, {"Format", "Insert", "Standard"}, "P--"},
        {1, 127, 7, {"Format", "Insert", "Standard", "Table"}, "PG-"},
        {2, 33, 2, {"Format", "Standard"}, "P-T"},
        {2, 127, 5, MenuLayout::ToolbarNames(), "-G-"},
        // Nothing stored yet reads as 0, as a stored 0 does: no toolbar.
        {2, std::nullopt, std::nullopt, {}, "PGT"},
        {2, 0, 0, {}, "PGT"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level);
        // The registry keeps what the previous case wrote, so both values are removed first;
        // otherwise the row with nothing stored would read old numbers.
        RegDeleteValueName(HKEY_CURRENT_USER, SettingsKey::SettingsSub, QStringLiteral("Toolbars"));
        RegDeleteValueName(HKEY_CURRENT_USER, SettingsKey::SettingsSub, QStringLiteral("Explorers"));
        if (c.toolbars)
            store("Toolbars", *c.toolbars);
        if (c.explorers)
            store("Explorers", *c.explorers);
        Settings::instance().SkillLevel = c.level;
        window = std::make_unique<frmMDIMain>(services);
        LoadWindowLayout(*window, false);
        EXPECT_EQ(shownToolbars(), c.shown);
        EXPECT_EQ(shownPanes(), QLatin1String(c.panes));
        Platform::Ui::CommandBand& view = window->barMain->band(QStringLiteral("mnuView"));
        // The first and third letters stand for the project explorer and the task list, whose View
        // menu entries must be checked exactly when the pane shows.
        EXPECT_EQ(ToolOf(view, Tool::ProjectExplorer).checked(), c.panes[0] != '-');
        EXPECT_EQ(ToolOf(view, Tool::TaskExplorer).checked(), c.panes[2] != '-');
    }
}

TEST_F(WindowLayoutTest, SavedLayoutComesBackAtTheNextStart) {
    Settings::instance().SkillLevel = 2;
    store("Toolbars", 127);
    store("Explorers", 0);
    LoadWindowLayout(*window, false);
    // These sizes and positions are multiples of 15, the number of twips in a pixel at 96 dpi, so
    // they survive the way to pixels and back without rounding: 9000 is 600 pixels.
    window->resize(toPixels(9000), toPixels(6000));
    window->move(toPixels(600), toPixels(450));
    window->barMain->band(QStringLiteral("Forms")).setVisible(false);
    window->ShowPane(PaneState::PageExplorer, false);
    window->ApplyToolbarMenuChecks();

    SaveWindowLayout(*window);
    EXPECT_EQ(stored("App Width"), 9000);
    EXPECT_EQ(stored("App Height"), 6000);
    EXPECT_EQ(stored("App Left"), 600);
    EXPECT_EQ(stored("App Top"), 450);
    // The bit of the hidden page explorer is 2. In the toolbar number 2 stands for Forms, and
    // hiding it takes 127 down to 125.
    EXPECT_EQ(stored("Explorers"), 2);
    EXPECT_EQ(stored("Toolbars"), 127 - 2);

    // A second window stands in for the next program start, so what it shows can come only from
    // the stored values.
    window = std::make_unique<frmMDIMain>(services);
    LoadWindowLayout(*window, true);
    EXPECT_EQ(window->size(), QSize(toPixels(9000), toPixels(6000)));
    EXPECT_EQ(shownPanes(), QStringLiteral("P-T"));
    EXPECT_FALSE(window->barMain->band(QStringLiteral("Forms")).visible());

    // Below the advanced level the toolbars are not stored.
    Settings::instance().SkillLevel = 0;
    LoadWindowLayout(*window, false);
    SaveWindowLayout(*window);
    EXPECT_EQ(stored("Toolbars"), 127 - 2);
    // At level 0 only the project explorer shows, so the bits of the two hidden panes are stored,
    // 2 + 4. The toolbar number is still the one saved at level 2.
    EXPECT_EQ(stored("Explorers"), 6);
}

} // namespace
