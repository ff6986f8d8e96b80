// The script, applet, plug-in and ActiveX dialogs on real pages: the HTML each builds, the
// Insert menu commands that open them, their checks and messages, the attachments step after an
// applet, editing that keeps what the dialogs do not own, and a server block that survives save
// and reopen.
#include "ElementDialogRun.h"

#include "Platform/Html/RichTextBox.h"
#include "Platform/Ui/CommandBand.h"
#include "Platform/Ui/CommandBar.h"
#include "Platform/Ui/CommandTool.h"
#include "core/Settings.h"
#include "cvProj/Project.h"
#include "dialogs/element/frmElementActiveX.h"
#include "dialogs/element/frmElementJava.h"
#include "dialogs/element/frmElementPlugIn.h"
#include "dialogs/element/frmElementScript.h"
#include "dialogs/element/frmNameValue.h"
#include "mainwindow/PaneState.h"
#include "mainwindow/frmMDIMain.h"
#include "project/ProjectLifeCycle.h"

#include "Platform/Ui/ModalDialogs.h"
#include "core/BarTools.h"
#include "core/ToolIds.h"
#include "support/ToolPrinting.h"
#include <QAction>
#include <QCheckBox>

#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QTreeWidget>

namespace Tool = TamselCore::Tool;
using ElementDialogTesting::elementsOf;
using ElementDialogTesting::runDialog;
using ElementDialogTesting::WhenShown;
using Platform::Html::ElementPtr;
using TamselCore::ToolOf;
using TamselDialogs::frmElementActiveX;
using TamselDialogs::frmElementJava;
using TamselDialogs::frmElementPlugIn;
using TamselDialogs::frmElementScript;
using TamselDialogs::frmNameValue;
using TamselEditor::SelectedElement;
using TamselEditor::SetDialogMode;

namespace {

// The program's page editor with the attachments step recorded: whether an applet was on the page
// when it ran.
class AttachmentRecordingServices : public TamselStartup::AppPageEditorHost {
public:
    // Calls the counter at the moment the step runs, not afterwards, so the recorded number shows
    // whether the applet was already on the page. It records -1 when no counter has been set.
    void ShowPageAttachments() override { attachments << (appletCount ? appletCount() : -1); }
    // Empty until a test assigns it, which must happen before the insert command runs.
    std::function<int()> appletCount;
    // One entry per call, so the length tells how often the step ran and each value what was on
    // the page then. An empty list proves that it did not run.
    QList<int> attachments;
};

// Fixture for the four object dialogs. It puts the recording page editor among the program's
// services and adds helpers to press OK, open an element's properties and read attributes back
// from the page.
class ObjectDialogsTest : public ElementDialogTesting::ElementDialogTest {
protected:
    // Takes the fixture's usual recording parts and replaces the page editor alone. recorder()
    // depends on this replacement.
    std::unique_ptr<TamselStartup::AppServices> makeServices() override {
        TamselStartup::AppServices::Parts parts = recordingParts();
        parts.pageEditor = std::make_unique<AttachmentRecordingServices>();
        return std::make_unique<TamselStartup::AppServices>(std::move(parts));
    }
    // The unchecked cast holds because makeServices() put an AttachmentRecordingServices in this
    // place; changing the type there means changing it here.
    AttachmentRecordingServices& recorder() const {
        return static_cast<AttachmentRecordingServices&>(services->pageEditor());
    }

    // cmdOK is a pair with OK at index 0 and Cancel at 1. As a static template it can be called
    // inside a callback or passed by name to runDialog, as clickOK<frmElementJava>.
    template <typename Dialog> static void clickOK(Dialog& shown) {
        QTest::mouseClick(shown.cmdOK[0], Qt::LeftButton);
    }
    // Searches the page again on every call, so a test that asks after OK gets the element as it
    // stands then.
    ElementPtr byId(TamselEditor::frmDocument& page, const char* id) {
        return HtmlTest::byId(*page.docDHTMLEditor, QString::fromLatin1(id));
    }
    // A missing attribute reads as "(none)", which keeps it distinct from one that is present but
    // empty.
    static QString attribute(const ElementPtr& element, const char* name) {
        return element->getAttribute(QString::fromLatin1(name)).value_or(QStringLiteral("(none)"));
    }
    // Opens the properties dialog through the View menu's command. The dialog runs inside
    // trigger(), so the caller must have its WhenShown ready before calling this.
    void properties(const ElementPtr& element) {
        TamselMainWindow::PaneState::SetFocusPane(TamselMainWindow::PaneState::Editor);
        // The pane and the selected element are set first, so that whatever runs on aboutToShow
        // and on the trigger finds them in place.
        SelectedElement() = element;
        Platform::Ui::CommandBand& view = window->barMain->band(QStringLiteral("mnuView"));
        // No menu is really opened here, so the signal is emitted by hand; its handlers then run
        // before the command, as they would for a user.
        emit view.menu()->aboutToShow();
        ToolOf(view, Tool::Properties).action()->trigger();
    }
    // Fills the list directly, without the name and value dialog. The tree widget passed to the
    // constructor takes the row and owns it.
    static void addParameter(frmElementJava& dialog, const QString& name, const QString& value) {
        auto* row = new QTreeWidgetItem(dialog.lvwParameters);
        row->setText(0, name);
        row->setText(1, value);
    }
};

// Each case builds a dialog of its own, fills its boxes without showing it and compares the
// returned text character by character, including attribute order, quoting and line ends.
TEST_F(ObjectDialogsTest, EachDialogBuildsItsExactHtml) {
    const struct {
        const char* what;
        // The lambdas capture nothing and create their own dialog, so no box contents pass from
        // one case to the next.
        std::function<QString()> build;
        const char* html;
    } cases[] = {
        {"VBScript, trimmed",
         [] {
             frmElementScript d;
             // Blanks go from the two ends of the code only: the indent before Beep on the second
             // line is still there in the result.
             d.txtScript->setPlainText(QStringLiteral("  MsgBox 1\n  Beep  "));
             return d.HTML();
         },
         "<BR><script language=\"VBScript\"><!-- MsgBox 1\n  Beep --></script>\r\n"},
        {"VBScript on the server",
         [] {
             frmElementScript d;
             // A server block has neither a script tag nor a language attribute; the code stands
             // directly between the percent marks.
             d.chkServer->setChecked(true);
             d.txtScript->setPlainText(QStringLiteral("Response.Write 1"));
             return d.HTML();
         },
         "<BR><%Response.Write 1%>\r\n"},
        {"server ticked, then JavaScript",
         [] {
             frmElementScript d;
             d.chkServer->setChecked(true);
             // Server is ticked first, while VBScript is still chosen. Changing to JavaScript
             // afterwards gives an ordinary script element, so the earlier tick must not leak into
             // the result. The added // keeps the closing comment mark from being read as
             // JavaScript.
             d.optLanguage[1]->setChecked(true);
             d.txtScript->setPlainText(QStringLiteral("alert(1)"));
             return d.HTML();
         },
         "<BR><script language=\"JavaScript\"><!-- alert(1) // --></script>\r\n"},
        {"another language with blanks",
         [] {
             frmElementScript d;
             d.optLanguage[2]->setChecked(true);
             // The language name is escaped for its attribute, each quote becoming &quot;, and its
             // trailing blank stays, unlike the blanks around the code.
             d.txtOther->setText(QStringLiteral("Perl \"Script\" "));
             d.txtScript->setPlainText(QStringLiteral("print 1;"));
             return d.HTML();
         },
         "<BR><script language=\"Perl &quot;Script&quot; \"><!-- print 1; --></script>\r\n"},
        {"plug-in with a blank in its path",
         [] {
             frmElementPlugIn d;
             // The local path becomes a file URL, with the blank written as %20. The remaining
             // attributes show what an untouched dialog writes: 125px each way, no spacing and
             // border=0.
             d.txtSource->setText(QStringLiteral("/home/u/a b.mid"));
             return d.HTML();
         },
         "<embed src=\"file:///home/u/a%20b.mid\" id=PlugIn width=\"125px\" height=\"125px\" hspace=0 "
         "vspace=0 "
         "border=0></embed>"},
        {"plug-in with \"#\", alignment and a zero width",
         [] {
             frmElementPlugIn d;
             // The "#" has to become %23, since a bare one would start the URL's fragment and cut
             // the file name off at "x".
             d.txtSource->setText(QStringLiteral("/m/x#1.mid"));
             d.cboAlignment->setCurrentIndex(3);
             // A zero is a real width and is written as typed, without the px that the untouched
             // height keeps.
             d.txtSize[0]->setText(QStringLiteral("0"));
             // An emptied box drops its attribute altogether: border is missing here, where the
             // case above has border=0.
             d.txtLayout[2]->clear();
             return d.HTML();
         },
         "<embed src=\"file:///m/x%231.mid\" id=PlugIn align=right width=\"0\" height=\"125px\" hspace=0 "
         "vspace=0></embed>"},
        {"applet as loaded",
         [] {
             frmElementJava d;
             // The blanks around the name are dropped, and the id is the name without its ending,
             // so " Clock.class " gives id=Clock. The empty code base is still written.
             d.txtSource->setText(QStringLiteral(" Clock.class "));
             // HTML() returns an optional; no value means that there is no applet to write, which
             // the table shows as "(nothing)".
             return d.HTML().value_or(QStringLiteral("(nothing)"));
         },
         "<applet code=\"Clock.class\" codebase=\"\" id=Clock width=\"125px\" height=\"125px\" hspace=0 "
         "vspace=0 "
         "viewastext></applet>"},
        {"applet parameters in list order, message as typed",
         [] {
             frmElementJava d;
             d.txtSource->setText(QStringLiteral("Tick.class"));
             d.txtBaseURL->setText(QStringLiteral("classes/"));
             d.cboAlignment->setCurrentIndex(1);
             // Added as speed, then colour, but expected as colour, then speed: the list keeps its
             // rows sorted by name and the HTML follows the list.
             addParameter(d, QStringLiteral("speed"), QStringLiteral("2"));
             addParameter(d, QStringLiteral("colour"), QStringLiteral("a\"b"));
             // The message is markup for browsers without Java, so its tags go in unescaped after
             // the parameters, whereas the quote in a parameter's value is escaped.
             d.txtMessage->setText(QStringLiteral("Get <b>Java</b>"));
             return d.HTML().value_or(QStringLiteral("(nothing)"));
         },
         "<applet code=\"Tick.class\" codebase=\"classes/\" id=Tick align=left width=\"125px\" "
         "height=\"125px\" "
         "hspace=0 vspace=0 viewastext><param name=\"colour\" value=\"a&quot;b\"><param name=\"speed\" "
         "value=\"2\">Get <b>Java</b></applet>"},
        {"applet source in capitals",
         [] {
             frmElementJava d;
             // The ".class" ending is matched with its letter case, so capitals yield no HTML at
             // all.
             d.txtSource->setText(QStringLiteral("Clock.CLASS"));
             return d.HTML().value_or(QStringLiteral("(nothing)"));
         },
         "(nothing)"},
        {"control with the prefix typed",
         [] {
             // The mode is set before the dialog is constructed, because it decides whether the
             // dialog opens with its warning panel; 2 opens without it.
             SetDialogMode(2);
             frmElementActiveX d;
             // A typed prefix is recognised in any mix of these capitals and written once in small
             // letters, not doubled to "clsid:CLSID:".
             d.txtClassID->setText(QStringLiteral("CLSID:1234-AB"));
             d.txtControlName->setText(QStringLiteral("My Ctl"));
             // Of the spacing attributes just hspace=3 is written; vspace does not appear, though
             // the plug-in and the applet write it as 0 when untouched.
             d.txtLayout[0]->setText(QStringLiteral("3"));
             return d.ObjectHTML();
         },
         "<object classid=\"clsid:1234-AB\" id=\"My Ctl\" width=\"125px\" height=\"125px\" hspace=3 "
         "></object>"},
        {"licence manager object",
         [] { return frmElementActiveX::LicenceHTML(QStringLiteral("/x/y/ctl.LPK")); },
         "<object classid=clsid:3d25aba1-caec-11cf-b34a-00aa00a28331 id=LPK viewastext ><PARAM NAME=LPKPath "
         "VALUE=\"ctl.LPK\"></object>\r\n"},
    };
    // A mismatch is reported with the case's description and the loop goes on, so one run shows
    // every case that differs.
    for (const auto& c : cases)
        EXPECT_EQ(c.build(), QString::fromLatin1(c.html)) << c.what;
}

// Follows the OK button through the states of the boxes: code made of blanks counts as none, and
// choosing another language adds a second condition, its name.
TEST_F(ObjectDialogsTest, ScriptOkWaitsForCodeAndALanguageName) {
    frmElementScript dialog;
    EXPECT_FALSE(dialog.cmdOK[0]->isEnabled());
    dialog.txtScript->setPlainText(QStringLiteral("   \n  "));
    EXPECT_FALSE(dialog.cmdOK[0]->isEnabled());
    // While OK is disabled Cancel is the default button, so Enter does not try to confirm an empty
    // script.
    EXPECT_TRUE(dialog.cmdOK[1]->isDefault());
    dialog.txtScript->setPlainText(QStringLiteral("x = 1"));
    EXPECT_TRUE(dialog.cmdOK[0]->isEnabled());
    dialog.optLanguage[2]->setChecked(true);
    // The code is still there, but the third language choice has no name yet, which disables OK
    // again. The server box is disabled along with this choice.
    EXPECT_FALSE(dialog.cmdOK[0]->isEnabled());
    EXPECT_FALSE(dialog.chkServer->isEnabled());
    dialog.txtOther->setText(QStringLiteral("Tcl"));
    EXPECT_TRUE(dialog.cmdOK[0]->isEnabled());
}

// Follows one server block, with quotes and tags inside it, through the page, the saved file and
// the HTML view after reopening. It has to come through unescaped at each stage.
TEST_F(ObjectDialogsTest, AServerBlockSurvivesSaveAndReopenAndShowsInTheHtmlView) {
    TamselEditor::frmDocument& page = openHome("<html><body><p>put it here</p></body></html>");
    selectText(page, QStringLiteral("here"));
    // Set up before the menu command, because the dialog opens and closes inside MenuInsert and
    // the test gets control back only afterwards.
    WhenShown<frmElementScript> script([](frmElementScript& shown) {
        shown.chkServer->setChecked(true);
        // The keys below go to whichever widget has the focus, so the code box must have it first.
        ASSERT_TRUE(ElementDialogTesting::focusOn(shown.txtScript));
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Response.Write(\"<b>hi</b>\")"));
        clickOK(shown);
    });
    window->MenuInsert(Tool::InsertScript);
    ASSERT_TRUE(script.acted());
    const QString block = QStringLiteral("<%Response.Write(\"<b>hi</b>\")%>");
    EXPECT_TRUE(page.docDHTMLEditor->DOM()->body()->innerHTML().contains(block));

    const QString projectFile = env->projectsDir() + QStringLiteral("/bakery.ctp");
    // The same path is used for saving and for reopening further down, so the test reads back what
    // it wrote.
    TamselCore::Settings::instance().ProjectFilename = projectFile;
    ASSERT_TRUE(TamselProject::SaveProject(true, true)) << errorLog().toStdString();
    EXPECT_TRUE(EditorTesting::textOf(preview() + QStringLiteral("/index.htm")).contains(block));

    TamselProject::OpenProject(projectFile, true);
    // The windows of the closed project are deleted here. From this point page must not be used;
    // the page is opened again and reached through reopened.
    deleteClosedWindows();
    ASSERT_EQ(project().ErrorCode(), 0) << errorLog().toStdString();
    showProject();
    TamselEditor::frmDocument* reopened = openByClick(kHome);
    ASSERT_NE(reopened, nullptr);
    TamselCore::Settings::instance().SkillLevel = 1;
    // Brings the view tabs into line with the skill level just set, before one of them is clicked.
    reopened->UpdatePicViewTab();
    clickTab(*reopened, 1200);
    // Stops here if the click did not land on the HTML tab, since the text check below would then
    // say nothing about the block.
    ASSERT_EQ(reopened->CurrentViewState(), 2);
    EXPECT_TRUE(reopened->txtHTML->Text().contains(block)) << reopened->txtHTML->Text().toStdString();
}

// Runs the whole insert: parameters are added, deleted and changed through the nested name and
// value dialog, then OK runs the attachments step and pastes the applet.
TEST_F(ObjectDialogsTest, AnAppletIsPastedAfterTheAttachmentsStepWithItsParameters) {
    TamselEditor::frmDocument& page = openHome("<html><body><p>put it here</p></body></html>");
    // Counts the applets on the live page each time it is called, which lets the recorder tell
    // "before pasting" (0) from "after pasting" (1).
    recorder().appletCount = [&] { return static_cast<int>(elementsOf(page, "APPLET").size()); };
    selectText(page, QStringLiteral("here"));
    // Both answers are queued in the order in which they are needed: the question on Delete first,
    // then the message about dependent classes.
    responder.expectMessage(Platform::Ui::vbYes, QStringLiteral("delete this Parameter"));
    responder.expectMessage(Platform::Ui::vbOK,
                            QStringLiteral("Please choose dependant classes inorder to enable "
                                           "java applet."));
    WhenShown<frmElementJava> applet([this](frmElementJava& shown) {
        shown.txtSource->setText(QStringLiteral("Clock.class"));
        // Modify and Delete without a chosen row do nothing.
        QTest::mouseClick(shown.cmdMeta[1], Qt::LeftButton);
        // Nothing is chosen, so no question may come up here; it would use the Yes meant for the
        // deletion of "old" further down.
        QTest::mouseClick(shown.cmdMeta[2], Qt::LeftButton);
        // Entered out of alphabetical order on purpose of the row numbers below: the list sorts
        // them to face, old, zone.
        for (const char* name : {"zone", "face", "old"}) {
            // The entry dialog opens inside the click on Add, so each round needs its own callback
            // in place before that click.
            WhenShown<frmNameValue> add([name](frmNameValue& entry) {
                EXPECT_EQ(entry.windowTitle(), QStringLiteral("Add Parameter"));
                entry.txtName->setText(QString::fromLatin1(name));
                // The blanks are there to be trimmed; the page must end up with "v".
                entry.txtValue->setText(QStringLiteral(" v "));
                QTest::mouseClick(entry.cmdOK[0], Qt::LeftButton);
            });
            QTest::mouseClick(shown.cmdMeta[0], Qt::LeftButton);
            EXPECT_TRUE(add.acted());
        }
        ASSERT_EQ(shown.lvwParameters->topLevelItemCount(), 3);
        shown.lvwParameters->setCurrentItem(shown.lvwParameters->topLevelItem(1)); // "old"
        QTest::mouseClick(shown.cmdMeta[2], Qt::LeftButton);
        // With "old" gone the rows are face and zone, so "face" is still row 0.
        shown.lvwParameters->setCurrentItem(shown.lvwParameters->topLevelItem(0)); // "face"
        WhenShown<frmNameValue> modify([](frmNameValue& entry) {
            EXPECT_EQ(entry.windowTitle(), QStringLiteral("Modify Parameter"));
            EXPECT_EQ(entry.txtName->text(), QStringLiteral("face"));
            entry.txtValue->setText(QStringLiteral("round"));
            QTest::mouseClick(entry.cmdOK[0], Qt::LeftButton);
        });
        // Modify opens the same dialog filled with the chosen row; the name is left alone and the
        // value becomes "round".
        QTest::mouseClick(shown.cmdMeta[1], Qt::LeftButton);
        EXPECT_TRUE(modify.acted());
        clickOK(shown);
        // Both queued messages must have been used by now, the second one by the OK just pressed.
        EXPECT_TRUE(responder.pending() == 0);
    });
    window->MenuInsert(Tool::InsertJavaApplet);
    ASSERT_TRUE(applet.acted());
    // The attachments step ran once, before the applet was on the page.
    EXPECT_EQ(recorder().attachments, QList<int>{0});
    const QList<ElementPtr> applets = elementsOf(page, "APPLET");
    ASSERT_EQ(applets.size(), 1);
    EXPECT_EQ(attribute(applets[0], "code"), QStringLiteral("Clock.class"));
    const QList<ElementPtr> params = elementsOf(page, "PARAM");
    // Three parameters were added and one deleted; the two left stand in list order, face before
    // zone.
    ASSERT_EQ(params.size(), 2);
    EXPECT_EQ(attribute(params[0], "name"), QStringLiteral("face"));
    EXPECT_EQ(attribute(params[0], "value"), QStringLiteral("round"));
    EXPECT_EQ(attribute(params[1], "name"), QStringLiteral("zone"));
    EXPECT_EQ(attribute(params[1], "value"), QStringLiteral("v"));
}

// The dialog closes as accepted for both names, yet the page gets no applet and the attachments
// step is not reached.
TEST_F(ObjectDialogsTest, AnAppletSourceWithoutAClassFileWritesNothing) {
    TamselEditor::frmDocument& page = openHome("<html><body><p>put it here</p></body></html>");
    for (const char* source : {"Clock.CLASS", "class"}) {
        selectText(page, QStringLiteral("here"));
        // Mode 1 is inserting and must be set before the dialog is made; the ActiveX tests use 2
        // for editing.
        SetDialogMode(1);
        frmElementJava dialog;
        dialog.txtSource->setText(QString::fromLatin1(source));
        EXPECT_EQ(runDialog<frmElementJava>(dialog, clickOK<frmElementJava>), QDialog::Accepted) << source;
    }
    EXPECT_TRUE(elementsOf(page, "APPLET").isEmpty());
    EXPECT_TRUE(recorder().attachments.isEmpty());
    // Across the two runs exactly one entry is logged, so one of these names is passed over
    // silently and the other is logged as an error.
    EXPECT_EQ(errorLog().count(QStringLiteral("ElementJava.cmdOK_Click")), 1) << errorLog().toStdString();
}

// Changes just the class file of an existing applet and checks that attributes the dialog has no
// box for, its parameters and its inner markup are still there.
TEST_F(ObjectDialogsTest, EditingAnAppletKeepsWhatTheDialogDoesNotOwn) {
    TamselEditor::frmDocument& page = openHome(
        "<html><body><applet id=old code=\"Old.class\" class=k archive=\"a.jar\" align=Left width=10>"
        "<param name=a value=1>Get Java <b>now</b></applet></body></html>");
    WhenShown<frmElementJava> applet([](frmElementJava& shown) {
        EXPECT_EQ(shown.txtSource->text(), QStringLiteral("Old.class"));
        // The page says align=Left; the list finds its own entry "left" regardless of capitals,
        // and that spelling is written back.
        EXPECT_EQ(shown.cboAlignment->currentText(), QStringLiteral("left"));
        ASSERT_EQ(shown.lvwParameters->topLevelItemCount(), 1);
        EXPECT_EQ(shown.lvwParameters->topLevelItem(0)->text(1), QStringLiteral("1"));
        EXPECT_EQ(shown.txtMessage->text(), QStringLiteral("Get Java <b>now</b>"));
        shown.txtSource->setText(QStringLiteral("New.class"));
        clickOK(shown);
    });
    properties(byId(page, "old"));
    ASSERT_TRUE(applet.acted());
    const QList<ElementPtr> applets = elementsOf(page, "APPLET");
    ASSERT_EQ(applets.size(), 1);
    const ElementPtr& edited = applets[0];
    EXPECT_EQ(attribute(edited, "code"), QStringLiteral("New.class"));
    // The id follows the new class file, so the applet can no longer be found as "old" and is
    // looked up by tag instead.
    EXPECT_EQ(attribute(edited, "id"), QStringLiteral("New"));
    EXPECT_EQ(attribute(edited, "archive"), QStringLiteral("a.jar"));
    EXPECT_EQ(attribute(edited, "class"), QStringLiteral("k"));
    EXPECT_EQ(attribute(edited, "align"), QStringLiteral("left"));
    // The width is kept as it was read, without a px added.
    EXPECT_EQ(attribute(edited, "width"), QStringLiteral("10"));
    EXPECT_EQ(edited->innerHTML(), QStringLiteral("<param name=\"a\" value=\"1\">Get Java <b>now</b>"));
    // The attachments step belongs to inserting; editing must not bring it up.
    EXPECT_TRUE(recorder().attachments.isEmpty());
}

// Goes from the warning panel to the real form, has three incomplete entries refused in the same
// open dialog, and then inserts a complete one.
TEST_F(ObjectDialogsTest, AControlInsertStartsBehindTheWarningAndNeedsItsNameAndClassId) {
    TamselEditor::frmDocument& page = openHome("<html><body><p>put it here</p></body></html>");
    selectText(page, QStringLiteral("here"));
    const struct {
        const char* name;
        const char* classId;
        const char* missing;
    } cases[] = {
        {"Clock", " ", "The [Class ID] field(s) is required for using ActiveX control in an HTML page"},
        {"", "ABC", "The [Name] field(s) is required for using ActiveX control in an HTML page"},
        {" ", "", "The [Name], [Class ID] field(s) is required for using ActiveX control in an HTML page"},
    };
    // Queued up front, one per refused OK and in table order, because the dialog blocks until it
    // closes.
    for (const auto& c : cases)
        responder.expectMessage(Platform::Ui::vbOK, QString::fromLatin1(c.missing));
    WhenShown<frmElementActiveX> control([&](frmElementActiveX& shown) {
        EXPECT_TRUE(shown.picWarning->isVisible());
        EXPECT_EQ(shown.windowTitle(), QStringLiteral("How to use ActiveX control in Internet Explorer"));
        EXPECT_TRUE(shown.cmdCancel->isDefault());
        QTest::mouseClick(shown.cmdDownload, Qt::LeftButton);
        QTest::mouseClick(shown.cmdContinue, Qt::LeftButton);
        EXPECT_FALSE(shown.picWarning->isVisible());
        EXPECT_EQ(shown.windowTitle(), QStringLiteral("ActiveX Properties"));
        for (const auto& c : cases) {
            shown.txtControlName->setText(QString::fromLatin1(c.name));
            shown.txtClassID->setText(QString::fromLatin1(c.classId));
            clickOK(shown);
            // A refusal leaves the dialog open, which is what allows the next case to reuse it. A
            // lone blank counts as missing, for the name as well as for the class ID.
            EXPECT_TRUE(shown.isVisible()) << c.missing;
        }
        shown.txtControlName->setText(QStringLiteral("Clock"));
        // Typed without a prefix; the page gets "clsid:ABC-1".
        shown.txtClassID->setText(QStringLiteral("ABC-1"));
        clickOK(shown);
    });
    window->MenuInsert(Tool::InsertActiveX);
    ASSERT_TRUE(control.acted());
    EXPECT_EQ(recording().help, QList<qint16>{10720});
    const QList<ElementPtr> objects = elementsOf(page, "OBJECT");
    ASSERT_EQ(objects.size(), 1);
    EXPECT_EQ(attribute(objects[0], "classid"), QStringLiteral("clsid:ABC-1"));
    EXPECT_EQ(attribute(objects[0], "id"), QStringLiteral("Clock"));
}

// Covers choosing the two package files, copying them into the working folder, and the licence
// object written beside the control. A package that cannot be copied must stop the insert.
TEST_F(ObjectDialogsTest, ALicencePackageIsCopiedAndNamedOrTheFailureSaysWhichFile) {
    TamselEditor::frmDocument& page = openHome("<html><body><p>one here</p><p>two here</p></body></html>");
    const QString lpk = env->tempDir() + QStringLiteral("/clock.LPK");
    const QString cab = env->tempDir() + QStringLiteral("/clock.cab");
    // Real files are needed because the dialog copies them. Each is closed when out goes out of
    // scope at the end of its round.
    for (const QString& file : {lpk, cab}) {
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write("package");
    }
    // The package files are chosen through the open dialog.
    {
        SetDialogMode(2);
        frmElementActiveX chooser;
        // The file names are handed out in the order queued, so the licence package's button has
        // to be clicked first.
        responder.expectFileName(TamselTest::TestResponder::Kind::OpenFile, lpk);
        responder.expectFileName(TamselTest::TestResponder::Kind::OpenFile, cab);
        QTest::mouseClick(chooser.cmdOpenLPKFile, Qt::LeftButton);
        QTest::mouseClick(chooser.cmdBrowse, Qt::LeftButton);
        EXPECT_EQ(chooser.txtLPKPath->text(), lpk);
        EXPECT_EQ(chooser.txtDataSource->text(), cab);
        EXPECT_EQ(responder.asked().value(0).title, QStringLiteral("Select LPK File"));
        EXPECT_EQ(responder.asked().value(1).title, QStringLiteral("Get ActiveX Control Package file"));
    }
    const QString working = project().WorkingFolder();
    const struct {
        const char* what;
        QString lpk;
        QString cab;
        bool written;
        const char* copied; // a file expected in the working folder afterwards
    } cases[] = {
        {"a missing package", lpk, env->tempDir() + QStringLiteral("/gone.cab"), false, ""},
        {"no licence package", env->tempDir() + QStringLiteral("/notes.txt"), QString(), true, ""},
        {"licence package and control package", lpk, cab, true, "clock.cab"},
    };
    for (const auto& c : cases) {
        // Just the case with the missing package may bring up a message, so an answer is queued
        // for that one alone.
        if (!c.written)
            responder.expectMessage(Platform::Ui::vbOK, QStringLiteral("could not be copied"));
        selectText(page, QStringLiteral("here"));
        // Made in edit mode so that it opens without the warning panel; OK then inserts.
        SetDialogMode(2);
        frmElementActiveX dialog;
        // Back to inserting before OK is pressed; the dialog already made keeps its hidden warning
        // panel.
        SetDialogMode(1);
        dialog.txtControlName->setText(QStringLiteral("Clock"));
        dialog.txtClassID->setText(QStringLiteral("ABC"));
        dialog.txtLPKPath->setText(c.lpk);
        dialog.txtDataSource->setText(c.cab);
        const int result = runDialog<frmElementActiveX>(dialog, clickOK<frmElementActiveX>);
        EXPECT_EQ(result == QDialog::Accepted, c.written) << c.what;
        if (!c.written) {
            // The message's detail has to name the file that failed, gone.cab, and not merely say
            // that a copy failed.
            EXPECT_TRUE(responder.asked().last().detail.contains(QStringLiteral("gone.cab"))) << c.what;
        }
        if (*c.copied) {
            EXPECT_TRUE(QFileInfo(working + QLatin1Char('/') + QString::fromLatin1(c.copied)).isFile())
                << c.what;
        }
    }
    EXPECT_TRUE(QFileInfo(working + QStringLiteral("/clock.LPK")).isFile());
    const QList<ElementPtr> objects = elementsOf(page, "OBJECT");
    // The first case writes nothing, the second one control, and the third a licence object and a
    // control: 0 + 1 + 2 = 3.
    ASSERT_EQ(objects.size(), 3);
    EXPECT_EQ(attribute(objects[0], "id"), QStringLiteral("Clock"));
    EXPECT_EQ(attribute(objects[1], "id"), QStringLiteral("LPK"));
    // The parameter carries the bare file name, without the folder the package was chosen from.
    EXPECT_EQ(attribute(elementsOf(page, "PARAM").value(0), "value"), QStringLiteral("clock.LPK"));
    EXPECT_EQ(attribute(objects[2], "id"), QStringLiteral("Clock"));
}

// One object has a class ID that is not a CLSID and the other has a prefixed one. Both are edited
// through the properties command, and what the dialog does not show must remain.
TEST_F(ObjectDialogsTest, EditingAnObjectKeepsItsParametersContentAndClassIdForm) {
    TamselEditor::frmDocument& page = openHome(
        "<html><body><object id=j classid=\"java:Foo.class\" align=Right data-x=1><param name=p value=1>"
        "alt <i>text</i></object><object id=c classid=\"CLSID:0A-1\" width=20></object></body></html>");
    const struct {
        const char* id;
        const char* shown;
        // A null pointer leaves the box untouched, so that case checks that OK alone changes
        // nothing in the class ID.
        const char* typed;
        const char* written;
        const char* align;
    } cases[] = {
        {"j", "java:Foo.class", nullptr, "java:Foo.class", "right"},
        {"c", "0A-1", "clsid:0B-2", "clsid:0B-2", "Default"},
    };
    for (const auto& c : cases) {
        WhenShown<frmElementActiveX> control([&](frmElementActiveX& shown) {
            EXPECT_FALSE(shown.picWarning->isVisible());
            // The "CLSID:" prefix is taken off for display, giving "0A-1", while "java:Foo.class"
            // is shown whole.
            EXPECT_EQ(shown.txtClassID->text(), QString::fromLatin1(c.shown));
            // Right in the page selects the entry "right"; an object without the attribute shows
            // "Default".
            EXPECT_EQ(shown.cboAlignment->currentText(), QString::fromLatin1(c.align));
            if (c.typed)
                shown.txtClassID->setText(QString::fromLatin1(c.typed));
            clickOK(shown);
        });
        properties(byId(page, c.id));
        ASSERT_TRUE(control.acted()) << c.id;
        // Looked up again by the same id, which also shows that editing kept it.
        EXPECT_EQ(attribute(byId(page, c.id), "classid"), QString::fromLatin1(c.written));
    }
    const ElementPtr j = byId(page, "j");
    EXPECT_EQ(attribute(j, "data-x"), QStringLiteral("1"));
    EXPECT_EQ(attribute(j, "align"), QStringLiteral("right"));
    // Parameters and alternative content survive; the quotes around the values come from the way
    // innerHTML writes attributes.
    EXPECT_EQ(j->innerHTML(), QStringLiteral("<param name=\"p\" value=\"1\">alt <i>text</i>"));
    EXPECT_EQ(attribute(byId(page, "c"), "width"), QStringLiteral("20"));
}

} // namespace
