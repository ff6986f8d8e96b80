// The form field dialog on a real page: the HTML of each kind, the FORM a new field is wrapped in,
// the names it refuses, the list options through the name dialog, and edits that keep what the
// dialog does not own.
#include "ElementDialogRun.h"

#include "Platform/Ui/ModalDialogs.h"
#include "core/ToolIds.h"
#include "dialogs/common/ElementProperties.h"
#include "dialogs/element/frmNameValue.h"
#include "dialogs/forms/frmAutoForms.h"
#include "dialogs/forms/frmElementFormItems.h"
#include "mainwindow/frmMDIMain.h"
#include "support/ToolPrinting.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>

namespace Tool = TamselCore::Tool;

using ElementDialogTesting::elementsOf;
using ElementDialogTesting::runDialog;
using ElementDialogTesting::WhenShown;
using Platform::Html::ElementPtr;
using TamselDialogs::frmElementFormItems;
using TamselDialogs::frmNameValue;
using TamselEditor::SelectedElement;
using TamselEditor::SetDialogMode;

namespace {

// Tests frmElementFormItems from three sides: the HTML text it builds from its widgets, the field
// it inserts into a page, and the element it changes in place. The kind passed to ShowFormItem
// decides which panel, caption and defaults apply, while SelectedElement() and the dialog mode
// decide what OK acts on. Most tests run a table of cases through one loop, with a fresh dialog
// for each case. Where a dialog or message appears during a call, the reaction to it is set up
// before that call.
class FormFieldDialogTest : public ElementDialogTesting::ElementDialogTest {
protected:
    ElementPtr byId(TamselEditor::frmDocument& page, const char* id) {
        return HtmlTest::byId(*page.docDHTMLEditor, QString::fromLatin1(id));
    }
};

// Index 0 is OK. Passed to runDialog as it stands, and called at the end of the editing test's own
// handler.
void clickItemsOK(frmElementFormItems& shown) {
    QTest::mouseClick(shown.cmdOK[0], Qt::LeftButton);
}

// These dialogs are never shown: ShowFormItem fills in the defaults of the kind, the case changes
// some widgets, and HTML() is read straight from them.
TEST_F(FormFieldDialogTest, BuildsTheHtmlOfEachKind) {
    const struct {
        // With no kind at all, HTML() gives an empty string, as the last case shows.
        std::optional<TamselCore::ToolId> kind;
        std::function<void(frmElementFormItems&)> set;
        const char* html;
    } cases[] = {
        {Tool::InsertTextBox,
         [](frmElementFormItems& d) {
             // The default text is written in quotes. The second size box is the maximum length
             // for a text box, and clearing it drops the maxlength attribute instead of writing an
             // empty one.
             d.txtTextDefault->setText(QStringLiteral("a b"));
             d.txtTextSize[0]->setText(QStringLiteral("10"));
             d.txtTextSize[1]->clear();
         },
         "<input type=text name=q value=\"a b\" size=10>"},
        {Tool::InsertTextBox,
         [](frmElementFormItems& d) {
             // Style 1 makes a password box. The quote inside the text has to become &quot; or it
             // would end the attribute early; 25 and 50 are the sizes the dialog starts with.
             d.cboStyle->setCurrentIndex(1);
             d.txtTextDefault->setText(QStringLiteral("x\"y"));
         },
         "<input type=password name=q value=\"x&quot;y\" size=25 maxlength=50>"},
        {Tool::InsertTextBox, [](frmElementFormItems& d) { d.cboStyle->setCurrentIndex(3); },
         "<input type=file name=q size=25 maxlength=50>"},
        {Tool::InsertScrollingTextBox,
         [](frmElementFormItems& d) { d.txtTextDefault->setText(QStringLiteral("<b>&")); },
         "<textarea name=q cols=25 rows=5>&lt;b&gt;&amp;</textarea>"},
        {Tool::InsertScrollingTextBox,
         [](frmElementFormItems& d) {
             // For a scrolling text box the same two size boxes stand for columns and rows, 25 and
             // 5 by default; an empty one leaves its attribute out.
             d.txtTextSize[0]->clear();
             d.txtTextSize[1]->clear();
         },
         "<textarea name=q></textarea>"},
        {Tool::InsertCheckBox,
         [](frmElementFormItems& d) {
             // A value of one plain word is written without quotes; the next case has a blank in
             // it and gets them.
             d.txtCheckboxValue->setText(QStringLiteral("yes"));
             // For checkboxes and option buttons, index 0 means checked at the start and index 1
             // means not checked.
             d.optCheckbox[0]->setChecked(true);
         },
         "<input type=checkbox name=q value=yes checked>"},
        {Tool::InsertCheckBox,
         [](frmElementFormItems& d) { d.txtCheckboxValue->setText(QStringLiteral("a b")); },
         "<input type=checkbox name=q value=\"a b\">"},
        {Tool::InsertOptionButton,
         [](frmElementFormItems& d) { d.txtCheckboxValue->setText(QStringLiteral("red")); },
         "<input type=radio name=q value=red>"},
        {Tool::InsertListBox, [](frmElementFormItems& d) { d.chkListboxMult->setChecked(true); },
         "<select name=q size=1 multiple></select>"},
        {Tool::InsertCommandButton, [](frmElementFormItems&) {},
         "<input type=submit name=q value=\"Submit\">"},
        {Tool::InsertCommandButton, [](frmElementFormItems& d) { d.optCheckbox[1]->click(); },
         "<input type=reset name=q value=\"Submit\">"},
        {Tool::InsertCommandButton,
         [](frmElementFormItems& d) {
             // The caption box starts out as "Submit", and the case before this one shows that
             // switching to reset keeps a caption that is there. Once the box is empty, reset
             // gives "Reset".
             d.txtCheckboxValue->clear();
             // click() is used because it raises the clicked signal as a user's press does;
             // setChecked() would raise only toggled.
             d.optCheckbox[1]->click();
         },
         "<input type=reset name=q value=\"Reset\">"},
        {std::nullopt, [](frmElementFormItems&) {}, ""},
    };
    for (const auto& c : cases) {
        frmElementFormItems dialog;
        // Comes before the name and the case's changes, which are meant to override the defaults
        // of the kind.
        dialog.ShowFormItem(c.kind);
        dialog.txtName->setText(QStringLiteral("q"));
        c.set(dialog);
        EXPECT_EQ(dialog.HTML(), QString::fromLatin1(c.html)) << c.kind << " " << c.html;
    }
    // Captions, panels and help by kind.
    frmElementFormItems option;
    option.ShowFormItem(Tool::InsertOptionButton);
    EXPECT_EQ(option.windowTitle(), QStringLiteral("Option Button Properties"));
    EXPECT_EQ(option.lblName->text(), QStringLiteral("Group &Name:"));
    // A new option button starts as not checked, which is why the option button case above has no
    // "checked" in its HTML.
    EXPECT_TRUE(option.optCheckbox[1]->isChecked());
    EXPECT_EQ(option.HelpContextID(), 10410);
    EXPECT_FALSE(option.cmdOK[0]->isEnabled()) << "OK waits for a name";
}

TEST_F(FormFieldDialogTest, TheInsertToolsOpenTheirDialogsWhileAnElementIsSelected) {
    TamselEditor::frmDocument& page = openHome("<html><body><p id=p>x</p></body></html>");
    // A selected element must not turn the insert command into an edit of that element.
    SelectedElement() = byId(page, "p");
    const struct {
        TamselCore::ToolId tool;
        const char* caption;
        qint16 help;
    } cases[] = {
        {Tool::InsertTextBox, "Text Box Properties", 10380},
        {Tool::InsertScrollingTextBox, "Scrolling Text Box Properties", 10390},
        {Tool::InsertCheckBox, "Checkbox Properties", 10400},
        {Tool::InsertOptionButton, "Option Button Properties", 10410},
        {Tool::InsertListBox, "List Box Properties", 10420},
        {Tool::InsertCommandButton, "Command Button Properties", 10430},
    };
    for (const auto& c : cases) {
        // Starts from mode 2 so that the 1 found after the command can only have been set by it.
        SetDialogMode(2);
        WhenShown<frmElementFormItems> when([&](frmElementFormItems& shown) {
            EXPECT_EQ(shown.windowTitle(), QString::fromLatin1(c.caption));
            EXPECT_EQ(shown.Kind(), c.tool);
            EXPECT_EQ(shown.HelpContextID(), c.help);
            // The dialog opens with the keyboard in the name box, which takes letters, digits,
            // "-" and "_" from real key presses.
            EXPECT_TRUE(HtmlTest::waitUntil([&] { return QApplication::focusWidget() == shown.txtName; }));
            ASSERT_TRUE(ElementDialogTesting::focusOn(shown.txtName));
            // Keys go to whatever widget has the focus, so the box's filter sees them one by one:
            // of "a b!-_9" the blank and the "!" are dropped.
            QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("a b!-_9"));
            EXPECT_EQ(shown.txtName->text(), QStringLiteral("ab-_9"));
            EXPECT_TRUE(shown.cmdOK[0]->isEnabled());
            // Panel 2 belongs to the list box, panel 0 to the two text boxes and panel 1 to the
            // checkbox, option button and command button. The comparison relies on the order of
            // the tool numbers: both text box tools must come before the three tools of panel 1.
            EXPECT_TRUE(shown
                            .fraFormElement[c.tool == Tool::InsertListBox            ? 2
                                            : c.tool <= Tool::InsertScrollingTextBox ? 0
                                                                                     : 1]
                            ->isVisible());
            // Leaves without inserting, so the next tool finds the page as it was.
            shown.reject();
        });
        window->MenuInsert(c.tool);
        EXPECT_TRUE(when.acted()) << c.tool;
        // Read after the command has returned, when the dialog is already closed.
        EXPECT_EQ(TamselEditor::GetDialogMode(), 1);
    }
    // The AutoForm command opens a dialog of another type, so it needs its own handler and cannot
    // be a row of the table.
    WhenShown<TamselDialogs::frmAutoForms> picker([](TamselDialogs::frmAutoForms& shown) {
        EXPECT_EQ(shown.windowTitle(), QStringLiteral("AutoForm"));
        EXPECT_GT(shown.lvwAutoForms->topLevelItemCount(), 0);
        shown.reject();
    });
    window->MenuInsert(Tool::InsertAutoForm);
    EXPECT_TRUE(picker.acted());
}

TEST_F(FormFieldDialogTest, ANewFieldIsWrappedUnlessTheSelectionLiesInsideAForm) {
    // One paragraph lies inside the form and one on either side of it, so being near a form can be
    // told apart from being in it.
    TamselEditor::frmDocument& page =
        openHome("<html><body><p id=before>before</p><form id=f><p id=in>inside</p></form>"
                 "<p id=after>after</p></body></html>");
    const struct {
        const char* id;
        bool wrapped;
    } cases[] = {{"in", false}, {"after", true}, {"before", true}};
    for (const auto& c : cases) {
        // The paragraph "in" holds the text "inside"; in the other two the text equals the id.
        selectText(page, QString::fromLatin1(c.id == std::string("in") ? "inside" : c.id));
        SelectedElement() = byId(page, c.id);
        // Mode 1 makes OK insert a new field, although an element is selected.
        SetDialogMode(1);
        frmElementFormItems dialog;
        dialog.ShowFormItem(Tool::InsertTextBox);
        // The name carries the id of the case, which lets the new field be found among those left
        // by earlier rounds on the same page.
        dialog.txtName->setText(QStringLiteral("f_") + QString::fromLatin1(c.id));
        EXPECT_EQ(runDialog<frmElementFormItems>(dialog, clickItemsOK), QDialog::Accepted) << c.id;
        ElementPtr field;
        // Looks by name because a wrapped field brings two more INPUT elements with it, the submit
        // and reset buttons.
        for (const ElementPtr& input : elementsOf(page, "INPUT"))
            if (input->getAttribute(QStringLiteral("name")) ==
                QStringLiteral("f_") + QString::fromLatin1(c.id))
                field = input;
        ASSERT_TRUE(field) << c.id;
        ElementPtr form = field->parentElement();
        // Climbs to the nearest enclosing FORM, or to null if the field was inserted outside any
        // form.
        while (form && form->tagName() != QStringLiteral("FORM"))
            form = form->parentElement();
        ASSERT_TRUE(form) << c.id;
        // The page's own form has the id "f", so a different id means that a new form was made
        // around the field.
        EXPECT_EQ(form->id() != QStringLiteral("f"), c.wrapped) << c.id;
        if (c.wrapped) {
            // Compares the whole content: the new form holds the field with its default sizes and
            // the two buttons, and none of the paragraph's text.
            EXPECT_EQ(form->innerHTML(),
                      QStringLiteral("<input type=\"text\" name=\"f_%1\" size=\"25\" maxlength=\"50\">"
                                     "<input name=\"submit\" type=\"submit\" value=\"Submit\">&nbsp;"
                                     "<input name=\"reset\" type=\"reset\" value=\"Reset\">")
                          .arg(QString::fromLatin1(c.id)));
        }
    }
    // The form that was there plus one each for "after" and "before"; the field put inside the
    // existing form added none.
    EXPECT_EQ(elementsOf(page, "FORM").size(), 3);
}

TEST_F(FormFieldDialogTest, RefusesBadAndDuplicateNamesButLetsOptionButtonsShareTheirGroup) {
    // Holds one name of each sort: a text input, a radio button, a list and a textarea.
    openHome("<html><body><form><input name=email><input type=radio name=colour value=r>"
             "<select name=pick></select><textarea name=note></textarea><p id=p>x</p></form></body></html>");
    // "EMAIL" clashes with "email" because case is ignored, yet "Email" passes when the field was
    // already called "email". "Colour" may join the radio buttons of that name, while a checkbox
    // may not, and an option button may not take the name of the text input. Names used by a list
    // or a textarea are accepted.
    const struct {
        TamselCore::ToolId kind;
        const char* name;
        const char* starting;
        const char* message; // nullptr: accepted
    } cases[] = {
        {Tool::InsertTextBox, "1st", "", "Names must begin with a letter."},
        {Tool::InsertTextBox, "NAME", "", "The name of this item is invalid. Please enter a different name."},
        {Tool::InsertTextBox, "EMAIL", "",
         "The name 'EMAIL' is already being used on this page. Please enter a different name."},
        {Tool::InsertTextBox, "Email", "email", nullptr},
        {Tool::InsertOptionButton, "Colour", "", nullptr},
        {Tool::InsertCheckBox, "colour", "", "The name 'colour' is already being used on this page."},
        {Tool::InsertOptionButton, "email", "", "The name 'email' is already being used on this page."},
        {Tool::InsertTextBox, "pick", "", nullptr},
        {Tool::InsertScrollingTextBox, "note", "", nullptr},
    };
    for (const auto& c : cases) {
        frmElementFormItems dialog;
        dialog.ShowFormItem(c.kind);
        // Tells the dialog which name the field had to begin with, so that keeping it, even in
        // another case, does not count as a duplicate.
        dialog.SetObjectName(QString::fromLatin1(c.starting));
        dialog.txtName->setText(QString::fromLatin1(c.name));
        // Has to be queued first, because the message appears while ValidateFormItemName is
        // running.
        if (c.message)
            responder.expectMessage(Platform::Ui::vbOK, QString::fromLatin1(c.message));
        EXPECT_EQ(dialog.ValidateFormItemName(), c.message == nullptr) << c.kind << " " << c.name;
        // Nothing left waiting proves that the expected message really was shown.
        EXPECT_EQ(responder.pending(), 0) << c.name;
    }
}

TEST_F(FormFieldDialogTest, ListOptionsComeThroughTheNameDialog) {
    openHome("<html><body><p id=p>x</p></body></html>");
    frmElementFormItems dialog;
    dialog.ShowFormItem(Tool::InsertListBox);
    dialog.txtName->setText(QStringLiteral("size"));
    // Adds one option the way a user does. The handler is made first because cmdListbox_Click(0)
    // opens the name dialog and returns after it has closed.
    const auto add = [&](const char* name, const char* value) {
        WhenShown<frmNameValue> when([&](frmNameValue& shown) {
            EXPECT_EQ(shown.windowTitle(), QStringLiteral("Add Selection"));
            shown.txtName->setText(QString::fromLatin1(name));
            shown.txtValue->setText(QString::fromLatin1(value));
            QTest::mouseClick(shown.cmdOK[0], Qt::LeftButton);
        });
        dialog.cmdListbox_Click(0);
        EXPECT_TRUE(when.acted());
    };
    // Modify has nothing to work on while the list is empty.
    EXPECT_FALSE(dialog.cmdListbox[1]->isEnabled());
    add("Small", "s");
    // A manual Multiple survives adding an option that is not ticked.
    dialog.chkListboxMult->setChecked(true);
    // The value holds an ampersand and a quote to show that both are escaped in the HTML below.
    add("Large", "l&\"");
    EXPECT_TRUE(dialog.chkListboxMult->isChecked());
    // Undoes the manual setting, so that the HTML has no "multiple" and the next change to it
    // comes from the ticks.
    dialog.chkListboxMult->setChecked(false);
    ASSERT_EQ(dialog.lvwListbox->topLevelItemCount(), 2);
    EXPECT_TRUE(dialog.cmdListbox[1]->isEnabled());
    EXPECT_EQ(dialog.lvwListbox->topLevelItem(0)->checkState(0), Qt::Checked) << "the first option is ticked";
    EXPECT_EQ(dialog.lvwListbox->topLevelItem(1)->checkState(0), Qt::Unchecked);
    // A tick becomes "selected", the option's name becomes its text, and the value is written in
    // quotes with & and " escaped.
    EXPECT_EQ(dialog.HTML(),
              QStringLiteral("<select name=size size=1><option selected value=\"s\">Small</option>"
                             "<option value=\"l&amp;&quot;\">Large</option></select>"));

    // Two ticked force Multiple on and lock it; one again clears and frees it.
    dialog.lvwListbox->topLevelItem(1)->setCheckState(0, Qt::Checked);
    EXPECT_TRUE(dialog.chkListboxMult->isChecked());
    EXPECT_FALSE(dialog.chkListboxMult->isEnabled());
    // "Large" alone is still ticked now, and one selected option does not need Multiple.
    dialog.lvwListbox->topLevelItem(0)->setCheckState(0, Qt::Unchecked);
    EXPECT_FALSE(dialog.chkListboxMult->isChecked());
    EXPECT_TRUE(dialog.chkListboxMult->isEnabled());

    // Modify the selected option; Remove it after the question.
    dialog.lvwListbox->setCurrentItem(dialog.lvwListbox->topLevelItem(0));
    WhenShown<frmNameValue> modify([](frmNameValue& shown) {
        // Modify opens the same name dialog, already filled with the option's present name.
        EXPECT_EQ(shown.txtName->text(), QStringLiteral("Small"));
        shown.txtName->setText(QStringLiteral("Tiny"));
        QTest::mouseClick(shown.cmdOK[0], Qt::LeftButton);
    });
    dialog.cmdListbox_Click(1);
    EXPECT_EQ(dialog.lvwListbox->topLevelItem(0)->text(0), QStringLiteral("Tiny"));
    // The prepared answer is Yes; it has to be waiting before Remove asks.
    responder.expectMessage(Platform::Ui::vbYes,
                            QStringLiteral("Are you sure you want to delete this selection?"));
    dialog.cmdListbox_Click(2);
    ASSERT_EQ(dialog.lvwListbox->topLevelItemCount(), 1);
    // "Tiny" was still the current item, so it is the one that went and "Large" moved up to row 0.
    EXPECT_EQ(dialog.lvwListbox->topLevelItem(0)->text(0), QStringLiteral("Large"));
}

TEST_F(FormFieldDialogTest, EditingAFieldKeepsWhatTheDialogDoesNotOwn) {
    // Each element has a class, which the dialog does not show; the loop checks that it is still
    // there after OK.
    TamselEditor::frmDocument& page =
        openHome("<html><body><form>"
                 "<input id=t class=c type=password name=pw value=old size=8 onfocus=\"go()\">"
                 "<textarea id=a class=c name=note cols=30 rows=2 disabled>hello</textarea>"
                 "<input id=k class=c type=checkbox name=ok value=1 checked>"
                 "<input id=r class=c type=radio name=g value=a>"
                 "<select id=s class=c name=pick size=2 multiple><option value=1 selected>One</option>"
                 "<option value=2>Two</option></select>"
                 "<input id=b class=c type=reset name=go value=Again>"
                 "<input id=x class=c type=button name=plain value=Press>"
                 "</form></body></html>");
    const struct {
        const char* id;
        // The kind the dialog must work out from the element itself, without being told by an
        // insert command.
        std::optional<TamselCore::ToolId> kind;
        std::function<void(frmElementFormItems&)> check; // what the dialog shows, then changes
        std::function<void(const ElementPtr&)> after;
    } cases[] = {
        {"t", Tool::InsertTextBox,
         [](frmElementFormItems& d) {
             // The password type shows as style 1; going back to style 0 must turn the same
             // element into a plain text input.
             EXPECT_EQ(d.cboStyle->currentIndex(), 1);
             EXPECT_EQ(d.txtTextDefault->text(), QStringLiteral("old"));
             EXPECT_EQ(d.txtTextSize[0]->text(), QStringLiteral("8"));
             d.txtTextDefault->setText(QStringLiteral("new one"));
             d.cboStyle->setCurrentIndex(0);
         },
         [](const ElementPtr& e) {
             EXPECT_EQ(e->getAttribute(QStringLiteral("type")), QStringLiteral("text"));
             EXPECT_EQ(e->getAttribute(QStringLiteral("value")), QStringLiteral("new one"));
             // The event handler is not among the dialog's settings and must survive the change of
             // type.
             EXPECT_EQ(e->getAttribute(QStringLiteral("onfocus")), QStringLiteral("go()"));
         }},
        {"a", Tool::InsertScrollingTextBox,
         [](frmElementFormItems& d) {
             EXPECT_EQ(d.txtTextDefault->text(), QStringLiteral("hello"));
             EXPECT_EQ(d.txtTextSize[0]->text(), QStringLiteral("30"));
             // An emptied row count must remove the rows attribute from the element, not leave the
             // old 2 behind.
             d.txtTextSize[1]->clear();
             d.txtTextDefault->setText(QStringLiteral("<hi>"));
         },
         [](const ElementPtr& e) {
             EXPECT_FALSE(e->getAttribute(QStringLiteral("rows")));
             // The new text is stored escaped, so "<hi>" stays text and does not become a tag.
             EXPECT_EQ(e->innerHTML(), QStringLiteral("&lt;hi&gt;"));
             EXPECT_TRUE(e->getAttribute(QStringLiteral("disabled")));
         }},
        {"k", Tool::InsertCheckBox,
         [](frmElementFormItems& d) {
             EXPECT_TRUE(d.optCheckbox[0]->isChecked());
             d.optCheckbox[1]->setChecked(true);
         },
         [](const ElementPtr& e) { EXPECT_FALSE(e->getAttribute(QStringLiteral("checked"))); }},
        {"r", Tool::InsertOptionButton, [](frmElementFormItems& d) { d.optCheckbox[0]->setChecked(true); },
         [](const ElementPtr& e) { EXPECT_TRUE(e->getAttribute(QStringLiteral("checked"))); }},
        {"s", Tool::InsertListBox,
         [](frmElementFormItems& d) {
             // Stops this handler if the options were not read, since the next line uses row 0.
             ASSERT_EQ(d.lvwListbox->topLevelItemCount(), 2);
             EXPECT_EQ(d.lvwListbox->topLevelItem(0)->checkState(0), Qt::Checked);
             EXPECT_TRUE(d.chkListboxMult->isChecked());
             EXPECT_TRUE(d.cmdListbox[2]->isEnabled());
             d.txtListboxSize->setText(QStringLiteral("4"));
         },
         [](const ElementPtr& e) {
             EXPECT_EQ(e->getAttribute(QStringLiteral("size")), QStringLiteral("4"));
             // Both options keep their names, values and selection. "selected" now stands before
             // the value, though the page had it after, which is the order HTML() writes.
             EXPECT_EQ(e->innerHTML(), QStringLiteral("<option selected=\"\" value=\"1\">One</option>"
                                                      "<option value=\"2\">Two</option>"));
         }},
        {"b", Tool::InsertCommandButton,
         [](frmElementFormItems& d) {
             // Index 1 is the reset type for a command button, so ticking index 0 has to change
             // the element to submit.
             EXPECT_TRUE(d.optCheckbox[1]->isChecked());
             EXPECT_EQ(d.txtCheckboxValue->text(), QStringLiteral("Again"));
             d.optCheckbox[0]->setChecked(true);
         },
         [](const ElementPtr& e) {
             EXPECT_EQ(e->getAttribute(QStringLiteral("type")), QStringLiteral("submit"));
         }},
        {"x", std::nullopt,
         [](frmElementFormItems& d) {
             // A plain button has no kind of its own here, so no panel is shown for it.
             for (QGroupBox* panel : d.fraFormElement)
                 EXPECT_FALSE(panel->isVisible());
         },
         [](const ElementPtr& e) {
             // OK on an element without a kind must leave its type and value as they were.
             EXPECT_EQ(e->getAttribute(QStringLiteral("type")), QStringLiteral("button"));
             EXPECT_EQ(e->getAttribute(QStringLiteral("value")), QStringLiteral("Press"));
         }},
    };
    for (const auto& c : cases) {
        // ShowElementDialog takes no argument, so the element to edit has to be selected
        // beforehand.
        SelectedElement() = byId(page, c.id);
        WhenShown<frmElementFormItems> when([&](frmElementFormItems& shown) {
            EXPECT_EQ(shown.Kind(), c.kind) << c.id;
            // The case looks at what was loaded and then makes its changes, all before OK is
            // pressed.
            c.check(shown);
            clickItemsOK(shown);
        });
        TamselDialogs::ShowElementDialog();
        EXPECT_TRUE(when.acted()) << c.id;
        // Fetched again by its id, so the checks see what the page holds after OK and not an
        // element from before it.
        const ElementPtr element = byId(page, c.id);
        ASSERT_TRUE(element) << c.id;
        EXPECT_EQ(element->getAttribute(QStringLiteral("class")), QStringLiteral("c")) << c.id;
        c.after(element);
    }
}

} // namespace
