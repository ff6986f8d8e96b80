/*
 * Keeps a tool's state in its own fields and mirrors it to a QAction or, for a combo box tool, to
 * an editable QComboBox inside a QWidgetAction. User input comes back through onTriggered(),
 * onComboActivated() and onComboEdited(), which bring the state in line before they report to the
 * bar. Changes the program makes to the combo box run under m_settingCombo, so they are not
 * reported as the user's.
 */
#include "CommandTool.h"

#include "CommandBand.h"
#include "CommandBar.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QToolBar>
#include <QWidgetAction>

namespace Platform::Ui {
namespace {

// "&Save && Exit" reads "Save & Exit" on a button that shows no access keys.
QString withoutAccessKeys(const QString& caption) {
    QString plain;
    plain.reserve(caption.size());
    for (qsizetype i = 0; i < caption.size(); ++i) {
        // A single '&' is dropped, also at the end, and a pair gives one: "&&&X" becomes "&X".
        if (caption[i] != QLatin1Char('&')) {
            plain += caption[i];
        } else if (i + 1 < caption.size() && caption[i + 1] == QLatin1Char('&')) {
            plain += QLatin1Char('&');
            ++i;
        }
    }
    return plain;
}

} // namespace

CommandTool::CommandTool(CommandBand& band, qint32 id, Kind kind) : m_band(band), m_id(id), m_kind(kind) {
    QWidget* owner = band.widget();
    if (kind == Kind::ComboBox) {
        auto* widgetAction = new QWidgetAction(owner);
        auto* combo = new QComboBox;
        combo->setEditable(true);
        // Typed text does not join the list, so the combo box keeps the same entries as m_items.
        combo->setInsertPolicy(QComboBox::NoInsert);
        combo->setFocusPolicy(Qt::ClickFocus);
        widgetAction->setDefaultWidget(combo);
        m_combo = combo;
        m_action = widgetAction;
        connect(combo, &QComboBox::activated, this, &CommandTool::onComboActivated);
        connect(combo->lineEdit(), &QLineEdit::returnPressed, this, &CommandTool::onComboEdited);
    } else {
        m_action = new QAction(owner);
        // Limits Qt's own shortcut handling to the focused widget that holds the action. In the
        // default window context Qt would fire the action itself, and the key would not reach
        // CommandBar::keyHook().
        m_action->setShortcutContext(Qt::WidgetShortcut);
        connect(m_action, &QAction::triggered, this, &CommandTool::onTriggered);
    }
    band.attach(*this, nullptr, m_action);
}

CommandTool::~CommandTool() {
    m_band.forgetTool(*this);
    delete m_separator;
    delete m_action;
}

void CommandTool::setCaption(const QString& caption) {
    m_caption = caption;
    updateText();
}

void CommandTool::setToolTip(const QString& toolTip) {
    m_toolTip = toolTip;
    updateText();
}

void CommandTool::updateText() {
    if (!m_action)
        return;
    m_action->setText(m_caption);
    // A toolbar button without its picture shows this text instead.
    const QString plain = withoutAccessKeys(m_caption);
    // Caption and tool tip stand in for each other: "&Open" without a tip gives the tip "Open",
    // and a tip without a caption becomes the button's text.
    m_action->setIconText(plain.isEmpty() ? m_toolTip : plain);
    m_action->setToolTip(m_toolTip.isEmpty() ? plain : m_toolTip);
}

void CommandTool::setSubBand(const QString& name) {
    m_subBand = name;
    resolveSubBand();
}

void CommandTool::resolveSubBand() {
    if (!m_action || m_kind == Kind::ComboBox)
        return;
    // A name with no band yet gives no menu; CommandBar::bandAdded() calls again once the band
    // exists. A band that is not a pop-up has no menu to give either.
    CommandBand* sub = m_subBand.isEmpty() ? nullptr : m_band.bar().findBand(m_subBand);
    QMenu* menu = sub ? sub->menu() : nullptr;
    if (m_action->menu() != menu) {
        m_action->setMenu(menu);
        m_band.toolWidgetCreated(*this);
    }
}

void CommandTool::setEnabled(bool enabled) {
    m_enabled = enabled;
    if (m_action)
        m_action->setEnabled(enabled);
}

void CommandTool::setChecked(bool checked) {
    m_checked = checked;
    updateCheck();
}

// Only a checked tool is checkable, so that unchecked menu entries show no empty box; a
// click never changes the mark, the program does.
void CommandTool::updateCheck() {
    if (!m_action || m_kind == Kind::ComboBox)
        return;
    if (m_checked) {
        m_action->setCheckable(true);
        m_action->setChecked(true);
    } else {
        // The mark is cleared while the action is still checkable, so none is left behind.
        m_action->setChecked(false);
        m_action->setCheckable(false);
    }
}

void CommandTool::setVisible(bool visible) {
    m_visible = visible;
    updateVisibility();
}

void CommandTool::setBeginGroup(bool beginGroup) {
    m_beginGroup = beginGroup;
    // The separator is made once, on first need, and from then on just shown or hidden.
    if (beginGroup && !m_separator && m_action) {
        m_separator = new QAction(m_band.widget());
        m_separator->setSeparator(true);
        m_band.widget()->insertAction(m_action, m_separator);
    }
    updateVisibility();
}

void CommandTool::updateVisibility() {
    if (m_action)
        m_action->setVisible(m_visible);
    // A hidden tool hides its separator too, so no stray line stays in the band.
    if (m_separator)
        m_separator->setVisible(m_visible && m_beginGroup);
}

void CommandTool::setPicture(const QIcon& picture) {
    m_picture = picture;
    if (m_action)
        m_action->setIcon(picture);
}

void CommandTool::setStyle(Style style) {
    m_style = style;
    m_band.toolWidgetCreated(*this);
}

void CommandTool::setShortcut(const QKeySequence& shortcut) {
    m_shortcut = shortcut;
    if (m_action && m_kind != Kind::ComboBox)
        m_action->setShortcut(shortcut);
}

void CommandTool::setText(const QString& text) {
    m_text = text;
    if (!m_combo)
        return;
    m_settingCombo = true;
    // This match ignores case and gives -1 for text outside the list. Selecting an entry
    // overwrites the edit field, so the exact text is put back after it: "arial" selects "Arial"
    // but still reads "arial". listIndex() compares exactly and returns -1 there.
    const int index = m_combo->findText(text, Qt::MatchFixedString);
    m_combo->setCurrentIndex(index);
    m_combo->setEditText(text);
    m_settingCombo = false;
}

void CommandTool::addItem(const QString& item) {
    m_items.append(item);
    if (!m_combo)
        return;
    m_settingCombo = true;
    m_combo->addItem(item);
    // The first entry added to an empty combo box becomes current and fills the edit field, so the
    // tool's own text is restored.
    m_combo->setEditText(m_text);
    m_settingCombo = false;
}

void CommandTool::clearItems() {
    m_items.clear();
    if (!m_combo)
        return;
    m_settingCombo = true;
    m_combo->clear();
    m_combo->setEditText(m_text);
    m_settingCombo = false;
}

int CommandTool::listIndex() const {
    return static_cast<int>(m_items.indexOf(m_text));
}

void CommandTool::setListIndex(int index) {
    // An index outside the list, such as 3 with three items, clears the text.
    setText(index >= 0 && index < m_items.size() ? m_items.at(index) : QString());
}

void CommandTool::setComboWidth(int width) {
    m_comboWidth = width;
    if (!m_combo)
        return;
    // The width is given in dialog units of an 8-point font; the arrow comes on top.
    const int charWidth = m_combo->fontMetrics().averageCharWidth();
    // Multiplying before dividing keeps the fraction: width 100 with 6-pixel characters and a font
    // height of 15 gives 120 + 15 + 8 = 143 pixels.
    m_combo->setFixedWidth(width * charWidth / 5 + m_combo->fontMetrics().height() + 8);
}

void CommandTool::onTriggered() {
    // Qt has already toggled a checkable action by now; the mark is restored before receivers hear
    // of the click.
    updateCheck();
    m_band.bar().reportClick(*this);
}

void CommandTool::onComboActivated(int index) {
    if (m_settingCombo || !m_combo)
        return;
    m_text = m_combo->itemText(index);
    m_band.bar().reportComboChange(*this);
}

void CommandTool::onComboEdited() {
    // Enter on text that is already the tool's value reports nothing, so a choice that
    // onComboActivated() reported is not repeated.
    if (m_settingCombo || !m_combo || m_combo->currentText() == m_text)
        return;
    m_text = m_combo->currentText();
    m_band.bar().reportComboChange(*this);
}

} // namespace Platform::Ui
