// The name and value dialog in its fourteen modes: what each accepts in its boxes (typed and
// pasted), when OK is enabled, the duplicate checks, and what OK and Cancel write into the
// caller's list view, list box or text slot; the bookmark mode on a real page.
#include "ElementDialogFixture.h"
#include "Platform/Html/Document.h"
#include "Platform/Html/Element.h"
#include "Platform/Html/HtmlEditor.h"
#include "Platform/Html/Selection.h"
#include "Platform/Html/TextRange.h"
#include "Platform/Ui/ModalDialogs.h"
#include "dialogs/element/NameValueTarget.h"
#include "dialogs/element/frmNameValue.h"
#include "editor/frmDocument.h"
#include "mainwindow/frmMDIMain.h"
#include "support/ActiveWindow.h"
#include "support/WaitUntil.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QToolTip>
#include <QTreeWidget>
#include <gtest/gtest.h>

using ElementDialogTesting::WhenShown;
using Platform::Ui::vbOK;
using TamselDialogs::frmNameValue;
using TamselDialogs::ListBoxTarget;
using TamselDialogs::ListViewTarget;
using TamselDialogs::TextSlotTarget;
using TamselEditor::frmDocument;

namespace {

// The caller's controls: a list view (modes 0 to 7, 11, 12), a list box (13) or a text slot
// (9, 10), preset with "name=value" entries.
struct Caller {
    QTreeWidget list;
    QListWidget lines;
    QString slot = QStringLiteral("(unset)");

    void fill(const QString& entries, int selected) {
        for (const QString& entry : entries.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            const QStringList parts = entry.split(QLatin1Char('='));
            auto* item = new QTreeWidgetItem(&list, parts);
            item->setCheckState(0, Qt::Checked);
            lines.addItem(parts[0]);
        }
        if (selected >= 0) {
            list.setCurrentItem(list.topLevelItem(selected));
            lines.setCurrentRow(selected);
        }
    }

    // Every entry as "name=value" with its icon, check mark and "*" when selected; the list's
    // mark; the list box lines; the slot.
    QString written(int mode) const {
        QStringList out;
        if (mode == 13) {
            for (int i = 0; i < lines.count(); ++i)
                out << lines.item(i)->text() +
                           (lines.item(i)->isSelected() ? QStringLiteral("*") : QString());
            return out.join(QLatin1Char('|'));
        }
        if (mode == 9 || mode == 10)
            return slot;
        for (int i = 0; i < list.topLevelItemCount(); ++i) {
            const QTreeWidgetItem* item = list.topLevelItem(i);
            const QVariant icon = item->data(0, ListViewTarget::IconRole);
            out << item->text(0) + QLatin1Char('=') + item->text(1) +
                       (icon.isValid() ? QStringLiteral(" i") + icon.toString() : QString()) +
                       (item->checkState(0) == Qt::Checked ? QStringLiteral(" v") : QString()) +
                       (item->isSelected() ? QStringLiteral("*") : QString());
        }
        const QVariant mark = list.property("Tag");
        return out.join(QLatin1Char('|')) +
               (mark.isValid() ? QStringLiteral(" [") + mark.toString() + "]" : QString());
    }

    std::unique_ptr<TamselDialogs::NameValueTarget> target(int mode) {
        if (mode == 13)
            return std::make_unique<ListBoxTarget>(&lines);
        if (mode == 9 || mode == 10)
            return std::make_unique<TextSlotTarget>([this](const QString& text) { slot = text; });
        return std::make_unique<ListViewTarget>(&list);
    }
};

class NameValueTest : public ElementDialogTesting::ElementDialogTest {
protected:
    // The dialog set up as the mode's caller does, shown and active.
    std::unique_ptr<frmNameValue> open(int mode, Caller& caller) {
        auto dialog = std::make_unique<frmNameValue>();
        dialog->setWindowTitle(caption(mode));
        dialog->SetTag(QString::number(mode));
        dialog->SetTarget(caller.target(mode));
        if (mode == 8 || mode == 10)
            dialog->HideValueUI();
        if (mode == 13) {
            dialog->lblValue->hide();
            dialog->txtValue->hide();
            dialog->txtName->setMaxLength(256);
        }
        dialog->show();
        dialog->activateWindow();
        EXPECT_TRUE(TamselTest::makeActiveWindow(dialog.get()));
        return dialog;
    }

    static QString caption(int mode) {
        static const char* captions[] = {"Add Variable",        "Modify Variable",     "Add Selection",
                                         "Modify Selection",    "HTTP-EQUIV Meta Tag", "HTTP-EQUIV Meta Tag",
                                         "User Meta Tag",       "User Meta Tag",       "Bookmark Properties",
                                         "AutoForm Properties", "New Folder",          "Add Parameter",
                                         "Modify Parameter",    "E-mail Address"};
        return QString::fromLatin1(captions[mode]);
    }

    // Types into the box with real key presses on the focused widget.
    static void typeInto(QLineEdit* box, const QString& text) {
        box->setFocus();
        QTest::keyClicks(QApplication::focusWidget(), text);
    }
};

TEST_F(NameValueTest, EveryModeFiltersChecksAndWritesItsEntry) {
    struct Case {
        int mode;
        const char* entries; // the caller's list before
        int selected;
        const char* name;    // typed into the name box
        const char* value;   // typed into the value box (nullptr: hidden)
        const char* shown;   // the name box after typing
        bool ok;             // OK enabled
        const char* refusal; // the duplicate message, "" for none
        const char* written; // the caller's control after OK
    };
    const Case cases[] = {
        // Variables: a space is a name key; an added entry gets icon 20 and is selected.
        {0, "", -1, "my var!", "1", "my var", true, "", "my var=1 i20*"},
        {0, "Old=1", 0, "old", "2", "old", true, "A variable with this name already exists", ""},
        // Renaming to the same name in other letters is no duplicate; with nothing selected
        // every entry counts.
        {1, "Old=1;Two=2", 0, "OLD", "3", "OLD", true, "", "OLD=3 i20 v*|Two=2 v"},
        {1, "Old=1;Two=2", -1, "two", "3", "two", true, "A variable with this name already exists", ""},
        {0, "", -1, "name", "", "name", false, "", ""},
        // List-box choices: no space; the first choice added is ticked, others and changed ones not.
        {2, "", -1, "a b", "x", "ab", true, "", "ab=x v*"},
        {2, "one=1", -1, "two", "2", "two", true, "", "one=1 v|two=2*"},
        {3, "one=1;two=2", 1, "deux", "2", "deux", true, "", "one=1 v|deux=2*"},
        // Meta tags: no quotes in the content; the first one skips the check; OK marks the list "".
        {4, "", -1, "refresh", "5;\"url='x'\"", "refresh", true, "", "refresh=5;url=x i15* []"},
        {5, "refresh=5;expires=0", 0, "EXPIRES", "1", "EXPIRES", true,
         "A HTTP-EQUIV Meta Tag with this name already exists. Please enter a different one.", ""},
        {6, "author=me", -1, "keywords", "bread", "keywords", true, "", "author=me v|keywords=bread i15* []"},
        {7, "author=me", 0, "author", "you", "author", true, "", "author=you i15 v* []"},
        // The bookmark's name only.
        {8, "", -1, "top of page", nullptr, "topofpage", true, "", ""},
        // AutoForms: the description drops "|"; the slot gets both as typed.
        {9, "", -1, "form-1", " a|b ", "form-1", true, "", "form-1| ab "},
        {9, "", -1, "form-1", "", "form-1", false, "", "(unset)"},
        // Folder names take any key and are handed over as typed.
        {10, "", -1, " My Folder! ", nullptr, " My Folder! ", true, "", " My Folder! "},
        // Parameters: the value is optional; icons and ticks are left alone.
        {11, "", -1, "speed", "", "speed", true, "", "speed=*"},
        {12, "speed=1", 0, "rate", "2", "rate", true, "", "rate=2 v*"},
        // E-mail addresses: any key; a new selected line.
        {13, "a@b.org", -1, " me@x.org ", nullptr, " me@x.org ", true, "", "a@b.org|me@x.org*"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " name " << c.name);
        Caller caller;
        caller.fill(QString::fromUtf8(c.entries), c.selected);
        auto dialog = open(c.mode, caller);
        EXPECT_EQ(dialog->txtValue->isHidden(), c.value == nullptr);
        typeInto(dialog->txtName, QString::fromUtf8(c.name));
        if (c.value)
            typeInto(dialog->txtValue, QString::fromUtf8(c.value));
        EXPECT_EQ(dialog->txtName->text(), QString::fromUtf8(c.shown));
        EXPECT_EQ(dialog->cmdOK[0]->isEnabled(), c.ok);
        EXPECT_EQ(dialog->cmdOK[0]->isDefault(), c.ok);
        EXPECT_EQ(dialog->cmdOK[1]->isDefault(), !c.ok);
        if (!c.ok)
            continue;
        const QString before = caller.written(c.mode);
        const QString refusal = QString::fromUtf8(c.refusal);
        if (!refusal.isEmpty())
            responder.expectMessage(vbOK, refusal);
        QTest::mouseClick(dialog->cmdOK[0], Qt::LeftButton);
        if (!refusal.isEmpty()) {
            EXPECT_TRUE(dialog->isVisible());
            EXPECT_EQ(caller.written(c.mode), before);
            ASSERT_FALSE(responder.asked().isEmpty());
            EXPECT_TRUE(responder.asked().last().text.startsWith(QStringLiteral("Invalid name.\n\n")));
            EXPECT_EQ(responder.asked().last().title,
                      c.mode <= 1 ? QStringLiteral("Variable") : dialog->windowTitle());
            continue;
        }
        EXPECT_FALSE(dialog->isVisible());
        EXPECT_EQ(dialog->result(), QDialog::Accepted);
        if (c.mode != 8) {
            EXPECT_EQ(caller.written(c.mode), QString::fromUtf8(c.written));
        }
    }
}

TEST_F(NameValueTest, PastedTextIsFilteredLikeTypedTextAndCancelMarksMetaTagLists) {
    struct Case {
        int mode;
        bool intoValue;
        const char* pasted;
        const char* kept;
        const char* tip; // how the refusal is named under the box, "" for none
    };
    const Case cases[] = {
        {8, false, "my mark<1>", "mymark1",
         "The characters U+0020, \"<\" and \">\" cannot be used here: a bookmark's name, used in links to "
         "it"},
        {0, false, "my var.", "my var", "The character \".\" cannot be used here: a variable's name"},
        {10, false, "a/b c", "a/b c", ""},
        {4, true, "say \"hi\" it's", "say hi its",
         "The characters \"\"\" and \"'\" cannot be used here: a META value is written between quotes"},
        {9, true, "a|b", "ab", "The character \"|\" cannot be used here"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pasted);
        Caller caller;
        auto dialog = open(c.mode, caller);
        QLineEdit* box = c.intoValue ? dialog->txtValue : dialog->txtName;
        box->setFocus();
        QGuiApplication::clipboard()->setText(QString::fromUtf8(c.pasted));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(box->text(), QString::fromUtf8(c.kept));
        if (*c.tip) {
            EXPECT_TRUE(TamselTest::waitUntil([&] { return QToolTip::isVisible(); }));
            EXPECT_TRUE(QToolTip::text().startsWith(QString::fromUtf8(c.tip)))
                << QToolTip::text().toStdString();
            QToolTip::hideText();
        }
        QTest::mouseClick(dialog->cmdOK[1], Qt::LeftButton);
        EXPECT_EQ(dialog->result(), QDialog::Rejected);
        EXPECT_EQ(caller.written(c.mode), c.mode == 4                   ? QStringLiteral(" [Cancelled]")
                                          : c.mode == 10 || c.mode == 9 ? QStringLiteral("(unset)")
                                                                        : QString());
    }
}

TEST_F(NameValueTest, BookmarkPutsANamedAnchorAroundTheSelectedText) {
    frmDocument& page = openHome("<html><body><p id=p>x a&lt;b y</p></body></html>");
    // Opened as the bookmark command does: caption, mode 8, name only, modal over the main window.
    const auto runBookmarkDialog = [&](const QString& name) {
        frmNameValue dialog(window.get());
        dialog.setWindowTitle(QStringLiteral("Bookmark Properties"));
        dialog.SetTag(QStringLiteral("8"));
        dialog.HideValueUI();
        dialog.setWindowModality(Qt::ApplicationModal);
        WhenShown<frmNameValue> act([&](frmNameValue& shown) {
            EXPECT_TRUE(shown.lblValue->isHidden());
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_F1);
            QTest::keyClicks(QApplication::focusWidget(), name);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        });
        EXPECT_EQ(dialog.exec(), QDialog::Accepted);
        EXPECT_TRUE(act.acted());
    };
    const auto paragraph = [&] {
        return HtmlTest::byId(*page.docDHTMLEditor, QStringLiteral("p"))->innerHTML();
    };

    selectText(page, QStringLiteral("a<b"));
    runBookmarkDialog(QStringLiteral("mark"));
    EXPECT_EQ(paragraph(), QStringLiteral("x <a name=\"mark\">a&lt;b</a> y"));
    EXPECT_EQ(recording().help, QList<qint16>{TamselCore::HelpTopic::Bookmark}) << "the bookmark's own topic";

    // A caret only: nothing is inserted.
    page.docDHTMLEditor->DOM()->selection()->empty();
    runBookmarkDialog(QStringLiteral("other"));
    EXPECT_EQ(paragraph(), QStringLiteral("x <a name=\"mark\">a&lt;b</a> y"));
}

TEST_F(NameValueTest, ThePublishingWizardAsksFolderNamesWithIt) {
    QWidget owner;
    for (const bool ok : {true, false}) {
        WhenShown<frmNameValue> act([&](frmNameValue& shown) {
            EXPECT_EQ(shown.windowTitle(), QStringLiteral("Rename Folder"));
            EXPECT_TRUE(shown.txtValue->isHidden());
            QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("web site"));
            QTest::mouseClick(shown.cmdOK[ok ? 0 : 1], Qt::LeftButton);
        });
        EXPECT_EQ(frmNameValue::AskFolderName(&owner, QStringLiteral("Rename Folder")),
                  ok ? QStringLiteral("web site") : QString());
        EXPECT_TRUE(act.acted());
    }
    // A rename starts with the item's whole name, selected, so that typing replaces it.
    const QString longName = QStringLiteral("summer-menu-with-prices-and-opening-hours.htm");
    for (const QString& typed : {QString(), QStringLiteral("menu.htm")}) {
        WhenShown<frmNameValue> act([&](frmNameValue& shown) {
            EXPECT_EQ(shown.txtName->text(), longName);
            EXPECT_EQ(shown.txtName->selectedText(), longName);
            if (!typed.isEmpty())
                QTest::keyClicks(QApplication::focusWidget(), typed);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        });
        EXPECT_EQ(frmNameValue::AskFolderName(&owner, QStringLiteral("Rename File"), longName),
                  typed.isEmpty() ? longName : typed);
        EXPECT_TRUE(act.acted());
    }
}

} // namespace
