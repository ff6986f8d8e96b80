#pragma once

#include "CommandTool.h"

#include <QMenu>
#include <QMenuBar>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QToolBar>
#include <memory>
#include <vector>

namespace Platform::Ui {

class CommandBar;

// A band of the bar: the menu bar, a pop-up menu or a toolbar, known by its name, holding
// its tools in order.
class CommandBand : public QObject {
    Q_OBJECT
public:
    enum class Kind { MenuBar, Popup, Toolbar };

    CommandBand(CommandBar& bar, const QString& name, Kind kind, const QString& caption);
    ~CommandBand() override;

    CommandBar& bar() const { return m_bar; }
    QString name() const { return m_name; }
    Kind kind() const { return m_kind; }

    // Toolbars: shown or hidden (as asked, whether or not the window shows yet). The menu
    // bar is always shown; a pop-up menu shows only while it is open.
    bool visible() const;
    void setVisible(bool visible);

    int toolCount() const { return static_cast<int>(m_tools.size()); }
    // A tool by its 0-based position, by its ID written as decimal text, or by its ID; each
    // raises Platform::ComError when there is no such tool.
    CommandTool& tool(int position) const;
    CommandTool& tool(const QString& idText) const;
    CommandTool& toolById(qint32 id) const;
    // The first tool with that ID, or nullptr.
    CommandTool* findTool(qint32 id) const;
    // Appends a new tool and returns it.
    CommandTool& addTool(qint32 id, CommandTool::Kind kind = CommandTool::Kind::Button);
    // Removes the tool at a 0-based position (Platform::ComError when there is none).
    void removeTool(int position);
    void removeAllTools();

    // Opens a pop-up band at the pointer and returns when it has closed; a chosen tool
    // arrives as a click of the bar meanwhile.
    void popupMenu();

    QMenu* menu() const { return m_menu; }
    QToolBar* toolBar() const { return m_toolBar; }
    QMenuBar* menuBar() const { return m_menuBar; }
    // The widget the band's actions live in.
    QWidget* widget() const;

    // Internal to the tools: places a tool's separator and action in the band's widget.
    void attach(CommandTool& tool, QAction* separator, QAction* action);
    void toolWidgetCreated(CommandTool& tool);
    void forgetTool(CommandTool& tool);

private:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void setHovered(CommandTool* tool);
    CommandTool* toolOfAction(QAction* action) const;
    CommandTool* toolOfWidget(QObject* widget) const;
    void onToggleView(bool checked);

    CommandBar& m_bar;
    QString m_name;
    Kind m_kind;
    QPointer<QMenu> m_menu;
    QPointer<QToolBar> m_toolBar;
    QPointer<QMenuBar> m_menuBar;
    std::vector<std::unique_ptr<CommandTool>> m_tools;
    QPointer<CommandTool> m_hovered;
};

} // namespace Platform::Ui
