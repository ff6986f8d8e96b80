/*
 * Checks checkStoredFields, which goes through a list of widgets with their labels and stops at
 * the first text holding a character outside Windows-1252. The dialog spreads its fields over two
 * tabs, so a failed check has to bring the right tab forward as well as set the focus. The
 * responder answers the message and records it, which lets the tests compare title, buttons and
 * wording.
 */
#include "Platform/Ui/StorableText.h"
#include "Platform/Ui/ModalDialogs.h"
#include "support/TestResponder.h"

#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QTabWidget>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace Platform::Ui;

namespace {

// A dialog of two tabs: a name on the first, a company and a font on the second.
class TwoTabDialog : public QDialog {
public:
    // The member initialiser has already created tabs when this body runs. The pages and fields
    // are owned through Qt's parent chain, so the dialog frees them.
    TwoTabDialog() {
        auto* first = new QWidget;
        auto* second = new QWidget;
        name = new QLineEdit(first);
        company = new QLineEdit(second);
        font = new QComboBox(second);
        font->setEditable(true);
        tabs->addTab(first, QStringLiteral("General"));
        tabs->addTab(second, QStringLiteral("Company"));
        (new QVBoxLayout(this))->addWidget(tabs);
    }
    // The order of this list decides which field is reported when several are bad: company comes
    // before font.
    QList<StoredField> fields() const {
        return {{name, QStringLiteral("Name")},
                {company, QStringLiteral("Company Name")},
                {font, QStringLiteral("Font")}};
    }
    QTabWidget* tabs = new QTabWidget(this);
    QLineEdit* name;
    QLineEdit* company;
    QComboBox* font;
};

class StorableTextTest : public TamselTest::GuiTest {};

TEST_F(StorableTextTest, TextTheStoreCanHoldPassesWithoutAWord) {
    TwoTabDialog dialog;
    // These characters lie partly outside Latin-1, but each has a Windows-1252 code, as do those
    // in the company name.
    dialog.name->setText(QStringLiteral("Caf\u00E9 \u2013 \u20AC"));
    dialog.company->setText(QStringLiteral("\u0152uvre \u201Cfine\u201D"));
    EXPECT_TRUE(checkStoredFields(dialog.fields(), QStringLiteral("Properties"), &dialog));
    EXPECT_TRUE(responder.asked().isEmpty());
}

TEST_F(StorableTextTest, TheFirstFieldThatCannotBeStoredIsNamedAndTakesTheFocus) {
    TwoTabDialog dialog;
    dialog.show();
    dialog.name->setText(QStringLiteral("Bakery"));
    // Company and font are both bad, yet only company may be reported. The accent, dash and euro
    // sign pass, so the message lists just U+65E5 and U+672C.
    dialog.company->setText(QStringLiteral("Caf\u00E9 \u2013 \u65E5\u672C \u20AC"));
    dialog.font->setEditText(QStringLiteral("\u660E\u671D"));
    responder.expectMessage(vbOK);

    EXPECT_FALSE(checkStoredFields(dialog.fields(), QStringLiteral("Properties"), &dialog));

    ASSERT_EQ(responder.asked().size(), 1);
    const Request& asked = responder.asked().front();
    EXPECT_EQ(asked.title, QStringLiteral("Properties"));
    EXPECT_EQ(asked.buttons, vbExclamation | vbOKOnly);
    EXPECT_EQ(asked.text, QStringLiteral("The field 'Company Name' holds characters that cannot be stored: "
                                         "\u65E5 (U+65E5), \u672C (U+672C).\r\n\r\n"
                                         "Please replace them and try again."));
    EXPECT_EQ(asked.detail,
              QStringLiteral(
                  "Only the characters of the Western European (Windows-1252) character set can be stored."));
    EXPECT_EQ(dialog.tabs->currentIndex(), 1);
    EXPECT_EQ(dialog.focusWidget(), dialog.company);
    // Only the first bad character is selected, although two stand side by side.
    EXPECT_EQ(dialog.company->selectedText(), QStringLiteral("\u65E5"));
    // Nothing was changed: the user decides what to write instead.
    EXPECT_EQ(dialog.company->text(), QStringLiteral("Caf\u00E9 \u2013 \u65E5\u672C \u20AC"));
}

TEST_F(StorableTextTest, AnEditableListIsCheckedByItsText) {
    TwoTabDialog dialog;
    // setEditText adds no entry to the list, so the check has to read the edit line.
    dialog.font->setEditText(QStringLiteral("\u660E\u671D"));
    responder.expectMessage(vbOK, QStringLiteral("'Font'"));
    EXPECT_FALSE(checkStoredFields(dialog.fields(), QStringLiteral("Properties"), &dialog));
    EXPECT_EQ(dialog.tabs->currentIndex(), 1);
}

} // namespace
