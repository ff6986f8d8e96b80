// Merge Variables and the refresh after the project properties, in the real main window with real
// pages: open ones in their editors and closed ones on disk.
#include "Platform/Html/Document.h"
#include "Platform/Html/Element.h"
#include "Platform/Html/ElementCollection.h"
#include "Platform/Html/HtmlEditor.h"
#include "Platform/Html/RichTextBox.h"
#include "Platform/Ui/CommandBand.h"
#include "Platform/Ui/CommandBar.h"
#include "Platform/Ui/CommandTool.h"
#include "Platform/Ui/ModalDialogs.h"
#include "core/BarTools.h"
#include "core/Settings.h"
#include "core/ToolIds.h"
#include "cvProj/Page.h"
#include "cvProj/Project.h"
#include "cvProj/Variable.h"
#include "cvProj/Variables.h"
#include "dialogs/element/frmNameValue.h"
#include "dialogs/element/frmVariables.h"
#include "editor/SelectedElement.h"
#include "editor/frmDocument.h"
#include "mainwindow/PaneState.h"
#include "mainwindow/frmMDIMain.h"
#include "project/ProjectItems.h"
#include "project/frmProject.h"
#include "support/ActiveWindow.h"
#include "support/EditorFixture.h"
#include "support/HelpRecorder.h"
#include "support/HtmlTestSupport.h"
#include "support/ModalWatchdog.h"
#include "support/TestEnvironment.h"
#include "support/ToolPrinting.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <functional>
#include <gtest/gtest.h>

namespace Tool = TamselCore::Tool;
using HtmlTest::waitUntil;
using TamselCore::ToolOf;
using TamselDialogs::frmNameValue;
using TamselDialogs::frmVariables;
using TamselEditor::frmDocument;
using TamselProject::frmProject;

namespace {

// A page key is the site key followed by the page's own part. SetUp adds Home first and Contact
// second, and these keys depend on that order.
const QString kSiteKey = QStringLiteral("W0001");
const QString kHomeKey = QStringLiteral("W0001P0001");
const QString kContactKey = QStringLiteral("W0001P0002");

// Runs the handler once a modal dialog of that class is shown (also inside another modal
// dialog); a dialog the handler leaves open is cancelled.
template <typename Dialog> void whenShown(std::function<void(Dialog&)> handler) {
    // A modal dialog blocks the code that opens it, so the handler has to be armed beforehand. The
    // timer keeps firing inside the dialog's own event loop and calls the handler from there.
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, handler] {
        // While another modal dialog is on top the cast gives null and the timer simply tries
        // again 10 ms later. This lets several handlers for different classes wait at once.
        auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        // Stopped before the handler runs, because the handler may open a nested dialog whose
        // event loop would fire this timer again. The deletion is deferred since this code is
        // running in the timer's own slot.
        timer->stop();
        timer->deleteLater();
        {
            // The scope ends the driving mark before the dialog is cancelled below, so it covers
            // the handler alone.
            const TamselTest::ModalWatchdog::Driving driving(dialog);
            handler(*dialog);
        }
        // A failed ASSERT leaves only the handler, not the test. Without this reject the dialog
        // would stay open and the call that opened it would not return.
        if (dialog->isVisible())
            dialog->reject();
    });
    timer->start();
}

QStringList rowTexts(const QTreeWidget* list, int column) {
    QStringList texts;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        texts << list->topLevelItem(i)->text(column);
    return texts;
}

// Matches the whole name in column 0 and takes the first hit. The result is null when no row has
// the name, so the tests assert on it before they click a button that works on the current row.
QTreeWidgetItem* selectRow(QTreeWidget* list, const QString& name) {
    const auto found = list->findItems(name, Qt::MatchExactly, 0);
    if (found.isEmpty())
        return nullptr;
    list->setCurrentItem(found.first());
    return found.first();
}

// Reads the project itself, not the dialog's list, which is how the tests tell committed variables
// from those still held by the dialog. Only category "C" counts, and each entry reads like
// "Phone=555".
QStringList customVariables(cvProj::Project& project) {
    QStringList list;
    for (const auto& variable : *project.Variables())
        if (variable->Category() == QLatin1String("C"))
            list << variable->Name() + QLatin1Char('=') + variable->Value();
    return list;
}

// The states of Insert, Add, Modify and Remove ("E" enabled, "D" default, "-" disabled).
QString buttonStates(const frmVariables& dialog) {
    // The disabled state is tested first, so a disabled default button shows as "-". For example
    // "-D--" means that only Add can be used and that it is the default.
    QString states;
    for (const QPushButton* button : dialog.cmdVariable)
        states += !button->isEnabled()  ? QLatin1Char('-')
                  : button->isDefault() ? QLatin1Char('D')
                                        : QLatin1Char('E');
    return states;
}

class VariablesTest : public EditorTesting::EditorTest {
protected:
    // Home is opened in an editor while Contact stays closed, so a test can look at both ways a
    // page is refreshed: in its window and in its file.
    void SetUp() override {
        EditorTest::SetUp();
        addPage(kSiteKey, QStringLiteral("Home"), QStringLiteral("index.htm"),
                "<html><head><title>Home</title></head><body><p id=\"p\">text</p></body></html>");
        addPage(kSiteKey, QStringLiteral("Contact"), QStringLiteral("contact.htm"), kContactPage);
        showProject();
        home = openByClick(kHomeKey);
        ASSERT_NE(home, nullptr);
        // Insert puts its merge element at the caret, so the caret has to stand in the page before
        // the dialog opens.
        HtmlTest::placeCaret(*home->docDHTMLEditor,
                             HtmlTest::byId(*home->docDHTMLEditor, QStringLiteral("p")));
        // Cleared last, since the steps above may have set the flags. A dirty flag seen in a test
        // then comes from the dialog.
        TamselProject::GetPage(kHomeKey)->setIsDirty(false);
        project().setIsDirty(false);
    }

    // Runs the dialog from Insert > Merge Variables with the steps.
    void runDialog(const std::function<void(frmVariables&)>& steps) {
        // Shows that the steps really ran. If the dialog did not open, their checks would be
        // skipped and the test could pass without having tested anything.
        bool ran = false;
        whenShown<frmVariables>([&](frmVariables& dialog) {
            ran = true;
            steps(dialog);
        });
        // Returns once the dialog is closed, so the checks after runDialog see the final state of
        // the project and its pages.
        window->MenuInsert(Tool::InsertMergeVariables);
        EXPECT_TRUE(ran);
    }

    // Adds a custom variable through Add and the name and value dialog.
    static void addVariable(frmVariables& dialog, const QString& name, const QString& value) {
        dialog.tabMain->setCurrentIndex(1);
        // Armed before the click on Add further down, because that click does not return until the
        // name and value dialog is closed.
        whenShown<frmNameValue>([&](frmNameValue& entry) {
            EXPECT_EQ(entry.windowTitle(), QStringLiteral("Add Variable"));
            QTest::keyClicks(entry.txtName, name);
            entry.txtValue->setText(value);
            QTest::mouseClick(entry.cmdOK[0], Qt::LeftButton);
        });
        // The buttons are indexed in the order Insert, Add, Modify, Remove, the same order that
        // buttonStates prints.
        QTest::mouseClick(dialog.cmdVariable[1], Qt::LeftButton);
    }

    QString contactFile() const { return TamselProject::GetPage(kContactKey)->Filename(); }

    // The merge element starts with the text "old", so a file that still reads like this has not
    // been refreshed.
    static inline const QByteArray kContactPage =
        "<html><body><p>Call <a type=cvMerge name=\"Phone\">old</a></p></body></html>";
    frmDocument* home = nullptr;
};

TEST_F(VariablesTest, AddInsertAndCloseReachTheProjectAndEveryPage) {
    runDialog([&](frmVariables& dialog) {
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Merge Variables"));
        // Tab 0 lists the project's own variables: 26 names, in the order that a plain string sort
        // gives.
        QStringList names = rowTexts(dialog.lvwVariables[0], 0);
        EXPECT_EQ(names.size(), 26);
        QStringList sorted = names;
        sorted.sort();
        EXPECT_EQ(names, sorted);
        EXPECT_TRUE(names.contains(QStringLiteral("Project Name")));

        dialog.tabMain->setCurrentIndex(1);
        EXPECT_EQ(dialog.lvwVariables[1]->topLevelItemCount(), 0);
        // With no custom variable there is nothing to insert, modify or remove, so Add alone is
        // enabled.
        EXPECT_EQ(buttonStates(dialog), QStringLiteral("-D--"));

        // The value contains markup characters on purpose: the checks below show that they arrive
        // as text and do not become a tag.
        addVariable(dialog, QStringLiteral("Phone"), QStringLiteral("555 <b>"));
        EXPECT_EQ(rowTexts(dialog.lvwVariables[1], 1), QStringList{QStringLiteral("555 <b>")});
        ASSERT_NE(selectRow(dialog.lvwVariables[1], QStringLiteral("Phone")), nullptr);
        QTest::mouseClick(dialog.cmdVariable[0], Qt::LeftButton);
        // Insert changes the page at once and marks both page and project, but the new variable
        // stays in the dialog's list until Close writes it to the project.
        EXPECT_TRUE(project().IsDirty());
        EXPECT_TRUE(TamselProject::GetPage(kHomeKey)->IsDirty());
        EXPECT_TRUE(customVariables(project()).isEmpty()); // not before Close
        // cmdProcess is the Close button, which commits the list and refreshes the pages. Calling
        // close() on the dialog does not, as TheCloseBoxCommitsNothing shows.
        QTest::mouseClick(dialog.cmdProcess, Qt::LeftButton);
    });

    // The lookup covers the whole document, so a count of 1 also proves that Insert added no
    // second element.
    const auto anchors = home->docDHTMLEditor->DOM()->all().tags(QStringLiteral("A"));
    ASSERT_EQ(anchors.length(), 1);
    EXPECT_EQ(anchors.item(0)->getAttribute(QStringLiteral("type")).value_or(QString()),
              QStringLiteral("cvMerge"));
    EXPECT_EQ(anchors.item(0)->getAttribute(QStringLiteral("name")).value_or(QString()),
              QStringLiteral("Phone"));
    EXPECT_EQ(anchors.item(0)->innerText(), QStringLiteral("555 <b>"));
    EXPECT_EQ(customVariables(project()), QStringList{QStringLiteral("Phone=555 <b>")});
    EXPECT_TRUE(project().IsDirty());
    // The closed page holds the escaped form of the value, "555 &lt;b&gt;", while innerText above
    // gives the plain "555 <b>". The rest of the file, even the unquoted type attribute, is left
    // as it was.
    EXPECT_EQ(EditorTesting::textOf(contactFile()),
              QStringLiteral(
                  "<html><body><p>Call <a type=cvMerge name=\"Phone\">555 &lt;b&gt;</a></p></body></html>"));
}

// The variable does reach the dialog's list, so the empty project list afterwards shows that
// closing the window dropped it.
TEST_F(VariablesTest, TheCloseBoxCommitsNothing) {
    runDialog([&](frmVariables& dialog) {
        addVariable(dialog, QStringLiteral("Phone"), QStringLiteral("555"));
        EXPECT_EQ(dialog.lvwVariables[1]->topLevelItemCount(), 1);
        dialog.close();
    });
    EXPECT_TRUE(customVariables(project()).isEmpty());
    EXPECT_FALSE(project().IsDirty());
    EXPECT_EQ(EditorTesting::textOf(contactFile()), QString::fromLatin1(kContactPage));
}

TEST_F(VariablesTest, CustomListHoldsAtMostAHundredAndRemoveAsksFirst) {
    // Fills the project directly with V000 to V099, which takes the list to its limit without a
    // hundred runs through the Add dialog.
    for (int i = 0; i < 100; ++i) {
        const auto variable = project().Variables()->Add();
        variable->setCategory(QStringLiteral("C"));
        variable->setName(QStringLiteral("V%1").arg(i, 3, 10, QLatin1Char('0')));
        variable->setValue(QStringLiteral("x"));
    }
    runDialog([&](frmVariables& dialog) {
        dialog.tabMain->setCurrentIndex(1);
        // At 100 variables Add is disabled and Insert becomes the default button.
        EXPECT_EQ(buttonStates(dialog), QStringLiteral("D-EE"));
        ASSERT_NE(selectRow(dialog.lvwVariables[1], QStringLiteral("V042")), nullptr);
        // The answer must be queued before the click, as the question comes up during the click.
        // The first answer is No, and all 100 rows must stay.
        responder.expectMessage(Platform::Ui::vbNo, QStringLiteral("custom merge variable 'V042'?"));
        QTest::mouseClick(dialog.cmdVariable[3], Qt::LeftButton);
        EXPECT_EQ(dialog.lvwVariables[1]->topLevelItemCount(), 100);
        responder.expectMessage(Platform::Ui::vbYes, QStringLiteral("'V042'"));
        QTest::mouseClick(dialog.cmdVariable[3], Qt::LeftButton);
        EXPECT_EQ(dialog.lvwVariables[1]->topLevelItemCount(), 99);
        EXPECT_FALSE(rowTexts(dialog.lvwVariables[1], 0).contains(QStringLiteral("V042")));
        // With 99 rows there is room again, so Add is enabled while Insert remains the default.
        EXPECT_EQ(buttonStates(dialog), QStringLiteral("DEEE"));
        QTest::keyClick(dialog.lvwVariables[1], Qt::Key_Escape); // Esc is Close
    });
    // Esc commits just as the Close button does, so the removal has reached the project.
    EXPECT_EQ(customVariables(project()).size(), 99);
    ASSERT_FALSE(responder.asked().isEmpty());
    EXPECT_EQ(responder.asked().first().title, QStringLiteral("Remove Merge Variable"));
}

TEST_F(VariablesTest, AnEmptyValueInsertsNothing) {
    // No value is set, so the variable has a name only. It is added to the project directly, as
    // the test is about Insert and not about Add.
    const auto variable = project().Variables()->Add();
    variable->setCategory(QStringLiteral("C"));
    variable->setName(QStringLiteral("Blank"));
    // The whole page is compared before and after, so even an empty merge element would be
    // noticed.
    const QString before = home->docDHTMLEditor->DocumentHTML();
    runDialog([&](frmVariables& dialog) {
        dialog.tabMain->setCurrentIndex(1);
        ASSERT_NE(selectRow(dialog.lvwVariables[1], QStringLiteral("Blank")), nullptr);
        QTest::mouseClick(dialog.cmdVariable[0], Qt::LeftButton);
        dialog.close();
    });
    EXPECT_EQ(home->docDHTMLEditor->DocumentHTML(), before);
    EXPECT_FALSE(project().IsDirty());
}

TEST_F(VariablesTest, ModifyOnTheProjectTabEditsTheProjectProperties) {
    runDialog([&](frmVariables& dialog) {
        ASSERT_NE(selectRow(dialog.lvwVariables[0], QStringLiteral("Company Name")), nullptr);
        // On the project tab Modify opens the project properties, not the name and value dialog,
        // so the handler waits for frmProject. It is armed before the click that opens that
        // dialog.
        whenShown<frmProject>([](frmProject& properties) {
            properties.txtCompanyName->setText(QStringLiteral("New Bakery Ltd"));
            QTest::mouseClick(properties.cmdOK[0], Qt::LeftButton);
        });
        QTest::mouseClick(dialog.cmdVariable[2], Qt::LeftButton);
        // The row is looked up again instead of keeping the earlier pointer, because the list may
        // have been filled anew after the change. The new name must show while the variables
        // dialog is still open.
        const auto rows =
            dialog.lvwVariables[0]->findItems(QStringLiteral("Company Name"), Qt::MatchExactly, 0);
        ASSERT_EQ(rows.size(), 1);
        EXPECT_EQ(rows.first()->text(1), QStringLiteral("New Bakery Ltd"));
        dialog.close();
    });
}

TEST_F(VariablesTest, F1AndHelpOpenTheDialogsTopic) {
    // The help file and the recorder are both in place before the dialog opens, so the two help
    // requests below are caught.
    TamselCore::Settings::instance().HelpFile = TamselTest::dataDir() + QStringLiteral("/help/index.htm");
    TamselTest::HelpRecorder recorder;
    runDialog([&](frmVariables& dialog) {
        dialog.activateWindow();
        // QApplication::focusWidget() is null unless a window of the application is active, so the
        // dialog is made active before the key is sent to the focused widget.
        ASSERT_TRUE(TamselTest::makeActiveWindow(&dialog));
        dialog.lvwVariables[0]->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F1);
        QTest::mouseClick(dialog.cmdHelp, Qt::LeftButton);
        EXPECT_TRUE(dialog.isVisible());
        dialog.close();
    });
    // F1 and the Help button must each open the same topic, hence the same name twice.
    EXPECT_EQ(recorder.fileNames(), (QStringList{QStringLiteral("10280.htm"), QStringLiteral("10280.htm")}));
}

// View > Properties on a merge element opens the dialog.
TEST_F(VariablesTest, PropertiesOfAMergeElementOpenTheDialog) {
    const auto page =
        addPage(kSiteKey, QStringLiteral("Merged"), QStringLiteral("merged.htm"),
                "<html><body><p>Call <a id=\"m\" type=cvMerge name=\"Phone\">old</a></p></body></html>");
    // This page is added after SetUp has already shown the project, so the project is shown again
    // before the page is opened by a click.
    showProject();
    frmDocument* merged = openByClick(page->ID());
    ASSERT_NE(merged, nullptr);
    // The selected element and the focused pane are set directly, in place of a click on the merge
    // element in the editor.
    TamselEditor::SelectedElement() = HtmlTest::byId(*merged->docDHTMLEditor, QStringLiteral("m"));
    TamselMainWindow::PaneState::SetFocusPane(TamselMainWindow::PaneState::Editor);
    bool shown = false;
    whenShown<frmVariables>([&](frmVariables& dialog) {
        shown = true;
        dialog.close();
    });
    Platform::Ui::CommandBand& view = window->barMain->band(QStringLiteral("mnuView"));
    // The menu is not really opened here, so its signal is sent by hand to let the tools be
    // updated for the selection. A disabled action would ignore trigger().
    emit view.menu()->aboutToShow();
    ToolOf(view, Tool::Properties).action()->trigger();
    // The dialog may open only after trigger() has returned, so the test keeps events running
    // until the handler has been called.
    EXPECT_TRUE(waitUntil([&] { return shown; }));
}

// ---- The refresh after File > Project Properties ----

class ProjectPropertiesRefreshTest : public EditorTesting::EditorTest {
protected:
    // The id tells the pages apart, for example pageWith("n") gives a paragraph with id "n". Each
    // page starts with "Old Co" in its merge element.
    static QByteArray pageWith(const char* id) {
        return QByteArray("<html><head><title>T</title></head><body><p id=\"") + id +
               "\">Made by <a type=cvMerge name=\"Company Name\">Old Co</a></p></body></html>";
    }

    void runProperties(bool ok) {
        // Both ways type the new name, so the Cancel run shows that an edit which was not
        // confirmed is dropped. Index 0 is OK and index 1 is Cancel.
        whenShown<frmProject>([ok](frmProject& properties) {
            properties.txtCompanyName->setText(QStringLiteral("New Co"));
            QTest::mouseClick(properties.cmdOK[ok ? 0 : 1], Qt::LeftButton);
        });
        window->MenuFile(Tool::ProjectProperties);
    }
};

// Covers three cases in one run: a page open in its normal view, one open with an unsaved edit in
// its source text, and one that exists only on disk.
TEST_F(ProjectPropertiesRefreshTest, OkUpdatesOpenAndClosedPages) {
    const auto normal =
        addPage(kSiteKey, QStringLiteral("Normal"), QStringLiteral("normal.htm"), pageWith("n"));
    const auto source =
        addPage(kSiteKey, QStringLiteral("Source"), QStringLiteral("source.htm"), pageWith("s"));
    const auto closed =
        addPage(kSiteKey, QStringLiteral("Closed"), QStringLiteral("closed.htm"), pageWith("c"));
    showProject();
    frmDocument* normalWindow = openByClick(normal->ID());
    frmDocument* sourceWindow = openByClick(source->ID());
    ASSERT_TRUE(normalWindow && sourceWindow);
    clickTab(*sourceWindow, 1200);
    ASSERT_EQ(sourceWindow->CurrentViewState(), 2);
    // This edit exists only in the source box when the properties are confirmed. The refresh must
    // take it into the page and not overwrite it.
    QString text = sourceWindow->txtHTML->Text();
    text.replace(QStringLiteral("Made by"), QStringLiteral("Baked by"));
    sourceWindow->txtHTML->setText(text);

    runProperties(true);

    // The refresh has switched the page back from state 2, where the source text was edited, to
    // state 1.
    EXPECT_EQ(sourceWindow->CurrentViewState(), 1);
    for (frmDocument* shown : {normalWindow, sourceWindow}) {
        const auto anchors = shown->docDHTMLEditor->DOM()->all().tags(QStringLiteral("A"));
        ASSERT_EQ(anchors.length(), 1);
        EXPECT_EQ(anchors.item(0)->innerText(), QStringLiteral("New Co"));
    }
    // Both changes have to meet in one sentence: "Baked by" from the source edit and "New Co" from
    // the properties.
    EXPECT_EQ(HtmlTest::byId(*sourceWindow->docDHTMLEditor, QStringLiteral("s"))->innerText(),
              QStringLiteral("Baked by New Co"));
    // The closed page is checked before any window is closed, so its file was written by the
    // refresh itself.
    EXPECT_TRUE(EditorTesting::textOf(closed->Filename()).contains(QStringLiteral(">New Co</a>")));

    // The files of the open pages are read only after their windows are closed and deleted, so
    // these checks cover what is finally left on disk.
    closeWindow(*normalWindow);
    closeWindow(*sourceWindow);
    deleteClosedWindows();
    // The search text stops before the tag name, so it matches whichever case the editor writes
    // the closing tag in.
    EXPECT_TRUE(EditorTesting::textOf(normal->Filename()).contains(QStringLiteral(">New Co</")));
    const QString written = EditorTesting::textOf(source->Filename());
    EXPECT_TRUE(written.contains(QStringLiteral(">New Co</"))) << written.toStdString();
    EXPECT_TRUE(written.contains(QStringLiteral("Baked by"))) << written.toStdString();
}

TEST_F(ProjectPropertiesRefreshTest, CancelRewritesNoFile) {
    const auto closed =
        addPage(kSiteKey, QStringLiteral("Closed"), QStringLiteral("closed.htm"), pageWith("c"));
    // The project's name now differs from the "Old Co" in the file, so a refresh run despite
    // Cancel would change the file and be noticed.
    project().setCompanyName(QStringLiteral("Current Co"));
    runProperties(false);
    EXPECT_EQ(EditorTesting::textOf(closed->Filename()), QString::fromLatin1(pageWith("c")));
}

} // namespace
