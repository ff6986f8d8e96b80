/*
 * A picker that inserts special characters into the current page, one at a time. Two constant
 * tables feed a single list; changing the tab empties the list and refills it from the other
 * table. Column 0 holds the decoded character itself, and insertion takes its text from there, so
 * the page receives what the list shows. The button and a double click share one insertion path,
 * and closing the dialog hands the focus back to the page.
 */
#include "frmCharacter.h"

#include "dialogs/common/HtmlValues.h"

#include "editor/ElementInsertion.h"
#include "editor/PageDocuments.h"
#include "project/ProjectItems.h"

#include "FunctionLibrary/TextFunctions.h"
#include "core/HelpTopics.h"

#include <QHeaderView>
#include <QPushButton>
#include <QTabBar>
#include <QTreeWidget>
#include <QVBoxLayout>

using TamselEditor::InsertHTMLAtCursor;
using TamselProject::GetCurrentPageKey;

namespace TamselDialogs {

namespace {

struct CharacterRow {
    int code;
    const char* description;
};

// The codes are Windows-1252 bytes, not Unicode code points: 153 is the trademark sign there but a
// control character in Unicode, so they have to go through addRow's decoding. The rows appear in
// the list in this order.
constexpr CharacterRow kSymbols[] = {
    {161, "Inverted Exclamation Mark"},
    {191, "Inverted Question Mark"},
    {162, "Cents"},
    {163, "Pound Sterling"},
    {164, "General Currency"},
    {165, "Yen"},
    {182, "Paragraph"},
    {167, "Section"},
    {169, "Copyright"},
    {153, "Trademark"},
    {174, "Registered Trademark"},
    {170, "Feminine Ordinal"},
    {186, "Masculine Ordinal"},
    {171, "Left Angle Quote"},
    {187, "Right Angle Quote"},
    {181, "Micro"},
    {176, "Degree"},
    {183, "Middle Dot"},
    {60, "Less Than"},
    {215, "Multiply"},
    {247, "Divide"},
    {177, "Plus or Minus"},
    {185, "Superscript 1"},
    {178, "Superscript 2"},
    {179, "Superscript 3"},
    {188, "One-Fourth"},
    {189, "One-Half"},
    {190, "Three-Fourths"},
    {166, "Broken Vertical Line (Pipe)"},
};

// Codes 192 to 255 in order, without 215 and 247 (they are symbols).
constexpr CharacterRow kCharacters[] = {
    {192, "A grave"},         {193, "A acute"},         {194, "A circumflex"},   {195, "A tilde"},
    {196, "A umlaut"},        {197, "A ring"},          {198, "AE dipthong"},    {199, "C cedilla"},
    {200, "E grave"},         {201, "E acute"},         {202, "E circumflex"},   {203, "E umlaut"},
    {204, "I grave"},         {205, "I acute"},         {206, "I circumflex"},   {207, "I umlaut"},
    {208, "Eth Icelandic"},   {209, "N tilde"},         {210, "O grave"},        {211, "O acute"},
    {212, "O circumflex"},    {213, "O tilde"},         {214, "O umlaut"},       {216, "O slash"},
    {217, "U grave"},         {218, "U acute"},         {219, "U circumflex"},   {220, "U umlaut"},
    {221, "Y acute"},         {222, "THORN Icelandic"}, {223, "Sharp s German"}, {224, "a grave"},
    {225, "a acute"},         {226, "a circumflex"},    {227, "a tilde"},        {228, "a umlaut"},
    {229, "a ring"},          {230, "ae dipthong"},     {231, "c cedilla"},      {232, "e grave"},
    {233, "e acute"},         {234, "e circumflex"},    {235, "e umlaut"},       {236, "i grave"},
    {237, "i acute"},         {238, "i circumflex"},    {239, "i umlaut"},       {240, "eth Icelandic"},
    {241, "n tilde"},         {242, "o grave"},         {243, "o acute"},        {244, "o circumflex"},
    {245, "o tilde"},         {246, "o umlaut"},        {248, "o slash"},        {249, "u grave"},
    {250, "u acute"},         {251, "u circumflex"},    {252, "u umlaut"},       {253, "y acute"},
    {254, "thorn Icelandic"}, {255, "y umlaut"},
};

} // namespace

frmCharacter::frmCharacter(QWidget* parent) : ElementDialog(parent) {
    setWindowTitle(QStringLiteral("Special Characters"));
    SetHelpContextID(TamselCore::HelpTopic::SpecialCharacters);
    tabsMain = new QTabBar(this);
    tabsMain->addTab(QStringLiteral("Symbols"));
    tabsMain->addTab(QStringLiteral("Characters"));
    lvwCharacters = new QTreeWidget(this);
    lvwCharacters->setRootIsDecorated(false);
    lvwCharacters->setSelectionBehavior(QAbstractItemView::SelectRows);
    lvwCharacters->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lvwCharacters->setHeaderLabels({QStringLiteral("Character"), QStringLiteral("Description")});
    lvwCharacters->setColumnWidth(0, 80);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabsMain);
    layout->addWidget(lvwCharacters);
    layout->addLayout(makeButtonRow());
    cmdOK[0]->setText(QStringLiteral("&Insert"));
    cmdOK[1]->setText(QStringLiteral("&Close"));
    // Enter closes the dialog instead of inserting. Auto-default has to go as well, because Qt
    // would otherwise make the insert button the default again whenever it gets the focus.
    cmdOK[0]->setDefault(false);
    cmdOK[0]->setAutoDefault(false);
    cmdOK[1]->setDefault(true);
    connect(lvwCharacters, &QTreeWidget::itemDoubleClicked, this, [this] { cmdInsert_Click(); });
    connect(tabsMain, &QTabBar::currentChanged, this, [this] { tabsMain_Click(); });
    // The tabs were added before currentChanged was connected, so their first signal never reached
    // tabsMain_Click and the first table has to be loaded here.
    PopulateSymbols();
    resize(320, 400);
}

void frmCharacter::addRow(int code, const char* description) {
    // The cast keeps the low eight bits, so codes above 127 survive even where char is signed: 233
    // becomes the byte 0xE9, which decodes to e acute.
    const QString character = FunctionLibrary::AnsiBufferToString(QByteArray(1, static_cast<char>(code)), 1);
    // Creating the item with the list as its parent appends it and gives the list ownership.
    new QTreeWidgetItem(lvwCharacters, {character, QString::fromLatin1(description)});
}

void frmCharacter::PopulateSymbols() {
    for (const CharacterRow& row : kSymbols)
        addRow(row.code, row.description);
}

void frmCharacter::PopulateCharacters() {
    for (const CharacterRow& row : kCharacters)
        addRow(row.code, row.description);
}

void frmCharacter::tabsMain_Click() {
    // This also drops the current row, so an insertion does nothing until a row of the new table
    // is chosen.
    lvwCharacters->clear();
    if (tabsMain->currentIndex() == 0)
        PopulateSymbols();
    else
        PopulateCharacters();
}

void frmCharacter::cmdInsert_Click() {
    const QTreeWidgetItem* row = lvwCharacters->currentItem();
    // A row can be current without being selected; only a highlighted one is inserted.
    if (!row || !row->isSelected())
        return;
    // The list holds the bare character, and the "Less Than" row would open a tag in the page if
    // it were not escaped.
    InsertHTMLAtCursor(GetCurrentPageKey(), EscapeHtmlText(row->text(0)));
    // Calls that stop at the row check above are not counted.
    ++m_insertCount;
}

// QDialog comes through here for accept, reject and the window's close button alike, so the focus
// returns to the page whichever way the dialog ends. The order matters: the dialog closes first,
// then the owner's window becomes active, then the document inside it takes the focus. The owner
// may be null, since the constructor's parent is optional.
void frmCharacter::done(int result) {
    ElementDialog::done(result);
    if (QWidget* owner = parentWidget())
        owner->activateWindow();
    TamselEditor::FocusDocument(GetCurrentPageKey());
}

} // namespace TamselDialogs
