/*
 * Wraps one Qt widget, be it the window's menu bar, a pop-up menu or a toolbar, as an ordered list
 * of tools, and passes what the user does there to the owning bar. A tool puts its action into the
 * widget through attach() while it is being constructed; addTool() then calls toolWidgetCreated()
 * to set up the button a toolbar made for it. Pointer movement arrives through the hovered signals
 * and the event filter and meets in setHovered(), which turns it into leave and hover reports. The
 * band deletes its tools, menu and toolbar, but not the window's menu bar.
 */
#include "CommandBand.h"

#include "CommandBar.h"
#include "Platform/ComError.h"
#include "Platform/ErrorNumbers.h"

#include <QAction>
#include <QCursor>
#include <QEvent>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>

namespace Platform::Ui {
namespace {

[[noreturn]] void raiseNoSuchTool(const QString& band, const QString& what) {
    throw ComError(ErrorNumbers::InvalidProcedureCall, QStringLiteral("CommandBand.Tools"),
                   QStringLiteral("Band '%1' has no tool %2.").arg(band, what));
}

} // namespace

CommandBand::CommandBand(CommandBar& bar, const QString& name, Kind kind, const QString& caption)
    : m_bar(bar), m_name(name), m_kind(kind) {
    QMainWindow& window = bar.window();
    const QString title = caption.isEmpty() ? name : caption;
    switch (kind) {
    case Kind::MenuBar:
        m_menuBar = window.menuBar();
        // The menu bar is not deleted with the band; passing this as context ends the connection
        // when the band goes.
        connect(m_menuBar, &QMenuBar::hovered, this, [this](QAction* a) { setHovered(toolOfAction(a)); });
        m_menuBar->installEventFilter(this);
        break;
    case Kind::Popup:
        m_menu = new QMenu(title, &window);
        m_menu->setObjectName(name);
        m_menu->setToolTipsVisible(false);
        connect(m_menu, &QMenu::aboutToShow, this, [this] { m_bar.reportBandOpen(*this); });
        connect(m_menu, &QMenu::aboutToHide, this, [this] { setHovered(nullptr); });
        connect(m_menu, &QMenu::hovered, this, [this](QAction* a) { setHovered(toolOfAction(a)); });
        m_menu->installEventFilter(this);
        break;
    case Kind::Toolbar:
        m_toolBar = new QToolBar(title, &window);
        m_toolBar->setObjectName(name);
        m_toolBar->setIconSize(QSize(16, 16));
        m_toolBar->setToolButtonStyle(Qt::ToolButtonIconOnly);
        window.addToolBar(Qt::TopToolBarArea, m_toolBar);
        // The user's "close" (the window's toolbar menu) becomes a report; whether the
        // toolbar then hides is the receiver's decision.
        QAction* toggle = m_toolBar->toggleViewAction();
        // Qt connects this action to the toolbar so that a click shows or hides it at once. With
        // that connection cut, onToggleView() runs while the toolbar is still in its old state.
        disconnect(toggle, nullptr, m_toolBar, nullptr);
        connect(toggle, &QAction::triggered, this, &CommandBand::onToggleView);
        break;
    }
}

CommandBand::~CommandBand() {
    // Tools go first, because their destructors call forgetTool(), which reads m_hovered. Left to
    // member destruction, m_hovered would already be gone, as it is declared after m_tools.
    m_tools.clear();
    delete m_menu;
    delete m_toolBar;
}

QWidget* CommandBand::widget() const {
    switch (m_kind) {
    case Kind::MenuBar:
        return m_menuBar;
    case Kind::Popup:
        return m_menu;
    case Kind::Toolbar:
        return m_toolBar;
    }
    return nullptr;
}

bool CommandBand::visible() const {
    switch (m_kind) {
    case Kind::MenuBar:
        return m_menuBar && !m_menuBar->isHidden();
    case Kind::Popup:
        return m_menu && m_menu->isVisible();
    case Kind::Toolbar:
        return m_toolBar && !m_toolBar->isHidden();
    }
    return false;
}

void CommandBand::setVisible(bool visible) {
    if (m_kind == Kind::Toolbar && m_toolBar)
        m_toolBar->setVisible(visible);
    else if (m_kind == Kind::MenuBar && m_menuBar)
        m_menuBar->setVisible(visible);
}

void CommandBand::onToggleView(bool checked) {
    if (!checked)
        m_bar.reportBandClose(*this);
    else
        setVisible(true);
    // The click has already flipped the action's check mark, so it is set back to the toolbar's
    // real state: if the receiver keeps the toolbar open, the tick returns. setChecked() does not
    // emit triggered, so this causes no second report.
    if (m_toolBar)
        m_toolBar->toggleViewAction()->setChecked(!m_toolBar->isHidden());
}

CommandTool& CommandBand::tool(int position) const {
    if (position < 0 || position >= toolCount())
        raiseNoSuchTool(m_name, QStringLiteral("at position %1").arg(position));
    return *m_tools[static_cast<size_t>(position)];
}

CommandTool& CommandBand::tool(const QString& idText) const {
    bool ok = false;
    // " 42 " finds ID 42, while "4x" or an empty text does not convert and raises just as an
    // unknown ID does.
    const qint32 id = idText.trimmed().toInt(&ok);
    CommandTool* found = ok ? findTool(id) : nullptr;
    if (!found)
        raiseNoSuchTool(m_name, QLatin1Char('"') + idText + QLatin1Char('"'));
    return *found;
}

CommandTool& CommandBand::toolById(qint32 id) const {
    CommandTool* found = findTool(id);
    if (!found)
        raiseNoSuchTool(m_name, QLatin1Char('"') + QString::number(id) + QLatin1Char('"'));
    return *found;
}

CommandTool* CommandBand::findTool(qint32 id) const {
    for (const auto& tool : m_tools) {
        if (tool->id() == id)
            return tool.get();
    }
    return nullptr;
}

// Tools are held by pointer, so the returned reference stays valid while the list grows, until
// this tool is removed. A repeated ID is accepted, but lookups by ID then find the earlier tool.
CommandTool& CommandBand::addTool(qint32 id, CommandTool::Kind kind) {
    m_tools.push_back(std::make_unique<CommandTool>(*this, id, kind));
    CommandTool& tool = *m_tools.back();
    toolWidgetCreated(tool);
    return tool;
}

void CommandBand::removeTool(int position) {
    tool(position); // raises for a position that holds no tool
    m_tools.erase(m_tools.begin() + position);
}

void CommandBand::removeAllTools() {
    m_tools.clear();
}

void CommandBand::popupMenu() {
    // exec() emits aboutToShow before the menu appears, so receivers of bandOpen can still change
    // the tools.
    if (m_menu)
        m_menu->exec(QCursor::pos());
}

void CommandBand::attach(CommandTool&, QAction* separator, QAction* action) {
    QWidget* w = widget();
    if (separator)
        w->addAction(separator);
    w->addAction(action);
}

// A toolbar makes a button (or shows the combo box) for each action; the button takes the
// tool's drop-down and caption style and reports the pointer entering and leaving it.
void CommandBand::toolWidgetCreated(CommandTool& tool) {
    if (m_kind != Kind::Toolbar || !m_toolBar || !tool.action())
        return;
    QWidget* w = m_toolBar->widgetForAction(tool.action());
    if (!w)
        return;
    // This method runs again whenever a tool's style or menu changes; installing the same filter
    // twice does not make Qt call it twice.
    w->installEventFilter(this);
    if (auto* button = qobject_cast<QToolButton*>(w)) {
        // With a menu, the arrow opens it and the rest of the button still clicks the tool.
        button->setPopupMode(tool.action()->menu() ? QToolButton::MenuButtonPopup
                                                   : QToolButton::DelayedPopup);
        button->setToolButtonStyle(tool.style() == CommandTool::Style::IconAndCaption
                                       ? Qt::ToolButtonTextBesideIcon
                                       : Qt::ToolButtonIconOnly);
    }
}

// Called from the tool's destructor, so the hover ends without a leave report that would hand
// receivers a dying tool.
void CommandBand::forgetTool(CommandTool& tool) {
    if (m_hovered == &tool)
        m_hovered = nullptr;
}

CommandTool* CommandBand::toolOfAction(QAction* action) const {
    if (!action)
        return nullptr;
    for (const auto& tool : m_tools) {
        if (tool->action() == action)
            return tool.get();
    }
    return nullptr;
}

CommandTool* CommandBand::toolOfWidget(QObject* widget) const {
    if (!m_toolBar)
        return nullptr;
    for (const auto& tool : m_tools) {
        if (tool->action() && m_toolBar->widgetForAction(tool->action()) == widget)
            return tool.get();
    }
    return nullptr;
}

void CommandBand::setHovered(CommandTool* tool) {
    if (tool == m_hovered)
        return;
    if (CommandTool* old = m_hovered) {
        // Cleared before the report, so that a receiver that leads back here does not cause a
        // second leave for the same tool.
        m_hovered = nullptr;
        m_bar.reportLeave(*old);
    }
    m_hovered = tool;
    if (tool)
        m_bar.reportHover(*tool);
}

// Enter matters for toolbar buttons alone, since menus and the menu bar tell of entered actions
// through their hovered signal. Events are observed and passed on, not consumed.
bool CommandBand::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Leave) {
        setHovered(nullptr);
    } else if (event->type() == QEvent::Enter && m_kind == Kind::Toolbar) {
        if (CommandTool* tool = toolOfWidget(watched))
            setHovered(tool);
    }
    return QObject::eventFilter(watched, event);
}

} // namespace Platform::Ui
