/*
 * Builds and runs one dialog that inserts or edits a single form field: text box, scrolling text
 * box, check box, option button, list box or command button. Three panels serve the six kinds;
 * ShowFormItem stores the kind, shows its panel and writes default values, so it has to run before
 * FillFrom, which replaces those defaults with the values of an existing element. On OK, Commit
 * checks the name and builds the field's markup, then either inserts that markup at the cursor or
 * changes the selected element attribute by attribute. The kind in m_kind steers filling,
 * validation and writing alike, and without a kind nothing is written. The flag m_checking mutes
 * the reaction to check marks while code, not the user, changes the list rows.
 */
#include "frmElementFormItems.h"

#include "dialogs/common/DialogControls.h"
#include "dialogs/common/ElementAttributes.h"
#include "dialogs/common/HtmlValues.h"
#include "dialogs/common/UpDown.h"
#include "dialogs/element/NameValueTarget.h"
#include "dialogs/element/frmNameValue.h"

#include "Platform/Html/Document.h"
#include "Platform/Html/Element.h"
#include "Platform/Html/ElementCollection.h"
#include "Platform/Html/HtmlEditor.h"
#include "Platform/Ui/ModalDialogs.h"
#include "core/HelpTopics.h"
#include "core/ToolIds.h"
#include "editor/ElementInsertion.h"
#include "editor/PageDocuments.h"
#include "editor/SelectedElement.h"
#include "editor/frmDocument.h"
#include "project/ErrorTrap.h"
#include "project/ProjectItems.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

using Platform::Html::ElementPtr;
using TamselEditor::FindDocument;
using TamselEditor::GetDialogMode;
using TamselEditor::GetValidElement;
using TamselEditor::InsertHTMLAtCursor;
using TamselEditor::SelectedElement;
using TamselProject::GetCurrentPageKey;

namespace TamselDialogs {

namespace Tool = TamselCore::Tool;

namespace {

// The position in cboStyle is the link between what the user sees and the type that is written, so
// these two arrays and the list of types in fillInput must keep the same order. Index 2, for
// example, shows as Hidden, is written as hidden and is read back from HIDDEN.
const char* const kStyles[] = {"Normal", "Password", "Hidden", "File Selection"};
const char* const kTextTypes[] = {"text", "password", "hidden", "file"};

// In HTML the mere presence of such an attribute turns it on, whatever its value, so switching it
// off means removing it rather than setting it to false.
void setFlag(const ElementPtr& element, const char* name, bool on) {
    if (on)
        element->setAttribute(QString::fromLatin1(name), QString());
    else
        element->removeAttribute(QString::fromLatin1(name));
}

// Whether the element lies inside a FORM (or is one).
bool liesInForm(ElementPtr element) {
    // The climb ends at the root, where the parent is null, and the limit of 1000 steps stops it
    // even if the parent chain never ends. A null element skips the loop and counts as outside a
    // form.
    for (int depth = 0; element && depth < 1000; ++depth) {
        // The comparison is case-sensitive and expects the tag name in capitals, as do the tag
        // tests in FillFrom and rewriteField.
        if (element->tagName() == QLatin1String("FORM"))
            return true;
        element = element->parentElement();
    }
    return false;
}

} // namespace

frmElementFormItems::frmElementFormItems(QWidget* parent) : ElementDialog(parent) {
    auto* tabMain = new QTabWidget(this);
    auto* general = new QWidget(tabMain);
    tabMain->addTab(general, QStringLiteral("General"));

    lblName = new QLabel(QStringLiteral("&Name:"), general);
    txtName = new QLineEdit(general);
    txtName->setObjectName(QStringLiteral("txtName"));
    lblName->setBuddy(txtName);
    buildTextPanel();
    buildCheckboxPanel();
    buildListPanel();

    auto* nameRow = new QHBoxLayout;
    nameRow->addWidget(lblName);
    nameRow->addWidget(txtName, 1);
    auto* generalLayout = new QVBoxLayout(general);
    generalLayout->addLayout(nameRow);
    // The build methods above have filled fraFormElement, which this loop relies on. All panels
    // share one column and start hidden; showPanelOf later shows the one that fits the kind.
    for (QGroupBox* panel : fraFormElement) {
        panel->setParent(general);
        generalLayout->addWidget(panel);
        panel->hide();
    }
    generalLayout->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabMain);
    layout->addLayout(makeButtonRow());
    // The size follows the fields the kind of field shows; nothing grows with the window.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(txtName, &QLineEdit::textChanged, this, [this] { txtName_Change(); });
    MakeIdentifierBox(txtName);
    // No textChanged signal has come yet for the empty box, so this direct call gives the buttons
    // their first state: OK disabled until a name is typed.
    txtName_Change();
}

void frmElementFormItems::buildTextPanel() {
    auto* panel = new QGroupBox(this);
    fraFormElement[0] = panel;
    auto* grid = new QGridLayout(panel);
    lblText[0] = new QLabel(QStringLiteral("&Default:"), panel);
    txtTextDefault = new QLineEdit(panel);
    lblText[0]->setBuddy(txtTextDefault);
    grid->addWidget(lblText[0], 0, 0);
    grid->addWidget(txtTextDefault, 0, 1, 1, 3);
    // These captions are placeholders that showPanelOf replaces, because the two numbers mean
    // different things for the two kinds of text field. The labels sit one index above their
    // boxes: lblText[1] belongs to txtTextSize[0] and lblText[2] to txtTextSize[1].
    const char* const labels[] = {"Size 1", "Size 2"};
    for (int i = 0; i < 2; ++i) {
        lblText[i + 1] = new QLabel(QString::fromLatin1(labels[i]), panel);
        txtTextSize[i] = new QLineEdit(panel);
        MakeNumberBox(txtTextSize[i], 3);
        updTextSize[i] = new UpDown(txtTextSize[i], 1, 999, panel);
        lblText[i + 1]->setBuddy(txtTextSize[i]);
        grid->addWidget(lblText[i + 1], i + 1, 0);
        grid->addWidget(txtTextSize[i], i + 1, 1);
        grid->addWidget(updTextSize[i], i + 1, 2);
    }
    lblText[3] = new QLabel(QStringLiteral("characters"), panel);
    // Placed in row 1, beside the first size box, so it reads as the unit of the width. A
    // scrolling text box hides it.
    grid->addWidget(lblText[3], 1, 3);
    lblText[4] = new QLabel(QStringLiteral("&Style:"), panel);
    cboStyle = new QComboBox(panel);
    for (const char* style : kStyles)
        cboStyle->addItem(QString::fromLatin1(style));
    lblText[4]->setBuddy(cboStyle);
    grid->addWidget(lblText[4], 3, 0);
    grid->addWidget(cboStyle, 3, 1, 1, 3);
}

void frmElementFormItems::buildCheckboxPanel() {
    auto* panel = new QGroupBox(this);
    fraFormElement[1] = panel;
    auto* grid = new QGridLayout(panel);
    lblCheckbox[0] = new QLabel(QStringLiteral("&Value:"), panel);
    txtCheckboxValue = new QLineEdit(panel);
    lblCheckbox[0]->setBuddy(txtCheckboxValue);
    lblCheckbox[1] = new QLabel(QStringLiteral("label"), panel);
    grid->addWidget(lblCheckbox[0], 0, 0);
    grid->addWidget(txtCheckboxValue, 0, 1, 1, 2);
    grid->addWidget(lblCheckbox[1], 1, 0);
    // Also placeholders: the same pair of buttons becomes Checked and Not Checked, Selected and
    // Not Selected, or Submit and Reset. Index 0 is the positive or submit choice throughout,
    // which HTML, fillInput and rewriteField depend on.
    const char* const captions[] = {"on", "off"};
    for (int i = 0; i < 2; ++i) {
        optCheckbox[i] = new QRadioButton(QString::fromLatin1(captions[i]), panel);
        grid->addWidget(optCheckbox[i], 1, i + 1);
        // The clicked signal comes from the user's click and not from setChecked, so filling the
        // dialog from an element does not run optCheckbox_Click. Code that wants its effect has to
        // call it, as showPanelOf does for a command button.
        connect(optCheckbox[i], &QRadioButton::clicked, this, [this, i] { optCheckbox_Click(i); });
    }
}

void frmElementFormItems::buildListPanel() {
    auto* panel = new QGroupBox(this);
    fraFormElement[2] = panel;
    auto* grid = new QGridLayout(panel);
    auto* lblSelections = new QLabel(QStringLiteral("&Selections:"), panel);
    lvwListbox = new QTreeWidget(panel);
    lvwListbox->setObjectName(QStringLiteral("lvwListbox"));
    lvwListbox->setHeaderLabels({QStringLiteral("Name"), QStringLiteral("Value")});
    lvwListbox->setRootIsDecorated(false);
    lvwListbox->setSelectionBehavior(QAbstractItemView::SelectRows);
    lvwListbox->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lvwListbox->header()->setSectionResizeMode(QHeaderView::Stretch);
    lblSelections->setBuddy(lvwListbox);
    grid->addWidget(lblSelections, 0, 0, 1, 4);
    grid->addWidget(lvwListbox, 1, 0, 3, 3);
    const char* const captions[] = {"&Add...", "&Modify...", "&Remove"};
    for (int i = 0; i < 3; ++i) {
        cmdListbox[i] = new QPushButton(QString::fromLatin1(captions[i]), panel);
        cmdListbox[i]->setAutoDefault(false);
        grid->addWidget(cmdListbox[i], i + 1, 3);
        connect(cmdListbox[i], &QPushButton::clicked, this, [this, i] { cmdListbox_Click(i); });
    }
    auto* lblHeight = new QLabel(QStringLiteral("&Height:"), panel);
    txtListboxSize = new QLineEdit(panel);
    MakeNumberBox(txtListboxSize, 3);
    updListboxSize = new UpDown(txtListboxSize, 1, 999, panel);
    lblHeight->setBuddy(txtListboxSize);
    chkListboxMult = new QCheckBox(QStringLiteral("M&ultiple Selections"), panel);
    grid->addWidget(lblHeight, 4, 0);
    grid->addWidget(txtListboxSize, 4, 1);
    grid->addWidget(updListboxSize, 4, 2);
    grid->addWidget(new QLabel(QStringLiteral("item(s)"), panel), 4, 3);
    grid->addWidget(chkListboxMult, 5, 0, 1, 4);
    // Qt sends itemChanged for a changed text as well as for a changed check mark. The marks live
    // in column 0, and m_checking silences the signal while fillList or the name dialog writes
    // rows.
    connect(lvwListbox, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem*, int column) {
        if (column == 0 && !m_checking)
            lvwListbox_ItemCheck();
    });
    connect(lvwListbox, &QTreeWidget::itemClicked, this, [this] { updateListButtons(); });
    // A double click acts as Modify, index 1 of cmdListbox_Click.
    connect(lvwListbox, &QTreeWidget::itemDoubleClicked, this, [this] { cmdListbox_Click(1); });
}

// An empty kind leaves all panels hidden, and HTML then returns an empty string, so OK closes the
// dialog without writing. The kind must be stored before showPanelOf runs, because
// optCheckbox_Click, called from there, reads m_kind.
void frmElementFormItems::ShowFormItem(std::optional<TamselCore::ToolId> kind) {
    m_kind = kind;
    SetHelpContextID(kind ? TamselCore::HelpTopic::FormFieldOf(*kind) : 0);
    for (QGroupBox* panel : fraFormElement)
        panel->hide();
    if (kind)
        showPanelOf(*kind);
    // Every kind needs a name before OK: typing starts there.
    txtName->setFocus();
    // The panel just shown differs in height from the others, so the window is fitted again after
    // the change.
    adjustSize();
}

void frmElementFormItems::showPanelOf(TamselCore::ToolId kind) {
    switch (kind) {
    case Tool::InsertTextBox:
    case Tool::InsertScrollingTextBox: {
        // Both text kinds use panel 0 and the same two number boxes. The first is the width for
        // both; the second is the maximum length of a text box, starting at 50, or the number of
        // lines of a scrolling one, starting at 5.
        const bool text = kind == Tool::InsertTextBox;
        setWindowTitle(text ? QStringLiteral("Text Box Properties")
                            : QStringLiteral("Scrolling Text Box Properties"));
        lblText[1]->setText(QStringLiteral("&Width:"));
        lblText[2]->setText(text ? QStringLiteral("&Maximum:") : QStringLiteral("&Lines:"));
        lblText[3]->setVisible(text);
        txtTextSize[0]->setText(QStringLiteral("25"));
        txtTextSize[1]->setText(text ? QStringLiteral("50") : QStringLiteral("5"));
        // The style applies to a text box alone. For a scrolling text box it is reset and hidden,
        // and neither HTML nor rewriteField reads it for that kind.
        cboStyle->setCurrentIndex(0);
        lblText[4]->setVisible(text);
        cboStyle->setVisible(text);
        fraFormElement[0]->show();
        break;
    }
    case Tool::InsertCheckBox:
    case Tool::InsertOptionButton: {
        const bool check = kind == Tool::InsertCheckBox;
        setWindowTitle(check ? QStringLiteral("Checkbox Properties")
                             : QStringLiteral("Option Button Properties"));
        if (!check)
            lblName->setText(QStringLiteral("Group &Name:"));
        lblCheckbox[1]->setText(QStringLiteral("Initial State:"));
        optCheckbox[0]->setText(check ? QStringLiteral("&Checked") : QStringLiteral("&Selected"));
        optCheckbox[1]->setText(check ? QStringLiteral("N&ot Checked") : QStringLiteral("N&ot Selected"));
        // A new field starts unchecked. The two radio buttons share a parent, so checking one
        // clears the other.
        optCheckbox[1]->setChecked(true);
        fraFormElement[1]->show();
        break;
    }
    case Tool::InsertListBox:
        setWindowTitle(QStringLiteral("List Box Properties"));
        txtListboxSize->setText(QStringLiteral("1"));
        // fillList appends rows without clearing, so the list has to be emptied here before an
        // element is loaded.
        lvwListbox->clear();
        updateListButtons();
        fraFormElement[2]->show();
        break;
    case Tool::InsertCommandButton:
        setWindowTitle(QStringLiteral("Command Button Properties"));
        // A command button borrows the check box panel: the value box holds its caption and the
        // radio pair chooses between submit and reset.
        lblCheckbox[0]->setText(QStringLiteral("&Value/Label:"));
        lblCheckbox[1]->setText(QStringLiteral("Button Type:"));
        optCheckbox[0]->setText(QStringLiteral("&Submit"));
        optCheckbox[1]->setText(QStringLiteral("&Reset"));
        optCheckbox[0]->setChecked(true);
        // Puts the caption Submit into an empty value box, since setChecked does not send clicked.
        // When an existing button is edited, fillInput overwrites it with the button's own value.
        optCheckbox_Click(0);
        fraFormElement[1]->show();
        break;
    default:
        break;
    }
}

void frmElementFormItems::SetObjectName(const QString& name) {
    // Remembered so that ValidateFormItemName accepts the field's own name when it was not
    // changed; otherwise the search of the page would find the edited field itself and refuse it.
    m_startingName = name;
    txtName->setText(name);
}

void frmElementFormItems::txtName_Change() {
    const bool ok = !txtName->text().isEmpty();
    cmdOK[0]->setEnabled(ok);
    // The Enter key follows the state of the name box: it goes to OK once there is a name, and to
    // the second button while the box is empty.
    cmdOK[0]->setDefault(ok);
    cmdOK[1]->setDefault(!ok);
}

void frmElementFormItems::optCheckbox_Click(int index) {
    // A caption is supplied just when the box is empty, so text already there survives a change of
    // type. With an empty box, clicking index 0 gives Submit and index 1 gives Reset.
    if (m_kind == Tool::InsertCommandButton && txtCheckboxValue->text().isEmpty())
        txtCheckboxValue->setText(index == 0 ? QStringLiteral("Submit") : QStringLiteral("Reset"));
}

void frmElementFormItems::updateListButtons() {
    // The buttons depend on whether the list has rows, not on a selection; cmdListbox_Click does
    // the test for a selected row.
    const bool any = lvwListbox->topLevelItemCount() > 0;
    cmdListbox[1]->setEnabled(any);
    cmdListbox[2]->setEnabled(any);
}

void frmElementFormItems::cmdListbox_Click(int index) {
    QTreeWidgetItem* selected = lvwListbox->currentItem();
    // Qt's current item can be unselected, and it is null in an empty list, so both are tested.
    // Add, index 0, needs no row.
    if (index != 0 && (!selected || !selected->isSelected()))
        return;
    // A snapshot of the marks, needed because signals are muted while the name dialog is open.
    // Comparing it with the marks afterwards shows whether the multiple-selection box must be
    // worked out again.
    const QList<bool> before = checkMarks();
    if (index == 2) {
        if (Platform::Ui::msgBox(QStringLiteral("Are you sure you want to delete this selection?"),
                                 Platform::Ui::vbYesNo | Platform::Ui::vbQuestion |
                                     Platform::Ui::vbDefaultButton2,
                                 QStringLiteral("Remove Selection"), this) == Platform::Ui::vbYes) {
            // The mark is read before the row is deleted, because the pointer is invalid
            // afterwards. Deleting a row sends no itemChanged, so losing a ticked one has to be
            // passed on by hand.
            const bool ticked = selected->checkState(0) == Qt::Checked;
            delete selected;
            if (ticked)
                lvwListbox_ItemCheck();
        }
    } else {
        frmNameValue dialog(this);
        dialog.setWindowTitle(index == 0 ? QStringLiteral("Add Selection")
                                         : QStringLiteral("Modify Selection"));
        dialog.SetTag(index == 0 ? QStringLiteral("2") : QStringLiteral("3"));
        if (index == 1) {
            dialog.txtName->setText(selected->text(0));
            dialog.txtValue->setText(selected->text(1));
        }
        dialog.SetTarget(std::make_unique<ListViewTarget>(lvwListbox));
        // The name dialog works on the list through its target while exec runs. Muting the handler
        // lets its changes be judged once, as a whole, when the dialog has closed.
        m_checking = true;
        dialog.exec();
        m_checking = false;
        // The name dialog ticks a first option and clears a modified one: a check-mark change.
        const QList<bool> after = checkMarks();
        // After Add the lists differ in length, so the numbers of ticks are compared: going from
        // ticked, unticked to ticked, unticked, unticked keeps one tick and changes nothing.
        // Modify keeps the rows, so a tick that moved at an equal count is caught by comparing the
        // lists themselves.
        if (after.count(true) != before.count(true) || (index == 1 && after != before))
            lvwListbox_ItemCheck();
    }
    updateListButtons();
}

// One entry for each row, in row order, so two results can be compared position by position.
QList<bool> frmElementFormItems::checkMarks() const {
    QList<bool> marks;
    for (int i = 0; i < lvwListbox->topLevelItemCount(); ++i)
        marks << (lvwListbox->topLevelItem(i)->checkState(0) == Qt::Checked);
    return marks;
}

void frmElementFormItems::lvwListbox_ItemCheck() {
    // Two or more ticked options need a list that allows multiple selections, so the box is then
    // checked and locked. With none or one it is unlocked and cleared: going from two ticks to one
    // frees the box and unchecks it, even if the user had set it earlier.
    const qsizetype ticked = checkMarks().count(true);
    chkListboxMult->setEnabled(ticked <= 1);
    chkListboxMult->setChecked(ticked > 1);
}

bool frmElementFormItems::ValidateFormItemName() {
    // The tests run on the trimmed name, from cheap to costly: leading digit, the reserved word,
    // unchanged name, then the search of the page. The first two come before the unchanged-name
    // test, so an existing field whose name breaks them is refused as well.
    const QString name = txtName->text().trimmed();
    if (name.isEmpty())
        return true;
    const auto refuse = [this](const QString& message) {
        Platform::Ui::msgBox(message, Platform::Ui::vbExclamation, windowTitle(), this);
        return false;
    };
    if (name.at(0).isDigit())
        return refuse(QStringLiteral("Names must begin with a letter."));
    if (name.compare(QLatin1String("name"), Qt::CaseInsensitive) == 0)
        return refuse(QStringLiteral("The name of this item is invalid. Please enter a different name."));
    // The edited field is still on the page under this name, so its own name must be let through
    // before the search. A change of case alone also passes.
    if (name.compare(m_startingName, Qt::CaseInsensitive) == 0)
        return true;
    // Starts as false so that an error during the search, caught by trapErrors, lets the name pass
    // instead of trapping the user in the dialog.
    bool used = false;
    TamselProject::trapErrors(QStringLiteral("ElementFormItems.ValidateFormItemName"),
                              [&] { used = isUsedOnPage(name); });
    if (used)
        return refuse(
            QStringLiteral("The name '%1' is already being used on this page. Please enter a different name.")
                .arg(name));
    return true;
}

// Whether an INPUT of the current page has the name (case ignored); an option button does not
// count for another option button, since the buttons of a group share its name.
bool frmElementFormItems::isUsedOnPage(const QString& name) const {
    TamselEditor::frmDocument* page = FindDocument(GetCurrentPageKey());
    // Without an open document for the current page there is nothing to clash with, and the name
    // counts as free.
    const Platform::Html::DocumentPtr document = page ? page->docDHTMLEditor->DOM() : nullptr;
    if (!document)
        return false;
    const Platform::Html::ElementCollection inputs = document->all().tags(QStringLiteral("INPUT"));
    // The two lists are read side by side: entry i of each belongs to the same INPUT. The bounds
    // test on types below covers a shorter second list, whose missing entries count as not radio.
    const QVariantList names = inputs.propertyOfEach(QStringLiteral("name"));
    const QVariantList types = inputs.propertyOfEach(QStringLiteral("type"));
    for (int i = 0; i < names.size(); ++i) {
        if (names.at(i).toString().compare(name, Qt::CaseInsensitive) != 0)
            continue;
        const bool radio = i < types.size() &&
                           types.at(i).toString().compare(QLatin1String("radio"), Qt::CaseInsensitive) == 0;
        // Both sides must be option buttons for a shared name to be allowed. A new option button
        // named color may join another one named color, but a check box of that name still blocks
        // it.
        if (!(m_kind == Tool::InsertOptionButton && radio))
            return true;
    }
    return false;
}

QString frmElementFormItems::optionsHTML() const {
    QString html;
    // Serves both a new list, through HTML, and an existing one, through rewriteField. A ticked
    // row with the name Red and the value r becomes an option marked selected, with the value r
    // and the text Red; both texts go through the escaping helpers, as they are typed by the user.
    for (int i = 0; i < lvwListbox->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* row = lvwListbox->topLevelItem(i);
        html += QStringLiteral("<option") +
                (row->checkState(0) == Qt::Checked ? QStringLiteral(" selected") : QString()) +
                QStringLiteral(" value=") + QuotedAttributeValue(row->text(1)) + QLatin1Char('>') +
                EscapeHtmlText(row->text(0)) + QStringLiteral("</option>");
    }
    return html;
}

QString frmElementFormItems::HTML() const {
    const QString name = AttributePart(QStringLiteral("name"), txtName->text());
    // The meaning of the first radio button depends on the kind: checked or selected for the two
    // choice fields, submit for a command button.
    const bool first = optCheckbox[0]->isChecked();
    // An empty result is the sign for Commit that there is nothing to write.
    if (!m_kind)
        return QString();
    switch (*m_kind) {
    case Tool::InsertTextBox: {
        // A combo box with no choice reports index -1; the clamp turns that into 0, a plain text
        // field, and keeps the array access in range.
        const QString type = QString::fromLatin1(kTextTypes[std::clamp(cboStyle->currentIndex(), 0, 3)]);
        const QString value = txtTextDefault->text();
        return QStringLiteral("<input type=") + type + name +
               (value.isEmpty() ? QString() : QStringLiteral(" value=") + QuotedAttributeValue(value)) +
               AttributePart(QStringLiteral("size"), txtTextSize[0]->text()) +
               AttributePart(QStringLiteral("maxlength"), txtTextSize[1]->text()) + QLatin1Char('>');
    }
    case Tool::InsertScrollingTextBox:
        return QStringLiteral("<textarea") + name +
               AttributePart(QStringLiteral("cols"), txtTextSize[0]->text()) +
               AttributePart(QStringLiteral("rows"), txtTextSize[1]->text()) + QLatin1Char('>') +
               EscapeHtmlText(txtTextDefault->text()) + QStringLiteral("</textarea>");
    case Tool::InsertCheckBox:
    case Tool::InsertOptionButton:
        return QStringLiteral("<input type=") +
               (m_kind == Tool::InsertCheckBox ? QStringLiteral("checkbox") : QStringLiteral("radio")) +
               name + AttributePart(QStringLiteral("value"), txtCheckboxValue->text()) +
               (first ? QStringLiteral(" checked") : QString()) + QLatin1Char('>');
    case Tool::InsertListBox:
        return QStringLiteral("<select") + name +
               AttributePart(QStringLiteral("size"), txtListboxSize->text()) +
               (chkListboxMult->isChecked() ? QStringLiteral(" multiple") : QString()) + QLatin1Char('>') +
               optionsHTML() + QStringLiteral("</select>");
    // The value is written even when empty, because a browser gives a submit or reset button
    // without one a caption of its own.
    case Tool::InsertCommandButton:
        return QStringLiteral("<input type=") + (first ? QStringLiteral("submit") : QStringLiteral("reset")) +
               name + QStringLiteral(" value=") + QuotedAttributeValue(txtCheckboxValue->text()) +
               QLatin1Char('>');
    default:
        return QString();
    }
}

void frmElementFormItems::FillFrom(const ElementPtr& element) {
    // The element must not be null. The tag, not m_kind, picks the reader here, and whatever is
    // neither a list nor a scrolling text box is read as an INPUT.
    const QString tag = element->tagName();
    if (tag == QLatin1String("SELECT"))
        fillList(element);
    else if (tag == QLatin1String("TEXTAREA"))
        fillTextArea(element);
    else
        fillInput(element);
}

void frmElementFormItems::fillList(const ElementPtr& element) {
    // The name goes straight into the box, without SetObjectName. The search for used names looks
    // at INPUT elements alone, so a list does not collide with itself.
    txtName->setText(AttributeText(element, "name"));
    const auto options =
        element->property(QStringLiteral("options")).value<Platform::Html::ElementCollection>();
    // Each setCheckState would otherwise run lvwListbox_ItemCheck, which works out the
    // multiple-selection box from the marks; that box is to come from the element below.
    m_checking = true;
    for (const ElementPtr& option : options.toList()) {
        auto* row = new QTreeWidgetItem(lvwListbox);
        row->setText(0, option->innerText());
        // An option without a value attribute submits its text, so the text stands in as the
        // value.
        row->setText(1, option->getAttribute(QStringLiteral("value")).value_or(option->innerText()));
        row->setCheckState(0, option->getAttribute(QStringLiteral("selected")) ? Qt::Checked : Qt::Unchecked);
    }
    m_checking = false;
    txtListboxSize->setText(AttributeText(element, "size"));
    // Taken from the attribute, so a list that allows multiple selections but has one option
    // ticked keeps its setting. The lock still follows the marks: two or more ticks disable the
    // box.
    chkListboxMult->setChecked(element->getAttribute(QStringLiteral("multiple")).has_value());
    chkListboxMult->setEnabled(checkMarks().count(true) <= 1);
    updateListButtons();
}

void frmElementFormItems::fillTextArea(const ElementPtr& element) {
    txtName->setText(AttributeText(element, "name"));
    // The text of a TEXTAREA is not held in a value attribute; rewriteField writes it back through
    // this same property.
    txtTextDefault->setText(element->property(QStringLiteral("defaultValue")).toString());
    txtTextSize[0]->setText(AttributeText(element, "cols"));
    txtTextSize[1]->setText(AttributeText(element, "rows"));
}

void frmElementFormItems::fillInput(const ElementPtr& element) {
    // Uses SetObjectName, unlike the other two readers, because the page search covers INPUT
    // elements and would find this field under its own name.
    SetObjectName(AttributeText(element, "name"));
    const QString type = AttributeText(element, "type").toUpper();
    if (!m_kind)
        return;
    switch (*m_kind) {
    case Tool::InsertCommandButton:
        // Qt ignores unchecking the checked button of an exclusive pair, so for a reset button the
        // first call has no effect and the second, by checking Reset, clears Submit. Both calls
        // are needed.
        optCheckbox[0]->setChecked(type == QLatin1String("SUBMIT"));
        optCheckbox[1]->setChecked(type == QLatin1String("RESET"));
        txtCheckboxValue->setText(AttributeText(element, "value"));
        break;
    case Tool::InsertTextBox: {
        txtTextDefault->setText(AttributeText(element, "value"));
        txtTextSize[0]->setText(AttributeText(element, "size"));
        txtTextSize[1]->setText(AttributeText(element, "maxlength"));
        const QStringList types{QStringLiteral("TEXT"), QStringLiteral("PASSWORD"), QStringLiteral("HIDDEN"),
                                QStringLiteral("FILE")};
        // A type not in the list gives -1, raised to 0. A missing type therefore shows as Normal,
        // in line with HTML, where such a field is a text field, while PASSWORD gives 1.
        cboStyle->setCurrentIndex(static_cast<int>(std::max<qsizetype>(0, types.indexOf(type))));
        break;
    }
    case Tool::InsertCheckBox:
    case Tool::InsertOptionButton:
        txtCheckboxValue->setText(AttributeText(element, "value"));
        optCheckbox[element->getAttribute(QStringLiteral("checked")).has_value() ? 0 : 1]->setChecked(true);
        break;
    default:
        break;
    }
}

// An error while writing is logged and closes the dialog.
bool frmElementFormItems::Commit() {
    // Returning false after a refused name keeps the dialog open for a correction.
    if (!ValidateFormItemName())
        return false;
    // Built in both modes, though its text is used for inserting alone; when editing, it still
    // shows whether there is a kind to write.
    const QString html = HTML();
    if (GetCurrentPageKey().isEmpty() || html.isEmpty())
        return true;
    TamselProject::trapErrors(QStringLiteral("ElementFormItems.cmdOK_Click"), [&] {
        // Mode 1 inserts a new field. In other modes the selected element is changed in place, and
        // if no valid one is found the dialog closes without writing.
        if (GetDialogMode() == 1)
            insertField(html);
        else if (const ElementPtr element = GetValidElement(SelectedElement()))
            rewriteField(element);
    });
    return true;
}

void frmElementFormItems::insertField(const QString& html) {
    QString text = html;
    // A field outside a form is given one of its own, with a submit and a reset button after it.
    // With no selection liesInForm returns false, so the field is wrapped then too.
    if (!liesInForm(SelectedElement()))
        text = QStringLiteral("<FORM>") + html +
               QStringLiteral("<INPUT name=submit type=submit value=Submit>&nbsp;"
                              "<INPUT name=reset type=reset value=Reset></FORM>");
    InsertHTMLAtCursor(GetCurrentPageKey(), text);
}

// Sets what the dialog owns on the field and keeps everything else it carries.
void frmElementFormItems::rewriteField(const ElementPtr& element) {
    const QString tag = element->tagName();
    const QString name = txtName->text();
    const bool first = optCheckbox[0]->isChecked();
    // The kind and the tag must both match before a scrolling text box or a list is written, so
    // the values of one kind do not end up on an element of another.
    if (m_kind == Tool::InsertScrollingTextBox && tag == QLatin1String("TEXTAREA")) {
        SetOrRemoveAttribute(element, "name", name);
        SetOrRemoveAttribute(element, "cols", txtTextSize[0]->text());
        SetOrRemoveAttribute(element, "rows", txtTextSize[1]->text());
        element->setProperty(QStringLiteral("defaultValue"), txtTextDefault->text());
        return;
    }
    if (m_kind == Tool::InsertListBox && tag == QLatin1String("SELECT")) {
        SetOrRemoveAttribute(element, "name", name);
        SetOrRemoveAttribute(element, "size", txtListboxSize->text());
        setFlag(element, "multiple", chkListboxMult->isChecked());
        // The options are rebuilt from the rows, replacing the old content of the list; keeping
        // other attributes applies to the SELECT itself.
        element->setInnerHTML(optionsHTML());
        return;
    }
    // From here on just INPUT elements are handled; others are left untouched.
    if (tag != QLatin1String("INPUT"))
        return;
    SetOrRemoveAttribute(element, "name", name);
    if (!m_kind)
        return;
    switch (*m_kind) {
    case Tool::InsertTextBox:
        element->setAttribute(QStringLiteral("type"),
                              QString::fromLatin1(kTextTypes[std::clamp(cboStyle->currentIndex(), 0, 3)]));
        SetOrRemoveAttribute(element, "value", txtTextDefault->text());
        SetOrRemoveAttribute(element, "size", txtTextSize[0]->text());
        SetOrRemoveAttribute(element, "maxlength", txtTextSize[1]->text());
        break;
    case Tool::InsertCheckBox:
    case Tool::InsertOptionButton:
        element->setAttribute(QStringLiteral("type"), m_kind == Tool::InsertCheckBox
                                                          ? QStringLiteral("checkbox")
                                                          : QStringLiteral("radio"));
        SetOrRemoveAttribute(element, "value", txtCheckboxValue->text());
        // Changes the attribute that fillInput reads back, so reopening the dialog shows the same
        // initial state.
        setFlag(element, "checked", first);
        break;
    case Tool::InsertCommandButton:
        element->setAttribute(QStringLiteral("type"),
                              first ? QStringLiteral("submit") : QStringLiteral("reset"));
        // Set directly rather than through SetOrRemoveAttribute, so an empty caption stays as an
        // empty value, matching what HTML writes for a new button.
        element->setAttribute(QStringLiteral("value"), txtCheckboxValue->text());
        break;
    default:
        break;
    }
}

} // namespace TamselDialogs
