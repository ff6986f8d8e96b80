// The AutoForm picker on a real page: the shipped lists, Insert, a missing list, a list with a
// line that is no entry; and Save as AutoForm from the form dialog into the user's Custom list.
#include "ElementDialogRun.h"

#include "Platform/Ui/ModalDialogs.h"
#include "dialogs/element/frmNameValue.h"
#include "dialogs/forms/frmAutoForms.h"
#include "dialogs/forms/frmElementForm.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTreeWidget>

using ElementDialogTesting::elementsOf;
using ElementDialogTesting::runDialog;
using ElementDialogTesting::WhenShown;
using Platform::Html::ElementPtr;
using TamselDialogs::frmAutoForms;
using TamselDialogs::frmElementForm;
using TamselDialogs::frmNameValue;
using TamselEditor::SelectedElement;
using TamselEditor::SetDialogMode;
using TamselTest::readFile;
using TamselTest::writeFile;

namespace {

// Sets an environment variable while it lives.
class ScopedVariable {
public:
    // The old value is read in the initialiser list, before the body overwrites it. Swapping the
    // two would store the new value as the old one.
    ScopedVariable(const char* name, const QString& value) : m_name(name), m_old(qgetenv(name)) {
        qputenv(name, value.toLocal8Bit());
    }
    // Objects whose scopes nest are undone in reverse order, so an inner one gives back what the
    // outer one had set.
    ~ScopedVariable() { qputenv(m_name, m_old); }

private:
    // Only the pointer is kept and the destructor reads it again, so the name must outlive the
    // object. The callers here pass string literals.
    const char* m_name;
    QByteArray m_old;
};

// Keeps the user's Custom list inside the test environment, so a test can create, break or delete
// it without touching a real one.
class AutoFormsDialogTest : public ElementDialogTesting::ElementDialogTest {
protected:
    // The user's data folder is the test's own.
    QString userData = env->path(QStringLiteral("userdata"));
    // Must stay below userData, because members are built in declaration order and this one reads
    // it. Being a member, it is set before the test body builds a dialog and restored after the
    // body has ended.
    ScopedVariable dataHome{"XDG_DATA_HOME", userData};

    // Reads the first column from top to bottom, so comparing the result checks the order of the
    // entries as well as their names.
    QStringList rowNames(const frmAutoForms& dialog) const {
        QStringList names;
        for (int i = 0; i < dialog.lvwAutoForms->topLevelItemCount(); ++i)
            names << dialog.lvwAutoForms->topLevelItem(i)->text(0);
        return names;
    }
};

// Walks the three tabs without showing the dialog, then shows it to insert one form. The word
// "here" is selected first to give the insertion its place in the page.
TEST_F(AutoFormsDialogTest, TheShippedTabsListTheirFormsAndInsertPastesTheStoredHtml) {
    TamselEditor::frmDocument& page = openHome("<html><body><p id=p>here</p></body></html>");
    selectText(page, QStringLiteral("here"));
    SetDialogMode(2); // the picker always inserts
    frmAutoForms dialog;
    EXPECT_EQ(rowNames(dialog), (QStringList{QStringLiteral("CallBack"), QStringLiteral("Contact"),
                                             QStringLiteral("Feedback"), QStringLiteral("Order")}));
    EXPECT_TRUE(dialog.cmdOK[0]->isEnabled());
    dialog.tabMain->setCurrentIndex(1);
    EXPECT_EQ(rowNames(dialog), (QStringList{QStringLiteral("GuestBook"), QStringLiteral("InvitationReply"),
                                             QStringLiteral("Newsletter")}));
    // The third tab is the user's own list. The test's data folder holds no entries for it, so the
    // tab is empty and the first button has nothing to act on.
    dialog.tabMain->setCurrentIndex(2);
    EXPECT_TRUE(rowNames(dialog).isEmpty());
    EXPECT_FALSE(dialog.cmdOK[0]->isEnabled());
    // Goes back to a filled list before the dialog runs. Row 0 is then GuestBook, the name the
    // inserted form must carry.
    dialog.tabMain->setCurrentIndex(1);
    EXPECT_EQ(runDialog<frmAutoForms>(dialog,
                                      [](frmAutoForms& shown) {
                                          shown.lvwAutoForms->setCurrentItem(
                                              shown.lvwAutoForms->topLevelItem(0));
                                          QTest::mouseClick(shown.cmdOK[0], Qt::LeftButton);
                                      }),
              QDialog::Accepted);
    const QList<ElementPtr> forms = elementsOf(page, "FORM");
    ASSERT_EQ(forms.size(), 1);
    EXPECT_EQ(forms[0]->getAttribute(QStringLiteral("name")), QStringLiteral("GuestBook"));
    EXPECT_EQ(elementsOf(page, "TEXTAREA").size(), 1);
}

TEST_F(AutoFormsDialogTest, AMissingListIsNamedAndABadLineIsSkippedWithOneMessage) {
    openHome("<html><body><p>x</p></body></html>");
    const QString data = env->path(QStringLiteral("data"));
    // An entry is one line of name, description and HTML parted by bars. Only personal.ctf is
    // written, so business.ctf, which the first tab reads, is absent from this data folder.
    writeFile(data + QStringLiteral("/support/personal.ctf"), "Only|One|<FORM name=Only></FORM>\r\n");
    ScopedVariable dataDir("TAMSEL_DATA_DIR", data);
    // The user's Custom list, one line no entry, one in the code page.
    ASSERT_TRUE(frmAutoForms::UserCustomListPath().startsWith(userData + QLatin1Char('/')));
    // Three lines: the first and third are entries, and the second has no bar at all. The bytes E9
    // and FC are single-byte code page characters and not valid UTF-8 here, so the names come out
    // right only if the file is read in that code page.
    writeFile(
        frmAutoForms::UserCustomListPath(),
        "Caf\xE9|Men\xFC|<FORM name=Cafe>\xE9</FORM>\r\nno entry here\r\nTea|Pot|<FORM name=Tea></FORM>\r\n");

    // Has to be set before the dialog is built, since the constructor already loads the first tab
    // and raises the message.
    responder.expectMessage(Platform::Ui::vbOK,
                            QStringLiteral("The 'business.ctf' AutoForm file could not be located."
                                           "\r\n\r\nPlease re-install "));
    frmAutoForms dialog;
    EXPECT_TRUE(rowNames(dialog).isEmpty());
    EXPECT_FALSE(dialog.cmdOK[0]->isEnabled());
    EXPECT_TRUE(dialog.cmdOK[1]->isDefault());
    EXPECT_EQ(responder.asked().last().title, QStringLiteral("AutoForm"));

    // One missing list leaves the others usable: the next tab still fills from its own file.
    dialog.tabMain->setCurrentIndex(1);
    EXPECT_EQ(rowNames(dialog), QStringList{QStringLiteral("Only")});

    // The expected text is just a part of the message; the same message also carries the path
    // checked below.
    responder.expectMessage(Platform::Ui::vbOK, QStringLiteral("line 2."));
    dialog.tabMain->setCurrentIndex(2);
    EXPECT_EQ(rowNames(dialog), (QStringList{QStringLiteral("Caf\u00E9"), QStringLiteral("Tea")}));
    EXPECT_TRUE(
        responder.asked().last().text.contains(QDir::toNativeSeparators(frmAutoForms::UserCustomListPath())));
    EXPECT_EQ(dialog.lvwAutoForms->topLevelItem(0)->text(1), QStringLiteral("Men\u00FC"));
    EXPECT_TRUE(dialog.cmdOK[0]->isEnabled());
}

// The form holds the two things that could break a one-line, bar-separated entry: bars in its text
// and in a value, and line breaks between its tags.
TEST_F(AutoFormsDialogTest, SaveAsAutoFormAddsOneWholeEntryToTheUsersCustomList) {
    TamselEditor::frmDocument& page =
        openHome("<html><body><form name=Pipe action=\"\" method=post>\r\n<p id=in>a|b</p>\r\n"
                 "<input name=q value=\"x|y\"></form></body></html>");
    // The selected element is the paragraph inside the form; the dialog has to find the form
    // around it.
    SelectedElement() = HtmlTest::byId(*page.docDHTMLEditor, QStringLiteral("in"));
    const QString userList = frmAutoForms::UserCustomListPath();
    // With no list beforehand, the file found after the save can only come from that save.
    ASSERT_FALSE(QFile::exists(userList));

    frmElementForm dialog;
    ASSERT_TRUE(dialog.FormElement());
    const QString outer = dialog.FormElement()->outerHTML();
    // Without a line break in the source, the comparison at the end would prove nothing about how
    // breaks are stored.
    ASSERT_TRUE(outer.contains(QLatin1Char('\n')));
    // Set up before the click, because the name dialog opens and closes inside that call.
    WhenShown<frmNameValue> name([](frmNameValue& shown) {
        EXPECT_EQ(shown.windowTitle(), QStringLiteral("AutoForm Properties"));
        EXPECT_EQ(shown.txtName->text(), QStringLiteral("Pipe"));
        EXPECT_EQ(shown.lblValue->text(), QStringLiteral("&Description:"));
        shown.txtValue->setText(QStringLiteral("Pipes and breaks"));
        QTest::mouseClick(shown.cmdOK[0], Qt::LeftButton);
    });
    dialog.cmdAutoSave_Click();
    ASSERT_TRUE(name.acted());
    ASSERT_TRUE(QFile::exists(userList)) << "the user's list is made from the shipped one";

    // A cancelled name dialog saves nothing.
    WhenShown<frmNameValue> cancel(
        [](frmNameValue& shown) { QTest::mouseClick(shown.cmdOK[1], Qt::LeftButton); });
    dialog.cmdAutoSave_Click();
    ASSERT_TRUE(cancel.acted());

    // Built after both saves so that it reads the finished file.
    frmAutoForms picker;
    picker.tabMain->setCurrentIndex(2);
    // One row shows two things: the line breaks did not split the entry, and the cancelled save
    // added none.
    ASSERT_EQ(picker.lvwAutoForms->topLevelItemCount(), 1);
    QTreeWidgetItem* row = picker.lvwAutoForms->topLevelItem(0);
    EXPECT_EQ(row->text(0), QStringLiteral("Pipe"));
    EXPECT_EQ(row->text(1), QStringLiteral("Pipes and breaks"));

    // Inserted into a fresh page, the entry gives the form back.
    page.docDHTMLEditor->DOM()->body()->setInnerHTML(QStringLiteral("<p id=target>t</p>"));
    selectText(page, QStringLiteral("t"));
    runDialog<frmAutoForms>(picker,
                            [](frmAutoForms& shown) { QTest::mouseClick(shown.cmdOK[0], Qt::LeftButton); });
    const QList<ElementPtr> forms = elementsOf(page, "FORM");
    ASSERT_EQ(forms.size(), 1);
    QString expected = outer;
    // An entry fills one line, so the breaks are the one difference allowed between the saved form
    // and the inserted one. The bars must come back unchanged.
    expected.remove(QLatin1Char('\r')).remove(QLatin1Char('\n'));
    EXPECT_EQ(forms[0]->outerHTML(), expected);
    EXPECT_EQ(HtmlTest::byId(*page.docDHTMLEditor, QStringLiteral("in"))->innerText(), QStringLiteral("a|b"));
}

// Makes the save fail by blocking the folder, then checks for the message and for what is left on
// disk.
TEST_F(AutoFormsDialogTest, ASaveThatCannotBeWrittenSaysSo) {
    TamselEditor::frmDocument& page =
        openHome("<html><body><form name=F><p id=in>x</p></form></body></html>");
    SelectedElement() = HtmlTest::byId(*page.docDHTMLEditor, QStringLiteral("in"));
    // A plain file where the user's data folder must be.
    const QString folder = QFileInfo(frmAutoForms::UserCustomListPath()).absolutePath();
    // Clears the path so that a plain file can take the folder's name. No list can then be created
    // beneath it.
    ASSERT_TRUE(QDir(folder).removeRecursively());
    writeFile(folder, "not a folder");
    frmElementForm dialog;
    WhenShown<frmNameValue> name([](frmNameValue& shown) {
        shown.txtValue->setText(QStringLiteral("d"));
        QTest::mouseClick(shown.cmdOK[0], Qt::LeftButton);
    });
    responder.expectMessage(Platform::Ui::vbOK, QStringLiteral("The AutoForm could not be saved to "));
    dialog.cmdAutoSave_Click();
    EXPECT_TRUE(name.acted());
    // The failed save must leave the blocking file as it was.
    EXPECT_EQ(readFile(folder), QByteArray("not a folder"));
}

} // namespace
