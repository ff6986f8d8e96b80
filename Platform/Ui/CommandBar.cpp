/*
 * Keeps the bands of a main window in order, finds bands and tools in them, and turns key presses
 * into tool clicks. A key press that reaches the window goes from eventFilter() to keyHook(),
 * which has the affected bands refreshed through shortcutPending, then picks a tool and reports
 * its click. Searches run in band order and then tool order, so with duplicate names or shortcuts
 * the earlier match wins.
 */
#include "CommandBar.h"

#include "Platform/ComError.h"
#include "Platform/ErrorNumbers.h"

#include <QKeyEvent>
#include <QLayout>
#include <QList>
#include <QMainWindow>

namespace Platform::Ui {
namespace {

[[noreturn]] void raiseNoSuchBand(const QString& what) {
    throw ComError(ErrorNumbers::InvalidProcedureCall, QStringLiteral("CommandBar.Bands"),
                   QStringLiteral("There is no band %1.").arg(what));
}

Qt::KeyboardModifiers modifiersOf(int shift) {
    Qt::KeyboardModifiers modifiers;
    if (shift & CommandBar::ShiftMask)
        modifiers |= Qt::ShiftModifier;
    if (shift & CommandBar::CtrlMask)
        modifiers |= Qt::ControlModifier;
    if (shift & CommandBar::AltMask)
        modifiers |= Qt::AltModifier;
    return modifiers;
}

// The reverse of modifiersOf(): Ctrl+Shift gives 2 + 1 = 3. Other modifiers are dropped, so a
// digit on the keypad matches the shortcut of the plain digit.
int shiftOf(Qt::KeyboardModifiers modifiers) {
    int shift = 0;
    if (modifiers & Qt::ShiftModifier)
        shift |= CommandBar::ShiftMask;
    if (modifiers & Qt::ControlModifier)
        shift |= CommandBar::CtrlMask;
    if (modifiers & Qt::AltModifier)
        shift |= CommandBar::AltMask;
    return shift;
}

} // namespace

CommandBar::CommandBar(QMainWindow& window) : QObject(&window), m_window(window) {
    m_window.installEventFilter(this);
}

CommandBar::~CommandBar() {
    m_window.removeEventFilter(this);
    // Bands and tools hold references that lead to this bar, so they are destroyed while it is
    // still whole.
    m_bands.clear();
}

CommandBand& CommandBar::addBand(const QString& name, CommandBand::Kind kind, const QString& caption) {
    m_bands.push_back(std::make_unique<CommandBand>(*this, name, kind, caption));
    CommandBand& band = *m_bands.back();
    bandAdded(band);
    return band;
}

// Tools may name a sub-band before it exists; they take its menu once it is added.
void CommandBar::bandAdded(CommandBand& added) {
    for (const auto& band : m_bands) {
        for (int i = 0; i < band->toolCount(); ++i) {
            CommandTool& tool = band->tool(i);
            // The tool looks the name up again through findBand(), so if two bands share a name,
            // the first one keeps the link.
            if (tool.subBand() == added.name())
                tool.resolveSubBand();
        }
    }
}

CommandBand& CommandBar::band(int position) const {
    if (position < 0 || position >= bandCount())
        raiseNoSuchBand(QStringLiteral("at position %1").arg(position));
    return *m_bands[static_cast<size_t>(position)];
}

CommandBand& CommandBar::band(const QString& name) const {
    CommandBand* found = findBand(name);
    if (!found)
        raiseNoSuchBand(QLatin1Char('"') + name + QLatin1Char('"'));
    return *found;
}

CommandBand* CommandBar::findBand(const QString& name) const {
    for (const auto& band : m_bands) {
        if (band->name() == name)
            return band.get();
    }
    return nullptr;
}

CommandTool* CommandBar::toolForShortcut(const QKeySequence& sequence) const {
    // An empty sequence equals the shortcut of a tool that has none and would otherwise pick such
    // a tool.
    if (sequence.isEmpty())
        return nullptr;
    for (const auto& band : m_bands) {
        for (int i = 0; i < band->toolCount(); ++i) {
            CommandTool& tool = band->tool(i);
            // A disabled or hidden tool does not block the key: a later tool with the same
            // shortcut can still take it.
            if (tool.enabled() && tool.visible() && tool.shortcut() == sequence)
                return &tool;
        }
    }
    return nullptr;
}

bool CommandBar::carriesShortcut(const QKeySequence& sequence) const {
    if (sequence.isEmpty())
        return false;
    for (const auto& band : m_bands) {
        for (int i = 0; i < band->toolCount(); ++i) {
            if (band->tool(i).shortcut() == sequence)
                return true;
        }
    }
    return false;
}

bool CommandBar::keyHook(int key, int shift) {
    if (key <= 0 || key == Qt::Key_unknown)
        return false;
    const QKeySequence sequence(QKeyCombination(modifiersOf(shift), static_cast<Qt::Key>(key)));
    // Tool states are ignored here because they may be out of date. A tool still disabled from the
    // last refresh must count, so that shortcutPending can get it enabled before toolForShortcut()
    // looks at states.
    if (!carriesShortcut(sequence))
        return false;
    // The bands are named first: a receiver may change tools while it brings their states up to
    // date.
    QList<CommandBand*> holding;
    for (const auto& band : m_bands) {
        for (int i = 0; i < band->toolCount(); ++i) {
            if (band->tool(i).shortcut() == sequence) {
                holding.append(band.get());
                break;
            }
        }
    }
    for (CommandBand* band : holding)
        emit shortcutPending(band);
    CommandTool* tool = toolForShortcut(sequence);
    // The tools that carry the key may all be disabled or hidden even after the refresh; the key
    // then stays unhandled and goes on to the window.
    if (!tool)
        return false;
    reportClick(*tool);
    return true;
}

void CommandBar::recalcLayout() {
    // Lays the window out now, if needed, instead of waiting for the event loop.
    if (QLayout* layout = m_window.layout())
        layout->activate();
}

void CommandBar::refresh() {
    m_window.update();
}

// Keys that no widget of the window took arrive here last.
bool CommandBar::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &m_window && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (keyHook(key->key(), shiftOf(key->modifiers()))) {
            key->accept();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace Platform::Ui
