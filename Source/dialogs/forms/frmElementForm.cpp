/*
 * Edits the FORM element around the selection together with the project's record of that form. The
 * constructor builds the controls, then load finds the element, its record and its fields, and
 * Reset copies their values into the controls; Reset depends on what load has found. Commit goes
 * the other way, first into the element, then into the record, and last into the page explorer.
 * The chosen action decides which frame is shown, what has to be filled in and which attributes
 * and record values are written. Apart from that, the form can be saved as an entry of the user's
 * AutoForm list.
 */
#include "frmElementForm.h"

#include "AutoFormList.h"
#include "dialogs/common/DialogControls.h"
#include "dialogs/element/NameValueTarget.h"
#include "dialogs/element/frmNameValue.h"
#include "frmAutoForms.h"

#include "Platform/Html/Element.h"
#include "Platform/Html/ElementCollection.h"
#include "Platform/Html/HtmlEditor.h"
#include "Platform/Ui/ModalDialogs.h"
#include "Platform/Ui/TreeWidgetView.h"
#include "core/HelpTopics.h"
#include "cvProj/Field.h"
#include "cvProj/Fields.h"
#include "cvProj/HtmlForm.h"
#include "cvProj/HtmlForms.h"
#include "cvProj/Page.h"
#include "cvProj/Project.h"
#include "editor/PageDocuments.h"
#include "editor/PageExplorerElements.h"
#include "editor/SelectedElement.h"
#include "editor/frmDocument.h"
#include "project/ErrorTrap.h"
#include "project/ExplorerHost.h"
#include "project/MainWindowHost.h"
#include "project/ProgramObjects.h"
#include "project/ProjectItems.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

using Platform::Html::ElementPtr;
using TamselProject::GetCurrentPageKey;

namespace TamselDialogs {

namespace {

const QString kMailto = QStringLiteral("mailto:");

// The entry at index chosen is the preset. As the box is editable, its text can also be something
// that is not among the entries.
QComboBox* editableList(QWidget* parent, const QStringList& entries, int chosen) {
    auto* list = new QComboBox(parent);
    list->setEditable(true);
    list->addItems(entries);
    list->setCurrentIndex(chosen);
    return list;
}

// What the field list shows of one control of the form.
struct FieldRow {
    QString name;
    int icon = 0; // main window image; 0 for none
    // Decides the field's data type in writeRecord. It is the control's size, rows times columns
    // for a TEXTAREA, and a fixed 100 for option buttons and SELECT lists.
    int size = 0;
    // Stays false for tags other than INPUT, SELECT and TEXTAREA, and for submit and reset
    // buttons.
    bool listed = false;
};

// An INPUT without a name goes by its type in capitals, so an unnamed password box is listed as
// "PASSWORD". A SELECT or TEXTAREA without a name keeps the empty name, and fillFields leaves it
// out.
FieldRow rowOf(const QString& tag, const QString& type, const QString& name, int size, int rows, int cols) {
    FieldRow row;
    if (tag == QLatin1String("INPUT")) {
        const QString upper = type.toUpper();
        row.name = name.isEmpty() ? upper : name;
        row.listed = upper != QLatin1String("SUBMIT") && upper != QLatin1String("RESET");
        // Only the icon is set, so a check box keeps size 0.
        if (upper == QLatin1String("CHECKBOX"))
            row.icon = 31;
        else if (upper == QLatin1String("HIDDEN"))
            row = {row.name, 32, size, row.listed};
        else if (upper == QLatin1String("PASSWORD"))
            row = {row.name, 37, size, row.listed};
        else if (upper == QLatin1String("RADIO"))
            row = {row.name, 34, 100, row.listed};
        else if (upper == QLatin1String("TEXT") || upper == QLatin1String("FILE"))
            row = {row.name, 35, size, row.listed};
    } else if (tag == QLatin1String("SELECT")) {
        row = {name, 33, 100, true};
    } else if (tag == QLatin1String("TEXTAREA")) {
        // A box of 4 rows and 40 columns gives 160, one of 10 rows and 40 columns gives 400. The
        // first is written as a character field, the second, being over 255, as a text field.
        row = {name, 36, rows * cols, true};
    }
    return row;
}

// The value is 0 when the list is shorter than the index asks for or the entry is no number, so a
// control without the property needs no check by the caller.
int intOf(const QVariantList& values, int index) {
    return index < values.size() ? values.at(index).toInt() : 0;
}

QString textAt(const QVariantList& values, int index) {
    return index < values.size() ? values.at(index).toString() : QString();
}

} // namespace

frmElementForm::frmElementForm(QWidget* parent) : ElementDialog(parent) {
    setWindowTitle(QStringLiteral("Form Properties"));
    SetHelpContextID(TamselCore::HelpTopic::Form);

    auto* tabMain = new QTabWidget(this);
    auto* general = new QWidget(tabMain);
    tabMain->addTab(general, QStringLiteral("General"));
    txtFormName = new QLineEdit(general);
    txtFormName->setObjectName(QStringLiteral("txtFormName"));
    MakeIdentifierBox(txtFormName);
    cboAction = new QComboBox(general);
    cboAction->addItems({QStringLiteral("Send form contents via E-mail"),
                         QStringLiteral("Save form contents to database"),
                         QStringLiteral("Process form contents with script")});
    cmdAutoSave = new QPushButton(QStringLiteral("Save as AutoForm..."), general);
    // Push buttons in a QDialog are auto-default. Turned off here so that Enter stays with the
    // button that txtFormName_Change makes the default.
    cmdAutoSave->setAutoDefault(false);
    auto* top = new QFormLayout;
    auto* nameRow = new QHBoxLayout;
    nameRow->addWidget(txtFormName, 1);
    nameRow->addWidget(cmdAutoSave);
    auto* lblName = new QLabel(QStringLiteral("&Name:"), general);
    lblName->setBuddy(txtFormName);
    top->addRow(lblName, nameRow);
    top->addRow(QStringLiteral("&Action:"), cboAction);

    const char* const titles[] = {"E-mail Properties", "Database Properties", "Script Properties"};
    // The builders create the edit boxes, lists and check boxes that the connections below and
    // load and Reset use, so they have to run before those.
    QWidget* const contents[] = {buildEmailFrame(), buildDatabaseFrame(), buildScriptFrame()};
    auto* generalLayout = new QVBoxLayout(general);
    generalLayout->addLayout(top);
    // The index ties the three together: entry i of cboAction belongs to title i and content i,
    // and cboAction_Click shows frames by the same number.
    for (int i = 0; i < 3; ++i) {
        fraAction[i] = new QGroupBox(QString::fromLatin1(titles[i]), general);
        auto* frameLayout = new QVBoxLayout(fraAction[i]);
        contents[i]->setParent(fraAction[i]);
        frameLayout->addWidget(contents[i]);
        generalLayout->addWidget(fraAction[i]);
    }
    generalLayout->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabMain);
    layout->addLayout(makeButtonRow());
    // Nothing in it grows with the window: its size is its content's.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(cboAction, &QComboBox::currentIndexChanged, this, [this] { cboAction_Click(); });
    connect(txtFormName, &QLineEdit::textChanged, this, [this] { txtFormName_Change(); });
    connect(txtDatabaseName, &QLineEdit::textChanged, this, [this] { txtFormName_Change(); });
    // Offers the form's name as the database name once the user leaves the name box. A database
    // name that is already there is kept, so later changes of the form's name do not touch it.
    connect(txtFormName, &QLineEdit::editingFinished, this, [this] {
        if (txtDatabaseName->text().isEmpty())
            txtDatabaseName->setText(txtFormName->text());
    });
    connect(cmdAutoSave, &QPushButton::clicked, this, [this] { cmdAutoSave_Click(); });

    fitLargestFrame();
    // Has to come before Reset, which reads the element, the record and the rows of the field
    // list. Each of the two is trapped on its own, so an error in one does not keep the other from
    // running.
    TamselProject::trapErrors(QStringLiteral("ElementForm.Form_Load"), [this] { load(); });
    // Called directly because currentIndexChanged comes only with a change: when the action stays
    // at index 0, nothing else would hide the other two frames.
    cboAction_Click();
    txtFormName_Change();
    TamselProject::trapErrors(QStringLiteral("ElementForm.Reset"), [this] { Reset(); });
}

// The FORM at or before the selected element, the page's record of its name, and its fields.
void frmElementForm::load() {
    TamselEditor::frmDocument* page = TamselEditor::FindDocument(GetCurrentPageKey());
    // Without an open page or its editing control the form stays unset. Reset, Commit and
    // cmdAutoSave_Click each test for that and then do nothing to the page.
    if (page && page->docDHTMLEditor)
        m_form = TamselEditor::GetParentElement(*page->docDHTMLEditor, TamselEditor::SelectedElement(),
                                                QStringLiteral("FORM"));
    m_page = GetCurrentPageKey().isEmpty() ? nullptr : TamselProject::GetPage(GetCurrentPageKey());
    if (m_form && m_page) {
        const QString name = m_form->getAttribute(QStringLiteral("name")).value_or(QString());
        // The name is the only link between element and record. Case is ignored and the first
        // match is taken; without a match m_record stays empty, and Commit adds a new record.
        for (const auto& record : *m_page->HTMLForms())
            if (record->Name().compare(name, Qt::CaseInsensitive) == 0) {
                m_record = record;
                break;
            }
    }
    if (m_form)
        fillFields();
}

frmElementForm::~frmElementForm() = default;

// Every action frame takes the size of the largest, so that choosing an action does not resize
// the window.
void frmElementForm::fitLargestFrame() {
    // Width and height are taken separately: frames of 200 x 90 and 150 x 120 both get a minimum
    // of 200 x 120.
    QSize largest;
    for (QGroupBox* frame : fraAction)
        largest = largest.expandedTo(frame->sizeHint());
    for (QGroupBox* frame : fraAction)
        frame->setMinimumSize(largest);
}

QWidget* frmElementForm::buildEmailFrame() {
    auto* frame = new QWidget(this);
    auto* form = new QFormLayout(frame);
    txtEmailURL = new QLineEdit(frame);
    cboEmailEncoding = editableList(frame, {QStringLiteral("(none)"), QStringLiteral("text/plain")}, 1);
    form->addRow(QStringLiteral("&URL:"), txtEmailURL);
    form->addRow(QStringLiteral("E&ncoding Type:"), cboEmailEncoding);
    return frame;
}

// Builds the three tabs of the database action. The list of required fields is left empty here;
// fillFields adds its rows once the form is known.
QWidget* frmElementForm::buildDatabaseFrame() {
    tabDatabase = new QTabWidget(this);
    auto* general = new QWidget(tabDatabase);
    txtDatabaseName = new QLineEdit(general);
    txtDatabaseName->setObjectName(QStringLiteral("txtDatabaseName"));
    MakeIdentifierBox(txtDatabaseName);
    chkEchoData = new QCheckBox(QStringLiteral("&Echo form data when submitted"), general);
    chkDatestamp = new QCheckBox(QStringLiteral("&Datestamp form data"), general);
    auto* fraGeneral = new QGroupBox(QStringLiteral("Messages"), general);
    txtCompletedMsg = new QLineEdit(QStringLiteral("Thank you for completing the form."), fraGeneral);
    txtIncompleteMsg =
        new QLineEdit(QStringLiteral("The following fields are required and must be filled in."), fraGeneral);
    // Each box is made wide enough for its preset message, and the cursor is put at the front so
    // that the text shows from its beginning.
    for (QLineEdit* box : {txtCompletedMsg, txtIncompleteMsg}) {
        box->setMinimumWidth(box->fontMetrics().horizontalAdvance(box->text()) + 16);
        box->setCursorPosition(0);
    }
    auto* messages = new QFormLayout(fraGeneral);
    messages->addRow(QStringLiteral("&Completed:"), txtCompletedMsg);
    messages->addRow(QStringLiteral("&Incomplete:"), txtIncompleteMsg);
    auto* generalLayout = new QFormLayout(general);
    generalLayout->addRow(QStringLiteral("&Name:"), txtDatabaseName);
    generalLayout->addRow(chkEchoData);
    generalLayout->addRow(chkDatestamp);
    generalLayout->addRow(fraGeneral);
    tabDatabase->addTab(general, QStringLiteral("General"));

    auto* maintenance = new QWidget(tabDatabase);
    auto* maintenanceLayout = new QVBoxLayout(maintenance);
    chkQueryrecords = new QCheckBox(QStringLiteral("&Query records"), maintenance);
    chkAddRecords = new QCheckBox(QStringLiteral("&Add records"), maintenance);
    chkEditRecords = new QCheckBox(QStringLiteral("&Edit records"), maintenance);
    chkDeleteRecords = new QCheckBox(QStringLiteral("&Delete records"), maintenance);
    auto* note =
        new QLabel(QStringLiteral("Select the maintenance actions that you would like to perform on the "
                                  "database via a browser, once published to a Tamsel Server."),
                   maintenance);
    note->setWordWrap(true);
    maintenanceLayout->addWidget(note);
    for (QCheckBox* box : {chkQueryrecords, chkAddRecords, chkEditRecords, chkDeleteRecords})
        maintenanceLayout->addWidget(box);
    maintenanceLayout->addStretch(1);
    tabDatabase->addTab(maintenance, QStringLiteral("Maintenance"));

    auto* required = new QWidget(tabDatabase);
    auto* requiredLayout = new QVBoxLayout(required);
    auto* requiredNote =
        new QLabel(QStringLiteral("Check the the fields that are required to be completed in order "
                                  "to accept the form, and save it to  a database."),
                   required);
    requiredNote->setWordWrap(true);
    // Sorting is not turned on, so the rows keep the order of the controls in the form, and
    // writeRecord writes the fields in that order.
    lvwFields = new QTreeWidget(required);
    lvwFields->setObjectName(QStringLiteral("lvwFields"));
    lvwFields->setHeaderLabels({QStringLiteral("Fields")});
    lvwFields->setRootIsDecorated(false);
    lvwFields->setSelectionBehavior(QAbstractItemView::SelectRows);
    lvwFields->setEditTriggers(QAbstractItemView::NoEditTriggers);
    requiredLayout->addWidget(requiredNote);
    requiredLayout->addWidget(lvwFields, 1);
    tabDatabase->addTab(required, QStringLiteral("Required Fields"));

    // All options are on for a form that has no database record yet. For one that has, Reset puts
    // the stored values in their place.
    for (QCheckBox* box :
         {chkEchoData, chkDatestamp, chkQueryrecords, chkAddRecords, chkEditRecords, chkDeleteRecords})
        box->setChecked(true);
    return tabDatabase;
}

QWidget* frmElementForm::buildScriptFrame() {
    auto* frame = new QWidget(this);
    auto* form = new QFormLayout(frame);
    txtScriptAction = new QLineEdit(frame);
    // "Post" is the preset, as index 0 is chosen.
    cboScriptMethod = editableList(frame, {QStringLiteral("Post"), QStringLiteral("Get")}, 0);
    cboScriptEncoding = editableList(frame, {QStringLiteral("(none)"), QStringLiteral("text/plain")}, 1);
    form->addRow(QStringLiteral("&Action:"), txtScriptAction);
    form->addRow(QStringLiteral("&Method:"), cboScriptMethod);
    form->addRow(QStringLiteral("E&ncoding Type:"), cboScriptEncoding);
    return frame;
}

// One row per field of the form, in order; a name is listed once (the option buttons of a group
// are one field, also when another control stands between them), buttons and unnamed lists not.
void frmElementForm::fillFields() {
    // Each property is fetched for the whole collection at once, and index i means the same
    // control in every one of these lists. Should a list be shorter, textAt and intOf give an
    // empty text or 0.
    const auto controls =
        m_form->property(QStringLiteral("elements")).value<Platform::Html::ElementCollection>();
    const QVariantList names = controls.propertyOfEach(QStringLiteral("name"));
    const QVariantList types = controls.propertyOfEach(QStringLiteral("type"));
    const QVariantList sizes = controls.propertyOfEach(QStringLiteral("size"));
    const QVariantList rows = controls.propertyOfEach(QStringLiteral("rows"));
    const QVariantList cols = controls.propertyOfEach(QStringLiteral("cols"));
    QSet<QString> listed;
    for (int i = 0; i < controls.length(); ++i) {
        const FieldRow row = rowOf(controls.tagNameAt(i), textAt(types, i), textAt(names, i), intOf(sizes, i),
                                   intOf(rows, i), intOf(cols, i));
        // Names are compared in lower case, so "Color" and "color" make one row. The first control
        // of a name gives the row its spelling, size and icon.
        if (!row.listed || row.name.isEmpty() || listed.contains(row.name.toLower()))
            continue;
        listed.insert(row.name.toLower());
        auto* item = new QTreeWidgetItem(lvwFields, {row.name});
        item->setCheckState(0, Qt::Unchecked);
        // Kept with the row because writeRecord works from the rows alone and does not ask the
        // controls again.
        item->setData(0, SizeRole, row.size);
        item->setData(0, IconRole, row.icon);
        if (row.icon != 0)
            item->setIcon(0, TamselProject::mainWindowHost().MainWindowImage(row.icon));
    }
}

void frmElementForm::Reset() {
    if (!m_form)
        return;
    txtFormName->setText(m_form->getAttribute(QStringLiteral("name")).value_or(QString()));
    const QString act = m_form->getAttribute(QStringLiteral("action")).value_or(QString());
    // A form without a record keeps the presets; only its name is taken over.
    if (!m_record)
        return;
    switch (m_record->Action()) {
    case cvProj::HTMLFormActionConstants::cvEmail:
        cboAction->setCurrentIndex(0);
        // The box shows the address without "mailto:", in whatever case it was written;
        // writeElement puts the prefix back.
        txtEmailURL->setText(act.startsWith(kMailto, Qt::CaseInsensitive) ? act.mid(kMailto.size()) : act);
        break;
    case cvProj::HTMLFormActionConstants::cvDatabase: {
        // The change of index runs cboAction_Click, which shows the database frame and checks the
        // buttons again.
        cboAction->setCurrentIndex(1);
        txtDatabaseName->setText(m_record->DatabaseName());
        txtCompletedMsg->setText(m_record->CompletedMessage());
        txtIncompleteMsg->setText(m_record->IncompleteMessage());
        chkEchoData->setChecked(m_record->EchoData());
        chkDatestamp->setChecked(m_record->Datestamp());
        chkQueryrecords->setChecked(m_record->QueryRecords());
        chkAddRecords->setChecked(m_record->AddRecords());
        chkEditRecords->setChecked(m_record->EditRecords());
        chkDeleteRecords->setChecked(m_record->DeleteRecords());
        // Looks up the row of each stored field by name, ignoring case. A stored field without a
        // row, such as one whose control has since been removed from the form, is passed over; as
        // Commit rebuilds the fields from the rows, it is then gone from the record.
        for (const auto& field : *m_record->Fields())
            for (int i = 0; i < lvwFields->topLevelItemCount(); ++i) {
                QTreeWidgetItem* row = lvwFields->topLevelItem(i);
                if (row->text(0).compare(field->Name(), Qt::CaseInsensitive) == 0) {
                    row->setCheckState(0, field->Required() ? Qt::Checked : Qt::Unchecked);
                    // Leaves only the search through the rows; the next stored field follows.
                    break;
                }
            }
        break;
    }
    case cvProj::HTMLFormActionConstants::cvScript: {
        cboAction->setCurrentIndex(2);
        txtScriptAction->setText(act);
        // The box is editable, so a value that is not in its list is shown as it stands.
        cboScriptMethod->setCurrentText(m_form->getAttribute(QStringLiteral("method")).value_or(QString()));
        const QString encoding = m_form->getAttribute(QStringLiteral("enctype")).value_or(QString());
        // A form without the attribute leaves the preset entry chosen.
        if (!encoding.isEmpty())
            cboScriptEncoding->setCurrentText(encoding);
        break;
    }
    default:
        break;
    }
}

void frmElementForm::cboAction_Click() {
    for (int i = 0; i < 3; ++i)
        fraAction[i]->setVisible(i == cboAction->currentIndex());
    // The same names can be enough for one action and not for another, since only the database
    // action needs a database name.
    txtFormName_Change();
}

// Runs for both name boxes and after each change of action. The form's name is needed for every
// action, the database name only for index 1. While something is missing, the first button and the
// AutoForm button are off and the second button takes Enter.
void frmElementForm::txtFormName_Change() {
    const bool ok = !txtFormName->text().isEmpty() &&
                    (cboAction->currentIndex() != 1 || !txtDatabaseName->text().isEmpty());
    cmdOK[0]->setEnabled(ok);
    cmdOK[0]->setDefault(ok);
    cmdOK[1]->setDefault(!ok);
    cmdAutoSave->setEnabled(ok);
}

// An error while writing is logged and closes the dialog.
bool frmElementForm::Commit() {
    // Without a form or a page there is nothing to write, and the result is the same as after
    // writing.
    if (!m_form || !m_page)
        return true;
    TamselProject::trapErrors(QStringLiteral("ElementForm.cmdOK_Click"), [this] {
        // The element first: a form that is gone from the page leaves the record as it was.
        writeElement();
        // The record found by load is used again, so a renamed form keeps its record instead of
        // getting a second one. A new record is kept in m_record, so a further Commit writes to
        // that one too.
        const std::shared_ptr<cvProj::HtmlForm> record = m_record ? m_record : m_page->HTMLForms()->Add();
        m_record = record;
        writeRecord(*record);
        // Comes after both writes, so an error in either of them leaves this flag untouched.
        TamselProject::TheProject().setIsDirty(true);
        renameExplorerNode();
    });
    return true;
}

// The fields are removed for every action and built anew only for the database action, so a form
// switched to e-mail or script ends with none. The other database values of its record, such as
// the messages, stay as they were.
void frmElementForm::writeRecord(cvProj::HtmlForm& record) {
    record.setName(txtFormName->text());
    record.Fields()->RemoveAll();
    const int action = cboAction->currentIndex();
    record.setAction(action == 1   ? cvProj::HTMLFormActionConstants::cvDatabase
                     : action == 2 ? cvProj::HTMLFormActionConstants::cvScript
                                   : cvProj::HTMLFormActionConstants::cvEmail);
    // From here on only database settings follow.
    if (action != 1)
        return;
    record.setDatabaseName(txtDatabaseName->text());
    record.setDatestamp(chkDatestamp->isChecked());
    record.setEchoData(chkEchoData->isChecked());
    record.setQueryRecords(chkQueryrecords->isChecked());
    record.setAddRecords(chkAddRecords->isChecked());
    record.setEditRecords(chkEditRecords->isChecked());
    record.setDeleteRecords(chkDeleteRecords->isChecked());
    record.setCompletedMessage(txtCompletedMsg->text());
    record.setIncompleteMessage(txtIncompleteMsg->text());
    for (int i = 0; i < lvwFields->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* row = lvwFields->topLevelItem(i);
        const int size = row->data(0, SizeRole).toInt();
        const auto field = record.Fields()->Add();
        field->setName(row->text(0));
        // The type is chosen from the full size, before it is cut to 16 bits: 255 is still a
        // character field, 256 a text field.
        field->setDataType(size <= 255 ? cvProj::FieldDataTypeConstants::cvCharacter
                                       : cvProj::FieldDataTypeConstants::cvText);
        // The record keeps sizes in 16 bits.
        field->setSize(static_cast<qint16>(std::clamp(size, 0, 32767)));
        field->setRequired(row->checkState(0) == Qt::Checked);
    }
    // The date stamp is a field of its own behind those of the form. It has no control on the
    // page, so it comes from the check box and not from a row.
    if (chkDatestamp->isChecked()) {
        const auto stamp = record.Fields()->Add();
        stamp->setName(QStringLiteral("Updated"));
        stamp->setDataType(cvProj::FieldDataTypeConstants::cvDate);
    }
}

// Needs m_form to be set, which Commit has checked. The name is written for every action, the rest
// by the chosen one.
void frmElementForm::writeElement() {
    m_form->setAttribute(QStringLiteral("name"), txtFormName->text());
    switch (cboAction->currentIndex()) {
    case 0: {
        const QString address = txtEmailURL->text().trimmed();
        // An empty box leaves the action attribute as it was, rather than writing a bare
        // "mailto:".
        if (!address.isEmpty())
            m_form->setAttribute(QStringLiteral("action"), address.startsWith(kMailto, Qt::CaseInsensitive)
                                                               ? address
                                                               : kMailto + address);
        break;
    }
    case 1:
        // The folder in the address comes from the form's name: "Order" gives
        // "_form_Order/datasave.asp". A renamed form therefore gets a new address here as well.
        m_form->setAttribute(QStringLiteral("action"), QStringLiteral("_form_") +
                                                           txtFormName->text().trimmed() +
                                                           QStringLiteral("/datasave.asp"));
        m_form->setAttribute(QStringLiteral("method"), QStringLiteral("post"));
        break;
    default: {
        m_form->setAttribute(QStringLiteral("action"), txtScriptAction->text().trimmed());
        m_form->setAttribute(QStringLiteral("method"), cboScriptMethod->currentText());
        const QString encoding = cboScriptEncoding->currentText().trimmed();
        // Entry 0, "(none)", is a label of the list and no encoding, so it is not written as a
        // value.
        if (!encoding.isEmpty() && encoding != cboScriptEncoding->itemText(0))
            m_form->setAttribute(QStringLiteral("enctype"), encoding);
        break;
    }
    }
}

// Does nothing when there is no explorer or it is hidden.
void frmElementForm::renameExplorerNode() {
    QTreeWidget* explorer = TamselProject::explorerHost().PageExplorer();
    if (!explorer || !explorer->isVisible())
        return;
    // The nodes are found by the element's place in the page: source index 12 looks for the key
    // "E12". The index is asked for now, after the element was written.
    const QString key = QStringLiteral("E") + QString::number(m_form->sourceIndex());
    // Walks the nodes of all levels and stops at the first with the key; without one the tree
    // stays unchanged.
    for (QTreeWidgetItemIterator it(explorer); *it; ++it)
        if ((*it)->data(0, Platform::Ui::TreeWidgetView::KeyRole).toString() == key) {
            (*it)->setText(0, txtFormName->text());
            return;
        }
}

void frmElementForm::cmdAutoSave_Click() {
    if (!m_form)
        return;
    // Declared before the dialog, whose target writes to it through a reference, so that it
    // outlives the dialog.
    QString result;
    frmNameValue names(this);
    names.setWindowTitle(QStringLiteral("AutoForm Properties"));
    names.lblValue->setText(QStringLiteral("&Description:"));
    names.SetTag(QStringLiteral("9"));
    names.SetTarget(std::make_unique<TextSlotTarget>([&result](const QString& text) { result = text; }));
    names.txtName->setText(txtFormName->text());
    names.exec();
    // The target delivers name and description as one text with "|" between them. The first bar
    // splits it: "Order|A|B" gives the name "Order" and the description "A|B". If the dialog
    // delivered nothing, there is no bar and nothing is saved.
    const qsizetype bar = result.indexOf(QLatin1Char('|'));
    if (bar < 0)
        return;
    TamselProject::trapErrors(QStringLiteral("ElementForm.cmdAutoSave_Click"),
                              [&] { saveAutoForm(result.left(bar), result.mid(bar + 1)); });
}

// Appends the form as the page holds it to the user's Custom list, made from the shipped one
// when it is missing; a failure is named in a message.
void frmElementForm::saveAutoForm(const QString& name, const QString& description) {
    TamselEditor::frmDocument* page = TamselEditor::FindDocument(GetCurrentPageKey());
    // Taken from the page, so changes made in this dialog but not yet written by Commit are not in
    // the saved HTML.
    const QString outer = m_form->outerHTML();
    const AutoForm form{name, description,
                        page && page->docDHTMLEditor ? page->docDHTMLEditor->FilterSourceCode(outer) : outer};
    const QString path = frmAutoForms::UserCustomListPath();
    // ListPath gives the user's own file when it exists, and then both paths are the same and
    // nothing is copied.
    const QString shipped = frmAutoForms::ListPath(2);
    QString reason;
    // A failed copy sets the reason and so keeps Append from running. Otherwise Append would make
    // a user's list with just this one entry, and from then on ListPath would prefer it to the
    // shipped list. With no shipped list at all, the copy is left out and Append starts a new
    // file.
    if (!QFileInfo::exists(path) && shipped != path && QFileInfo::exists(shipped) &&
        !QFile::copy(shipped, path))
        reason = QStringLiteral("The Custom AutoForm list could not be copied from %1.")
                     .arg(QDir::toNativeSeparators(shipped));
    if (reason.isEmpty() && AutoFormList::Append(path, form, reason))
        return;
    Platform::Ui::msgBoxWithDetail(
        QStringLiteral("The AutoForm could not be saved to %1.").arg(QDir::toNativeSeparators(path)), reason,
        Platform::Ui::vbExclamation, windowTitle(), this);
}

} // namespace TamselDialogs
