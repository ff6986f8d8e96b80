// The form dialog on a real page of a real project: the field list it makes of the form, the
// form-handler record it writes (and keeps through a save and an open), and the FORM attributes
// of each action.
#include "ElementDialogRun.h"

#include "core/Settings.h"
#include "core/ToolIds.h"
#include "cvProj/Field.h"
#include "cvProj/Fields.h"
#include "cvProj/HtmlForm.h"
#include "cvProj/HtmlForms.h"
#include "cvProj/Page.h"
#include "cvProj/Project.h"
#include "dialogs/forms/frmElementForm.h"
#include "mainwindow/frmMDIMain.h"
#include "project/ExplorerHost.h"
#include "project/ProgramObjects.h"
#include "project/ProjectItems.h"
#include "project/ProjectLifeCycle.h"
#include "support/ToolPrinting.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

namespace Tool = TamselCore::Tool;

using ElementDialogTesting::runDialog;
using ElementDialogTesting::WhenShown;
using Platform::Html::ElementPtr;
using TamselDialogs::frmElementForm;
using TamselEditor::SelectedElement;

namespace {

// Runs frmElementForm against one fixed page and reads the outcome back from the dialog's widgets,
// from the page's HtmlForm records and from the FORM elements of the live document. A test opens
// the fixture, points SelectedElement() at something inside a form, and leaves it to the dialog to
// find that form and, by its name, its record. The HTML mixes repeated names, missing names, large
// sizes and two form names that differ only in case. The expected values in the tests are worked
// out from it, so the two have to change together.
constexpr const char* kFixture =
    "<html><body><form name=Order id=f1 action=\"datasave.asp\" method=post>"
    "<input type=radio name=pay value=a id=first><input type=radio name=pay value=b>"
    "<input type=text name=code size=8><input type=radio name=pay value=c>"
    "<input type=text><input type=text>"
    "<select><option>1</option></select>"
    "<textarea name=note cols=40 rows=5></textarea>"
    "<input type=text name=big size=300><textarea name=huge cols=300 rows=200></textarea>"
    "<input type=password name=pw size=12><input type=hidden name=h size=4>"
    "<input type=checkbox name=agree><input type=submit name=go><input type=reset>"
    "</form><form name=ORDER id=f2 enctype=\"multipart/form-data\"><p id=in2>second</p></form></body></html>";

// Call openFixture() before anything else here: select() and form() go through m_page, which is
// null until then.
class FormDialogTest : public ElementDialogTesting::ElementDialogTest {
protected:
    TamselEditor::frmDocument& openFixture() {
        TamselEditor::frmDocument& page = openHome(kFixture);
        m_page = &page;
        return page;
    }
    // Sets the shared selection that frmElementForm reads while it is being constructed, so it has
    // to run before the dialog is made.
    void select(const char* id) {
        SelectedElement() = HtmlTest::byId(*m_page->docDHTMLEditor, QString::fromLatin1(id));
    }
    ElementPtr form(const char* id) {
        return HtmlTest::byId(*m_page->docDHTMLEditor, QString::fromLatin1(id));
    }
    // Looks the page up by its key on each call instead of going through m_page, so it also works
    // after the project has been opened again.
    std::shared_ptr<cvProj::HtmlForms> records() { return TamselProject::GetPage(kHome)->HTMLForms(); }

    // Opens the dialog as the context menu's Form Properties does and runs act in it.
    void properties(const char* id, const std::function<void(frmElementForm&)>& act) {
        select(id);
        // Must exist before the menu command: acted() is read as soon as that command returns, and
        // act has to have run by then.
        WhenShown<frmElementForm> when(act);
        window->MenuContext(Tool::FormProperties);
        EXPECT_TRUE(when.acted()) << id;
    }

    TamselEditor::frmDocument* m_page = nullptr;
};

// cmdOK is an array of buttons: index 0 is OK and index 1 is Cancel.
void clickOK(frmElementForm& shown) {
    QTest::mouseClick(shown.cmdOK[0], Qt::LeftButton);
}

// Reduces the field list to name, icon number and size, in list order, so that one assertion
// covers contents, order and the absence of extra rows.
std::vector<std::tuple<QString, int, int>> rowsOf(const frmElementForm& dialog) {
    std::vector<std::tuple<QString, int, int>> rows;
    for (int i = 0; i < dialog.lvwFields->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* row = dialog.lvwFields->topLevelItem(i);
        rows.emplace_back(row->text(0), row->data(0, frmElementForm::IconRole).toInt(),
                          row->data(0, frmElementForm::SizeRole).toInt());
    }
    return rows;
}

TEST_F(FormDialogTest, TheDatabaseActionWritesOneRecordThatSurvivesASaveAndAnOpen) {
    openFixture();
    // The selected element is a radio button, not the FORM, so the dialog has to find the form
    // that encloses it.
    select("first");
    frmElementForm dialog;
    // The three "pay" radio buttons share one row, at the place of the first. The two unnamed text
    // inputs share the row "TEXT" with size 20, while the unnamed select and the submit and reset
    // buttons get none. A textarea's size is columns times rows: 40 * 5 = 200 for "note" and 300 *
    // 200 = 60000 for "huge".
    const std::vector<std::tuple<QString, int, int>> expected{
        {QStringLiteral("pay"), 34, 100}, {QStringLiteral("code"), 35, 8},
        {QStringLiteral("TEXT"), 35, 20}, {QStringLiteral("note"), 36, 200},
        {QStringLiteral("big"), 35, 300}, {QStringLiteral("huge"), 36, 60000},
        {QStringLiteral("pw"), 37, 12},   {QStringLiteral("h"), 32, 4},
        {QStringLiteral("agree"), 31, 0},
    };
    // The dialog has not been shown yet, so these checks cover what its constructor alone has
    // filled in.
    EXPECT_EQ(rowsOf(dialog), expected);
    EXPECT_EQ(dialog.txtFormName->text(), QStringLiteral("Order"));
    EXPECT_FALSE(dialog.Record());

    // Cancel leaves the page without a record.
    runDialog<frmElementForm>(
        dialog, [](frmElementForm& shown) { QTest::mouseClick(shown.cmdOK[1], Qt::LeftButton); });
    EXPECT_EQ(records()->Count(), 0);

    // This opens a second dialog through the menu; the one built above was cancelled and plays no
    // further part.
    properties("first", [](frmElementForm& shown) {
        shown.cboAction->setCurrentIndex(1);
        // Has to be checked between choosing the action and typing the database name, as the name
        // is what enables OK.
        EXPECT_FALSE(shown.cmdOK[0]->isEnabled()) << "the database needs a name";
        shown.txtDatabaseName->setText(QStringLiteral("shop"));
        shown.chkEditRecords->setChecked(false);
        // Rows 3 and 4 are "note" and "big", the two fields that end in ":1" in the list compared
        // below.
        for (const int required : {3, 4})
            shown.lvwFields->topLevelItem(required)->setCheckState(0, Qt::Checked);
        clickOK(shown);
    });
    ASSERT_EQ(records()->Count(), 1);
    // Kept as a lambda because the same checks run twice, on the record as the dialog wrote it and
    // on the one read back from the saved project.
    const auto check = [](const cvProj::HtmlForm& record) {
        EXPECT_EQ(record.Name(), QStringLiteral("Order"));
        EXPECT_EQ(record.Action(), cvProj::HTMLFormActionConstants::cvDatabase);
        EXPECT_EQ(record.DatabaseName(), QStringLiteral("shop"));
        // The test never touched the date stamp, the right to delete or the message, so these are
        // the dialog's own defaults; edit rights are off because the box was cleared.
        EXPECT_TRUE(record.Datestamp());
        EXPECT_FALSE(record.EditRecords());
        EXPECT_TRUE(record.DeleteRecords());
        EXPECT_EQ(record.CompletedMessage(), QStringLiteral("Thank you for completing the form."));
        QStringList fields;
        for (const auto& field : *const_cast<cvProj::HtmlForm&>(record).Fields())
            fields << QStringLiteral("%1:%2:%3:%4")
                          .arg(field->Name())
                          .arg(field->DataType())
                          .arg(field->Size())
                          .arg(field->Required() ? 1 : 0);
        // Each entry is name, data type, size and required flag. A size of 300 gives type 1 where
        // 200 still gives 0, and the 60000 of "huge" is stored as 32767, the largest signed 16-bit
        // value. "Updated" comes last and has no input in the form.
        EXPECT_EQ(fields,
                  (QStringList{"pay:0:100:0", "code:0:8:0", "TEXT:0:20:0", "note:0:200:1", "big:1:300:1",
                               "huge:1:32767:0", "pw:0:12:0", "h:0:4:0", "agree:0:0:0", "Updated:4:0:0"}));
    };
    check(*records()->Item(1));
    // The form's name becomes part of the path, so "Order" turns the action into
    // "_form_Order/datasave.asp".
    EXPECT_EQ(form("f1")->getAttribute(QStringLiteral("action")), QStringLiteral("_form_Order/datasave.asp"));
    EXPECT_EQ(form("f1")->getAttribute(QStringLiteral("method")), QStringLiteral("post"));

    // The second form's name differs only in case: it shows the same record, and Cancel adds none.
    properties("in2", [](frmElementForm& shown) {
        EXPECT_EQ(shown.cboAction->currentIndex(), 1);
        EXPECT_EQ(shown.txtDatabaseName->text(), QStringLiteral("shop"));
        EXPECT_FALSE(shown.chkEditRecords->isChecked());
        QTest::mouseClick(shown.cmdOK[1], Qt::LeftButton);
    });
    EXPECT_EQ(records()->Count(), 1);

    const QString projectFile = env->projectsDir() + QStringLiteral("/bakery.ctp");
    // The file name is set first because SaveProject is not given one.
    TamselCore::Settings::instance().ProjectFilename = projectFile;
    ASSERT_TRUE(TamselProject::SaveProject(true, true)) << errorLog().toStdString();
    TamselProject::OpenProject(projectFile, true);
    deleteClosedWindows();
    ASSERT_EQ(project().ErrorCode(), 0) << errorLog().toStdString();
    // m_page still points to the window from before the project was opened, so from here on the
    // test reads through records() alone.
    ASSERT_EQ(records()->Count(), 1);
    check(*records()->Item(1));
}

TEST_F(FormDialogTest, TheEmailAndScriptActionsSetOnlyWhatTheyOwn) {
    openFixture();
    // Shown whole: an action without "mailto:".
    const auto record = records()->Add();
    // Lower case on purpose: "order" has to match both "Order" and "ORDER" in the fixture.
    record->setName(QStringLiteral("order"));
    properties("first", [](frmElementForm& shown) {
        EXPECT_EQ(shown.cboAction->currentIndex(), 0);
        EXPECT_EQ(shown.txtEmailURL->text(), QStringLiteral("datasave.asp"));
        // The blanks around the address must be gone from the action, and "mailto:" must be put in
        // front of it.
        shown.txtEmailURL->setText(QStringLiteral(" x@y.test "));
        clickOK(shown);
    });
    EXPECT_EQ(form("f1")->getAttribute(QStringLiteral("action")), QStringLiteral("mailto:x@y.test"));
    EXPECT_EQ(form("f1")->getAttribute(QStringLiteral("method")), QStringLiteral("post"));
    properties("first", [](frmElementForm& shown) {
        // Reading the action back strips the "mailto:" again, so the user sees the bare address.
        EXPECT_EQ(shown.txtEmailURL->text(), QStringLiteral("x@y.test"));
        QTest::mouseClick(shown.cmdOK[1], Qt::LeftButton);
    });

    // Script with "Get" and "(none)": the existing encoding stays.
    properties("in2", [](frmElementForm& shown) {
        shown.cboAction->setCurrentIndex(2);
        shown.txtScriptAction->setText(QStringLiteral(" cgi/go "));
        shown.cboScriptMethod->setCurrentIndex(1);
        // Entry 0 is "(none)"; choosing it leaves the enctype attribute alone instead of removing
        // it.
        shown.cboScriptEncoding->setCurrentIndex(0);
        shown.txtFormName->setText(QStringLiteral("Second"));
        clickOK(shown);
    });
    const ElementPtr second = form("f2");
    EXPECT_EQ(second->getAttribute(QStringLiteral("name")), QStringLiteral("Second"));
    EXPECT_EQ(second->getAttribute(QStringLiteral("action")), QStringLiteral("cgi/go"));
    EXPECT_EQ(second->getAttribute(QStringLiteral("method")), QStringLiteral("Get"));
    EXPECT_EQ(second->getAttribute(QStringLiteral("enctype")), QStringLiteral("multipart/form-data"));
    // The form's content must come through the change of its attributes untouched.
    EXPECT_EQ(second->innerHTML(), QStringLiteral("<p id=\"in2\">second</p>"));
    // The renamed record no longer matches the first form, which still has its own.
    ASSERT_EQ(records()->Count(), 1);
    // The one record, added as "order", was found through "ORDER" and now carries the new name; no
    // second one was made.
    EXPECT_EQ(records()->Item(1)->Name(), QStringLiteral("Second"));
    EXPECT_EQ(records()->Item(1)->Action(), cvProj::HTMLFormActionConstants::cvScript);

    // The page explorer's node of the form shows its new name.
    QTreeWidget* explorer = TamselProject::explorerHost().PageExplorer();
    ASSERT_TRUE(explorer);
    ASSERT_TRUE(explorer->isVisible());
    // The node's key is "E" followed by the element's source index, read after the dialog has
    // changed the page.
    const QString key = QStringLiteral("E") + QString::number(second->sourceIndex());
    // Stays empty when no node carries the key, so a missing node fails the comparison too.
    QString shown;
    for (QTreeWidgetItemIterator it(explorer); *it; ++it)
        if ((*it)->data(0, Qt::UserRole + 1).toString() == key)
            shown = (*it)->text(0);
    EXPECT_EQ(shown, QStringLiteral("Second"));
}

} // namespace

namespace {

TEST_F(FormDialogTest, AFormGoneFromThePageIsLoggedAndTheDialogCloses) {
    TamselEditor::frmDocument& page = openFixture();
    select("first");
    frmElementForm dialog;
    ASSERT_TRUE(dialog.FormElement());
    // Replaces the page's content after the dialog has taken hold of its form, so that OK works on
    // an element that is no longer in the document.
    page.docDHTMLEditor->DOM()->body()->setInnerHTML(QStringLiteral("<p>gone</p>"));
    // The dialog still ends as accepted; the failure shows in the error log and in the missing
    // record.
    EXPECT_EQ(runDialog<frmElementForm>(dialog, clickOK), QDialog::Accepted);
    EXPECT_TRUE(errorLog().contains(QStringLiteral("ElementForm.cmdOK_Click"))) << errorLog().toStdString();
    EXPECT_EQ(records()->Count(), 0);
}

} // namespace
