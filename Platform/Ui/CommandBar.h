#pragma once

#include "CommandBand.h"
#include "CommandTool.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <memory>
#include <vector>

class QMainWindow;

namespace Platform::Ui {

// The menu and toolbar bar of a main window: its menu bar, pop-up menus and toolbars are
// bands of tools known by name and numeric ID. Commands arrive as signals that carry the
// tool; the owner dispatches them. Shortcut keys are the bar's own: a key that reaches the
// window unhandled, or that a pane hands over through keyHook(), fires the first enabled
// tool that carries it, searching the bands in their order. Tool states that their owner
// refreshes only when a menu opens are brought up to date first (shortcutPending).
class CommandBar : public QObject {
    Q_OBJECT
public:
    // Shift-state bits of keyHook().
    enum ShiftBits { ShiftMask = 1, CtrlMask = 2, AltMask = 4 };

    explicit CommandBar(QMainWindow& window);
    ~CommandBar() override;

    QMainWindow& window() const { return m_window; }

    // Adds a band at the end of the band order. The menu bar band uses the window's menu
    // bar; toolbars are added to the window's top area.
    CommandBand& addBand(const QString& name, CommandBand::Kind kind, const QString& caption = QString());

    int bandCount() const { return static_cast<int>(m_bands.size()); }
    // A band by its 0-based position or by its name (exact); both raise Platform::ComError
    // when there is no such band.
    CommandBand& band(int position) const;
    CommandBand& band(const QString& name) const;
    CommandBand* findBand(const QString& name) const;

    // Offers a key (Qt::Key) with its shift state (ShiftBits) to the tools' shortcuts; true
    // when a tool took it (the click has then been reported). When a tool carries the key, each
    // band that holds one is reported first (shortcutPending), so that the tools' states are
    // current when the tool is chosen; other keys cost no more than a look through the tools.
    bool keyHook(int key, int shift);
    // Whether any tool carries this shortcut, whatever its state.
    bool carriesShortcut(const QKeySequence& sequence) const;
    // The first enabled, visible tool that carries this shortcut, in band order, or nullptr.
    CommandTool* toolForShortcut(const QKeySequence& sequence) const;

    // Brings the layout, then the drawing, up to date after bands were shown or hidden.
    void recalcLayout();
    void refresh();

    // Internal to the bands and tools.
    void reportClick(CommandTool& tool) { emit toolClick(&tool); }
    void reportComboChange(CommandTool& tool) { emit comboChange(&tool); }
    void reportBandOpen(CommandBand& band) { emit bandOpen(&band); }
    void reportBandClose(CommandBand& band) { emit bandClose(&band); }
    void reportHover(CommandTool& tool) { emit toolHover(&tool); }
    void reportLeave(CommandTool& tool) { emit toolLeave(&tool); }
    void bandAdded(CommandBand& band);

signals:
    void toolClick(Platform::Ui::CommandTool* tool);
    void comboChange(Platform::Ui::CommandTool* tool);
    // A pop-up band is about to open; its tools may still be changed.
    void bandOpen(Platform::Ui::CommandBand* band);
    // A key that tools of this band carry was pressed: the receiver brings their states up to
    // date (as when the band opens) before the key chooses its tool.
    void shortcutPending(Platform::Ui::CommandBand* band);
    // The user closed a toolbar. The report comes while the toolbar is still shown; hiding
    // it is the receiver's decision.
    void bandClose(Platform::Ui::CommandBand* band);
    // The pointer (or the keyboard) entered, or left, a tool.
    void toolHover(Platform::Ui::CommandTool* tool);
    void toolLeave(Platform::Ui::CommandTool* tool);

private:
    bool eventFilter(QObject* watched, QEvent* event) override;

    QMainWindow& m_window;
    std::vector<std::unique_ptr<CommandBand>> m_bands;
};

} // namespace Platform::Ui
