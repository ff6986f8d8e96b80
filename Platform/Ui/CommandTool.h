#pragma once

#include <QAction>
#include <QComboBox>
#include <QIcon>
#include <QKeySequence>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

namespace Platform::Ui {

class CommandBand;

// One tool of a band: a menu entry, a toolbar button or a toolbar combo box, known by its
// numeric ID. The same ID in two bands is two tools, each with its own state. A tool keeps
// its state itself and mirrors it onto the QAction that shows it; the program's commands
// reach the owner through the bar's signals, never through the action.
class CommandTool : public QObject {
    Q_OBJECT
public:
    enum class Kind { Button, DropDown, ComboBox };
    // Default: menu entries show caption (and picture), toolbar buttons their picture, or
    // their caption or tooltip when the picture is missing.
    enum class Style { Default, IconAndCaption };

    CommandTool(CommandBand& band, qint32 id, Kind kind);
    ~CommandTool() override;

    CommandBand& band() const { return m_band; }

    qint32 id() const { return m_id; }
    void setId(qint32 id) { m_id = id; }
    Kind kind() const { return m_kind; }

    QString caption() const { return m_caption; }
    void setCaption(const QString& caption);
    QString description() const { return m_description; }
    void setDescription(const QString& description) { m_description = description; }
    QString tag() const { return m_tag; }
    void setTag(const QString& tag) { m_tag = tag; }
    QString toolTip() const { return m_toolTip; }
    void setToolTip(const QString& toolTip);
    // The name of the pop-up band the tool opens; empty for a plain command.
    QString subBand() const { return m_subBand; }
    void setSubBand(const QString& name);
    QString category() const { return m_category; }
    void setCategory(const QString& category) { m_category = category; }

    bool enabled() const { return m_enabled; }
    void setEnabled(bool enabled);
    bool checked() const { return m_checked; }
    void setChecked(bool checked);
    bool visible() const { return m_visible; }
    void setVisible(bool visible);
    // A separator line stands before the tool.
    bool beginGroup() const { return m_beginGroup; }
    void setBeginGroup(bool beginGroup);

    QIcon picture() const { return m_picture; }
    void setPicture(const QIcon& picture);
    Style style() const { return m_style; }
    void setStyle(Style style);
    QKeySequence shortcut() const { return m_shortcut; }
    void setShortcut(const QKeySequence& shortcut);

    // Combo-box tools. Setting the text or the list from code raises no change event.
    QString text() const { return m_text; }
    void setText(const QString& text);
    QStringList items() const { return m_items; }
    void addItem(const QString& item);
    void clearItems();
    int listIndex() const;
    void setListIndex(int index);
    int comboWidth() const { return m_comboWidth; }
    void setComboWidth(int width);

    // The widgets that show the tool, for the band and for tests.
    QAction* action() const { return m_action; }
    QAction* separator() const { return m_separator; }
    QComboBox* comboBox() const { return m_combo; }

    // Internal to the bar: re-applies the sub-band's menu once the band exists.
    void resolveSubBand();

private:
    void updateText();
    void updateVisibility();
    void updateCheck();
    void onTriggered();
    void onComboActivated(int index);
    void onComboEdited();

    CommandBand& m_band;
    qint32 m_id;
    Kind m_kind;
    QString m_caption;
    QString m_description;
    QString m_tag;
    QString m_toolTip;
    QString m_subBand;
    QString m_category;
    bool m_enabled = true;
    bool m_checked = false;
    bool m_visible = true;
    bool m_beginGroup = false;
    QIcon m_picture;
    Style m_style = Style::Default;
    QKeySequence m_shortcut;
    QString m_text;
    QStringList m_items;
    int m_comboWidth = 0;
    bool m_settingCombo = false;

    QPointer<QAction> m_action;
    QPointer<QAction> m_separator;
    QPointer<QComboBox> m_combo;
};

} // namespace Platform::Ui
