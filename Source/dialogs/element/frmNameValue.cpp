/*
 * Asks for a name and, in some modes, a value, and passes the entry on according to a mode number
 * kept as text in the tag. The mode decides which characters are accepted, whether a value is
 * needed and what OK does. OK goes through writeEntry, which refuses duplicates in some modes and
 * then either inserts a bookmark into the current page or calls the NameValueTarget. The tag and
 * the target have to be set before the user confirms, since a dialog without a tag works as mode 0
 * and one without a target stores nothing.
 */
#include "frmNameValue.h"

#include "dialogs/common/HtmlValues.h"

#include "NameValueTarget.h"
#include "Platform/Html/Document.h"
#include "Platform/Html/Element.h"
#include "Platform/Html/HtmlEditor.h"
#include "Platform/Html/Selection.h"
#include "Platform/Html/TextRange.h"
#include "Platform/Ui/HelpKey.h"
#include "Platform/Ui/ModalDialogs.h"
#include "core/FieldChecks.h"
#include "editor/EditorHost.h"
#include "editor/ElementInsertion.h"
#include "editor/PageDocuments.h"
#include "editor/frmDocument.h"
#include "project/ErrorTrap.h"
#include "project/ProjectItems.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using Platform::Ui::msgBox;
using TamselEditor::editorHost;
using TamselEditor::FindDocument;
using TamselEditor::InsertHTMLAtCursor;
using TamselProject::GetCurrentPageKey;
using TamselProject::trapErrors;

namespace TamselDialogs {

namespace {

// The ranges are written out because QChar's own letter test would also accept accented and
// non-Latin letters.
bool isIdentifierChar(QChar c) {
    const char16_t u = c.unicode();
    return (u >= u'0' && u <= u'9') || (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z') || u == u'-' ||
           u == u'_';
}

// Modes 10 and 13 take any character here, the second because cmdOK_Click checks the whole text as
// an e-mail address. Modes 0 and 1 add the blank to the common set.
bool nameAccepts(QChar c, int mode) {
    if (mode == 10 || mode == 13)
        return true;
    if ((mode == 0 || mode == 1) && c == QLatin1Char(' '))
        return true;
    return isIdentifierChar(c);
}

bool valueAccepts(QChar c, int mode) {
    if (mode >= 4 && mode <= 7)
        return c != QLatin1Char('"') && c != QLatin1Char('\'');
    // The AutoForm list file separates name and description with "|".
    if (mode == 9)
        return c != QLatin1Char('|');
    return true;
}

// Why nameAccepts and valueAccepts refuse a character, as the user reads it.
QString nameRule(int mode) {
    const QString letters = QStringLiteral("letters A to Z, digits, \"-\" and \"_\"");
    if (mode == 0 || mode == 1)
        return QStringLiteral("a variable's name holds only ") + letters + QStringLiteral(" and blanks.");
    if (mode == 8)
        return QStringLiteral("a bookmark's name, used in links to it, holds only ") + letters +
               QLatin1Char('.');
    if (mode >= 4 && mode <= 7)
        return QStringLiteral("a META name holds only ") + letters + QLatin1Char('.');
    return QStringLiteral("this name holds only ") + letters + QLatin1Char('.');
}

QString valueRule(int mode) {
    if (mode >= 4 && mode <= 7)
        return QStringLiteral("a META value is written between quotes, so it cannot hold one.");
    return QStringLiteral("the list file uses \"|\" to separate a name from its description.");
}

bool isMetaTagMode(int mode) {
    return mode >= 4 && mode <= 7;
}

// These modes append a new entry, while their counterparts 1, 3, 5, 7 and 12 change the selected
// one. isDuplicate relies on the difference as well.
bool addsEntry(int mode) {
    return mode == 0 || mode == 2 || mode == 4 || mode == 6 || mode == 11;
}

} // namespace

frmNameValue::frmNameValue(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Name/Value"));
    lblName = new QLabel(QStringLiteral("&Name:"), this);
    txtName = new QLineEdit(this);
    txtName->setObjectName(QStringLiteral("txtName"));
    txtName->setMaxLength(25);
    lblValue = new QLabel(QStringLiteral("&Value:"), this);
    lblValue->setObjectName(QStringLiteral("lblValue"));
    txtValue = new QLineEdit(this);
    txtValue->setObjectName(QStringLiteral("txtValue"));
    txtValue->setMaxLength(100);
    lblName->setBuddy(txtName);
    lblValue->setBuddy(txtValue);
    cmdOK[0] = new QPushButton(QStringLiteral("OK"), this);
    cmdOK[1] = new QPushButton(QStringLiteral("Cancel"), this);
    for (int i = 0; i < 2; ++i) {
        cmdOK[i]->setObjectName(QStringLiteral("cmdOK_%1").arg(i));
        connect(cmdOK[i], &QPushButton::clicked, this, [this, i] { cmdOK_Click(i); });
    }

    auto* fields = new QGridLayout;
    fields->addWidget(lblName, 0, 0);
    fields->addWidget(txtName, 0, 1);
    fields->addWidget(lblValue, 1, 0);
    fields->addWidget(txtValue, 1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK[0]);
    buttons->addWidget(cmdOK[1]);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    txtName->setMinimumWidth(fontMetrics().averageCharWidth() * 36);

    connect(txtName, &QLineEdit::textChanged, this, [this] { txtName_Change(); });
    connect(txtValue, &QLineEdit::textChanged, this, [this] { txtName_Change(); });
    // The mode is read inside the lambdas at the time of use, because SetTag is called after
    // construction; a mode captured here would stay 0.
    TamselCore::RefuseTypedCharacters(
        txtName, [this](QChar c) { return nameAccepts(c, mode()); }, [this] { return nameRule(mode()); });
    TamselCore::RefuseTypedCharacters(
        txtValue, [this](QChar c) { return valueAccepts(c, mode()); }, [this] { return valueRule(mode()); });
    txtName_Change();
    Platform::Ui::SetHelpKey(this, [this] { editorHost().ShowHelp(HelpTopic()); });
}

frmNameValue::~frmNameValue() = default;

qint16 frmNameValue::HelpTopic() const {
    return mode() == 8 ? TamselCore::HelpTopic::Bookmark : HelpContextID;
}

// The buttons are checked again because the mode decides whether an empty value is allowed: with a
// name alone, OK is disabled in mode 0 and enabled in mode 10.
void frmNameValue::SetTag(const QString& mode) {
    m_tag = mode;
    txtName_Change();
}

void frmNameValue::SetTarget(std::unique_ptr<NameValueTarget> target) {
    m_target = std::move(target);
}

void frmNameValue::HideValueUI() {
    lblValue->hide();
    txtValue->hide();
    adjustSize();
}

// The slot writes into the local variable, and only OK reaches it, so Cancel returns an empty
// string. The dialog is modal and ends before the function does, which keeps the captured
// reference valid.
QString frmNameValue::AskFolderName(QWidget* owner, const QString& caption, const QString& name) {
    frmNameValue dialog(owner);
    dialog.setWindowTitle(caption);
    dialog.SetTag(QStringLiteral("10"));
    dialog.HideValueUI();
    // A server name may be longer than the names of the other modes; it is never cut.
    dialog.txtName->setMaxLength(255);
    dialog.txtName->setText(name);
    dialog.txtName->selectAll();
    QString typed;
    dialog.SetTarget(std::make_unique<TextSlotTarget>([&typed](const QString& text) { typed = text; }));
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.exec();
    return typed;
}

// An empty or non-numeric tag converts to 0, so a new dialog behaves as mode 0 until SetTag is
// called.
int frmNameValue::mode() const {
    return m_tag.trimmed().toInt();
}

// Modes 0 to 7 and 9 need a value; mode 8 and those from 10 upwards get by with the name alone.
bool frmNameValue::needsValue() const {
    const int m = mode();
    return m <= 7 || m == 9;
}

void frmNameValue::txtName_Change() {
    const bool ok = !txtName->text().isEmpty() && (!needsValue() || !txtValue->text().isEmpty());
    cmdOK[0]->setEnabled(ok);
    cmdOK[0]->setDefault(ok);
    cmdOK[1]->setDefault(!ok);
}

// When the name is already filled in, the value is what remains to be edited, so it gets the
// focus, unless HideValueUI has removed it.
void frmNameValue::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!txtName->text().isEmpty() && !txtValue->isHidden())
        txtValue->setFocus();
    else if (!txtName->isHidden())
        txtName->setFocus();
}

void frmNameValue::cmdOK_Click(int index) {
    if (index != 0) {
        // The mark tells the target of a META entry that the user cancelled; writeEntry sets it
        // back to empty after a successful OK.
        if (isMetaTagMode(mode()) && m_target)
            m_target->SetMark(QStringLiteral("Cancelled"));
        reject();
        return;
    }
    // A notification goes to the address as typed: only an e-mail address is taken.
    if (mode() == 13 &&
        !TamselCore::CheckEmailField(txtName, QStringLiteral("E-mail Address"), windowTitle(), this, false))
        return;
    // Only a duplicate refused in writeEntry makes this false and keeps the dialog open for
    // another name.
    bool written = true;
    trapErrors(QStringLiteral("NameValue.cmdOK_Click"),
               [&] { written = writeEntry(txtName->text().trimmed()); });
    if (written)
        accept();
}

// Names are compared without regard to letter case. With "Color" selected, mode 1 may rename it to
// "color", whereas mode 0 refuses "color" because it would be a second entry.
bool frmNameValue::isDuplicate(const QString& name) const {
    const QStringList names = m_target ? m_target->EntryNames() : QStringList();
    // A missing target also ends here, since its list is empty, so m_target can be used without a
    // test below.
    if (names.isEmpty())
        return false;
    const int selected = m_target->SelectedIndex();
    // A modified entry may keep its own name in another letter case; with no entry selected
    // every entry counts.
    if (!addsEntry(mode()) && selected >= 0 && selected < names.size() &&
        name.toLower() == names.at(selected).toLower())
        return false;
    for (const QString& entry : names)
        if (entry.trimmed().toLower() == name.toLower())
            return true;
    return false;
}

void frmNameValue::refuseDuplicate() {
    const QString invalid = QStringLiteral("Invalid name.\n\n");
    if (mode() <= 1)
        msgBox(invalid +
                   QStringLiteral("A variable with this name already exists. Please use a different name."),
               Platform::Ui::vbExclamation | Platform::Ui::vbOKOnly, QStringLiteral("Variable"), this);
    else
        msgBox(invalid + QStringLiteral("A ") + windowTitle() +
                   QStringLiteral(" with this name already exists. Please enter a different one."),
               Platform::Ui::vbExclamation | Platform::Ui::vbOKOnly, windowTitle(), this);
}

// The name arrives trimmed and the value is trimmed for the entry. The result is false only for a
// duplicate; a missing target still counts as done.
bool frmNameValue::writeEntry(const QString& name) {
    const int m = mode();
    const bool checked = m == 0 || m == 1 || isMetaTagMode(m);
    if (checked && isDuplicate(name)) {
        refuseDuplicate();
        return false;
    }
    NameValueEntry entry{name, txtValue->text().trimmed(), std::nullopt, std::nullopt};
    if (m == 0 || m == 1)
        entry.icon = 20;
    else if (isMetaTagMode(m))
        entry.icon = 15;
    else if (m == 2 || m == 3)
        entry.checked = m == 2 && m_target && m_target->EntryNames().isEmpty();

    // This comes before the target test because a bookmark goes into the page itself and needs no
    // target.
    if (m == 8) {
        insertBookmark(name);
        return true;
    }
    if (!m_target)
        return true;
    // Modes 9 and 10 hand over the text as typed, untrimmed: "a.htm" and "Home" give "a.htm|Home".
    // The order of the tests matters, as the last one takes every mode up to 12 that the earlier
    // ones left, which are the modes that change the selected entry.
    if (m == 9)
        m_target->SetResult(txtName->text() + QLatin1Char('|') + txtValue->text());
    else if (m == 10)
        m_target->SetResult(txtName->text());
    else if (m == 13 || addsEntry(m))
        m_target->AddEntry(entry);
    else if (m <= 12)
        m_target->ChangeSelected(entry);
    if (isMetaTagMode(m))
        m_target->SetMark(QString());
    return true;
}

namespace {

// Whether the element is a link (an A element with an address) or lies inside one.
bool insideLink(Platform::Html::ElementPtr element) {
    // Walks from the element up through its parents until none is left; a null element gives
    // false. The href only has to be present, so an empty one counts too, while an anchor that has
    // just a name does not.
    for (; element; element = element->parentElement())
        if (element->tagName().compare(QLatin1String("A"), Qt::CaseInsensitive) == 0 &&
            element->getAttribute(QStringLiteral("href")))
            return true;
    return false;
}

} // namespace

// Works only on selected text in the open window of the current page; without a page, a window or
// a text selection it returns and changes nothing.
void frmNameValue::insertBookmark(const QString& name) {
    const QString key = GetCurrentPageKey();
    TamselEditor::frmDocument* window = key.isEmpty() ? nullptr : FindDocument(key);
    if (!window)
        return;
    window->docDHTMLEditor->waitWhileBusy();
    const Platform::Html::DocumentPtr document = window->docDHTMLEditor->DOM();
    const Platform::Html::SelectionPtr selection = document ? document->selection() : nullptr;
    if (!selection || selection->type().compare(QLatin1String("Text"), Qt::CaseInsensitive) != 0)
        return;
    // createRange can return another kind of range than text, for which the cast gives null.
    const auto range = std::dynamic_pointer_cast<Platform::Html::TextRange>(selection->createRange());
    if (!range)
        return;
    const QString anchor =
        QStringLiteral("<A") + AttributePart(QStringLiteral("name"), name) + QLatin1Char('>');
    // No link holds another: the text of a link keeps its link, and the bookmark goes where the
    // selection begins, as an anchor of its own.
    if (insideLink(range->parentElement())) {
        // Collapsing to the start and selecting the empty range turns it into the cursor, so the
        // insertion replaces none of the link's text.
        range->collapse(true);
        range->select();
        InsertHTMLAtCursor(key, anchor + QStringLiteral("</A>"));
        return;
    }
    // The new anchor replaces the selection and carries its text. That text is plain characters,
    // so "a < b" has to be escaped before it goes back as HTML.
    InsertHTMLAtCursor(key, anchor + EscapeHtmlText(range->text()) + QStringLiteral("</A>"));
}

} // namespace TamselDialogs
